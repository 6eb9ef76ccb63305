#pragma once

#include <QString>

// Each floating note keeps its looks and place in its own FTabs.ini section,
// named after the note. The section follows the note's renames and goes with
// its deletion; closing a window keeps it, so a note attached again comes back
// as it was.
//
// Both functions leave a missing FTabs.ini missing, and a file in which they
// find nothing to change untouched. They return false, with *error, only when
// the changed file cannot be written; the old file then stays as it was.

// Replaces the first line that is exactly "[" + oldName + "]" (no blanks, the
// case as written) by "[" + newName + "]". The file is rewritten whole with
// CR LF after every line; every other line keeps its bytes, so a damaged or
// binary file is not mangled (only what follows a NUL byte is lost, as any
// profile write loses it). The new line is in the file's encoding; a legacy
// file that cannot hold the new name becomes UTF-8 as a whole (IniFile).
bool renameFloatSection(
    const QString &ftabsPath, const QString &oldName, const QString &newName, QString *error = nullptr);

// Removes the note's section, and any other copy of it, matched as profile
// sections are (without regard to case), so that no stale looks come back for
// a later note of that name.
bool eraseFloatSection(const QString &ftabsPath, const QString &name, QString *error = nullptr);
