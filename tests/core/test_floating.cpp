// The floating-note registry in FTabs.ini: the list of floating notes and the
// per-note sections; where a new floating note goes and how tall it starts.
#include "core/floating/float_placement.h"
#include "core/floating/float_sections.h"
#include "core/floating/float_settings.h"
#include "core/floating/floating_list.h"
#include "core/floating/link_caption.h"
#include "core/ini/ini_file.h"
#include "core/settings/preferences_state.h"
#include "core/shell/on_screen.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the bytes exactly as given, with no line-break or encoding conversion, so a test can
// build a file just as a hand-edited or damaged FTabs.ini would look. Returns false if the file
// cannot be opened or fewer bytes were written.
bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

using Runs = QList<CaptionRun>;
// Builds a text run: the initializers are, in order, the characters, the bold flag, the link flag
// and a last flag that stays false here and is true only in br.
CaptionRun text(const QString &t, bool bold = false, bool link = false)
{
    return { t, bold, link, false };
}
// A break run has no characters and is never a link, but it keeps the bold flag, so a break inside
// an unclosed <b> must be built as br(true) to compare equal, as in the "unclosed bold lasts" row.
CaptionRun br(bool bold = false)
{
    return { QString(), bold, false, true };
}

} // namespace

// Lets CaptionRun, and so the Runs list, be stored in QTest data columns; addColumn<Runs> in the
// caption and text tests depends on it.
Q_DECLARE_METATYPE(CaptionRun)

class TestFloating : public QObject
{
    Q_OBJECT

private slots:
    // A name counts only when a comma follows it, so text after the last comma is dropped: "A,B"
    // gives only A, and a lone "A" gives nothing. Empty entries are skipped, while blanks,
    // duplicates, non-ASCII and control characters stay part of the names.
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
        // Double quotes let a name hold a comma, but only when the closing quote is directly
        // followed by a comma; otherwise the quote is an ordinary character.
        QTest::newRow("quoted name with comma") << "\"Shop, weekly\",B," << L { "Shop, weekly", "B" };
        QTest::newRow("quoted with leading blank") << "\" A\",B," << L { " A", "B" };
        QTest::newRow("quoted among plain names") << "A,\"x,y\",C," << L { "A", "x,y", "C" };
        // Traced: the closing quote has no comma after it, so the opening quote is plain, the
        // inner comma splits off "\"x", and the rest, y and a quote with no comma after them, is
        // an unfinished name and is dropped.
        QTest::newRow("quoted name without final comma") << "A,\"x,y\"" << L { "A", "\"x" };
        QTest::newRow("unclosed quote is a character") << "\"A,B," << L { "\"A", "B" };
        // The quotes enclose nothing, so the name is empty and skipped like ",," would be.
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

    // Each name is written with its own trailing comma, and empty names are left out because
    // parsing would skip them anyway. Quotes are added only for a comma in the name or a leading
    // blank; a trailing blank is protected by the comma after it.
    void formatList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("value");
        using L = QStringList;
        QTest::newRow("none") << L {} << "";
        QTest::newRow("two names, each with its comma") << L { "A", "B" } << "A,B,";
        QTest::newRow("empty name left out") << L { "A", "" } << "A,";
        QTest::newRow("comma in a name is quoted") << L { "Shop, weekly", "B" } << "\"Shop, weekly\",B,";
        // Written plain, " A," would start the value with a blank, which the trimming of profile
        // values on reading (see listRoundTrips) would remove.
        QTest::newRow("leading blank is quoted") << L { " A" } << "\" A\",";
        QTest::newRow("trailing blank needs no quotes") << L { "A " } << "A ,";
        // A quote inside a name is not at the start of an entry, so parsing reads it as an
        // ordinary character and no escaping is needed.
        QTest::newRow("name with a quote written plain") << L { "a\"b" } << "a\"b,";
    }
    void formatList()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, value);
        QCOMPARE(formatFloatingList(names), value);
    }

    // Names chosen to break a naive list: lone commas, doubled commas, leading and trailing
    // blanks, and duplicates, all of which must come back unchanged.
    void listRoundTrips_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << QStringList { "New Note 0", "Work", "Work" };
        QTest::newRow("commas and blanks") << QStringList { "a,b", ",", " lead", "trail ", "x,,y," };
        // Brackets, equals signs and semicolons sit inside the Tabs value, where the file must not
        // take them for a section header, a key or a comment.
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

    // Both edits work on the parsed list and write it out again, so an unfinished trailing name is
    // lost on any edit ("A,B" plus C gives "A,C,"). Adding never checks for duplicates; removing
    // deletes only the first entry that matches exactly, including case, and an absent name leaves
    // the value as it was.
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
    // The edit column picks the function; any word other than "add" means remove.
    void addAndRemove()
    {
        QFETCH(QString, value);
        QFETCH(QString, edit);
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(
            edit == "add" ? addToFloatingList(value, name) : removeFromFloatingList(value, name), result);
    }

    // The list lives under the key Tabs in the section [/Floating], both matched without regard to
    // case, alongside the per-note sections. LF-only lines are read too, and bytes that are not
    // valid UTF-8 are decoded as Windows-1252, as the expected names of the last row show.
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
        // The explicit length of 18 keeps the embedded NUL bytes, which the char-pointer
        // constructor alone would stop at.
        QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18) << L {};
        // Reading stops at the NUL byte, so the section written after it is never seen and the
        // list is empty.
        QTest::newRow("list after a NUL is not read")
            << QByteArray("x\0[/Floating]\r\nTabs=A,\r\n", 24) << L {};
        QTest::newRow("junk value gives its names, as Windows-1252")
            << QByteArray("[/Floating]\r\nTabs=\xff\xfe,ok,\r\n") << L { QString::fromUtf8("ÿþ"), "ok" };
    }
    // Each row gets its own temporary folder, so the "no file" row really has no FTabs.ini.
    void loadNames()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        // A sentinel string is needed because an empty byte array is already the "empty file" row.
        if (content != "<none>")
            QVERIFY(writeRaw(path, content));
        QCOMPARE(loadFloatingNames(path), names);
    }

    // A value longer than a profile read returns is cut; the cut name has no
    // comma after it and is dropped, the others come back.
    void overlongListKeepsWholeNames()
    {
        // The 300 names take 10×7 + 90×8 + 200×9 = 2590 characters with their commas. The test
        // fixes no read limit; it only requires that fewer names come back and that they are the
        // leading names, whole and in order.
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

    // Only the Tabs value changes: the other sections, their order and the comment line survive,
    // and every line is written back ending in CR LF although it was read with LF.
    void saveKeepsOtherSections()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        QVERIFY(writeRaw(path, "[Work]\nWidth=200\n; kept\n[/Floating]\nTabs=Old,\n[Home]\nTop=5\n"));
        QVERIFY(saveFloatingNames(path, { "Work", "Home" }));
        QCOMPARE(*readWholeFile(path),
            QByteArray(
                "[Work]\r\nWidth=200\r\n; kept\r\n[/Floating]\r\nTabs=Work,Home,\r\n[Home]\r\nTop=5\r\n"));
        // Saving an empty list must read back as no names at all.
        QVERIFY(saveFloatingNames(path, {}));
        QCOMPARE(loadFloatingNames(path), QStringList {});
    }

    // A missing file is created holding just the list section, with CR LF line ends.
    void saveCreatesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("FTabs.ini");
        QVERIFY(saveFloatingNames(path, { "A", "B" }));
        QCOMPARE(*readWholeFile(path), QByteArray("[/Floating]\r\nTabs=A,B,\r\n"));
    }

    // Rename acts on the first header line that matches the old name exactly, in case and in
    // blanks; "[A]=1" is a key line, not a header. When a rename happens the whole file is
    // rewritten with CR LF after every line, even after a last line that had none; when nothing
    // matches, the bytes, LF line ends included, stay as they were and no file is created.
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
        // The header "[[x]]" is the section "[x]", so the rename writes the new name "y]" between
        // a single pair of brackets.
        QTest::newRow("name holding brackets") << QByteArray("[[x]]\r\n") << "[x]"
                                               << "y]" << QByteArray("[y]]\r\n");
        QTest::newRow("case-only rename") << QByteArray("[note]\r\n") << "note"
                                          << "Note" << QByteArray("[Note]\r\n");
        // The literal is split because a \x escape takes every hex digit that follows, and "e"
        // would otherwise be read as part of the last byte.
        QTest::newRow("non-ASCII name") << QByteArray("[Gr\xc3\xbc\xc3\x9f"
                                                      "e]\r\n")
                                        << QString::fromUtf8("Grüße") << "G" << QByteArray("[G]\r\n");
        QTest::newRow("binary lines keep their bytes")
            << QByteArray("\xff\xfe\x01\r\n[A]\r\n\x80\x81\r\n") << "A"
            << "B" << QByteArray("\xff\xfe\x01\r\n[B]\r\n\x80\x81\r\n");
        // The header comes after NUL bytes, where reading stops, so the section is never found and
        // the file is left alone.
        QTest::newRow("binary file without the section: untouched")
            << QByteArray("\x89PNG\r\n\x1a\n\0\0[A]\r\n", 14) << "A"
            << "B" << QByteArray("\x89PNG\r\n\x1a\n\0\0[A]\r\n", 14);
        // A file that is not valid UTF-8 stays in Windows-1252, and the new name is written in it.
        QTest::newRow("Windows-1252 file: the new name in Windows-1252")
            << QByteArray("[Caf\xe9]\r\nx=\xff\r\n") << QString::fromUtf8("Café") << QString::fromUtf8("Thé")
            << QByteArray("[Th\xe9]\r\nx=\xff\r\n");
        // When the new name cannot be held in Windows-1252, the whole file turns UTF-8, including
        // other values: the lone byte in x= comes back as two bytes. The split literal again stops
        // "B" from joining the hex escape.
        QTest::newRow("Windows-1252 file, a name it cannot hold: all UTF-8")
            << QByteArray("[Caf\xe9]\r\nx=\xff\r\n") << QString::fromUtf8("Café") << QString::fromUtf8("A→B")
            << QByteArray("[A\xe2\x86\x92"
                          "B]\r\nx=\xc3\xbf\r\n");
        QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbf[A]\r\n") << "A"
                                              << "B" << QByteArray("\xef\xbb\xbf[B]\r\n");
    }
    // The call returns true in every row, also when nothing matched or no file exists; a failed
    // write is the false case, tested in writeFailuresAreReported.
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
        QVERIFY(renameFloatSection(path, oldName, newName));
        if (after == "<none>")
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(*readWholeFile(path), after);
    }

    // Erase removes a section header together with the key lines under it, up to the next header,
    // and unlike rename it matches without regard to case and removes every copy.
    void eraseSection_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("after"); // "<none>": still no file
        QTest::newRow("erased with its keys")
            << QByteArray("[/Floating]\r\nTabs=A,\r\n[A]\r\nWidth=1\r\n[B]\r\nWidth=2\r\n") << "A"
            << QByteArray("[/Floating]\r\nTabs=A,\r\n[B]\r\nWidth=2\r\n");
        // Both "[note]" and "[NOTE]" go, each with its x line, leaving only "[K]".
        QTest::newRow("without regard to case, every copy")
            << QByteArray("[note]\r\nx=1\r\n[K]\r\n[NOTE]\r\nx=2\r\n") << "Note" << QByteArray("[K]\r\n");
        QTest::newRow("no such section: untouched")
            << QByteArray("[X]\nk=v\n") << "A" << QByteArray("[X]\nk=v\n");
        QTest::newRow("no file: none made") << QByteArray("<none>") << "A" << QByteArray("<none>");
        QTest::newRow("binary file without the section: untouched") << QByteArray(
            "\x89PNG\r\n\x1a\n\0\0[A]\r\n", 14) << "A" << QByteArray("\x89PNG\r\n\x1a\n\0\0[A]\r\n", 14);
    }
    // Same setup and checks as renameSection: the sentinel stands for a file that must not exist
    // before or after.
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
    // The labels draw only these runs: anything a note holds that is not one
    // of the three tags must come out as the note's own characters.
    void captionRuns_data()
    {
        // Only the exact lower-case tags <b>, </b>, <br>, <link> and </link> are structure.
        // Anything else, HTML, entities, upper-case or spaced tags, tags with attributes,
        // brace-and-backslash text, comes out as one plain run of the caption's own characters,
        // with neighbouring characters merged into a single run.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Runs>("runs");
        QTest::newRow("empty") << "" << Runs {};
        // The leading blank is a run of its own, without bold, before the bold title.
        QTest::newRow("title") << " <b>Shop</b>" << Runs { text(" "), text("Shop", true) };
        QTest::newRow("lines") << "a<br>b" << Runs { text("a"), br(), text("b") };
        QTest::newRow("link") << "see <link>www.x.org</link>!"
                              << Runs { text("see "), text("www.x.org", false, true), text("!") };
        QTest::newRow("img tag literal")
            << "<img src=x onerror=alert(1)>" << Runs { text("<img src=x onerror=alert(1)>") };
        QTest::newRow("anchor literal")
            << "<a href=\"http://e.vil\">click</a>" << Runs { text("<a href=\"http://e.vil\">click</a>") };
        QTest::newRow("entities literal")
            << "&lt;b&gt; &amp; &#60;" << Runs { text("&lt;b&gt; &amp; &#60;") };
        QTest::newRow("upper-case tags literal") << "<B>x</B><BR>" << Runs { text("<B>x</B><BR>") };
        QTest::newRow("tags with blanks literal") << "< b>x</b >" << Runs { text("< b>x</b >") };
        QTest::newRow("bold with attributes literal") << "<b class=x>y" << Runs { text("<b class=x>y") };
        QTest::newRow("lone brackets") << "a < b > c <" << Runs { text("a < b > c <") };
        QTest::newRow("script literal") << "<script>x</script>" << Runs { text("<script>x</script>") };
        QTest::newRow("rich text header literal") << "{\\rtf1 \\b x}" << Runs { text("{\\rtf1 \\b x}") };
        // A closing tag with nothing open produces no text and no run.
        QTest::newRow("stray closing tags dropped") << "</b>x</link>" << Runs { text("x") };
        // Bold opened and never closed lasts to the end, and the break it covers is a bold break.
        QTest::newRow("unclosed bold lasts")
            << "<b>x<br>y" << Runs { text("x", true), br(true), text("y", true) };
        // The first "<" cannot begin a tag, so it is text; "<b>" then opens bold and "b>" is bold
        // text.
        QTest::newRow("tag split by a tag") << "<<b>b>" << Runs { text("<"), text("b>", true) };
        // A link inside bold keeps the bold flag; the closing tags at the end yield no run.
        QTest::newRow("nested link in bold")
            << "<b>a<link>u</link></b>" << Runs { text("a", true), text("u", true, true) };
        QTest::newRow("quotes and NUL kept") << QString("'\"\x01") << Runs { text(QString("'\"\x01")) };
    }
    void captionRuns()
    {
        QFETCH(QString, caption);
        QFETCH(Runs, runs);
        QCOMPARE(parseLinkCaption(caption), runs);
    }

    // A note's own text: only its line breaks and links are structure, so
    // whatever markup it holds is shown as written.
    void textRuns_data()
    {
        // In a note's text, CR LF, LF and a lone CR each make one break, and consecutive breaks
        // keep the empty lines between them. Trailing empty lines are dropped, and the text ends
        // at a NUL character. Links are found in the plain text, while every tag the note holds
        // stays literal.
        QTest::addColumn<QString>("noteText");
        QTest::addColumn<Runs>("runs");
        QTest::newRow("empty") << "" << Runs {};
        QTest::newRow("lines") << "a\r\nb" << Runs { text("a"), br(), text("b") };
        QTest::newRow("trailing empty lines dropped") << "a\r\n\r\n\r\n" << Runs { text("a") };
        QTest::newRow("empty lines inside kept") << "a\r\n\r\nb" << Runs { text("a"), br(), br(), text("b") };
        QTest::newRow("LF and CR lines") << "a\nb\rc\n"
                                         << Runs { text("a"), br(), text("b"), br(), text("c") };
        // The length of 7 keeps the NUL and the "c" after it in the QString, so the test shows
        // textRunsFor stopping there.
        QTest::newRow("NUL ends the text")
            << QString::fromLatin1("a\r\nb\0c", 7) << Runs { text("a"), br(), text("b") };
        QTest::newRow("link") << "go www.x.org now"
                              << Runs { text("go "), text("www.x.org", false, true), text(" now") };
        // An address with @ also becomes a link run, with nothing after it.
        QTest::newRow("mail address") << "to a@b.org" << Runs { text("to "), text("a@b.org", false, true) };
        QTest::newRow("bold markup of the note literal") << "<b>x</b>" << Runs { text("<b>x</b>") };
        QTest::newRow("link markup of the note literal")
            << "<link>evil</link>" << Runs { text("<link>evil</link>") };
        QTest::newRow("break markup of the note literal") << "a<br>b" << Runs { text("a<br>b") };
        QTest::newRow("html literal")
            << "<img src=x onerror=y> &amp; \"q\"" << Runs { text("<img src=x onerror=y> &amp; \"q\"") };
        // The link runs up to the blank, so markup inside it is part of the link's text and is not
        // read as a tag.
        QTest::newRow("markup inside a link stays its text")
            << "http://e.vil/<b>x</b> y" << Runs { text("http://e.vil/<b>x</b>", false, true), text(" y") };
    }
    void textRuns()
    {
        QFETCH(QString, noteText);
        QFETCH(Runs, runs);
        QCOMPARE(textRunsFor(noteText), runs);
    }

    // The title is the name in bold after one blank, which the "title" row of captionRuns splits
    // into a plain blank run and a bold run.
    void titleCaption() { QCOMPARE(titleCaptionFor("Shop"), QString(" <b>Shop</b>")); }

    // Writing appends the note's section after the sections already there, with keys in a fixed
    // order. Booleans are written as 0 and 1; a colour with a name is written as its cl name, any
    // other as $ and eight hex digits. Reading it back with empty defaults must give every field,
    // so each one has to be written and read.
    void sectionRoundTrip()
    {
        FloatSettings s;
        s.Width = 301;
        s.Height = 99;
        s.XPos = -20;
        s.YPos = 1500;
        s.AlwaysOnTop = false;
        s.AutoHeight = true;
        s.LockPosition = true;
        s.HideFromAltTab = false;
        s.ShowTitle = false;
        s.AlphaValue = 128;
        // No colour name matches this value, so it is written in the $ form, $00123456.
        s.BColor1 = 0x00123456;
        s.BColor2 = Colours::Cream;
        // A system colour is written by name, clBtnFace, not as its current value.
        s.TitleColor = systemColour(SystemColour::BtnFace);
        // This value is written as clRed, the name that badValues reads back as 0x000000FF.
        s.BorderColor = 0x000000FF;
        s.FColor = Colours::Gray;
        s.FName = "DejaVu Sans";
        s.FSize = 14;
        s.FBold = true;
        s.FItalic = true;
        s.FUnderline = true;
        s.FStrikeout = true;
        s.Url = true;
        IniFile ini = IniFile::fromBytes("[Other]\r\nX=1\r\n");
        s.write(ini, "Shop");
        const QByteArray expected
            = "[Other]\r\nX=1\r\n[Shop]\r\nWidth=301\r\nHeight=99\r\nXPos=-20\r\n"
              "YPos=1500\r\nAlwaysOnTop=0\r\nAutoHeight=1\r\nLockPosition=1\r\n"
              "HideFromAltTab=0\r\nShowTitle=0\r\nAlphaValue=128\r\nBColor1=$00123456\r\n"
              "BColor2=clCream\r\nTitleColor=clBtnFace\r\nBorderColor=clRed\r\n"
              "FColor=clGray\r\nFName=DejaVu Sans\r\nFSize=14\r\nFBold=1\r\n"
              "FItalic=1\r\nFUnderline=1\r\nFStrikeout=1\r\nUrl=1\r\n";
        QCOMPARE(ini.toBytes(), expected);
        const IniFile back = IniFile::fromBytes(ini.toBytes());
        QCOMPARE(FloatSettings::read(back, "Shop", FloatDefaults {}), s);
    }

    // The file has no [Shop] section, so every field comes from the defaults, and the Width of
    // another section is not used.
    void missingSectionTakesPreferences()
    {
        FloatDefaults d;
        d.AlwaysOnTop = false;
        d.AutoHeight = true;
        d.LockPosition = true;
        d.HideFromAltTab = false;
        d.ShowTitle = false;
        d.Url = true;
        d.Alpha = 153;
        d.BackColor1 = 0x1;
        d.BackColor2 = 0x2;
        d.TitleColor = 0x3;
        d.BorderColor = 0x4;
        d.FColor = 0x5;
        d.FName = "Mono";
        d.FSize = 11;
        const FloatSettings s = FloatSettings::read(IniFile::fromBytes("[Other]\r\nWidth=5\r\n"), "Shop", d);
        QCOMPARE(s, FloatSettings::fromDefaults(d));
        // The size is not in FloatDefaults; a note without a section starts at 220 by 65.
        QCOMPARE(QSize(s.Width, s.Height), QSize(220, 65));
        QCOMPARE(s.AlphaValue, 153);
        QCOMPARE(s.FName, QString("Mono"));
        // FStyle is not set here, so the new note is not bold.
        QVERIFY(!s.FBold);
    }

    // Each row writes one key into section N and checks the field it fills. Sizes fall back or are
    // clamped (a non-number width gives 220, a negative one the minimum 80, 2000000000 the cap
    // 10000, height 0 the minimum 40), while positions are kept as stored, since keepOnScreen
    // places the window later.
    void badValues_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("width not a number") << QByteArray("Width=wide") << "Width" << 220;
        QTest::newRow("width negative") << QByteArray("Width=-300") << "Width" << 80;
        // The number does not fit in an int, so it is treated like a non-number and gives the
        // default 220, not the cap.
        QTest::newRow("width huge") << QByteArray("Width=99999999999") << "Width" << 220;
        QTest::newRow("width very large") << QByteArray("Width=2000000000") << "Width" << 10000;
        QTest::newRow("height zero") << QByteArray("Height=0") << "Height" << 40;
        QTest::newRow("place kept for the screens") << QByteArray("XPos=-50000") << "XPos" << -50000;
        // "1e3" is not an integer, so the position becomes 0.
        QTest::newRow("place not a number") << QByteArray("YPos=1e3") << "YPos" << 0;
        // Opacity 0 is lifted to 51, the lowest menu level, and 1000 is cut to 255; a value
        // between them stays even when no menu entry holds it.
        QTest::newRow("opacity zero lifted") << QByteArray("AlphaValue=0") << "AlphaValue" << 51;
        QTest::newRow("opacity too big") << QByteArray("AlphaValue=1000") << "AlphaValue" << 255;
        QTest::newRow("opacity off the menu kept") << QByteArray("AlphaValue=200") << "AlphaValue" << 200;
        // Text that is no colour gives the default 0x00FDFDFD.
        QTest::newRow("colour not colour text") << QByteArray("BColor1=blue-ish") << "BColor1" << 0x00FDFDFD;
        QTest::newRow("colour name") << QByteArray("BColor2=clRed") << "BColor2" << 0x000000FF;
        QTest::newRow("font size negative") << QByteArray("FSize=-8") << "FSize" << 6;
        // A non-number gives 1 here, and any non-zero number turns the flag on.
        QTest::newRow("boolean not a number") << QByteArray("AlwaysOnTop=yes") << "AlwaysOnTop" << 1;
        QTest::newRow("boolean any number is on") << QByteArray("ShowTitle=7") << "ShowTitle" << 1;
    }
    void badValues()
    {
        QFETCH(QByteArray, section);
        QFETCH(QString, field);
        QFETCH(int, value);
        const FloatSettings s
            = FloatSettings::read(IniFile::fromBytes("[N]\r\n" + section + "\r\n"), "N", FloatDefaults {});
        // Maps field names to values; the -12345 fallback makes a misspelled field name in a row
        // fail instead of matching by chance.
        const QHash<QString, int> fields { { "Width", s.Width }, { "Height", s.Height }, { "XPos", s.XPos },
            { "YPos", s.YPos }, { "AlphaValue", s.AlphaValue }, { "BColor1", int(s.BColor1) },
            { "BColor2", int(s.BColor2) }, { "FSize", s.FSize }, { "AlwaysOnTop", s.AlwaysOnTop ? 1 : 0 },
            { "ShowTitle", s.ShowTitle ? 1 : 0 } };
        QCOMPARE(fields.value(field, -12345), value);
    }

    // Empty data, data where the section follows a NUL byte (the length 16 keeps the NULs), a
    // header with no line break and no keys, and a font name of blanks must all give exactly the
    // defaults; a blank FName does not replace the default font name.
    void damagedFileGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[N]\x00Width=9\n\x80\x81", 16);
        QTest::newRow("section only") << QByteArray("[N]");
        QTest::newRow("empty font name") << QByteArray("[N]\r\nFName=  \r\n");
    }
    void damagedFileGivesDefaults()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(FloatSettings::read(IniFile::fromBytes(bytes), "N", FloatDefaults {}),
            FloatSettings::fromDefaults(FloatDefaults {}));
    }

    // The default font's style bits reach a new floating note.
    void defaultFontStyle_data()
    {
        // The bits set the four style flags; 5 turns on bold and underline, and bits above the
        // four, as in 0x30, change nothing.
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("styles");
        QTest::newRow("none") << 0 << "0000";
        QTest::newRow("bold and underline") << 5 << "1010";
        QTest::newRow("all") << 15 << "1111";
        QTest::newRow("other bits ignored") << 0x30 << "0000";
    }
    void defaultFontStyle()
    {
        QFETCH(int, bits);
        QFETCH(QString, styles);
        FloatDefaults d;
        d.FStyle = bits;
        const FloatSettings s = FloatSettings::fromDefaults(d);
        // Each flag is formatted as 0 or 1, in the order bold, italic, underline, strikeout.
        QCOMPARE(QString("%1%2%3%4").arg(s.FBold).arg(s.FItalic).arg(s.FUnderline).arg(s.FStrikeout), styles);
    }

    // Menu level 0 is fully opaque and higher levels lower the alpha: 90% of 255 is 229.5, giving
    // 230, and 50% is 127.5, giving 128. No choice (-1) gives 255, and a level past the list gives
    // the last value, 51.
    void opacityLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("alpha");
        QTest::newRow("none chosen") << -1 << 255;
        QTest::newRow("100%") << 0 << 255;
        QTest::newRow("90%") << 1 << 230;
        QTest::newRow("50%") << 5 << 128;
        QTest::newRow("20%") << 8 << 51;
        QTest::newRow("beyond the list") << 40 << 51;
    }
    void opacityLevels()
    {
        QFETCH(int, level);
        QFETCH(int, alpha);
        QCOMPARE(floatAlphaForLevel(level), alpha);
    }

    // The inverse of floatAlphaForLevel: only an alpha equal to a menu level gives its index, and
    // any other, such as 200, gives -1.
    void opacityMenuEntry_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("index");
        QTest::newRow("visible") << 255 << 0;
        QTest::newRow("50%") << 128 << 5;
        QTest::newRow("20%") << 51 << 8;
        QTest::newRow("off the menu") << 200 << -1;
    }
    void opacityMenuEntry()
    {
        QFETCH(int, alpha);
        QFETCH(int, index);
        QCOMPARE(floatOpacityIndex(alpha), index);
    }

    // Where a floating window read from FTabs.ini goes: the rescue the notes
    // window uses, with the floating window's minimum of 80 x 40.
    void floatingWindowRescue_data()
    {
        // Traced with the 1280 by 1024 left screen: at x 2500 the window is off every remaining
        // screen and moves to 1280 − 220 = 1060, keeping y 300. A 3000 by 2000 window is cut to
        // the screen. At 1200, 980 the visible part is 80 by 44, at least the 80 by 40 minimum, so
        // it stays; at 1250, 1000 only 30 by 24 shows, so it moves to 1060, 1024 − 65 = 959.
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");
        const QRect left(0, 0, 1280, 1024), right(1280, 0, 1920, 1080);
        QTest::newRow("on its screen: kept")
            << QRect(100, 100, 220, 65) << QList<QRect> { left, right } << QRect(100, 100, 220, 65);
        QTest::newRow("right monitor unplugged: onto the left one")
            << QRect(2500, 300, 220, 65) << QList<QRect> { left } << QRect(1060, 300, 220, 65);
        QTest::newRow("from a bigger desktop: size fitted")
            << QRect(0, 0, 3000, 2000) << QList<QRect> { left } << QRect(0, 0, 1280, 1024);
        QTest::newRow("far up and left: into the corner")
            << QRect(-90000, -90000, 220, 65) << QList<QRect> { left, right } << QRect(0, 0, 220, 65);
        QTest::newRow("a corner visible is enough: kept")
            << QRect(1200, 980, 220, 65) << QList<QRect> { left } << QRect(1200, 980, 220, 65);
        QTest::newRow("a sliver visible: moved in")
            << QRect(1250, 1000, 220, 65) << QList<QRect> { left } << QRect(1060, 959, 220, 65);
    }
    void floatingWindowRescue()
    {
        QFETCH(QRect, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(keepOnScreen(stored.topLeft(), stored.size(), QSize(FloatMinWidth, FloatMinHeight), screens),
            placed);
    }

    // A new window moves 24 pixels right and down while its top-left is that
    // of an open window; a place merely overlapping another is left as it is.
    void cascadedPlace_data()
    {
        // Only an exact match of top-left points pushes the window on, one 24-pixel step at a
        // time, until the point is free. A free point earlier in the cascade is used even when
        // later points are taken, a point off by one pixel counts as free, and a point listed
        // twice costs just one step.
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QList<QPoint>>("taken");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("nothing open") << QPoint(400, 300) << QList<QPoint> {} << QPoint(400, 300);
        QTest::newRow("on the first")
            << QPoint(400, 300) << QList<QPoint> { { 400, 300 } } << QPoint(424, 324);
        QTest::newRow("on the first and the second")
            << QPoint(400, 300) << QList<QPoint> { { 424, 324 }, { 400, 300 } } << QPoint(448, 348);
        QTest::newRow("a gap in the cascade is taken")
            << QPoint(400, 300) << QList<QPoint> { { 400, 300 }, { 448, 348 } } << QPoint(424, 324);
        QTest::newRow("overlapping, not on it")
            << QPoint(400, 300) << QList<QPoint> { { 401, 300 }, { 400, 301 } } << QPoint(400, 300);
        QTest::newRow("the same place twice in the list")
            << QPoint(0, 0) << QList<QPoint> { { 0, 0 }, { 0, 0 } } << QPoint(24, 24);
    }
    void cascadedPlace()
    {
        QFETCH(QPoint, wanted);
        QFETCH(QList<QPoint>, taken);
        QFETCH(QPoint, placed);
        QCOMPARE(cascadedFloatPlace(wanted, taken), placed);
    }

    // The window's height around a text label, and the first height, which
    // grows to show three lines and never shrinks what it was given.
    void heights_data()
    {
        // In every row the height around the text is textTop + linesHeight + 3 (20 + 49 + 3 = 72),
        // and the first height is the larger of the given height and that value: 72 beats 65,
        // while 63 and 52 leave 65.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("textTop");
        QTest::addColumn<int>("linesHeight");
        QTest::addColumn<int>("around");
        QTest::addColumn<int>("first");
        QTest::newRow("three lines need more than 65") << FloatDefaultHeight << 20 << 49 << 72 << 72;
        QTest::newRow("65 is enough") << FloatDefaultHeight << 20 << 40 << 63 << 65;
        QTest::newRow("exactly enough") << 72 << 20 << 49 << 72 << 72;
        QTest::newRow("no title") << FloatDefaultHeight << 0 << 49 << 52 << 65;
    }
    void heights()
    {
        QFETCH(int, height);
        QFETCH(int, textTop);
        QFETCH(int, linesHeight);
        QFETCH(int, around);
        QFETCH(int, first);
        QCOMPARE(floatHeightForText(textTop, linesHeight), around);
        QCOMPARE(firstFloatHeight(height, textTop, linesHeight), first);
    }

    // The [FloatDefault] section of the preferences fills FloatDefaults. The key URL sets Url, and
    // TLevel 5 is a menu level giving alpha 128, as in opacityLevels. HideFromAltTab, absent here,
    // is on; "garbage" as a colour gives the default 0x00FFE3D0; FColor=255 is read as a plain
    // number; FSize 500 is cut to 72.
    void preferencesGiveFloatDefaults()
    {
        const IniFile ini = IniFile::fromBytes("[FloatDefault]\r\nAlwaysOnTop=0\r\nURL=1\r\nTLevel=5\r\n"
                                               "BackColor1=clRed\r\nBackColor2=garbage\r\nFColor=255\r\n"
                                               "FName=Mono\r\nFSize=500\r\n");
        const FloatDefaults d = PreferencesState::read(ini).Float;
        QVERIFY(!d.AlwaysOnTop);
        QVERIFY(d.Url);
        QVERIFY(d.HideFromAltTab);
        QCOMPARE(d.Alpha, 128);
        QCOMPARE(d.BackColor1, ColourValue(0x000000FF));
        QCOMPARE(d.BackColor2, ColourValue(0x00FFE3D0));
        QCOMPARE(d.FColor, ColourValue(0x000000FF));
        QCOMPARE(d.FName, QString("Mono"));
        QCOMPARE(d.FSize, 72);
    }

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
        // Only the folder loses its write permission; the file's own permissions are not touched,
        // and each operation must still report failure.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        bool ok = false;
        if (operation == "save")
            ok = saveFloatingNames(path, { "B" }, &error);
        else if (operation == "rename")
            ok = renameFloatSection(path, "A", "B", &error);
        else
            ok = eraseFloatSection(path, "A", &error);
        // Permissions are restored before any check, because a failing QVERIFY returns at once and
        // QTemporaryDir could not otherwise delete the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Some accounts, such as root, can write despite folder permissions; such a run cannot
        // test failure, so it skips instead of failing.
        if (ok)
            QSKIP("running as a user that ignores folder permissions");
        // A failed write must fill the error text and leave the file byte for byte as it was.
        QVERIFY(!error.isEmpty());
        QCOMPARE(*readWholeFile(path), content);
    }
};

// Builds main with a non-GUI application object, so the tests run without a display.
QTEST_GUILESS_MAIN(TestFloating)
#include "test_floating.moc"
