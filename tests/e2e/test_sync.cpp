// A notes folder kept equal on two "machines" by a real sync engine: two
// syncthing instances on loopback (SyncPair), each syncing the notes folder
// of one side. First the harness alone, with quillmere-tool writing on both
// sides; then the running programs, one on each folder.
#include "build_paths.h"
#include "sync_pair.h"
#include "x_session.h"

#include "test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// Generous: syncthing rescans, hashes and pulls on a busy shared machine.
constexpr int SyncDeadline = 120000;

// Runs quillmere-tool to its end; its exit code, -1 when it hung or did not
// start (*err gets its stderr).
int runTool(const QStringList &args, QByteArray *err = nullptr)
{
    QProcess tool;
    tool.start(quillmereTool(), args);
    if (!tool.waitForStarted(30000))
        return -1;
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000)) {
        tool.kill(); // only the process started here
        tool.waitForFinished(5000);
        return -1;
    }
    if (err)
        *err = tool.readAllStandardError();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// The sync engines' conflict copies below a folder, by relative path.
QStringList conflictCopies(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String(".sync-conflict-")))
            found << QDir(folder).relativeFilePath(path);
    }
    return found;
}

// Waits for one program's window and files.
constexpr int Deadline = 20000;

// The note names of a list file, in order.
QStringList readNames(const QString &listFile)
{
    QStringList names;
    for (const QByteArray &line : readFile(listFile).split('\n')) {
        const QByteArray name = line.trimmed();
        if (!name.isEmpty())
            names << QString::fromUtf8(name);
    }
    return names;
}

// A sync engine's conflict copy of a note file (not one of the program's
// conflict notes).
bool isEngineCopy(const QString &name)
{
    return name.contains(QLatin1String(".sync-conflict-"));
}

// The notes a side's list names, a sync engine's conflict copies aside (they
// are listed in their own time, checked apart).
QStringList listedNotes(const QString &folder)
{
    QStringList names = readNames(folder + "/Tabs.ini");
    names.removeIf(isEngineCopy);
    return names;
}

// The sync engine's conflict copies of notes and lists in a notes folder.
QStringList engineCopies(const QString &folder)
{
    QStringList copies = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    copies.removeIf([](const QString &file) { return !isEngineCopy(file); });
    return copies;
}

// The name of the conflict note a save made of the note, "" when none.
QString conflictNoteOf(const QString &folder, const QString &note)
{
    const QStringList found = QDir(folder).entryList({ note + " (conflict *).txt" }, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : found.first().chopped(4);
}

// One machine: an X session of its own, since one copy of the program runs
// per display, and the program on its side's notes folder. Stay Visible: only
// a hide asked for saves.
struct Machine
{
    XSession x;
    std::unique_ptr<QuillmereRun> program;

    bool start(const QString &notesFolder, QString *error)
    {
        if (!x.start(error) || !x.startTray(error))
            return false;
        x.run("xdotool", { "mousemove", "500", "300" });
        program = std::make_unique<QuillmereRun>(x, quillmereExe(),
            "[WindowsProps]\r\nFirstLaunch_100=0\r\nStayVisible=1\r\n"
            "[Settings]\r\nShowSplash=0\r\nAlphaBlend=0\r\nNotesFolder="
                + notesFolder.toUtf8() + "\r\n");
        if (!program->start() || !x.waitFor([this] { return x.trayIcon("Quillmere") != 0; }, Deadline)) {
            *error = QStringLiteral("the program did not dock its icon on %1").arg(x.display());
            return false;
        }
        return true;
    }
    unsigned long window() const { return x.windowByRole("notes"); }
    bool key(const QString &keys)
    {
        return x.run("xdotool", QStringList { "key", "--delay", "40" } + keys.split(' ')) == 0;
    }
    bool type(const QString &text) { return x.run("xdotool", { "type", "--delay", "20", text }) == 0; }
    bool typeAtEnd(const QString &text) { return key("ctrl+End") && type(text); }
    // Shown with "--toggle" as a desktop shortcut does; active and opaque.
    bool show()
    {
        return program->startSecondCopy({ "--toggle" }) == 0
            && x.waitFor(
                [this] {
                    const unsigned long w = window();
                    return w && x.isViewable(w) && x.activeWindow() == w
                        && (x.opacity(w) < 0 || x.opacity(w) == 255);
                },
                Deadline);
    }
    // Hidden the same way, which saves the note shown.
    bool hide()
    {
        return program->startSecondCopy({ "--toggle" }) == 0
            && x.waitFor([this] { return !x.isViewable(window()); }, Deadline);
    }
    // Ctrl+N, the name, Enter: the new note is shown and takes the keys.
    bool newNote(const QString &name)
    {
        const unsigned long notes = window();
        if (!key("ctrl+n") || !x.waitFor([&] { return x.activeWindow() != notes; }, Deadline))
            return false;
        return type(name) && key("Return") && x.waitFor([&] { return x.activeWindow() == notes; }, Deadline);
    }
};

// A program takes in a change 250 ms after its folder is quiet: that long and
// more before it is typed on again.
void letProgramsSettle()
{
    QTest::qWait(1500);
}
} // namespace

class TestSync : public QObject
{
    Q_OBJECT

private slots:
    // The harness alone: files written on either side reach the other, and
    // quillmere-tool's appends on both sides end up on both.
    void harnessKeepsBothFoldersEqual()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString a = base.filePath("a/Notes");
        const QString b = base.filePath("b/Notes");
        // Side a starts with a list and its notes; side b with nothing.
        writeFile(a + "/Tabs.ini", "Shopping\r\nIdeas\r\n");
        writeFile(a + "/Shopping.txt", "bread\r\n");
        writeFile(a + "/Ideas.txt", "a boat\r\n");
        SyncPair pair(a, b);
        QString error;
        if (!pair.start(&error)) {
            if (!pair.skipReason().isEmpty())
                QSKIP(qPrintable(pair.skipReason()));
            QFAIL(qPrintable(error));
        }
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        QCOMPARE(readFile(b + "/Tabs.ini"), QByteArray("Shopping\r\nIdeas\r\n"));
        QCOMPARE(readFile(b + "/Ideas.txt"), QByteArray("a boat\r\n"));

        // A file written on one side appears on the other, both ways.
        writeFile(a + "/written on a.bin", "from a");
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        QCOMPARE(readFile(b + "/written on a.bin"), QByteArray("from a"));
        writeFile(b + "/written on b.bin", "from b");
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        QCOMPARE(readFile(a + "/written on b.bin"), QByteArray("from b"));

        // Appends on both sides at once, to different notes of the list:
        // both texts end up on both sides.
        QProcess onA;
        QProcess onB;
        onA.start(quillmereTool(), { "append", a, "Shopping", "milk" });
        onB.start(quillmereTool(), { "append", b, "Ideas", "a kite" });
        for (QProcess *p : { &onA, &onB }) {
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/Shopping.txt"), QByteArray("bread\r\nmilk\r\n"));
            QCOMPARE(readFile(side + "/Ideas.txt"), QByteArray("a boat\r\na kite\r\n"));
        }

        // A new note on each side, one after the other: each side's list
        // names both, and the lists are equal.
        QByteArray err;
        QVERIFY2(runTool({ "append", a, "Made on a", "first" }, &err) == 0, err.constData());
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        QVERIFY2(runTool({ "append", b, "Made on b", "second" }, &err) == 0, err.constData());
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        const QByteArray list = "Shopping\r\nIdeas\r\nMade on a\r\nMade on b\r\n";
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/Tabs.ini"), list);
            QCOMPARE(readFile(side + "/Made on a.txt"), QByteArray("first\r\n"));
            QCOMPARE(readFile(side + "/Made on b.txt"), QByteArray("second\r\n"));
            QCOMPARE(conflictCopies(side), QStringList());
        }
        // The replaced texts are versions on both sides: the history folder
        // travels with the notes.
        QCOMPARE(QDir(b + "/.history/Shopping").entryList(QDir::Files).size(), 1);
        QCOMPARE(QDir(a + "/.history/Ideas").entryList(QDir::Files).size(), 1);
    }

    // ---- Two running programs, one on each side's folder ----------------
    // Each "machine" is an X session of its own (one copy of the program
    // runs per display) with the program on its side's folder. In turn:
    // note A edited on one side and note B on the other, then typed on again
    // where the other side's text arrived; a note made by the tool on one
    // side and one typed on the other; the same note typed on both sides at
    // once. Every text typed on either side ends up on both, the lists
    // agree, and the simultaneous edit is a conflict note on both sides.
    void twoRunningPrograms()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString a = base.filePath("a/Notes");
        const QString b = base.filePath("b/Notes");
        writeFile(a + "/Tabs.ini", "Alpha\r\nBeta\r\n");
        writeFile(a + "/Alpha.txt", "alpha\r\n");
        writeFile(a + "/Beta.txt", "beta\r\n");
        SyncPair pair(a, b);
        QString error;
        if (!pair.start(&error)) {
            if (!pair.skipReason().isEmpty())
                QSKIP(qPrintable(pair.skipReason()));
            QFAIL(qPrintable(error));
        }
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        auto inSync = [&pair] { return pair.waitInSync(QDeadlineTimer(SyncDeadline)); };

        Machine one;
        Machine two;
        QVERIFY2(one.start(a, &error), qPrintable(error));
        QVERIFY2(two.start(b, &error), qPrintable(error));
        // Both show Alpha, the first tab; the second goes to Beta, typing
        // nothing.
        QVERIFY(two.show());
        QVERIFY(two.key("alt+Right"));
        QVERIFY(two.hide());

        // Each side types into the note the other one shows: one into Beta,
        // two into Alpha, before either has seen the other's change.
        QVERIFY(one.show());
        QVERIFY(one.key("alt+Right"));
        QVERIFY(one.typeAtEnd(" one"));
        QVERIFY(one.key("alt+Left")); // saves Beta, shows Alpha again
        QVERIFY(one.hide());
        QVERIFY(two.show());
        QVERIFY(two.key("alt+Left"));
        QVERIFY(two.typeAtEnd(" two"));
        QVERIFY(two.key("alt+Right")); // saves Alpha, shows Beta again
        QVERIFY(two.hide());
        QVERIFY2(inSync(), qPrintable(pair.state()));
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/Alpha.txt"), QByteArray("alpha two\r\n"));
            QCOMPARE(readFile(side + "/Beta.txt"), QByteArray("beta one\r\n"));
            QCOMPARE(listedNotes(side), QStringList({ "Alpha", "Beta" }));
        }
        // The shown notes took in the other side's text (one shows Alpha,
        // two Beta): what is typed now goes after it. Had either kept the
        // text it had loaded, its save would make a conflict note instead.
        letProgramsSettle();
        QVERIFY(one.show());
        QVERIFY(one.typeAtEnd(" again one"));
        QVERIFY(one.hide());
        QVERIFY(two.show());
        QVERIFY(two.typeAtEnd(" again two"));
        QVERIFY(two.hide());
        QVERIFY2(inSync(), qPrintable(pair.state()));
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/Alpha.txt"), QByteArray("alpha two again one\r\n"));
            QCOMPARE(readFile(side + "/Beta.txt"), QByteArray("beta one again two\r\n"));
            QCOMPARE(listedNotes(side), QStringList({ "Alpha", "Beta" }));
        }

        // A note the tool makes in two's folder while two runs, then one
        // typed on one: one's list, written for its new note, names the
        // tool's note it got from two.
        QByteArray err;
        QVERIFY2(runTool({ "append", b, "From the tool", "tool text" }, &err) == 0, err.constData());
        QVERIFY2(inSync(), qPrintable(pair.state()));
        letProgramsSettle();
        QVERIFY(one.show());
        QVERIFY(one.newNote("Made on one"));
        QVERIFY(one.type("new on one"));
        QVERIFY(one.hide());
        QVERIFY2(inSync(), qPrintable(pair.state()));
        const QStringList withNewNotes { "Alpha", "Beta", "From the tool", "Made on one" };
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/From the tool.txt"), QByteArray("tool text\r\n"));
            QCOMPARE(readFile(side + "/Made on one.txt"), QByteArray("new on one\r\n"));
            QCOMPARE(listedNotes(side), withNewNotes);
        }
        // two has both new notes among its tabs: left of Alpha, the first,
        // is one's new note, the last.
        letProgramsSettle();
        QVERIFY(two.show());
        QVERIFY(two.key("alt+Left alt+Left")); // from Beta round to the last
        QVERIFY(two.typeAtEnd(" and two"));
        QVERIFY(two.hide());
        QVERIFY2(inSync(), qPrintable(pair.state()));
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/Made on one.txt"), QByteArray("new on one and two\r\n"));
            QCOMPARE(listedNotes(side), withNewNotes);
        }

        // The same note at once: two types into Alpha and keeps it unsaved
        // (its window stays up) while one's save of Alpha reaches two's
        // folder. two's save then keeps one's text in Alpha and makes a
        // conflict note of its own text, listed beside it.
        letProgramsSettle();
        QVERIFY(two.show());
        QVERIFY(two.key("alt+Right")); // from the last note round to Alpha
        QVERIFY(two.typeAtEnd(" typed on two"));
        QVERIFY(one.show());
        QVERIFY(one.key("alt+Right")); // from the last note round to Alpha
        QVERIFY(one.typeAtEnd(" saved on one"));
        QVERIFY(one.hide());
        const QByteArray savedOnOne = "alpha two again one saved on one\r\n";
        QVERIFY2(inSync(), qPrintable(pair.state()));
        QCOMPARE(readFile(b + "/Alpha.txt"), savedOnOne);
        QVERIFY(two.window() && two.x.isViewable(two.window())); // nothing hid it meanwhile
        QVERIFY(two.hide());
        QString conflictNote;
        QVERIFY2(two.x.waitFor(
                     [&] {
                         conflictNote = conflictNoteOf(b, "Alpha");
                         return !conflictNote.isEmpty();
                     },
                     Deadline),
            qPrintable(filesIn(b).join(", ")));
        QVERIFY2(inSync(), qPrintable(pair.state()));
        QStringList withConflict { "Alpha", conflictNote, "Beta", "From the tool", "Made on one" };
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/Alpha.txt"), savedOnOne);
            QCOMPARE(readFile(side + "/" + conflictNote + ".txt"),
                QByteArray("alpha two again one typed on two\r\n"));
            QCOMPARE(listedNotes(side), withConflict);
        }
        // one has the conflict note as the tab beside Alpha: what is merged
        // there by hand goes to its file.
        letProgramsSettle();
        QVERIFY(one.show());
        QVERIFY(one.key("alt+Right")); // from Alpha to the tab beside it
        QVERIFY(one.typeAtEnd(" merged on one"));
        QVERIFY(one.hide());
        QVERIFY2(inSync(), qPrintable(pair.state()));
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/" + conflictNote + ".txt"),
                QByteArray("alpha two again one typed on two merged on one\r\n"));
            QCOMPARE(readFile(side + "/Alpha.txt"), savedOnOne);
        }

        // A sync engine's own conflict copy is not what these steps make;
        // where one came all the same it is listed on both sides once a
        // list is written, and never deleted.
        const QStringList copies = engineCopies(a) + engineCopies(b);
        if (!copies.isEmpty()) {
            qWarning() << "the sync engine made conflict copies:" << copies;
            letProgramsSettle();
            QVERIFY(one.show());
            QVERIFY(one.newNote("Listing"));
            QVERIFY(one.hide());
            withConflict << "Listing";
            QVERIFY2(inSync(), qPrintable(pair.state()));
            for (const QString &side : { a, b })
                for (const QString &copy : copies) {
                    QVERIFY2(QFileInfo::exists(side + "/" + copy), qPrintable(copy));
                    // A copy of a note is a note; one of the list is not.
                    if (!copy.endsWith(".ini"))
                        QVERIFY2(readNames(side + "/Tabs.ini").contains(copy.chopped(4)), qPrintable(copy));
                }
        }

        // Both end by themselves, and neither writes a list that drops what
        // the other made.
        QVERIFY(one.program->terminate());
        QVERIFY(two.program->terminate());
        QVERIFY2(inSync(), qPrintable(pair.state()));
        for (const QString &side : { a, b }) {
            QCOMPARE(listedNotes(side), withConflict);
            QCOMPARE(readFile(side + "/Alpha.txt"), savedOnOne);
        }
        QCOMPARE(readFile(a + "/Tabs.ini"), readFile(b + "/Tabs.ini"));
    }

    // A note made on each side at once: both sides write the list, and the
    // sync engine (as a rule) keeps one of the two as its conflict copy.
    // The programs list the notes only that copy named, so the lists name
    // both new notes once a list is written again; the copy stays.
    void newNotesOnBothSidesAtOnce()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString a = base.filePath("a/Notes");
        const QString b = base.filePath("b/Notes");
        writeFile(a + "/Tabs.ini", "Alpha\r\nBeta\r\n");
        writeFile(a + "/Alpha.txt", "alpha\r\n");
        writeFile(a + "/Beta.txt", "beta\r\n");
        SyncPair pair(a, b);
        QString error;
        if (!pair.start(&error)) {
            if (!pair.skipReason().isEmpty())
                QSKIP(qPrintable(pair.skipReason()));
            QFAIL(qPrintable(error));
        }
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        Machine one;
        Machine two;
        QVERIFY2(one.start(a, &error), qPrintable(error));
        QVERIFY2(two.start(b, &error), qPrintable(error));

        // one's list is written for its new note; two's, by the tool,
        // before the engine has carried either over.
        QVERIFY(one.show());
        QVERIFY(one.newNote("On one"));
        QByteArray err;
        QVERIFY2(runTool({ "append", b, "On two", "from the tool" }, &err) == 0, err.constData());
        QVERIFY(one.type("typed on one"));
        QVERIFY(one.hide());

        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        for (const QString &side : { a, b }) {
            QCOMPARE(readFile(side + "/On one.txt"), QByteArray("typed on one\r\n"));
            QCOMPARE(readFile(side + "/On two.txt"), QByteArray("from the tool\r\n"));
        }
        const QStringList copies = engineCopies(a);
        QCOMPARE(engineCopies(b), copies);
        qInfo() << "the sync engine's conflict copies:" << copies;

        // The programs list what the engine set aside at once, in memory; the
        // file follows with the next list written, here one's for one more
        // note. Then both end, one after the other, each writing its list.
        auto listsNameAll = [&](const QStringList &expected) {
            for (const QString &side : { a, b }) {
                QStringList names = listedNotes(side);
                names.sort(Qt::CaseInsensitive);
                QCOMPARE(names, expected);
                for (const QString &copy : copies)
                    QVERIFY2(QFileInfo::exists(side + "/" + copy), qPrintable(copy));
            }
            QCOMPARE(readFile(a + "/Tabs.ini"), readFile(b + "/Tabs.ini"));
        };
        letProgramsSettle();
        QVERIFY(one.show());
        QVERIFY(one.newNote("Later"));
        QVERIFY(one.hide());
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        const QStringList expected { "Alpha", "Beta", "Later", "On one", "On two" };
        listsNameAll(expected);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(one.program->terminate());
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        QVERIFY(two.program->terminate());
        QVERIFY2(pair.waitInSync(QDeadlineTimer(SyncDeadline)), qPrintable(pair.state()));
        listsNameAll(expected);
    }
};

QTEST_GUILESS_MAIN(TestSync)
#include "test_sync.moc"
