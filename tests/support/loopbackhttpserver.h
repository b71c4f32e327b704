#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 for the viewer's tests and benchmark: it serves
// the resources it was given, answers 404 for the rest, and can hold a response
// back forever to stand for a page that is still loading.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on a free loopback port; false when it cannot.
    bool start();
    // "http://127.0.0.1:PORT/"
    QString baseAddress() const;

    // `path` without the leading "/", as the catalogue's relative paths are written.
    void serve(const QString &path, const QByteArray &contentType, const QByteArray &body);
    // Requests for this path get no answer while the server lives.
    void hang(const QString &path);

    // Paths requested so far, in order, without the leading "/".
    QStringList requests;

Q_SIGNALS:
    void requested(const QString &path);

private:
    struct Resource {
        QByteArray contentType;
        QByteArray body;
    };
    void answer(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QString, Resource> m_resources;
    QSet<QString> m_hanging;
};
