// Kept whole: the compatible reader and writer share their buffers and steps in one
// unnamed namespace, and the ways into them sit beside each other.
#include "core/locking/locked_note_file.h"
#include "core/io/file_messages.h"

#include "core/io/atomic_write.h"
#include "core/locking/haval.h"
#include "core/locking/locked_note_threads.h"
#include "core/locking/password_bytes.h"
#include "core/locking/raw_password_lock.h"
#include "core/locking/secure_wipe.h"
#include "core/locking/strong_locked_file.h"
#include "core/text/line_normalizer.h"
#include "core/text/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

// 64 KiB: a read and a write system call per 8 KiB cost a fifth of the
// speed; the bytes written do not depend on it.
constexpr qsizetype kChunk = 65536;
// A large plaintext is read in pieces of this size on its way to the cipher.
constexpr qsizetype kBigRead = 256 * 1024;
// A chunk is decrypted in pieces of this size, which either thread takes
// as it comes free: the calling thread also reads, normalises and writes,
// and other programs take their share of the processors.
constexpr qsizetype kPiece = 64 * 1024;
constexpr qsizetype kPiecesPerChunk = kLockedNoteBigChunk / kPiece;
static_assert(kPiece % 8 == 0 && kLockedNoteBigChunk % kPiece == 0 && kChunk <= kPiece);

bool isLarge(qint64 plaintextSize)
{
    return plaintextSize >= kLockedNoteThreadedFrom;
}

CipherResult failed(const QString &message)
{
    return { CipherStatus::Failed, message };
}

QString cannotRead(const QString &path)
{
    return unableToReadText(path);
}

QString cannotWrite(const QString &path)
{
    return unableToWriteText(path);
}

std::unique_ptr<BlowfishCbc> makeCipher(
    const BlowfishCbc::Block &salt, const BlowfishCbc::Block &iv, QByteArrayView password)
{
    Haval256 hash;
    hash.update(QByteArrayView(reinterpret_cast<const char *>(salt.data()), salt.size()));
    hash.update(password);
    Haval256::Digest key = hash.finish();
    auto cipher = std::make_unique<BlowfishCbc>(key.data(), key.size(), iv);
    secureWipe(key);
    return cipher;
}

// Reads until the buffer is full or the file ends; -1 on a read error.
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

BlowfishCbc::Block blockAt(const std::uint8_t *data)
{
    BlowfishCbc::Block b;
    std::memcpy(b.data(), data, b.size());
    return b;
}

// Takes plaintext in pieces of any size and writes the locked file: salt,
// IV, then the ciphertext in chunks, the tail at commit(). For a large
// plaintext the chunks are big and a helper thread ciphers each one while
// the calling thread writes the one before and fills the next (CBC
// encryption itself is serial).
class LockedFileWriter
{
public:
    explicit LockedFileWriter(bool large)
        : m_writeBack(large)
        , m_filling(large ? kLockedNoteBigChunk : kChunk)
    {
        if (large) {
            m_ciphering = std::make_unique<WipedBuffer>(kLockedNoteBigChunk);
            m_helper = std::make_unique<HelperThread>();
        }
    }

    bool open(const QString &path, QByteArrayView password, const BlowfishCbc::Block &salt,
        const BlowfishCbc::Block &iv, QString *error)
    {
        m_file.setFileName(path);
        m_cipher = makeCipher(salt, iv, password);
        if (!m_cipher->ok()) {
            *error = m_cipher->errorString();
            return false;
        }
        if (!openAtomically(m_file) || !writeRaw(salt.data(), 8) || !writeRaw(iv.data(), 8)) {
            *error = cannotWrite(path);
            return false;
        }
        return true;
    }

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

    bool commit(QString *error)
    {
        bool ok = true;
        if (m_helper) {
            ok = m_helper->wait() && writeRaw(m_ciphering->data(), m_inFlight);
            m_inFlight = 0;
        }
        const qsizetype whole = m_fill & ~qsizetype(7);
        ok = ok && m_cipher->encrypt(m_filling.data(), size_t(whole))
            && m_cipher->xorTail(m_filling.data() + whole, size_t(m_fill - whole))
            && writeRaw(m_filling.data(), m_fill) && m_writeBack.finish() && syncBeforeCommit(m_file)
            && m_file.commit();
        m_fill = 0;
        if (!ok)
            *error = lastError();
        return ok;
    }

    QString lastError()
    {
        // The cipher's message is read only once its thread is done with it.
        if (m_helper)
            m_helper->wait();
        return m_cipher->errorString().isEmpty() ? cannotWrite(m_file.fileName()) : m_cipher->errorString();
    }

private:
    bool flush()
    {
        if (!m_helper) {
            const bool ok
                = m_cipher->encrypt(m_filling.data(), size_t(m_fill)) && writeRaw(m_filling.data(), m_fill);
            m_fill = 0;
            return ok;
        }
        // The chunk before must be ciphered before this one can start.
        if (!m_helper->wait())
            return false;
        m_filling.swap(*m_ciphering);
        std::swap(m_fill, m_inFlight);
        std::uint8_t *const data = m_ciphering->data();
        const size_t size = size_t(m_inFlight);
        m_helper->start([cipher = m_cipher.get(), data, size] { return cipher->encrypt(data, size); });
        // The chunk before, ciphered, is written meanwhile.
        const bool ok = writeRaw(m_filling.data(), m_fill);
        m_fill = 0;
        return ok;
    }
    bool writeRaw(const std::uint8_t *data, qint64 size)
    {
        if (m_file.write(reinterpret_cast<const char *>(data), size) != size)
            return false;
        m_writeBack.reached(m_file, m_file.pos());
        return true;
    }

    QSaveFile m_file; // an uncommitted file is dropped when the writer goes
    WriteBack m_writeBack;
    std::unique_ptr<BlowfishCbc> m_cipher;
    WipedBuffer m_filling; // plaintext being gathered
    qsizetype m_fill = 0;
    std::unique_ptr<WipedBuffer> m_ciphering; // the chunk on the helper thread
    qsizetype m_inFlight = 0;
    std::unique_ptr<HelperThread> m_helper; // last: joined before the rest goes
};

// Reads a locked file and hands out its plaintext chunk by chunk. A large
// file is read a chunk ahead, and the helper thread starts decrypting it
// while the calling thread writes the chunk before; then both decrypt its
// pieces until none is left. CBC decryption of a piece needs only the
// ciphertext block before it, so each piece's cipher starts from that.
class LockedFileReader
{
public:
    bool open(const QString &path, QByteArrayView password, QString *error)
    {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            *error = cannotRead(path);
            return false;
        }
        BlowfishCbc::Block salt, iv;
        const qint64 got = readFull(m_file, salt.data(), 8);
        if (got < 0 || (got == 8 && readFull(m_file, iv.data(), 8) < 0)) {
            *error = cannotRead(path);
            return false;
        }
        if (got < 8 || m_file.pos() < 16) {
            *error = QStringLiteral("%1 is not a locked note: it is shorter than 16 bytes").arg(path);
            return false;
        }
        m_chain = iv;
        m_cipher = makeCipher(salt, iv, password);
        if (!m_cipher->ok()) {
            *error = m_cipher->errorString();
            return false;
        }
        const bool large = isLarge(m_file.size() - 16);
        m_current = std::make_unique<WipedBuffer>(large ? kLockedNoteBigChunk : kChunk);
        m_ahead = std::make_unique<WipedBuffer>(m_current->size());
        if (large) {
            m_helperCipher = makeCipher(salt, iv, password);
            if (!m_helperCipher->ok()) {
                *error = m_helperCipher->errorString();
                return false;
            }
            m_helper = std::make_unique<HelperThread>();
        }
        return true;
    }

    qsizetype chunkSize() const { return m_current->size(); }
    bool large() const { return m_helper != nullptr; }

    // The next chunk's plaintext, valid until the next call; its size, which
    // is below chunkSize() only for the last chunk; -1 on failure.
    qint64 next(const std::uint8_t **data, QString *error)
    {
        if (!m_aheadRead && !readAhead(error))
            return -1;
        m_current->swap(*m_ahead);
        m_aheadRead = false;
        std::uint8_t *const p = m_current->data();
        const bool mine = decryptPieces(*m_cipher, p);
        const bool helped = !m_helper || m_helper->wait();
        // Only the last chunk can be short, so only it can hold a tail.
        const qint64 size = m_pieces.size;
        const qint64 whole = size & ~qint64(7);
        const bool tail = whole == size
            || (m_cipher->setChainingValue(m_pieces.last)
                && m_cipher->xorTail(p + whole, size_t(size - whole)));
        if (!mine || !helped || !tail) {
            *error = helped ? m_cipher->errorString() : m_helperCipher->errorString();
            return -1;
        }
        // The helper starts on the next chunk while this one is written.
        if (m_helper && size == chunkSize() && !readAhead(error))
            return -1;
        *data = p;
        return size;
    }

private:
    // The chunk read ahead, cut into pieces of kPiece bytes.
    struct Pieces
    {
        qint64 size = 0;
        qint64 whole = 0; // the bytes in whole blocks
        int count = 0;
        std::atomic<int> next = 0; // the first piece no thread has taken
        // The ciphertext block before each piece and the last whole block,
        // taken before any is decrypted in place.
        std::array<BlowfishCbc::Block, kPiecesPerChunk> before {};
        BlowfishCbc::Block last {};
    };

    bool readAhead(QString *error)
    {
        std::uint8_t *const p = m_ahead->data();
        const qint64 n = readFull(m_file, p, m_ahead->size());
        if (n < 0) {
            *error = cannotRead(m_file.fileName());
            return false;
        }
        m_pieces.size = n;
        m_pieces.whole = n & ~qint64(7);
        m_pieces.count = int((m_pieces.whole + kPiece - 1) / kPiece);
        for (int i = 0; i < m_pieces.count; ++i)
            m_pieces.before[size_t(i)] = i == 0 ? m_chain : blockAt(p + i * kPiece - 8);
        m_pieces.last = m_pieces.whole > 0 ? blockAt(p + m_pieces.whole - 8) : m_chain;
        m_chain = m_pieces.last;
        m_pieces.next = 0;
        m_aheadRead = true;
        if (m_helper && m_pieces.count > 0)
            m_helper->start([this, p] { return decryptPieces(*m_helperCipher, p); });
        return true;
    }

    // Decrypts the pieces of the chunk at p that no thread has taken yet.
    bool decryptPieces(BlowfishCbc &cipher, std::uint8_t *p)
    {
        for (;;) {
            const int i = m_pieces.next++;
            if (i >= m_pieces.count)
                return true;
            const qint64 from = i * kPiece;
            const qint64 size = std::min(kPiece, m_pieces.whole - from);
            if (!cipher.setChainingValue(m_pieces.before[size_t(i)])
                || !cipher.decrypt(p + from, size_t(size)))
                return false;
        }
    }

    QFile m_file;
    std::unique_ptr<BlowfishCbc> m_cipher;
    std::unique_ptr<BlowfishCbc> m_helperCipher; // of the same key, for the helper's pieces
    BlowfishCbc::Block m_chain {}; // the last ciphertext block read so far
    std::unique_ptr<WipedBuffer> m_current; // handed out
    std::unique_ptr<WipedBuffer> m_ahead; // read ahead
    bool m_aheadRead = false;
    Pieces m_pieces;
    std::unique_ptr<HelperThread> m_helper; // last: joined before the rest goes
};

// Whether a plaintext's first line is the lock marker. The first chunk holds
// at least 9 bytes unless the whole plaintext is shorter.
bool startsWithMarkerLine(const std::uint8_t *data, qint64 size)
{
    if (size < kLockMarkerSize || std::memcmp(data, kLockMarker, kLockMarkerSize) != 0)
        return false;
    if (size == kLockMarkerSize)
        return true;
    const std::uint8_t next = data[kLockMarkerSize];
    return next == '\r' || next == '\n' || next == '\0';
}

CipherResult wrongPassword()
{
    return { CipherStatus::WrongPassword,
        QStringLiteral("The password is not the one the note was locked with") };
}

// Streams a plain file into a writer, piece by piece, through `transform`.
template <typename Transform>
CipherResult encryptFrom(const QString &plainPath, LockedFileWriter &writer, bool large, Transform transform)
{
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(cannotRead(plainPath));
    WipedBuffer buffer(large ? kBigRead : kChunk);
    CipherResult result;
    QString error;
    for (;;) {
        const qint64 n = readFull(in, buffer.data(), buffer.size());
        if (n < 0) {
            result = failed(cannotRead(plainPath));
            break;
        }
        if (!transform(reinterpret_cast<const char *>(buffer.data()), n, n < buffer.size())) {
            result = failed(writer.lastError());
            break;
        }
        if (n < buffer.size())
            break;
    }
    if (result.ok() && !writer.commit(&error))
        result = failed(error);
    return result;
}

CipherResult encryptRaw(const QString &plainPath, const QString &lockedPath, QByteArrayView password,
    const FixedSaltAndIv &saltAndIv)
{
    const bool large = isLarge(QFileInfo(plainPath).size());
    LockedFileWriter writer(large);
    QString error;
    if (!writer.open(lockedPath, password, saltAndIv.salt, saltAndIv.iv, &error))
        return failed(error);
    return encryptFrom(plainPath, writer, large,
        [&](const char *data, qint64 size, bool) { return writer.write(data, size); });
}

FixedSaltAndIv freshSaltAndIv()
{
    FixedSaltAndIv s;
    strongRandomBytes(s.salt.data(), s.salt.size());
    strongRandomBytes(s.iv.data(), s.iv.size());
    return s;
}

// Decrypts into a temporary file beside plainPath; `sink` gets each
// plaintext chunk (the first one has passed the marker check) and `last`
// once at the end. The target is replaced only when all went well.
template <typename Sink, typename Last>
CipherResult decryptInto(
    const QString &lockedPath, const QString &plainPath, QByteArrayView password, Sink sink, Last last)
{
    LockedFileReader reader;
    QString error;
    if (!reader.open(lockedPath, password, &error))
        return failed(error);
    QSaveFile out(plainPath);
    WriteBack writeBack(reader.large());
    CipherResult result;
    bool first = true;
    for (;;) {
        const std::uint8_t *data = nullptr;
        const qint64 n = reader.next(&data, &error);
        if (n < 0) {
            result = failed(error);
            break;
        }
        if (first) {
            first = false;
            // Judge the password before anything is written.
            if (!startsWithMarkerLine(data, n)) {
                result = wrongPassword();
                break;
            }
            if (!openAtomically(out)) {
                result = failed(cannotWrite(plainPath));
                break;
            }
        }
        if (!sink(out, reinterpret_cast<const char *>(data), n)) {
            result = failed(cannotWrite(plainPath));
            break;
        }
        writeBack.reached(out, out.pos());
        if (n < reader.chunkSize())
            break;
    }
    if (result.ok() && (!last(out) || !writeBack.finish() || !syncBeforeCommit(out) || !out.commit()))
        result = failed(cannotWrite(plainPath));
    return result;
}

bool writeAll(QIODevice &out, const char *data, qint64 size)
{
    return out.write(data, size) == size;
}

CipherResult unlockWith(const QString &lockedPath, const QString &plainPath, QByteArrayView password)
{
    LineNormalizer lines;
    QByteArray normalized;
    // The normalised text begins with the marker and CR LF; that line goes.
    qsizetype skip = kLockMarkerSize + 2;
    auto writeOut = [&](QIODevice &out) {
        const qsizetype drop = std::min(skip, normalized.size());
        skip -= drop;
        const bool ok = writeAll(out, normalized.constData() + drop, normalized.size() - drop);
        normalized.resize(0);
        return ok;
    };
    const CipherResult result = decryptInto(
        lockedPath, plainPath, password,
        [&](QIODevice &out, const char *data, qint64 size) {
            // Room for the most a piece can become (every break doubled) and
            // the last break, so that the array never moves and leaves
            // plaintext behind; it is empty here.
            if (normalized.capacity() < 2 * size + 2) {
                secureWipe(normalized);
                normalized.reserve(2 * size + 2);
            }
            lines.feed(data, size, normalized);
            return writeOut(out);
        },
        [&](QIODevice &out) {
            lines.finish(normalized);
            return writeOut(out);
        });
    secureWipe(normalized);
    return result;
}

// A fresh locked file under a new salt, its marker line written; empty when
// the text may follow. The key is made in open(): the password bytes go here.
std::optional<CipherResult> startLockedNote(
    LockedFileWriter &writer, const QString &lockedPath, const QString &password)
{
    const PasswordBytes pw(password, PasswordBytes::Locking);
    const FixedSaltAndIv saltAndIv = freshSaltAndIv();
    QString error;
    if (!writer.open(lockedPath, pw.utf8(), saltAndIv.salt, saltAndIv.iv, &error))
        return failed(error);
    if (!writer.write(kLockMarker, kLockMarkerSize) || !writer.write("\r\n", 2))
        return failed(writer.lastError());
    return std::nullopt;
}

// One piece of plaintext, its line breaks made CR LF, into the writer.
bool writeNormalized(LockedFileWriter &writer, LineNormalizer &lines, QByteArray &normalized,
    const char *data, qint64 size, bool atEnd)
{
    normalized.resize(0);
    lines.feed(data, size, normalized);
    if (atEnd)
        lines.finish(normalized);
    return writer.write(normalized);
}

} // namespace

CipherResult encryptNoteFile(const QString &plainPath, const QString &lockedPath, const QString &password)
{
    const PasswordBytes pw(password, PasswordBytes::Locking);
    const CipherResult result = encryptRaw(plainPath, lockedPath, pw.utf8(), freshSaltAndIv());
    wipeStackBelow();
    return result;
}

CipherResult encryptNoteFileWith(const QString &plainPath, const QString &lockedPath, const QString &password,
    const FixedSaltAndIv &saltAndIv)
{
    const PasswordBytes pw(password, PasswordBytes::Locking);
    return encryptRaw(plainPath, lockedPath, pw.utf8(), saltAndIv);
}

CipherResult encryptNoteFileWithPasswordBytes(const QString &plainPath, const QString &lockedPath,
    QByteArrayView passwordBytes, const FixedSaltAndIv &saltAndIv)
{
    return encryptRaw(plainPath, lockedPath, passwordBytes, saltAndIv);
}

CipherResult decryptNoteFile(const QString &lockedPath, const QString &plainPath, const QString &password)
{
    if (lockedFileFormat(lockedPath) == LockFormat::Strong)
        return decryptNoteFileStrong(lockedPath, plainPath, password);
    const CipherResult result = withEachSpelling(password, [&](QByteArrayView bytes) {
        return decryptInto(
            lockedPath, plainPath, bytes,
            [](QIODevice &out, const char *data, qint64 size) { return writeAll(out, data, size); },
            [](QIODevice &) { return true; });
    });
    wipeStackBelow();
    return result;
}

CipherResult lockNoteFile(const QString &plainPath, const QString &lockedPath, const QString &password)
{
    const bool large = isLarge(QFileInfo(plainPath).size());
    LockedFileWriter writer(large);
    if (const std::optional<CipherResult> failure = startLockedNote(writer, lockedPath, password))
        return *failure;
    LineNormalizer lines;
    QByteArray normalized;
    normalized.reserve(2 * (large ? kBigRead : kChunk) + 2);
    const CipherResult result
        = encryptFrom(plainPath, writer, large, [&](const char *data, qint64 size, bool atEnd) {
              return writeNormalized(writer, lines, normalized, data, size, atEnd);
          });
    secureWipe(normalized);
    wipeStackBelow();
    return result;
}

CipherResult lockNoteBytes(QByteArrayView plain, const QString &lockedPath, const QString &password)
{
    const bool large = isLarge(plain.size());
    LockedFileWriter writer(large);
    if (const std::optional<CipherResult> failure = startLockedNote(writer, lockedPath, password))
        return *failure;
    QString error;
    LineNormalizer lines;
    QByteArray normalized;
    const qsizetype piece = large ? kBigRead : kChunk;
    normalized.reserve(2 * piece + 2); // never moves, so leaves no plaintext behind
    CipherResult result;
    for (qsizetype from = 0; result.ok() && from <= plain.size(); from += piece) {
        const qsizetype size = std::min(piece, plain.size() - from);
        if (!writeNormalized(
                writer, lines, normalized, plain.data() + from, size, from + size == plain.size()))
            result = failed(writer.lastError());
        if (from + size == plain.size())
            break;
    }
    if (result.ok() && !writer.commit(&error))
        result = failed(error);
    secureWipe(normalized);
    wipeStackBelow();
    return result;
}

CipherResult unlockNoteFile(const QString &lockedPath, const QString &plainPath, const QString &password)
{
    if (lockedFileFormat(lockedPath) == LockFormat::Strong)
        return unlockNoteFileStrong(lockedPath, plainPath, password);
    const CipherResult result = withEachSpelling(
        password, [&](QByteArrayView bytes) { return unlockWith(lockedPath, plainPath, bytes); });
    // See wipeStackBelow: copies of plaintext are left on the stack.
    wipeStackBelow();
    return result;
}

CipherResult unlockCompatibleNoteToBytes(const QString &lockedPath, const QString &password, QByteArray *text)
{
    const CipherResult result = withEachSpelling(password, [&](QByteArrayView bytes) -> CipherResult {
        secureWipe(*text);
        // Every line break may double; the array must never move.
        text->reserve(2 * QFileInfo(lockedPath).size() + 2);
        LockedFileReader reader;
        QString error;
        if (!reader.open(lockedPath, bytes, &error))
            return failed(error);
        LineNormalizer lines;
        bool first = true;
        for (;;) {
            const std::uint8_t *data = nullptr;
            const qint64 n = reader.next(&data, &error);
            if (n < 0)
                return failed(error);
            if (first && !startsWithMarkerLine(data, n))
                return wrongPassword();
            first = false;
            lines.feed(reinterpret_cast<const char *>(data), n, *text);
            if (n < reader.chunkSize())
                break;
        }
        lines.finish(*text);
        // The marker line goes; its bytes moved off the end are wiped.
        const qsizetype drop = kLockMarkerSize + 2;
        const qsizetype keep = text->size() - drop;
        std::memmove(text->data(), text->data() + drop, size_t(keep));
        secureWipe(text->data() + keep, size_t(drop));
        text->resize(keep);
        return {};
    });
    if (!result.ok())
        secureWipe(*text);
    wipeStackBelow();
    return result;
}

bool isPlainTextNotLocked(QByteArrayView head, bool cutShort)
{
    if (head.size() < 16)
        return false;
    qsizetype i = 0;
    while (i < head.size()) {
        const auto c = uchar(head[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f)
                return false;
            ++i;
            continue;
        }
        int more = 0;
        char32_t code = 0;
        char32_t least = 0;
        if ((c & 0xe0) == 0xc0) {
            more = 1, code = c & 0x1f, least = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            more = 2, code = c & 0x0f, least = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + more >= head.size()) {
            // The sequence runs past the bytes given.
            if (!cutShort)
                return false;
            for (qsizetype j = i + 1; j < head.size(); ++j)
                if ((uchar(head[j]) & 0xc0) != 0x80)
                    return false;
            return true;
        }
        for (int j = 1; j <= more; ++j) {
            const auto d = uchar(head[i + j]);
            if ((d & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        // C1 controls do not occur in text either.
        if (code < 0xa0)
            return false;
        i += 1 + more;
    }
    return true;
}
