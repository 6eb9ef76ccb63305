// Locked notes: the HAVAL variant, the Blowfish block convention, the byte
// layout of locked files, the marker line and the lock/unlock file steps.
#include "core/locking/blowfish_cbc.h"
#include "core/locking/haval.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/note_lock_steps.h"
#include "core/locking/raw_password_lock.h"
#include "core/locking/secure_wipe.h"
#include "core/notes/note_kind.h"
#include "core/text/line_normalizer.h"
#include "core/text/lines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include "test_files.h"

namespace {

// Qt Test cases that pin down note locking, from its primitives to whole files. The primitives are
// secure wiping of password text, the check that a file is plain text rather than a locked note,
// HAVAL-256 under two completion bytes, Blowfish in CBC with a short tail, and streaming line
// normalization. As these tests require, a locked file is 8 salt bytes and 8 IV bytes, then
// ciphertext exactly as long as the plaintext, keyed by HAVAL over salt then password. Whole
// 8-byte blocks are chained and any last shorter piece goes through xorTail. lockNoteFile and
// lockNoteBytes normalize lines and prefix a 10-byte marker line; unlockNoteFile judges the
// password by that marker and strips it, decryptNoteFile keeps it, and encryptNoteFileWith
// encrypts the bytes as given with a fixed salt and IV. The helpers here build inputs and
// cbcInOnePass, the one-call reference encryption that streamed and threaded output must equal.
QByteArray hex(const Haval256::Digest &d)
{
    // toHex gives lowercase hex, matching the digest literals the tests compare against.
    return QByteArray(reinterpret_cast<const char *>(d.data()), qsizetype(d.size())).toHex();
}

// Bytes (i * 7 + 3) mod 256: every byte value, no runs.
QByteArray pattern(qsizetype n)
{
    // Qt::Uninitialized skips filling, since the loop writes every byte.
    QByteArray out(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char((i * 7 + 3) % 256);
    return out;
}

// Printable note text of n bytes with a CR LF now and then.
QByteArray noteText(qsizetype n)
{
    QByteArray out;
    out.reserve(n);
    // The loop runs on out.size(), not on i, because a break adds two bytes in one step. When i %
    // 61 == 60 and two bytes still fit, a CR LF goes in, so the first break sits at bytes 60 and
    // 61; otherwise a letter is added, so the size never passes n.
    for (qsizetype i = 0; out.size() < n; ++i) {
        if (i % 61 == 60 && out.size() + 2 <= n)
            out.append("\r\n");
        else
            out.append(char('a' + i % 26));
    }
    return out.left(n);
}

QByteArray marked(const QByteArray &body)
{
    // The marker line as locking prefixes it; used both to build plaintext for
    // encryptNoteFileWith, which adds nothing, and to state what decryptNoteFile returns.
    return QByteArray(kLockMarker) + "\r\n" + body;
}

// A fixed salt and IV make encryptNoteFileWith reproducible, so whole files can be compared with
// known bytes; every such file begins with these 16 bytes.
const FixedSaltAndIv kFixed { { 1, 2, 3, 4, 5, 6, 7, 8 },
    { 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7 } };

// Blowfish CBC over the whole of `bytes` in one call, the tail by the
// format's rule, keyed as locked notes are: what the streaming code must
// give, however it cuts the bytes up and over however many threads.
QByteArray cbcInOnePass(QByteArray bytes, const QByteArray &saltAndIv, QByteArrayView password, bool encrypt)
{
    // The key is derived the way the format does it: HAVAL over the 8 salt bytes, then the
    // password bytes. The default Haval256 object uses the locked-note completion, as the "abc"
    // check in havalPiecewiseEqualsWhole shows.
    Haval256 hash;
    hash.update(saltAndIv.left(8));
    hash.update(password);
    Haval256::Digest key = hash.finish();
    BlowfishCbc::Block iv;
    // Bytes 8 to 15 of saltAndIv are the IV.
    std::memcpy(iv.data(), saltAndIv.constData() + 8, 8);
    BlowfishCbc bf(key.data(), key.size(), iv);
    auto *p = reinterpret_cast<std::uint8_t *>(bytes.data());
    // Rounds down to whole blocks: a size of 21 gives 16 chained bytes and a tail of 5.
    const size_t whole = size_t(bytes.size()) & ~size_t(7);
    const bool ok = (encrypt ? bf.encrypt(p, whole) : bf.decrypt(p, whole))
        && bf.xorTail(p + whole, size_t(bytes.size()) - whole);
    // A failure yields a fixed string, so a mismatch shows up in the comparison rather than as bad
    // bytes being trusted.
    return ok ? bytes : QByteArray("<failed>");
}

QByteArray fixedSaltAndIv()
{
    // The 16-byte head, salt then IV, that every file locked with kFixed begins with.
    return QByteArray(reinterpret_cast<const char *>(kFixed.salt.data()), 8)
        + QByteArray(reinterpret_cast<const char *>(kFixed.iv.data()), 8);
}

} // namespace

// Private slots are the test cases; a slot with a _data partner runs once per row of that partner.
class TestLocking : public QObject
{
    Q_OBJECT

private slots:
    // A password taken from an edit shares the edit's buffer: wiping the copy
    // wipes what both held. A literal is left alone (it is read-only memory).
    void wipingTextReachesSharedCopies_data()
    {
        QTest::addColumn<bool>("literal");
        QTest::newRow("typed text") << false;
        QTest::newRow("literal") << true;
    }
    void wipingTextReachesSharedCopies()
    {
        QFETCH(bool, literal);
        // "sec" + "ret" builds its data at run time, while QStringLiteral points at static data;
        // copy then shares held's buffer by Qt's implicit sharing.
        QString held = literal ? QStringLiteral("secret") : QString("sec") + QString("ret");
        QString copy = held;
        const QChar *buffer = held.constData();
        secureWipe(copy);
        QVERIFY(copy.isEmpty());
        // held's buffer address is unchanged, so the wipe wrote into the shared buffer without
        // detaching it.
        QCOMPARE(held.constData(), buffer); // nothing was detached
        QCOMPARE(held.size(), 6);
        // Built text becomes six NULs; the literal keeps "secret".
        QCOMPARE(held == QString(6, QChar(0)), !literal);
        QCOMPARE(held == "secret", literal);
    }

    // What tells a file that is no locked note from one whose password is
    // wrong.
    void plainTextIsNoLockedNote_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<bool>("plain");
        // cutShort says whether head was cut from a longer file. A note that merely holds the
        // marker text unlocked still counts as plain.
        QTest::newRow("an unlocked note") << QByteArray("QMLOCKED\r\nsome text\r\n") << false << true;
        QTest::newRow("UTF-8 text with tabs")
            << QByteArray("Gr\xc3\xbc\xc3\x9f\x65\tand \xe2\x82\xac 5\n") << false << true;
        // The same bytes appear twice: an unfinished UTF-8 sequence at the end is accepted only
        // when cutShort says the file goes on.
        QTest::newRow("cut inside a character")
            << QByteArray("sixteen bytes or more \xe2\x82") << true << true;
        QTest::newRow("ends inside a character")
            << QByteArray("sixteen bytes or more \xe2\x82") << false << false;
        QTest::newRow("a control character") << QByteArray("sixteen bytes\x01 or more") << false << false;
        QTest::newRow("a NUL") << QByteArray("sixteen bytes or\0more", 22) << false << false;
        // These bytes are not valid UTF-8, so they are not judged plain; whether they open is left
        // to the password check.
        QTest::newRow("Windows-1252 text: left to the password")
            << QByteArray("Gr\xfc\xdf\x65 sixteen bytes") << false << false;
        // An overlong encoding is invalid UTF-8 and counts against plain text.
        QTest::newRow("overlong encoding") << QByteArray("sixteen bytes \xc0\xaf more") << false << false;
        QTest::newRow("shorter than salt and IV") << QByteArray("short text") << false << false;
    }
    void plainTextIsNoLockedNote()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, cutShort);
        QFETCH(bool, plain);
        QCOMPARE(isPlainTextNotLocked(head, cutShort), plain);
    }

    // Real locked files, of every short length, never pass for text.
    void lockedFilesAreNotText()
    {
        // Each length from 0 to 63 is locked with a fresh salt and IV, and the whole locked file
        // must be rejected as plain; the failure message names the length.
        QTemporaryDir dir;
        for (int length = 0; length < 64; ++length) {
            writeFile(dir.filePath("p.txt"), QByteArray(length, 'a'));
            QVERIFY(lockNoteFile(dir.filePath("p.txt"), dir.filePath("p.qmk"), "pw").ok());
            QVERIFY2(
                !isPlainTextNotLocked(readFile(dir.filePath("p.qmk")), false), QByteArray::number(length));
        }
    }

    // --- HAVAL-256, 5 passes ---

    void havalKnownAnswers_data()
    {
        QTest::addColumn<QByteArray>("input");
        // The completion byte chooses between the published algorithm and the locked-note variant.
        QTest::addColumn<int>("completion");
        QTest::addColumn<QByteArray>("digest");
        // The published algorithm: proves passes, constants and word orders.
        QTest::newRow("published, empty")
            << QByteArray() << int(Haval256::kPublishedCompletion)
            << QByteArray("be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330");
        // The locked-note variant.
        QTest::newRow("variant, empty")
            << QByteArray() << int(Haval256::kLockedNoteCompletion)
            << QByteArray("5981d3f8cce7f5674752595f4ad24c184ba1c738c986d4d2eddf2bd86c3f8679");
        QTest::newRow("variant, abc")
            << QByteArray("abc") << int(Haval256::kLockedNoteCompletion)
            << QByteArray("4abaef95a29102e6ca3c47f0ebacd3fb7afc6ca2d14305d7a08a470ccde62185");
        QTest::newRow("variant, a-z")
            << QByteArray("abcdefghijklmnopqrstuvwxyz") << int(Haval256::kLockedNoteCompletion)
            << QByteArray("1a1dc8099bdaa7f35b4da4e805f1a28fee909d8dee920198185cbcaed8a10a8d");
        // The completion byte at positions 117 (the tail still fits), 118
        // and 127 (the tail needs a second block), and a full block.
        QTest::newRow("117 bytes") << QByteArray(117, 'a') << int(Haval256::kLockedNoteCompletion)
                                   << QByteArray(
                                          "9162113cd45d74ef93b936c553e3b9df9b551462f2243d826e45e4e7e0abc16c");
        QTest::newRow("118 bytes") << QByteArray(118, 'a') << int(Haval256::kLockedNoteCompletion)
                                   << QByteArray(
                                          "1157d39b89a1498db92b5f220fa529c9f79500d089d57b379ff501ee1b5829a9");
        QTest::newRow("127 bytes") << QByteArray(127, 'a') << int(Haval256::kLockedNoteCompletion)
                                   << QByteArray(
                                          "c92bcfbfab75b0f4e98d421d09c3815f36e88aa118afc122ea4b32a4cfee07a1");
        QTest::newRow("128 bytes") << QByteArray(128, 'a') << int(Haval256::kLockedNoteCompletion)
                                   << QByteArray(
                                          "d21af8967b0f8301da7a7c0035d6bb1d576c675525201a733b5774acb863542c");
    }
    void havalKnownAnswers()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, completion);
        QFETCH(QByteArray, digest);
        // Haval256::digest hashes in one call with the completion byte of the row.
        QCOMPARE(hex(Haval256::digest(input, std::uint8_t(completion))), digest);
    }

    void havalPiecewiseEqualsWhole_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("piece");
        // One-byte pieces, pieces that share no factor with the 128-byte block, and pieces just
        // under and over a block all must hash alike.
        QTest::newRow("bytewise across a block") << 300 << 1;
        QTest::newRow("pieces of 7") << 300 << 7;
        QTest::newRow("pieces of 127") << 1000 << 127;
        QTest::newRow("pieces of 129") << 1000 << 129;
        // 246 bytes put the tail at 118 in the second block, the case in which the completion
        // needs yet another block.
        QTest::newRow("tail at 118 in second block") << 246 << 50;
    }
    void havalPiecewiseEqualsWhole()
    {
        QFETCH(int, length);
        QFETCH(int, piece);
        const QByteArray data = pattern(length);
        Haval256 h;
        // mid clips the last piece: 300 bytes in pieces of 7 are 42 pieces of 7 and one of 6.
        for (int i = 0; i < length; i += piece)
            h.update(data.mid(i, piece));
        // digest(data) uses the default completion, the same as the streaming object.
        const auto whole = Haval256::digest(data);
        QCOMPARE(hex(h.finish()), hex(whole));
        // finish() starts the object over.
        h.update("abc");
        // The expected value is the "variant, abc" digest, so nothing of the first message carries
        // over after finish().
        QCOMPARE(
            hex(h.finish()), QByteArray("4abaef95a29102e6ca3c47f0ebacd3fb7afc6ca2d14305d7a08a470ccde62185"));
    }

    // --- Blowfish: the published block convention (big-endian halves) ---

    void blowfishPublishedBlocks_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        // Key, plaintext and ciphertext are hex, with 8-byte keys and single 8-byte blocks.
        QTest::newRow("zeros") << QByteArray("0000000000000000") << QByteArray("0000000000000000")
                               << QByteArray("4ef997456198dd78");
        QTest::newRow("ones") << QByteArray("ffffffffffffffff") << QByteArray("ffffffffffffffff")
                              << QByteArray("51866fd5b85ecb8a");
        QTest::newRow("mixed") << QByteArray("3000000000000000") << QByteArray("1000000000000001")
                               << QByteArray("7d856f9a613063f2");
        QTest::newRow("counting") << QByteArray("fedcba9876543210") << QByteArray("0123456789abcdef")
                                  << QByteArray("0aceab0fc6a0a28d");
    }
    void blowfishPublishedBlocks()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        const QByteArray k = QByteArray::fromHex(key);
        // The IV is value-initialized to zeros; encryptBlock works on one block in place.
        BlowfishCbc bf(reinterpret_cast<const std::uint8_t *>(k.constData()), size_t(k.size()), {});
        // On a failed key setup ok() is false and errorString says why.
        QVERIFY2(bf.ok(), qPrintable(bf.errorString()));
        BlowfishCbc::Block block;
        std::memcpy(block.data(), QByteArray::fromHex(plain).constData(), 8);
        QVERIFY(bf.encryptBlock(block));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(block.data()), 8).toHex(), cipher);
    }

    void blowfishChunkedEqualsWhole()
    {
        // The chaining value carries from call to call, in both directions.
        const std::array<std::uint8_t, 32> key {};
        // 325 bytes are 40 whole blocks and a 5-byte tail.
        const QByteArray data = pattern(8 * 40 + 5);
        QByteArray whole = data;
        {
            BlowfishCbc bf(key.data(), key.size(), kFixed.iv);
            auto p = reinterpret_cast<std::uint8_t *>(whole.data());
            QVERIFY(bf.encrypt(p, 320));
            QVERIFY(bf.xorTail(p + 320, 5));
        }
        QByteArray pieces = data;
        {
            BlowfishCbc bf(key.data(), key.size(), kFixed.iv);
            auto p = reinterpret_cast<std::uint8_t *>(pieces.data());
            // The cuts fall at 8 and 208, both block bounds, and the pieces add up to 320.
            QVERIFY(bf.encrypt(p, 8));
            QVERIFY(bf.encrypt(p + 8, 200));
            QVERIFY(bf.encrypt(p + 208, 112));
            QVERIFY(bf.xorTail(p + 320, 5));
        }
        QCOMPARE(pieces, whole);
        {
            BlowfishCbc bf(key.data(), key.size(), kFixed.iv);
            auto p = reinterpret_cast<std::uint8_t *>(pieces.data());
            // Decryption is cut at other places (16 and 320) than encryption was, and must still
            // give back the original bytes.
            QVERIFY(bf.decrypt(p, 16));
            QVERIFY(bf.decrypt(p + 16, 304));
            QVERIFY(bf.xorTail(p + 320, 5));
        }
        QCOMPARE(pieces, data);
        // A fresh object, so the refused calls below start from a known state.
        BlowfishCbc bf(key.data(), key.size(), kFixed.iv);
        auto p = reinterpret_cast<std::uint8_t *>(pieces.data());
        QVERIFY(!bf.encrypt(p, 7)); // not whole blocks
        QVERIFY(!bf.xorTail(p, 8)); // not a tail
    }

    // --- The streaming line rules equal the note store's reader and writer ---

    void lineNormalizerMatchesLineReader_data()
    {
        // Each row is fed to LineNormalizer in many cuttings and must always give what splitLines
        // then joinLines give.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no break") << QByteArray("abc");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR LF first") << QByteArray("\r\nab");
        QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc");
        QTest::newRow("LF CR") << QByteArray("a\n\rb");
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb");
        QTest::newRow("LF LF") << QByteArray("\n\nab\n");
        QTest::newRow("CR at the end") << QByteArray("ab\r");
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n\n\rx\r");
        // The explicit length keeps the NUL and what follows in the array, so the text after it
        // reaches the code under test.
        QTest::newRow("NUL ends the text") << QByteArray("ab\r\0cd\r\n", 8);
        QTest::newRow("NUL after CR LF") << QByteArray("ab\r\n\0cd", 7);
        QTest::newRow("NUL after LF") << QByteArray("ab\n\0\r\n", 6);
        QTest::newRow("NUL in a line") << QByteArray("ab\0cd", 5);
        QTest::newRow("NUL first") << QByteArray("\0ab", 3);
        QTest::newRow("only CR") << QByteArray("\r");
        QTest::newRow("only LF") << QByteArray("\n");
        // Control bytes below CR other than LF are text; so are bytes above
        // 0x7f, which a signed char would put below CR.
        QTest::newRow("other control bytes")
            << QByteArray("\t\x0b\x0c\x01\r\x0b\nabcdefgh\x0d\x0e\x0c\x0e\x0e\x0e\x0e\x0e\x0e\x0e\x0e\n\x0e");
        QTest::newRow("high bytes") << QByteArray(
            "\xff\r\x80\n\xe9\x8d\r\n\x8a\x8e\x8d\x8c\x80\x80\x80\x80\x80\x80\x8e\r\x8e\x8e");
        // 150 bytes with CR LF pairs at 60 to 61 and 121 to 122.
        QTest::newRow("long CR LF text") << noteText(150);
        QTest::newRow("long mixed text") << QByteArray("one\rtwo\nthree\r\n\r\rfour\n\n\r\nfive").repeated(3);
    }
    void lineNormalizerMatchesLineReader()
    {
        QFETCH(QByteArray, text);
        // The reference is the note store's own reader and writer: split into lines, then join
        // them.
        const QByteArray expected = joinLines(splitLines(text));
        // cuts is taken by value, so the appended end does not alter the caller's list.
        const auto normalize = [&](QList<qsizetype> cuts) {
            LineNormalizer n;
            QByteArray out;
            qsizetype from = 0;
            // The final cut at the end makes sure the last piece is fed.
            cuts.append(text.size());
            for (qsizetype cut : cuts) {
                // out gathers output across feed calls. finish then flushes anything held back,
                // such as a CR at a piece's end that might begin a CR LF.
                n.feed(text.constData() + from, cut - from, out);
                from = cut;
            }
            n.finish(out);
            return out;
        };
        // Three pieces cut at every pair of positions: CR LF pairs split,
        // a CR or a NUL at a piece's end or start, empty pieces.
        for (qsizetype a = 0; a <= text.size(); ++a)
            for (qsizetype b = a; b <= text.size(); ++b)
                QCOMPARE(normalize({ a, b }), expected);
        QList<qsizetype> eachByte;
        for (qsizetype i = 0; i < text.size(); ++i)
            eachByte.append(i);
        // Cuts at every index, starting with 0, give an empty first piece and then one byte per
        // piece.
        QCOMPARE(normalize(eachByte), expected);
    }

    // --- Byte layout of locked files ---

    void lockedFileKnownAnswers_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("plaintext");
        QTest::addColumn<QByteArray>("locked");
        // The marker and "abc\r\n" make 15 bytes: one block and a 7-byte tail. The empty note's 10
        // bytes are one block and 2; the third row's 28 bytes are three blocks and 4.
        QTest::newRow("abc: one block and a 7-byte tail")
            << "secret" << marked("abc\r\n")
            << QByteArray("01cbab9f20ee56e428df40a38d217183360ce59afe28ee22caba68a5a0a51e");
        QTest::newRow("empty note: one block and a 2-byte tail")
            << "secret" << marked("") << QByteArray("01cbab9f20ee56e428df40a38d217183360ce59afe28ee22caba");
        QTest::newRow("two lines, password with a blank")
            << "pass word" << marked("line one\r\nline 2\r\n")
            << QByteArray("0102030405060708a0a1a2a3a4a5a6a7829e4f685e70af258ba8d4599d078cb2e756b659423fab8d30"
                          "b92476");
    }
    void lockedFileKnownAnswers()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, plaintext);
        QFETCH(QByteArray, locked);
        QTemporaryDir dir;
        const QString plain = dir.filePath("n.txt"), qmk = dir.filePath("n.qmk"),
                      back = dir.filePath("back.txt");
        writeFile(plain, plaintext);
        // encryptNoteFileWith encrypts the file's bytes as they are, already carrying the marker,
        // under kFixed.
        QVERIFY(encryptNoteFileWith(plain, qmk, password, kFixed).ok());
        QCOMPARE(readFile(qmk).toHex(), locked);
        // decryptNoteFile keeps the marker, so it gives back exactly what was encrypted.
        QVERIFY(decryptNoteFile(qmk, back, password).ok());
        QCOMPARE(readFile(back), plaintext);
    }

    // libgcrypt calls the key of this salt and password weak (repeated
    // S-box entries). The format has no such rule: it locks, and a file made
    // with it elsewhere unlocks. The bytes come from an independent Blowfish.
    void weakBlowfishKey()
    {
        // A salt differing from kFixed in its first two bytes, with the same IV.
        const FixedSaltAndIv weak { { 0xd5, 0x0c, 0, 0, 0, 0, 0, 0 }, kFixed.iv };
        const QByteArray known
            = QByteArray::fromHex("d50c000000000000a0a1a2a3a4a5a6a7459aff85cfdd24f6999fe8395fe1f28ec644097b");
        QTemporaryDir dir;
        writeFile(dir.filePath("p.txt"), marked("weak key\r\n"));
        const CipherResult locked
            = encryptNoteFileWith(dir.filePath("p.txt"), dir.filePath("n.qmk"), "pw", weak);
        QVERIFY2(locked.ok(), qPrintable(locked.error));
        QCOMPARE(readFile(dir.filePath("n.qmk")).toHex(), known.toHex());
        // The known bytes are written afresh and opened, so unlocking is checked apart from this
        // code's own encryption.
        writeFile(dir.filePath("k.qmk"), known);
        QVERIFY(decryptNoteFile(dir.filePath("k.qmk"), dir.filePath("d.txt"), "pw").ok());
        QCOMPARE(readFile(dir.filePath("d.txt")), marked("weak key\r\n"));
        // unlockNoteFile strips the marker line that decryptNoteFile keeps.
        QVERIFY(unlockNoteFile(dir.filePath("k.qmk"), dir.filePath("u.txt"), "pw").ok());
        QCOMPARE(readFile(dir.filePath("u.txt")), QByteArray("weak key\r\n"));
        // A password one letter off must be called wrong, not failed.
        QCOMPARE(unlockNoteFile(dir.filePath("k.qmk"), dir.filePath("w.txt"), "pv").status,
            CipherStatus::WrongPassword);
    }

    // The streaming buffer's chunks carry the chaining value: the same bytes
    // as one pass over the whole plaintext (digests of an independent
    // one-pass computation up to 20003 bytes; the larger sizes were taken
    // from the streaming path when its chunks were 8192 bytes, which those
    // digests proved, so a change of buffer size cannot change the bytes).
    void lockedFileAcrossChunks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("sha256");
        // SHA-256 of the whole locked file, head included.
        QTest::newRow("0") << 0
                           << QByteArray("ff41e4137277bc75b302b1b14ba88fd9b1186a5d8e49dd7db7f03c606c5eee3f");
        QTest::newRow("7") << 7
                           << QByteArray("a896cbb5104f2fa40be5bb4afd3ee000303ba8c104ece254892c8ad2c871b011");
        QTest::newRow("8") << 8
                           << QByteArray("6fe5b099175cfcfc0c670486baf1c725278293351826ead1998cd12dafcce4b6");
        QTest::newRow("9") << 9
                           << QByteArray("65bfc51beae7fc5f93e30dd0f49cdbd3b9a435293bc1b95d07b16299b459131a");
        QTest::newRow("8191") << 8191
                              << QByteArray(
                                     "f59e06709ec447a70bccf72c0feb5e6b22e56af6a74931d90b2c3653679bccfe");
        QTest::newRow("8192") << 8192
                              << QByteArray(
                                     "ffbd5f9de8d73d877401aaa1e81daab52934853901beec85d04e8356cc88ca7c");
        QTest::newRow("8193") << 8193
                              << QByteArray(
                                     "fc6a9d7287709624490ff7711e5dbddb21fae273f7cc34f179cb5bf6e44d3de4");
        QTest::newRow("20003") << 20003
                               << QByteArray(
                                      "33665af86258f8c4aea58720cbb7780a236e462ae27c1e4fb763ffb6bb869359");
        QTest::newRow("65535") << 65535
                               << QByteArray(
                                      "8691f36de222869979bef203e8c754de335453345a101e5138098ae472b56a72");
        QTest::newRow("65536") << 65536
                               << QByteArray(
                                      "1c21783b8b08a38fe62c3bcf457c60813d7bd1494a99fdff3bc2b88c6458786d");
        QTest::newRow("65537") << 65537
                               << QByteArray(
                                      "5967a75765f93d51ce16cdfb0db4d18c9fe12745bd3ed1fdba630c62381aee83");
        QTest::newRow("200003") << 200003
                                << QByteArray(
                                       "6038c05f8573e2b7538fd97ee02b594af4717254d700072923283eb7ee7ba534");
    }
    void lockedFileAcrossChunks()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, sha256);
        QTemporaryDir dir;
        const QString plain = dir.filePath("p"), qmk = dir.filePath("p.qmk");
        writeFile(plain, pattern(size));
        QVERIFY(encryptNoteFileWith(plain, qmk, "secret", kFixed).ok());
        const QByteArray locked = readFile(qmk);
        // encryptNoteFileWith adds nothing: the 16-byte head plus exactly size bytes.
        QCOMPARE(locked.size(), 16 + size);
        QCOMPARE(QCryptographicHash::hash(locked, QCryptographicHash::Sha256).toHex(), sha256);
    }

    void lockAndUnlockRoundTrip_data()
    {
        QTest::addColumn<int>("size");
        // Sizes at and around block, 8192 and 65536 bounds, and one well past them.
        for (int size : { 0, 7, 8, 9, 8191, 8192, 8193, 65535, 65536, 65537, 100003 })
            QTest::addRow("%d bytes", size) << size;
    }
    void lockAndUnlockRoundTrip()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString plain = dir.filePath("n.txt"), qmk = dir.filePath("n.qmk"),
                      back = dir.filePath("b.txt");
        const QByteArray text = noteText(size);
        writeFile(plain, text);
        // lockNoteFile normalizes the lines and prefixes the marker line.
        QVERIFY(lockNoteFile(plain, qmk, "pw").ok());
        const QByteArray expected = joinLines(splitLines(text));
        // 16 head bytes, the 10-byte marker line and the normalized text: noteText(7) becomes
        // "abcdefg\r\n", so 16 + 10 + 9 = 35.
        QCOMPARE(QFileInfo(qmk).size(), 16 + 10 + expected.size());
        QCOMPARE(readFile(plain), text); // the plain file is left alone
        const CipherResult r = unlockNoteFile(qmk, back, "pw");
        QVERIFY2(r.ok(), qPrintable(r.error));
        // Unlocking returns the normalized text without the marker.
        QCOMPARE(readFile(back), expected);
    }

    void lockedFileHoldsTheNormalisedLines_data()
    {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<int>("lockedSize");
        QTest::addColumn<QByteArray>("unlocked");
        // Sizes are 16 + 10 + normalized text: "abc\r\n" gives 31. An empty note gains no CR LF
        // and gives 26, while "abcd\r\n" makes 16 bytes with the marker, two whole blocks, and
        // gives 32.
        QTest::newRow("abc: one block and a 7-byte tail") << QByteArray("abc") << 31 << QByteArray("abc\r\n");
        QTest::newRow("empty note") << QByteArray() << 26 << QByteArray();
        QTest::newRow("16 bytes of plaintext: no tail") << QByteArray("abcd") << 32 << QByteArray("abcd\r\n");
        QTest::newRow("lone CR and LF become CR LF")
            << QByteArray("a\rb\nc\r\n") << 35 << QByteArray("a\r\nb\r\nc\r\n");
        // Only "keep\r\nthis\r\n" survives the NUL: 12 bytes, so 38.
        QTest::newRow("text after NUL is lost")
            << QByteArray("keep\r\nthis\0gone\r\n", 17) << 38 << QByteArray("keep\r\nthis\r\n");
        QTest::newRow("to-do list keeps its first line")
            << QByteArray("[todo]\r\n!task\r\n") << 41 << QByteArray("[todo]\r\n!task\r\n");
        // "x" gains CR LF, 13 bytes in all, so 39; unlocking strips only the marker that locking
        // added and keeps the note's own.
        QTest::newRow("a note beginning with the marker keeps it") << marked("x") << 39 << marked("x\r\n");
        QTest::newRow("non-ASCII text") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                      "e")
                                        << 35
                                        << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                      "e\r\n");
    }
    void lockedFileHoldsTheNormalisedLines()
    {
        QFETCH(QByteArray, note);
        QFETCH(int, lockedSize);
        QFETCH(QByteArray, unlocked);
        QTemporaryDir dir;
        writeFile(dir.filePath("n.txt"), note);
        QVERIFY(lockNoteFile(dir.filePath("n.txt"), dir.filePath("n.qmk"), "x").ok());
        QCOMPARE(QFileInfo(dir.filePath("n.qmk")).size(), qint64(lockedSize));
        QVERIFY(unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("u.txt"), "x").ok());
        QCOMPARE(readFile(dir.filePath("u.txt")), unlocked);
        // Text held in memory is locked the same way, never written unlocked.
        QVERIFY(lockNoteBytes(note, dir.filePath("m.qmk"), "x").ok());
        QCOMPARE(QFileInfo(dir.filePath("m.qmk")).size(), qint64(lockedSize));
        QVERIFY(unlockNoteFile(dir.filePath("m.qmk"), dir.filePath("v.txt"), "x").ok());
        QCOMPARE(readFile(dir.filePath("v.txt")), unlocked);
    }

    // Locking the same text twice with the same password must give different salts, IVs and
    // ciphertexts.
    void everyLockDrawsNewSaltAndIv()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("n.txt"), "same text");
        QVERIFY(lockNoteFile(dir.filePath("n.txt"), dir.filePath("a.qmk"), "pw").ok());
        QVERIFY(lockNoteFile(dir.filePath("n.txt"), dir.filePath("b.qmk"), "pw").ok());
        const QByteArray a = readFile(dir.filePath("a.qmk")), b = readFile(dir.filePath("b.qmk"));
        QVERIFY(a.left(8) != b.left(8));
        QVERIFY(a.mid(8, 8) != b.mid(8, 8));
        QVERIFY(a.mid(16) != b.mid(16));
        QVERIFY(decryptNoteFile(dir.filePath("a.qmk"), dir.filePath("a.txt"), "pw").ok());
        QVERIFY(decryptNoteFile(dir.filePath("b.qmk"), dir.filePath("b.txt"), "pw").ok());
        // Both files decrypt to the same marked, normalized text.
        QCOMPARE(readFile(dir.filePath("a.txt")), marked("same text\r\n"));
        QCOMPARE(readFile(dir.filePath("b.txt")), readFile(dir.filePath("a.txt")));
    }

    // --- Passwords ---

    void passwordIsJudgedByTheMarker_data()
    {
        QTest::addColumn<QString>("lockedWith");
        QTest::addColumn<QString>("tried");
        QTest::addColumn<bool>("right");
        QTest::newRow("same") << "Secret"
                              << "Secret" << true;
        QTest::newRow("case differs") << "Secret"
                                      << "secret" << false;
        QTest::newRow("one more character") << "Secret"
                                            << "Secret " << false;
        QTest::newRow("prefix") << "Secret"
                                << "Secre" << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("pässwörd") << QString::fromUtf8("pässwörd") << true;
        QTest::newRow("non-ASCII, other letter")
            << QString::fromUtf8("pässwörd") << QString::fromUtf8("passwörd") << false;
        // With the 8 salt bytes, a 300-byte password spans more than one 128-byte HAVAL block.
        QTest::newRow("long, past one HAVAL block") << QString(300, 'k') << QString(300, 'k') << true;
    }
    void passwordIsJudgedByTheMarker()
    {
        QFETCH(QString, lockedWith);
        QFETCH(QString, tried);
        QFETCH(bool, right);
        QTemporaryDir dir;
        // 9000 bytes, longer than 8192, so the note is read in more than one piece.
        writeFile(dir.filePath("n.txt"), noteText(9000));
        QVERIFY(lockNoteFile(dir.filePath("n.txt"), dir.filePath("n.qmk"), lockedWith).ok());
        const QByteArray locked = readFile(dir.filePath("n.qmk"));
        // unlockNoteFile and decryptNoteFile must judge the password the same way.
        for (auto op : { &unlockNoteFile, &decryptNoteFile }) {
            const CipherResult r = op(dir.filePath("n.qmk"), dir.filePath("out.txt"), tried);
            QCOMPARE(r.status, right ? CipherStatus::Ok : CipherStatus::WrongPassword);
            // A wrong password leaves no output and no temporary file.
            QCOMPARE(QFile::exists(dir.filePath("out.txt")), right);
            // Removed so that each operation starts with no output present.
            QFile::remove(dir.filePath("out.txt"));
            // Only the two original files may remain, whatever the outcome.
            QCOMPARE(filesIn(dir.path()), (QStringList { "n.qmk", "n.txt" }));
            // No attempt, right or wrong, changes the locked file.
            QCOMPARE(readFile(dir.filePath("n.qmk")), locked);
        }
    }

    // A note locked on Windows was keyed with the password's Windows-1252
    // bytes; typed here, the same password opens it.
    void passwordBytesOfAnotherSystem_data()
    {
        QTest::addColumn<QByteArray>("lockedWith"); // the bytes hashed into the key
        QTest::addColumn<QString>("tried");
        QTest::addColumn<bool>("right");
        // The same typed "ö" must match its single Windows-1252 byte and its two UTF-8 bytes.
        QTest::newRow("Windows-1252 bytes")
            << QByteArray("Passw\xf6rt") << QString::fromUtf8("Passwört") << true;
        QTest::newRow("UTF-8 bytes") << QByteArray("Passw\xc3\xb6rt") << QString::fromUtf8("Passwört")
                                     << true;
        QTest::newRow("Windows-1252 euro sign") << QByteArray("\x80uro") << QString::fromUtf8("€uro") << true;
        QTest::newRow("Windows-1252 bytes, another letter")
            << QByteArray("Passw\xf6rt") << QString::fromUtf8("Passwärt") << false;
        // This arrow has no Windows-1252 byte, so only its UTF-8 bytes can match.
        QTest::newRow("a character Windows-1252 lacks: UTF-8 only")
            << QByteArray("Pfeil \xe2\x86\x92") << QString::fromUtf8("Pfeil →") << true;
        QTest::newRow("ASCII, wrong") << QByteArray("secret") << QString("Secret") << false;
    }
    void passwordBytesOfAnotherSystem()
    {
        QFETCH(QByteArray, lockedWith);
        QFETCH(QString, tried);
        QFETCH(bool, right);
        QTemporaryDir dir;
        writeFile(dir.filePath("p.txt"), marked("Hallo\r\n"));
        // Keys the file with exactly the given bytes, as a file locked on another system would be.
        QVERIFY(
            encryptNoteFileWithPasswordBytes(dir.filePath("p.txt"), dir.filePath("n.qmk"), lockedWith, kFixed)
                .ok());
        const CipherResult unlocked = unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("u.txt"), tried);
        QCOMPARE(unlocked.status, right ? CipherStatus::Ok : CipherStatus::WrongPassword);
        QCOMPARE(readFile(dir.filePath("u.txt")), right ? QByteArray("Hallo\r\n") : QByteArray("<missing>"));
        const CipherResult decrypted = decryptNoteFile(dir.filePath("n.qmk"), dir.filePath("d.txt"), tried);
        QCOMPARE(decrypted.status, right ? CipherStatus::Ok : CipherStatus::WrongPassword);
        QCOMPARE(readFile(dir.filePath("d.txt")), right ? marked("Hallo\r\n") : QByteArray("<missing>"));
    }

    void legacyPasswordKnownFile()
    {
        // Salt and IV of kFixed, "QMLOCKED\r\nHallo\r\n" under the Windows-1252
        // bytes of "Passwört".
        const QByteArray known = QByteArray::fromHex("0102030405060708a0a1a2a3a4a5a6a7"
                                                     "6e648ba91a9bd526ea315a84105370ca9d");
        QTemporaryDir dir;
        writeFile(dir.filePath("n.qmk"), known);
        // The password is typed as a QString, yet unlocking still finds the Windows-1252 key.
        QVERIFY(
            unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("n.txt"), QString::fromUtf8("Passwört")).ok());
        QCOMPARE(readFile(dir.filePath("n.txt")), QByteArray("Hallo\r\n"));
        // Made again from the bytes, it is the same file; locking here hashes
        // the UTF-8 bytes instead.
        writeFile(dir.filePath("p.txt"), marked("Hallo\r\n"));
        QVERIFY(encryptNoteFileWithPasswordBytes(
            dir.filePath("p.txt"), dir.filePath("a.qmk"), "Passw\xf6rt", kFixed)
                    .ok());
        QCOMPARE(readFile(dir.filePath("a.qmk")).toHex(), known.toHex());
        // With a QString password, encryptNoteFileWith keys with its UTF-8 bytes: the same file as
        // the explicit UTF-8 bytes, and unlike the known one.
        QVERIFY(encryptNoteFileWith(
            dir.filePath("p.txt"), dir.filePath("b.qmk"), QString::fromUtf8("Passwört"), kFixed)
                    .ok());
        QVERIFY(encryptNoteFileWithPasswordBytes(
            dir.filePath("p.txt"), dir.filePath("c.qmk"), "Passw\xc3\xb6rt", kFixed)
                    .ok());
        QCOMPARE(readFile(dir.filePath("b.qmk")), readFile(dir.filePath("c.qmk")));
        QVERIFY(readFile(dir.filePath("b.qmk")) != known);
    }

    void wrongPasswordKeepsAnExistingTarget()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("n.txt"), "note");
        QVERIFY(lockNoteFile(dir.filePath("n.txt"), dir.filePath("n.qmk"), "right").ok());
        // The target is the note's own plain file; a wrong password must leave it as it was.
        QCOMPARE(unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("n.txt"), "wrong").status,
            CipherStatus::WrongPassword);
        QCOMPARE(readFile(dir.filePath("n.txt")), QByteArray("note"));
    }

    // --- Damaged and missing files ---

    void damagedLockedFiles_data()
    {
        // The note is locked first, then cut to keep bytes and/or has one byte inverted, then
        // unlocked.
        QTest::addColumn<int>("keep"); // bytes of the locked file kept; -1 all
        QTest::addColumn<int>("flip"); // offset of a byte to invert; -1 none
        QTest::addColumn<int>("status");
        QTest::newRow("empty file") << 0 << -1 << int(CipherStatus::Failed);
        // Fewer than 16 bytes leave the salt and IV incomplete: a failure, not a wrong password.
        QTest::newRow("salt only") << 8 << -1 << int(CipherStatus::Failed);
        QTest::newRow("15 bytes") << 15 << -1 << int(CipherStatus::Failed);
        // From 16 bytes on there is a head to key with, but no whole marker to match, so the
        // password is called wrong.
        QTest::newRow("salt and IV, no text") << 16 << -1 << int(CipherStatus::WrongPassword);
        QTest::newRow("cut inside the marker") << 20 << -1 << int(CipherStatus::WrongPassword);
        // Offset 17 is in the first ciphertext block, which holds the marker; offset 3 is in the
        // salt and changes the key.
        QTest::newRow("first block damaged") << -1 << 17 << int(CipherStatus::WrongPassword);
        QTest::newRow("salt damaged") << -1 << 3 << int(CipherStatus::WrongPassword);
        // No integrity check: later damage garbles text but unlocks.
        QTest::newRow("later block damaged") << -1 << 60 << int(CipherStatus::Ok);
        // 40 bytes keep the head, the marker and 14 text bytes.
        QTest::newRow("cut after the marker line") << 40 << -1 << int(CipherStatus::Ok);
    }
    void damagedLockedFiles()
    {
        QFETCH(int, keep);
        QFETCH(int, flip);
        QFETCH(int, status);
        QTemporaryDir dir;
        writeFile(dir.filePath("n.txt"), noteText(200));
        QVERIFY(lockNoteFile(dir.filePath("n.txt"), dir.filePath("n.qmk"), "pw").ok());
        QByteArray locked = readFile(dir.filePath("n.qmk"));
        if (keep >= 0)
            locked.truncate(keep);
        // Cutting comes first, so flip offsets refer to the full file.
        if (flip >= 0)
            locked[flip] = char(~locked[flip]);
        writeFile(dir.filePath("n.qmk"), locked);
        const CipherResult r = unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("out.txt"), "pw");
        QCOMPARE(int(r.status), status);
        // An output file exists only on success.
        QCOMPARE(QFile::exists(dir.filePath("out.txt")), r.ok());
        if (!r.ok())
            QCOMPARE(filesIn(dir.path()), (QStringList { "n.qmk", "n.txt" }));
        if (r.status == CipherStatus::Failed)
            QVERIFY(r.error.contains(dir.filePath("n.qmk")));
    }

    void fileFailuresAreValues_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("lock a missing plain file") << "lock";
        QTest::newRow("encrypt a missing plain file") << "encrypt";
        QTest::newRow("unlock a missing locked file") << "unlock";
        QTest::newRow("decrypt a missing locked file") << "decrypt";
        QTest::newRow("lock into a missing folder") << "lock-to-nowhere";
        QTest::newRow("unlock into a missing folder") << "unlock-to-nowhere";
    }
    void fileFailuresAreValues()
    {
        QFETCH(QString, operation);
        QTemporaryDir dir;
        writeFile(dir.filePath("have.txt"), "text");
        QVERIFY(lockNoteFile(dir.filePath("have.txt"), dir.filePath("have.qmk"), "pw").ok());
        // nowhere lies under folders that do not exist.
        const QString missing = dir.filePath("missing"), nowhere = dir.filePath("no/such/folder/x");
        CipherResult r;
        if (operation == "lock")
            r = lockNoteFile(missing, dir.filePath("out.qmk"), "pw");
        else if (operation == "encrypt")
            r = encryptNoteFile(missing, dir.filePath("out.qmk"), "pw");
        else if (operation == "unlock")
            r = unlockNoteFile(missing, dir.filePath("out.txt"), "pw");
        else if (operation == "decrypt")
            r = decryptNoteFile(missing, dir.filePath("out.txt"), "pw");
        else if (operation == "lock-to-nowhere")
            r = lockNoteFile(dir.filePath("have.txt"), nowhere, "pw");
        else
            r = unlockNoteFile(dir.filePath("have.qmk"), nowhere, "pw");
        QCOMPARE(r.status, CipherStatus::Failed);
        QVERIFY(!r.error.isEmpty());
        // No failure leaves a partial or temporary file beside the two existing ones.
        QCOMPARE(filesIn(dir.path()), (QStringList { "have.qmk", "have.txt" }));
    }

    // --- Large notes, on two threads ---

    // Sizes on both sides of the threaded path and of its chunks, with every
    // tail length: the file is the one-pass encryption of the plaintext and
    // decrypts back to it.
    void largeLockedFilesEqualOnePass_data()
    {
        QTest::addColumn<qint64>("size");
        // from is the size at which the threaded path begins, and chunk is the size of its chunks.
        const qint64 from = kLockedNoteThreadedFrom, chunk = kLockedNoteBigChunk;
        QTest::addRow("below the threaded path") << from - 1;
        // Ten consecutive sizes from the threshold cover every length modulo 8, so every tail
        // length is tried.
        for (qint64 extra = 0; extra <= 9; ++extra)
            QTest::addRow("threaded path + %lld", extra) << from + extra;
        QTest::addRow("threaded path + 16: two blocks after the chunks") << from + 16;
        QTest::addRow("threaded path + 17") << from + 17;
        QTest::addRow("one block short of three chunks") << 3 * chunk - 8;
        QTest::addRow("one byte short of three chunks") << 3 * chunk - 1;
        QTest::addRow("three chunks") << 3 * chunk;
        QTest::addRow("three chunks + 1") << 3 * chunk + 1;
        QTest::addRow("three chunks + 8") << 3 * chunk + 8;
        QTest::addRow("four chunks - 3") << 4 * chunk - 3;
    }
    void largeLockedFilesEqualOnePass()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString plain = dir.filePath("p"), qmk = dir.filePath("p.qmk"), back = dir.filePath("b");
        const QByteArray text = pattern(size);
        writeFile(plain, text);
        const CipherResult locked = encryptNoteFileWith(plain, qmk, "secret", kFixed);
        QVERIFY2(locked.ok(), qPrintable(locked.error));
        const QByteArray file = readFile(qmk);
        // No marker is added by encryptNoteFileWith: the head plus exactly size bytes.
        QCOMPARE(file.size(), 16 + size);
        QVERIFY(file.left(16) == fixedSaltAndIv());
        // Compared without QCOMPARE's print of megabytes on a mismatch.
        const QByteArray expected = cbcInOnePass(text, fixedSaltAndIv(), "secret", true);
        QVERIFY(file.mid(16) == expected);
        // Decrypting judges the password by the marker line: the same size
        // again, beginning with it.
        const QByteArray withMarker = marked(text.left(size - 10));
        writeFile(plain, withMarker);
        QVERIFY(encryptNoteFileWith(plain, qmk, "secret", kFixed).ok());
        const CipherResult decrypted = decryptNoteFile(qmk, back, "secret");
        QVERIFY2(decrypted.ok(), qPrintable(decrypted.error));
        // decryptNoteFile keeps the marker, so the output equals the marked plaintext byte for
        // byte.
        QVERIFY(readFile(back) == withMarker);
    }

    // A locked file cut anywhere decrypts as the one-pass rule says (the
    // last short piece is a tail), whichever thread has the cut.
    void largeLockedFileCutShort_data()
    {
        // Bytes of ciphertext kept after the 16-byte head.
        QTest::addColumn<qint64>("keep"); // ciphertext bytes kept
        const qint64 chunk = kLockedNoteBigChunk;
        // Whole blocks into the second chunk, then 5 bytes that must be handled as a tail.
        QTest::addRow("inside the second chunk, a tail of 5") << chunk + 12345 * 8 + 5;
        QTest::addRow("at the end of the second chunk") << 2 * chunk;
        QTest::addRow("one byte into the third chunk") << 2 * chunk + 1;
        QTest::addRow("inside the helper's part of the third chunk") << 2 * chunk + 1000 * 8 + 3;
        QTest::addRow("inside the caller's part of the third chunk") << 3 * chunk - 7;
    }
    void largeLockedFileCutShort()
    {
        QFETCH(qint64, keep);
        QTemporaryDir dir;
        const QString plain = dir.filePath("p"), qmk = dir.filePath("p.qmk"), back = dir.filePath("b");
        // The plaintext begins with the marker, so the cut file still passes the password check.
        writeFile(plain, marked(pattern(4 * kLockedNoteBigChunk)));
        QVERIFY(encryptNoteFileWith(plain, qmk, "secret", kFixed).ok());
        // The head plus keep ciphertext bytes.
        writeFile(qmk, readFile(qmk).left(16 + keep));
        const CipherResult r = decryptNoteFile(qmk, back, "secret");
        QVERIFY2(r.ok(), qPrintable(r.error));
        // The cut file must decrypt as the one-pass rule does on the remaining ciphertext. A cut
        // off a block bound turns the last bytes into a tail, not a block.
        QVERIFY(readFile(back) == cbcInOnePass(readFile(qmk).mid(16), fixedSaltAndIv(), "secret", false));
    }

    // Lines cut by the reads and chunks of the threaded path (a CR LF split
    // over two, lone breaks that make the text grow, a NUL far in).
    void largeNotesLockAndUnlock_data()
    {
        QTest::addColumn<QByteArray>("text");
        const qint64 from = kLockedNoteThreadedFrom;
        QTest::newRow("CR LF lines") << noteText(from + 3);
        QByteArray lineFeeds = noteText(from + 100);
        // LF-only lines gain a CR each when normalized, so the text grows past its read size.
        lineFeeds.replace("\r\n", "\n");
        QTest::newRow("LF lines: the text grows") << lineFeeds;
        // Each lone CR becomes CR LF, so from + 5 bytes become 2 * (from + 5).
        QTest::newRow("only breaks: the text doubles") << QByteArray(from + 5, '\r');
        QByteArray nul = noteText(from + 7);
        // A NUL 1000 bytes before the threshold: everything after it is dropped, though the file
        // read is larger.
        nul[from - 1000] = '\0';
        QTest::newRow("NUL far in") << nul;
        QByteArray split = noteText(3 * kLockedNoteBigChunk);
        // CR LF pairs straddle 256 KiB, 512 KiB, 1 MiB and 2 MiB.
        for (qint64 at : { 256 * 1024, 512 * 1024, 1024 * 1024, 2 * 1024 * 1024 }) {
            split[at - 1] = '\r';
            split[at] = '\n';
        }
        QTest::newRow("CR LF across reads and chunks") << split;
    }
    void largeNotesLockAndUnlock()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString plain = dir.filePath("n.txt"), qmk = dir.filePath("n.qmk"),
                      back = dir.filePath("b.txt");
        writeFile(plain, text);
        // The expected text is what the note store's reader and writer make of it.
        const QByteArray expected = joinLines(splitLines(text));
        const CipherResult locked = lockNoteFile(plain, qmk, "pw");
        QVERIFY2(locked.ok(), qPrintable(locked.error));
        QVERIFY(decryptNoteFile(qmk, back, "pw").ok());
        // decryptNoteFile shows the marker followed by the normalized text.
        QVERIFY(readFile(back) == marked(expected));
        const CipherResult unlocked = unlockNoteFile(qmk, back, "pw");
        QVERIFY2(unlocked.ok(), qPrintable(unlocked.error));
        QVERIFY(readFile(back) == expected);
        // A wrong password leaves w.txt unwritten, as the file list below shows.
        QCOMPARE(unlockNoteFile(qmk, dir.filePath("w.txt"), "wrong").status, CipherStatus::WrongPassword);
        QCOMPARE(filesIn(dir.path()), (QStringList { "b.txt", "n.qmk", "n.txt" }));
        // The same text from memory.
        const QString fromMemory = dir.filePath("m.qmk");
        // lockNoteBytes locks the same bytes from memory and must give a file that unlocks to the
        // same text.
        QVERIFY(lockNoteBytes(text, fromMemory, "pw").ok());
        QVERIFY(unlockNoteFile(fromMemory, back, "pw").ok());
        QVERIFY(readFile(back) == expected);
    }

    // A disk that fills in the middle of a large lock or unlock: the call
    // fails and the target keeps its old bytes, with no partial file beside.
    void largeFileOnAFullDisk_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::newRow("lock") << true;
        QTest::newRow("unlock") << false;
    }
    void largeFileOnAFullDisk()
    {
        QFETCH(bool, lock);
        QTemporaryDir dir;
        const QString plain = dir.filePath("n.txt"), qmk = dir.filePath("n.qmk");
        // A note four big chunks long, locked first so that the unlock row has a locked file to
        // read.
        writeFile(plain, noteText(4 * kLockedNoteBigChunk));
        QVERIFY(lockNoteFile(plain, qmk, "pw").ok());
        // The target goes on a SmallTmpfs of size "3m"; when it cannot be mounted the test is
        // skipped with the reason it gives.
        SmallTmpfs fs(QStringLiteral("3m"));
        if (!fs.mounted())
            QSKIP(fs.skipReason().constData());
        const QString target = fs.filePath(lock ? "n.qmk" : "n.txt");
        // Old content that the failed call must leave in place.
        writeFile(target, "old bytes");
        const CipherResult r = lock ? lockNoteFile(plain, target, "pw") : unlockNoteFile(qmk, target, "pw");
        QCOMPARE(r.status, CipherStatus::Failed);
        QVERIFY(r.error.contains(target));
        QCOMPARE(readFile(target), QByteArray("old bytes"));
        // Only the target remains: no partial or temporary file.
        QCOMPARE(filesIn(fs.path()), QStringList { QFileInfo(target).fileName() });
    }

    // --- The note store's lock and unlock steps ---

    void lockAndUnlockNoteFiles()
    {
        QTemporaryDir dir;
        // A name with a dash and an umlaut, so non-ASCII names must pass through noteTextPath and
        // noteLockedPath.
        const QString name = QString::fromUtf8("Shopping – Übersicht");
        writeFile(noteTextPath(dir.path(), name), "milk\nbread");
        CipherResult r = lockNoteFiles(dir.path(), name, "pw");
        QVERIFY2(r.ok(), qPrintable(r.error));
        // A successful lock removes the plain file and leaves the locked one.
        QVERIFY(!QFile::exists(noteTextPath(dir.path(), name)));
        QVERIFY(QFile::exists(noteLockedPath(dir.path(), name)));
        const QByteArray locked = readFile(noteLockedPath(dir.path(), name));

        r = unlockNoteFiles(dir.path(), name, "nope");
        QCOMPARE(r.status, CipherStatus::WrongPassword);
        // After a wrong password only name.qmk is in the folder, unchanged.
        QCOMPARE(filesIn(dir.path()), QStringList { name + ".qmk" });
        QCOMPARE(readFile(noteLockedPath(dir.path(), name)), locked);

        r = unlockNoteFiles(dir.path(), name, "pw");
        QVERIFY2(r.ok(), qPrintable(r.error));
        // A successful unlock replaces the locked file with the plain one.
        QCOMPARE(filesIn(dir.path()), QStringList { name + ".txt" });
        // The text comes back with its lines normalized to CR LF, a final break included.
        QCOMPARE(readFile(noteTextPath(dir.path(), name)), QByteArray("milk\r\nbread\r\n"));
    }

    void lockNoteFilesReplacesAnOldLockedFile()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("N.qmk"), "stale locked file");
        writeFile(dir.filePath("N.txt"), "new text");
        // An existing locked file of the same name is replaced, not kept beside the new one.
        QVERIFY(lockNoteFiles(dir.path(), "N", "pw").ok());
        QCOMPARE(filesIn(dir.path()), QStringList { "N.qmk" });
        QVERIFY(unlockNoteFiles(dir.path(), "N", "pw").ok());
        QCOMPARE(readFile(dir.filePath("N.txt")), QByteArray("new text\r\n"));
    }

    void lockNoteFilesWithoutPlainFileChangesNothing()
    {
        QTemporaryDir dir;
        // With no plain file, locking fails and creates nothing.
        const CipherResult r = lockNoteFiles(dir.path(), "N", "pw");
        QCOMPARE(r.status, CipherStatus::Failed);
        QVERIFY(filesIn(dir.path()).isEmpty());
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLocking)
#include "test_locking.moc"
