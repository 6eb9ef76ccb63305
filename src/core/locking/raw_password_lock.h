#pragma once

#include "core/locking/locked_note_file.h"

#include <QByteArrayView>

// Locks with the password's bytes as given instead of its UTF-8 bytes: only
// for making files as another system keys them (a password in a legacy
// encoding), to check that such files unlock. The program itself always
// locks with UTF-8 bytes.
CipherResult encryptNoteFileWithPasswordBytes(const QString &plainPath, const QString &lockedPath,
    QByteArrayView passwordBytes, const FixedSaltAndIv &saltAndIv);
