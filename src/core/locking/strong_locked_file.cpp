/*
 * Reads and writes the strong locked note format: a 121-byte header built or checked here, the
 * note's AES-256-GCM ciphertext, and a 16-byte tag. Locking runs StrongFileWriter::open (header,
 * key derivation, atomic open), then write in pieces of any size, which are ciphered one chunk at
 * a time, then commit (last chunk, tag, sync, replace). Unlocking runs StrongFileReader::open
 * (header digest, version, cost limits, password check), then verify (a full decryption made only
 * to check the tag), then a second pass in which next() hands out plaintext chunks to a line
 * normaliser or straight to a save file, and finish() checks the tag again. Plaintext buffers are
 * wiped, or reserved so they never move, and each public entry point wipes the stack below it
 * before it returns.
 */
#include "core/locking/strong_locked_file.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/locking/blowfish_cbc.h"
#include "core/locking/locked_note_threads.h"
#include "core/locking/password_bytes.h"
#include "core/locking/secure_wipe.h"
#include "core/text/line_normalizer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <gcrypt.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Where each field of the header starts.
constexpr qsizetype kVersionAt = 16;
// Offsets follow the layout: 16 magic bytes, the version at 16, three 4-byte costs from 17 to 28,
// the salt from 29, the nonce from 45, the check from 57 and the digest from 89.
constexpr qsizetype kCostAt = 17;
constexpr qsizetype kSaltAt = 29;
constexpr qsizetype kNonceAt = 45;
constexpr qsizetype kCheckAt = 57;
constexpr qsizetype kDigestAt = 89;
// Ties the offsets to the header size: 89 + 32 = 121, so any change that shifts the digest field
// breaks the build.
static_assert(kDigestAt + 32 == kStrongHeaderSize);

// The text goes in pieces of this size; a large one in bigger pieces, which
// cost fewer system calls. GCM is serial, and fast enough on one thread.
constexpr qsizetype kChunk = 65536;
// The writer and the reader choose this size when the note is at or above kLockedNoteThreadedFrom,
// and kChunk otherwise.
constexpr qsizetype kBigChunk = 1024 * 1024;

using Header = std::array<std::uint8_t, kStrongHeaderSize>;
using Digest = std::array<std::uint8_t, 32>;

void putBigEndian(std::uint8_t *p, std::uint32_t v)
{
    // Writes the most significant byte first. For example, 65536 (64 MiB given in KiB) is stored
    // as 00 01 00 00.
    p[0] = std::uint8_t(v >> 24), p[1] = std::uint8_t(v >> 16), p[2] = std::uint8_t(v >> 8),
    p[3] = std::uint8_t(v);
}

std::uint32_t bigEndianAt(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Returns a view into the header, not a copy, so it is valid only as long as that Header object
// lives.
QByteArrayView viewOf(const Header &h, qsizetype at, qsizetype size)
{
    return QByteArrayView(reinterpret_cast<const char *>(h.data()) + at, size);
}

Digest headerDigest(const Header &h)
{
    Digest d;
    // Hashes only the first 89 bytes, everything before the digest field, so storing the digest
    // afterwards does not change its own input.
    gcry_md_hash_buffer(GCRY_MD_SHA256, d.data(), h.data(), size_t(kDigestAt));
    return d;
}

CipherResult failed(const QString &message)
{
    return { CipherStatus::Failed, message };
}

CipherResult damaged()
{
    return { CipherStatus::Damaged, damagedLockedNoteMessage() };
}

CipherResult wrongPassword()
{
    return { CipherStatus::WrongPassword,
        QStringLiteral("The password is not the one the note was locked with") };
}

// The AES key and the password check, from one Argon2id derivation.
struct DerivedKey
{
    AesGcm::Key key {};
    Digest check {};
    // Wipes both halves on every return path, including the early returns in open().
    ~DerivedKey()
    {
        secureWipe(key);
        secureWipe(check);
    }
};

// Splits one 64-byte Argon2id output in two: bytes 0 to 31 become the AES key and bytes 32 to 63
// the check stored in the header. The stored check is therefore not the key itself.
bool deriveKey(
    const Argon2Cost &cost, QByteArrayView password, QByteArrayView salt, DerivedKey *out, QString *error)
{
    std::array<std::uint8_t, 64> both;
    const bool ok = deriveArgon2id(cost, password, salt, {}, {}, both.data(), both.size(), error);
    std::memcpy(out->key.data(), both.data(), 32);
    std::memcpy(out->check.data(), both.data() + 32, 32);
    // The joint output is wiped before returning, whatever the result of the derivation.
    secureWipe(both);
    return ok;
}

// Loops because read() may return fewer bytes than asked. It returns the count read, which is
// short only at end of file, or -1 on a read error. For example, asking 121 bytes of a 100-byte
// file gives 100.
qint64 readFull(QIODevice &in, std::uint8_t *buffer, qint64 size)
{
    qint64 got = 0;
    while (got < size) {
        const qint64 n = in.read(reinterpret_cast<char *>(buffer) + got, size - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// True when the plaintext starts with the lock marker and then either ends or goes on with CR, LF
// or NUL. A marker followed by any other byte would be a longer first line, so it does not count.
bool startsWithMarkerLine(const std::uint8_t *data, qint64 size)
{
    if (size < kLockMarkerSize || std::memcmp(data, kLockMarker, kLockMarkerSize) != 0)
        return false;
    if (size == kLockMarkerSize)
        return true;
    const std::uint8_t next = data[kLockMarkerSize];
    return next == '\r' || next == '\n' || next == '\0';
}

// Takes plaintext in pieces of any size and writes the strong file: the
// header at open(), the ciphertext as the pieces fill a chunk, the rest and
// the tag at commit().
class StrongFileWriter
{
public:
    // m_filling holds one chunk: 64 KiB, or 1 MiB for a large note. The write-back helper gets the
    // same large flag.
    explicit StrongFileWriter(bool large)
        : m_writeBack(large)
        , m_filling(large ? kBigChunk : kChunk)
    {
    }

    bool open(const QString &path, QByteArrayView password, const Argon2Cost &cost,
        const StrongSaltAndNonce &saltAndNonce, QString *error)
    {
        // Header fields are filled in layout order. The password check must be in place before the
        // digest is taken, because the digest covers it.
        m_file.setFileName(path);
        std::memcpy(m_header.data(), kStrongLockMagic, kStrongLockMagicSize);
        m_header[kVersionAt] = kStrongLockVersion;
        putBigEndian(m_header.data() + kCostAt, cost.memoryKiB);
        putBigEndian(m_header.data() + kCostAt + 4, cost.passes);
        putBigEndian(m_header.data() + kCostAt + 8, cost.lanes);
        std::memcpy(m_header.data() + kSaltAt, saltAndNonce.salt.data(), 16);
        std::memcpy(m_header.data() + kNonceAt, saltAndNonce.nonce.data(), 12);
        DerivedKey derived;
        // The key is derived from the salt bytes already copied into the header, which are the
        // same bytes the reader will take.
        if (!deriveKey(cost, password, viewOf(m_header, kSaltAt, 16), &derived, error))
            return false;
        std::memcpy(m_header.data() + kCheckAt, derived.check.data(), 32);
        const Digest digest = headerDigest(m_header);
        std::memcpy(m_header.data() + kDigestAt, digest.data(), 32);
        // The whole 121-byte header, digest included, is the associated data, so any change to it
        // fails the tag. These views point into m_header, which must outlive m_cipher.
        m_cipher = std::make_unique<AesGcm>(
            derived.key, viewOf(m_header, kNonceAt, 12), viewOf(m_header, 0, kStrongHeaderSize));
        if (!m_cipher->ok()) {
            *error = m_cipher->errorString();
            return false;
        }
        // The output file is opened only after the derivation and the cipher setup succeeded, so
        // those failures leave no file behind.
        if (!openAtomically(m_file) || !writeRaw(m_header.data(), kStrongHeaderSize)) {
            *error = unableToWriteText(path);
            return false;
        }
        return true;
    }

    // Copies into the chunk buffer and ciphers only full chunks. For example, with 64 KiB chunks,
    // writing 100000 bytes into an empty buffer flushes 65536 and keeps 34464 for later.
    bool write(const char *data, qsizetype size)
    {
        while (size > 0) {
            const qsizetype take = std::min(size, m_filling.size() - m_fill);
            std::memcpy(m_filling.data() + m_fill, data, size_t(take));
            m_fill += take;
            data += take;
            size -= take;
            if (m_fill == m_filling.size() && !flush())
                return false;
        }
        return true;
    }
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }

    // The order matters. The last partial chunk must be ciphered before the tag is taken, and the
    // tag written before write-back finishes, the file is synced and the save file committed. Any
    // failure leaves the target untouched.
    bool commit(QString *error)
    {
        AesGcm::Tag tag;
        const bool ok = flush() && m_cipher->tag(&tag) && writeRaw(tag.data(), tag.size())
            && m_writeBack.finish() && syncBeforeCommit(m_file) && m_file.commit();
        if (!ok)
            *error = lastError();
        return ok;
    }

    QString lastError() const
    {
        // Prefers the cipher's own message when the cipher failed, and otherwise gives the generic
        // write error for the path.
        return m_cipher && !m_cipher->ok() ? m_cipher->errorString() : unableToWriteText(m_file.fileName());
    }

private:
    bool flush()
    {
        // m_fill is reset even on failure. When it is zero, as at a commit right after a full
        // chunk, this ciphers and writes zero bytes.
        const bool ok
            = m_cipher->encrypt(m_filling.data(), size_t(m_fill)) && writeRaw(m_filling.data(), m_fill);
        m_fill = 0;
        return ok;
    }
    bool writeRaw(const std::uint8_t *data, qint64 size)
    {
        if (m_file.write(reinterpret_cast<const char *>(data), size) != size)
            return false;
        // After each successful write, the write-back helper is told how far the file has got.
        m_writeBack.reached(m_file, m_file.pos());
        return true;
    }

    QSaveFile m_file; // an uncommitted file is dropped when the writer goes
    WriteBack m_writeBack;
    Header m_header {}; // the cipher's nonce and associated data point into it
    std::unique_ptr<AesGcm> m_cipher;
    WipedBuffer m_filling;
    // The count of bytes waiting in m_filling, from 0 up to its size; a full chunk is flushed at
    // once.
    qsizetype m_fill = 0;
};

// Reads a strong file: open() judges the header and the password, verify()
// deciphers the whole text once only to check its tag, then next() hands
// the text out chunk by chunk and finish() checks the tag again (the file
// may have changed in between).
class StrongFileReader
{
public:
    // Checks run from cheap to costly: length, magic and header digest (damage), then version,
    // then cost limits, and only then the Argon2id derivation and the password check.
    CipherResult open(const QString &path, QByteArrayView password, const StrongLimits &limits)
    {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return failed(unableToReadText(path));
        const qint64 got = readFull(m_file, m_header.data(), kStrongHeaderSize);
        if (got < 0)
            return failed(unableToReadText(path));
        const qint64 size = m_file.size();
        // A file too short for a header and a tag, a wrong magic, or a header digest mismatch are
        // all reported as damage, never as a wrong password.
        if (got < kStrongHeaderSize || size < kStrongHeaderSize + kStrongTagSize
            || std::memcmp(m_header.data(), kStrongLockMagic, kStrongLockMagicSize) != 0
            || headerDigest(m_header) != digestInFile())
            return damaged();
        if (m_header[kVersionAt] != kStrongLockVersion)
            return failed(
                QStringLiteral("%1 is locked in a format that this version of Quillmere does not know")
                    .arg(path));
        const Argon2Cost cost { bigEndianAt(m_header.data() + kCostAt),
            bigEndianAt(m_header.data() + kCostAt + 4), bigEndianAt(m_header.data() + kCostAt + 8) };
        // Rejects costs outside the limits before any memory is spent. The floor of 8 KiB per lane
        // is Argon2's own minimum, so 4 lanes need at least 32 KiB.
        if (cost.lanes < 1 || cost.lanes > limits.maxLanes || cost.passes < 1
            || cost.passes > limits.maxPasses || cost.memoryKiB < 8 * cost.lanes
            || cost.memoryKiB > limits.maxMemoryKiB)
            return failed(QStringLiteral("%1 asks for a key derivation beyond what this program allows "
                                         "(%2 KiB, %3 passes, %4 lanes)")
                              .arg(path)
                              .arg(cost.memoryKiB)
                              .arg(cost.passes)
                              .arg(cost.lanes));
        // The ciphertext length is the file size less the header and the tag. It is at least zero,
        // because the size was checked above.
        m_textSize = size - kStrongHeaderSize - kStrongTagSize;
        // The library takes no empty password, and no file was locked with one.
        if (password.isEmpty())
            return wrongPassword();
        DerivedKey derived;
        QString error;
        if (!deriveKey(cost, password, viewOf(m_header, kSaltAt, 16), &derived, &error))
            return failed(error);
        // Once the header digest has passed, a mismatch here can only mean a different password.
        if (std::memcmp(derived.check.data(), m_header.data() + kCheckAt, 32) != 0)
            return wrongPassword();
        m_cipher = std::make_unique<AesGcm>(
            derived.key, viewOf(m_header, kNonceAt, 12), viewOf(m_header, 0, kStrongHeaderSize));
        if (!m_cipher->ok())
            return failed(m_cipher->errorString());
        // The chunk size follows the text size: 1 MiB when large(), otherwise 64 KiB.
        m_buffer = std::make_unique<WipedBuffer>(large() ? kBigChunk : kChunk);
        return {};
    }

    bool large() const { return m_textSize >= kLockedNoteThreadedFrom; }
    qsizetype chunkSize() const { return m_buffer->size(); }

    CipherResult verify()
    {
        // The first pass deciphers every chunk only to check the tag, and a chunk shorter than
        // chunkSize() is the last. A text that is an exact multiple of the chunk size, or empty,
        // ends with a call that reads 0 bytes.
        for (;;) {
            const std::uint8_t *data = nullptr;
            CipherResult result;
            const qint64 n = next(&data, &result);
            if (n < 0)
                return result;
            if (n < chunkSize())
                break;
        }
        CipherResult result = finish();
        // The last plaintext chunk of the first pass is wiped before the second pass begins.
        secureWipe(m_buffer->data(), size_t(m_buffer->size()));
        // For the second pass the cipher is reset to the same nonce and associated data, the file
        // is rewound to the start of the ciphertext, and m_done goes back to zero.
        if (result.ok() && (!m_cipher->restart() || !m_file.seek(kStrongHeaderSize)))
            result = failed(m_cipher->ok() ? unableToReadText(m_file.fileName()) : m_cipher->errorString());
        m_done = 0;
        return result;
    }

    // The next chunk's plaintext, valid until the next call; its size, below
    // chunkSize() only for the last chunk; -1 on failure.
    qint64 next(const std::uint8_t **data, CipherResult *result)
    {
        // Asks for a full chunk or what is left of the text, so it never reads into the tag.
        const qint64 want = std::min<qint64>(chunkSize(), m_textSize - m_done);
        const qint64 n = readFull(m_file, m_buffer->data(), want);
        if (n < 0) {
            *result = failed(unableToReadText(m_file.fileName()));
            return -1;
        }
        if (n < want) {
            *result = damaged(); // cut since it was opened
            return -1;
        }
        if (!m_cipher->decrypt(m_buffer->data(), size_t(n))) {
            *result = failed(m_cipher->errorString());
            return -1;
        }
        m_done += n;
        *data = m_buffer->data();
        return n;
    }

    // Whether the text read matches the tag that follows it.
    CipherResult finish()
    {
        AesGcm::Tag tag;
        const qint64 n = readFull(m_file, tag.data(), kStrongTagSize);
        if (n < 0)
            return failed(unableToReadText(m_file.fileName()));
        // The tag must be exactly the last 16 bytes. Bytes after it, a short tag or a wrong tag
        // mean damage, while a library fault during the check is reported as a failure.
        if (n < kStrongTagSize || !m_file.atEnd() || !m_cipher->tagMatches(tag))
            return m_cipher->ok() ? damaged() : failed(m_cipher->errorString());
        return {};
    }

private:
    Digest digestInFile() const
    {
        Digest d;
        std::memcpy(d.data(), m_header.data() + kDigestAt, 32);
        return d;
    }

    QFile m_file;
    Header m_header {};
    qint64 m_textSize = 0;
    qint64 m_done = 0;
    std::unique_ptr<AesGcm> m_cipher;
    std::unique_ptr<WipedBuffer> m_buffer;
};

// Reads a strong file through its two passes; `chunk` gets each piece of the
// text of the second (the first has passed the marker check) and says
// whether it could take it.
template <typename Chunk>
CipherResult readStrong(
    const QString &lockedPath, QByteArrayView password, const StrongLimits &limits, bool *large, Chunk chunk)
{
    // Nothing reaches `chunk` until verify() has checked the tag over the whole text. finish()
    // then checks it again after the second pass.
    StrongFileReader reader;
    CipherResult result = reader.open(lockedPath, password, limits);
    if (result.ok())
        result = reader.verify();
    if (!result.ok())
        return result;
    *large = reader.large();
    // Only the first chunk of the second pass has to start with the marker line.
    bool first = true;
    for (;;) {
        const std::uint8_t *data = nullptr;
        const qint64 n = reader.next(&data, &result);
        if (n < 0)
            return result;
        // A sound file always begins so: only a changed one does not.
        if (first && !startsWithMarkerLine(data, n))
            return damaged();
        first = false;
        // A false from `chunk` becomes a Failed result with an empty message, which the caller
        // fills in.
        if (!chunk(reinterpret_cast<const char *>(data), n))
            return failed(QString()); // the caller names it
        // A short chunk ends the text, as in verify().
        if (n < reader.chunkSize())
            break;
    }
    return reader.finish();
}

// Unlocks through a line normaliser that drops the marker line; `out` gets
// the normalised bytes.
template <typename Out>
CipherResult unlockStrongThrough(
    const QString &lockedPath, QByteArrayView password, const StrongLimits &limits, bool *large, Out out)
{
    LineNormalizer lines;
    QByteArray normalized;
    // skip counts the bytes of the marker line and its two-byte line ending still to be dropped
    // from the normalised output, even when they span several chunks.
    qsizetype skip = kLockMarkerSize + 2;
    auto writeOut = [&] {
        // Drops what is left to skip from the front of this output. For example, when skip is 5
        // and 3 bytes came out, all 3 are dropped and 2 remain to skip next time.
        const qsizetype drop = std::min(skip, normalized.size());
        skip -= drop;
        const bool ok = out(normalized.constData() + drop, normalized.size() - drop);
        normalized.resize(0);
        return ok;
    };
    CipherResult result = readStrong(lockedPath, password, limits, large, [&](const char *data, qint64 size) {
        // Reserved so that it never moves and leaves plaintext behind.
        if (normalized.capacity() < 2 * size + 2) {
            // The old buffer is wiped before a larger one is reserved. An input of size bytes can
            // give up to 2 * size when every byte becomes a line break, with 2 to spare.
            secureWipe(normalized);
            normalized.reserve(2 * size + 2);
        }
        lines.feed(data, size, normalized);
        return writeOut();
    });
    if (result.ok()) {
        // finish() flushes what the normaliser held back for the end, and that output goes through
        // the same skip.
        lines.finish(normalized);
        if (!writeOut())
            result = failed(QString());
    }
    secureWipe(normalized);
    return result;
}

// Into a plain file that replaces the target only when all went well.
template <typename Through> CipherResult strongIntoFile(const QString &plainPath, Through through)
{
    // The output is opened at the first chunk, which arrives only after the tag has passed and
    // *large has been set. A damaged file or a wrong password therefore never creates the plain
    // file.
    QSaveFile out(plainPath);
    bool opened = false;
    bool large = false;
    std::optional<WriteBack> writeBack;
    CipherResult result = through(&large, [&](const char *data, qint64 size) {
        if (!opened) {
            opened = true;
            writeBack.emplace(large);
            if (!openAtomically(out))
                return false;
        }
        if (out.write(data, size) != size)
            return false;
        writeBack->reached(out, out.pos());
        return true;
    });
    // Write-back is finished, the file synced and the save file committed only when the whole read
    // succeeded.
    if (result.ok() && (!opened || !writeBack->finish() || !syncBeforeCommit(out) || !out.commit()))
        result = failed(QString());
    // A Failed result with an empty message means the write side refused a chunk or the commit;
    // any other result keeps its own message.
    if (result.status == CipherStatus::Failed && result.error.isEmpty())
        result.error = unableToWriteText(plainPath);
    return result;
}

StrongSaltAndNonce freshSaltAndNonce()
{
    StrongSaltAndNonce s;
    // The salt and nonce are fresh random bytes for each lock, so two locks with the same password
    // get different keys and nonces.
    strongRandomBytes(s.salt.data(), s.salt.size());
    strongRandomBytes(s.nonce.data(), s.nonce.size());
    return s;
}

// A fresh strong file with its marker line written; empty when the text
// may follow.
std::optional<CipherResult> startStrongNote(
    StrongFileWriter &writer, const QString &lockedPath, const QString &password, const Argon2Cost &cost)
{
    const PasswordBytes pw(password, PasswordBytes::Locking);
    QString error;
    if (!writer.open(lockedPath, pw.utf8(), cost, freshSaltAndNonce(), &error))
        return failed(error);
    // The plaintext starts with the marker and CR LF, which readers check for and then drop.
    if (!writer.write(kLockMarker, kLockMarkerSize) || !writer.write("\r\n", 2))
        return failed(writer.lastError());
    return std::nullopt;
}

// Plaintext from `source` (pieces until one is short) through `transform`
// into the writer, which is committed at the end.
CipherResult encryptFromFile(const QString &plainPath, StrongFileWriter &writer, bool large,
    const std::function<bool(const char *, qint64, bool)> &transform)
{
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(unableToReadText(plainPath));
    // Reads in pieces of 64 KiB, or 256 KiB for a large note. The first short piece is passed with
    // atEnd true, and a file that is an exact multiple of the piece size ends with an empty piece.
    WipedBuffer buffer(large ? 4 * kChunk : kChunk);
    for (;;) {
        const qint64 n = readFull(in, buffer.data(), buffer.size());
        if (n < 0)
            return failed(unableToReadText(plainPath));
        if (!transform(reinterpret_cast<const char *>(buffer.data()), n, n < buffer.size()))
            return failed(writer.lastError());
        if (n < buffer.size())
            break;
    }
    QString error;
    if (!writer.commit(&error))
        return failed(error);
    return {};
}

bool writeNormalized(StrongFileWriter &writer, LineNormalizer &lines, QByteArray &normalized,
    const char *data, qint64 size, bool atEnd)
{
    // The caller reserves normalized at twice the largest piece plus 2, so feeding one piece never
    // moves it.
    normalized.resize(0);
    lines.feed(data, size, normalized);
    if (atEnd)
        lines.finish(normalized);
    return writer.write(normalized);
}

} // namespace

bool startsLikeStrongLock(QByteArrayView head)
{
    if (head.isEmpty())
        return false;
    // Counts differing bytes over the first min(size, 16) bytes. A 10-byte head must match the
    // first 10 magic bytes exactly, while a full 16-byte head passes with up to 4 bytes changed.
    const qsizetype n = std::min(head.size(), kStrongLockMagicSize);
    int differing = 0;
    for (qsizetype i = 0; i < n; ++i)
        differing += head[i] != kStrongLockMagic[i];
    // Cut inside the magic: all that is left of it.
    if (n < kStrongLockMagicSize)
        return differing == 0;
    return differing <= kStrongMagicMaxDamage;
}

LockFormat lockedFileFormat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LockFormat::Compatible;
    return startsLikeStrongLock(file.read(kStrongLockMagicSize)) ? LockFormat::Strong
                                                                 : LockFormat::Compatible;
}

QString damagedLockedNoteMessage()
{
    return QStringLiteral("The locked note is damaged.");
}

CipherResult lockNoteFileStrong(
    const QString &plainPath, const QString &lockedPath, const QString &password, const Argon2Cost &cost)
{
    // Notes at or above kLockedNoteThreadedFrom get the bigger write chunks and the 256 KiB read
    // pieces.
    const bool large = QFileInfo(plainPath).size() >= kLockedNoteThreadedFrom;
    StrongFileWriter writer(large);
    if (const std::optional<CipherResult> failure = startStrongNote(writer, lockedPath, password, cost))
        return *failure;
    LineNormalizer lines;
    QByteArray normalized;
    // Twice the largest read piece (4 * kChunk) plus 2, so normalising any piece never moves the
    // array.
    normalized.reserve(2 * 4 * kChunk + 2);
    const CipherResult result
        = encryptFromFile(plainPath, writer, large, [&](const char *data, qint64 size, bool atEnd) {
              return writeNormalized(writer, lines, normalized, data, size, atEnd);
          });
    secureWipe(normalized);
    // Runs after the work has returned, clearing what the derivation, the cipher and the
    // normaliser left on the stack below this frame.
    wipeStackBelow();
    return result;
}

CipherResult lockNoteBytesStrong(
    QByteArrayView plain, const QString &lockedPath, const QString &password, const Argon2Cost &cost)
{
    StrongFileWriter writer(plain.size() >= kLockedNoteThreadedFrom);
    if (const std::optional<CipherResult> failure = startStrongNote(writer, lockedPath, password, cost))
        return *failure;
    LineNormalizer lines;
    QByteArray normalized;
    normalized.reserve(2 * kChunk + 2); // never moves, so leaves no plaintext behind
    CipherResult result;
    // Walks the bytes in 64 KiB pieces. The piece that reaches the end is marked atEnd, which for
    // empty input is one empty piece, so the normaliser's finish always runs exactly once.
    for (qsizetype from = 0; result.ok(); from += kChunk) {
        const qsizetype size = std::min(kChunk, plain.size() - from);
        const bool atEnd = from + size == plain.size();
        if (!writeNormalized(writer, lines, normalized, plain.data() + from, size, atEnd))
            result = failed(writer.lastError());
        if (atEnd)
            break;
    }
    QString error;
    if (result.ok() && !writer.commit(&error))
        result = failed(error);
    secureWipe(normalized);
    wipeStackBelow();
    return result;
}

// Writes the file's bytes as they are, with no marker line added and no normalising, after a
// header built from the given salt and nonce.
CipherResult encryptNoteFileStrongWith(const QString &plainPath, const QString &lockedPath,
    const QString &password, const Argon2Cost &cost, const StrongSaltAndNonce &saltAndNonce)
{
    const PasswordBytes pw(password, PasswordBytes::Locking);
    const bool large = QFileInfo(plainPath).size() >= kLockedNoteThreadedFrom;
    StrongFileWriter writer(large);
    QString error;
    if (!writer.open(lockedPath, pw.utf8(), cost, saltAndNonce, &error))
        return failed(error);
    return encryptFromFile(plainPath, writer, large,
        [&](const char *data, qint64 size, bool) { return writer.write(data, size); });
}

CipherResult unlockNoteFileStrong(
    const QString &lockedPath, const QString &plainPath, const QString &password, const StrongLimits &limits)
{
    // Only this program writes the strong format, always from UTF-8 bytes.
    const PasswordBytes pw(password, PasswordBytes::Locking);
    // unlockStrongThrough strips the marker line and normalises the line ends before
    // strongIntoFile's callback writes the bytes.
    const CipherResult result = strongIntoFile(plainPath, [&](bool *large, auto out) {
        return unlockStrongThrough(lockedPath, pw.utf8(), limits, large, out);
    });
    wipeStackBelow();
    return result;
}

CipherResult decryptNoteFileStrong(
    const QString &lockedPath, const QString &plainPath, const QString &password, const StrongLimits &limits)
{
    const PasswordBytes pw(password, PasswordBytes::Locking);
    // Unlike unlockNoteFileStrong, this writes the deciphered text, marker line included, straight
    // to the file.
    const CipherResult result = strongIntoFile(plainPath,
        [&](bool *large, auto out) { return readStrong(lockedPath, pw.utf8(), limits, large, out); });
    wipeStackBelow();
    return result;
}

CipherResult unlockNoteToBytes(const QString &lockedPath, const QString &password, QByteArray *text)
{
    // Compatible files go to the other reader. A strong file is read here with the default limits.
    if (lockedFileFormat(lockedPath) == LockFormat::Compatible)
        return unlockCompatibleNoteToBytes(lockedPath, password, text);
    secureWipe(*text);
    // Every line break may double; the array must never move.
    text->reserve(2 * QFileInfo(lockedPath).size() + 2);
    const PasswordBytes pw(password, PasswordBytes::Locking);
    bool large = false;
    CipherResult result
        = unlockStrongThrough(lockedPath, pw.utf8(), {}, &large, [&](const char *data, qint64 size) {
              // An append past the reserved capacity is refused rather than letting the array
              // move. That refusal surfaces below as the "more text than expected" failure.
              if (text->size() + size > text->capacity())
                  return false;
              text->append(data, size);
              return true;
          });
    // Any partial plaintext is wiped on failure, so the caller gets either the whole note or
    // nothing.
    if (!result.ok())
        secureWipe(*text);
    if (result.status == CipherStatus::Failed && result.error.isEmpty())
        result.error = QStringLiteral("%1 unlocked to more text than expected").arg(lockedPath);
    wipeStackBelow();
    return result;
}
