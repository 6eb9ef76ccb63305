#include "core/locking/note_lock_steps.h"

#include "core/history/note_history.h"
#include "core/io/file_messages.h"
#include "core/io/private_files.h"
#include "core/notes/note_kind.h"

#include <QFile>

CipherResult lockNoteFiles(
    const QString &notesPath, const QString &name, const QString &password, LockFormat format)
{
    const QString plain = noteTextPath(notesPath, name);
    const QString locked = noteLockedPath(notesPath, name);
    // A note is not written through a link to somewhere else.
    if (linksOutsideItsFolder(locked))
        return { CipherStatus::Failed, unableToWriteText(locked) };
    CipherResult result = format == LockFormat::Strong ? lockNoteFileStrong(plain, locked, password)
                                                       : lockNoteFile(plain, locked, password);
    // A locked note keeps no earlier plain texts. They go while the plain
    // file is still there: a kill before its removal leaves a plain note,
    // not a locked one whose old texts stay readable.
    if (result.ok())
        NoteHistory(notesPath).wipe(name);
    // Both files hold the note now; a plain file that stays would be loaded
    // in preference to the locked one, so say so.
    if (result.ok() && !QFile::remove(plain))
        result = { CipherStatus::Failed,
            QStringLiteral("The note was locked, but %1 could not be removed").arg(plain) };
    return result;
}

CipherResult unlockNoteFiles(const QString &notesPath, const QString &name, const QString &password)
{
    const QString locked = noteLockedPath(notesPath, name);
    const QString plain = noteTextPath(notesPath, name);
    // Above all not the plain text.
    if (linksOutsideItsFolder(plain))
        return { CipherStatus::Failed, unableToWriteText(plain) };
    CipherResult result = unlockNoteFile(locked, plain, password);
    if (result.ok() && !QFile::remove(locked))
        result = { CipherStatus::Failed,
            QStringLiteral("The note was unlocked, but %1 could not be removed").arg(locked) };
    return result;
}
