#include "core/exchange/note_exchange.h"
#include "core/io/file_messages.h"

#include "core/exchange/file_times.h"
#include "core/history/note_history.h"
#include "core/io/atomic_batch.h"
#include "core/io/private_files.h"
#include "core/notes/note_kind.h"
#include "core/notes/note_names.h"
#include "core/text/lines.h"
#include "core/text/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString kModified = QStringLiteral("Modified");
const QString kLocked = QStringLiteral("Locked");
const QString kContent = QStringLiteral("Content");

bool isLockedFile(const QString &path)
{
    return path.endsWith(QStringLiteral(".qmk"), Qt::CaseInsensitive);
}

// Keeps the note's file, about to be replaced by `incoming`, as a version of
// its history, as a save does (not when empty or the same bytes): a second
// name for the file where the system allows, else a copy. *version is the
// version's path, for removal when the note stays as it is after all.
bool keepReplacedText(NoteHistory &history, const QString &name, const QString &notePath,
    const QByteArray &incoming, const QDateTime &when, QString *version, QString *error)
{
    const auto before = readWholeFile(notePath);
    if (!before) {
        *error = unableToReadText(notePath);
        return false;
    }
    if (before->isEmpty() || *before == incoming)
        return true;
    *version = history.linkVersion(name, notePath, when);
    if (!version->isEmpty())
        return true;
    QSet<QString> earlier;
    for (const NoteVersion &v : history.versions(name))
        earlier.insert(v.path);
    // The version shows when its text was written, as a save's does.
    const QDateTime written = QFileInfo(notePath).lastModified().toUTC();
    if (!history.keep(name, *before, when, error, {}, written)) {
        if (error->isEmpty())
            *error = unableToWriteText(history.folderOf(name));
        return false;
    }
    for (const NoteVersion &v : history.versions(name))
        if (!earlier.contains(v.path))
            *version = v.path;
    return true;
}

} // namespace

QString exportedNoteFile(const QString &notesPath, const QString &name)
{
    const QString locked = noteLockedPath(notesPath, name);
    if (QFileInfo(locked).isFile())
        return locked;
    const QString plain = noteTextPath(notesPath, name);
    if (QFileInfo(plain).isFile())
        return plain;
    return {};
}

QList<NoteRow> listNoteNames(const QString &notesPath, const QStringList &noteList)
{
    QList<NoteRow> rows;
    rows.reserve(noteList.size());
    for (const QString &name : noteList) {
        const QString file = exportedNoteFile(notesPath, name);
        rows.append({ name, isLockedFile(file), file.isEmpty() ? 0.0 : fileModifiedTime(file) });
    }
    return rows;
}

ExchangeResult exportNoteFiles(const QString &dataFilePath, const QString &notesPath,
    const QStringList &requested, const QByteArray &key, const ExchangeProgress &progress)
{
    // A name with a separator ("../x", "/etc/x") is no note's and would be
    // read from outside the notes folder.
    QStringList names;
    names.reserve(requested.size());
    for (const QString &name : requested)
        if (hasNoForbiddenNameCharacter(name))
            names.append(name);
    // A longer name would be listed but could never be found again.
    for (const QString &name : names)
        if (encodeSystemText(name).size() > ScrambledFile::kNameSize)
            return { QStringLiteral("The name of the Note \"%1\" is longer than %2 bytes; "
                                    "rename it to export it.")
                         .arg(name)
                         .arg(ScrambledFile::kNameSize) };
    ScrambledFile data(dataFilePath, key);
    data.writeStrings(QString::fromLatin1(kTabsSection), QString::fromLatin1(kTabsKey), names);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (data.hasError())
            break;
        // Everything is staged until the commit: stopping here changes nothing.
        if (progress && !progress(i, names.size())) {
            ExchangeResult stopped;
            stopped.cancelled = true;
            return stopped;
        }
        const QString &name = names[i];
        const QString file = exportedNoteFile(notesPath, name);
        data.writeFloat(name, kModified, file.isEmpty() ? 0.0 : fileModifiedTime(file));
        data.writeBool(name, kLocked, isLockedFile(file));
        if (file.isEmpty()) {
            // Content from an earlier export would come back on import as
            // if the note still had it.
            data.deleteValue(name, kContent);
            continue;
        }
        const auto content = readWholeFile(file);
        if (!content)
            return { unableToReadText(file) };
        data.writeStream(name, kContent, *content);
    }
    if (!data.commit())
        return { data.errorString() };
    return {};
}

QString checkListedNotes(ScrambledFile &data)
{
    const QString invalid = QString::fromLatin1(kInvalidFileFormat);
    if (data.hasError())
        return data.errorString();
    // Empty: not a data file, whatever its name.
    if (data.holdsNoRecord())
        return invalid;
    const QString tabsSection = QString::fromLatin1(kTabsSection);
    const QString tabsKey = QString::fromLatin1(kTabsKey);
    if (!data.valueExists(tabsSection, tabsKey))
        return data.hasError() ? data.errorString() : invalid;
    QStringList names;
    data.readStrings(tabsSection, tabsKey, names);
    for (const QString &name : std::as_const(names)) {
        if (!data.valueExists(name, kModified) || !data.valueExists(name, kLocked))
            return invalid;
        if (data.readFloat(name, kModified, 0) != 0 && !data.valueExists(name, kContent))
            return invalid;
    }
    return data.hasError() ? data.errorString() : QString();
}

DataFileListing listNoteNamesInFile(const QString &dataFilePath, const QByteArray &key)
{
    DataFileListing listing;
    if (!QFileInfo::exists(dataFilePath))
        return listing;
    ScrambledFile data(dataFilePath, key);
    if (const QString error = checkListedNotes(data); !error.isEmpty())
        return { {}, error };
    QStringList names;
    data.readStrings(QString::fromLatin1(kTabsSection), QString::fromLatin1(kTabsKey), names);
    for (const QString &name : names)
        listing.rows.append(
            { name, data.readBool(name, kLocked, false), data.readFloat(name, kModified, 0) });
    if (data.hasError())
        return { {}, data.errorString() };
    return listing;
}

bool noteExists(const QStringList &noteList, const QString &name)
{
    return indexOfNoteName(noteList, name) >= 0;
}

ImportResult importNoteFiles(const QString &dataFilePath, const QString &notesPath, QStringList &noteList,
    const QStringList &chosen, bool overwrite, const QByteArray &key, const ExchangeProgress &progress)
{
    ImportResult result;
    if (!QFileInfo(dataFilePath).isFile()) {
        result.error = unableToReadText(dataFilePath);
        return result;
    }
    ScrambledFile data(dataFilePath, key);
    // Checked whole before the first note is written: an import of a damaged
    // file writes nothing, rather than some notes cut short over good ones.
    result.error = checkListedNotes(data);
    if (!result.ok())
        return result;
    // The notes are written into a batch and put in place together: each is
    // still whole and synced before it bears its name, for one sync in all.
    struct Entry
    {
        QString name; // as the note list spells it
        qsizetype staged = -1; // its place in the batch, or -1: nothing written
        qsizetype listSizeBefore = 0;
        bool appended = false;
        QString other;
        double modified = 0;
        QString version; // the replaced text kept in the note's history, before the commit
        bool wipeHistory = false; // a locked note keeps no plain versions
    };
    QList<Entry> entries;
    // The note list by folded name: a lookup per imported note, not a walk of
    // the whole list.
    QHash<QString, qsizetype> listed;
    listed.reserve(noteList.size() + chosen.size());
    for (qsizetype i = noteList.size() - 1; i >= 0; --i)
        listed.insert(foldNoteNameCase(noteList[i]), i);
    QList<qsizetype> stagedEntry; // the batch's files → their entries
    AtomicFileBatch batch;
    QString removeError;
    // The text an import replaces is kept as a save keeps it.
    NoteHistory history(notesPath);
    const QDateTime when = QDateTime::currentDateTimeUtc();
    // Puts the staged files in place, then takes the notes as done up to the
    // first whose file is not: a note is listed only with its file.
    const auto finish = [&](QString error) {
        qsizetype placed = 0;
        QString commitError;
        batch.commit(&commitError, [&](qsizetype k) {
            placed = k + 1;
            const Entry &e = entries[stagedEntry[k]];
            // The time is a courtesy: a file system that refuses it does not
            // make the import fail.
            if (e.modified != 0)
                setFileTimes(batch.targetAt(k), 0, 0, e.modified);
            // As a lock does: the plain versions go before the plain file,
            // so that a kill in between leaves a plain note with no versions
            // rather than a locked one with readable ones.
            if (e.wipeHistory)
                history.wipe(e.name);
            if (QFile::exists(e.other) && !QFile::remove(e.other) && removeError.isEmpty())
                removeError = QStringLiteral("Unable to remove %1").arg(e.other);
            if (!e.wipeHistory && !e.version.isEmpty())
                history.prune(e.name, when);
        });
        // A note left as it was keeps no version of its own text.
        for (const Entry &e : std::as_const(entries))
            if (e.staged >= placed && !e.version.isEmpty())
                QFile::remove(e.version);
        for (const Entry &e : std::as_const(entries)) {
            if (e.staged >= placed) {
                noteList.resize(e.listSizeBefore);
                break;
            }
            if (e.staged >= 0)
                result.written.append(e.name);
            if (e.appended)
                result.appended.append(e.name);
        }
        if (error.isEmpty())
            error = commitError;
        if (error.isEmpty())
            error = removeError;
        result.error = error;
        return result;
    };

    for (qsizetype i = 0; i < chosen.size(); ++i) {
        // Only between notes: each note is written, cleaned up and listed whole.
        if (progress && !progress(i, chosen.size())) {
            result.cancelled = true;
            return finish(QString());
        }
        const QString &name = chosen[i];
        if (!isValidNoteName(name))
            continue;
        const qsizetype existing = listed.value(foldNoteNameCase(name), -1);
        Entry entry;
        entry.name = existing >= 0 ? noteList[existing] : name;
        entry.listSizeBefore = noteList.size();
        if (existing < 0 || overwrite) {
            QByteArray content;
            const bool hasContent = data.readStream(name, kContent, content) >= 0;
            const bool locked = data.readBool(name, kLocked, false);
            entry.modified = data.readFloat(name, kModified, 0);
            if (data.hasError())
                return finish(data.errorString());
            if (hasContent) {
                const QString target
                    = locked ? noteLockedPath(notesPath, entry.name) : noteTextPath(notesPath, entry.name);
                entry.other
                    = locked ? noteTextPath(notesPath, entry.name) : noteLockedPath(notesPath, entry.name);
                if (linksOutsideItsFolder(target))
                    return finish(unableToWriteText(target));
                if (locked) {
                    entry.wipeHistory = true;
                } else if (QFileInfo(target).isFile()) {
                    // The only copy of the replaced text is the version:
                    // a note whose version cannot be kept is not replaced.
                    QString error;
                    if (!keepReplacedText(history, entry.name, target, content, when, &entry.version, &error))
                        return finish(error);
                }
                QString error;
                if (!batch.add(target, content, &error))
                    return finish(error);
                entry.staged = batch.size() - 1;
                stagedEntry.append(entries.size());
            }
        }
        if (existing < 0) {
            listed.insert(foldNoteNameCase(name), noteList.size());
            noteList.append(name);
            entry.appended = true;
        }
        entries.append(entry);
    }
    return finish(QString());
}
