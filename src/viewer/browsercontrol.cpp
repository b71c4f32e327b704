#include "viewer/browsercontrol.h"

#include "platform/failure.h"
#include "platform/twips.h"
#include "viewer/localfileguard.h"

#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineSettings>

namespace quelt {

BrowserControl::BrowserControl(QWidget *parent) : QWebEngineView(parent)
{
    // Local pages show their own pictures and styles (the engine loads none of a
    // local page's files unless local content may load local URLs), but their
    // scripts may read neither other local files (the guard) nor remote addresses.
    QWebEngineSettings *settings = page()->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page()->setUrlRequestInterceptor(new LocalFileGuard(this));
}

void BrowserControl::Navigate(const QString &address)
{
    load(QUrl::fromUserInput(address));
}

void BrowserControl::GoBack()
{
    if (!history()->canGoBack())
        fail(err::InvalidProcedureCall);
    back();
}

void BrowserControl::GoForward()
{
    if (!history()->canGoForward())
        fail(err::InvalidProcedureCall);
    forward();
}

void BrowserControl::Refresh() { reload(); }
void BrowserControl::Quit() { stop(); }
QString BrowserControl::LocationURL() const { return url().toString(); }

void BrowserControl::setWidthTwips(float twips) { resize(lengthToPixelsX(twips), height()); }
void BrowserControl::setHeightTwips(float twips) { resize(width(), lengthToPixelsY(twips)); }

} // namespace quelt
