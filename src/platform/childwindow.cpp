/*
 * Sizes and places MDI child windows. resizeForClient turns a wanted inner size into an outer size
 * using the style's title-bar height and frame width. fitIntoArea shrinks and moves a window that
 * overflows its area.
 */
#include "platform/childwindow.h"

#include <QStyle>
#include <QStyleOptionTitleBar>

namespace quelt {

void ChildWindow::resizeForClient(const QSize &client)
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    option.titleBarFlags = windowFlags();
    const int titleHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
    const int frameWidth = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    // The frame counts on both sides of the width but only once in the height, below the client;
    // the title bar takes the top.
    resize(client.width() + 2 * frameWidth, client.height() + titleHeight + frameWidth);
}

void fitIntoArea(QMdiSubWindow *window, const QRect &area)
{
    if (!window || area.isEmpty() || window->isMaximized() || window->isMinimized())
        return;
    QRect g = window->geometry();
    if (g.width() > area.width()) {
        g.setLeft(area.left());
        g.setWidth(area.width());
    }
    if (g.height() > area.height()) {
        g.setTop(area.top());
        g.setHeight(area.height());
    }
    if (g != window->geometry())
        window->setGeometry(g);
}

} // namespace quelt
