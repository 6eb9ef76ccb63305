// The floating-note registry in FTabs.ini: the list of floating notes and the
// per-note sections.
#include "core/floating/float_sections.h"
#include "core/floating/floating_list.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestFloating : public QObject
{
    Q_OBJECT

private slots:
    void parseList_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("names");
        using L = QStringList;
        QTest::newRow("empty") << "" << L {};
        QTest::newRow("two names") << "A,B," << L { "A", "B" };
        QTest::newRow("no final comma drops the last") << "A,B" << L { "A" };
        QTest::newRow("one name without comma") << "A" << L {};
        QTest::newRow("empty entries skipped") << ",A,,B,," << L { "A", "B" };
        QTest::newRow("blanks belong to the names") << "A , B," << L { "A ", " B" };
        QTest::newRow("a name twice") << "A,A," << L { "A", "A" };
        QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße,Ärger,")
                                   << L { QString::fromUtf8("Grüße"), QString::fromUtf8("Ärger") };
        QTest::newRow("quoted name with comma") << "\"Shop, weekly\",B," << L { "Shop, weekly", "B" };
        QTest::newRow("quoted with leading blank") << "\" A\",B," << L { " A", "B" };
        QTest::newRow("quoted among plain names") << "A,\"x,y\",C," << L { "A", "x,y", "C" };
        QTest::newRow("quoted name without final comma") << "A,\"x,y\"" << L { "A", "\"x" };
        QTest::newRow("unclosed quote is a character") << "\"A,B," << L { "\"A", "B" };
        QTest::newRow("empty quotes skipped") << "\"\",A," << L { "A" };
        QTest::newRow("only commas") << ",,,," << L {};
        QTest::newRow("control characters kept") << QString("a\tb,\x01,") << L { "a\tb", "\x01" };
    }
    void parseList()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, names);
        QCOMPARE(parseFloatingList(value), names);
    }

    void formatList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("value");
        using L = QStringList;
        QTest::newRow("none") << L {} << "";
        QTest::newRow("two names, each with its comma") << L { "A", "B" } << "A,B,";
        QTest::newRow("empty name left out") << L { "A", "" } << "A,";
        QTest::newRow("comma in a name is quoted") << L { "Shop, weekly", "B" } << "\"Shop, weekly\",B,";
        QTest::newRow("leading blank is quoted") << L { " A" } << "\" A\",";
        QTest::newRow("trailing blank needs no quotes") << L { "A " } << "A ,";
        QTest::newRow("name with a quote written plain") << L { "a\"b" } << "a\"b,";
    }
    void formatList()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, value);
        QCOMPARE(formatFloatingList(names), value);
    }

    void listRoundTrips_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << QStringList { "New Note 0", "Work", "Work" };
        QTest::newRow("commas and blanks") << QStringList { "a,b", ",", " lead", "trail ", "x,,y," };
        QTest::newRow("brackets and equals") << QStringList { "[sec]", "k=v", ";comment" };
    }
    void listRoundTrips()
    {
        QFETCH(QStringList, names);
        QCOMPARE(parseFloatingList(formatFloatingList(names)), names);
        // Through the file too: the profile value is trimmed on reading.
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        QVERIFY(saveFloatingNames(path, names));
        QCOMPARE(loadFloatingNames(path), names);
    }

    void addAndRemove_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("add to empty") << ""
                                      << "add"
                                      << "A"
                                      << "A,";
        QTest::newRow("add at the end") << "A,"
                                        << "add"
                                        << "B"
                                        << "A,B,";
        QTest::newRow("add a name again") << "A,"
                                          << "add"
                                          << "A"
                                          << "A,A,";
        QTest::newRow("add a comma name") << "A,"
                                          << "add"
                                          << "b,c"
                                          << "A,\"b,c\",";
        QTest::newRow("add drops an unfinished name") << "A,B"
                                                      << "add"
                                                      << "C"
                                                      << "A,C,";
        QTest::newRow("remove") << "A,B,C,"
                                << "remove"
                                << "B"
                                << "A,C,";
        QTest::newRow("remove only the first of two") << "A,B,A,"
                                                      << "remove"
                                                      << "A"
                                                      << "B,A,";
        QTest::newRow("remove compares exactly") << "Note,"
                                                 << "remove"
                                                 << "note"
                                                 << "Note,";
        QTest::newRow("remove a comma name") << "\"b,c\",A,"
                                             << "remove"
                                             << "b,c"
                                             << "A,";
        QTest::newRow("remove an absent name") << "A,"
                                               << "remove"
                                               << "Z"
                                               << "A,";
    }
    void addAndRemove()
    {
        QFETCH(QString, value);
        QFETCH(QString, edit);
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(
            edit == "add" ? addToFloatingList(value, name) : removeFromFloatingList(value, name), result);
    }

    void loadNames_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no file
        QTest::addColumn<QStringList>("names");
        using L = QStringList;
        QTest::newRow("no file") << QByteArray("<none>") << L {};
        QTest::newRow("empty file") << QByteArray() << L {};
        QTest::newRow("list and note sections")
            << QByteArray("[A]\r\nWidth=10\r\n[/Floating]\r\nTabs=A,B,\r\n") << L { "A", "B" };
        QTest::newRow("section and key ignore case") << QByteArray("[/FLOATING]\r\ntabs=A,\r\n") << L { "A" };
        QTest::newRow("empty value") << QByteArray("[/Floating]\r\nTabs=\r\n") << L {};
        QTest::newRow("no key") << QByteArray("[/Floating]\r\nOther=A,\r\n") << L {};
        QTest::newRow("LF line breaks") << QByteArray("[/Floating]\nTabs=A,\n") << L { "A" };
        QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18) << L {};
        QTest::newRow("list after a NUL is not read")
            << QByteArray("x\0[/Floating]\r\nTabs=A,\r\n", 24) << L {};
        QTest::newRow("junk value gives its names, as Windows-1252")
            << QByteArray("[/Floating]\r\nTabs=\xff\xfe,ok,\r\n") << L { QString::fromUtf8("ÿþ"), "ok" };
    }
    void loadNames()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        if (content != "<none>")
            QVERIFY(writeRaw(path, content));
        QCOMPARE(loadFloatingNames(path), names);
    }

    // A value longer than a profile read returns is cut; the cut name has no
    // comma after it and is dropped, the others come back.
    void overlongListKeepsWholeNames()
    {
        QStringList names;
        for (int i = 0; i < 300; ++i)
            names.append(QStringLiteral("Note %1").arg(i));
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        QVERIFY(saveFloatingNames(path, names));
        const QStringList back = loadFloatingNames(path);
        QVERIFY(back.size() < names.size());
        QCOMPARE(back, names.mid(0, back.size()));
    }

    void saveKeepsOtherSections()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        QVERIFY(writeRaw(path, "[Work]\nWidth=200\n; kept\n[/Floating]\nTabs=Old,\n[Home]\nTop=5\n"));
        QVERIFY(saveFloatingNames(path, { "Work", "Home" }));
        QCOMPARE(*readWholeFile(path),
            QByteArray(
                "[Work]\r\nWidth=200\r\n; kept\r\n[/Floating]\r\nTabs=Work,Home,\r\n[Home]\r\nTop=5\r\n"));
        QVERIFY(saveFloatingNames(path, {}));
        QCOMPARE(loadFloatingNames(path), QStringList {});
    }

    void saveCreatesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        QVERIFY(saveFloatingNames(path, { "A", "B" }));
        QCOMPARE(*readWholeFile(path), QByteArray("[/Floating]\r\nTabs=A,B,\r\n"));
    }

    void renameSection_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QByteArray>("after"); // "<none>": still no file
        QTest::newRow("renamed, CR LF after every line")
            << QByteArray("[/Floating]\nTabs=A,\n[A]\nWidth=10\n[B]\nWidth=20") << "A"
            << "C" << QByteArray("[/Floating]\r\nTabs=A,\r\n[C]\r\nWidth=10\r\n[B]\r\nWidth=20\r\n");
        QTest::newRow("only the first of two") << QByteArray("[A]\r\nx=1\r\n[A]\r\nx=2\r\n") << "A"
                                               << "B" << QByteArray("[B]\r\nx=1\r\n[A]\r\nx=2\r\n");
        QTest::newRow("case must match: untouched") << QByteArray("[a]\nx=1\n") << "A"
                                                    << "B" << QByteArray("[a]\nx=1\n");
        QTest::newRow("blanks must match: untouched") << QByteArray("[A] \nx=1\n") << "A"
                                                      << "B" << QByteArray("[A] \nx=1\n");
        QTest::newRow("a key line is no header") << QByteArray("[S]\n[A]=1\n[A]\n") << "A"
                                                 << "B" << QByteArray("[S]\r\n[A]=1\r\n[B]\r\n");
        QTest::newRow("no such section: untouched") << QByteArray("[X]\nk=v\n") << "A"
                                                    << "B" << QByteArray("[X]\nk=v\n");
        QTest::newRow("no file: none made") << QByteArray("<none>") << "A"
                                            << "B" << QByteArray("<none>");
        QTest::newRow("name holding brackets") << QByteArray("[[x]]\r\n") << "[x]"
                                               << "y]" << QByteArray("[y]]\r\n");
        QTest::newRow("case-only rename") << QByteArray("[note]\r\n") << "note"
                                          << "Note" << QByteArray("[Note]\r\n");
        QTest::newRow("non-ASCII name") << QByteArray("[Gr\xc3\xbc\xc3\x9f"
                                                      "e]\r\n")
                                        << QString::fromUtf8("Grüße") << "G" << QByteArray("[G]\r\n");
        QTest::newRow("binary lines keep their bytes")
            << QByteArray("\xff\xfe\x01\r\n[A]\r\n\x80\x81\r\n") << "A"
            << "B" << QByteArray("\xff\xfe\x01\r\n[B]\r\n\x80\x81\r\n");
        QTest::newRow("binary file without the section: untouched")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0[A]\r\n", 14) << "A"
            << "B" << QByteArray("\x89PNG\r\n\x1a\n\0\0[A]\r\n", 14);
        QTest::newRow("Windows-1252 file: the new name in Windows-1252")
            << QByteArray("[Caf\xe9]\r\nx=\xff\r\n") << QString::fromUtf8("Café") << QString::fromUtf8("Thé")
            << QByteArray("[Th\xe9]\r\nx=\xff\r\n");
        QTest::newRow("Windows-1252 file, a name it cannot hold: all UTF-8")
            << QByteArray("[Caf\xe9]\r\nx=\xff\r\n") << QString::fromUtf8("Café") << QString::fromUtf8("A→B")
            << QByteArray("[A\xe2\x86\x92"
                          "B]\r\nx=\xc3\xbf\r\n");
        QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbf[A]\r\n") << "A"
                                              << "B" << QByteArray("\xef\xbb\xbf[B]\r\n");
    }
    void renameSection()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        if (before != "<none>")
            QVERIFY(writeRaw(path, before));
        QVERIFY(RenameFloatSection(path, oldName, newName));
        if (after == "<none>")
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(*readWholeFile(path), after);
    }

    void eraseSection_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("after"); // "<none>": still no file
        QTest::newRow("erased with its keys")
            << QByteArray("[/Floating]\r\nTabs=A,\r\n[A]\r\nWidth=1\r\n[B]\r\nWidth=2\r\n") << "A"
            << QByteArray("[/Floating]\r\nTabs=A,\r\n[B]\r\nWidth=2\r\n");
        QTest::newRow("without regard to case, every copy")
            << QByteArray("[note]\r\nx=1\r\n[K]\r\n[NOTE]\r\nx=2\r\n") << "Note" << QByteArray("[K]\r\n");
        QTest::newRow("no such section: untouched")
            << QByteArray("[X]\nk=v\n") << "A" << QByteArray("[X]\nk=v\n");
        QTest::newRow("no file: none made") << QByteArray("<none>") << "A" << QByteArray("<none>");
        QTest::newRow("binary file without the section: untouched") << QByteArray(
            "\x89PNG\r\n\x1a\n\0\0[A]\r\n", 14) << "A" << QByteArray("\x89PNG\r\n\x1a\n\0\0[A]\r\n", 14);
    }
    void eraseSection()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, name);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        if (before != "<none>")
            QVERIFY(writeRaw(path, before));
        QVERIFY(eraseFloatSection(path, name));
        if (after == "<none>")
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(*readWholeFile(path), after);
    }

    // A write that cannot be made is reported and leaves the file as it was.
    void writeFailuresAreReported_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("save list") << "save";
        QTest::newRow("rename section") << "rename";
        QTest::newRow("erase section") << "erase";
    }
    void writeFailuresAreReported()
    {
        QFETCH(QString, operation);
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        const QByteArray content("[/Floating]\r\nTabs=A,\r\n[A]\r\nWidth=1\r\n");
        QVERIFY(writeRaw(path, content));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        bool ok = false;
        if (operation == "save")
            ok = saveFloatingNames(path, { "B" }, &error);
        else if (operation == "rename")
            ok = RenameFloatSection(path, "A", "B", &error);
        else
            ok = eraseFloatSection(path, "A", &error);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (ok)
            QSKIP("running as a user that ignores folder permissions");
        QVERIFY(!error.isEmpty());
        QCOMPARE(*readWholeFile(path), content);
    }
};

QTEST_GUILESS_MAIN(TestFloating)
#include "test_floating.moc"
