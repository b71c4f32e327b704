#pragma once

#include <QList>
#include <QMdiSubWindow>

class QMenu;

namespace quelt {

// A child window of the frame. A child with menus of its own gets them shown in
// the frame's menu bar while it is the active child.
// Keeps a child window that is larger than the area it lives in (its stored or
// design size on a small or highly scaled screen) inside that area: a length
// that does not fit becomes the area's, and the window moves to the area's edge
// on that side, so its title bar and its left part can be reached. A window that
// fits keeps its size and place. Maximised and minimised windows are left alone.
void fitIntoArea(QMdiSubWindow *window, const QRect &area);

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
