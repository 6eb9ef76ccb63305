#pragma once

#include <QString>

// Where Notes/, Settings.ini, FTabs.ini, Alarm.dat and Languages/ live:
//  1. the folder named by QUILLMERE_HOME when it is set and not empty;
//  2. otherwise the executable's folder when it is a portable copy (see
//     isPortableCopy), so that a copy on a USB stick keeps its notes beside it;
//  3. otherwise the per-user data folder (~/.local/share/Quillmere).
// A folder is not chosen merely because it is writable: the build tree is,
// and `make clean` would take the notes with it.
// The result is an absolute path with no trailing separator; the folder is
// created when missing.
QString resolveProgramFolder(const QString &executableFolder);
// The same folder, not created: a start that hands over to the running copy
// must leave no trace, so the program makes it only once it runs.
QString programFolderPath(const QString &executableFolder);

// A portable copy already holds Settings.ini or a Notes folder, or a file
// named "portable" that its owner put there to make it one.
bool isPortableCopy(const QString &folder);

// The same rule with its inputs spelled out, for tests.
QString chooseProgramFolder(const QString &homeVariable, const QString &executableFolder,
    bool executableFolderIsPortable, const QString &userDataFolder);

// A build tree holds CMakeCache.txt in the executable's folder or up to three
// folders above it.
bool isInBuildTree(const QString &executableFolder);

// The program the login starts when autostart is on: the running executable,
// unless it runs from a build tree, which comes and goes with `make clean`,
// while an installed copy is found on the PATH (installedOnPath, empty when
// none is).
QString autostartProgram(const QString &runningExecutable, const QString &installedOnPath);

// The notes folder a NotesFolder setting (or the command line) names: "~/"
// stands for the home folder, and a relative path is taken from the program
// folder. Empty when the setting is empty: the program folder's own Notes.
QString chosenNotesFolder(const QString &programFolder, const QString &setting);
