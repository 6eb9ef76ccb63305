#pragma once

// The strong locked note file: the key from Argon2id, the text sealed with
// AES-256-GCM. Same .qmk name as the compatible format, told apart by its
// first 16 bytes. docs/formats.md has the layout byte by byte:
//
//   magic (16) | version (1) | memory KiB, passes, lanes (3 x 4, big-endian)
//   | salt (16) | nonce (12) | password check (32) | SHA-256 of all before (32)
//   | ciphertext (as long as the plaintext) | GCM tag (16)
//
// Argon2id of the password's UTF-8 bytes and the salt gives 64 bytes: the
// first 32 are the AES key, the last 32 the password check. The whole
// 121-byte header is the GCM associated data. The plaintext is what the
// compatible format holds: the lock marker line, then the note's lines,
// each ended by CR LF.
//
// Reading tells three cases apart: a header whose digest does not match,
// or a text whose tag does not, is damaged; a sound header whose password
// check does not match means a wrong password. Nothing is written until
// the whole text has passed its tag, and the written file replaces the
// target only when a second pass has passed it again.

#include "core/locking/locked_note_file.h"
#include "core/locking/strong_ciphers.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

inline constexpr char kStrongLockMagic[] = "\x89QMSTRONGLOCK\r\n\x1a";
inline constexpr qsizetype kStrongLockMagicSize = sizeof kStrongLockMagic - 1;
static_assert(kStrongLockMagicSize == 16);
inline constexpr std::uint8_t kStrongLockVersion = 1;
inline constexpr qsizetype kStrongHeaderSize = 121;
inline constexpr qsizetype kStrongTagSize = 16;

// What the program locks with. Tests pass cheaper costs; the file says
// which it was locked with.
inline constexpr Argon2Cost kStrongLockCost { 64 * 1024, 3, 1 };

// The most a file may ask of a reader, so that a crafted header cannot
// take all the memory or hours of work; well above what the program
// writes, so that later versions can raise the cost.
struct StrongLimits
{
    std::uint32_t maxMemoryKiB = 1024 * 1024;
    std::uint32_t maxPasses = 64;
    std::uint32_t maxLanes = 16;
};

enum class LockFormat
{
    Compatible, // HAVAL key, Blowfish-CBC: what every copy of the program reads
    Strong, // Argon2id key, AES-256-GCM
};

// Whether a file's first bytes (all of them when it is shorter than 16) are
// the strong magic, or what is left of it: cut inside it, or with up to
// kStrongMagicMaxDamage of its 16 bytes changed, so that such damage is
// reported as damage rather than read as a compatible file under a wrong
// password. A compatible file starts with 16 random bytes: it comes that
// close by chance about once in 2^85, and no file shorter than 16 bytes is a
// sound compatible one.
inline constexpr int kStrongMagicMaxDamage = 4;
bool startsLikeStrongLock(QByteArrayView head);
// The format a locked file is in, from its first 16 bytes; Compatible when
// they cannot be read (the compatible reader then names the trouble).
LockFormat lockedFileFormat(const QString &path);

// "The locked note is damaged."
QString damagedLockedNoteMessage();

struct StrongSaltAndNonce
{
    std::array<std::uint8_t, 16> salt {};
    std::array<std::uint8_t, 12> nonce {};
};

// As lockNoteFile / lockNoteBytes, in the strong format.
CipherResult lockNoteFileStrong(const QString &plainPath, const QString &lockedPath, const QString &password,
    const Argon2Cost &cost = kStrongLockCost);
CipherResult lockNoteBytesStrong(QByteArrayView plain, const QString &lockedPath, const QString &password,
    const Argon2Cost &cost = kStrongLockCost);

// As unlockNoteFile / decryptNoteFile, for a strong file. A damaged file
// gives CipherStatus::Damaged and writes nothing.
CipherResult unlockNoteFileStrong(const QString &lockedPath, const QString &plainPath,
    const QString &password, const StrongLimits &limits = {});
CipherResult decryptNoteFileStrong(const QString &lockedPath, const QString &plainPath,
    const QString &password, const StrongLimits &limits = {});

// Unlocks a locked note of either format into memory: the note's bytes as
// unlockNoteFile would write them. The array is reserved up front so that
// it never moves and leaves plaintext behind; the caller wipes it.
CipherResult unlockNoteToBytes(const QString &lockedPath, const QString &password, QByteArray *text);

// Salt and nonce chosen by the caller, the plain file's bytes as they are:
// only for known answers. Never use for real locks.
CipherResult encryptNoteFileStrongWith(const QString &plainPath, const QString &lockedPath,
    const QString &password, const Argon2Cost &cost, const StrongSaltAndNonce &saltAndNonce);
