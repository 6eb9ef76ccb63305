// The profile-file reader and writer.
#include "core/ini/ini_file.h"
#include "core/text/lines.h"

#include <QTemporaryDir>
#include <QtTest>

// QtTest runs each private slot as a test function. A slot named foo_data fills a table of rows,
// and the slot foo runs once per row, reading that row's columns with QFETCH.
class TestIni : public QObject
{
    Q_OBJECT

    static IniFile sample()
    {
        // A fresh IniFile is parsed on every call, so a write in one test cannot leak into
        // another. The text covers CRLF lines, a comment, blanks around key and value, hex,
        // negative and malformed numbers, an empty value, an '=' inside a value, a blank line, a
        // section name with a space and a header holding extra ']'.
        return IniFile::fromBytes("; a comment\r\n"
                                  "[WindowsProps]\r\n"
                                  "Width=400\r\n"
                                  "  Height = 120  \r\n"
                                  "Unknown=kept\r\n"
                                  "Hex=$1F\r\n"
                                  "Neg=-5\r\n"
                                  "Junk=12abc\r\n"
                                  "Empty=\r\n"
                                  "Eq=a=b\r\n"
                                  "\r\n"
                                  "[Hot Spot]\r\n"
                                  "Enabled=1\r\n"
                                  "[Note ] with ]]\r\n"
                                  "k=v\r\n");
    }

private slots:
    void reads_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // "<default>" when the default comes back
        // Rows whose value is "<default>" expect readString to hand back the default passed in
        // reads(), not any stored text.
        QTest::newRow("plain") << "WindowsProps"
                               << "Width"
                               << "400";
        QTest::newRow("section and key ignore case") << "windowsprops"
                                                     << "WIDTH"
                                                     << "400";
        QTest::newRow("blanks around key and value") << "WindowsProps"
                                                     << "Height"
                                                     << "120";
        QTest::newRow("value holding '='") << "WindowsProps"
                                           << "Eq"
                                           << "a=b";
        QTest::newRow("empty value is a value") << "WindowsProps"
                                                << "Empty"
                                                << "";
        QTest::newRow("section name with a blank") << "Hot Spot"
                                                   << "Enabled"
                                                   << "1";
        // The header "[Note ] with ]]" reads as the name "Note ] with ]": only the opening '[' and
        // the final ']' are dropped, so the inner ']' belongs to the name.
        QTest::newRow("name holding ']'") << "Note ] with ]"
                                          << "k"
                                          << "v";
        QTest::newRow("missing key") << "WindowsProps"
                                     << "Nope"
                                     << "<default>";
        QTest::newRow("missing section") << "Nope"
                                         << "Width"
                                         << "<default>";
        // Keys are looked up per section: Width exists only under [WindowsProps], so asking [Hot
        // Spot] for it falls back to the default.
        QTest::newRow("key of another section") << "Hot Spot"
                                                << "Width"
                                                << "<default>";
    }
    void reads()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Each row gets its own parse of sample(), and "<default>" is the fallback that the
        // missing-key rows compare against.
        QCOMPARE(sample().readString(section, key, "<default>"), value);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        // Default 77 differs from every value that parses here, so a row passes only if the parse
        // really succeeded or really failed.
        QTest::newRow("decimal") << "Width" << 400;
        QTest::newRow("hexadecimal") << "Hex" << 31;
        QTest::newRow("negative") << "Neg" << -5;
        // The whole value must be an integer: "12abc" gives 77, not a partial 12.
        QTest::newRow("trailing junk gives default") << "Junk" << 77;
        QTest::newRow("empty gives default") << "Empty" << 77;
        QTest::newRow("text gives default") << "Unknown" << 77;
        QTest::newRow("missing gives default") << "Nope" << 77;
    }
    void integers()
    {
        QFETCH(QString, key);
        QFETCH(int, value);
        // All keys here are read from [WindowsProps]; the Hex row traces "$1F" as 1×16 + 15 = 31.
        QCOMPARE(sample().readInt("WindowsProps", key, 77), value);
    }

    void integerGrammar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("hex lower case") << "$ff" << true << qint64(255);
        // Hex is taken as a 32-bit pattern, so eight F digits read as -1 rather than 4294967295,
        // while nine hex digits in the next row are rejected.
        QTest::newRow("hex 32-bit pattern") << "$FFFFFFFF" << true << qint64(-1);
        QTest::newRow("hex colour") << "$00DBE4E6" << true << qint64(0x00DBE4E6);
        QTest::newRow("hex too long") << "$123456789" << false << qint64(0);
        QTest::newRow("bare dollar") << "$" << false << qint64(0);
        // Decimal is bounded by the 32-bit signed range: both ends parse, and one past the maximum
        // in the "beyond int" row is invalid.
        QTest::newRow("int max") << "2147483647" << true << qint64(2147483647);
        QTest::newRow("int min") << "-2147483648" << true << qint64(-2147483648LL);
        QTest::newRow("beyond int") << "2147483648" << false << qint64(0);
        // Only a leading '-' and the '$' hex prefix are accepted; "+5" and C-style "0x10" both
        // fail.
        QTest::newRow("plus sign") << "+5" << false << qint64(0);
        QTest::newRow("C hex") << "0x10" << false << qint64(0);
    }
    void integerGrammar()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        // parseIniInteger returns an optional that is empty for invalid text, so the value column
        // is compared only when the row says the text is valid.
        const auto v = parseIniInteger(text);
        QCOMPARE(v.has_value(), valid);
        if (valid)
            QCOMPARE(*v, value);
    }

    void booleansReadAsIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("value");
        // Booleans are read through the integer grammar: zero is false and any other integer is
        // true, including "-3" and the hex "$10".
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("any non-zero") << "-3" << false << true;
        QTest::newRow("hex non-zero") << "$10" << false << true;
        // Words such as "true" or "yes" are not integers, so readBool returns the given default:
        // true in this row and false in the next, even for "yes".
        QTest::newRow("word gives default true") << "true" << true << true;
        QTest::newRow("word gives default false") << "yes" << false << false;
    }
    void booleansReadAsIntegers()
    {
        QFETCH(QString, text);
        QFETCH(bool, def);
        QFETCH(bool, value);
        // The row's text is put in as UTF-8 bytes under a single [S] section, so readBool sees
        // exactly that value.
        const IniFile f = IniFile::fromBytes("[S]\r\nB=" + text.toUtf8() + "\r\n");
        QCOMPARE(f.readBool("S", "B", def), value);
    }

    void longValuesAreCut()
    {
        const QByteArray longValue(5000, 'x');
        const IniFile f = IniFile::fromBytes("[S]\r\nK=" + longValue + "\r\n");
        // A 5000-character value comes back cut to IniFile::MaxValueLength characters, not whole.
        QCOMPARE(f.readString("S", "K").size(), IniFile::MaxValueLength);
    }

    void writeTouchesOnlyItsLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        // head must stay byte-for-byte equal to the text parsed in writeTouchesOnlyItsLine(),
        // because the last two expected outputs are built by appending to it.
        const QByteArray head = "; top comment\r\n[A]\r\nx=1\r\n; inner\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
        // "a" and "Y" match [A] and y without regard to case; the existing line is rewritten in
        // place, keeping its lowercase key, its position and the comment lines around it.
        QTest::newRow("replace keeps order and key spelling")
            << "a"
            << "Y"
            << "9" << QByteArray("; top comment\r\n[A]\r\nx=1\r\n; inner\r\ny=9\r\n\r\n[B]\r\nz=3\r\n");
        // A new key goes right after the last key line of its section (y=2), before the blank line
        // that separates [A] from [B].
        QTest::newRow("new key after the last line of its section")
            << "A"
            << "w"
            << "5"
            << QByteArray("; top comment\r\n[A]\r\nx=1\r\n; inner\r\ny=2\r\nw=5\r\n\r\n[B]\r\nz=3\r\n");
        // In the last section the new key lands at the end of the file, and an empty value is
        // still written as "q=".
        QTest::newRow("new key in the last section") << "B"
                                                     << "q"
                                                     << "" << QByteArray(head + "q=\r\n");
        // An unknown section is appended at the end as a header line followed by its key.
        QTest::newRow("new section appended") << "C"
                                              << "k"
                                              << "v" << QByteArray(head + "[C]\r\nk=v\r\n");
    }
    void writeTouchesOnlyItsLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        IniFile f = IniFile::fromBytes("; top comment\r\n[A]\r\nx=1\r\n; inner\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
        f.writeString(section, key, value);
        QCOMPARE(f.toBytes(), expected);
        QCOMPARE(f.readString(section, key, "<none>"), value);
    }

    // A key of a hand-edited file that begins with "[" takes no value with
    // "]": its line would read as a section header and take the next keys.
    void bracketKeyTakesNoHeaderLikeValue()
    {
        const QByteArray text = "[A]\r\n[odd=1\r\nx=2\r\n";
        IniFile f = IniFile::fromBytes(text);
        QCOMPARE(f.readString("A", "[odd"), QString("1"));
        // Writing "a]b" to the key "[odd" is refused and leaves the bytes unchanged, since
        // "[odd=a]b" would parse as a header. The read of x then checks that it still belongs to
        // [A].
        f.writeString("A", "[odd", "a]b");
        QCOMPARE(f.toBytes(), text);
        QCOMPARE(f.readString("A", "x"), QString("2"));
        // A value without ']' is written to the same key normally.
        f.writeString("A", "[odd", "5");
        QCOMPARE(f.readString("A", "[odd"), QString("5"));
    }

    void eraseSection()
    {
        IniFile f = IniFile::fromBytes("[A]\r\nx=1\r\n[B]\r\ny=2\r\n\r\n[C]\r\nz=3\r\n");
        // The name matches without regard to case. Erasing removes the header, its keys and the
        // blank line that followed them; a second erase returns false because the section is gone.
        QVERIFY(f.eraseSection("b"));
        QCOMPARE(f.toBytes(), QByteArray("[A]\r\nx=1\r\n[C]\r\nz=3\r\n"));
        QVERIFY(!f.eraseSection("B"));
    }

    void firstOfTwoSameSectionsWins()
    {
        // Two headers differing only in case name one section: reads and writes use the first, and
        // the second stays in the bytes untouched.
        IniFile f = IniFile::fromBytes("[A]\r\nx=1\r\n[a]\r\nx=2\r\n");
        QCOMPARE(f.readInt("A", "x", 0), 1);
        f.writeInt("A", "x", 7);
        QCOMPARE(f.toBytes(), QByteArray("[A]\r\nx=7\r\n[a]\r\nx=2\r\n"));
    }

    void saveCreatesFileAndRoundTrips()
    {
        // Each test gets its own temporary directory, so Settings.ini starts absent.
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings.ini");
        {
            // The inner block lets f be destroyed before g opens the same path. A missing file
            // reports existedOnDisk() false and reads give their defaults.
            IniFile f(path);
            QVERIFY(!f.existedOnDisk());
            QCOMPARE(f.readInt("S", "k", 42), 42);
            f.writeInt("S", "k", -7);
            f.writeBool("S", "b", true);
            f.writeString("T", "s", QString::fromUtf8("Grüße"));
            QVERIFY(f.save());
        }
        IniFile g(path);
        QVERIFY(g.existedOnDisk());
        // Section and key case need not match what was written.
        QCOMPARE(g.readInt("s", "K", 0), -7);
        QCOMPARE(g.readBool("S", "b", false), true);
        QCOMPARE(g.readString("T", "s"), QString::fromUtf8("Grüße"));
        // The saved file uses CRLF, stores true as 1, orders sections by first write and holds the
        // non-ASCII value as UTF-8 bytes.
        QCOMPARE(*readWholeFile(path),
            QByteArray("[S]\r\nk=-7\r\nb=1\r\n[T]\r\ns=Gr\xc3\xbc\xc3\x9f"
                       "e\r\n"));
    }

    void saveFailureIsReported()
    {
        QTemporaryDir dir;
        // The parent directory "missing" does not exist, so save fails, and the message names the
        // full path.
        IniFile f(dir.filePath("missing/Settings.ini"));
        f.writeInt("S", "k", 1);
        QString error;
        QVERIFY(!f.save(&error));
        QCOMPARE(error, "Unable to write to " + dir.filePath("missing/Settings.ini"));
    }

    // A file that is there but cannot be read is never replaced: its content
    // is unknown, and writing the few keys in memory would drop the rest.
    void unreadableFileIsNotWrittenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[/Floating]\r\nTabs=A,B,\r\n[A]\r\nXPos=10\r\n");
        }
        // Removing every permission makes the file unreadable for ordinary users; root can still
        // read it, which is why the test skips in that case.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        if (readWholeFile(path))
            QSKIP("permissions do not stop this user from reading (root)");
        IniFile f(path);
        // An unreadable file is kept apart from a missing one: existedOnDisk() is false, yet
        // unreadable() is true.
        QVERIFY(!f.existedOnDisk());
        QVERIFY(f.unreadable());
        f.writeString("/Floating", "Tabs", "C,");
        QString error;
        QVERIFY(!f.save(&error));
        QCOMPARE(error, "Unable to write to " + path);
        // Permissions are restored so the content can be read back to show that the refused save
        // left it as written.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(*readWholeFile(path), QByteArray("[/Floating]\r\nTabs=A,B,\r\n[A]\r\nXPos=10\r\n"));
    }

    void damagedFilesDoNotCrash_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The explicit length of 16 keeps the embedded NUL and the bytes after it; without it the
        // array would end at the NUL.
        QTest::newRow("binary with NUL") << QByteArray("\x01\x02[S]\xff\xfe\0[S]\r\nk=1", 16);
        QTest::newRow("unclosed header") << QByteArray("[S\r\nk=1\r\n");
        QTest::newRow("only garbage") << QByteArray("\xff\xfe\xfd=\x80\r\n[]\r\n=\r\n");
        QTest::newRow("keys before any section") << QByteArray("k=1\r\n");
    }
    void damagedFilesDoNotCrash()
    {
        QFETCH(QByteArray, bytes);
        IniFile f = IniFile::fromBytes(bytes);
        // In every row, k=1 is not under a parsed [S] header, so the read must give the default 5.
        QCOMPARE(f.readInt("S", "k", 5), 5);
        f.writeInt("S", "k", 6);
        // Whatever the damage, the written key must survive a save and a fresh parse.
        QCOMPARE(IniFile::fromBytes(f.toBytes()).readInt("S", "k", 5), 6);
    }

    // A file keeps its encoding: lines not written keep their bytes; a value
    // the legacy encoding cannot hold turns the whole file into UTF-8.
    void writeKeepsTheFileEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("legacy"); // the file's encoding after the write
        const QByteArray cp1252 = "[Sch\xf6n]\r\nName=M\xfcller\r\nJunk=\xff\x81\r\n";
        // Only Name's line is re-encoded; Junk keeps its bytes and the file stays Legacy.
        QTest::newRow("Windows-1252, a value that fits")
            << cp1252 << QString::fromUtf8("Schön") << "Name" << QString::fromUtf8("Jürgen")
            << QByteArray("[Sch\xf6n]\r\nName=J\xfcrgen\r\nJunk=\xff\x81\r\n") << true;
        QTest::newRow("Windows-1252, a new section that fits") << cp1252 << QString::fromUtf8("Grüße") << "k"
                                                               << QString::fromUtf8("€")
                                                               << cp1252
                + QByteArray("[Gr\xfc\xdf"
                             "e]\r\nk=\x80\r\n") << true;
        // A value the legacy encoding cannot hold turns every line into UTF-8, Junk included, and
        // the encoding becomes Utf8.
        QTest::newRow("Windows-1252, a value that does not fit: all UTF-8")
            << cp1252 << QString::fromUtf8("Schön") << "Name" << QString::fromUtf8("→")
            << QByteArray("[Sch\xc3\xb6n]\r\nName=\xe2\x86\x92\r\nJunk=\xc3\xbf\xc2\x81\r\n") << false;
        // "Ã©" in Windows-1252 is valid UTF-8; once the line that was not
        // (Junk) is overwritten, the file would read as "é".
        QTest::newRow("Windows-1252 whose only non-UTF-8 value goes: all UTF-8")
            << QByteArray("[S]\r\nName=\xc3\xa9\r\nJunk=\xe9\r\n") << "S"
            << "Junk"
            << "x" << QByteArray("[S]\r\nName=\xc3\x83\xc2\xa9\r\nJunk=x\r\n") << false;
        QTest::newRow("UTF-8 stays UTF-8")
            << QByteArray("[S]\r\nk=\xc3\xa9\r\n") << "S"
            << "j" << QString::fromUtf8("é") << QByteArray("[S]\r\nk=\xc3\xa9\r\nj=\xc3\xa9\r\n") << false;
        // A byte order mark is kept in the output and does not stop the first header from being
        // found.
        QTest::newRow("byte order mark: kept, first section found")
            << QByteArray("\xef\xbb\xbf[S]\r\nk=1\r\n") << "S"
            << "k"
            << "2" << QByteArray("\xef\xbb\xbf[S]\r\nk=2\r\n") << false;
    }
    void writeKeepsTheFileEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QFETCH(bool, legacy);
        // old is a separate parse because f is changed; it supplies the values every other key
        // must still have.
        const IniFile old = IniFile::fromBytes(before);
        IniFile f = IniFile::fromBytes(before);
        f.writeString(section, key, value);
        QCOMPARE(f.toBytes(), after);
        QCOMPARE(f.encoding(), legacy ? TextEncoding::Legacy : TextEncoding::Utf8);
        // Read back, every other value is what it was.
        const IniFile back = IniFile::fromBytes(after);
        QCOMPARE(back.readString(section, key, "<none>"), value);
        // Every section and key of the original, except the one written, must read back unchanged
        // after reparsing the new bytes.
        for (const QString &s : old.sections())
            for (const QString &k : old.keys(s))
                if (!(s == section && k == key))
                    QCOMPARE(back.readString(s, k, "<none>"), old.readString(s, k));
    }

    void readsWindows1252()
    {
        const IniFile f = IniFile::fromBytes("[Sch\xf6n]\r\nName=M\xfcller\xa0\r\n");
        // Bytes that are not valid UTF-8 make the file Legacy, and the section name is decoded
        // from that encoding.
        QCOMPARE(f.encoding(), TextEncoding::Legacy);
        QCOMPARE(f.sections(), QStringList { QString::fromUtf8("Schön") });
        // The no-break space is part of the value, not a blank around it.
        QCOMPARE(f.readString(QString::fromUtf8("schön"), "name"), QString::fromUtf8("Müller\u00a0"));
    }
};

// Supplies main() without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIni)
#include "test_ini.moc"
