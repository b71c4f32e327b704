#pragma once

#include "editor/editorcontext.h"
#include "editor/editorsettings.h"
#include "platform/childwindow.h"
#include "platform/commondialog.h"
#include "platform/menubuilder.h"
#include "platform/richtextbox.h"
#include "platform/services.h"
#include "platform/settingsbag.h"

#include <QByteArray>
#include <memory>
#include <optional>

class QAction;
class QToolBar;

namespace quelt {

class DocumentCommands;
class EditorHost;
class SettingsStore;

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
    QToolBar *Toolbar1 = nullptr;
    CommonDialog frmEditorCD;
    EditorMenus menus;

    const SettingsBag &settingsBag() const;
    const QByteArray &settingsImage() const;

public Q_SLOTS:
    // File and Edit commands.
    void mnuNew_Click();
    void mnuNewEditor_Click();
    void mnuOpen_Click();
    void mnuROpen_Click();
    void mnuSaveAs_Click();
    void mnuRSaveAS_Click();
    void mnuRefresh_Click();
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
    // What the command groups work on.
    EditorContext context();
    // Connects a menu action to a handler run under the default failure handling.
    void bind(QAction *action, void (frmEditor::*handler)()) { bindHandler(action, this, *m_services.prompts, handler); }

    EditorHost &m_host;
    Services &m_services;
    QWidget *m_client = nullptr;
    // The command groups.
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<DocumentCommands> m_document;
    bool m_loaded = false;
    bool m_unloaded = false;
    std::optional<WindowState> m_pendingState;
};

} // namespace quelt
