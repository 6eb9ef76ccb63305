// A locked note file of either format, opened with a fixed password: any bytes decrypt or are
// refused without a crash; a plain file appears only for the right password
// and then begins with the marker line; a refusal leaves nothing behind (no
// temporary file that could hold plain text).
#include "fuzz_check.h"

#include "core/locking/locked_note_file.h"
#include "core/locking/strong_locked_file.h"

#include <QFile>

namespace {

const QString kPassword = fuzzPassword();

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString locked = fuzzScratchDir() + QStringLiteral("/note.qmk");
    const QString plain = fuzzScratchDir() + QStringLiteral("/note.txt");
    writeInput(locked, bytes);

    isPlainTextNotLocked(
        QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 64)), bytes.size() > 64);

    const CipherResult raw = decryptNoteFile(locked, plain, kPassword);
    FUZZ_CHECK(raw.ok() == raw.error.isEmpty());
    if (raw.ok()) {
        const QByteArray out = fileBytes(plain);
        FUZZ_CHECK(out.startsWith(kLockMarker));
        // Either format: the strong one by its first bytes.
        const qsizetype overhead = startsLikeStrongLock(bytes) ? kStrongHeaderSize + kStrongTagSize : 16;
        FUZZ_CHECK(out.size() == bytes.size() - overhead);
        QFile::remove(plain);
    }
    FUZZ_CHECK(!QFile::exists(plain));

    const CipherResult unlocked = unlockNoteFile(locked, plain, kPassword);
    FUZZ_CHECK(unlocked.ok() == raw.ok());
    if (!unlocked.ok())
        FUZZ_CHECK(!QFile::exists(plain));
    QFile::remove(plain);

    // The locked file is read, never changed.
    FUZZ_CHECK(fileBytes(locked) == bytes);
    QFile::remove(locked);
    FUZZ_CHECK(fuzzScratchEntries().isEmpty());
    return 0;
}
