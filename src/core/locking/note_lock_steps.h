#pragma once

#include "core/locking/locked_note_file.h"
#include "core/locking/strong_locked_file.h"

#include <QString>

// Locks a note in the format given: its plain file, with the marker line put in front and every
// line ended by CR LF, is encrypted into N.qmk; its kept versions are then
// overwritten and removed (NoteHistory::wipe), and N.txt is deleted.
// On failure N.txt is as it was and no partial N.qmk is left.
CipherResult lockNoteFiles(const QString &notesPath, const QString &name, const QString &password,
    LockFormat format = LockFormat::Compatible);

// Unlocks a note, in whichever format it is: N.qmk is decrypted, the marker line checked and dropped,
// the rest written to N.txt, and N.qmk is then deleted. A wrong password or a
// failure leaves N.qmk as it was and writes no N.txt.
CipherResult unlockNoteFiles(const QString &notesPath, const QString &name, const QString &password);
