#include "core/notes/recovery_file.h"

#include "core/io/atomic_write.h"
#include "core/io/leftover_files.h"
#include "core/io/private_files.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kPrefix = QStringLiteral("Quillmere recovery ");
const QString kOffered = QStringLiteral("Offered");

QString userTag()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    QString tag;
    for (const QChar c : user)
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))
            tag += c;
    return tag.isEmpty() ? QStringLiteral("user") : tag;
}

} // namespace

QStringList recoveryFolders()
{
    QStringList folders;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!data.isEmpty())
        folders << QDir(data).filePath(QStringLiteral("Recovery"));
    folders << QDir(QDir::tempPath()).filePath(QStringLiteral("quillmere-recovery-") + userTag());
    return folders;
}

QByteArray recoveryFileBytes(const QList<RecoveredNote> &notes, const QDateTime &when)
{
    QStringList lines;
    lines << QStringLiteral("Quillmere could not save the text of these notes when it ended on %1.")
                 .arg(when.toString(Qt::ISODate).replace(QLatin1Char('T'), QLatin1Char(' ')))
          << QStringLiteral("Each note's text follows the line with its name.") << QString();
    for (const RecoveredNote &note : notes) {
        lines << QStringLiteral("==== Note: %1 ====").arg(note.name);
        lines << note.text.split(QLatin1Char('\n'));
        lines << QString();
    }
    QList<QByteArray> raw;
    raw.reserve(lines.size());
    for (const QString &line : lines)
        raw.append(line.toUtf8());
    return joinLines(raw);
}

QString writeRecoveryFile(
    const QStringList &folders, const QList<RecoveredNote> &notes, const QDateTime &when)
{
    const QByteArray bytes = recoveryFileBytes(notes, when);
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    for (const QString &folder : folders) {
        // The temporary folder is everyone's: a folder of that name made
        // first by another user would let them read the text.
        const QString place = privateFolderOrFresh(folder);
        if (place.isEmpty())
            continue;
        const QDir dir(place);
        // Never over an earlier file: each holds text of its own.
        QString path = dir.filePath(kPrefix + stamp + QStringLiteral(".txt"));
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = dir.filePath(kPrefix + stamp + QStringLiteral(" (%1).txt").arg(n));
        if (writeFileAtomically(path, bytes))
            return path;
    }
    return QString();
}

QStringList takeRecoveryFilesToOffer(const QStringList &folders)
{
    QStringList out;
    QStringList places;
    for (const QString &folder : folders)
        places << privateFoldersFor(folder);
    for (const QString &place : std::as_const(places)) {
        QDir dir(place);
        removeLeftoverTemporaryFiles(place);
        const QStringList files
            = dir.entryList({ kPrefix + QStringLiteral("*.txt") }, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            QString path = dir.filePath(file);
            // Only text this user wrote is offered: never another's file or
            // a link to one.
            if (pathKind(path) != PathKind::OwnFile)
                continue;
            if (makePrivateFolder(dir.filePath(kOffered))) {
                const QString moved = QDir(dir.filePath(kOffered)).filePath(file);
                if (!QFileInfo::exists(moved) && QFile::rename(path, moved))
                    path = moved;
            }
            out << QDir::toNativeSeparators(path);
        }
    }
    return out;
}
