#include "viewer/viewerpage.h"

#include "platform/prompts.h"
#include "viewer/localpageserver.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineSettings>

namespace quelt {

ViewerPage::ViewerPage(QWebEngineProfile *profile, Prompts &prompts, QObject *parent)
    : QWebEnginePage(profile, parent), m_prompts(prompts)
{
    QWebEngineSettings *s = settings();
    // Local pages come from the viewer's local page server; nothing may load file:.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // No look-ups the page's requests do not need, and WebRTC only over the
    // interfaces the system routes to the web (the engine's flags switch off
    // UDP that bypasses a proxy, see engineoptions).
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    // Other programs only from a click, and then only after the question below.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
}

bool ViewerPage::showsItself(const QString &scheme)
{
    static const QStringList own = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                    QStringLiteral("data"), QStringLiteral("blob"),  QStringLiteral("about")};
    return own.contains(scheme.toLower());
}

QString ViewerPage::externalQuestion(const QUrl &url)
{
    const QString address = url.toDisplayString();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return QStringLiteral("Open this mail address in your mail program?\n\n%1").arg(address);
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("callto") || scheme == QLatin1String("sip"))
        return QStringLiteral("Call this number with your telephone program?\n\n%1").arg(address);
    return QStringLiteral("Open this %1: address in the program your desktop keeps for it?\n\n%2").arg(scheme, address);
}

bool ViewerPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (url.isLocalFile()) {
        // Shown through the viewer's scheme, in the frame that asked for it.
        if (isMainFrame) {
            const QUrl local = localPageUrl(url.toLocalFile());
            QTimer::singleShot(0, this, [this, local] { load(local); });
        }
        return false;
    }
    // A web page may not send the view to a local file; the page stays. (The
    // request guard refuses the load as well.)
    const bool fromUser = type == NavigationTypeTyped || type == NavigationTypeBackForward || type == NavigationTypeReload;
    if (isLocalPage(url) && !fromUser && !isLocalPage(this->url()))
        return false;
    if (showsItself(url.scheme()))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Answered after the engine's call has returned; the engine itself is told no.
    if (!m_asking) {
        m_asking = true;
        QTimer::singleShot(0, this, [this, url] { askForExternal(url); });
    }
    return false;
}

void ViewerPage::askForExternal(const QUrl &url)
{
    QPointer<ViewerPage> self(this);
    const bool yes = m_prompts.msgBox(externalQuestion(url), MsgStyle::QuestionYesNo) == MsgResult::Yes;
    if (!self)
        return;
    m_asking = false;
    if (yes)
        QDesktopServices::openUrl(url);
}

} // namespace quelt
