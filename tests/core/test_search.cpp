// Searching all notes: folding, matching, to-do lists, locked notes, the
// session's single read and its cancel.
#include "core/search/note_search.h"
#include "core/search/search_folding.h"
#include "core/text/lines.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

using NoteFiles = QList<std::pair<QString, QByteArray>>; // file name, bytes

// Each test builds a notes folder in a temporary directory, opens a SearchSession on it with the
// notes' names and checks the hits, each turned into text by described so that a failing
// comparison prints every hit.
class TestSearch : public QObject
{
    Q_OBJECT

    // A notes folder with the given files; the list names them in order
    // (N.txt and N.qmk give note N).
    struct Notes
    {
        QTemporaryDir dir;
        QStringList names;
        // Writes each file, then takes the note name by chopping the four-character extension, so
        // a note with both a .txt and a .qmk file (P in the locked rows) is listed once, at the
        // place of its first file.
        explicit Notes(const NoteFiles &files)
        {
            for (const auto &[file, bytes] : files) {
                writeFile(dir.filePath(file), bytes);
                const QString name = file.chopped(4);
                if (!names.contains(name))
                    names << name;
            }
        }
    };

    // "note:line:start+length" for each hit.
    static QStringList described(const SearchOutcome &out)
    {
        QStringList d;
        for (const SearchHit &h : out.hits)
            d << QStringLiteral("%1:%2:%3+%4").arg(h.note).arg(h.line).arg(h.start).arg(h.length);
        return d;
    }

private slots:
    // Each row gives a text and what folding should make of it: lower case, accents and stroke
    // letters reduced to the base letter, a combining accent removed, Greek and Cyrillic lowered,
    // while a character outside the basic plane and a no-break space stay as they are.
    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("case") << "Hello WORLD"
                              << "hello world";
        QTest::newRow("accents") << "Crème Brûlée À Ÿ"
                                 << "creme brulee a y";
        QTest::newRow("stroke letters") << "Øre Łódź Đà"
                                        << "ore lodz da";
        QTest::newRow("combining accent dropped") << QString("Cafe\u0301") << "cafe";
        QTest::newRow("greek and cyrillic") << "ΆΣ Ёж"
                                            << "ασ еж";
        QTest::newRow("outside the basic plane kept") << QString("a\U0001F600B") << QString("a\U0001F600b");
        QTest::newRow("no-break space kept") << QString("a\u00A0b") << QString("a\u00A0b");
    }
    void folding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldForSearch(text), folded);
    }

    void foldingMapsBackToTheText()
    {
        QList<qsizetype> origin;
        // With the origin list asked for, each folded character records the index it came from,
        // plus one entry for the end: e, t, e and ! came from 0, 2, 3 and 5, and 6 is the text's
        // length, since the combining accents at 1 and 4 were dropped.
        QCOMPARE(foldForSearch(QString("e\u0301te\u0301!"), &origin), QString("ete!"));
        QCOMPARE(origin, QList<qsizetype>({ 0, 2, 3, 5, 6 }));
        // Folding these precomposed letters removes no character, and the list is then expected to
        // come back empty rather than holding 0 to 3.
        QCOMPARE(foldForSearch(QString("été"), &origin), QString("ete"));
        QVERIFY(origin.isEmpty());
    }

    // Columns: the notes' files, the query, whether case and accents must match exactly, the
    // expected hits as described gives them, and how many notes were skipped as locked.
    void matching_data()
    {
        QTest::addColumn<NoteFiles>("files");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("exactCase");
        QTest::addColumn<QStringList>("hits");
        QTest::addColumn<int>("locked");

        const NoteFiles plain { { "A.txt", "Hello World\r\nsecond line, hello\r\n" } };
        QTest::newRow("case ignored") << plain << "WORLD" << false << QStringList { "A:0:6+5" } << 0;
        QTest::newRow("every line") << plain << "hello" << false << QStringList { "A:0:0+5", "A:1:13+5" }
                                    << 0;
        QTest::newRow("exact case") << plain << "hello" << true << QStringList { "A:1:13+5" } << 0;
        // An empty query gives no hits rather than a hit at every position.
        QTest::newRow("empty query") << plain << "" << false << QStringList {} << 0;
        QTest::newRow("no match") << plain << "absent" << false << QStringList {} << 0;
        // The query is folded like the text, so the accented query finds the plain text and the
        // plain query the accented one; each span is ten characters.
        QTest::newRow("accents ignored both ways")
            << NoteFiles { { "A.txt", "Café crème\r\n" }, { "B.txt", "cafe creme\r\n" } } << "CAFÉ CREME"
            << false << QStringList { "A:0:0+10", "B:0:0+10" } << 0;
        QTest::newRow("exact case keeps accents")
            << NoteFiles { { "A.txt", "Café\r\n" }, { "B.txt", "Cafe\r\n" } } << "Café" << true
            << QStringList { "A:0:0+4" } << 0;
        // The span covers the combining accent the text holds.
        QTest::newRow("decomposed text") << NoteFiles { { "A.txt", "un cafe\xcc\x81 noir\r\n" } }
                                         << "café noir" << false << QStringList { "A:0:3+10" } << 0;
        // A file that is not UTF-8 is still read, and its accented last letter folds so that cafe
        // matches all four characters.
        QTest::newRow("legacy encoding")
            << NoteFiles { { "A.txt", "caf\xe9\r\n" } } << "cafe" << false << QStringList { "A:0:0+4" } << 0;
        // After a match the scan goes on past its end: aaaaa gives hits at 0 and 2, not at 1 or 3,
        // and the fifth a is left over.
        QTest::newRow("no overlaps") << NoteFiles { { "A.txt", "aaaaa" } } << "aa" << false
                                     << QStringList { "A:0:0+2", "A:0:2+2" } << 0;
        // Hits follow the order of the names given to the session, not the alphabet.
        QTest::newRow("notes in list order")
            << NoteFiles { { "Z.txt", "x" }, { "A.txt", "x" }, { "M.txt", "x" } } << "x" << false
            << QStringList { "Z:0:0+1", "A:0:0+1", "M:0:0+1" } << 0;

        const NoteFiles todo { { "T.txt",
            "[todo]\r\n[0,1]buy milk\r\n[---]Shopping\r\n[1,3]call Todo\r\n" } };
        QTest::newRow("to-do task text") << todo << "milk" << false << QStringList { "T:1:4+4" } << 0;
        QTest::newRow("to-do separator text") << todo << "shop" << false << QStringList { "T:2:0+4" } << 0;
        QTest::newRow("to-do prefixes not searched") << todo << "0,1" << false << QStringList {} << 0;
        QTest::newRow("to-do marker not searched")
            << todo << "todo" << false << QStringList { "T:3:5+4" } << 0;
        // Each line is matched on its own, so a query running past milk into the next line's
        // prefix finds nothing.
        QTest::newRow("text after a prefix joins no other line")
            << todo << "milk[" << false << QStringList {} << 0;

        // L and M exist only as .qmk files and count as skipped; P has a .txt beside its .qmk, so
        // its text is searched and it is not counted.
        const NoteFiles locked { { "A.txt", "open secret" }, { "L.qmk", "secret bytes" }, { "M.qmk", "more" },
            { "P.qmk", "a stale locked file" }, { "P.txt", "the secret of P" } };
        QTest::newRow("locked notes skipped and counted")
            << locked << "secret" << false << QStringList { "A:0:5+6", "P:0:4+6" } << 2;
    }
    void matching()
    {
        QFETCH(NoteFiles, files);
        QFETCH(QString, query);
        QFETCH(bool, exactCase);
        QFETCH(QStringList, hits);
        QFETCH(int, locked);
        Notes notes(files);
        SearchSession session(notes.dir.path(), notes.names);
        SearchOptions options;
        options.exactCase = exactCase;
        const SearchOutcome out = session.search(query, options);
        QCOMPARE(described(out), hits);
        QCOMPARE(out.lockedSkipped, locked);
        // None of these rows reach the hit limit or are cancelled.
        QVERIFY(!out.truncated && !out.cancelled);
    }

    void excerptShowsTheMatch()
    {
        Notes notes(
            { { "A.txt", "short line\r\n" + QByteArray(1000, 'x') + "needle" + QByteArray(1000, 'y') } });
        SearchSession session(notes.dir.path(), notes.names);
        const SearchOutcome out = session.search("needle", {});
        QCOMPARE(out.hits.size(), 1);
        const SearchHit &h = out.hits[0];
        QCOMPARE(h.line, 1);
        QCOMPARE(h.start, 1000);
        // The excerpt is a cut of the line around the hit, and start minus excerptStart is the
        // hit's place inside it.
        QVERIFY(h.excerpt.size() < 300);
        QCOMPARE(h.excerpt.mid(h.start - h.excerptStart, h.length), QString("needle"));
        const SearchOutcome shortLine = session.search("short", {});
        // A short line is the whole excerpt, without its line break.
        QCOMPARE(shortLine.hits[0].excerpt, QString("short line"));
    }

    void readsEachNoteOnce()
    {
        Notes notes(NoteFiles { { "A.txt", "one" }, { "B.txt", "two" }, { "L.qmk", "x" } });
        // NoFile names a note with no file and L exists only as a locked file; neither is counted
        // by filesRead.
        SearchSession session(notes.dir.path(), notes.names + QStringList { "NoFile" });
        session.search("o", {});
        // Changed on disk after the first search: the session keeps what it read.
        writeFile(notes.dir.filePath("A.txt"), "changed");
        const SearchOutcome out = session.search("one", {});
        // Two files read over both searches: A and B, on the first search only, so the text found
        // is the one read before the change.
        QCOMPARE(session.filesRead(), 2);
        QCOMPARE(described(out), QStringList { "A:0:0+3" });
    }

    void stopsAtTheLimitAndWhenCancelled()
    {
        // A holds 5000 a characters, far more hits than the limit of ten, so the search stops
        // there and marks the outcome truncated.
        Notes notes(NoteFiles { { "A.txt", QByteArray(5000, 'a') }, { "B.txt", "a" } });
        SearchSession session(notes.dir.path(), notes.names);
        SearchOptions options;
        options.maxHits = 10;
        const SearchOutcome limited = session.search("a", options);
        QCOMPARE(limited.hits.size(), 10);
        QVERIFY(limited.truncated);

        // The flag is already set before the search starts, so it comes back marked cancelled with
        // no hits.
        std::atomic_bool cancel { true };
        const SearchOutcome cancelled = session.search("a", {}, &cancel);
        QVERIFY(cancelled.cancelled);
        QVERIFY(cancelled.hits.isEmpty());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
