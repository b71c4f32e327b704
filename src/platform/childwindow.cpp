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
    resize(client.width() + 2 * frameWidth, client.height() + titleHeight + frameWidth);
}

} // namespace quelt
