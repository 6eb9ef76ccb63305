#include "core/history/note_history.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/leftover_files.h"
#include "core/io/private_files.h"
#include "core/notes/note_text.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");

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
    return QDir(rootPath()).filePath(name);
}

QList<NoteVersion> NoteHistory::versions(const QString &name) const
{
    QList<NoteVersion> out;
    const QDir dir(folderOf(name));
    const QFileInfoList files = dir.entryInfoList({ QStringLiteral("*.txt") }, QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : files)
        if (const auto time = versionTime(f.fileName()))
            out.append({ f.absoluteFilePath(), *time, f.size() });
    std::sort(out.begin(), out.end(), [](const NoteVersion &a, const NoteVersion &b) {
        return a.time != b.time ? a.time > b.time : a.path > b.path;
    });
    return out;
}

bool NoteHistory::keep(const QString &name, const QByteArray &bytes, const QDateTime &when, QString *error,
    const HistoryLimits &limits)
{
    const QString folder = folderOf(name);
    if (!makePrivateFolder(folder)) {
        if (error)
            *error = unableToWriteText(folder);
        return false;
    }
    QDateTime time = when.toUTC();
    QString path = QDir(folder).filePath(versionFileName(time));
    for (int tries = 0; QFileInfo::exists(path) && tries < 1000; ++tries) {
        time = time.addMSecs(1);
        path = QDir(folder).filePath(versionFileName(time));
    }
    if (!writeFileAtomically(path, bytes, error))
        return false;
    prune(name, when, limits);
    return true;
}

void NoteHistory::prune(const QString &name, const QDateTime &now, const HistoryLimits &limits)
{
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

bool NoteHistory::remove(const QString &name)
{
    QDir folder(folderOf(name));
    if (name.isEmpty() || !folder.exists())
        return true;
    return folder.removeRecursively();
}

bool NoteHistory::wipe(const QString &name)
{
    QDir folder(folderOf(name));
    if (name.isEmpty() || !folder.exists())
        return true;
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : files)
        if (!f.isSymLink())
            overwriteFileWithZeros(f.absoluteFilePath());
    return folder.removeRecursively();
}

bool NoteHistory::rename(const QString &oldName, const QString &newName, QString *error)
{
    const QString from = folderOf(oldName);
    const QString to = folderOf(newName);
    if (oldName == newName)
        return true;
    // An orphan left by a delete whose removal failed: it is no note's past.
    if (QFileInfo(to).isDir() && QFileInfo(to) != QFileInfo(from))
        QDir(to).removeRecursively();
    if (!QFileInfo(from).isDir())
        return true;
    if (!QDir().rename(from, to)) {
        if (error)
            *error = unableToWriteText(to);
        return false;
    }
    return true;
}

bool writeNoteKeepingHistory(const QString &path, const QString &name, const QString &text,
    TextEncoding encoding, HistorySave &history, QString *error, TextEncoding *used)
{
    history.historyError.clear();
    // The bytes being replaced: read before the write, kept after it.
    std::optional<QByteArray> before;
    if (history.history)
        before = readWholeFile(path);
    TextEncoding written = encoding;
    if (!writeNoteTextFile(path, text, encoding, error, &written))
        return false;
    if (used)
        *used = written;
    if (!before || before->isEmpty() || *before == noteFileBytesFromText(text, written))
        return true;
    const QDateTime when = history.when.isValid() ? history.when : QDateTime::currentDateTimeUtc();
    QString why;
    if (!history.history->keep(name, *before, when, &why))
        history.historyError = why.isEmpty() ? unableToWriteText(history.history->folderOf(name)) : why;
    return true;
}
