#include "viewer/requestguard.h"

#include "viewer/localpageserver.h"

#include <QUrl>

namespace quelt {

RequestGuard::RequestGuard(TopPage topPage, MainFrameWatcher onMainFrame, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_topPage(std::move(topPage)), m_onMainFrame(std::move(onMainFrame))
{
}

bool RequestGuard::allows(const Request &request)
{
    if (request.url.isLocalFile())
        return false;
    // A document with an opaque origin may come without a first party; the page
    // shown then stands for it.
    const QUrl firstParty = request.firstParty.isEmpty() ? request.topPage : request.firstParty;
    if (isLocalPage(request.url)) {
        if (request.mainFrame)
            return request.initiator.isEmpty() || isLocalPage(request.topPage);
        return isLocalPage(firstParty);
    }
    // The user's own navigation away from a local page (a link clicked) is the
    // page's business; its loads are not.
    if (request.mainFrame || !isLocalPage(firstParty))
        return true;
    const QString scheme = request.url.scheme();
    return scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    Request request;
    request.url = info.requestUrl();
    request.firstParty = info.firstPartyUrl();
    request.initiator = info.initiator();
    request.mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    request.topPage = m_topPage();
    if (!allows(request)) {
        info.block(true);
        return;
    }
    if (request.mainFrame && m_onMainFrame)
        m_onMainFrame(request.url, info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeRedirect);
}

} // namespace quelt
