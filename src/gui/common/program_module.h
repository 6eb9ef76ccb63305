#pragma once

#include <QString>

class QLibrary;

// Parts of the program that bring large libraries with them (sound, the
// network) live in modules of their own, loaded on first use, so that the
// program's start does not load those libraries. A module lies beside the
// executable (a build tree, a portable copy) or in lib/quillmere of an
// installed program. Once loaded it stays for the rest of the run; null
// when it is in neither place or does not load.
QLibrary *loadProgramModule(const QString &name);

// Where the modules were built, for programs that run from another folder
// (the tests); looked in before the usual places.
void setProgramModuleFolder(const QString &folder);
