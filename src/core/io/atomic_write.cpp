#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

// QSaveFile::commit() syncs too, but ignores the result; a sync that fails
// (an I/O error, or space that a file system only finds missing then) must
// stop the rename.
bool syncToDisk(QSaveFile &file)
{
#ifdef Q_OS_UNIX
    int result;
    do
        result = ::fsync(file.handle());
    while (result != 0 && errno == EINTR);
    return result == 0;
#else
    // Elsewhere the commit's own sync has to do.
    Q_UNUSED(file);
    return true;
#endif
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    // No direct-write fallback: a write that cannot be atomic is refused.
    file.setDirectWriteFallback(false);
    // Unbuffered: a small payload would otherwise wait in Qt's buffer until
    // commit(), whose flush error does not stop the rename, so a full disk
    // would leave an empty or cut file in place of the old one.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && file.write(data) == data.size() && file.error() == QFileDevice::NoError && syncToDisk(file);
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
