#pragma once

#include <QString>

// Where Notes/, Settings.ini, FTabs.ini, Alarm.dat and Languages/ live:
//  1. the folder named by QUILLMERE_HOME when it is set and not empty;
//  2. otherwise the executable's folder when it is writable (a portable copy);
//  3. otherwise the per-user data folder.
// The result is an absolute path with no trailing separator; the folder is
// created when missing.
QString resolveProgramFolder(const QString &executableFolder);

// The same rule with its inputs spelled out, for tests.
QString chooseProgramFolder(const QString &homeVariable, const QString &executableFolder,
                            bool executableFolderWritable, const QString &userDataFolder);
