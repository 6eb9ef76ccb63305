#include "core/io/atomic_batch.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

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

// Six letters of either case, as Qt draws them for its temporary files.
QString randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString s(7, QLatin1Char('.'));
    for (int i = 1; i < 7; ++i)
        s[i] = QLatin1Char(letters[QRandomGenerator::global()->bounded(52)]);
    return s;
}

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

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = syncFd(fd);
    ::close(fd);
    return ok;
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
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temporary = path + randomSuffix();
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
        // Without a sync of the whole file system to lean on, each file is
        // synced here.
#ifndef Q_OS_LINUX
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
    QSet<QString> folders;
    for (const Pending &p : std::as_const(m_files))
        folders.insert(QFileInfo(p.target).absolutePath());
#ifdef Q_OS_LINUX
    // One sync of each file system for the whole batch. Its result reports
    // any write-back error there since the folder was opened, the batch's
    // own among them (and, at worst, someone else's: then the batch is
    // refused, which loses nothing).
    for (const QString &folder : std::as_const(folders)) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool ok = fd >= 0;
        if (ok) {
            ok = ::syncfs(fd) == 0;
            ::close(fd);
        }
        // Each file is checked as well: after the sweep this writes nothing,
        // and it reports an error met by that file's own pages.
        for (qsizetype i = 0; ok && i < m_files.size(); ++i) {
            if (QFileInfo(m_files[i].target).absolutePath() != folder)
                continue;
            const int f = ::open(QFile::encodeName(m_files[i].temporary).constData(), O_RDONLY | O_CLOEXEC);
            ok = f >= 0 && ::fdatasync(f) == 0;
            if (f >= 0)
                ::close(f);
        }
        if (!ok) {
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
            m_files.remove(0, i);
            discard();
            for (const QString &folder : std::as_const(folders))
                syncFolder(folder);
            return false;
        }
        if (placed)
            placed(i);
    }
    m_files.clear();
    bool ok = true;
    for (const QString &folder : std::as_const(folders))
        ok = syncFolder(folder) && ok;
    if (!ok)
        setError(error, folders.values().first());
    return ok;
}

#else

// Elsewhere each file is written whole at once by the single-file writer;
// the batch only keeps the order and the calls the same.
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
