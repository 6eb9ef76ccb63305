#include "core/io/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QTemporaryDir>
#endif

bool makePrivateFolder(const QString &path)
{
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    // The missing folders, from the deepest up.
    QStringList missing;
    for (QString at = target; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at)
            break;
        at = up;
    }
    constexpr QFile::Permissions kOwnerOnly
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString &folder : std::as_const(missing))
        // Made with the mode, not changed afterwards: no moment in which it
        // is open to others. Another process may make it at the same time.
        if (!QDir().mkdir(folder, kOwnerOnly) && !QFileInfo(folder).isDir())
            return false;
    return QFileInfo(target).isDir();
}

bool linksOutsideItsFolder(const QString &path)
{
    QFileInfo info(path);
    if (!info.isSymLink())
        return false;
    const QString folder = info.absoluteDir().canonicalPath();
    // Where the chain ends; for a link to nothing (yet), the last target
    // named, which a write would create.
    QString end = info.canonicalFilePath();
    if (end.isEmpty()) {
        for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
            info.setFile(info.symLinkTarget());
        if (info.isSymLink())
            return true; // a loop: nothing to write to anyway
        const QString endFolder = info.absoluteDir().canonicalPath();
        if (endFolder.isEmpty())
            return true;
        end = QDir(endFolder).filePath(info.fileName());
    }
    if (folder.isEmpty())
        return true;
    const QString endFolder = QFileInfo(end).absolutePath();
    return endFolder != folder && !endFolder.startsWith(folder + QLatin1Char('/'));
}

PathKind pathKind(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return PathKind::Missing;
    if (S_ISLNK(st.st_mode))
        return PathKind::Link;
    if (st.st_uid != ::geteuid())
        return PathKind::Other;
    if (S_ISDIR(st.st_mode))
        return PathKind::OwnFolder;
    return S_ISREG(st.st_mode) ? PathKind::OwnFile : PathKind::Other;
#else
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return PathKind::Link;
    if (!info.exists())
        return PathKind::Missing;
    if (info.isDir())
        return PathKind::OwnFolder;
    return info.isFile() ? PathKind::OwnFile : PathKind::Other;
#endif
}

bool isPrivateFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700;
#else
    // The user's own temporary and data folders are closed to others.
    return pathKind(path) == PathKind::OwnFolder;
#endif
}

namespace {

// A real folder of this user's that others may not write into.
bool isClosedFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
#else
    return pathKind(path) == PathKind::OwnFolder;
#endif
}

// The folders at path + "-" and six characters: what privateFolderOrFresh
// makes when path is taken.
QStringList freshFolderNames(const QString &target)
{
    const QFileInfo info(target);
    const QString prefix = info.fileName() + QLatin1Char('-');
    // Filtered here rather than by a wildcard, which a name's own brackets
    // would change.
    QStringList names;
    const QStringList all = info.absoluteDir().entryList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : all)
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix))
            names << info.absoluteDir().filePath(name);
    return names;
}

} // namespace

QString privateFolderOrFresh(const QString &path)
{
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    if (pathKind(target) == PathKind::Missing)
        makePrivateFolder(target); // someone may make it first: looked at below
    if (isPrivateFolder(target))
        return target;
    // One made earlier in its stead serves again.
    for (const QString &fresh : freshFolderNames(target))
        if (isPrivateFolder(fresh))
            return fresh;
#ifdef Q_OS_UNIX
    // mkdtemp makes it 0700 under a name nothing stood at.
    QByteArray pattern = QFile::encodeName(target) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    const QString fresh = QFile::decodeName(pattern);
#else
    QTemporaryDir made(target + QStringLiteral("-XXXXXX"));
    if (!made.isValid())
        return {};
    made.setAutoRemove(false);
    const QString fresh = made.path();
#endif
    return isPrivateFolder(fresh) ? fresh : QString();
}

QStringList privateFoldersFor(const QString &path)
{
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    QStringList folders;
    if (isClosedFolder(target))
        folders << target;
    for (const QString &fresh : freshFolderNames(target))
        if (isClosedFolder(fresh))
            folders << fresh;
    return folders;
}

bool removeOwnFolder(const QString &path)
{
    switch (pathKind(path)) {
    case PathKind::Missing:
        return true;
    case PathKind::Link:
        // The link goes; what it points to is not ours to empty.
        return QFile::remove(path) || pathKind(path) == PathKind::Missing;
    case PathKind::OwnFolder:
        // Qt's recursive removal removes a link inside as a link and never
        // descends through one.
        return QDir(path).removeRecursively();
    case PathKind::OwnFile:
    case PathKind::Other:
        break;
    }
    return false;
}

namespace {

QString notRegularFileText()
{
    return QStringLiteral("not a regular file");
}

} // namespace

bool openRegularFile(QFile &file, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
#ifdef Q_OS_UNIX
    // Without blocking, so that a pipe is looked at rather than waited on;
    // what the descriptor is gets decided on the descriptor itself, so a
    // name swapped meanwhile is no way round the check.
    const QByteArray native = QFile::encodeName(file.fileName());
    int fd;
    do
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return refuse(qt_error_string(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int reason = errno;
        ::close(fd);
        return refuse(qt_error_string(reason));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(notRegularFileText());
    }
    // A regular file reads the same either way; the flag goes for clarity.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
#else
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile())
        return refuse(notRegularFileText());
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    return true;
#endif
}
