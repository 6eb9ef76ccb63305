/*
 * Builds, places and later collects recovery files holding note text that could not be saved when
 * the program ended. Plain notes go together into one UTF-8 text file; a note that was unlocked is
 * locked again with its password into a .qmk file of its own. Both writers go through
 * writeInFirstFolder, which walks the candidate folders in order, uses a private folder at or
 * beside each, and picks a name no existing file has. At the next start takeRecoveryFilesToOffer
 * lists the files, keeps only this user's own, and moves each into an Offered subfolder so it is
 * offered once.
 */
#include "core/notes/recovery_file.h"

#include "core/io/atomic_write.h"
#include "core/io/leftover_files.h"
#include "core/io/private_files.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/secure_wipe.h"
#include "core/notes/note_text.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>

namespace {

const QString kPrefix = QStringLiteral("Quillmere recovery ");
const QString kOffered = QStringLiteral("Offered");

// Keeps only letters, digits, '_' and '-' of the login name (USER, else USERNAME), so the
// temporary folder's name cannot take a separator or other odd character; an empty result becomes
// "user".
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
    // When no per-user data location is known, only the temporary folder is tried.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!data.isEmpty())
        folders << QDir(data).filePath(QStringLiteral("Recovery"));
    folders << QDir(QDir::tempPath()).filePath(QStringLiteral("quillmere-recovery-") + userTag());
    return folders;
}

QByteArray recoveryFileBytes(const QList<RecoveredNote> &notes, const QDateTime &when)
{
    QStringList lines;
    // The ISO timestamp's 'T' separator becomes a space, so the heading shows the date, then the
    // time.
    lines << QStringLiteral("Quillmere could not save the text of these notes when it ended on %1.")
                 .arg(when.toString(Qt::ISODate).replace(QLatin1Char('T'), QLatin1Char(' ')))
          << QStringLiteral("Each note's text follows the line with its name.") << QString();
    for (const RecoveredNote &note : notes) {
        lines << QStringLiteral("==== Note: %1 ====").arg(note.name);
        // Each editor line becomes one file line; the empty line after each note sets it apart
        // from the next heading, and joinLines supplies the line ends.
        lines << note.text.split(QLatin1Char('\n'));
        lines << QString();
    }
    QList<QByteArray> raw;
    raw.reserve(lines.size());
    for (const QString &line : lines)
        raw.append(line.toUtf8());
    return joinLines(raw);
}

namespace {

// Tries each folder in turn with a free name "<prefix><stamp><tail> (n)<ext>";
// the path written, or empty.
QString writeInFirstFolder(const QStringList &folders, const QDateTime &when, const QString &tail,
    const QString &extension, const std::function<bool(const QString &)> &write)
{
    const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    for (const QString &folder : folders) {
        // The temporary folder is everyone's: a folder of that name made
        // first by another user would let them read the text.
        const QString place = privateFolderOrFresh(folder);
        if (place.isEmpty())
            continue;
        const QDir dir(place);
        // Never over an earlier file: each holds text of its own.
        const QString base = kPrefix + stamp + tail;
        QString path = dir.filePath(base + extension);
        // If "<prefix><stamp>.txt" already exists, the next try is "<prefix><stamp> (2).txt", then
        // " (3)", and so on until a name is free.
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = dir.filePath(base + QStringLiteral(" (%1)").arg(n) + extension);
        // A write that fails in one folder passes on to the next folder; empty comes back only
        // when every folder failed.
        if (write(path))
            return path;
    }
    return QString();
}

} // namespace

QString writeRecoveryFile(
    const QStringList &folders, const QList<RecoveredNote> &notes, const QDateTime &when)
{
    const QByteArray bytes = recoveryFileBytes(notes, when);
    return writeInFirstFolder(folders, when, QString(), QStringLiteral(".txt"),
        [&](const QString &path) { return writeFileAtomically(path, bytes); });
}

QString writeLockedRecoveryFile(const QStringList &folders, const QString &name, const QString &text,
    const QString &password, const QDateTime &when, LockFormat format)
{
    // The bytes N.txt would hold (UTF-8, CR LF line ends) are what gets locked; they are wiped
    // afterwards whether or not a folder took them.
    QByteArray bytes = noteFileBytesFromText(text, TextEncoding::Utf8);
    const QString path = writeInFirstFolder(
        folders, when, QLatin1Char(' ') + name, QStringLiteral(".qmk"), [&](const QString &path) {
            return (format == LockFormat::Strong ? lockNoteBytesStrong(bytes, path, password)
                                                 : lockNoteBytes(bytes, path, password))
                .ok();
        });
    secureWipe(bytes);
    return path;
}

QStringList takeRecoveryFilesToOffer(const QStringList &folders)
{
    QStringList out;
    QStringList places;
    for (const QString &folder : folders)
        places << privateFoldersFor(folder);
    for (const QString &place : std::as_const(places)) {
        QDir dir(place);
        // Temporary files left in the folder are removed before the listing, so they are neither
        // listed nor left behind.
        removeLeftoverTemporaryFiles(place);
        const QStringList files
            = dir.entryList({ kPrefix + QStringLiteral("*.txt"), kPrefix + QStringLiteral("*.qmk") },
                QDir::Files, QDir::Name);
        for (const QString &file : files) {
            QString path = dir.filePath(file);
            // Only text this user wrote is offered: never another's file or
            // a link to one.
            if (pathKind(path) != PathKind::OwnFile)
                continue;
            // When the Offered folder cannot be made, or a file of that name is already in it, the
            // file stays where it is and is offered from there, so the next start may offer it
            // again.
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
