#include "core/history/note_history.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/leftover_files.h"
#include "core/io/private_files.h"
#include "core/notes/note_kind.h"
#include "core/notes/note_text.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

// How many names the file has; 1 where the system cannot tell.
long nameCount(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return long(st.st_nlink);
#else
    Q_UNUSED(path);
#endif
    return 1;
}

} // namespace

QString NoteHistory::versionFileName(const QDateTime &time)
{
    return time.toUTC().toString(TimeFormat) + QStringLiteral(".txt");
}

std::optional<QDateTime> NoteHistory::versionTime(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}\\.txt$"));
    if (!pattern.match(fileName).hasMatch())
        return std::nullopt;
    QDateTime t = QDateTime::fromString(fileName.chopped(4), TimeFormat);
    if (!t.isValid())
        return std::nullopt;
    t.setTimeSpec(Qt::UTC);
    return t;
}

QString NoteHistory::rootPath() const
{
    return QDir(m_notesPath).filePath(folderName());
}

QString NoteHistory::folderOf(const QString &name) const
{
    // "." and ".." are names a note can have ("...txt"), but as folders they
    // are the history itself and the notes folder: such a note keeps none.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return QDir(rootPath()).filePath(name);
}

bool NoteHistory::foldersAreOwn(const QString &name, QString *error) const
{
    if (folderOf(name).isEmpty()) {
        if (error)
            *error = notOwnFolderText(QDir(rootPath()).filePath(name));
        return false;
    }
    for (const QString &path : { rootPath(), folderOf(name) }) {
        const PathKind kind = pathKind(path);
        if (kind == PathKind::Missing)
            return true; // nothing below it either
        if (kind != PathKind::OwnFolder) {
            if (error)
                *error = notOwnFolderText(path);
            return false;
        }
    }
    return true;
}

QList<NoteVersion> NoteHistory::versions(const QString &name) const
{
    QList<NoteVersion> out;
    if (name.isEmpty() || !foldersAreOwn(name))
        return out;
    const QDir dir(folderOf(name));
    const QFileInfoList files = dir.entryInfoList({ QStringLiteral("*.txt") }, QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : files)
        if (const auto time = versionTime(f.fileName()))
            out.append({ f.absoluteFilePath(), *time, f.size(), f.lastModified().toUTC() });
    std::sort(out.begin(), out.end(), [](const NoteVersion &a, const NoteVersion &b) {
        return a.time != b.time ? a.time > b.time : a.path > b.path;
    });
    return out;
}

bool NoteHistory::keep(const QString &name, const QByteArray &bytes, const QDateTime &when, QString *error,
    const HistoryLimits &limits, const QDateTime &written)
{
    const QString folder = folderOf(name);
    if (!foldersAreOwn(name, error))
        return false;
    if (!makePrivateFolder(folder)) {
        if (error)
            *error = unableToWriteText(folder);
        return false;
    }
    const QString path = freeVersionPath(name, when);
    if (!writeFileAtomically(path, bytes, error))
        return false;
    // The history shows when the text was saved, as a linked version does.
    if (QFile file(path); written.isValid() && file.open(QIODevice::ReadOnly))
        file.setFileTime(written, QFileDevice::FileModificationTime);
    prune(name, when, limits);
    return true;
}

void NoteHistory::prune(const QString &name, const QDateTime &now, const HistoryLimits &limits)
{
    if (!foldersAreOwn(name))
        return;
    // A version whose write a kill interrupted: plain text under no version's name.
    removeLeftoverTemporaryFiles(folderOf(name));
    const QList<NoteVersion> all = versions(name);
    QList<VersionStamp> stamps;
    stamps.reserve(all.size());
    for (const NoteVersion &v : all)
        stamps.append({ v.time, v.size });
    const QList<bool> kept = versionsKept(stamps, now, limits);
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!kept[i])
            QFile::remove(all[i].path);
}

std::optional<bool> NoteHistory::rootRefusal(QString *error) const
{
    // A link in place of the root is not followed: whatever it leads to is
    // someone else's.
    const QString root = rootPath();
    const PathKind kind = pathKind(root);
    if (kind == PathKind::Missing)
        return true;
    if (kind == PathKind::OwnFolder)
        return std::nullopt;
    if (error)
        *error = notOwnFolderText(root);
    return false;
}

bool NoteHistory::remove(const QString &name, QString *error)
{
    if (folderOf(name).isEmpty())
        return true; // it never had one
    if (const auto answer = rootRefusal(error))
        return *answer;
    const QString folder = folderOf(name);
    if (removeOwnFolder(folder))
        return true;
    if (error)
        *error
            = pathKind(folder) == PathKind::OwnFolder ? unableToWriteText(folder) : notOwnFolderText(folder);
    return false;
}

bool NoteHistory::wipe(const QString &name, QString *error)
{
    if (folderOf(name).isEmpty())
        return true;
    const QString folder = folderOf(name);
    // Only the versions in a real folder of ours are zeroed; a link there
    // loses only itself (see remove).
    if (pathKind(rootPath()) == PathKind::OwnFolder && pathKind(folder) == PathKind::OwnFolder) {
        const QFileInfoList files
            = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        // A file with a name elsewhere too is not only the history's to zero.
        for (const QFileInfo &f : files)
            if (pathKind(f.absoluteFilePath()) == PathKind::OwnFile && nameCount(f.absoluteFilePath()) == 1)
                overwriteFileWithZeros(f.absoluteFilePath());
    }
    return remove(name, error);
}

QStringList NoteHistory::wipeLockedNotes()
{
    QStringList wiped;
    if (rootRefusal(nullptr))
        return wiped;
    const QStringList folders = QDir(rootPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : folders) {
        // Runs at every start: two stats, not noteKind's read of each note.
        if (QFileInfo(noteTextPath(m_notesPath, name)).isFile()
            || !QFileInfo(noteLockedPath(m_notesPath, name)).isFile())
            continue;
        wipe(name);
        wiped.append(name);
    }
    return wiped;
}

bool NoteHistory::rename(const QString &oldName, const QString &newName, QString *error)
{
    const QString from = folderOf(oldName);
    const QString to = folderOf(newName);
    if (oldName == newName || from.isEmpty())
        return true;
    if (to.isEmpty()) // the versions stay behind, where no note reaches them
        return true;
    if (const auto answer = rootRefusal(error))
        return *answer;
    // An orphan left by a delete whose removal failed: it is no note's past.
    // A link there goes as a link.
    const PathKind toKind = pathKind(to);
    if ((toKind == PathKind::OwnFolder || toKind == PathKind::Link) && QFileInfo(to) != QFileInfo(from))
        removeOwnFolder(to);
    const PathKind fromKind = pathKind(from);
    if (fromKind == PathKind::Missing)
        return true;
    if (fromKind != PathKind::OwnFolder) {
        if (error)
            *error = notOwnFolderText(from);
        return false;
    }
    if (!QDir().rename(from, to)) {
        if (error)
            *error = unableToWriteText(to);
        return false;
    }
    return true;
}

QString NoteHistory::freeVersionPath(const QString &name, const QDateTime &when) const
{
    const QDir folder(folderOf(name));
    QDateTime time = when.toUTC();
    QString path = folder.filePath(versionFileName(time));
    for (int tries = 0; QFileInfo(path).exists() && tries < 1000; ++tries) {
        time = time.addMSecs(1);
        path = folder.filePath(versionFileName(time));
    }
    return path;
}

QString NoteHistory::linkVersion(const QString &name, const QString &notePath, const QDateTime &when)
{
#ifdef Q_OS_UNIX
    // A link of the note's own would be kept as a link, not as the text.
    // Nor is a file that has other names: a version made of it would be
    // changed with them, and a lock's wipe would reach them.
    if (QFileInfo(notePath).isSymLink() || nameCount(notePath) != 1 || !foldersAreOwn(name)
        || !makePrivateFolder(folderOf(name)))
        return QString();
    const QString path = freeVersionPath(name, when);
    if (::link(QFile::encodeName(notePath).constData(), QFile::encodeName(path).constData()) == 0)
        return path;
#else
    Q_UNUSED(name);
    Q_UNUSED(notePath);
    Q_UNUSED(when);
#endif
    return QString();
}

bool writeNoteKeepingHistory(const QString &path, const QString &name, const QString &text,
    TextEncoding encoding, HistorySave &history, QString *error, TextEncoding *used)
{
    history.historyError.clear();
    // The bytes being replaced: read before the write, kept after it.
    std::optional<QByteArray> before;
    QDateTime beforeWritten;
    if (history.history) {
        before = readWholeFile(path);
        beforeWritten = QFileInfo(path).lastModified();
    }
    const bool worthKeeping = before && !before->isEmpty();
    const QDateTime when = history.when.isValid() ? history.when : QDateTime::currentDateTimeUtc();
    // The save replaces the note's file by a new one, so a second name given
    // to the old file now is the version, with no bytes copied or synced:
    // the save is not held up by its history.
    const QString linked = worthKeeping ? history.history->linkVersion(name, path, when) : QString();
    TextEncoding written = encoding;
    if (!writeNoteTextFile(path, text, encoding, error, &written, &history.written)) {
        if (!linked.isEmpty())
            QFile::remove(linked);
        return false;
    }
    if (used)
        *used = written;
    if (!worthKeeping)
        return true;
    if (*before == noteFileBytesFromText(text, written)) {
        if (!linked.isEmpty())
            QFile::remove(linked);
        return true;
    }
    if (!linked.isEmpty()) {
        history.history->prune(name, when);
        return true;
    }
    QString why;
    if (!history.history->keep(name, *before, when, &why, {}, beforeWritten))
        history.historyError = why.isEmpty() ? unableToWriteText(history.history->folderOf(name)) : why;
    return true;
}
