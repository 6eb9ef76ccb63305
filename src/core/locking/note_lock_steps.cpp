#include "locking/note_lock_steps.h"

#include <QDir>
#include <QFile>

QString plainNoteFilePath(const QString &notesPath, const QString &name)
{
    return QDir(notesPath).filePath(name + QStringLiteral(".txt"));
}

QString lockedNoteFilePath(const QString &notesPath, const QString &name)
{
    return QDir(notesPath).filePath(name + QStringLiteral(".qmk"));
}

CipherResult lockNoteFiles(const QString &notesPath, const QString &name, const QString &password)
{
    const QString plain = plainNoteFilePath(notesPath, name);
    CipherResult result = lockNoteFile(plain, lockedNoteFilePath(notesPath, name), password);
    // Both files hold the note now; a plain file that stays would be loaded
    // in preference to the locked one, so say so.
    if (result.ok() && !QFile::remove(plain))
        result = { CipherStatus::Failed,
            QStringLiteral("The note was locked, but %1 could not be removed").arg(plain) };
    return result;
}

CipherResult unlockNoteFiles(const QString &notesPath, const QString &name, const QString &password)
{
    const QString locked = lockedNoteFilePath(notesPath, name);
    CipherResult result = unlockNoteFile(locked, plainNoteFilePath(notesPath, name), password);
    if (result.ok() && !QFile::remove(locked))
        result = { CipherStatus::Failed,
            QStringLiteral("The note was unlocked, but %1 could not be removed").arg(locked) };
    return result;
}
