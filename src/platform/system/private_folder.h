#pragma once

#include <QString>
#include <QtGlobal>

// A folder only this user can enter, for the single-instance socket and its
// lock: a name there cannot be taken first by another user of the machine.
// On Unix it is $XDG_RUNTIME_DIR when that is ours, 0700 and not a link,
// otherwise "quillmere-<uid>" in the temporary folder, made 0700 when
// missing and refused when it is not ours, is a link, or is not 0700. On
// Windows the temporary folder is the user's own. Empty, with *error set,
// when no such folder can be had: copies cannot find each other by a name
// then (a folder of a fresh name would be found by no other copy).
QString privateRuntimeFolder(QString *error = nullptr);

// The address a local server of this name listens on: a socket in the
// private folder on Unix, the plain name on Windows (a named pipe, which
// the server limits to the user). Empty when there is no private folder.
QString privateServerAddress(const QString &name, QString *error = nullptr);

// The process at the other end of a connected local socket runs as this
// user. False when the system cannot tell.
bool localPeerIsCurrentUser(qintptr socketDescriptor);
