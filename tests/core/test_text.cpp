// The text encodings, the line reader and writer, the atomic writer and the
// program-folder rule.
#include "core/io/atomic_batch.h"
#include "core/io/atomic_write.h"
#include "core/paths/program_folder.h"
#include "core/text/line_change.h"
#include "core/text/lines.h"
#include "core/text/text_codec.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "test_files.h"

// A QtTest suite driven by tables: each slot ending in _data fills rows of named columns, and
// QtTest runs the slot of the same name once per row, which reads its columns back by name with
// QFETCH. Slots with no _data partner run once.
class TestText : public QObject
{
    Q_OBJECT

private slots:
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        // An empty input yields no lines at all, not one empty line.
        QTest::newRow("empty") << QByteArray() << L {};
        QTest::newRow("one line, no break") << QByteArray("abc") << L { "abc" };
        // A break at the very end closes the last line and adds no empty line after it. CR LF
        // counts as one break, while a lone CR or a lone LF each count as one break of their own.
        QTest::newRow("break at end adds no line") << QByteArray("abc\r\n") << L { "abc" };
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << L { "a", "b" };
        QTest::newRow("LF only") << QByteArray("a\nb") << L { "a", "b" };
        QTest::newRow("CR only") << QByteArray("a\rb\r") << L { "a", "b" };
        // LF followed by CR is two separate breaks, so an empty line lies between them.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << L { "a", "", "b" };
        QTest::newRow("mixed with blank lines") << QByteArray("a\r\n\r\n\nb\r") << L { "a", "", "", "b" };
        QTest::newRow("only a break") << QByteArray("\r\n") << L { "" };
        // The explicit length of 9 keeps the embedded NUL and the bytes after it in the array. The
        // row expects reading to stop at the NUL, so "c" and "d" never appear.
        QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << L { "a", "b" };
        QTest::newRow("NUL first") << QByteArray("\0abc", 4) << L {};
        // The CR ends "a" and the NUL ends the text, so the LF and the "b" after the NUL are never
        // seen.
        QTest::newRow("CR before NUL") << QByteArray("a\r\0\nb", 5) << L { "a" };
    }
    void splitLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<QByteArray>, lines);
        // The global qualifier selects the free function, which this slot of the same name would
        // otherwise hide.
        QCOMPARE(::splitLines(input), lines);
    }

    void joinLinesEndsEveryLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        // Every line gets its own CR LF, the last line included. No lines give no bytes, while a
        // final empty string still adds its own CR LF.
        QTest::newRow("none") << QStringList {} << QByteArray();
        QTest::newRow("one") << QStringList { "x" } << QByteArray("x\r\n");
        QTest::newRow("blank last line kept") << QStringList { "a", "" } << QByteArray("a\r\n\r\n");
        QTest::newRow("non-ASCII") << QStringList { QString::fromUtf8("Grüße") }
                                   << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                 "e\r\n");
    }
    void joinLinesEndsEveryLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QCOMPARE(joinTextLines(lines), bytes);
        // Reading the bytes back gives the same list, which shows that the trailing CR LF acts as
        // a terminator and adds no empty last line.
        QCOMPARE(splitTextLines(bytes), lines.isEmpty() ? QStringList {} : lines);
    }

    // --- The text rule: valid UTF-8 is UTF-8, anything else Windows-1252 ---

    void decodeText_data()
    {
        // The legacy column says whether the decoder must report Windows-1252 instead of UTF-8.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("legacy");
        QTest::newRow("empty") << QByteArray() << QString() << false;
        QTest::newRow("ASCII") << QByteArray("plain") << QString("plain") << false;
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                             "e")
                               << QString::fromUtf8("Grüße") << false;
        QTest::newRow("UTF-8, four-byte character")
            << QByteArray("a\xf0\x9f\x98\x80") << QString::fromUtf8("a😀") << false;
        QTest::newRow("Windows-1252 letters") << QByteArray("Gr\xfc\xdf"
                                                            "e")
                                              << QString::fromUtf8("Grüße") << true;
        QTest::newRow("Windows-1252 signs 80-9F")
            << QByteArray("\x80\x82\x85\x8a\x91\x93\x96\x97\x99\x9f")
            << QString::fromUtf16(u"\u20ac\u201a\u2026\u0160\u2018\u201c\u2013\u2014\u2122\u0178") << true;
        // Windows-1252 has no character for these five bytes, so each one maps to the code point
        // of equal value. This keeps the mapping one to one and lets them encode back unchanged.
        QTest::newRow("undefined bytes stay themselves")
            << QByteArray("\x81\x8d\x8f\x90\x9d")
            << QString(QChar(0x81)) + QChar(0x8d) + QChar(0x8f) + QChar(0x90) + QChar(0x9d) << true;
        // One invalid byte makes the whole text legacy, its UTF-8 part too.
        QTest::newRow("mixed: the whole text is legacy")
            << QByteArray("\xc3\xbc und \xfc") << QString::fromUtf8("Ã¼ und ü") << true;
        // A sequence cut off at the end is invalid UTF-8, so the whole text falls back to legacy:
        // 0xE2 stays itself and 0x82 becomes U+201A.
        QTest::newRow("UTF-8 cut short")
            << QByteArray("a\xe2\x82") << QString("a") + QChar(0xe2) + QChar(0x201a) << true;
        // Overlong forms, encoded surrogates and values above U+10FFFF count as invalid UTF-8 even
        // though their bytes are shaped like sequences. Each of these rows therefore decodes byte
        // by byte.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString::fromUtf8("À¯") << true;
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xa0\x80") << QString::fromUtf8("í\u00a0€") << true;
        QTest::newRow("above U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80")
            << QString(QChar(0xf4)) + QChar(0x90) + QChar(0x20ac) + QChar(0x20ac) << true;
        // The decoder does not strip a leading byte order mark. It stays in the text as U+FEFF, so
        // encoding puts the same three bytes back.
        QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbf"
                                                            "abc")
                                              << QString(QChar(0xfeff)) + "abc" << false;
        QTest::newRow("two marks both kept")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf") << QString(2, QChar(0xfeff)) << false;
        // The mark only counts when the rest of the text is valid UTF-8. Here the 0xE9 that
        // follows makes the text legacy, so the three mark bytes decode as three ordinary
        // characters.
        QTest::newRow("mark before legacy bytes is text")
            << QByteArray("\xef\xbb\xbf\xe9") << QString::fromUtf8("ï»¿é") << true;
        QTest::newRow("no-break space, UTF-8") << QByteArray("a\xc2\xa0"
                                                             "b")
                                               << QString::fromUtf8("a\u00a0b") << false;
        QTest::newRow("no-break space, Windows-1252") << QByteArray("a\xa0"
                                                                    "b\xff")
                                                      << QString::fromUtf8("a\u00a0bÿ") << true;
    }
    void decodeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, legacy);
        // The decoder returns the text together with the encoding it chose, and later writes take
        // that encoding to reproduce the input.
        const DecodedText decoded = ::decodeText(bytes);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, legacy ? TextEncoding::Legacy : TextEncoding::Utf8);
        // No row may produce U+FFFD, because the legacy fallback maps every byte to some character
        // and so loses nothing a round trip needs.
        QVERIFY(!decoded.text.contains(QChar(QChar::ReplacementCharacter)));
        // Written back in the encoding it was read in, it is the same bytes.
        TextEncoding used;
        // The encoder takes a preferred encoding and reports the one it actually used through the
        // pointer. For every row that must equal the decoded encoding, so the original bytes come
        // back.
        QCOMPARE(::encodeText(decoded.text, decoded.encoding, &used), bytes);
        QCOMPARE(used, decoded.encoding);
    }

    // Each byte value is checked on its own: it must decode to exactly one character, and
    // legacyBytes must map that character back to the same byte.
    void everyLegacyByteRoundTrips()
    {
        // Each byte but the line ends and NUL, in a line file and as one
        // character on its own.
        QByteArray all;
        // The loop starts at 1 because NUL ends the text for the line reader, and it skips CR and
        // LF because they would split the line. Of 255 values, 253 remain.
        for (int b = 1; b < 256; ++b) {
            if (b == '\r' || b == '\n')
                continue;
            all.append(char(b));
            const QString one = decodeTextAs(QByteArray(1, char(b)), TextEncoding::Legacy);
            QCOMPARE(one.size(), 1);
            QVERIFY(one.at(0) != QChar(QChar::ReplacementCharacter));
            bool ok = false;
            QCOMPARE(legacyBytes(one, &ok), QByteArray(1, char(b)));
            QVERIFY(ok);
        }
        // The file holds two copies of the same line and is invalid UTF-8 as a whole, so the
        // reader must choose legacy for both lines.
        const QByteArray file = all + "\r\n" + all + "\r\n";
        LineFileFormat format;
        const QStringList lines = splitTextLines(file, &format);
        QCOMPARE(format.encoding, TextEncoding::Legacy);
        QCOMPARE(lines.size(), 2);
        // 253 bytes, 253 different characters.
        QCOMPARE(QSet<QChar>(lines[0].begin(), lines[0].end()).size(), all.size());
        TextEncoding used;
        // Joining with the format that was read back must reproduce the file byte for byte and
        // keep legacy.
        QCOMPARE(joinTextLines(lines, format, &used), file);
        QCOMPARE(used, TextEncoding::Legacy);
    }

    void encodeText_data()
    {
        QTest::addColumn<QString>("text");
        // preferLegacy is the encoding requested, and legacyUsed is the encoding the encoder
        // reports. Legacy is honoured only when the row's text fits Windows-1252; otherwise the
        // whole text is written as UTF-8, with no mix.
        QTest::addColumn<bool>("preferLegacy");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("legacyUsed");
        QTest::newRow("ASCII, legacy") << "abc" << true << QByteArray("abc") << true;
        QTest::newRow("euro fits") << QString::fromUtf8("5 €") << true << QByteArray("5 \x80") << true;
        QTest::newRow("arrow does not: all UTF-8")
            << QString::fromUtf8("ü→") << true << QByteArray("\xc3\xbc\xe2\x86\x92") << false;
        // In Windows-1252 the byte 0x80 is the euro sign, so U+0080 has no byte there and a legacy
        // request falls back to UTF-8.
        QTest::newRow("U+0080 is no Windows-1252 character")
            << QString(QChar(0x80)) << true << QByteArray("\xc2\x80") << false;
        // This is the reverse of the decoder's rule for undefined bytes: U+0081 is written as the
        // single byte 0x81.
        QTest::newRow("U+0081 is its undefined byte")
            << QString(QChar(0x81)) << true << QByteArray("\x81") << true;
        QTest::newRow("no-break space, legacy") << QString(QChar(0xa0)) << true << QByteArray("\xa0") << true;
        QTest::newRow("no-break space, UTF-8")
            << QString(QChar(0xa0)) << false << QByteArray("\xc2\xa0") << false;
        // U+FEFF has no Windows-1252 byte, so the request for legacy is refused for the whole
        // text.
        QTest::newRow("byte order mark needs UTF-8")
            << QString(QChar(0xfeff)) + "x" << true << QByteArray("\xef\xbb\xbfx") << false;
        // Asking for UTF-8 never switches to legacy, even when every character would fit.
        QTest::newRow("UTF-8 stays UTF-8 though it fits")
            << QString::fromUtf8("ü") << false << QByteArray("\xc3\xbc") << false;
    }
    void encodeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, preferLegacy);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, legacyUsed);
        TextEncoding used;
        QCOMPARE(::encodeText(text, preferLegacy ? TextEncoding::Legacy : TextEncoding::Utf8, &used), bytes);
        QCOMPARE(used, legacyUsed ? TextEncoding::Legacy : TextEncoding::Utf8);
        bool ok = true;
        // legacyBytes reports through ok whether the whole text fits, and that answer must agree
        // with fitsLegacy. On failure the result must be empty rather than a partial encoding.
        const QByteArray legacy = legacyBytes(text, &ok);
        QCOMPARE(ok, fitsLegacy(text));
        if (!ok)
            QVERIFY(legacy.isEmpty());
    }

    void lineFilesDecideOnceForTheWholeFile_data()
    {
        // These rows check three things: the encoding is chosen once over the whole file, bytes
        // after a NUL take no part in that choice, and a leading mark is recorded in the format
        // rather than kept in the first line.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<bool>("mark");
        // "Ã©" in Windows-1252 is valid UTF-8 on its own; the other line
        // decides for it.
        QTest::newRow("a legacy line makes every line legacy")
            << QByteArray("\xc3\xa9\r\nCaf\xe9\r\n")
            << QStringList { QString::fromUtf8("Ã©"), QString::fromUtf8("Café") } << true << false;
        QTest::newRow("UTF-8 lines") << QByteArray("\xc3\xa9\r\nCaf\xc3\xa9\r\n")
                                     << QStringList { QString::fromUtf8("é"), QString::fromUtf8("Café") }
                                     << false << false;
        // If the 0xFF after the NUL were examined it would make the file legacy. The row expects
        // UTF-8, so only bytes before the NUL decide.
        QTest::newRow("bytes after a NUL do not count")
            << QByteArray("\xc3\xa9\r\n\0\xff", 5) << QStringList { QString::fromUtf8("é") } << false
            << false;
        QTest::newRow("the mark is not part of the first line") << QByteArray("\xef\xbb\xbf"
                                                                              "A\r\nB\r\n")
                                                                << QStringList { "A", "B" } << false << true;
        // A file holding only the mark has no lines but still records byteOrderMark, so writing it
        // back puts the mark back.
        QTest::newRow("only a mark") << QByteArray("\xef\xbb\xbf") << QStringList {} << false << true;
    }
    void lineFilesDecideOnceForTheWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(bool, legacy);
        QFETCH(bool, mark);
        LineFileFormat format;
        QCOMPARE(splitTextLines(bytes, &format), lines);
        QCOMPARE(format.encoding, legacy ? TextEncoding::Legacy : TextEncoding::Utf8);
        QCOMPARE(format.byteOrderMark, mark);
        // Written back in that format: the same bytes up to the NUL.
        const QByteArray text = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
        // The format carries both the encoding and the mark, so joining reproduces the bytes
        // exactly. In the "only a mark" row this means an empty list still writes the mark.
        QCOMPARE(joinTextLines(lines, format), text);
    }

    // The whole-text reader and writer give what the line reader and writer
    // give, joined by "\n".
    void joinedLinesAreTheLines_data()
    {
        // The rows cover every form of break, trailing blank lines, a NUL, marks and legacy bytes,
        // because decodeJoinedLines must agree with splitTextLines on all of them.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line") << QByteArray("abc");
        QTest::newRow("every kind of break") << QByteArray("a\r\nb\rc\nd\n\re\r\r\nf");
        QTest::newRow("blank lines at the end") << QByteArray("a\r\n\r\n\n\r");
        QTest::newRow("only breaks") << QByteArray("\r\n\r\n");
        QTest::newRow("NUL in a break") << QByteArray("a\r\0\nb", 5);
        QTest::newRow("mark only") << QByteArray("\xef\xbb\xbf");
        QTest::newRow("mark and a break") << QByteArray("\xef\xbb\xbf\n");
        QTest::newRow("mark, lines") << QByteArray("\xef\xbb\xbf\xc3\xa9\rx\r\n");
        QTest::newRow("legacy") << QByteArray("\xe9\r\n\x80\rx\n");
        // This file is legacy as read. The loop below removes each line in turn, so the writers
        // also meet text that would read as UTF-8 once the legacy line is gone.
        QTest::newRow("legacy that reads as UTF-8 once a line goes") << QByteArray("\xc3\xa9\r\nCaf\xe9\r\n");
    }
    void joinedLinesAreTheLines()
    {
        QFETCH(QByteArray, bytes);
        LineFileFormat format;
        const QStringList lines = splitTextLines(bytes, &format);
        LineFileFormat joinedFormat;
        // decodeJoinedLines fills the same LineFileFormat as the line reader. Comparing the
        // encoding and the mark checks that both readers decide alike.
        const QString joined = decodeJoinedLines(bytes, &joinedFormat);
        QCOMPARE(joined, lines.join(QLatin1Char('\n')));
        QCOMPARE(joinedFormat.encoding, format.encoding);
        QCOMPARE(joinedFormat.byteOrderMark, format.byteOrderMark);
        // A null format pointer is accepted. The true argument asks for the mark to be kept as a
        // leading U+FEFF when the file had one.
        const QString withMark = decodeJoinedLines(bytes, nullptr, true);
        QCOMPARE(withMark, format.byteOrderMark ? QChar(0xfeff) + joined : joined);
        // Written back, every line and each one less (a list losing a name).
        for (int without = -1; without < lines.size(); ++without) {
            QStringList some = lines;
            if (without >= 0)
                some.removeAt(without);
            if (some.isEmpty())
                continue; // no line at all is no text, not one empty line
            TextEncoding used, joinedUsed;
            // The whole-text writer must give exactly the line writer's bytes and report the same
            // encoding, including the switch to UTF-8 when the removed line was the only legacy
            // one.
            QCOMPARE(encodeJoinedLines(some.join(QLatin1Char('\n')), format, &joinedUsed),
                joinTextLines(some, format, &used));
            QCOMPARE(joinedUsed, used);
        }
    }

    // A legacy file gains a line containing an arrow that Windows-1252 cannot hold. The writer
    // switches the entire file to UTF-8 and encodes "Café" again as well, so a single read decodes
    // every line.
    void legacyLineFileTakesUtf8WhenANameDoesNotFit()
    {
        LineFileFormat format;
        QStringList lines = splitTextLines("Caf\xe9\r\n", &format);
        lines.append(QString::fromUtf8("x → y"));
        TextEncoding used;
        QCOMPARE(joinTextLines(lines, format, &used), QByteArray("Caf\xc3\xa9\r\nx \xe2\x86\x92 y\r\n"));
        QCOMPARE(used, TextEncoding::Utf8);
        // Reading the written bytes with no format recovers the lines, which shows the output is
        // consistent UTF-8.
        QCOMPARE(splitTextLines(joinTextLines(lines, format)), lines);
    }

    // A list that lost its one line that was not valid UTF-8 ("Café" in
    // Windows-1252) must not be written in bytes that now read as UTF-8.
    void legacyLineFileReadsBackAfterAnEdit_data()
    {
        QTest::addColumn<QByteArray>("file");
        // removed is the index of the line dropped before writing, and written is the exact output
        // expected.
        QTest::addColumn<int>("removed");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("legacy"); // the encoding written
        QTest::newRow("the only non-UTF-8 line goes: UTF-8")
            << QByteArray("\xc3\xa9\r\nCaf\xe9\r\n") << 1 << QByteArray("\xc3\x83\xc2\xa9\r\n") << false;
        QTest::newRow("a non-UTF-8 line is left: legacy") << QByteArray("\xc3\xa9\r\nCaf\xe9\r\nx\r\n") << 2
                                                          << QByteArray("\xc3\xa9\r\nCaf\xe9\r\n") << true;
        // Pure ASCII reads the same in either encoding, so the writer may keep legacy and the
        // bytes do not change.
        QTest::newRow("only ASCII is left: legacy, the same bytes either way")
            << QByteArray("abc\r\nCaf\xe9\r\n") << 1 << QByteArray("abc\r\n") << true;
    }
    void legacyLineFileReadsBackAfterAnEdit()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, removed);
        QFETCH(QByteArray, written);
        QFETCH(bool, legacy);
        LineFileFormat format;
        QStringList lines = splitTextLines(file, &format);
        QCOMPARE(format.encoding, TextEncoding::Legacy);
        lines.removeAt(removed);
        TextEncoding used;
        QCOMPARE(joinTextLines(lines, format, &used), written);
        QCOMPARE(used, legacy ? TextEncoding::Legacy : TextEncoding::Utf8);
        // Reading the written bytes with no format hint must give back the edited lines.
        QCOMPARE(splitTextLines(written), lines);
    }

    void atomicWriteReplacesWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        QVERIFY(writeFileAtomically(path, "a long first content"));
        // The second write is shorter, so if the file were overwritten in place, the tail of the
        // first content would show after it.
        QVERIFY(writeFileAtomically(path, "short"));
        // readWholeFile returns a value that can be tested for failure and dereferenced for the
        // bytes.
        QCOMPARE(*readWholeFile(path), QByteArray("short"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "f.txt" });
    }

    void atomicWriteFailureKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        QVERIFY(writeFileAtomically(path, "old"));
        // Write permission is taken from the folder, which keeps anything new from being created
        // beside the target while the old file stays readable.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        const bool ok = writeFileAtomically(path, "new", &error);
        // Permissions are restored before any check, so QTemporaryDir can still remove the folder
        // even if a comparison fails.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (ok)
            QSKIP("running as a user that ignores folder permissions");
        // The error names the target path.
        QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
        QCOMPARE(*readWholeFile(path), QByteArray("old"));
    }

    void readWholeFileRefusesWhatCannotBeRead()
    {
        QTemporaryDir dir;
        QVERIFY(!readWholeFile(dir.filePath("missing")));
        // A folder exists but cannot be read as a file, so it must also give a failed result
        // rather than empty bytes.
        QVERIFY(!readWholeFile(dir.path())); // a folder
        // Reading this file fails with an I/O error at its first byte: an
        // error part way must not pass for an empty file.
        if (!QFile::exists("/proc/self/mem"))
            QSKIP("no /proc/self/mem to fail a read with");
        QVERIFY(!readWholeFile("/proc/self/mem"));
        // The line reader must also report failure instead of returning an empty list of lines.
        QVERIFY(!readTextLines("/proc/self/mem"));
    }

    // On a full file system the writer must not report success: a payload
    // small enough to wait in a buffer used to reach the disk only at commit,
    // where its error was ignored and the old file was replaced by a cut one.
    void atomicWriteOnFullFileSystem_data()
    {
        QTest::addColumn<int>("size");
        // Each row gives the payload size in bytes, the number of 4096-byte pages freed after
        // filling, and whether the write should succeed.
        QTest::addColumn<int>("freePages"); // pages left free once the disk is full
        QTest::addColumn<bool>("fits");
        // With no free page every non-empty payload fails, from one byte up to several pages, on
        // either side of each page boundary.
        for (const int size : { 1, 10, 4095, 4096, 4097, 16383, 16384, 16385, 65536 })
            QTest::addRow("%d bytes, no room", size) << size << 0 << false;
        // An empty payload needs no data page, so it succeeds even with no room left.
        QTest::newRow("empty, no room") << 0 << 0 << true;
        QTest::newRow("1 byte, one page") << 1 << 1 << true;
        QTest::newRow("4096 bytes, one page") << 4096 << 1 << true;
        // 4096 bytes fill one page exactly, while 4097 need two, so one free page is too few and
        // two are enough. The same holds for 16384 against 16385 bytes with four and five pages,
        // and for 65536 bytes with fifteen and sixteen.
        QTest::newRow("4097 bytes, one page") << 4097 << 1 << false;
        QTest::newRow("4097 bytes, two pages") << 4097 << 2 << true;
        QTest::newRow("16383 bytes, four pages") << 16383 << 4 << true;
        QTest::newRow("16384 bytes, four pages") << 16384 << 4 << true;
        QTest::newRow("16385 bytes, four pages") << 16385 << 4 << false;
        QTest::newRow("16385 bytes, five pages") << 16385 << 5 << true;
        QTest::newRow("65536 bytes, fifteen pages") << 65536 << 15 << false;
        QTest::newRow("65536 bytes, sixteen pages") << 65536 << 16 << true;
    }
    void atomicWriteOnFullFileSystem()
    {
        QFETCH(int, size);
        QFETCH(int, freePages);
        QFETCH(bool, fits);
        // The page size comes from the system. The rows assume 4096, so any other size makes the
        // test fail outright rather than check the wrong boundaries.
        const qint64 page = ::sysconf(_SC_PAGESIZE);
        QCOMPARE(page, 4096); // the rows are counted in pages of this size
        // The test needs a small file system of its own to fill. When SmallTmpfs cannot provide
        // one, the test skips with the reason it gives.
        SmallTmpfs fs(QStringLiteral("160k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason().constData());

        const QString path = fs.filePath("f.txt");
        // The old content is written before filling, so the failing rows can check that it
        // survives untouched.
        QVERIFY(writeFileAtomically(path, "old content"));
        // Pages set aside now and given back once the rest is full.
        for (int i = 0; i < freePages; ++i)
            writeFile(fs.filePath(QStringLiteral("reserve%1").arg(i)), QByteArray(page, 'r'));
        // Filling must take all remaining space. It leaves a file named filler, which the final
        // listing expects.
        QVERIFY(fs.fill());
        // Removing the reserve files frees exactly freePages pages, so the room left for the write
        // is known.
        for (int i = 0; i < freePages; ++i)
            QVERIFY(QFile::remove(fs.filePath(QStringLiteral("reserve%1").arg(i))));

        QByteArray payload(size, 'p');
        // Letters set at fixed steps make the payload uneven, so a cut or shifted write would not
        // compare equal.
        for (int i = 0; i < size; i += 997)
            payload[i] = char('a' + i % 26);
        QString error;
        // The return value must match fits exactly. On failure the old content must stay whole and
        // the error must name the target; on success the payload reads back byte for byte.
        QCOMPARE(writeFileAtomically(path, payload, &error), fits);
        QCOMPARE(readFile(path), fits ? payload : QByteArray("old content"));
        QCOMPARE(error, fits ? QString() : QStringLiteral("Unable to write to %1").arg(path));
        // No temporary file is left beside it.
        QCOMPARE(filesIn(fs.path()), (QStringList { "f.txt", "filler" }));
    }

    // A batch shows nothing under the targets' names until it is
    // committed, and a batch dropped leaves neither a change nor a file.
    void atomicBatch_data()
    {
        // The rows differ only in whether commit is called. A dropped batch is simply one that
        // goes out of scope without it.
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("dropped") << false;
    }
    void atomicBatch()
    {
        QFETCH(bool, commit);
        QTemporaryDir dir;
        const QString old = dir.filePath("old.txt"), made = dir.filePath("new.txt");
        writeFile(old, "before");
        // The old file gets owner read and write plus group read, a mode the final check can
        // recognise after the replacement.
        QVERIFY(QFile::setPermissions(
            old, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        {
            // The batch lives in this block so that its destructor runs before the checks below.
            // In the dropped row that destruction must remove the temporaries.
            AtomicFileBatch batch;
            QVERIFY(batch.add(old, "after"));
            QVERIFY(batch.add(made, "made"));
            // Adding a file writes its content out at once, yet neither target name changes until
            // the commit.
            QCOMPARE(readFile(old), QByteArray("before"));
            QVERIFY(!QFile::exists(made));
            QCOMPARE(filesIn(dir.path()).size(), 3); // old.txt and two temporaries
            if (commit) {
                QList<qsizetype> placed;
                QString error;
                // commit takes a callback that receives the index of each file as it is put in
                // place. The indices must arrive in the order the files were added.
                QVERIFY(batch.commit(&error, [&](qsizetype i) { placed << i; }));
                QCOMPARE(placed, (QList<qsizetype> { 0, 1 }));
                QVERIFY(error.isEmpty());
            }
        }
        QCOMPARE(readFile(old), QByteArray(commit ? "after" : "before"));
        QCOMPARE(QFile::exists(made), commit);
        QCOMPARE(filesIn(dir.path()),
            commit ? (QStringList { "new.txt", "old.txt" }) : (QStringList { "old.txt" }));
        // A replaced file keeps its mode, a new one is private (the bits of
        // the owner, the group and others; not those of whoever runs this).
        const auto mode = [](const QString &f) { return int(QFile::permissions(f)) & 0x7077; };
        // The replaced file keeps exactly the mode set above.
        QCOMPARE(mode(old), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        // The new file gets only owner read and write.
        if (commit)
            QCOMPARE(mode(made), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // On a full disk the file that does not fit is refused and leaves no
    // temporary; those added before it still go in whole.
    void atomicBatchOnFullFileSystem()
    {
        // After filling, only the freed reserve of 4096 bytes is left. That is enough for the
        // 100-byte file but not for the 8192 bytes of the second.
        SmallTmpfs fs(QStringLiteral("64k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason().constData());
        const QString a = fs.filePath("a.txt"), b = fs.filePath("b.txt");
        writeFile(b, "b before");
        writeFile(fs.filePath("reserve"), QByteArray(4096, 'r'));
        QVERIFY(fs.fill());
        QVERIFY(QFile::remove(fs.filePath("reserve")));

        AtomicFileBatch batch;
        QString error;
        QVERIFY(batch.add(a, QByteArray(100, 'a'), &error));
        // The failing add returns false with the error naming its target, and the batch keeps only
        // the file added before it.
        QVERIFY(!batch.add(b, QByteArray(8192, 'b'), &error));
        QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(b));
        QCOMPARE(batch.size(), 1);
        // The batch still commits what it holds: b keeps its old content, and the listing shows no
        // temporary left behind.
        QVERIFY(batch.commit(&error));
        QCOMPARE(readFile(a), QByteArray(100, 'a'));
        QCOMPARE(readFile(b), QByteArray("b before"));
        QCOMPARE(filesIn(fs.path()), (QStringList { "a.txt", "b.txt", "filler" }));
    }

    void atomicWriteIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        QString error;
        // Missing parent folders are not created, so the write fails with the usual error prefix.
        QVERIFY(!writeFileAtomically(dir.filePath("no/such/f.txt"), "x", &error));
        QVERIFY(error.startsWith("Unable to write to "));
    }

    void programFolder_data()
    {
        // Each row gives the home variable's value, whether the executable's folder is a portable
        // copy, and the expected folder. The executable folder and the per-user folder are fixed
        // in the call below.
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("exePortable");
        QTest::addColumn<QString>("expected");
        // A non-empty home value wins, even over a portable copy.
        QTest::newRow("variable wins") << "/h/q" << true << "/h/q";
        QTest::newRow("portable copy") << "" << true << "/opt/q";
        QTest::newRow("installed or built: per-user folder")
            << "" << false << "/home/u/.local/share/Quillmere";
        // A trailing slash on the home value is dropped from the result.
        QTest::newRow("trailing separator dropped") << "/h/q/" << false << "/h/q";
    }
    void programFolder()
    {
        QFETCH(QString, home);
        QFETCH(bool, exePortable);
        QFETCH(QString, expected);
        // chooseProgramFolder gets every input as an argument, which lets these rows test the
        // decision without touching the environment.
        QCOMPARE(
            chooseProgramFolder(home, "/opt/q", exePortable, "/home/u/.local/share/Quillmere"), expected);
    }

    // The executable's folder holds notes only when it already is a
    // portable copy: a writable build tree is not one.
    void portableCopy_data()
    {
        // Each portable row has one marker: a Settings.ini file, a Notes folder or a file named
        // portable. A build tree and the other program files listed do not count.
        QTest::addColumn<QStringList>("files"); // a trailing "/" makes a folder
        QTest::addColumn<bool>("portable");
        using L = QStringList;
        QTest::newRow("a build tree") << L { "quillmere", "CMakeFiles/", "build.ninja" } << false;
        QTest::newRow("empty") << L {} << false;
        QTest::newRow("Settings.ini") << L { "quillmere", "Settings.ini" } << true;
        QTest::newRow("Notes folder") << L { "quillmere", "Notes/" } << true;
        QTest::newRow("a file named portable") << L { "quillmere", "portable" } << true;
        // The kind of entry matters: Notes must be a folder and Settings.ini must be a file.
        QTest::newRow("Notes as a file is no notes folder") << L { "Notes" } << false;
        QTest::newRow("Settings.ini as a folder") << L { "Settings.ini/" } << false;
        QTest::newRow("other program files") << L { "FTabs.ini", "Alarm.dat", "Languages/" } << false;
    }
    void portableCopy()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, portable);
        QTemporaryDir exe, data;
        // Entries ending in a slash become folders, and the others become one-byte files.
        for (const QString &f : files) {
            if (f.endsWith('/'))
                QVERIFY(QDir(exe.path()).mkpath(f));
            else
                QVERIFY(writeFileAtomically(exe.filePath(f), "x"));
        }
        QCOMPARE(isPortableCopy(exe.path()), portable);

        // The whole rule, with the per-user folder moved into a temporary one.
        const QByteArray oldHome = qgetenv("QUILLMERE_HOME"), oldData = qgetenv("XDG_DATA_HOME");
        const bool hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        // The home variable is set to empty, and the expected results show an empty value is
        // ignored, so the rule falls through to the portable or per-user folder.
        qputenv("QUILLMERE_HOME", "");
        // Qt derives the per-user data location from XDG_DATA_HOME, so pointing it at a temporary
        // folder keeps the test away from the real one.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString chosen = resolveProgramFolder(exe.path());
        qputenv("QUILLMERE_HOME", exe.filePath("home").toLocal8Bit());
        const QString fromVariable = resolveProgramFolder(exe.path());
        qputenv("QUILLMERE_HOME", oldHome);
        // The environment is restored before any check, so a failing comparison cannot leave it
        // changed for later tests.
        if (hadData)
            qputenv("XDG_DATA_HOME", oldData);
        else
            qunsetenv("XDG_DATA_HOME");
        QVERIFY(userFolder.startsWith(data.path()));
        QCOMPARE(chosen, portable ? exe.path() : userFolder);
        // Neither candidate folder existed beforehand, so resolveProgramFolder must create the
        // folder it picks.
        QVERIFY(QFileInfo(chosen).isDir());
        QCOMPARE(fromVariable, exe.filePath("home"));
        QVERIFY(QFileInfo(fromVariable).isDir());
    }

    // The login starts an installed copy rather than a build tree's, which
    // `make clean` takes away; a copy running from its installed place, or
    // one with no installed copy beside it, starts itself.
    void autostartProgram_data()
    {
        // cacheAt says where the cache file is placed, installed whether a copy is found on the
        // PATH, and startsInstalled whether that copy should be started.
        QTest::addColumn<QString>("cacheAt"); // where CMakeCache.txt lies, "" for nowhere
        QTest::addColumn<bool>("installed"); // an installed copy on the PATH
        QTest::addColumn<bool>("startsInstalled");
        QTest::newRow("build tree, installed copy") << "tree" << true << true;
        QTest::newRow("build tree, nothing installed") << "tree" << false << false;
        QTest::newRow("installed copy, running itself") << "" << true << false;
        QTest::newRow("copied program, nothing installed") << "" << false << false;
        // A cache in a is four folders above the executable's folder, too far to mark a build
        // tree, so the running copy starts itself even with an installed copy present.
        QTest::newRow("cache too far above") << "far" << true << false;
    }
    void autostartProgram()
    {
        QFETCH(QString, cacheAt);
        QFETCH(bool, installed);
        QFETCH(bool, startsInstalled);
        QTemporaryDir tree, bin;
        // tree/a/b/c/src/gui/quillmere: the cache two folders up is a
        // build tree's, one four folders up is not.
        const QString exeFolder = tree.filePath("a/b/c/src/gui");
        QVERIFY(QDir().mkpath(exeFolder));
        const QString running = exeFolder + "/quillmere";
        QVERIFY(writeFileAtomically(running, "x"));
        if (cacheAt == "tree")
            QVERIFY(writeFileAtomically(tree.filePath("a/b/c/CMakeCache.txt"), "x"));
        else if (cacheAt == "far")
            QVERIFY(writeFileAtomically(tree.filePath("a/CMakeCache.txt"), "x"));
        // An empty onPath means no installed copy was found.
        const QString onPath = installed ? bin.filePath("quillmere") : QString();
        if (installed)
            QVERIFY(writeFileAtomically(onPath, "x"));
        QCOMPARE(isInBuildTree(exeFolder), cacheAt == "tree");
        // Only a copy in a build tree with an installed copy available is redirected. Every other
        // row gets back the running path.
        QCOMPARE(::autostartProgram(running, onPath), startsInstalled ? onPath : running);
        // The PATH that finds the running program itself changes nothing.
        QCOMPARE(::autostartProgram(running, running), running);
    }

    void lineSplice_data()
    {
        // first is the index of the first line that differs, removed is how many old lines are
        // replaced from there, and added is how many new lines replace them.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        using L = QStringList;
        // With no change, first equals the line count and both counts are zero.
        QTest::newRow("no change") << L { "a", "b" } << L { "a", "b" } << 2 << 0 << 0;
        QTest::newRow("one line edited") << L { "t", "a", "b" } << L { "t", "x", "b" } << 1 << 1 << 1;
        QTest::newRow("insert in the middle")
            << L { "t", "a", "b" } << L { "t", "n", "a", "b" } << 1 << 0 << 1;
        QTest::newRow("append") << L { "t", "a" } << L { "t", "a", "n" } << 2 << 0 << 1;
        QTest::newRow("delete in the middle") << L { "t", "a", "b" } << L { "t", "b" } << 1 << 1 << 0;
        QTest::newRow("delete the last line") << L { "t", "a", "b" } << L { "t", "a" } << 2 << 1 << 0;
        QTest::newRow("delete everything") << L { "a", "b" } << L {} << 0 << 2 << 0;
        QTest::newRow("into an empty text") << L {} << L { "a" } << 0 << 0 << 1;
        // A move is not detected as such. The change spans from the first to the last differing
        // line, so three lines go and three lines come.
        QTest::newRow("move down") << L { "t", "a", "b", "c" } << L { "t", "b", "c", "a" } << 1 << 3 << 3;
        // The common start is matched first: "t" and "a" agree, so the change begins at index 2
        // and removes the second "a".
        QTest::newRow("repeated lines") << L { "t", "a", "a" } << L { "t", "a" } << 2 << 1 << 0;
        // The common start "t", "a" and the common end "" leave a single inserted line at index 2.
        QTest::newRow("before a kept empty last line")
            << L { "t", "a", "" } << L { "t", "a", "n", "" } << 2 << 0 << 1;
    }
    void lineSplice()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(int, added);
        // LineChange is compared as a whole, built in braces from the three expected values.
        QCOMPARE(lineChange(before, after), (LineChange { first, removed, added }));
        // Applying the splice to the old text gives the new text.
        const TextSplice s = textSplice(before, after);
        QString text = before.join('\n');
        // QString::replace applies the splice in place, and the result must equal the new lines
        // joined the same way.
        text.replace(s.start, s.length, s.replacement);
        QCOMPARE(text, after.join('\n'));
    }
};

// The suite runs with a QCoreApplication and no GUI application. The moc include below supplies
// the meta-object code for this Q_OBJECT class, which is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
