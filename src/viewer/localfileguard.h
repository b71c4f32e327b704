#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace quelt {

// Keeps a local page's scripts away from the user's other files.
//
// The engine serves a local page its own pictures, style sheets and scripts only
// while local content may load local URLs at all; but then every local file is of
// the same origin as the page, and a script could read any of them with a request
// or through a frame. So the page's loads of local files are let through only as
// things a script cannot read back: pictures, fonts, media, style sheets (.css),
// scripts (.js) and frames holding other pages (.htm, .html). Requests, objects,
// workers and anything else are refused. What the user opens is not touched.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Whether a page's load of a local file of this kind is let through.
    static bool allows(QWebEngineUrlRequestInfo::ResourceType type, const QString &fileName);
};

} // namespace quelt
