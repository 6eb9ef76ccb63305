/*
 * Finds a folder that only this user can enter, and checks who is at the other end of a local
 * socket. whyNotPrivate is the single test: it returns an empty string for a usable folder and a
 * reason otherwise. privateRuntimeFolder applies that test first to the runtime folder named in
 * the environment, then to a per-uid folder in the temporary folder, and privateServerAddress
 * appends a server name to the result.
 */
#include "platform/system/private_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// lstat, not stat: a link to a private folder is a name someone else made.
QString whyNotPrivate(const QByteArray &path)
{
    struct stat st;
    // A missing path also fails here, so the reason given is then the system's own error text.
    if (::lstat(path.constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != ::getuid())
        return QStringLiteral("it belongs to another user");
    // Any group or other permission bit refuses the folder: mode 0750 leaves S_IRWXG nonzero and
    // gives "other users may enter it".
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users may enter it");
    // Without all three the socket cannot be made or reached there.
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        return QStringLiteral("its mode is not 0700");
    return {};
}

} // namespace

QString privateRuntimeFolder(QString *error)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // An empty or relative value, or one that fails the test, falls through to the per-user folder
    // below.
    if (!runtime.isEmpty() && runtime.startsWith('/') && whyNotPrivate(runtime).isEmpty())
        return QFile::decodeName(runtime);

    const QByteArray own
        = QFile::encodeName(QDir::tempPath()) + "/quillmere-" + QByteArray::number(::getuid());
    // EEXIST is accepted because the folder is tested next anyway, and mkdir leaves an existing
    // folder's mode unchanged.
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("Unable to create %1: %2")
                         .arg(QFile::decodeName(own), QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    const QString why = whyNotPrivate(own);
    if (!why.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not a private folder: %2").arg(QFile::decodeName(own), why);
        return {};
    }
    return QFile::decodeName(own);
}

QString privateServerAddress(const QString &name, QString *error)
{
    const QString folder = privateRuntimeFolder(error);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

bool localPeerIsCurrentUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
#if defined(SO_PEERCRED)
    struct ucred cred;
    socklen_t length = sizeof cred;
    // A short option length is treated as the system being unable to tell.
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0
        || length != sizeof cred)
        return false;
    return cred.uid == ::getuid();
#else
    uid_t uid;
    gid_t gid;
    if (::getpeereid(int(socketDescriptor), &uid, &gid) != 0)
        return false;
    return uid == ::getuid();
#endif
}
