#pragma once

#include <QString>

// The atomic writer (QSaveFile, for notes, locked notes, lists, ini files and
// the decryption of a locked note alike) writes into "<target>.XXXXXX" (six
// letters or digits) beside its target and renames it over the target. A
// process killed between the two leaves that file behind.
//
// Removes such files from the folder: names of the program's files (.txt,
// .qmk, .ini, .dat) followed by a dot and six letters or digits. No note's
// own file has such a name (it ends in .txt or .qmk). One that holds plain
// text (a note being saved, or one being unlocked) is overwritten with zeros
// first. Links and folders are left alone. One listing of the folder, with a
// name filter: cheap enough for every start. Returns how many were removed.
int removeLeftoverTemporaryFiles(const QString &folder);
