#include "core/locking/locked_note_file.h"
#include "core/io/file_messages.h"

#include "core/io/atomic_write.h"
#include "core/locking/haval.h"
#include "core/locking/raw_password_lock.h"
#include "core/locking/secure_wipe.h"
#include "core/text/line_normalizer.h"
#include "core/text/text_codec.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <memory>
#include <optional>

namespace {

// 64 KiB: a read and a write system call per 8 KiB cost a fifth of the
// speed; the bytes written do not depend on it.
constexpr qsizetype kChunk = 65536;
using Chunk = std::array<std::uint8_t, kChunk>;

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

// The bytes a password is hashed as, wiped when they go. Locking uses its
// UTF-8 bytes. A note locked on Windows was keyed with the password's bytes
// in the ANSI code page, so unlocking also has its Windows-1252 bytes (the
// ANSI code page on Windows) when every character has one and they differ.
class PasswordBytes
{
public:
    enum Use
    {
        Locking,
        Unlocking,
    };
    PasswordBytes(const QString &password, Use use)
        : m_utf8(password.toUtf8())
    {
        if (use == Locking)
            return;
        bool ok = false;
        m_legacy = legacyBytes(password, &ok);
        if (!ok || m_legacy == m_utf8)
            secureWipe(m_legacy);
    }
    ~PasswordBytes()
    {
        secureWipe(m_utf8);
        secureWipe(m_legacy);
    }
    PasswordBytes(const PasswordBytes &) = delete;
    PasswordBytes &operator=(const PasswordBytes &) = delete;

    QByteArrayView utf8() const { return m_utf8; }
    bool hasLegacy() const { return !m_legacy.isEmpty(); }
    QByteArrayView legacy() const { return m_legacy; }

private:
    QByteArray m_utf8;
    QByteArray m_legacy;
};

// Runs an unlocking step with the UTF-8 bytes and, when they are judged
// wrong, with the legacy bytes.
template <typename Attempt> CipherResult withEachSpelling(const QString &password, Attempt attempt)
{
    const PasswordBytes pw(password, PasswordBytes::Unlocking);
    CipherResult result = attempt(pw.utf8());
    if (result.status == CipherStatus::WrongPassword && pw.hasLegacy())
        result = attempt(pw.legacy());
    return result;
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

// Takes plaintext in pieces of any size and writes the locked file: salt,
// IV, then the ciphertext in chunks of kChunk bytes, the tail at commit().
class LockedFileWriter
{
public:
    ~LockedFileWriter() { secureWipe(m_buffer); }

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
            const qsizetype take = std::min(size, kChunk - m_fill);
            std::memcpy(m_buffer.data() + m_fill, data, size_t(take));
            m_fill += take;
            data += take;
            size -= take;
            if (m_fill == kChunk && !flush())
                return false;
        }
        return true;
    }
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }

    bool commit(QString *error)
    {
        const qsizetype whole = m_fill & ~qsizetype(7);
        const bool ok = m_cipher->encrypt(m_buffer.data(), size_t(whole))
            && m_cipher->xorTail(m_buffer.data() + whole, size_t(m_fill - whole))
            && writeRaw(m_buffer.data(), m_fill) && syncBeforeCommit(m_file) && m_file.commit();
        m_fill = 0;
        if (!ok)
            *error = lastError();
        return ok;
    }

    QString lastError() const
    {
        return m_cipher->errorString().isEmpty() ? cannotWrite(m_file.fileName()) : m_cipher->errorString();
    }

private:
    bool flush()
    {
        const bool ok
            = m_cipher->encrypt(m_buffer.data(), size_t(m_fill)) && writeRaw(m_buffer.data(), m_fill);
        m_fill = 0;
        return ok;
    }
    bool writeRaw(const std::uint8_t *data, qint64 size)
    {
        return m_file.write(reinterpret_cast<const char *>(data), size) == size;
    }

    QSaveFile m_file; // an uncommitted file is dropped when the writer goes
    std::unique_ptr<BlowfishCbc> m_cipher;
    Chunk m_buffer {};
    qsizetype m_fill = 0;
};

// Reads a locked file and hands out its plaintext in chunks of kChunk bytes.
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
        m_cipher = makeCipher(salt, iv, password);
        if (!m_cipher->ok()) {
            *error = m_cipher->errorString();
            return false;
        }
        return true;
    }

    // Plaintext bytes put into the buffer: 0 at the end, -1 on failure.
    qint64 read(Chunk &buffer, QString *error)
    {
        const qint64 n = readFull(m_file, buffer.data(), kChunk);
        if (n < 0) {
            *error = cannotRead(m_file.fileName());
            return -1;
        }
        // Only the last chunk can be short, so only it can hold a tail.
        const qint64 whole = n & ~qint64(7);
        if (!m_cipher->decrypt(buffer.data(), size_t(whole))
            || !m_cipher->xorTail(buffer.data() + whole, size_t(n - whole))) {
            *error = m_cipher->errorString();
            return -1;
        }
        return n;
    }

private:
    QFile m_file;
    std::unique_ptr<BlowfishCbc> m_cipher;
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
CipherResult encryptFrom(const QString &plainPath, LockedFileWriter &writer, Transform transform)
{
    QFile in(plainPath);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(cannotRead(plainPath));
    Chunk buffer;
    CipherResult result;
    QString error;
    for (;;) {
        const qint64 n = readFull(in, buffer.data(), kChunk);
        if (n < 0) {
            result = failed(cannotRead(plainPath));
            break;
        }
        if (!transform(reinterpret_cast<const char *>(buffer.data()), n, n < kChunk)) {
            result = failed(writer.lastError());
            break;
        }
        if (n < kChunk)
            break;
    }
    secureWipe(buffer);
    if (result.ok() && !writer.commit(&error))
        result = failed(error);
    return result;
}

CipherResult encryptRaw(const QString &plainPath, const QString &lockedPath, QByteArrayView password,
    const FixedSaltAndIv &saltAndIv)
{
    LockedFileWriter writer;
    QString error;
    if (!writer.open(lockedPath, password, saltAndIv.salt, saltAndIv.iv, &error))
        return failed(error);
    return encryptFrom(
        plainPath, writer, [&](const char *data, qint64 size, bool) { return writer.write(data, size); });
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
    Chunk buffer;
    CipherResult result;
    bool first = true;
    for (;;) {
        const qint64 n = reader.read(buffer, &error);
        if (n < 0) {
            result = failed(error);
            break;
        }
        if (first) {
            first = false;
            // Judge the password before anything is written.
            if (!startsWithMarkerLine(buffer.data(), n)) {
                result = wrongPassword();
                break;
            }
            if (!openAtomically(out)) {
                result = failed(cannotWrite(plainPath));
                break;
            }
        }
        if (!sink(out, reinterpret_cast<const char *>(buffer.data()), n)) {
            result = failed(cannotWrite(plainPath));
            break;
        }
        if (n < kChunk)
            break;
    }
    secureWipe(buffer);
    if (result.ok() && (!last(out) || !syncBeforeCommit(out) || !out.commit()))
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
    normalized.reserve(2 * kChunk + 2);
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

} // namespace

CipherResult EncryptNoteFile(const QString &plainPath, const QString &lockedPath, const QString &password)
{
    const PasswordBytes pw(password, PasswordBytes::Locking);
    return encryptRaw(plainPath, lockedPath, pw.utf8(), freshSaltAndIv());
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

CipherResult DecryptNoteFile(const QString &lockedPath, const QString &plainPath, const QString &password)
{
    return withEachSpelling(password, [&](QByteArrayView bytes) {
        return decryptInto(
            lockedPath, plainPath, bytes,
            [](QIODevice &out, const char *data, qint64 size) { return writeAll(out, data, size); },
            [](QIODevice &) { return true; });
    });
}

CipherResult lockNoteFile(const QString &plainPath, const QString &lockedPath, const QString &password)
{
    const PasswordBytes pw(password, PasswordBytes::Locking);
    const FixedSaltAndIv saltAndIv = freshSaltAndIv();
    LockedFileWriter writer;
    QString error;
    if (!writer.open(lockedPath, pw.utf8(), saltAndIv.salt, saltAndIv.iv, &error))
        return failed(error);
    if (!writer.write(kLockMarker, kLockMarkerSize) || !writer.write("\r\n", 2))
        return failed(writer.lastError());
    LineNormalizer lines;
    QByteArray normalized;
    normalized.reserve(2 * kChunk + 2);
    const CipherResult result
        = encryptFrom(plainPath, writer, [&](const char *data, qint64 size, bool atEnd) {
              normalized.resize(0);
              lines.feed(data, size, normalized);
              if (atEnd)
                  lines.finish(normalized);
              return writer.write(normalized);
          });
    secureWipe(normalized);
    return result;
}

CipherResult unlockNoteFile(const QString &lockedPath, const QString &plainPath, const QString &password)
{
    return withEachSpelling(
        password, [&](QByteArrayView bytes) { return unlockWith(lockedPath, plainPath, bytes); });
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
