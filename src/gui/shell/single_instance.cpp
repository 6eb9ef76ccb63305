#include "gui/shell/single_instance.h"

#include "platform/system/user_tag.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {
constexpr int ConnectWaitMs = 1000;
constexpr int LockWaitMs = 5000;
} // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_name(serverName(programFolder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &programFolder)
{
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    const QByteArray digest = QCryptographicHash::hash(
        (canonical.isEmpty() ? programFolder : canonical).toUtf8(), QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(16);
    return QStringLiteral("quillmere-%1-%2").arg(userTag(), QString::fromLatin1(digest));
}

bool SingleInstance::handOver()
{
    // Two copies started at once must not both listen: connect-or-listen
    // runs under a lock. The lock lives in the temporary folder, so the
    // copy that hands over writes nothing in the program folder.
    QLockFile lock(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));
    const bool locked = lock.tryLock(LockWaitMs);

    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(ConnectWaitMs)) {
        // The running copy ignores the command line; it is passed all the same.
        QByteArray message = "show";
        for (const QString &arg : QCoreApplication::arguments().mid(1))
            message += ' ' + arg.toUtf8();
        socket.write(message + '\n');
        socket.waitForBytesWritten(ConnectWaitMs);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(ConnectWaitMs);
        return true;
    }

    // Nobody answers: a socket left by a crashed copy goes.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(m_name);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, peer, [peer] { peer->readAll(); });
            connect(peer, &QLocalSocket::disconnected, this, [this, peer] {
                peer->deleteLater();
                emit InstanceDestroyed();
            });
        }
    });
    if (locked)
        lock.unlock();
    return false;
}
