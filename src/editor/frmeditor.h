#pragma once

#include "editor/editorcontext.h"
#include "editor/editorsettings.h"
#include "editor/picturecommands.h"
#include "platform/childwindow.h"
#include "platform/commondialog.h"
#include "platform/menubuilder.h"
#include "platform/recoverystore.h"
#include "platform/richtextbox.h"
#include "platform/services.h"
#include "platform/toolbar.h"

#include <QByteArray>
#include <memory>
#include <optional>

class QAction;

class QLabel;
class QTextDocument;

namespace quelt {

class ClipboardCommands;
class DocumentCommands;
class EditorHost;
class MailCommands;
class PrintCommands;
class RecoveryJournal;
class FindCommands;
class FormatCommands;
class SettingsStore;
class ToolbarCommands;

// The menu items of an editor window, named as the commands refer to them.
struct EditorMenus {
    QMenu *mnuFile = nullptr;
    QAction *mnuNewEditor = nullptr, *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSaveAs = nullptr;
    QAction *mnuPrint = nullptr, *mnuSend = nullptr, *mnuExit = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuInsertImage = nullptr, *mnuAL = nullptr, *mnuAC = nullptr, *mnuAR = nullptr;
    QAction *mnuFind = nullptr, *mnuFindNext = nullptr;
    QAction *mnuCopy = nullptr, *mnuCut = nullptr, *mnuPaste = nullptr, *mnuSelect = nullptr, *mnuClear = nullptr;
    QAction *mnuRefresh = nullptr;
    QMenu *mnuOnline = nullptr;
    QMenu *mnuWindow = nullptr;
    QAction *mnuTH = nullptr, *mnuTV = nullptr, *mnuCascade = nullptr, *mnuArrange = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuAbout = nullptr;
    QMenu *mnuRClick = nullptr;
    QAction *mnuRInsertImage = nullptr, *mnuROpen = nullptr, *mnuRSaveAS = nullptr, *mnuRPrint = nullptr;
    QAction *mnuRSend = nullptr, *mnuRFont = nullptr, *mnuRBC = nullptr, *mnuRAL = nullptr, *mnuRAC = nullptr;
    QAction *mnuRAR = nullptr, *mnuRFind = nullptr, *mnuRFindNext = nullptr, *mnuRCopy = nullptr, *mnuRCut = nullptr;
    QAction *mnuRPaste = nullptr, *mnuRSelectAll = nullptr, *mnuRClear = nullptr;
};

// The editor window: one rich-text document with its menus, pop-up menu, toolbar
// strip and common dialog. The window owns its controls and names its handlers;
// each handler forwards to the command group of its concern (settings, document,
// and so on), which holds that concern's state and logic and is built on the
// window's context.
class frmEditor : public ChildWindow {
    Q_OBJECT
public:
    explicit frmEditor(EditorHost &host, QWidget *parent = nullptr);
    ~frmEditor() override;

    QList<QMenu *> menuBarMenus() const override;

    // The application folder, ending in exactly one separator.
    QString AppPath() const;

    // Load steps: settings read and applied, then the layout rule.
    void Form_Load();
    // Shows the window, in the window state its settings gave it.
    void Show();
    // Reads a file into the window as Open does, without the dialog.
    void openDocument(const QString &path);
    // Nothing typed, loaded or changed yet: the document is empty and unmodified.
    bool isUntouched() const;
    // Layout rule: the text area follows the window's outer size.
    void Form_Resize();

    // Outer geometry in twips; left and top within the frame's client area.
    double Width() const;
    void setWidth(double twips);
    double Height() const;
    void setHeight(double twips);
    double Left() const;
    void setLeft(double twips);
    double Top() const;
    void setTop(double twips);
    WindowState windowStateValue() const;
    void setWindowStateValue(WindowState state);

    RichTextBox *Rtf = nullptr;
    Toolbar *Toolbar1 = nullptr;
    CommonDialog frmEditorCD;
    ImageControl ImageForRtf;
    EditorMenus menus;

    // The Send command's group, with the window's mail session and message objects.
    MailCommands &mailCommands() { return *m_mail; }
    // The window's own search text (Find and Find Next).
    const QString &searchText() const;

    // The recovery copy of the window's unsaved text.
    RecoveryJournal &journal() { return *m_journal; }
    // Shows a kept copy as this window's unsaved text (fails as LoadFile does).
    void restoreDocument(const RecoveryStore::KeptCopy &kept);

public Q_SLOTS:
    // File and Edit commands.
    void mnuNew_Click();
    void mnuNewEditor_Click();
    void mnuOpen_Click();
    void mnuROpen_Click();
    void mnuSaveAs_Click();
    void mnuRSaveAS_Click();
    void mnuRefresh_Click();
    void mnuPrint_Click();
    void mnuRPrint_Click();
    void mnuSend_Click();
    void mnuRSend_Click();
    // Find and Find Next.
    void mnuFind_Click();
    void mnuFindNext_Click();
    void mnuRFind_Click();
    void mnuRFindNext_Click();
    // Toolbar and the format buttons that follow the selection.
    void Toolbar1_ButtonClick(quelt::ToolbarButton &Button);
    void Rtf_SelChange();
    // Alignment, back colour and font.
    void mnuAL_Click();
    void mnuAC_Click();
    void mnuAR_Click();
    void mnuRAL_Click();
    void mnuRAC_Click();
    void mnuRAR_Click();
    void mnuRBC_Click();
    void mnuRFont_Click();
    // Clipboard and selection.
    void mnuCopy_Click();
    void mnuCut_Click();
    void mnuPaste_Click();
    void mnuSelect_Click();
    void mnuClear_Click();
    void mnuRCopy_Click();
    void mnuRCut_Click();
    void mnuRPaste_Click();
    void mnuRSelectAll_Click();
    void mnuRClear_Click();
    // Insert Image.
    void mnuInsertImage_Click();
    void mnuRInsertImage_Click();
    // Window and help commands.
    void mnuExit_Click();
    void mnuCascade_Click();
    void mnuTH_Click();
    void mnuTV_Click();
    void mnuArrange_Click();
    void mnuAbout_Click();
    void Rtf_MouseDown(quelt::MouseButton button, int shift, double x, double y);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void Form_Unload();
    // The band under the text that shows the document's header and footer (they are
    // no part of its text), shown only when it has some; places it and the text box.
    void updatePageBand();
    void placePageBand();
    // What the command groups work on.
    EditorContext context();
    // Connects a menu action to a handler run under the default failure handling.
    void bind(QAction *action, void (frmEditor::*handler)()) { bindHandler(action, this, *m_services.prompts, handler); }

    EditorHost &m_host;
    Services &m_services;
    QWidget *m_client = nullptr;
    QLabel *m_pageBand = nullptr;
    const QTextDocument *m_pageBandDocument = nullptr; // whose header and footer the band shows
    // The command groups.
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<DocumentCommands> m_document;
    std::unique_ptr<FindCommands> m_find;
    std::unique_ptr<ToolbarCommands> m_toolbar;
    std::unique_ptr<FormatCommands> m_format;
    std::unique_ptr<ClipboardCommands> m_clipboard;
    std::unique_ptr<PictureCommands> m_picture;
    bool m_loaded = false;
    bool m_unloaded = false;
    std::optional<WindowState> m_pendingState;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<MailCommands> m_mail;
    std::unique_ptr<RecoveryJournal> m_journal;
};

} // namespace quelt
