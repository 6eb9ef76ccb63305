#pragma once

#include <QString>

class QFile;

// Makes the folder and any missing folder above it, each one it creates
// readable only by its owner (0700); folders that exist keep their mode.
// True when the folder exists afterwards.
bool makePrivateFolder(const QString &path);

// Whether path is a symbolic link (or a chain of them) that ends outside the
// folder holding it (and that folder's subfolders). A note written through
// such a link would land in a file the notes folder only points to, which
// someone else may have chosen.
bool linksOutsideItsFolder(const QString &path);

// What lies at a path, looked at without following a link at its end.
enum class PathKind
{
    Missing,
    OwnFolder, // a real folder of this user's
    OwnFile, // a regular file of this user's
    Link, // a symbolic link (or, on Windows, a junction), wherever it leads
    Other, // anything else: another user's, a device, a pipe
};
PathKind pathKind(const QString &path);

// Removes a folder of this user's with everything in it, never leaving it
// through a link: a link inside is removed as a link, and a path that is
// itself a link loses only the link. Anything else at the path (another
// user's folder, a device) is left alone. True when nothing is left there.
bool removeOwnFolder(const QString &path);

// Opens the file for reading when what is at its name (through links) is a
// regular file. Anything else is refused at once: opening a pipe waits for a
// writer that may never come, and a device or socket holds no file of ours.
// False with *error (optional) saying why; the file is then not open.
bool openRegularFile(QFile &file, QString *error = nullptr);
