// The line reader and writer, the atomic writer and the program-folder rule.
#include "io/atomic_write.h"
#include "paths/program_folder.h"
#include "text/lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("empty") << QByteArray() << L{};
        QTest::newRow("one line, no break") << QByteArray("abc") << L{"abc"};
        QTest::newRow("break at end adds no line") << QByteArray("abc\r\n") << L{"abc"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
        QTest::newRow("LF only") << QByteArray("a\nb") << L{"a", "b"};
        QTest::newRow("CR only") << QByteArray("a\rb\r") << L{"a", "b"};
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << L{"a", "", "b"};
        QTest::newRow("mixed with blank lines") << QByteArray("a\r\n\r\n\nb\r") << L{"a", "", "", "b"};
        QTest::newRow("only a break") << QByteArray("\r\n") << L{""};
        QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << L{"a", "b"};
        QTest::newRow("NUL first") << QByteArray("\0abc", 4) << L{};
        QTest::newRow("CR before NUL") << QByteArray("a\r\0\nb", 5) << L{"a"};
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
        QTest::newRow("none") << QStringList{} << QByteArray();
        QTest::newRow("one") << QStringList{"x"} << QByteArray("x\r\n");
        QTest::newRow("blank last line kept") << QStringList{"a", ""} << QByteArray("a\r\n\r\n");
        QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("Grüße")}
                                   << QByteArray("Gr\xc3\xbc\xc3\x9f" "e\r\n");
    }
    void joinLinesEndsEveryLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QCOMPARE(joinTextLines(lines), bytes);
        QCOMPARE(splitTextLines(bytes), lines.isEmpty() ? QStringList{} : lines);
    }

    void atomicWriteReplacesWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        QVERIFY(writeFileAtomically(path, "a long first content"));
        QVERIFY(writeFileAtomically(path, "short"));
        QCOMPARE(*readWholeFile(path), QByteArray("short"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"f.txt"});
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
        QCOMPARE(chooseProgramFolder(home, "/opt/q", exeWritable, "/home/u/.local/share/Quillmere"),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
