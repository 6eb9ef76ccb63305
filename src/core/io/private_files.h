#pragma once

#include <QString>
#include <QStringList>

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

// A real folder of this user's, not a link, that only its owner may enter
// (0700 on Unix). Only such a folder in a place others can write to (the
// temporary folder) holds nothing another user put there.
bool isPrivateFolder(const QString &path);

// The folder at path when it is private, made (0700) when missing. When
// something else stands there (another user's folder, a link, a folder open
// to others), a fresh private folder beside it instead, named path + "-" and
// six random characters, made where nothing stood, so that no one else can
// have made it first; what stood at path is left alone. Empty when neither
// can be had.
QString privateFolderOrFresh(const QString &path);

// path and the fresh folders privateFolderOrFresh made in its stead, path
// first and the others by name: those that are real folders of this user's
// that no one else may write into, so that whatever lies there was put there
// by this user (a folder of ours that others may read is still one).
QStringList privateFoldersFor(const QString &path);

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
