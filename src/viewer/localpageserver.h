#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace quelt {

// Local pages are not shown through the engine's file: scheme: with it, either a
// local page loads none of its pictures and style sheets, or every local file is
// one origin with every other and any page's script reads them all. The viewer
// serves them itself instead, from a server inside the program on the loopback
// interface, under a secret prefix that only this process knows, and only to
// connections of the same user (the kernel's socket table tells). Every answer
// carries a sandbox policy without same-origin rights, so each document, the page
// and each of its frames, has an opaque origin of its own, as a browser gives a
// file: document. Its pictures, style sheets, scripts and frames still show, but
// through the engine's own cross-origin rules no script reads them back: frames,
// objects and windows of other documents are closed, a canvas that drew a picture
// is tainted, style-sheet rules and text-track cues are closed, fetch and XHR are
// refused (no answer allows another origin), and script errors are muted.
//
// Each request is decided on the real file: the path with "..", "." and symbolic
// links resolved. Only a readable regular file is served, with the type its real
// name and content give, never the type the name in the address suggests.
class LocalPageServer : public QObject {
    Q_OBJECT
public:
    // The one server of the process, started on first use.
    static LocalPageServer &instance();

    // The address a local file is shown under, and the path of one of those
    // addresses ("" for any other address).
    QUrl urlFor(const QString &path) const;
    QString pathOf(const QUrl &url) const;
    // Whether the address is one of the server's.
    bool serves(const QUrl &url) const;

private:
    LocalPageServer();
    void answer(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const QByteArray &method, const QString &path);

    QTcpServer *m_server;
    QByteArray m_prefix; // "/<secret>/"
};

// The same, for the viewer's callers.
QUrl localPageUrl(const QString &path);
QString localPagePath(const QUrl &url);
bool isLocalPage(const QUrl &url);

} // namespace quelt
