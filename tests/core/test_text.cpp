// The line reader and writer, the atomic writer and the program-folder rule.
#include "io/atomic_write.h"
#include "paths/program_folder.h"
#include "text/line_change.h"
#include "text/lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "test_files.h"

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("empty") << QByteArray() << L {};
        QTest::newRow("one line, no break") << QByteArray("abc") << L { "abc" };
        QTest::newRow("break at end adds no line") << QByteArray("abc\r\n") << L { "abc" };
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << L { "a", "b" };
        QTest::newRow("LF only") << QByteArray("a\nb") << L { "a", "b" };
        QTest::newRow("CR only") << QByteArray("a\rb\r") << L { "a", "b" };
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << L { "a", "", "b" };
        QTest::newRow("mixed with blank lines") << QByteArray("a\r\n\r\n\nb\r") << L { "a", "", "", "b" };
        QTest::newRow("only a break") << QByteArray("\r\n") << L { "" };
        QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << L { "a", "b" };
        QTest::newRow("NUL first") << QByteArray("\0abc", 4) << L {};
        QTest::newRow("CR before NUL") << QByteArray("a\r\0\nb", 5) << L { "a" };
    }
    void splitLines()
    {
        QFETCH(QByteArray, input);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(::splitLines(input), lines);
    }

    void joinLinesEndsEveryLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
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
        QCOMPARE(splitTextLines(bytes), lines.isEmpty() ? QStringList {} : lines);
    }

    void atomicWriteReplacesWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        QVERIFY(writeFileAtomically(path, "a long first content"));
        QVERIFY(writeFileAtomically(path, "short"));
        QCOMPARE(*readWholeFile(path), QByteArray("short"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "f.txt" });
    }

    void atomicWriteFailureKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        QVERIFY(writeFileAtomically(path, "old"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        const bool ok = writeFileAtomically(path, "new", &error);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (ok)
            QSKIP("running as a user that ignores folder permissions");
        QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
        QCOMPARE(*readWholeFile(path), QByteArray("old"));
    }

    void readWholeFileRefusesWhatCannotBeRead()
    {
        QTemporaryDir dir;
        QVERIFY(!readWholeFile(dir.filePath("missing")));
        QVERIFY(!readWholeFile(dir.path())); // a folder
        // Reading this file fails with an I/O error at its first byte: an
        // error part way must not pass for an empty file.
        if (!QFile::exists("/proc/self/mem"))
            QSKIP("no /proc/self/mem to fail a read with");
        QVERIFY(!readWholeFile("/proc/self/mem"));
        QVERIFY(!readTextLines("/proc/self/mem"));
    }

    // On a full file system the writer must not report success: a payload
    // small enough to wait in a buffer used to reach the disk only at commit,
    // where its error was ignored and the old file was replaced by a cut one.
    void atomicWriteOnFullFileSystem_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("freePages"); // pages left free once the disk is full
        QTest::addColumn<bool>("fits");
        for (const int size : { 1, 10, 4095, 4096, 4097, 16383, 16384, 16385, 65536 })
            QTest::addRow("%d bytes, no room", size) << size << 0 << false;
        QTest::newRow("empty, no room") << 0 << 0 << true;
        QTest::newRow("1 byte, one page") << 1 << 1 << true;
        QTest::newRow("4096 bytes, one page") << 4096 << 1 << true;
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
        const qint64 page = ::sysconf(_SC_PAGESIZE);
        QCOMPARE(page, 4096); // the rows are counted in pages of this size
        SmallTmpfs fs(QStringLiteral("160k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason().constData());

        const QString path = fs.filePath("f.txt");
        QVERIFY(writeFileAtomically(path, "old content"));
        // Pages set aside now and given back once the rest is full.
        for (int i = 0; i < freePages; ++i)
            writeFile(fs.filePath(QStringLiteral("reserve%1").arg(i)), QByteArray(page, 'r'));
        QVERIFY(fs.fill());
        for (int i = 0; i < freePages; ++i)
            QVERIFY(QFile::remove(fs.filePath(QStringLiteral("reserve%1").arg(i))));

        QByteArray payload(size, 'p');
        for (int i = 0; i < size; i += 997)
            payload[i] = char('a' + i % 26);
        QString error;
        QCOMPARE(writeFileAtomically(path, payload, &error), fits);
        QCOMPARE(readFile(path), fits ? payload : QByteArray("old content"));
        QCOMPARE(error, fits ? QString() : QStringLiteral("Unable to write to %1").arg(path));
        // No temporary file is left beside it.
        QCOMPARE(filesIn(fs.path()), (QStringList { "f.txt", "filler" }));
    }

    void atomicWriteIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!writeFileAtomically(dir.filePath("no/such/f.txt"), "x", &error));
        QVERIFY(error.startsWith("Unable to write to "));
    }

    void programFolder_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("exeWritable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("variable wins") << "/h/q" << true << "/h/q";
        QTest::newRow("portable copy") << "" << true << "/opt/q";
        QTest::newRow("read-only install") << "" << false << "/home/u/.local/share/Quillmere";
        QTest::newRow("trailing separator dropped") << "/h/q/" << false << "/h/q";
    }
    void programFolder()
    {
        QFETCH(QString, home);
        QFETCH(bool, exeWritable);
        QFETCH(QString, expected);
        QCOMPARE(
            chooseProgramFolder(home, "/opt/q", exeWritable, "/home/u/.local/share/Quillmere"), expected);
    }
    void lineSplice_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        using L = QStringList;
        QTest::newRow("no change") << L { "a", "b" } << L { "a", "b" } << 2 << 0 << 0;
        QTest::newRow("one line edited") << L { "t", "a", "b" } << L { "t", "x", "b" } << 1 << 1 << 1;
        QTest::newRow("insert in the middle")
            << L { "t", "a", "b" } << L { "t", "n", "a", "b" } << 1 << 0 << 1;
        QTest::newRow("append") << L { "t", "a" } << L { "t", "a", "n" } << 2 << 0 << 1;
        QTest::newRow("delete in the middle") << L { "t", "a", "b" } << L { "t", "b" } << 1 << 1 << 0;
        QTest::newRow("delete the last line") << L { "t", "a", "b" } << L { "t", "a" } << 2 << 1 << 0;
        QTest::newRow("delete everything") << L { "a", "b" } << L {} << 0 << 2 << 0;
        QTest::newRow("into an empty text") << L {} << L { "a" } << 0 << 0 << 1;
        QTest::newRow("move down") << L { "t", "a", "b", "c" } << L { "t", "b", "c", "a" } << 1 << 3 << 3;
        QTest::newRow("repeated lines") << L { "t", "a", "a" } << L { "t", "a" } << 2 << 1 << 0;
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
        QCOMPARE(lineChange(before, after), (LineChange { first, removed, added }));
        // Applying the splice to the old text gives the new text.
        const TextSplice s = textSplice(before, after);
        QString text = before.join('\n');
        text.replace(s.start, s.length, s.replacement);
        QCOMPARE(text, after.join('\n'));
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
