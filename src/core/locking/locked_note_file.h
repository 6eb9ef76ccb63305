#pragma once

#include "core/locking/blowfish_cbc.h"

#include <QByteArrayView>
#include <QString>

// The compatible format (strong_locked_file.h has the other; decrypting and
// unlocking here take both, by the file's first bytes).
//
// A locked note file holds 8 bytes of salt, 8 bytes of IV and the ciphertext
// of its plaintext, exactly as long as the plaintext. The key is the
// HAVAL-256/5 digest (0x80 completion) of salt and password; the cipher is
// Blowfish in CBC mode with the tail rule of BlowfishCbc. The plaintext is the
// lock marker line followed by the note's lines, each ended by CR LF.
//
// Passwords: locking hashes the password's UTF-8 bytes. Unlocking tries
// those and, when they are judged wrong, the password's Windows-1252 bytes
// (the ANSI code page on Windows) when it has them and they differ, so that
// a note locked on Windows with a non-ASCII password opens here.
//
// Every operation streams through 64 KiB buffers, writes its output
// through a temporary file beside the target that replaces the target only
// when everything went well, and wipes key, cipher state and plaintext
// buffers before it returns. A plaintext of kLockedNoteThreadedFrom bytes or
// more goes in chunks of kLockedNoteBigChunk bytes over two threads, which
// are both done when the call returns: locking ciphers on one while the
// other reads, normalises and writes; unlocking decrypts each chunk on both
// at once. A third syncs the output every few MB as it grows. The bytes
// written are the same either way.
inline constexpr qint64 kLockedNoteBigChunk = 1024 * 1024;
inline constexpr qint64 kLockedNoteThreadedFrom = 2 * kLockedNoteBigChunk;

// The first line of every locked note's plaintext: a right password
// decrypts to it, a wrong one does not.
inline constexpr char kLockMarker[] = "QMLOCKED";
inline constexpr qsizetype kLockMarkerSize = sizeof kLockMarker - 1;

enum class CipherStatus
{
    Ok,
    WrongPassword, // the plaintext does not begin with the lock marker line
    Damaged, // a strong locked file that was changed, cut or damaged
    Failed, // a file could not be read or written, or is too short
};

struct CipherResult
{
    CipherStatus status = CipherStatus::Ok;
    QString error; // what went wrong, naming the file; empty when Ok
    bool ok() const { return status == CipherStatus::Ok; }
};

// Encrypts the plain file's bytes as they are (the caller has put the marker
// line in front) into the locked file, with a fresh random salt and IV.
CipherResult encryptNoteFile(const QString &plainPath, const QString &lockedPath, const QString &password);

// Decrypts the locked file into the plain file, bytes as they are, marker
// line included. The plain file is created or replaced only when the first
// line is the lock marker; otherwise nothing is written and the result is
// WrongPassword.
CipherResult decryptNoteFile(const QString &lockedPath, const QString &plainPath, const QString &password);

// Locks a plain note file: the marker line, then the note's lines under the
// line rules of the note store (CR, LF or CR LF end a line, a NUL ends the
// text), each ended by CR LF. The plain file is left as it is.
CipherResult lockNoteFile(const QString &plainPath, const QString &lockedPath, const QString &password);

// Locks a note's text held in memory, the bytes its plain file would have,
// as lockNoteFile locks a plain file; nothing of it is written unlocked.
CipherResult lockNoteBytes(QByteArrayView plain, const QString &lockedPath, const QString &password);

// Unlocks into a plain note file: checks the marker line and drops it; the
// other lines are written each ended by CR LF. The locked file is left as it
// is. A wrong password writes nothing.
CipherResult unlockNoteFile(const QString &lockedPath, const QString &plainPath, const QString &password);

// Unlocks a compatible locked file into memory, as unlockNoteFile would
// write it; see unlockNoteToBytes, which takes either format.
CipherResult unlockCompatibleNoteToBytes(
    const QString &lockedPath, const QString &password, QByteArray *text);

// Whether the first bytes of a file (at least 16 of them) show that it is no
// locked note: a locked file begins with random salt and IV and goes on with
// ciphertext, which is as good as never valid UTF-8 free of control
// characters, while an unlocked note or any other text file is. An
// incomplete sequence at the very end counts as text when the bytes were cut
// from a longer file.
bool isPlainTextNotLocked(QByteArrayView head, bool cutShort);

// Salt and IV chosen by the caller instead of drawn at random: only for
// checking the byte layout against known answers. Never use for real locks.
struct FixedSaltAndIv
{
    BlowfishCbc::Block salt;
    BlowfishCbc::Block iv;
};
CipherResult encryptNoteFileWith(const QString &plainPath, const QString &lockedPath, const QString &password,
    const FixedSaltAndIv &saltAndIv);
