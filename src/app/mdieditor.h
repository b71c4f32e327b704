#pragma once

#include "app/frameviewerhost.h"
#include "editor/editorhost.h"
#include "editor/frmeditor.h"
#include "platform/menubuilder.h"
#include "platform/services.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;

namespace quelt {

class frmAbout;
class frmProd;
struct Services;

// The frame: the start-up window and the parent of every child window.
class MDIEditor : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    explicit MDIEditor(Services &services, QWidget *parent = nullptr);
    ~MDIEditor() override;

    // Start-up: the frame opens with the primary editor in it.
    void MDIForm_Load();
    // Files handed over at start (the command line, the desktop's "open with"): one
    // editor window each, the first into the primary editor while that is untouched.
    // A file that cannot be read shows Open's failure box; the others still open.
    void openDocuments(const QStringList &paths);

    Services &services() override { return m_services; }
    void Arrange(ArrangeMode mode) override;
    frmEditor *createEditor() override;
    frmEditor *primaryEditor() const override { return m_primaryEditor; }
    void attachWindowList(QMenu *windowMenu) override;
    void OpenPublisherPage(const QString &relativePath) override;

    // The web viewer's window while it is open, else nullptr.
    QMdiSubWindow *viewerWindow() const { return m_viewerWindow; }
    // The editors' About: the box of the about box reference, which keeps it.
    void showAboutBox() override;

    // The one showcase, created and shown as a child window when first addressed.
    frmProd *showcase();
    // The about box reference: the box the editors' About shows, or nullptr.
    frmAbout *aboutBoxReference() const;

    QMdiArea *mdiArea() const { return m_area; }
    QWidget *statusStrip() const { return StatusBar1; }
    // The frame's own menus, shown while no child with menus is active.
    QList<QMenu *> ownMenus() const { return m_ownMenus; }

    QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuOnline = nullptr, *mnuWindow = nullptr, *mnuHelp = nullptr;
    QAction *mnuOpen = nullptr, *mnuExit = nullptr, *mnuRefresh = nullptr;
    QAction *mnuTH = nullptr, *mnuTV = nullptr, *mnuCascade = nullptr, *mnuArrange = nullptr, *mnuAbout = nullptr;

public Q_SLOTS:
    void mnuOpen_Click();
    void mnuExit_Click();
    void mnuAbout_Click();
    void mnuCascade_Click() { Arrange(ArrangeMode::Cascade); }
    void mnuTH_Click() { Arrange(ArrangeMode::TileHorizontal); }
    void mnuTV_Click() { Arrange(ArrangeMode::TileVertical); }
    void mnuArrange_Click() { Arrange(ArrangeMode::Icons); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void updateMenuBar();
    void MDIForm_Unload();
    enum class TileDirection { TopToBottom, SideBySide };
    void tile(TileDirection direction);
    void arrangeIcons();
    void bind(QAction *action, void (MDIEditor::*handler)()) { bindHandler(action, this, *m_services.prompts, handler); }
    // The one viewer, created and loaded on first use.
    Viewer &viewer();
    // Whether the about box reference still holds the box after it has been shown.
    enum class AboutReference { Keep, Drop };
    void openAboutBox(AboutReference after);

    Services &m_services;
    QMdiArea *m_area = nullptr;
    QWidget *StatusBar1 = nullptr;
    QList<QMenu *> m_ownMenus;
    QList<QMenu *> m_shownMenus;
    QPointer<frmEditor> m_primaryEditor;
    FrameViewerHost m_viewerHost;
    Viewer *m_viewer = nullptr; // valid while m_viewerWindow lives
    QPointer<QMdiSubWindow> m_viewerWindow;
    QPointer<frmAbout> m_aboutBox;
    QPointer<frmProd> m_showcase;
};

} // namespace quelt
