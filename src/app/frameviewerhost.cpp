/*
 * Forwards each ViewerHost call to the frame's services, the publisher functions or the stored
 * about callback.
 */
#include "app/frameviewerhost.h"

#include "catalogue/onlinemenu.h"
#include "catalogue/publisher.h"
#include "platform/services.h"

namespace quelt {

FrameViewerHost::FrameViewerHost(Services &services, std::function<void()> showAbout)
    : m_services(services), m_showAbout(std::move(showAbout))
{
}

Prompts &FrameViewerHost::prompts() { return *m_services.prompts; }
DialogHost *FrameViewerHost::dialogs() { return m_services.dialogs; }
QString FrameViewerHost::caption() const { return viewerCaption(); }
QString FrameViewerHost::publisherBaseAddress() const { return quelt::publisherBaseAddress(); }

QMenu *FrameViewerHost::buildOnlineMenu(QWidget *parent, std::function<void(const QString &)> navigate)
{
    return quelt::buildOnlineMenu(OnlineMenuOwner::Viewer, parent, navigate);
}

// With no callback this does nothing, which matches canShowAbout returning false.
void FrameViewerHost::showAbout()
{
    if (m_showAbout)
        m_showAbout();
}

} // namespace quelt
