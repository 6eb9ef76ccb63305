// The note store: names, kinds, note text on disk, the list file and the
// operations that change it.
#include "core/notes/note_kind.h"
#include "core/notes/note_names.h"
#include "core/notes/note_store.h"
#include "core/notes/note_text.h"
#include "core/notes/recovery_file.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

// Qt Test fixture: each private slot is one test, and a slot ending in _data fills the rows that
// QFETCH reads in the slot of the same name, which runs once per row. Store is the shared helper
// that gives a NoteStore a folder and a list file and records what its hooks are asked to do.
class TestNotes : public QObject
{
    Q_OBJECT

    // A program folder (a temporary one, or the one given) with
    // Notes/Tabs.ini listing the given names.
    struct Store
    {
        // Declared before root on purpose: members are built in declaration order, and root's
        // initializer reads dir.path(), so dir must exist first. When a folder is given, the
        // temporary folder is still made but left unused.
        QTemporaryDir dir;
        // Program folder that the store opens; the notes folder and Tabs.ini sit below it, in
        // Notes.
        QString root;
        // Built before the constructor body runs, but opened only in the body, after Tabs.ini has
        // been written.
        NoteStore store;
        // One entry per hook call in the order they came, such as "windows Shopping>Groceries", so
        // a test can check both which hooks ran and their sequence.
        QStringList calls;

        explicit Store(const QStringList &names, const QString &folder = QString())
            : root(folder.isEmpty() ? dir.path() : folder)
        {
            // Tabs.ini is written before open so that open reads these names instead of starting a
            // fresh list with "New Note 0".
            writeFile(notes("Tabs.ini"), joinTextLines(names));
            store.open(root);
            // Hooks are set after open, so anything open does is not recorded and calls holds only
            // what the test itself triggers. The lambdas capture this, which holds because store
            // lives inside the same Store and dies with it.
            NoteStore::Hooks hooks;
            hooks.renameFloatingWindows = [this](auto o, auto n) { calls << "windows " + o + ">" + n; };
            hooks.renameFloatSection = [this](auto o, auto n) { calls << "section " + o + ">" + n; };
            hooks.retitleReminder = [this](auto o, auto n) { calls << "reminder " + o + ">" + n; };
            hooks.destroyFloatingWindows = [this](auto n) { calls << "destroy " + n; };
            hooks.eraseFloatSection = [this](auto n) { calls << "erase " + n; };
            store.setHooks(hooks);
        }
        // Builds paths inside Notes; notes("") gives the notes folder itself, which filesOnDisk
        // and the rename tests use.
        QString notes(const QString &file) const { return QDir(root).filePath("Notes/" + file); }
        // Tabs.ini as names, one per line, for comparing the file with the list held in memory.
        QStringList listOnDisk() const { return splitTextLines(readFile(notes("Tabs.ini"))); }
        // Every file of the notes folder with its bytes.
        QMap<QString, QByteArray> filesOnDisk() const
        {
            // A QMap keeps its keys sorted, so two snapshots compare equal whatever order filesIn
            // returns; tests take one before and one after an operation to show that no byte of
            // any note file changed.
            QMap<QString, QByteArray> out;
            for (const QString &f : filesIn(notes("")))
                out[f] = readFile(notes(f));
            return out;
        }
    };

private slots:
    void nameCharacters_data()
    {
        // Two separate checks: the character filter alone, and full validity of a name, so a row
        // can pass one and fail the other.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary") << "Shopping list" << true << true;
        // The empty name has no bad character, so the filter passes it, but isValidNoteName still
        // refuses it.
        QTest::newRow("empty passes the character check only") << "" << true << false;
        QTest::newRow("dots and brackets") << "..[a] (b)." << true << true;
        // One row per forbidden character, each set between "a" and "b" so the character is
        // neither first nor last in the name.
        for (const QChar c : forbiddenNoteNameCharacters())
            QTest::newRow(qPrintable(QStringLiteral("forbidden %1").arg(c)))
                << QString("a") + c + "b" << false << false;
        // A pasted line break would split the name over two lines of Tabs.ini.
        QTest::newRow("LF") << "a\nb" << false << false;
        QTest::newRow("CR") << "a\rb" << false << false;
        QTest::newRow("CR LF at the end") << "ab\r\n" << false << false;
        QTest::newRow("TAB") << "a\tb" << false << false;
        // The refused control range ends at U+001F, plus U+007F; the rows from U+0080 on show that
        // characters just above it are allowed.
        QTest::newRow("U+0001") << QString("a") + QChar(0x01) + "b" << false << false;
        QTest::newRow("U+001F") << QString("a") + QChar(0x1F) + "b" << false << false;
        QTest::newRow("U+007F") << QString("a") + QChar(0x7F) + "b" << false << false;
        QTest::newRow("blank is fine") << "a b" << true << true;
        QTest::newRow("tilde is fine") << "a~b" << true << true;
        // U+0080 passes, so only the C0 controls and U+007F are refused, not the range that
        // follows.
        QTest::newRow("U+0080 is fine") << QString("a") + QChar(0x80) + "b" << true << true;
        QTest::newRow("no-break space is fine") << QString("a") + QChar(0xA0) + "b" << true << true;
    }
    void nameCharacters()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QFETCH(bool, valid);
        // Both checks are compared on every row, so a forbidden character must fail the filter and
        // validity alike.
        QCOMPARE(hasOnlyAllowedNameCharacters(name), allowed);
        QCOMPARE(isValidNoteName(name), valid);
    }

    void nameComparisonFoldsOnlyAToZ_data()
    {
        // Rows pair two names and whether they count as the same note name.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("A-Z folded") << "Shopping"
                                    << "sHOPPING" << true;
        // Only ASCII A-Z are folded: "Ä" and "ä" differ, so these two names name two notes.
        QTest::newRow("other letters compare as they are")
            << QString::fromUtf8("Ärger") << QString::fromUtf8("ärger") << false;
        QTest::newRow("different") << "a"
                                   << "b" << false;
        // A whole-name comparison: "New Note 1" matches neither a prefix nor a longer name.
        QTest::newRow("prefix is not equal") << "New Note 1"
                                             << "New Note 10" << false;
    }
    void nameComparisonFoldsOnlyAToZ()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(sameNoteName(a, b), same);
        // The list {"x", a} puts the match at index 1, so indexOfNoteName must agree with
        // sameNoteName: 1 when they are the same, -1 when not.
        QCOMPARE(indexOfNoteName({ "x", a }, b), same ? 1 : -1);
    }

    void nextFreeDefaultName_data()
    {
        // The answer is the smallest number n from 0 up for which "New Note n" is not taken.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty list") << QStringList {} << "New Note 0";
        // With 0 and 2 taken, 1 is the first free number, so gaps are filled before the end is
        // extended.
        QTest::newRow("gap is filled") << QStringList { "New Note 0", "New Note 2" } << "New Note 1";
        // "new note 0" blocks "New Note 0" because the check folds A-Z, so the next free name is
        // "New Note 1".
        QTest::newRow("case of A-Z ignored") << QStringList { "new note 0" } << "New Note 1";
        // "New Note 00" does not take number 0, so numbers are matched as text, not parsed; "New
        // Note" alone has no number at all.
        QTest::newRow("other names ignored") << QStringList { "New Note", "New Note 00" } << "New Note 0";
    }
    void nextFreeDefaultName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, next);
        QCOMPARE(::nextFreeDefaultName(names), next);
    }

    void kinds_data()
    {
        QTest::addColumn<QByteArray>("txt"); // "<none>": no N.txt
        QTest::addColumn<bool>("qmk");
        QTest::addColumn<NoteKind>("kind");
        QTest::newRow("marker line") << QByteArray("[todo]\r\n[0,3]x\r\n") << false << NoteKind::ToDo;
        QTest::newRow("marker alone, no break") << QByteArray("[todo]") << false << NoteKind::ToDo;
        QTest::newRow("marker with LF") << QByteArray("[todo]\nx") << false << NoteKind::ToDo;
        // A trailing blank after the marker makes the first line something else, so the note is
        // Plain.
        QTest::newRow("marker and a blank") << QByteArray("[todo] \r\n") << false << NoteKind::Plain;
        QTest::newRow("marker in capitals") << QByteArray("[TODO]\r\n") << false << NoteKind::Plain;
        QTest::newRow("marker on second line") << QByteArray("\r\n[todo]\r\n") << false << NoteKind::Plain;
        QTest::newRow("empty text file") << QByteArray("") << false << NoteKind::Plain;
        // When both files exist, the .txt file decides the kind, so the note is Plain and not
        // Locked.
        QTest::newRow("text file wins over locked") << QByteArray("hello") << true << NoteKind::Plain;
        QTest::newRow("locked only") << QByteArray("<none>") << true << NoteKind::Locked;
        // Neither file present: NoFile, the kind a listed note has before its text is first saved.
        QTest::newRow("no file") << QByteArray("<none>") << false << NoteKind::NoFile;
    }
    void kinds()
    {
        QFETCH(QByteArray, txt);
        QFETCH(bool, qmk);
        QFETCH(NoteKind, kind);
        QTemporaryDir dir;
        if (txt != "<none>")
            writeFile(dir.filePath("N.txt"), txt);
        if (qmk)
            writeFile(dir.filePath("N.qmk"), QByteArray(24, 'x'));
        QCOMPARE(noteKind(dir.path(), "N"), kind);
    }

    void noteTextRoundTrip_data()
    {
        // Each row gives editor text and its file bytes, checked in both directions.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Empty text writes no bytes at all, not even a line break.
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("one line") << "a" << QByteArray("a\r\n");
        // Every line, the last one too, ends in CR LF, so "a\n" is the line "a" and an empty last
        // line: "a\r\n\r\n".
        QTest::newRow("trailing break kept") << "a\n" << QByteArray("a\r\n\r\n");
        QTest::newRow("only a break") << "\n" << QByteArray("\r\n\r\n");
        // The empty middle line becomes a bare CR LF, and b gets its own CR LF at the end.
        QTest::newRow("blank lines inside") << "a\n\nb" << QByteArray("a\r\n\r\nb\r\n");
    }
    void noteTextRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(noteFileBytesFromText(text), bytes);
        // Reading drops the CR LF that closes the last line, so the text is just what was written.
        QCOMPARE(noteTextFromFileBytes(bytes), text);
    }

    void noteTextReadsForeignBreaks()
    {
        // CR, LF and CR LF each count as one break when read, so the three styles mixed give four
        // lines.
        QCOMPARE(noteTextFromFileBytes("a\rb\nc\r\nd"), QString("a\nb\nc\nd"));
    }

    // The line breaks and marks at the edges of a note's bytes, as the
    // editor gets them and as they are written back.
    void noteTextBreakEdges_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // legacy is true when the bytes are to be read as the older single-byte encoding rather
        // than UTF-8.
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<QByteArray>("written"); // the text written back
        // CR LF is one break, and a lone CR or LF is one each; the closing CR LF is dropped, and
        // the write gives every line CR LF.
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\rc\nd\r\n") << QString("a\nb\nc\nd") << false
                                      << QByteArray("a\r\nb\r\nc\r\nd\r\n");
        QTest::newRow("CR at the very end")
            << QByteArray("a\rb\r") << QString("a\nb") << false << QByteArray("a\r\nb\r\n");
        // CR followed by CR LF: the first CR is one break and the pair a second, so an empty line
        // falls between a and b.
        QTest::newRow("lone CR, then CR LF")
            << QByteArray("a\r\r\nb") << QString("a\n\nb") << false << QByteArray("a\r\n\r\nb\r\n");
        // Only CR then LF forms a pair; LF then CR is two breaks and yields an empty line.
        QTest::newRow("LF, then CR: two breaks")
            << QByteArray("a\n\rb") << QString("a\n\nb") << false << QByteArray("a\r\n\r\nb\r\n");
        // "a\r\r": the last break closes the final line, so the other one leaves an empty line
        // after a, giving the text "a\n" and, written back, "a\r\n\r\n".
        QTest::newRow("two breaks at the end: one blank line")
            << QByteArray("a\r\r") << QString("a\n") << false << QByteArray("a\r\n\r\n");
        // A lone CR closes a single empty line, so the text is empty and, like empty text, is
        // written back as no bytes.
        QTest::newRow("only a CR") << QByteArray("\r") << QString() << false << QByteArray();
        QTest::newRow("only two LFs")
            << QByteArray("\n\n") << QString("\n") << false << QByteArray("\r\n\r\n");
        // The leading mark stays in the text as U+FEFF and is written back with the line break
        // that ends every line.
        QTest::newRow("mark and nothing else") << QByteArray("\xef\xbb\xbf") << QString(QChar(0xfeff))
                                               << false << QByteArray("\xef\xbb\xbf\r\n");
        QTest::newRow("mark and a break") << QByteArray("\xef\xbb\xbf\r\n") << QString(QChar(0xfeff)) << false
                                          << QByteArray("\xef\xbb\xbf\r\n");
        // Both marks are kept: the first as the file's mark and the second as a character of the
        // text.
        QTest::newRow("mark, then a second mark as text")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx\r\n") << QString(2, QChar(0xfeff)) + "x" << false
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx\r\n");
        // The length 6 keeps the NUL inside the array; reading stops there, so only "a", closed by
        // the CR, is left and the bytes after it are lost.
        QTest::newRow("CR before a NUL, the rest not read")
            << QByteArray("a\r\0\nb\xff", 6) << QString("a") << false << QByteArray("a\r\n");
        // Bytes that are not valid UTF-8 make the file legacy; then "\n\r\n" is LF plus CR LF, two
        // breaks, so the text ends "naïve\n".
        QTest::newRow("legacy with mixed breaks")
            << QByteArray("Caf\xe9\rna\xefve\n\r\n") << QString::fromUtf8("Café\nnaïve\n") << true
            << QByteArray("Caf\xe9\r\nna\xefve\r\n\r\n");
        // A CR between two four-byte UTF-8 characters is a break like any other and splits no
        // character.
        QTest::newRow("a break inside a UTF-8 text of four-byte characters")
            << QByteArray("\xf0\x9f\x98\x80\r\xf0\x9f\x98\x80") << QString::fromUtf8("😀\n😀") << false
            << QByteArray("\xf0\x9f\x98\x80\r\n\xf0\x9f\x98\x80\r\n");
    }
    void noteTextBreakEdges()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, legacy);
        QFETCH(QByteArray, written);
        // Decoding gives both the text and the encoding it was read in, and the second half of the
        // test writes them back together.
        const NoteFileText note = decodeNoteFileBytes(bytes);
        QCOMPARE(note.text, text);
        QCOMPARE(note.encoding, legacy ? TextEncoding::Legacy : TextEncoding::Utf8);
        // used starts on the wrong value so that the compare after the write shows the call itself
        // set it.
        TextEncoding used = legacy ? TextEncoding::Utf8 : TextEncoding::Legacy; // the wrong one
        QCOMPARE(noteFileBytesFromText(note.text, note.encoding, &used), written);
        QCOMPARE(used, note.encoding);
    }

    // A CR the editor holds (pasted, not a break) is no line break in the
    // file either; it reads back as one.
    void noteTextWritesALoneCrAsItIs()
    {
        // Text "a\rb\nc": the CR stays a raw byte, the LF becomes CR LF, and the closing CR LF is
        // added, so the CR is not read as a break when writing.
        QCOMPARE(noteFileBytesFromText("a\rb\nc"), QByteArray("a\rb\r\nc\r\n"));
    }

    // A note is written back in the encoding it was read in when every
    // character fits, else in UTF-8; its bytes never turn into U+FFFD.
    void noteFileKeepsItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("added"); // typed at the end of the text
        QTest::addColumn<QByteArray>("after");
        // The expected encoding after the write; the same file is then read back and must report
        // it too.
        QTest::addColumn<bool>("legacy"); // the encoding written
        QTest::newRow("Windows-1252, unchanged") << QByteArray("Caf\xe9\r\nna\xefve\r\n") << QString()
                                                 << QByteArray("Caf\xe9\r\nna\xefve\r\n") << true;
        // The added euro sign can be written in the legacy encoding, so it becomes one byte and
        // the file stays legacy.
        QTest::newRow("Windows-1252, a euro fits") << QByteArray("Caf\xe9\r\n") << QString::fromUtf8(" 3 €")
                                                   << QByteArray("Caf\xe9 3 \x80\r\n") << true;
        // One character the legacy encoding lacks makes the whole file UTF-8, so the old "é" is
        // rewritten as two bytes too.
        QTest::newRow("Windows-1252, an arrow does not: UTF-8")
            << QByteArray("Caf\xe9\r\n") << QString::fromUtf8(" →")
            << QByteArray("Caf\xc3\xa9 \xe2\x86\x92\r\n") << false;
        QTest::newRow("UTF-8 stays UTF-8") << QByteArray("Caf\xc3\xa9\r\n") << QString::fromUtf8(" €")
                                           << QByteArray("Caf\xc3\xa9 \xe2\x82\xac\r\n") << false;
        // The no-break space exists in both encodings: here it is a single byte, and in the next
        // row two bytes in UTF-8.
        QTest::newRow("no-break space, Windows-1252") << QByteArray("a\xa0"
                                                                    "b\xe9\r\n")
                                                      << QString(QChar(0xa0))
                                                      << QByteArray("a\xa0"
                                                                    "b\xe9\xa0\r\n")
                                                      << true;
        QTest::newRow("no-break space, UTF-8") << QByteArray("a\xc2\xa0"
                                                             "b\r\n")
                                               << QString(QChar(0xa0))
                                               << QByteArray("a\xc2\xa0"
                                                             "b\xc2\xa0\r\n")
                                               << false;
        // Bytes with no character in Windows-1252 still come back unchanged when nothing forces a
        // switch.
        QTest::newRow("undefined Windows-1252 bytes")
            << QByteArray("\x81\x8d\x8f\x90\x9d\xff\r\n") << QString()
            << QByteArray("\x81\x8d\x8f\x90\x9d\xff\r\n") << true;
        // Once the file goes to UTF-8, each such byte becomes the code point of the same value,
        // for example 0x81 as U+0081, written "\xc2\x81", and none becomes U+FFFD.
        QTest::newRow("undefined bytes, then UTF-8: their characters, not U+FFFD")
            << QByteArray("\x81\x9d\xff\r\n") << QString::fromUtf8("→")
            << QByteArray("\xc2\x81\xc2\x9d\xc3\xbf\xe2\x86\x92\r\n") << false;
        // The file's leading mark survives the rewrite and does not show up inside the first
        // line's text.
        QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbfx\r\ny\r\n") << QString("z")
                                              << QByteArray("\xef\xbb\xbfx\r\nyz\r\n") << false;
        // The first line is valid UTF-8 and the second is not, yet both are read and written as
        // legacy, so the encoding is chosen for the whole file, not per line.
        QTest::newRow("two lines, one legacy: both legacy")
            << QByteArray("\xc3\xa9\r\n\xe9\r\n") << QString() << QByteArray("\xc3\xa9\r\n\xe9\r\n") << true;
    }
    void noteFileKeepsItsEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, added);
        QFETCH(QByteArray, after);
        QFETCH(bool, legacy);
        QTemporaryDir dir;
        const QString path = dir.filePath("N.txt");
        writeFile(path, before);
        // readNoteFile returns an optional text and encoding; it is empty when the file cannot be
        // read.
        const auto note = readNoteFile(path);
        QVERIFY(note);
        // Reading must keep every byte as some character, never as U+FFFD.
        QVERIFY(!note->text.contains(QChar(QChar::ReplacementCharacter)));
        const QString edited = note->text + added;
        TextEncoding used = legacy ? TextEncoding::Utf8 : TextEncoding::Legacy; // the wrong one
        QString error;
        // The edit is saved in the encoding it was read in; used reports what was really written,
        // which is UTF-8 when the text did not fit.
        QVERIFY(writeNoteTextFile(path, edited, note->encoding, &error, &used));
        QVERIFY(error.isEmpty());
        QCOMPARE(readFile(path), after);
        QCOMPARE(used, legacy ? TextEncoding::Legacy : TextEncoding::Utf8);
        // The UTF-8 bytes of U+FFFD must not appear in the file, whatever it was switched to.
        QVERIFY(!readFile(path).contains("\xef\xbf\xbd"));
        // Read again, it is the text that was written.
        const auto back = readNoteFile(path);
        QVERIFY(back);
        QCOMPARE(back->text, edited);
        // The encoding found on reading back must match the one the write reported, so the next
        // edit keeps it.
        QCOMPARE(back->encoding, used);
    }

    void olderNoteCallsReadByTheRuleAndWriteUtf8()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("N.txt");
        // A legacy file the text-only calls are tried on.
        writeFile(path,
            "Gr\xfc\xdf"
            "e\r\n");
        QCOMPARE(readNoteTextFile(path).value_or("<none>"), QString::fromUtf8("Grüße"));
        // The two-argument write takes no encoding; the test expects UTF-8 even though the file
        // was legacy.
        QVERIFY(writeNoteTextFile(path, QString::fromUtf8("Grüße")));
        QCOMPARE(readFile(path),
            QByteArray("Gr\xc3\xbc\xc3\x9f"
                       "e\r\n"));
        // A file that does not exist gives an empty optional from both read calls.
        QVERIFY(!readNoteFile(dir.filePath("missing.txt")));
        QVERIFY(!readNoteTextFile(dir.filePath("missing.txt")));
    }

    void openFreshFolderCreatesFirstNote()
    {
        QTemporaryDir dir;
        NoteStore store;
        // An empty program folder: no Notes folder and no list at all.
        store.open(dir.path());
        QCOMPARE(store.notesPath(), dir.filePath("Notes"));
        QCOMPARE(store.noteList(), QStringList { "New Note 0" });
        // The first note is written to Tabs.ini at once, with its CR LF.
        QCOMPARE(readFile(dir.filePath("Notes/Tabs.ini")), QByteArray("New Note 0\r\n"));
    }

    void openRenamesOldTabsFolder()
    {
        QTemporaryDir dir;
        // The old layout has a Tabs folder and no Notes folder.
        writeFile(dir.filePath("Tabs/Tabs.ini"), "A\r\nB\r\n");
        writeFile(dir.filePath("Tabs/A.txt"), "hello\r\n");
        NoteStore store;
        store.open(dir.path());
        QCOMPARE(store.notesPath(), dir.filePath("Notes"));
        QCOMPARE(store.noteList(), (QStringList { "A", "B" }));
        // The note file moves with the folder, and the Tabs folder is gone afterwards, so the
        // folder is renamed, not copied.
        QVERIFY(QFile::exists(dir.filePath("Notes/A.txt")));
        QVERIFY(!QFile::exists(dir.filePath("Tabs")));
    }

    void openFindsListFileBelow_data()
    {
        // Each entry is a folder, relative to the program folder, in which a Tabs.ini is written.
        QTest::addColumn<QStringList>("lists"); // folders (relative) holding a list file
        QTest::addColumn<QString>("expected"); // relative notes folder
        QTest::newRow("two levels down") << QStringList { "x/y" } << "x/y";
        // The walk goes depth first in name order, a before b, and the last list met wins, so b
        // beats a/deep even though it is shallower.
        QTest::newRow("last met wins, depth first") << QStringList { "b", "a/deep" } << "b";
        QTest::newRow("deeper in a later folder wins") << QStringList { "a", "b/c" } << "b/c";
        // "." puts a list in the program folder itself; a list below it is met later and wins.
        QTest::newRow("program folder first, then below") << QStringList { ".", "sub" } << "sub";
        // A folder whose name starts with a dot is not searched, so with nothing else found the
        // default Notes is used.
        QTest::newRow("hidden folders skipped") << QStringList { ".hidden" } << "Notes";
        QTest::newRow("none found") << QStringList {} << "Notes";
    }
    void openFindsListFileBelow()
    {
        QFETCH(QStringList, lists);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &folder : lists)
            writeFile(dir.filePath(folder + "/Tabs.ini"), "Found\r\n");
        NoteStore store;
        store.open(dir.path());
        // cleanPath makes the expected path match the store's for every row, including the default
        // Notes.
        QCOMPARE(store.notesPath(), QDir::cleanPath(dir.filePath(expected)));
        // A found list supplies its own name; with none found a fresh Notes folder starts with
        // "New Note 0".
        QCOMPARE(store.noteList(), QStringList { expected == "Notes" ? "New Note 0" : "Found" });
        // A found folder becomes the notes folder for this run only.
        QCOMPARE(QFile::exists(dir.filePath("Notes")), expected == "Notes");
    }

    void findTabsFileMatchesAnyCaseAndStopsAtDepth()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a/TABS.INI"), "Upper\r\n");
        // The lowercase-insensitive match finds TABS.INI and returns the folder that holds it, not
        // the file.
        QCOMPARE(findTabsFile(dir.path()), dir.filePath("a"));
        QCOMPARE(readNoteList(tabsFilePath(dir.filePath("a"))), QStringList { "Upper" });
        writeFile(dir.filePath("1/2/3/Tabs.ini"), "Deep\r\n");
        // From "1", the list in 1/2/3 is two folders down: a depth of 1 does not reach it, and 2
        // does.
        QCOMPARE(findTabsFile(dir.filePath("1"), 1), QString());
        QCOMPARE(findTabsFile(dir.filePath("1"), 2), dir.filePath("1/2/3"));
    }

    void findTabsFileDoesNotFollowLinks()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("real/Tabs.ini"), "x\r\n");
        QDir().mkpath(dir.filePath("loop"));
        // loop/up points back at the program folder, so following links would make the walk
        // endless.
        QVERIFY(QFile::link(dir.path(), dir.filePath("loop/up")));
        // zlink sorts after real, and the last list met wins, so if links were followed the result
        // would be zlink, not real.
        QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("zlink")));
        QCOMPARE(findTabsFile(dir.path()), dir.filePath("real"));
    }

    void damagedListFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        // An empty list with no note files is treated as no list at all: the store starts with
        // "New Note 0".
        QTest::newRow("empty file is like a missing one") << QByteArray() << QStringList { "New Note 0" };
        // The length 4 keeps the leading NUL; reading stops at it, so nothing is read and the
        // default note is made.
        QTest::newRow("only a NUL") << QByteArray("\0x\r\n", 4) << QStringList { "New Note 0" };
        QTest::newRow("text after a NUL ignored")
            << QByteArray("A\r\nB\0C\r\n", 8) << QStringList { "A", "B" };
        // A name with a separator or a drive colon would point outside the notes folder and is
        // dropped; the lines around it are kept.
        QTest::newRow("names that point elsewhere dropped")
            << QByteArray("A\r\n../../etc/x\r\nC:\\x\r\nB\r\n") << QStringList { "A", "B" };
        // Any of CR, LF or CR LF ends a name, and the last name needs no break.
        QTest::newRow("LF and CR breaks") << QByteArray("A\nB\rC") << QStringList { "A", "B", "C" };
        QTest::newRow("blank lines name no note")
            << QByteArray("A\r\n\r\nB\r\n\r\n") << QStringList { "A", "B" };
        // Names made before control characters were refused still name
        // their files; only the nine forbidden characters drop a line.
        QTest::newRow("control characters in a name kept")
            << QByteArray("A\tB\r\nC\x01\x7f\r\nD\r\n") << QStringList { "A\tB", "C\x01\x7f", "D" };
    }
    void damagedListFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        writeFile(dir.filePath("Notes/Tabs.ini"), bytes);
        NoteStore store;
        store.open(dir.path());
        QCOMPARE(store.noteList(), names);
    }

    // Tabs.ini keeps its encoding: names that did not change keep their bytes.
    void listFileKeepsItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("Windows-1252, a name that fits")
            << QByteArray("Caf\xe9\r\nKosten \x80\r\n")
            << QStringList { QString::fromUtf8("Café"), QString::fromUtf8("Kosten €") }
            << QString::fromUtf8("Übersicht")
            << QByteArray("Caf\xe9\r\nKosten \x80\r\n\xdc"
                          "bersicht\r\n");
        QTest::newRow("Windows-1252, a name that does not: UTF-8")
            << QByteArray("Caf\xe9\r\n") << QStringList { QString::fromUtf8("Café") }
            << QString::fromUtf8("A → B") << QByteArray("Caf\xc3\xa9\r\nA \xe2\x86\x92 B\r\n");
        QTest::newRow("UTF-8 stays UTF-8")
            << QByteArray("Caf\xc3\xa9\r\n") << QStringList { QString::fromUtf8("Café") }
            << QString::fromUtf8("Thé") << QByteArray("Caf\xc3\xa9\r\nTh\xc3\xa9\r\n");
        // The leading mark is not part of "A" and is still first in the file after the list is
        // rewritten.
        QTest::newRow("byte order mark: not part of the first name") << QByteArray("\xef\xbb\xbf"
                                                                                   "A\r\n")
                                                                     << QStringList { "A" } << QString("B")
                                                                     << QByteArray("\xef\xbb\xbf"
                                                                                   "A\r\nB\r\n");
    }
    void listFileKeepsItsEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, names);
        QFETCH(QString, created);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        writeFile(dir.filePath("Notes/Tabs.ini"), before);
        NoteStore store;
        store.open(dir.path());
        QCOMPARE(store.noteList(), names);
        // Opening a list that holds names does not rewrite it.
        QCOMPARE(readFile(dir.filePath("Notes/Tabs.ini")), before);
        // Creating a note rewrites Tabs.ini at once; the next two checks compare its bytes and the
        // names read back from it.
        QVERIFY(store.createNamed(created));
        QCOMPARE(readFile(dir.filePath("Notes/Tabs.ini")), after);
        QCOMPARE(readNoteList(dir.filePath("Notes/Tabs.ini")), names + QStringList { created });
    }

    void noteNamesFromFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("names");
        // Code points with only A-Z folded: "_" (U+005F) sorts before the
        // letters, digits are not read as numbers, other letters come last.
        QTest::newRow("name order") << QStringList { "b.txt", "A.txt", "c.qmk", "_x.txt", "a b.txt", "9.txt",
            "10.txt", "Äpfel.txt" } << QStringList { "10", "9", "_x", "A", "a b", "b", "c", "Äpfel" };
        QTest::newRow("a note with both files once")
            << QStringList { "N.txt", "N.qmk" } << QStringList { "N" };
        QTest::newRow("names equal under the folding: first in code points")
            << QStringList { "a.txt", "A.txt", "NOTE.qmk", "Note.txt" } << QStringList { "A", "NOTE" };
        QTest::newRow("forbidden characters left out")
            << QStringList { "a:b.txt", "c\\d.txt", "e?.qmk", "ok.txt" } << QStringList { "ok" };
        QTest::newRow("control characters kept") << QStringList { "a\tb.txt" } << QStringList { "a\tb" };
        // A leading dot does not hide a note file here, unlike a hidden folder in the list search.
        QTest::newRow("hidden note file") << QStringList { ".h.txt" } << QStringList { ".h" };
        QTest::newRow("other files ignored")
            << QStringList { "x.TXT", "y.md", "z.txt.bak", "Tabs.ini", "Tabs.ini.damaged" } << QStringList {};
        // A folder named like a note file is skipped, and nothing inside it is read.
        QTest::newRow("folders ignored") << QStringList { "d.txt/x.txt" } << QStringList {};
    }
    void noteNamesFromFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        for (const QString &f : files)
            writeFile(dir.filePath(f), "x");
        QCOMPARE(::noteNamesFromFiles(dir.path()), names);
    }

    // A list that cannot be read, or names none of the notes in its folder,
    // is rebuilt from the note files and kept aside; anything else is read.
    void openRebuildsList_data()
    {
        QTest::addColumn<QByteArray>("list"); // "<none>": no list; "<folder>": a folder in its place
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("kept"); // the old list moved to Tabs.ini.damaged
        // The notice must also name the list's path, and the kept copy's path when one is kept.
        QTest::addColumn<QString>("notice"); // a part of the notice; empty: no notice
        const QStringList files { "b.txt", "Apple.txt", "Apple.qmk", "Cherry.qmk" };
        // The order a rebuild gives for the files above: names from the files, sorted as in
        // noteNamesFromFiles.
        const QStringList rebuilt { "Apple", "b", "Cherry" };
        // Readable lists.
        QTest::newRow("good list; notes not in it are not added")
            << QByteArray("Cherry\r\nb\r\n") << files << QStringList { "Cherry", "b" } << false << "";
        // One listed name with a file is enough for the list to be trusted, so "Gone", which has
        // none, stays in it.
        QTest::newRow("names one existing note")
            << QByteArray("Gone\r\nb\r\n") << files << QStringList { "Gone", "b" } << false << "";
        // Cherry has only a .qmk, yet it counts as an existing note.
        QTest::newRow("a locked note counts")
            << QByteArray("Gone\r\nCherry\r\n") << files << QStringList { "Gone", "Cherry" } << false << "";
        QTest::newRow("notes never saved, no note files")
            << QByteArray("X\r\nY\r\n") << QStringList { "readme.md" } << QStringList { "X", "Y" } << false
            << "";
        // A file whose name would be refused is no note, so the list naming X does not name "none
        // of the notes".
        QTest::newRow("files whose names are refused are no notes")
            << QByteArray("X\r\n") << QStringList { "a:b.txt" } << QStringList { "X" } << false << "";
        QTest::newRow("empty list, no note files")
            << QByteArray() << QStringList {} << QStringList { "New Note 0" } << false << "";
        QTest::newRow("no list, no note files")
            << QByteArray("<none>") << QStringList {} << QStringList { "New Note 0" } << false << "";
        // Rebuilt.
        QTest::newRow("binary bytes")
            << QByteArray("\x89PNG\r\n\x1a\x01\xff\xfe\r\n") << files << rebuilt << true << "seems damaged";
        QTest::newRow("names none of the files")
            << QByteArray("Gone\r\nalso gone\r\n") << files << rebuilt << true << "seems damaged";
        // The list's names differ from the files only in case; that counts as naming none of them,
        // so the list is rebuilt.
        QTest::newRow("case differs from the files")
            << QByteArray("APPLE\r\nB\r\n") << files << rebuilt << true << "seems damaged";
        // An empty list is only the same as a missing one when there are no note files; here it is
        // rebuilt and kept.
        QTest::newRow("empty list with note files")
            << QByteArray() << files << rebuilt << true << "seems damaged";
        // The folder is moved aside like a damaged file, and the notice says the list could not be
        // read.
        QTest::newRow("folder in the list's place")
            << QByteArray("<folder>") << files << rebuilt << true << "could not be read";
        QTest::newRow("folder in the list's place, no note files")
            << QByteArray("<folder>") << QStringList {} << QStringList { "New Note 0" } << true
            << "one new note";
        QTest::newRow("no list, note files")
            << QByteArray("<none>") << files << rebuilt << false << "was missing";
        // Lists that did not read cleanly and lack notes of the folder: their
        // names, less the damage's, then the notes they lacked.
        const QString unclean = "could not be read cleanly";
        // Kept names come first in their order, lines lost to damage are dropped, then the missing
        // notes follow in rebuild order.
        QTest::newRow("names one of three, then binary bytes")
            << QByteArray("b\r\n\x89PNG\x1a\x01\r\n\xff\xfe\x02\r\n") << files
            << QStringList { "b", "Apple", "Cherry" } << true << unclean;
        // The length 16 keeps the NUL; "Apple" after it is lost, so Apple is appended after Cherry
        // and b.
        QTest::newRow("a NUL cut it short") << QByteArray("Cherry\r\nb\0Apple\r\n", 16) << files
                                            << QStringList { "Cherry", "b", "Apple" } << true << unclean;
        QTest::newRow("a line dropped for a separator")
            << QByteArray("Cherry\r\nApple/x\r\n") << files << QStringList { "Cherry", "Apple", "b" } << true
            << unclean;
        QTest::newRow("a control character in a name that has a file")
            << QByteArray("a\tb\r\nb\r\n") << QStringList { "b.txt", "a\tb.txt", "Apple.txt" }
            << QStringList { "a\tb", "b", "Apple" } << true << unclean;
        QTest::newRow("a note never saved keeps its place")
            << QByteArray("Draft\r\nb\r\n\x01\r\n") << files
            << QStringList { "Draft", "b", "Apple", "Cherry" } << true << unclean;
        // Nothing lost: read as it is.
        QTest::newRow("not clean, but names every note")
            << QByteArray("b\r\nCherry\r\n\x01\r\nApple\r\n") << files
            << QStringList { "b", "Cherry", "\x01", "Apple" } << false << "";
    }
    void openRebuildsList()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, files);
        QFETCH(QStringList, names);
        QFETCH(bool, kept);
        QFETCH(QString, notice);
        QTemporaryDir dir;
        const QString notes = dir.filePath("Notes");
        const QString listPath = dir.filePath("Notes/Tabs.ini");
        QDir().mkpath(notes);
        // A file written inside it makes the list's path a folder.
        if (list == "<folder>")
            writeFile(listPath + "/inside", "folder content");
        else if (list != "<none>")
            writeFile(listPath, list);
        for (const QString &f : files)
            writeFile(dir.filePath("Notes/" + f), "note " + f.toUtf8());

        NoteStore store;
        store.open(dir.path());
        QCOMPARE(store.notesPath(), notes);
        QCOMPARE(store.noteList(), names);
        if (splitTextLines(list) == names)
            QCOMPARE(readFile(listPath), list); // a list read as it is is not rewritten
        else
            QCOMPARE(splitTextLines(readFile(listPath)), names);
        // The old list, whatever it was, is kept as it was.
        const QString keptPath = listPath + ".damaged";
        QCOMPARE(QFileInfo::exists(keptPath), kept);
        // A folder that is kept keeps its content too.
        if (kept && list == "<folder>")
            QCOMPARE(readFile(keptPath + "/inside"), QByteArray("folder content"));
        else if (kept)
            QCOMPARE(readFile(keptPath), list);
        // Note files are never touched.
        for (const QString &f : files)
            QCOMPARE(readFile(dir.filePath("Notes/" + f)), "note " + f.toUtf8());

        if (notice.isEmpty()) {
            QCOMPARE(store.openNotice(), QString());
        } else {
            // The message is printed on failure so the notice's actual text can be seen.
            QVERIFY2(store.openNotice().contains(notice), qPrintable(store.openNotice()));
            // Paths in the notice use the platform's separators, so the expected path is converted
            // the same way.
            QVERIFY2(store.openNotice().contains(QDir::toNativeSeparators(listPath)),
                qPrintable(store.openNotice()));
            if (kept)
                QVERIFY2(store.openNotice().contains(QDir::toNativeSeparators(keptPath)),
                    qPrintable(store.openNotice()));
        }
    }

    // A damaged list is told about once: the start after it reads the list
    // it made.
    void completedListIsToldOnce()
    {
        QTemporaryDir dir;
        // B is named; the second line is damage; A and C have files but are not named.
        writeFile(dir.filePath("Notes/Tabs.ini"), "B\r\n\x01\x02\r\n");
        for (const char *f : { "A.txt", "B.txt", "C.txt" })
            writeFile(dir.filePath(QStringLiteral("Notes/") + f), f);
        NoteStore first;
        first.open(dir.path());
        // B keeps its place and the two missing notes follow, which the notice counts.
        QCOMPARE(first.noteList(), (QStringList { "B", "A", "C" }));
        QVERIFY2(first.openNotice().contains("2 notes it did not name"), qPrintable(first.openNotice()));
        NoteStore second;
        // A second store on the same folder reads the completed list: same names, and no notice
        // since it is clean and names every note.
        second.open(dir.path());
        QCOMPARE(second.noteList(), (QStringList { "B", "A", "C" }));
        QCOMPARE(second.openNotice(), QString());
    }

    void keptListsAreNeverOverwritten()
    {
        QTemporaryDir dir;
        const QString list = dir.filePath("Notes/Tabs.ini");
        writeFile(dir.filePath("Notes/A.txt"), "a");
        // .damaged and .damaged-3 are taken before any run, to check that both are skipped.
        writeFile(list + ".damaged", "first");
        writeFile(list + ".damaged-3", "third");
        const QByteArray damaged[] = { "second", "fourth", "fifth" };
        // Each loop opens a list that names no note file, so the old list is moved aside every
        // time and rebuilt as "A".
        for (const QByteArray &bytes : damaged) {
            writeFile(list, bytes);
            NoteStore store;
            store.open(dir.path());
            QCOMPARE(store.noteList(), QStringList { "A" });
        }
        QCOMPARE(readFile(list), QByteArray("A\r\n"));
        QCOMPARE(readFile(list + ".damaged"), QByteArray("first"));
        // "second" takes .damaged-2, the first free name after .damaged; "fourth" skips the taken
        // -3 for -4, and "fifth" goes to -5.
        QCOMPARE(readFile(list + ".damaged-2"), QByteArray("second"));
        QCOMPARE(readFile(list + ".damaged-3"), QByteArray("third"));
        QCOMPARE(readFile(list + ".damaged-4"), QByteArray("fourth"));
        QCOMPARE(readFile(list + ".damaged-5"), QByteArray("fifth"));
    }

    // When the damaged list cannot be moved aside it is not written over:
    // the rebuilt list lives in memory, and saving is refused until the move
    // succeeds.
    void damagedListThatCannotBeMovedIsNotWrittenOver()
    {
        // A small separate file system from test_files.h; the test is skipped where one cannot be
        // mounted.
        SmallTmpfs fs(QStringLiteral("256k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason().constData());
        const QString list = fs.filePath("Notes/Tabs.ini");
        writeFile(list, "\x01\x02 binary\r\n");
        writeFile(fs.filePath("Notes/B.txt"), "b");
        writeFile(fs.filePath("Notes/A.txt"), "a");
        // Read-only, so the damaged list can neither be moved aside nor written.
        QVERIFY(fs.remount("ro"));

        NoteStore store;
        store.open(fs.path());
        // The rebuilt list is held in memory and used even though it could not be stored.
        QCOMPARE(store.noteList(), (QStringList { "A", "B" }));
        QVERIFY2(store.openNotice().contains("could not be moved aside"), qPrintable(store.openNotice()));
        QString error;
        // Saving is refused while the damaged list is still in place, and the error names that
        // list's path.
        QVERIFY(!store.saveList(&error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(list)), qPrintable(error));
        // A new note still goes into the list in memory; only the write is held back, as listError
        // states.
        QVERIFY(store.createNamed("C"));
        QVERIFY2(store.listError().contains("not written over"), qPrintable(store.listError()));
        QCOMPARE(readFile(list), QByteArray("\x01\x02 binary\r\n"));

        // Once the file can be moved, the next save moves it and writes.
        QVERIFY(fs.remount("rw"));
        // Now writable: the save first moves the damaged list to .damaged, then writes the list
        // held in memory, C included.
        QVERIFY(store.saveList(&error));
        QCOMPARE(readFile(list + ".damaged"), QByteArray("\x01\x02 binary\r\n"));
        QCOMPARE(splitTextLines(readFile(list)), (QStringList { "A", "B", "C" }));
    }

    void createQuickAndNamed()
    {
        Store s({ "New Note 0", "New Note 2" });
        // With 0 and 2 taken, the quick note gets the gap, number 1, and goes to the end of the
        // list.
        QCOMPARE(s.store.createQuick(), QString("New Note 1"));
        QVERIFY(s.store.createNamed("Shopping"));
        // "SHOPPING" folds to an existing name, so it is refused and the list is not changed.
        QVERIFY(!s.store.createNamed("SHOPPING"));
        const QStringList expected { "New Note 0", "New Note 2", "New Note 1", "Shopping" };
        QCOMPARE(s.store.noteList(), expected);
        // Each create writes Tabs.ini at once, so the file matches the list held in memory.
        QCOMPARE(s.listOnDisk(), expected);
        // A new note has no file until its text is saved.
        QCOMPARE(s.store.kind("Shopping"), NoteKind::NoFile);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("new name") << "Groceries" << true << QStringList { "Groceries.txt", "Tabs.ini" };
        // A change of case alone is a real rename: the file takes the new case.
        QTest::newRow("case only") << "SHOPPING" << true << QStringList { "SHOPPING.txt", "Tabs.ini" };
        // Renaming to the same name counts as done, and the hooks still run.
        QTest::newRow("same name") << "Shopping" << true << QStringList { "Shopping.txt", "Tabs.ini" };
        // "work" folds to "Work", another note, so the rename is refused.
        QTest::newRow("clash with another note")
            << "work" << false << QStringList { "Shopping.txt", "Tabs.ini" };
    }
    void rename()
    {
        QFETCH(QString, to);
        QFETCH(bool, renamed);
        QFETCH(QStringList, files);
        Store s({ "Shopping", "Work" });
        writeFile(s.notes("Shopping.txt"), "milk\r\n");
        // rename takes the note's index in the list and the new name.
        const auto result = s.store.rename(0, to);
        QCOMPARE(result == NoteStore::RenameResult::Renamed, renamed);
        // Only files, sorted by name, so Tabs.ini follows the note's file in the expected list.
        QCOMPARE(QDir(s.notes("")).entryList(QDir::Files, QDir::Name), files);
        const QStringList list { renamed ? to : "Shopping", "Work" };
        QCOMPARE(s.store.noteList(), list);
        QCOMPARE(s.listOnDisk(), list);
        if (renamed) {
            QCOMPARE(readFile(s.store.textPath(to)), QByteArray("milk\r\n"));
            const QString step = "Shopping>" + to;
            // The hooks run in this order: floating windows, then the float section, then the
            // reminder, each told old and new name.
            QCOMPARE(s.calls, (QStringList { "windows " + step, "section " + step, "reminder " + step }));
        } else {
            QVERIFY(s.calls.isEmpty());
        }
    }

    void renameMovesEveryFileOfTheNote_data()
    {
        QTest::addColumn<QStringList>("files"); // of the note "Secret"
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("text file") << QStringList { "Secret.txt" } << "Other" << QStringList { "Other.txt" };
        QTest::newRow("locked file") << QStringList { "Secret.qmk" } << "Other"
                                     << QStringList { "Other.qmk" };
        QTest::newRow("both") << QStringList { "Secret.txt", "Secret.qmk" } << "Other"
                              << QStringList { "Other.qmk", "Other.txt" };
        QTest::newRow("both, case only") << QStringList { "Secret.txt", "Secret.qmk" } << "SECRET"
                                         << QStringList { "SECRET.qmk", "SECRET.txt" };
        // A note never saved gets an empty file under its new name.
        QTest::newRow("no file yet") << QStringList {} << "Other" << QStringList { "Other.txt" };
    }
    void renameMovesEveryFileOfTheNote()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, to);
        QFETCH(QStringList, after);
        Store s({ "Secret", "Work" });
        for (const QString &f : files)
            writeFile(s.notes(f), "bytes of " + f.right(3).toUtf8());
        QString error;
        QCOMPARE(s.store.rename(0, to, &error), NoteStore::RenameResult::Renamed);
        QCOMPARE(error, QString());
        QCOMPARE(filesIn(s.notes("")), after + QStringList { "Tabs.ini" });
        for (const QString &f : after)
            QCOMPARE(
                readFile(s.notes(f)), files.isEmpty() ? QByteArray() : "bytes of " + f.right(3).toUtf8());
        QCOMPARE(s.listOnDisk(), (QStringList { to, "Work" }));
    }

    // A rename that cannot be done changes nothing: not the list (in memory
    // or on disk), not a file, and no hook runs.
    void renameThatCannotBeDoneChangesNothing_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("files"); // besides Tabs.ini
        QTest::addColumn<NoteStore::RenameResult>("result");
        QTest::addColumn<QString>("error"); // a part of it
        const QStringList text { "Shopping.txt" };
        // 260 and 250 characters: names too long for the file or for the temporary file a save
        // writes beside it.
        const QString long260(260, 'x');
        const QString long250(250, 'x');
        using R = NoteStore::RenameResult;
        // The failure is found for every kind of note: with a text file, with none yet, and
        // locked.
        QTest::newRow("260 characters") << long260 << text << R::Failed << "Unable to write to ";
        QTest::newRow("260 characters, no file yet")
            << long260 << QStringList {} << R::Failed << "Unable to write to ";
        QTest::newRow("260 characters, locked")
            << long260 << QStringList { "Shopping.qmk" } << R::Failed << "Unable to write to ";
        // The file could take the name, but a save writes a temporary file
        // with a longer one beside it.
        QTest::newRow("250 characters") << long250 << text << R::Failed << "Unable to write to ";
        QTest::newRow("250 characters, no file yet")
            << long250 << QStringList {} << R::Failed << "Unable to write to ";
        // "work" folds to the listed "Work", so it is a clash, not a failure.
        QTest::newRow("name of a listed note") << "work" << text << R::Clash << "already exists";
        // Old.txt is not in the list, but its file would be overwritten, so it is still a clash,
        // and the message names the file.
        QTest::newRow("file of an unlisted note")
            << "Old" << QStringList { "Shopping.txt", "Old.txt" } << R::Clash << "Old.txt already exists";
        QTest::newRow("locked file of an unlisted note")
            << "Old" << QStringList { "Shopping.txt", "Old.qmk" } << R::Clash << "Old.qmk already exists";
        // Even a case-only rename clashes when an unlisted file already has the new case.
        QTest::newRow("unlisted file with the new case")
            << "SHOPPING" << QStringList { "Shopping.txt", "SHOPPING.txt" } << R::Clash
            << "SHOPPING.txt already exists";
        // The separator and the line break are refused by the name check, before any file is
        // touched.
        QTest::newRow("separator") << "../Shopping" << text << R::Failed << "cannot contain";
        QTest::newRow("line break") << "a\nb" << text << R::Failed << "cannot contain";
    }
    void renameThatCannotBeDoneChangesNothing()
    {
        QFETCH(QString, to);
        QFETCH(QStringList, files);
        QFETCH(NoteStore::RenameResult, result);
        QFETCH(QString, error);
        Store s({ "Shopping", "Work" });
        for (const QString &f : files)
            writeFile(s.notes(f), "bytes of " + f.toUtf8());
        // Snapshots of the list bytes and of every note file, compared after the refused rename.
        const QByteArray listBytes = readFile(s.notes("Tabs.ini"));
        const QMap<QString, QByteArray> before = s.filesOnDisk();

        QString message;
        QCOMPARE(s.store.rename(0, to, &message), result);
        QVERIFY2(message.contains(error), qPrintable(message));
        QCOMPARE(s.store.noteList(), (QStringList { "Shopping", "Work" }));
        QCOMPARE(readFile(s.notes("Tabs.ini")), listBytes);
        QCOMPARE(s.filesOnDisk(), before);
        QCOMPARE(s.calls, QStringList {});
        // The program folder holds nothing but the notes folder, so no temporary or partial file
        // was left next to it.
        QVERIFY(filesIn(s.dir.path()).isEmpty()); // nothing beside the notes folder either
    }

    // A new note's name is checked as a rename's: what the name dialog asks
    // before it creates one. Trying it leaves nothing behind.
    void nameRefusal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal"); // a part of it; empty: none
        QTest::newRow("ordinary") << "Groceries"
                                  << "";
        // 240 characters still leave room for the save's temporary name; 250 do not.
        QTest::newRow("240 characters") << QString(240, 'x') << "";
        QTest::newRow("250 characters") << QString(250, 'x') << "Unable to write to ";
        // The same length made of a character that takes two bytes in UTF-8 is refused as well.
        QTest::newRow("250 x \"é\"") << QString(250, QChar(0xE9)) << "Unable to write to ";
        QTest::newRow("separator") << "../Groceries"
                                   << "cannot contain";
        QTest::newRow("tab") << "a\tb"
                             << "cannot contain";
    }
    void nameRefusal()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        Store s({ "Shopping" });
        const QMap<QString, QByteArray> before = s.filesOnDisk();
        const QString why = s.store.nameRefusal(name);
        if (refusal.isEmpty())
            QCOMPARE(why, QString());
        else
            QVERIFY2(why.contains(refusal), qPrintable(why));
        // Asking for a refusal writes and removes nothing, and the list stays as it was.
        QCOMPARE(s.filesOnDisk(), before);
        QCOMPARE(s.store.noteList(), QStringList { "Shopping" });
    }

    // When Tabs.ini cannot be written the files get their old names back.
    // A full file system: renaming and making an empty file need no room,
    // writing the list does.
    void renameWhenListCannotBeWritten_data()
    {
        QTest::addColumn<QStringList>("files"); // of the note "Shopping"
        // Each row is the set of files the note has before the rename, from none to both.
        QTest::newRow("text file") << QStringList { "Shopping.txt" };
        QTest::newRow("locked file") << QStringList { "Shopping.qmk" };
        QTest::newRow("both") << QStringList { "Shopping.txt", "Shopping.qmk" };
        QTest::newRow("no file yet") << QStringList {};
    }
    void renameWhenListCannotBeWritten()
    {
        QFETCH(QStringList, files);
        // A small file system, filled below, so that writing the list has no room left.
        SmallTmpfs fs(QStringLiteral("64k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason().constData());
        Store s({ "Shopping", "Work" }, fs.path());
        for (const QString &f : files)
            writeFile(s.notes(f), "bytes of " + f.toUtf8());
        // fill takes the remaining room with a file named "filler", which is removed further down
        // to give room back.
        QVERIFY(fs.fill());
        const QByteArray listBytes = readFile(s.notes("Tabs.ini"));
        const QMap<QString, QByteArray> before = s.filesOnDisk();

        QString error;
        QCOMPARE(s.store.rename(0, "Groceries", &error), NoteStore::RenameResult::Failed);
        // The error names the list's path exactly as built, not in native form.
        QCOMPARE(error, "Unable to write to " + s.notes("Tabs.ini"));
        QCOMPARE(s.store.noteList(), (QStringList { "Shopping", "Work" }));
        QCOMPARE(readFile(s.notes("Tabs.ini")), listBytes);
        QCOMPARE(s.filesOnDisk(), before);
        // The files were renamed back and the list is unchanged, so no hook was told of a rename
        // that did not last.
        QCOMPARE(s.calls, QStringList {});

        // With room again the same rename goes through.
        QVERIFY(QFile::remove(fs.filePath("filler")));
        // With room again the same call succeeds, so the failed try left nothing that would block
        // it.
        QCOMPARE(s.store.rename(0, "Groceries", &error), NoteStore::RenameResult::Renamed);
        QCOMPARE(s.listOnDisk(), (QStringList { "Groceries", "Work" }));
    }

    // Create, delete and a new order keep their change when Tabs.ini cannot
    // be written, and say so; the next rewrite brings the file up to date.
    void listChangesRecordAFailedRewrite_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("after");
        // Each row gives an operation and the list it must leave in memory even though Tabs.ini
        // cannot be written.
        QTest::newRow("quick note") << "createQuick" << QStringList { "A", "B", "New Note 0" };
        QTest::newRow("named note") << "createNamed" << QStringList { "A", "B", "C" };
        QTest::newRow("delete") << "remove" << QStringList { "B" };
        QTest::newRow("new order") << "setOrder" << QStringList { "B", "A" };
    }
    void listChangesRecordAFailedRewrite()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, after);
        SmallTmpfs fs(QStringLiteral("64k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason().constData());
        Store s({ "A", "B" }, fs.path());
        QVERIFY(fs.fill());
        // Runs the row's operation against a full file system; the list file still holds A and B.
        const auto run = [&] {
            if (operation == "createQuick")
                s.store.createQuick();
            else if (operation == "createNamed")
                QVERIFY(s.store.createNamed("C"));
            else if (operation == "remove")
                QVERIFY(s.store.remove(0));
            else
                s.store.setOrder({ "B", "A" });
        };
        run();
        // The failed write is kept as listError and names the list's path.
        QCOMPARE(s.store.listError(), "Unable to write to " + s.notes("Tabs.ini"));
        QCOMPARE(s.store.noteList(), after);
        QCOMPARE(s.listOnDisk(), (QStringList { "A", "B" }));

        QVERIFY(QFile::remove(fs.filePath("filler")));
        // With room again, saveList writes the list held in memory.
        QVERIFY(s.store.saveList());
        QCOMPARE(s.listOnDisk(), after);
        // A rewrite that succeeds clears the failure.
        s.store.setOrder(after);
        QCOMPARE(s.store.listError(), QString());
    }

    void remove_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("removed");
        QTest::newRow("middle") << QStringList { "A", "B", "C" } << 1 << true;
        QTest::newRow("last of the list") << QStringList { "A", "B" } << 1 << true;
        // The last remaining note cannot be removed, so the list is never empty.
        QTest::newRow("the only note") << QStringList { "A" } << 0 << false;
        // An index one past the end removes nothing and returns false.
        QTest::newRow("out of range") << QStringList { "A", "B" } << 2 << false;
    }
    void remove()
    {
        QFETCH(QStringList, names);
        QFETCH(int, index);
        QFETCH(bool, removed);
        Store s(names);
        // Each note gets a text file so the test can check that only the removed one is deleted.
        for (const QString &n : names)
            writeFile(s.notes(n + ".txt"), n.toUtf8());
        QCOMPARE(s.store.remove(index), removed);
        QStringList expected = names;
        if (removed) {
            // takeAt drops the removed name from the expected list and returns it for the checks
            // that follow.
            const QString gone = expected.takeAt(index);
            QVERIFY(!QFile::exists(s.notes(gone + ".txt")));
            // Removing tells the hooks to destroy the note's floating windows, then to erase its
            // float section.
            QCOMPARE(s.calls, (QStringList { "destroy " + gone, "erase " + gone }));
        }
        QCOMPARE(s.store.noteList(), expected);
        QCOMPARE(s.listOnDisk(), expected);
        for (const QString &n : expected)
            QVERIFY(QFile::exists(s.notes(n + ".txt")));
    }

    void setOrderRewritesList()
    {
        Store s({ "A", "B", "C" });
        // A new order is written to Tabs.ini at once.
        s.store.setOrder({ "C", "A", "B" });
        QCOMPARE(s.listOnDisk(), (QStringList { "C", "A", "B" }));
    }

    void appendNameKeepsListFileForLater()
    {
        Store s({ "A" });
        // appendName adds to the list in memory only; the file is written at the next saveList.
        QVERIFY(s.store.appendName("B"));
        // "b" folds to "B", which is already listed, so it is refused.
        QVERIFY(!s.store.appendName("b"));
        QCOMPARE(s.listOnDisk(), QStringList { "A" });
        QVERIFY(s.store.saveList());
        QCOMPARE(s.listOnDisk(), (QStringList { "A", "B" }));
    }

    // What could not be saved goes to the first folder that takes it, each
    // time into a new file; each file is offered back once.
    void recoveryFileGoesWhereItCan()
    {
        QTemporaryDir dir;
        // A file named "blocked" means blocked/Recovery cannot be made, so the first folder fails
        // and the second is used.
        writeFile(dir.filePath("blocked"), "a file where a folder should be");
        const QStringList folders { dir.filePath("blocked/Recovery"), dir.filePath("second") };
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        // Each entry holds a note's name and its unsaved text; B's empty text still gets its own
        // section.
        const QList<RecoveredNote> notes { { "A", "one\ntwo" }, { "B", "" } };

        // The file name carries the given time to the second; the text opens with a header, then
        // one section per note, each line ended by CR LF.
        const QString first = writeRecoveryFile(folders, notes, when);
        QCOMPARE(first, dir.filePath("second/Quillmere recovery 2026-03-04 050607.txt"));
        QCOMPARE(readFile(first),
            QByteArray(
                "Quillmere could not save the text of these notes when it ended on 2026-03-04 05:06:07.\r\n"
                "Each note's text follows the line with its name.\r\n\r\n"
                "==== Note: A ====\r\none\r\ntwo\r\n\r\n"
                "==== Note: B ====\r\n\r\n\r\n"));
        // A second write in the same second does not overwrite the first: it gets " (2)" and the
        // same content.
        const QString again = writeRecoveryFile(folders, notes, when);
        QCOMPARE(again, dir.filePath("second/Quillmere recovery 2026-03-04 050607 (2).txt"));
        QCOMPARE(readFile(first), readFile(again));

        // Taking the files moves them into an Offered folder, so a second call finds none to
        // offer.
        QCOMPARE(takeRecoveryFilesToOffer(folders).size(), 2);
        QCOMPARE(takeRecoveryFilesToOffer(folders), QStringList {});
        QCOMPARE(filesIn(dir.filePath("second/Offered")).size(), 2);
        // When no folder can take the file, the result is an empty string, and no path.
        QCOMPARE(writeRecoveryFile({ dir.filePath("blocked/x") }, notes, when), QString());
    }
};

// A main without a GUI application runs every test slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestNotes)
#include "test_notes.moc"
