#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <functional>

namespace quelt {

// Watches every request a viewer page makes.
// - No request for a file: address goes out: local pages are served by the viewer
//   itself (localpageserver.h), where each document is sealed off from the others;
//   the engine's file: scheme would make every local file one origin.
// - Only local pages reach the local page server: a web page can neither load,
//   frame nor open a local file. The viewer's own navigations (the address box,
//   the open dialog, history) come from no page and pass.
// - Nothing leaves from a local page: while the top page is local, its frames,
//   pictures, scripts, pings, sockets and requests may load only other local
//   files, never an address on a network.
// - Each main-frame request (redirects included) is told to `onMainFrame`, so the
//   viewer can follow the navigations the user started.
class RequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using MainFrameWatcher = std::function<void(const QUrl &url, bool redirect)>;
    using TopPage = std::function<QUrl()>;
    RequestGuard(TopPage topPage, MainFrameWatcher onMainFrame, QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    struct Request {
        QUrl url;
        QUrl firstParty; // the top document's address
        QUrl initiator;  // the origin of the document that asked; empty for the viewer's own
        bool mainFrame = false;
        QUrl topPage; // the page shown at the time
    };
    static bool allows(const Request &request);

private:
    TopPage m_topPage;
    MainFrameWatcher m_onMainFrame;
};

} // namespace quelt
