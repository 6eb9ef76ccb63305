#pragma once

#include <QString>

// The atomic writer (QSaveFile, for notes, locked notes, lists, ini files and
// the decryption of a locked note alike) writes into a nameless file, links
// it as "<target>.XXXXXX" (six random letters) beside its target and renames
// that over the target; where nameless files are not to be had, it writes
// under that name from the start. A process killed before the rename leaves
// that file behind.
//
// Removes such files from the folder: names of the program's files (.txt,
// .qmk, .ini, .dat) followed by a dot and six letters in mixed case, as Qt
// draws them (a word such as "backup" or "Backup" there is the user's). No
// note's own file has such a name (it ends in .txt or .qmk). One that holds
// plain text (a note being saved, or one being unlocked) is overwritten with
// zeros first. Links and folders are left alone. One listing of the folder,
// with a name filter: cheap enough for every start. Returns how many were
// removed.
int removeLeftoverTemporaryFiles(const QString &folder);

// A suffix for a temporary file of the program's own beside its target: a
// dot and six letters, as Qt draws them, but only of the mixed case the sweep
// above removes, so that what a kill leaves is gone at the next start.
QString drawTemporarySuffix();

// Overwrites the file's bytes with zeros and syncs them, so that plain text
// does not stay in the freed blocks of the disk more than it must. The file
// itself stays; links are the caller's to skip.
void overwriteFileWithZeros(const QString &path);
