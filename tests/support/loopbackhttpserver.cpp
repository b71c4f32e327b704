/*
 * Takes every pending connection, parents it to the server and answers it on readyRead. answer()
 * gathers the request head in a socket property across reads, then records the path and emits it.
 * For a hanging path it leaves the socket silent; otherwise it writes one whole response with
 * Content-Length and closes.
 */
#include "loopbackhttpserver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Loops because one newConnection signal can stand for several queued connections.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

// Port 0 lets the system pick a free port, which baseAddress() reads back once listening.
bool LoopbackHttpServer::start() { return m_server->listen(QHostAddress::LocalHost, 0); }

QString LoopbackHttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server->serverPort());
}

void LoopbackHttpServer::serve(const QString &path, const QByteArray &contentType, const QByteArray &body)
{
    m_resources.insert(path, {contentType, body});
}

void LoopbackHttpServer::hang(const QString &path) { m_hanging.insert(path); }

void LoopbackHttpServer::answer(QTcpSocket *socket)
{
    // Requests are small; wait until the whole head has arrived.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    // The answered flag keeps bytes arriving after the head, such as a request body, from
    // producing a second response.
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    // For "GET /a/b.html HTTP/1.1" the second field is "/a/b.html", which becomes "a/b.html" once
    // the slash is dropped; a request line with no space gives an empty path.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    requests.append(path);
    Q_EMIT requested(path);
    if (m_hanging.contains(path))
        return;

    const auto found = m_resources.constFind(path);
    const bool known = found != m_resources.constEnd();
    const QByteArray body = known ? found->body : QByteArray("<html><body>Not found</body></html>");
    QByteArray response = known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    response += "Content-Type: " + (known ? found->contentType : QByteArray("text/html")) + "\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += body;
    socket->write(response);
    socket->disconnectFromHost();
}
