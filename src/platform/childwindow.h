#pragma once

#include <QList>
#include <QMdiSubWindow>

class QMenu;

namespace quelt {

// A child window of the frame. A child with menus of its own gets them shown in
// the frame's menu bar while it is the active child.
class ChildWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    using QMdiSubWindow::QMdiSubWindow;

    virtual QList<QMenu *> menuBarMenus() const { return {}; }

protected:
    // Gives the window the outer size that leaves `client` pixels inside its title
    // bar and frame.
    void resizeForClient(const QSize &client);
};

} // namespace quelt
