#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

// fsync or fdatasync, again when a signal cut it short.
bool syncRetrying(int (*sync)(int), int fd)
{
    int result;
    do
        result = sync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace
#endif

bool syncBeforeCommit(QSaveFile &file)
{
#ifdef Q_OS_UNIX
    // A sync that fails (an I/O error, or space that a file system only
    // finds missing then) must stop the rename.
    return syncRetrying(::fsync, file.handle());
#else
    // Elsewhere the commit's own sync has to do.
    Q_UNUSED(file);
    return true;
#endif
}

bool openAtomically(QSaveFile &file)
{
    // No direct-write fallback: a write that cannot be atomic is refused.
    file.setDirectWriteFallback(false);
    // QSaveFile gives a replaced file's mode to the new one, and a new file
    // the default mode, which lets others read it: notes are private.
    const bool existed = QFileInfo::exists(file.fileName());
    // Unbuffered: a small payload would otherwise wait in Qt's buffer until
    // commit(), whose flush error does not stop the rename, so a full disk
    // would leave an empty or cut file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Before any byte is written. A file system without modes (a FAT stick)
    // may refuse; the write is not refused for that.
    if (!existed)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    const bool written = openAtomically(file) && file.write(data) == data.size()
        && file.error() == QFileDevice::NoError && syncBeforeCommit(file);
    if (!written) {
        // Not committed: the temporary file goes with the object, the old
        // file stays as it was.
        file.cancelWriting();
    }
    if (!written || !file.commit()) {
        if (error)
            *error = unableToWriteText(path);
        return false;
    }
    return true;
}

void startWriteBack(int fd, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    // Only a hint: a failure shows up at the sync.
    (void)::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

bool syncWrittenData(int fd)
{
#ifdef Q_OS_LINUX
    return syncRetrying(::fdatasync, fd);
#else
    Q_UNUSED(fd);
    return true;
#endif
}
