/*
 * Decides, for each request the web engine makes, whether a local file may load. Requests for
 * other addresses pass untouched; a file request is blocked unless allows accepts its resource
 * type and file name. Main frames, pictures, fonts, media and favicons pass for any name, style
 * sheets, scripts and subframes only with a matching suffix, and every other type is refused.
 */
#include "viewer/localfileguard.h"

namespace quelt {

bool LocalFileGuard::allows(QWebEngineUrlRequestInfo::ResourceType type, const QString &fileName)
{
    const auto endsWith = [&fileName](const char *suffix) {
        // Case-insensitive, so STYLE.CSS passes as a style sheet; only the last segment of the
        // address is tested, never the file's content.
        return fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame: // the user's own navigation
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        return true;
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
        return endsWith(".css");
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
        return endsWith(".js");
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        return endsWith(".htm") || endsWith(".html");
    default:
        return false;
    }
}

void LocalFileGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (info.requestUrl().isLocalFile() && !allows(info.resourceType(), info.requestUrl().fileName()))
        info.block(true);
}

} // namespace quelt
