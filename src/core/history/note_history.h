#pragma once

#include "core/history/history_rule.h"
#include "core/notes/shared_folder.h"
#include "core/text/text_codec.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The earlier texts of the notes: Notes/.history/<note name>/, one file per
// version holding the bytes the note's file had before a save replaced them
// (so its encoding stays), named by the time of that save in UTC,
// "yyyyMMdd-HHmmss-zzz.txt". The folder's leading dot keeps it out of the
// list-file search, and the note list is made from the notes folder's own
// files, so a version is never taken for a note. Locked notes have none.
struct NoteVersion
{
    QString path;
    QDateTime time; // UTC, of the save that replaced the text
    qint64 size = 0;
    // The file's time, UTC: when the text it holds was saved.
    QDateTime written;
};

class NoteHistory
{
public:
    explicit NoteHistory(const QString &notesPath = QString())
        : m_notesPath(notesPath)
    {
    }

    static QString folderName() { return QStringLiteral(".history"); }
    // "yyyyMMdd-HHmmss-zzz.txt" of the time in UTC; nullopt for any other name.
    static QString versionFileName(const QDateTime &time);
    static std::optional<QDateTime> versionTime(const QString &fileName);

    QString notesPath() const { return m_notesPath; }
    QString rootPath() const;
    QString folderOf(const QString &name) const;

    // The note's versions, newest first; files of other names are left out.
    QList<NoteVersion> versions(const QString &name) const;

    // Keeps bytes (the note's file before a save) as a version taken at
    // `when`, then prunes the note's versions by the rule. A name taken
    // already (two saves in one millisecond) moves on by a millisecond.
    // `written`, when valid, becomes the version's file time (the time of
    // the file the bytes came from). False with *error when the version
    // could not be written; the note's own file is untouched either way.
    bool keep(const QString &name, const QByteArray &bytes, const QDateTime &when, QString *error = nullptr,
        const HistoryLimits &limits = {}, const QDateTime &written = {});
    // Removes the versions the rule does not keep at `now`, and what a write
    // cut short left in the folder (removeLeftoverTemporaryFiles).
    void prune(const QString &name, const QDateTime &now, const HistoryLimits &limits = {});

    // A deleted note: its versions go. True when none is left.
    bool remove(const QString &name, QString *error = nullptr);
    // A locked note: each version is overwritten with zeros, synced, then
    // removed, so its plain text does not stay behind on the disk.
    bool wipe(const QString &name, QString *error = nullptr);
    // Every note locked on disk (N.qmk without N.txt) whose versions are
    // still there has them wiped: a lock or an import that ended between
    // putting the locked file in place and the wipe left them. The names
    // wiped, in folder order.
    QStringList wipeLockedNotes();
    // A renamed note's versions follow it. A folder already under the new
    // name belongs to no note (the name was free) and is removed first.
    // True when nothing was to move; false with *error when the move failed.
    bool rename(const QString &oldName, const QString &newName, QString *error = nullptr);

    // Gives the note's file (about to be replaced by a save) a second name as
    // a version taken at `when`; the path, or empty where the system has no
    // such links or the note's file is itself a link.
    QString linkVersion(const QString &name, const QString &notePath, const QDateTime &when);

    // Whether the history root and the note's folder are each missing or a
    // real folder of this user's. A link there may lead anywhere, so nothing
    // is read, written or removed through it; false with *error then.
    bool foldersAreOwn(const QString &name, QString *error = nullptr) const;

private:
    // For an operation on a note's versions: nullopt when the history root
    // is a real folder of ours and the work can go on; else the answer to
    // give at once (true: there is none, so nothing to do; false with
    // *error: something else stands there and is left alone).
    std::optional<bool> rootRefusal(QString *error) const;
    QString freeVersionPath(const QString &name, const QDateTime &when) const;

    QString m_notesPath;
};

// The save of a note's text that keeps the text it replaces. The file the
// note had becomes the version (linkVersion) before the new text is written
// (writeNoteTextFile), which replaces the file rather than writing into it;
// where that cannot be, its bytes are written as the version after the save.
// Only a save that succeeded keeps a version, and not when the file was
// missing, empty, or held the same bytes. *historyError is set, and the function
// still returns true, when only the version could not be written: a history
// never fails a save.
struct HistorySave
{
    NoteHistory *history = nullptr; // none: no version kept (a note to be locked again)
    QDateTime when; // invalid: now
    QString historyError;
    DiskStamp written; // the note's file as the save left it
};
bool writeNoteKeepingHistory(const QString &path, const QString &name, const QString &text,
    TextEncoding encoding, HistorySave &history, QString *error = nullptr, TextEncoding *used = nullptr);
