#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: the new content is written
// to a temporary file in the same folder, synced, and renamed over the target,
// so a crash or a full disk never leaves a half-written file behind.
// True only when every byte reached the disk. Returns false and sets *error
// ("Unable to write to <path>") on failure; the old file is then left as it
// was and no temporary file remains.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);
