#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class QWebEngineDownloadRequest;
class QWebEnginePage;

namespace quelt {

class DialogHost;

// Offers the page's downloads for saving, under the user's control:
// - A download is offered only when the user started it: the download of an
//   address the viewer itself navigated to (Go, the Online menu, the banner, the
//   showcase's links; redirects of that navigation included), or one that follows
//   a click or key press in the page within the few seconds the engine itself
//   counts as the user's action. Each such action allows one download.
// - At most one save dialog is ever open.
// - Anything else, a download a page starts by itself on a timer for instance, is
//   refused quietly: the status line names what was refused, no box comes up.
// - After Save, the status line shows its progress, its end and any failure.
// - Nothing downloaded is ever opened or run, and the saved file is left without
//   any permission to execute.
class DownloadOffer : public QObject {
    Q_OBJECT
public:
    using StatusSink = std::function<void(const QString &)>;
    DownloadOffer(QWebEnginePage *page, DialogHost *dialogs, StatusSink status);

    // The viewer navigates to `url` on the user's behalf.
    void userNavigates(const QUrl &url);
    // The user clicked, pressed a key, or went back, forward or reloaded.
    void userActed();
    // The page's main frame requests `url`; `redirect` when the server redirected
    // the request before it.
    void mainFrameRequest(const QUrl &url, bool redirect);
    // The page committed a document: the user's navigation is over.
    void navigationEnded();

    // How long a click counts as the user's action (the engine's own span).
    static constexpr int kActionSpanMs = 5000;

private:
    void requested(QWebEngineDownloadRequest *download);
    bool startedByUser(const QUrl &url);
    void offer(QWebEngineDownloadRequest *download);
    void follow(QWebEngineDownloadRequest *download);

    DialogHost *m_dialogs;
    StatusSink m_status;
    QList<QUrl> m_navigation; // the user's navigation and its redirects, while it lasts
    QElapsedTimer m_action;   // since the user's last action, while one is unused
    bool m_dialogOpen = false;
};

} // namespace quelt
