// A strong locked note file, opened with a fixed password: any bytes decrypt
// or are refused without a crash; a plain file appears only for a whole,
// untouched file and the right password, and then holds the marker line and
// exactly the ciphertext's length; every refusal leaves nothing behind. The
// reader is given small limits, so that a header asking for much memory or
// many passes is refused rather than worked through. A second round fixes
// the header's digest, so that mutations reach the password check and the
// tag behind it.
#include "fuzz_check.h"

#include "core/locking/strong_locked_file.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

const QString kPassword = fuzzPassword();
constexpr StrongLimits kLimits { 256, 2, 2 };

void writeInput(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void openOnce(const QByteArray &bytes)
{
    const QString locked = fuzzScratchDir() + QStringLiteral("/note.qmk");
    const QString plain = fuzzScratchDir() + QStringLiteral("/note.txt");
    writeInput(locked, bytes);

    const CipherResult raw = decryptNoteFileStrong(locked, plain, kPassword, kLimits);
    FUZZ_CHECK(raw.ok() == raw.error.isEmpty());
    if (raw.status == CipherStatus::Damaged)
        FUZZ_CHECK(raw.error == damagedLockedNoteMessage());
    if (raw.ok()) {
        const QByteArray out = fileBytes(plain);
        FUZZ_CHECK(startsLikeStrongLock(bytes));
        FUZZ_CHECK(out.startsWith(kLockMarker));
        FUZZ_CHECK(out.size() == bytes.size() - kStrongHeaderSize - kStrongTagSize);
        QFile::remove(plain);
    }
    FUZZ_CHECK(!QFile::exists(plain));

    const CipherResult unlocked = unlockNoteFileStrong(locked, plain, kPassword, kLimits);
    FUZZ_CHECK(unlocked.status == raw.status);
    FUZZ_CHECK(QFile::exists(plain) == unlocked.ok());
    QFile::remove(plain);

    // The locked file is read, never changed.
    FUZZ_CHECK(fileBytes(locked) == bytes);
    QFile::remove(locked);
    FUZZ_CHECK(fuzzScratchEntries().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    startsLikeStrongLock(bytes);
    openOnce(bytes);
    // The digest covers the 89 bytes before it.
    if (bytes.size() >= kStrongHeaderSize) {
        bytes.replace(89, 32, QCryptographicHash::hash(bytes.left(89), QCryptographicHash::Sha256));
        openOnce(bytes);
    }
    return 0;
}
