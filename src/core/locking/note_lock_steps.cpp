#include "core/locking/note_lock_steps.h"

#include "core/notes/note_kind.h"

#include <QFile>

CipherResult lockNoteFiles(const QString &notesPath, const QString &name, const QString &password)
{
    const QString plain = noteTextPath(notesPath, name);
    CipherResult result = lockNoteFile(plain, noteLockedPath(notesPath, name), password);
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
    CipherResult result = unlockNoteFile(locked, noteTextPath(notesPath, name), password);
    if (result.ok() && !QFile::remove(locked))
        result = { CipherStatus::Failed,
            QStringLiteral("The note was unlocked, but %1 could not be removed").arg(locked) };
    return result;
}
