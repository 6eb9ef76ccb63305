#pragma once

#include "core/locking/strong_locked_file.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// When the program must end and some notes could not be saved, their text
// goes into a recovery file, offered back at the next start.

struct RecoveredNote
{
    QString name;
    QString text;
};

// The folders a recovery file may go to, the preferred first: a "Recovery"
// folder in the per-user data folder, then one in the temporary folder.
QStringList recoveryFolders();

// The file's content: a heading saying what it is, then each note's name and
// text. UTF-8, CR LF line ends, so that any editor opens it.
QByteArray recoveryFileBytes(const QList<RecoveredNote> &notes, const QDateTime &when);

// Writes the notes into a new file in the first folder that takes it
// (folders are created when missing; where a folder is not this user's
// private one, a fresh private folder beside it); returns its path, or empty
// when no folder took it.
QString writeRecoveryFile(
    const QStringList &folders, const QList<RecoveredNote> &notes, const QDateTime &when);

// The text of a note unlocked with autolock never goes into a recovery file
// unlocked: it is locked under the note's password into a file of its own,
// "Quillmere recovery <time> <name>.qmk", which the Notes folder takes as a
// locked note under any name. Returns its path, or empty when no folder
// took it.
// It is locked in the format the note was in (see LockFormat).
QString writeLockedRecoveryFile(const QStringList &folders, const QString &name, const QString &text,
    const QString &password, const QDateTime &when, LockFormat format = LockFormat::Compatible);

// Recovery files (plain and locked) not yet offered to the user, oldest first: only files of
// this user's, from the folders and the fresh ones made in their stead that
// are this user's and closed to others' writes. Offering one
// moves it into the folder's "Offered" subfolder so it is offered once; the
// returned paths are where the files are after that move (where the move
// failed, where they were).
QStringList takeRecoveryFilesToOffer(const QStringList &folders);
