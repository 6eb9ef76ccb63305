#include "gui/shell/single_instance.h"

#include "platform/system/local_channel.h"
#include "platform/system/private_folder.h"
#include "platform/system/user_tag.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>

namespace {
constexpr int ConnectWaitMs = 1000;
constexpr int LockWaitMs = 5000;
constexpr qsizetype MaxRequestBytes = 64;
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

SingleInstance::Request SingleInstance::requestOf(const QStringList &arguments)
{
    return arguments.mid(1).contains(QLatin1String("--toggle")) ? Request::Toggle : Request::Show;
}

bool SingleInstance::handOver(Request request)
{
    QString error;
    const QString address = privateServerAddress(m_name, &error);
    if (address.isEmpty()) {
        // Without a private place no copy can be found safely: this one runs
        // on its own rather than talk through a name others could hold.
        qWarning("Quillmere: %s; running without the single-copy check.", qUtf8Printable(error));
        return false;
    }

    // Two copies started at once must not both listen: connect-or-listen
    // runs under a lock. The lock lies beside the socket, so the copy that
    // hands over writes nothing in the program folder.
    QLockFile lock(address + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(LockWaitMs);

    if (sendLocalRequest(address, request == Request::Toggle ? "toggle\n" : "show\n", ConnectWaitMs)
        == LocalSendResult::Sent)
        return true;

    // Nobody answers, or someone else's listener sits in our place (told
    // nothing): this copy's listener takes the place, as it does that of a
    // socket left by a crashed copy.
    m_server = new LocalListener(this);
    if (!m_server->listen(address, MaxRequestBytes, &error))
        qWarning("Quillmere: unable to listen on %s: %s", qUtf8Printable(address), qUtf8Printable(error));
    // The request is the first word of one short line.
    connect(m_server, &LocalListener::received, this, [this](const QByteArray &bytes) {
        if (bytes.startsWith("toggle"))
            emit toggleRequested();
        else
            emit showRequested();
    });
    if (locked)
        lock.unlock();
    return false;
}
