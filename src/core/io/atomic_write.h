#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Every file the program writes goes through here: the new content is written
// to a temporary file in the same folder, synced, and renamed over the target,
// so a crash or a full disk never leaves a half-written file behind.
// True only when every byte reached the disk. Returns false and sets *error
// ("Unable to write to <path>") on failure; the old file is then left as it
// was and no temporary file remains.
// A file that did not exist is created readable and writable by its owner
// only; a file replaced keeps its mode.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// For writers that stream into a QSaveFile of their own: opens it as
// writeFileAtomically does (no direct-write fallback, unbuffered so that
// every write reaches the file or fails at once, a new file owner-only).
bool openAtomically(QSaveFile &file);
// Syncs what was written; false when the sync fails. Call before commit():
// commit() syncs too but ignores the result.
bool syncBeforeCommit(QSaveFile &file);

// Starts writing a range of an open file's bytes to the disk and returns
// without waiting, so that the sync before the rename finds little left to
// do; a length of 0 means to the file's end. On Linux only; elsewhere it
// does nothing and the sync does it all.
void startWriteBack(int fd, qint64 offset, qint64 length);

// Waits until the file's bytes written so far are on the disk (its data, as
// fdatasync does), so that a large file's last sync has little left; false
// when that failed. On Linux only; elsewhere it does nothing and is true.
bool syncWrittenData(int fd);
