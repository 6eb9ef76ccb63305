/*
 * Carries one request per connection over a Qt local socket. The listener collects up to maxBytes
 * from each peer and emits them when that peer disconnects. sendLocalRequest connects, writes
 * everything and hangs up, and each of its waits is bounded by waitMs.
 */
#include "platform/system/local_channel.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

struct LocalListener::Private
{
    QLocalServer *server = nullptr;
};

LocalListener::LocalListener(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

LocalListener::~LocalListener() = default;

bool LocalListener::listen(const QString &address, qsizetype maxBytes, QString *error)
{
    // Removing a leftover server of the same name first lets a restarted copy listen on it again.
    QLocalServer::removeServer(address);
    d->server = new QLocalServer(this);
    // A pipe only this user may open.
    d->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->server->listen(address)) {
        *error = d->server->errorString();
        return false;
    }
    connect(d->server, &QLocalServer::newConnection, this, [this, maxBytes] {
        while (QLocalSocket *peer = d->server->nextPendingConnection()) {
            // Shared by both lambdas, so the buffer lives as long as either of them.
            auto bytes = std::make_shared<QByteArray>();
            connect(peer, &QLocalSocket::readyRead, peer, [peer, bytes, maxBytes] {
                if (bytes->size() < maxBytes)
                    bytes->append(peer->read(maxBytes - bytes->size()));
                // Anything past the limit is read and thrown away, so unread data does not keep
                // piling up on the socket.
                peer->readAll();
            });
            connect(peer, &QLocalSocket::disconnected, this, [this, peer, bytes] {
                peer->deleteLater();
                emit received(*bytes);
            });
        }
    });
    return true;
}

LocalSendResult sendLocalRequest(const QString &address, const QByteArray &bytes, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(waitMs))
        return LocalSendResult::NoListener;
    socket.write(bytes);
    socket.waitForBytesWritten(waitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(waitMs);
    return LocalSendResult::Sent;
}
