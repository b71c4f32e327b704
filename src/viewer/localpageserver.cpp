#include "viewer/localpageserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

namespace quelt {

namespace {

constexpr qint64 kChunk = 256 * 1024;
constexpr qsizetype kMaxRequestHead = 64 * 1024;

// Every answer: an opaque origin for any document (no allow-same-origin), no
// guessing of types, nothing kept in caches, and no referrer leaves with a link.
const char kCommonHeaders[] =
    "Content-Security-Policy: sandbox allow-scripts allow-forms allow-popups "
    "allow-top-navigation-by-user-activation\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Cache-Control: no-store\r\n"
    "Connection: close\r\n";

// Whether the other end of a loopback connection belongs to this user: the kernel
// lists every TCP socket with its owner in /proc/net/tcp (addresses and ports in
// hexadecimal, the address in the machine's byte order).
bool peerIsThisUser(const QTcpSocket *socket)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const auto endpoint = [](quint16 port) { return "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0'); };
    const QByteArray peer = endpoint(socket->peerPort());
    const QByteArray us = endpoint(socket->localPort());
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 7 && fields.at(1) == peer && fields.at(2) == us)
            return fields.at(7).toUInt() == getuid();
    }
    return false;
}

void refuse(QTcpSocket *socket, const char *status)
{
    socket->write(QByteArray("HTTP/1.1 ") + status + "\r\n" + kCommonHeaders + "Content-Length: 0\r\n\r\n");
    socket->disconnectFromHost();
}

} // namespace

LocalPageServer &LocalPageServer::instance()
{
    static QPointer<LocalPageServer> server;
    if (!server)
        server = new LocalPageServer;
    return *server;
}

LocalPageServer::LocalPageServer() : QObject(QCoreApplication::instance()), m_server(new QTcpServer(this))
{
    quint64 secret[2];
    QRandomGenerator::system()->fillRange(secret);
    m_prefix = "/" + QByteArray(reinterpret_cast<const char *>(secret), sizeof secret).toHex() + "/";
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Other accounts on the machine get nothing, secret or not.
            if (!peerIsThisUser(socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

QUrl LocalPageServer::urlFor(const QString &path) const
{
    const QUrl file = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server->serverPort());
    url.setPath(QString::fromLatin1(m_prefix.chopped(1)) + file.path());
    url.setFragment(file.fragment());
    return url;
}

bool LocalPageServer::serves(const QUrl &url) const
{
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1")
           && url.port() == m_server->serverPort() && m_server->isListening()
           && url.path(QUrl::FullyEncoded).startsWith(QLatin1String(m_prefix));
}

QString LocalPageServer::pathOf(const QUrl &url) const
{
    return serves(url) ? url.path().mid(m_prefix.size() - 1) : QString();
}

void LocalPageServer::answer(QTcpSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    const QByteArray head = socket->peek(kMaxRequestHead);
    if (!head.contains("\r\n\r\n")) {
        if (head.size() >= kMaxRequestHead)
            refuse(socket, "431 Request Header Fields Too Large");
        return;
    }
    socket->setProperty("answered", true);
    socket->readAll();
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> request = lines.constFirst().trimmed().split(' ');
    // The Host must be the loopback address itself: a web site's name that leads
    // here (DNS rebinding) is refused.
    const QByteArray host = "host: 127.0.0.1:" + QByteArray::number(m_server->serverPort());
    bool hostMatches = false;
    for (const QByteArray &line : lines)
        hostMatches = hostMatches || line.trimmed().toLower() == host;
    if (request.size() != 3 || !hostMatches || !request.at(1).startsWith(m_prefix)) {
        refuse(socket, "404 Not Found");
        return;
    }
    if (request.at(0) != "GET" && request.at(0) != "HEAD") {
        refuse(socket, "405 Method Not Allowed");
        return;
    }
    QByteArray target = request.at(1).mid(m_prefix.size() - 1);
    target = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    reply(socket, request.at(0), QUrl::fromPercentEncoding(target));
}

void LocalPageServer::reply(QTcpSocket *socket, const QByteArray &method, const QString &path)
{
    // The real file: canonicalFilePath resolves "..", "." and every symbolic link,
    // and is empty when there is no such file.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QFileInfo info(real);
    auto *file = new QFile(real, socket);
    if (real.isEmpty() || !info.isFile() || !file->open(QIODevice::ReadOnly)) {
        refuse(socket, "404 Not Found");
        return;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchDefault);
    QByteArray response = "HTTP/1.1 200 OK\r\n" + QByteArray(kCommonHeaders) + "Content-Type: " + type.name().toUtf8()
                          + "\r\nContent-Length: " + QByteArray::number(file->size()) + "\r\n\r\n";
    socket->write(response);
    if (method == "HEAD") {
        socket->disconnectFromHost();
        return;
    }
    // The file goes out in pieces as the socket takes them, so a big film is
    // never held in memory whole.
    const auto sendMore = [socket, file] {
        if (socket->bytesToWrite() > kChunk)
            return;
        const QByteArray piece = file->read(kChunk);
        if (piece.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(piece);
    };
    connect(socket, &QTcpSocket::bytesWritten, file, sendMore);
    sendMore();
}

QUrl localPageUrl(const QString &path) { return LocalPageServer::instance().urlFor(path); }
QString localPagePath(const QUrl &url) { return LocalPageServer::instance().pathOf(url); }
bool isLocalPage(const QUrl &url) { return LocalPageServer::instance().serves(url); }

} // namespace quelt
