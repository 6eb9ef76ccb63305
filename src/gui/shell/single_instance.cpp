#include "gui/shell/single_instance.h"

#include "core/io/private_files.h"
#include "platform/system/local_channel.h"
#include "platform/system/private_folder.h"
#include "platform/system/user_tag.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>

namespace {
constexpr int ConnectWaitMs = 1000;
constexpr int LockWaitMs = 5000;
// The request word, and the activation token a desktop may give a start.
constexpr qsizetype MaxTokenBytes = 256;
constexpr qsizetype MaxRequestBytes = 16 + MaxTokenBytes;

// The token this start was given to take the focus with (xdg-activation),
// when it is one word of printable ASCII; empty otherwise.
QByteArray startActivationToken()
{
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty() || token.size() > MaxTokenBytes)
        return {};
    for (char c : token)
        if (c <= ' ' || c > '~')
            return {};
    return token;
}
} // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_programFolder(programFolder)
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
    if (address.isEmpty())
        // Without a private place no copy can be found safely, and none is
        // told: the program folder's lock still keeps one copy on it.
        return !takeFolderLock(error);

    // Two copies started at once must not both listen: connect-or-listen
    // runs under a lock. The lock lies beside the socket, so the copy that
    // hands over writes nothing in the program folder.
    QLockFile lock(address + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(LockWaitMs);

    QByteArray line = request == Request::Toggle ? "toggle" : "show";
    if (const QByteArray token = startActivationToken(); !token.isEmpty())
        line += ' ' + token;
    if (sendLocalRequest(address, line + '\n', ConnectWaitMs) == LocalSendResult::Sent)
        return true;

    // A copy that started when no private place could be had runs under
    // the program folder's lock and listens nowhere.
    if (folderLockHeldByOther()) {
        qWarning("Quillmere: another copy runs on %s and cannot be reached; this one ends.",
            qUtf8Printable(QDir::toNativeSeparators(m_programFolder)));
        return true;
    }

    // Nobody answers, or someone else's listener sits in our place (told
    // nothing): this copy's listener takes the place, as it does that of a
    // socket left by a crashed copy.
    m_server = new LocalListener(this);
    if (!m_server->listen(address, MaxRequestBytes, &error))
        qWarning("Quillmere: unable to listen on %s: %s", qUtf8Printable(address), qUtf8Printable(error));
    // The request is the first word of one short line; an activation token
    // may follow it.
    connect(m_server, &LocalListener::received, this, [this](const QByteArray &bytes) {
        const QList<QByteArray> words = bytes.simplified().split(' ');
        if (words.size() > 1 && !words.at(1).isEmpty())
            emit activationTokenReceived(words.at(1));
        if (bytes.startsWith("toggle"))
            emit toggleRequested();
        else
            emit showRequested();
    });
    if (locked)
        lock.unlock();
    return false;
}

QString SingleInstance::folderLockPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral(".quillmere.lock"));
}

bool SingleInstance::takeFolderLock(const QString &why)
{
    // The lock is this copy's first file: the folder may not be there yet.
    makePrivateFolder(m_programFolder);
    m_folderLock = std::make_unique<QLockFile>(folderLockPath(m_programFolder));
    // Held for the whole run: only a copy that is gone leaves a stale one.
    m_folderLock->setStaleLockTime(0);
    if (m_folderLock->tryLock(0)) {
        qWarning("Quillmere: %s; other copies are kept off this program folder by %s.", qUtf8Printable(why),
            qUtf8Printable(QDir::toNativeSeparators(m_folderLock->fileName())));
        return true;
    }
    const QLockFile::LockError lockError = m_folderLock->error();
    m_folderLock.reset();
    if (lockError == QLockFile::LockFailedError) {
        qWarning("Quillmere: %s; another copy runs on %s and cannot be told to show its notes; this "
                 "one ends.",
            qUtf8Printable(why), qUtf8Printable(QDir::toNativeSeparators(m_programFolder)));
        return false;
    }
    // No lock can be written there: neither can a note, so no copy would
    // save over another's.
    qWarning("Quillmere: %s, and no lock file can be made in %s; running without the single-copy "
             "check.",
        qUtf8Printable(why), qUtf8Printable(QDir::toNativeSeparators(m_programFolder)));
    return true;
}

bool SingleInstance::folderLockHeldByOther() const
{
    const QString path = folderLockPath(m_programFolder);
    if (!QFileInfo::exists(path))
        return false; // nothing written on the way
    QLockFile other(path);
    other.setStaleLockTime(0);
    // A stale lock is taken over and let go: it goes.
    if (other.tryLock(0)) {
        other.unlock();
        return false;
    }
    return other.error() == QLockFile::LockFailedError;
}
