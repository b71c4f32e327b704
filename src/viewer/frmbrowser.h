#pragma once

#include "platform/commondialog.h"
#include "platform/menubuilder.h"
#include "platform/viewermodule.h"

#include <QMdiSubWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace quelt {

class BrowserControl;

// The viewer's menu items, named as the commands refer to them.
struct BrowserMenus {
    QMenu *mnuFile = nullptr;
    QAction *mnuNewText = nullptr, *mnuOpen = nullptr, *mnuClose = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuRefresh = nullptr;
    QMenu *mnuView = nullptr;
    QAction *mnuHome = nullptr, *mnuPrevious = nullptr, *mnuNext = nullptr;
    QMenu *mnuOnline = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuAbout = nullptr;
};

// The web viewer: a child window of the frame with a button row, an address box,
// a banner and the browser control. It keeps no navigation state of its own: the
// control owns history and location, and the address box is plain text that only
// the user's typing, Back and Next, opening a local page and publisher links write.
class frmBrowser : public QMdiSubWindow, public Viewer {
    Q_OBJECT
public:
    explicit frmBrowser(ViewerHost &host, QWidget *parent = nullptr);
    ~frmBrowser() override;

    // Viewer
    QMdiSubWindow *window() override { return this; }
    QList<QMenu *> menuBarMenus() const override;
    void setWidth(double twips) override;
    void setHeight(double twips) override;
    void Navigate(const QString &address) override;
    void setAddressText(const QString &text) override;

    // Outer size in twips.
    double Width() const;
    double Height() const;

    // Load steps: the window takes its design size.
    void Form_Load();
    // The browser control follows the window's outer size.
    void Form_Resize();
    // Shows a page of the publisher's site; leaves the window's size alone.
    void NavigatePublisherPage(const QString &relativePath);

    QPushButton *cmdGoto = nullptr, *cmdStop = nullptr, *cmdReturn = nullptr, *cmdAhead = nullptr;
    QPushButton *cmdRefresh = nullptr, *Command5 = nullptr;
    QLineEdit *txtURL = nullptr;
    QLabel *Image1 = nullptr;
    BrowserControl *WebBrowser = nullptr;
    CommonDialog Opener;
    BrowserMenus menus;

public Q_SLOTS:
    void cmdGoto_Click();
    void cmdReturn_Click();
    void cmdAhead_Click();
    void cmdRefresh_Click();
    void cmdStop_Click();
    void Command5_Click();
    void Image1_Click();
    void mnuOpen_Click();
    void mnuRefresh_Click();
    void mnuPrevious_Click();
    void mnuNext_Click();
    void mnuClose_Click();
    void mnuAbout_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    QPushButton *addButton(const char *name, const char *icon, const char *tooltip, bool teal, double left);
    // Runs a handler that installs no failure handling of its own.
    void unhandled(const std::function<void()> &handler);
    void bind(QAction *action, void (frmBrowser::*handler)()) { bindHandler(action, this, m_host.prompts(), handler); }

    ViewerHost &m_host;
    QWidget *m_client = nullptr;
    bool m_loaded = false;
};

} // namespace quelt
