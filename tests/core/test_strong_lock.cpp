// The strong lock: its two primitives against published answers, the file's
// byte layout against an answer made apart from this code, round trips
// around every boundary, and refusal of every damaged file.
#include "core/exchange/note_exchange.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/note_lock_steps.h"
#include "core/locking/raw_password_lock.h"
#include "core/locking/strong_ciphers.h"
#include "core/locking/strong_locked_file.h"
#include "core/notes/note_kind.h"
#include "core/notes/recovery_file.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include "test_files.h"

namespace {

// Computed apart from this code (Python's cryptography package).
const char kFileUseTag[] = "66c0fa3eb94fdae7f80001fafd2a491383585409935e18743082c4cb98a94b7e"
                           "9d2b8a6fe6393a86507013382bfcf4c0e5cb856966924873b62c935b8c47f285";
// Expected strong file, byte for byte, for the "docs example" row of strongFileKnownAnswers, made
// with the salt and nonce in kFixed. Any change to the header layout, the key derivation or the
// cipher makes the hex comparison there fail.
const char kDocsExample[] = "89514d5354524f4e474c4f434b0d0a1a01000100000000000300000001000102"
                            "030405060708090a0b0c0d0e0fa0a1a2a3a4a5a6a7a8a9aaab7f9a3d377ad3d9"
                            "b32c7754b021f78254cfe1c1254d4a22ede3e664948b0c436ab4cffef469244d"
                            "7f917bdc6ff4145ed55d87b8eb13ec19acb4a5bfa377176b6521aa5dfc6e830b"
                            "161ee3f7a2bdfb24a1c5676baf32d207ba41186440e01f05831d82c68af63f9b";
// Expected strong file for the "cheapest cost" row, made the same way at cost 64, 1, 1. Its length
// must also equal header plus plain text plus tag, which strongFileKnownAnswers checks.
const char kCheapExample[] = "89514d5354524f4e474c4f434b0d0a1a01000000400000000100000001000102"
                             "030405060708090a0b0c0d0e0fa0a1a2a3a4a5a6a7a8a9aaab9d2b8a6fe6393a"
                             "86507013382bfcf4c0e5cb856966924873b62c935b8c47f285bc322b6308fb5f"
                             "aee5e63c0cf0ce74928e7d9fb4db2b17553de30e59b8509ad6e9f5afb3f0ea45"
                             "3077b6bc398e77f892fc53b8e523429407157b44cf0175c52cf3";

// The cheapest cost Argon2id takes with one lane: the file records it, so
// every reader follows.
constexpr Argon2Cost kTestCost { 64, 1, 1 };

// A 16-byte salt and a 12-byte nonce, held fixed so that locking gives the same bytes each time
// and can be compared with the known answers. everyLockDrawsNewSaltAndNonce reads these same
// fields at offsets 29 and 45 of a file.
const StrongSaltAndNonce kFixed { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },
    { 0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xab } };

// Copies a raw byte buffer into a QByteArray so that tags can be compared as hex. The casts exist
// only to fit QByteArray's constructor.
QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Printable note text of n bytes with a CR LF now and then.
QByteArray noteText(qsizetype n)
{
    // Returns an empty array for n of zero, because the loop never runs.
    QByteArray out;
    out.reserve(n);
    // i counts positions, not bytes written, so letters cycle a to z by position. Each position
    // with i % 61 == 60 becomes CR LF when two bytes still fit. Example: for n = 62, positions 0
    // to 59 give 60 letters and position 60 adds CR LF, making 62. For n = 61 the pair does not
    // fit, so position 60 adds 'i' (60 % 26 = 8) instead.
    for (qsizetype i = 0; out.size() < n; ++i) {
        if (i % 61 == 60 && out.size() + 2 <= n)
            out.append("\r\n");
        else
            out.append(char('a' + i % 26));
    }
    return out.left(n);
}

// Plain text as decryptNoteFile gives it back: the marker line, then the body. The round trips
// count the marker and its CR LF as 10 bytes.
QByteArray marked(const QByteArray &body)
{
    return QByteArray(kLockMarker) + "\r\n" + body;
}

// A small strong file of the text under "pw", at the test cost.
QByteArray smallStrongFile(const QString &folder, const QByteArray &text)
{
    // Uses one fixed name and removes the file after reading it, so repeated calls in one folder
    // never meet an old file. Callers check for the empty result that a failed lock returns.
    const QString path = folder + "/made.qmk";
    const CipherResult r = lockNoteBytesStrong(text, path, "pw", kTestCost);
    if (!r.ok())
        return QByteArray();
    const QByteArray out = readFile(path);
    QFile::remove(path);
    return out;
}

} // namespace

// Each slot named X_data fills the rows that QtTest feeds, one at a time, to the slot X through
// QFETCH.
class TestStrongLock : public QObject
{
    Q_OBJECT

private slots:
    // --- The primitives ---

    void argon2idKnownAnswers_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QByteArray>("associated");
        QTest::addColumn<uint>("memoryKiB");
        QTest::addColumn<uint>("passes");
        QTest::addColumn<uint>("lanes");
        QTest::addColumn<QByteArray>("tag");
        // RFC 9106, section 5.3: the secret and associated data go through
        // the library's key and ad arguments.
        QTest::newRow("RFC 9106 Argon2id") << QByteArray(32, 0x01) << QByteArray(16, 0x02)
                                           << QByteArray(8, 0x03) << QByteArray(12, 0x04) << 32u << 3u << 4u
                                           << QByteArray::fromHex("0d640df58d78766c08c037a34a8b53c9"
                                                                  "d01ef0452d75b65eb52520e96b01e659");
        // As the strong file derives: no secret, no associated data, 64
        // bytes. The answer was computed with another implementation (the
        // Python cryptography package's Argon2id).
        QTest::newRow("file's use, 64 KiB")
            << QByteArray("password") << QByteArray::fromHex("009e604a6e419cd6a010ed980eea3d8a")
            << QByteArray() << QByteArray() << 64u << 1u << 1u << QByteArray::fromHex(kFileUseTag);
    }
    // The output buffer is sized from the expected tag, so each row sets the length derived: 32
    // bytes for the RFC row and 64 for the file's row. The error text is printed only if
    // derivation fails.
    void argon2idKnownAnswers()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(QByteArray, secret);
        QFETCH(QByteArray, associated);
        QFETCH(uint, memoryKiB);
        QFETCH(uint, passes);
        QFETCH(uint, lanes);
        QFETCH(QByteArray, tag);
        QByteArray out(tag.size(), '\0');
        QString error;
        // The cost is passed in the same order as kTestCost: memory in KiB, passes, lanes.
        QVERIFY2(deriveArgon2id({ memoryKiB, passes, lanes }, password, salt, secret, associated,
                     reinterpret_cast<std::uint8_t *>(out.data()), size_t(out.size()), &error),
            qPrintable(error));
        QCOMPARE(out.toHex(), tag.toHex());
    }

    void aesGcmKnownAnswers_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("nonce");
        QTest::addColumn<QByteArray>("associated");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        QTest::addColumn<QByteArray>("tag");
        // McGrew and Viega, "The Galois/Counter Mode of Operation", test
        // cases 13 to 16 (AES-256).
        const QByteArray zeroKey(32, '\0');
        // Cases 15 and 16 share this key, nonce and plain text. Case 16 uses only the first 60
        // bytes, so its last block holds 12 bytes (60 = 3 × 16 + 12).
        const QByteArray key
            = QByteArray::fromHex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
        const QByteArray nonce = QByteArray::fromHex("cafebabefacedbaddecaf888");
        const QByteArray plain
            = QByteArray::fromHex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                                  "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255");
        const QByteArray cipher
            = QByteArray::fromHex("522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
                                  "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad");
        // With empty plain text the piece loops never run, so only the tag over nothing is
        // checked.
        QTest::newRow("case 13: nothing")
            << zeroKey << QByteArray(12, '\0') << QByteArray() << QByteArray() << QByteArray()
            << QByteArray::fromHex("530f8afbc74536b9a963b4f1c4cb738b");
        QTest::newRow("case 14: one zero block")
            << zeroKey << QByteArray(12, '\0') << QByteArray() << QByteArray(16, '\0')
            << QByteArray::fromHex("cea7403d4d606b6e074ec5d3baf39d18")
            << QByteArray::fromHex("d0d1c8a799996bf0265b98b5d48ab919");
        QTest::newRow("case 15: four blocks") << key << nonce << QByteArray() << plain << cipher
                                              << QByteArray::fromHex("b094dac5d93471bdec1a502270e3cc6c");
        QTest::newRow("case 16: associated data, a part block")
            << key << nonce << QByteArray::fromHex("feedfacedeadbeeffeedfacedeadbeefabaddad2")
            << plain.left(60) << cipher.left(60) << QByteArray::fromHex("76fc6ece0f4e1768cddf8853bb2d551b");
    }
    // Enciphers in place, piece by piece, and checks that any split gives the same cipher text and
    // tag. Example: case 16 with pieces of 7 runs eight pieces of 7 and then min(7, 60 − 56) = 4.
    void aesGcmKnownAnswers()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, nonce);
        QFETCH(QByteArray, associated);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        QFETCH(QByteArray, tag);
        AesGcm::Key k;
        // AesGcm::Key is filled from the row's key; every row here supplies 32 bytes.
        std::memcpy(k.data(), key.constData(), 32);
        // In pieces of every awkward size, as a file is ciphered chunk by chunk.
        for (const qsizetype piece : { qsizetype(1), qsizetype(7), qsizetype(16), qsizetype(64) }) {
            // A new AesGcm is made for each piece size, because ciphering moves the object's
            // stream forward.
            AesGcm gcm(k, nonce, associated);
            QVERIFY2(gcm.ok(), qPrintable(gcm.errorString()));
            QByteArray data = plain;
            for (qsizetype from = 0; from < data.size(); from += piece)
                QVERIFY(gcm.encrypt(reinterpret_cast<std::uint8_t *>(data.data()) + from,
                    size_t(std::min(piece, data.size() - from))));
            AesGcm::Tag t;
            QVERIFY(gcm.tag(&t));
            QCOMPARE(data.toHex(), cipher.toHex());
            QCOMPARE(bytes(t.data(), t.size()).toHex(), tag.toHex());

            // Deciphering uses a second object with the same key, nonce and associated data. The
            // tag can only be checked after all the data has gone through.
            AesGcm open(k, nonce, associated);
            QVERIFY(open.decrypt(reinterpret_cast<std::uint8_t *>(data.data()), size_t(data.size())));
            QCOMPARE(data.toHex(), plain.toHex());
            QVERIFY(open.tagMatches(t));
            // Once more after a restart, and a changed tag refused.
            QVERIFY(open.restart());
            data = cipher;
            QVERIFY(open.decrypt(reinterpret_cast<std::uint8_t *>(data.data()), size_t(data.size())));
            t[5] ^= 0x10;
            QVERIFY(!open.tagMatches(t));
            QVERIFY(open.ok());
        }
    }

    // --- The file's layout ---

    void strongFileKnownAnswers_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<uint>("memoryKiB");
        QTest::addColumn<uint>("passes");
        QTest::addColumn<uint>("lanes");
        QTest::addColumn<QByteArray>("file");
        // Made with Python's cryptography package from the layout in
        // docs/formats.md; the first is the example printed there, at the
        // program's own cost.
        QTest::newRow("docs example") << "correct horse" << QByteArray("QMLOCKED\r\nMilk\r\nBread\r\n")
                                      << 65536u << 3u << 1u << QByteArray::fromHex(kDocsExample);
        QTest::newRow("cheapest cost") << "password" << QByteArray("QMLOCKED\r\nHello\r\n") << 64u << 1u << 1u
                                       << QByteArray::fromHex(kCheapExample);
    }
    // Writes the plain text to a file, locks it with the fixed salt and nonce, and compares hex so
    // a failure shows where the bytes differ. The size check holds because GCM adds no padding:
    // the file is header, then exactly as many cipher bytes as plain bytes, then the tag.
    void strongFileKnownAnswers()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, plain);
        QFETCH(uint, memoryKiB);
        QFETCH(uint, passes);
        QFETCH(uint, lanes);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        writeFile(dir.filePath("plain"), plain);
        const CipherResult r = encryptNoteFileStrongWith(
            dir.filePath("plain"), dir.filePath("n.qmk"), password, { memoryKiB, passes, lanes }, kFixed);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(readFile(dir.filePath("n.qmk")).toHex(), file.toHex());
        QCOMPARE(file.size(), kStrongHeaderSize + plain.size() + kStrongTagSize);
        // And back, picked by its first bytes.
        QCOMPARE(lockedFileFormat(dir.filePath("n.qmk")), LockFormat::Strong);
        // decryptNoteFile returns the plain bytes as stored, marker line included, so they must
        // equal what was written.
        const CipherResult back = decryptNoteFile(dir.filePath("n.qmk"), dir.filePath("back"), password);
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(readFile(dir.filePath("back")), plain);
    }

    // lockNoteFiles is given no cost, so the header records the program's own. The 13 bytes after
    // the 16-byte magic are one version byte and three 4-byte fields. The body "milk\nbread" (10
    // bytes) is stored as "milk\r\nbread\r\n" (13 bytes), after the 10-byte marker line.
    void programLocksAtItsOwnCost()
    {
        QTemporaryDir dir;
        writeFile(noteTextPath(dir.path(), "N"), "milk\nbread");
        const CipherResult r = lockNoteFiles(dir.path(), "N", "pw", LockFormat::Strong);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(filesIn(dir.path()), QStringList { "N.qmk" });
        const QByteArray file = readFile(noteLockedPath(dir.path(), "N"));
        QCOMPARE(file.left(16), QByteArray(kStrongLockMagic));
        // Version 1, 64 MiB, 3 passes, 1 lane, big-endian.
        QCOMPARE(file.mid(16, 13).toHex(), QByteArray("01000100000000000300000001"));
        QCOMPARE(file.size(), kStrongHeaderSize + 10 + 13 + kStrongTagSize);

        // A wrong password must leave the locked file alone. The right one replaces N.qmk by
        // N.txt.
        QCOMPARE(unlockNoteFiles(dir.path(), "N", "nope").status, CipherStatus::WrongPassword);
        QCOMPARE(filesIn(dir.path()), QStringList { "N.qmk" });
        const CipherResult back = unlockNoteFiles(dir.path(), "N", "pw");
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(filesIn(dir.path()), QStringList { "N.txt" });
        QCOMPARE(readFile(noteTextPath(dir.path(), "N")), QByteArray("milk\r\nbread\r\n"));
    }

    // Same text, same password, same cost. Only the salt (16 bytes at offset 29) and the nonce (12
    // bytes at offset 45) are compared, because the 29 bytes before them are magic and cost and
    // match by design.
    void everyLockDrawsNewSaltAndNonce()
    {
        QTemporaryDir dir;
        const QByteArray a = smallStrongFile(dir.path(), "same");
        const QByteArray b = smallStrongFile(dir.path(), "same");
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QVERIFY(a.mid(29, 16) != b.mid(29, 16));
        QVERIFY(a.mid(45, 12) != b.mid(45, 12));
    }

    // --- Round trips ---

    void roundTrips_data()
    {
        // Each size is the length of the note text, and each is run twice: locked from memory and
        // locked from a file. chunk − 10 = 65526 bytes of text plus the 10-byte marker line gives
        // 65536 bytes of plain text, before any final CR LF. The − 11 and − 9 rows sit one byte
        // either side of that.
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("fromFile");
        const qsizetype chunk = 65536;
        const qsizetype big = kLockedNoteThreadedFrom;
        // Around the AES block, the reading chunk and the size where the
        // large buffers begin; the text after the 10-byte marker line.
        for (const qsizetype n : { qsizetype(0), qsizetype(1), qsizetype(15), qsizetype(16), qsizetype(17),
                 chunk - 11, chunk - 10, chunk - 9, big - 11, big - 10, big + 17, 3 * big + 5 }) {
            // %lld needs a qlonglong, whatever the width of qsizetype.
            QTest::addRow("%lld bytes from memory", qlonglong(n)) << n << false;
            QTest::addRow("%lld bytes from a file", qlonglong(n)) << n << true;
        }
    }
    // Each locked file is read back three ways. unlockNoteFile and unlockNoteToBytes drop the
    // marker line; decryptNoteFile keeps it.
    void roundTrips()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, fromFile);
        QTemporaryDir dir;
        const QByteArray text = noteText(size);
        const QString locked = dir.filePath("n.qmk");
        CipherResult r;
        if (fromFile) {
            writeFile(dir.filePath("n.txt"), text);
            r = lockNoteFileStrong(dir.filePath("n.txt"), locked, "pw", kTestCost);
        } else {
            r = lockNoteBytesStrong(text, locked, "pw", kTestCost);
        }
        QVERIFY2(r.ok(), qPrintable(r.error));
        // The text is noteText's, already in CR LF lines, save the last.
        QByteArray lines = text;
        // Locking ends a non-empty text with CR LF if it lacks one. Empty text stays empty, so its
        // file is header, 10 marker bytes and tag.
        if (!lines.isEmpty() && !lines.endsWith("\r\n"))
            lines.append("\r\n");
        // The file grows by exactly the 10-byte marker line and the line endings added; nothing
        // else is padded.
        QCOMPARE(QFileInfo(locked).size(), kStrongHeaderSize + 10 + lines.size() + kStrongTagSize);

        r = unlockNoteFile(locked, dir.filePath("out.txt"), "pw");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(readFile(dir.filePath("out.txt")) == lines);
        r = decryptNoteFile(locked, dir.filePath("raw.txt"), "pw");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(readFile(dir.filePath("raw.txt")) == marked(lines));
        QByteArray inMemory;
        r = unlockNoteToBytes(locked, "pw", &inMemory);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(inMemory == lines);
    }

    void unlockToBytesTakesBothFormats_data()
    {
        QTest::addColumn<bool>("strong");
        QTest::newRow("compatible") << false;
        QTest::newRow("strong") << true;
    }
    // The input mixes a lone LF, a lone CR and a missing last ending. Unlocking must return all of
    // them as CR LF, with a final CR LF, for both formats.
    void unlockToBytesTakesBothFormats()
    {
        QFETCH(bool, strong);
        QTemporaryDir dir;
        writeFile(dir.filePath("n.txt"), "one\ntwo\rthree");
        const QString locked = dir.filePath("n.qmk");
        QVERIFY(strong ? lockNoteFileStrong(dir.filePath("n.txt"), locked, "pw", kTestCost).ok()
                       : lockNoteFile(dir.filePath("n.txt"), locked, "pw").ok());
        QCOMPARE(lockedFileFormat(locked), strong ? LockFormat::Strong : LockFormat::Compatible);
        // Filled first so that the test shows a wrong password clears the output instead of
        // leaving old bytes in it.
        QByteArray text = "left over";
        QCOMPARE(unlockNoteToBytes(locked, "wrong", &text).status, CipherStatus::WrongPassword);
        QVERIFY(text.isEmpty());
        const CipherResult r = unlockNoteToBytes(locked, "pw", &text);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(text, QByteArray("one\r\ntwo\r\nthree\r\n"));
    }

    // Export and import carry either format's bytes as they are.
    void exchangeCarriesTheBytes()
    {
        // Strong.qmk is made directly; Weak is locked by lockNoteFiles at its default format.
        // After export and import into another folder, both files must match their originals byte
        // for byte, and the strong one must still unlock there.
        QTemporaryDir from;
        QTemporaryDir to;
        QVERIFY(lockNoteBytesStrong("strong text", from.filePath("Strong.qmk"), "pw", kTestCost).ok());
        writeFile(from.filePath("Weak.txt"), "weak text");
        QVERIFY(lockNoteFiles(from.path(), "Weak", "pw").ok());
        const QStringList names { "Strong", "Weak" };
        const QString qmx = from.filePath("x.qmx");
        QVERIFY(exportNoteFiles(qmx, from.path(), names).ok());
        QStringList list;
        const ImportResult r = importNoteFiles(qmx, to.path(), list, names, false);
        QVERIFY2(r.ok(), qPrintable(r.error));
        for (const QString &name : names)
            QCOMPARE(readFile(to.filePath(name + ".qmk")), readFile(from.filePath(name + ".qmk")));
        QCOMPARE(lockedFileFormat(to.filePath("Strong.qmk")), LockFormat::Strong);
        QVERIFY(unlockNoteFiles(to.path(), "Strong", "pw").ok());
        QCOMPARE(readFile(to.filePath("Strong.txt")), QByteArray("strong text\r\n"));
    }

    // A note unlocked with autolock whose save failed is kept locked in the
    // format it came in.
    void recoveryFileKeepsTheFormat_data()
    {
        QTest::addColumn<bool>("strong");
        QTest::newRow("compatible") << false;
        QTest::newRow("strong") << true;
    }
    void recoveryFileKeepsTheFormat()
    {
        QFETCH(bool, strong);
        QTemporaryDir dir;
        const LockFormat format = strong ? LockFormat::Strong : LockFormat::Compatible;
        // An empty path means the recovery file was not written. The date only feeds the call. The
        // format read back must be the one requested, and the text comes back with a final CR LF.
        const QString path = writeLockedRecoveryFile(
            { dir.path() }, "N", "kept text", "pw", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), format);
        QVERIFY(!path.isEmpty());
        QCOMPARE(lockedFileFormat(path), format);
        QByteArray text;
        const CipherResult r = unlockNoteToBytes(path, "pw", &text);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(text, QByteArray("kept text\r\n"));
    }

    // --- Damage ---

    void everyCutIsDamage()
    {
        // Writes every prefix from 1 byte up to one byte short of the whole, and reads each with
        // both unlockNoteFile and decryptNoteFile. Each must report Damaged with the exact message
        // and leave no output file. Prefixes shorter than the 16-byte magic still count as strong
        // files, because a cut start of the magic is recognised (see magicRecognised).
        QTemporaryDir dir;
        const QByteArray file = smallStrongFile(dir.path(), "milk\r\nbread");
        QVERIFY(!file.isEmpty());
        // An empty file is no strong file, nor any other locked note.
        for (qsizetype keep = 1; keep < file.size(); ++keep) {
            writeFile(dir.filePath("n.qmk"), file.left(keep));
            for (const bool raw : { false, true }) {
                const CipherResult r = raw ? decryptNoteFile(dir.filePath("n.qmk"), dir.filePath("out"), "pw")
                                           : unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("out"), "pw");
                QVERIFY2(r.status == CipherStatus::Damaged, qPrintable(QString::number(keep)));
                QCOMPARE(r.error, QStringLiteral("The locked note is damaged."));
                QCOMPARE(filesIn(dir.path()), QStringList { "n.qmk" });
            }
        }
    }

    void everyFlippedByteIsDamage_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("lowest bit") << 0x01;
        QTest::newRow("highest bit") << 0x80;
        QTest::newRow("all bits") << 0xff;
    }
    // Flips each byte in turn with each mask. One changed byte leaves the magic recognised, since
    // up to four may differ, so even a damaged magic reads as a strong file. A header byte changed
    // without remaking the digest must give Damaged, whereas headersBeyondTheLimits remakes the
    // digest and expects Failed.
    void everyFlippedByteIsDamage()
    {
        QFETCH(int, mask);
        QTemporaryDir dir;
        const QByteArray file = smallStrongFile(dir.path(), "milk\r\nbread");
        QVERIFY(!file.isEmpty());
        for (qsizetype at = 0; at < file.size(); ++at) {
            QByteArray changed = file;
            changed[at] = char(changed[at] ^ mask);
            writeFile(dir.filePath("n.qmk"), changed);
            const CipherResult r = unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("out"), "pw");
            QVERIFY2(r.status == CipherStatus::Damaged, qPrintable(QStringLiteral("byte %1").arg(at)));
            QCOMPARE(r.error, QStringLiteral("The locked note is damaged."));
            QCOMPARE(filesIn(dir.path()), QStringList { "n.qmk" });
        }
    }

    void damageInLargeFileWritesNothing_data()
    {
        QTest::addColumn<qsizetype>("at"); // from the end; the tag is the last 16 bytes
        QTest::newRow("tag") << qsizetype(3);
        QTest::newRow("last chunk") << qsizetype(40);
        QTest::newRow("first chunk") << qsizetype(-1);
    }
    // at counts bytes back from the end; −1 picks the byte 100 past the header. The note is longer
    // than kLockedNoteThreadedFrom. The output file is filled with "kept" beforehand, and it must
    // be left unchanged even when the damage is found only in the last chunk or the tag.
    void damageInLargeFileWritesNothing()
    {
        QFETCH(qsizetype, at);
        QTemporaryDir dir;
        const QString locked = dir.filePath("n.qmk");
        QVERIFY(lockNoteBytesStrong(noteText(kLockedNoteThreadedFrom + 1000), locked, "pw", kTestCost).ok());
        QByteArray file = readFile(locked);
        const qsizetype offset = at < 0 ? kStrongHeaderSize + 100 : file.size() - at;
        file[offset] = char(file[offset] ^ 0x04);
        writeFile(locked, file);
        writeFile(dir.filePath("out.txt"), "kept");
        const CipherResult r = unlockNoteFile(locked, dir.filePath("out.txt"), "pw");
        QCOMPARE(r.status, CipherStatus::Damaged);
        QCOMPARE(readFile(dir.filePath("out.txt")), QByteArray("kept"));
        QCOMPARE(filesIn(dir.path()), (QStringList { "n.qmk", "out.txt" }));
    }

    // Tries a wholly different password, one that differs only in case, and the empty one. Each
    // must be reported as WrongPassword, not Damaged, and the output file must stay as it was.
    void wrongPasswordIsToldApart()
    {
        QTemporaryDir dir;
        const QString locked = dir.filePath("n.qmk");
        QVERIFY(lockNoteBytesStrong("secret", locked, "right", kTestCost).ok());
        writeFile(dir.filePath("out.txt"), "kept");
        for (const QString &wrong :
            { QStringLiteral("wrong"), QStringLiteral("Right"), QStringLiteral("") }) {
            const CipherResult r = unlockNoteFile(locked, dir.filePath("out.txt"), wrong);
            QVERIFY2(r.status == CipherStatus::WrongPassword, qPrintable(r.error));
        }
        QCOMPARE(readFile(dir.filePath("out.txt")), QByteArray("kept"));
    }

    // A sound header that asks for more than a reader gives, or for a
    // version not known: refused with a message before any work is done.
    void headersBeyondTheLimits_data()
    {
        // The header holds the version byte at 16, then memory in KiB at 17, passes at 21 and
        // lanes at 25, each big-endian. 8 GiB is 8 × 1024 × 1024 KiB. Argon2 needs at least 8 KiB
        // per lane, so 7 KiB falls short for the single lane of kTestCost.
        QTest::addColumn<int>("field"); // offset of the 4-byte value to set; 16 sets the version byte
        QTest::addColumn<uint>("value");
        QTest::newRow("unknown version") << 16 << 2u;
        QTest::newRow("8 GiB") << 17 << 8u * 1024 * 1024;
        QTest::newRow("less memory than the lanes need") << 17 << 7u;
        QTest::newRow("a million passes") << 21 << 1000000u;
        QTest::newRow("no passes") << 21 << 0u;
        QTest::newRow("no lanes") << 25 << 0u;
        QTest::newRow("a thousand lanes") << 25 << 1000u;
    }
    // The value is written high byte first: i = 0 shifts by 24. Example: 1000 = 0x000003e8 is
    // written as 00 00 03 e8. The SHA-256 digest over the first 89 bytes, stored at offset 89, is
    // then remade. The read must fail with Failed, name the file in its message, and create no
    // output.
    void headersBeyondTheLimits()
    {
        QFETCH(int, field);
        QFETCH(uint, value);
        QTemporaryDir dir;
        QByteArray file = smallStrongFile(dir.path(), "text");
        if (field == 16) {
            file[16] = char(value);
        } else {
            for (int i = 0; i < 4; ++i)
                file[field + i] = char(value >> (24 - 8 * i));
        }
        // Its digest made right again: the header is sound, only unwelcome.
        file.replace(89, 32, QCryptographicHash::hash(file.left(89), QCryptographicHash::Sha256));
        writeFile(dir.filePath("n.qmk"), file);
        const CipherResult r = unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("out"), "pw");
        QCOMPARE(r.status, CipherStatus::Failed);
        QVERIFY(r.error.contains(dir.filePath("n.qmk")));
        QVERIFY(!QFile::exists(dir.filePath("out")));
    }

    // --- Telling the formats apart ---

    // A compatible file begins with its random salt and IV; one that begins
    // like the magic is still read as compatible unless it comes within a
    // few bytes of all 16.
    void compatibleFilesThatBeginLikeTheMagic_data()
    {
        // Each row copies the first fromMagic bytes of the magic into the salt and IV; the
        // remaining bytes become 0x30 + i. The last `changed` of the copied bytes are then XORed
        // with 0x55. "all 16, 5 changed" thus leaves 11 bytes matching, one more than the
        // five-byte difference that magicRecognised already rejects.
        QTest::addColumn<int>("fromMagic"); // leading bytes of salt and IV taken from the magic
        QTest::addColumn<int>("changed"); // of those, how many then changed (from the last)
        for (int n = 1; n <= 8; ++n)
            QTest::addRow("salt's first %d", n) << n << 0;
        QTest::newRow("salt and 3 bytes of IV") << 11 << 0;
        QTest::newRow("all 16, 5 changed") << 16 << 5;
    }
    void compatibleFilesThatBeginLikeTheMagic()
    {
        QFETCH(int, fromMagic);
        QFETCH(int, changed);
        // The first 8 bytes become the salt and the next 8 the IV. The compatible locker writes
        // them as the file's first 16 bytes, as checked after it runs.
        std::array<std::uint8_t, 16> start;
        for (int i = 0; i < 16; ++i)
            start[size_t(i)] = i < fromMagic ? std::uint8_t(kStrongLockMagic[i]) : std::uint8_t(0x30 + i);
        for (int i = 0; i < changed; ++i)
            start[size_t(fromMagic - 1 - i)] ^= 0x55;
        FixedSaltAndIv saltAndIv;
        std::memcpy(saltAndIv.salt.data(), start.data(), 8);
        std::memcpy(saltAndIv.iv.data(), start.data() + 8, 8);
        QTemporaryDir dir;
        writeFile(dir.filePath("n.txt"), marked("milk\r\n"));
        QVERIFY(encryptNoteFileWith(dir.filePath("n.txt"), dir.filePath("n.qmk"), "pw", saltAndIv).ok());
        QCOMPARE(readFile(dir.filePath("n.qmk")).left(16), bytes(start.data(), 16));
        QCOMPARE(lockedFileFormat(dir.filePath("n.qmk")), LockFormat::Compatible);
        const CipherResult r = unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("out.txt"), "pw");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(readFile(dir.filePath("out.txt")), QByteArray("milk\r\n"));
    }

    // Bytes are changed by XOR with 0x20. Four changed positions must still be taken as the magic;
    // a fifth, at position 2, must not.
    void magicRecognised_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("strong");
        const QByteArray magic(kStrongLockMagic);
        QByteArray fourChanged = magic;
        for (int i : { 0, 5, 9, 15 })
            fourChanged[i] = char(fourChanged[i] ^ 0x20);
        QByteArray fiveChanged = fourChanged;
        fiveChanged[2] = char(fiveChanged[2] ^ 0x20);
        QTest::newRow("the magic") << magic + "more" << true;
        QTest::newRow("cut inside it") << magic.left(7) << true;
        QTest::newRow("four bytes changed") << fourChanged << true;
        QTest::newRow("five bytes changed") << fiveChanged << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("short, not its start") << QByteArray("\x89QX") << false;
        QTest::newRow("plain text") << QByteArray("QMSTRONGLOCK is a word") << false;
    }
    // The plain-text check runs only on strong heads of at least 16 bytes.
    void magicRecognised()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, strong);
        QCOMPARE(startsLikeStrongLock(head), strong);
        // Nor is a strong file ever taken for plain text.
        if (strong && head.size() >= 16)
            QVERIFY(!isPlainTextNotLocked(head, false));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStrongLock)
#include "test_strong_lock.moc"
