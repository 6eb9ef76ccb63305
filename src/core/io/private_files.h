#pragma once

#include <QString>

// Makes the folder and any missing folder above it, each one it creates
// readable only by its owner (0700); folders that exist keep their mode.
// True when the folder exists afterwards.
bool makePrivateFolder(const QString &path);

// Whether path is a symbolic link (or a chain of them) that ends outside the
// folder holding it (and that folder's subfolders). A note written through
// such a link would land in a file the notes folder only points to, which
// someone else may have chosen.
bool linksOutsideItsFolder(const QString &path);
