#include "core/io/atomic_batch.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/leftover_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

void setError(QString *error, const QString &path)
{
    if (error)
        *error = unableToWriteText(path);
}

#ifdef Q_OS_UNIX

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

bool syncFd(int fd)
{
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

#endif

} // namespace

AtomicFileBatch::~AtomicFileBatch()
{
    discard();
}

void AtomicFileBatch::discard()
{
    for (const Pending &p : std::as_const(m_files))
        if (!p.temporary.isEmpty())
            QFile::remove(p.temporary);
    m_files.clear();
    closeFolders(false);
}

#ifdef Q_OS_UNIX

bool AtomicFileBatch::add(const QString &path, const QByteArray &data, QString *error)
{
    // A replaced file keeps its mode; a new one is private, as with the
    // single-file writer.
    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            setError(error, path);
            return false;
        }
        mode = st.st_mode & 07777;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_folders.contains(folder)) {
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) {
            setError(error, path);
            return false;
        }
        m_folders.insert(folder, dir);
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temporary = path + drawTemporarySuffix();
        const QByteArray native = QFile::encodeName(temporary);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // Set on the open file, before any byte of the note is in it. A file
        // system without modes (a FAT stick) may refuse; that is no failure.
        if (mode != (S_IRUSR | S_IWUSR))
            (void)::fchmod(fd, mode);
        bool ok = writeAll(fd, data);
#ifdef Q_OS_LINUX
        // The write-back starts now, while the next file is written; commit()
        // waits for it.
        if (ok)
            startWriteBack(fd, 0, 0);
#else
        // Elsewhere each file is synced as it is written.
        ok = ok && syncFd(fd);
#endif
        ok = (::close(fd) == 0) && ok;
        if (!ok) {
            ::unlink(native.constData());
            break;
        }
        m_files.append({ path, temporary });
        return true;
    }
    setError(error, path);
    return false;
}

bool AtomicFileBatch::commit(QString *error, const std::function<void(qsizetype)> &placed)
{
    if (m_files.isEmpty())
        return true;
#ifdef Q_OS_LINUX
    // One sync of each file system for the whole batch, rather than one
    // journal commit and one disk cache flush per file. The folder was opened
    // before the batch's first byte, so the result reports any write-back
    // error on that file system since then: the batch's own, or at worst
    // someone else's, and then the batch is refused, which loses nothing.
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
        if (::syncfs(it.value()) != 0) {
            setError(error, m_files.first().target);
            discard();
            return false;
        }
    }
#endif
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (::rename(QFile::encodeName(m_files[i].temporary).constData(),
                QFile::encodeName(m_files[i].target).constData())
            != 0) {
            setError(error, m_files[i].target);
            // Those renamed stay; their folder entries are made durable.
            for (qsizetype k = i; k < m_files.size(); ++k)
                QFile::remove(m_files[k].temporary);
            m_files.clear();
            closeFolders(true);
            return false;
        }
        if (placed)
            placed(i);
    }
    const QString lastTarget = m_files.last().target;
    m_files.clear();
    if (!closeFolders(true)) {
        setError(error, QFileInfo(lastTarget).absolutePath());
        return false;
    }
    return true;
}

bool AtomicFileBatch::closeFolders(bool sync)
{
    bool ok = true;
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
        if (sync)
            ok = syncFd(it.value()) && ok;
        ::close(it.value());
    }
    m_folders.clear();
    return ok;
}

#else

// Elsewhere each file is written whole at once by the single-file writer;
// the batch only keeps the order and the calls the same.
bool AtomicFileBatch::closeFolders(bool)
{
    return true;
}

bool AtomicFileBatch::add(const QString &path, const QByteArray &data, QString *error)
{
    if (!writeFileAtomically(path, data, error))
        return false;
    m_files.append({ path, QString() });
    return true;
}

bool AtomicFileBatch::commit(QString *, const std::function<void(qsizetype)> &placed)
{
    for (qsizetype i = 0; i < m_files.size(); ++i)
        if (placed)
            placed(i);
    m_files.clear();
    return true;
}

#endif
