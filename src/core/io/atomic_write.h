#pragma once

#include <QByteArray>
#include <QString>

// Every file the program writes goes through here: the new content is written
// to a temporary file in the same folder and renamed over the target, so a
// crash or a full disk never leaves a half-written file behind.
// Returns false and sets *error (a message naming the file) on failure; the
// old file is then left as it was.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);
