#include "gui/shell/single_instance.h"

#include "platform/system/user_tag.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {
constexpr int ConnectWaitMs = 1000;
constexpr int LockWaitMs = 5000;
} // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_name(serverName(currentDisplay(), programFolder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::currentDisplay()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // ":0" and ":0.0" are one X display: the screen number goes.
        QString display = qEnvironmentVariable("DISPLAY");
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
        if (colon >= 0 && dot > colon)
            display.truncate(dot);
        return QStringLiteral("x11:") + display;
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        return QStringLiteral("wayland:") + (display.isEmpty() ? QStringLiteral("wayland-0") : display);
    }
    if (platform == QLatin1String("windows") || platform == QLatin1String("cocoa"))
        return platform; // one desktop per user session
    return {}; // offscreen, minimal: no screen is shared
}

QString SingleInstance::serverName(const QString &display, const QString &programFolder)
{
    QString key = display;
    if (key.isEmpty()) {
        const QString canonical = QFileInfo(programFolder).canonicalFilePath();
        key = QStringLiteral("folder:") + (canonical.isEmpty() ? programFolder : canonical);
    }
    const QByteArray digest
        = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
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
