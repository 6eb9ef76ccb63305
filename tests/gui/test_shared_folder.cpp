// The notes window in a notes folder others write to: a note changed there
// is shown, a text typed here is never written over one written there, the
// list follows, and a deleted file loses nothing.
#include "core/notes/note_text.h"
#include "window_fixture.h"

#include <QSysInfo>

namespace {

// As a sync engine writes: a new file renamed over the old one.
void writeElsewhere(const QString &path, const QByteArray &bytes)
{
    writeFile(path + ".sync-tmp", bytes);
    QFile::remove(path);
    QVERIFY(QFile::rename(path + ".sync-tmp", path));
}

} // namespace

class TestSharedFolder : public QObject
{
    Q_OBJECT

private slots:
    void init() { Prompts::setTestMode(true); }
    void unmodifiedNoteShowsTheNewText();
    void textTypedHereIsKeptAsConflictNote_data();
    void textTypedHereIsKeptAsConflictNote();
    void listChangedElsewhereIsFollowed();
    void noteArrivingBeforeItsListIsListed();
    void deletedFileIsWrittenBack();
    void conflictCopyIsShownAndKept();
    void listConflictCopyAddsItsNotes();
    void lockedOrUnlockedElsewhere();
    void chosenNotesFolder();
};

void TestSharedFolder::unmodifiedNoteShowsTheNewText()
{
    WindowFixture f({ "A", "B" }, { { "A.txt", "one\r\ntwo\r\nthree\r\n" } });
    f.w->startWatchingFolder();
    f.select(5, 7); // in "two"
    writeElsewhere(f.notes("A.txt"), "one\r\ntwo!\r\nthree\r\nfour\r\n");
    QTRY_COMPARE(f.editor()->toPlainText(), QString("one\ntwo!\nthree\nfour"));
    QVERIFY(!f.editor()->isModified());
    // The caret stays where it was.
    QCOMPARE(f.editor()->textCursor().anchor(), 5);
    QCOMPARE(f.editor()->textCursor().position(), 7);
    // The text replaced is among the note's versions.
    const QStringList versions = QDir(f.notes(".history/A")).entryList(QDir::Files);
    QCOMPARE(versions.size(), 1);
    QCOMPARE(readFile(f.notes(".history/A/" + versions.first())), QByteArray("one\r\ntwo\r\nthree\r\n"));
    QVERIFY(shownTexts().isEmpty());
}

void TestSharedFolder::textTypedHereIsKeptAsConflictNote_data()
{
    QTest::addColumn<bool>("switchTab"); // the save comes with a switch to B, else on its own
    QTest::newRow("saved") << false;
    QTest::newRow("switched to another note") << true;
}

void TestSharedFolder::textTypedHereIsKeptAsConflictNote()
{
    QFETCH(bool, switchTab);
    WindowFixture f({ "A", "B" }, { { "A.txt", "base\r\n" }, { "B.txt", "bee\r\n" } });
    f.w->startWatchingFolder();
    f.type(" here");
    writeElsewhere(f.notes("A.txt"), "base there\r\n");
    // Seen, but nothing typed here is replaced.
    QTest::qWait(600);
    QCOMPARE(f.editor()->toPlainText(), QString("base here"));
    if (switchTab)
        f.pressTab(1);
    else
        f.w->saveCurrentNote();

    // The file keeps the other text; the text typed here is a note beside it.
    QCOMPARE(readFile(f.notes("A.txt")), QByteArray("base there\r\n"));
    const QStringList list = f.w->store().noteList();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[0], QString("A"));
    QCOMPARE(list[2], QString("B"));
    const QString conflict = list[1];
    QVERIFY2(conflict.startsWith("A (conflict "), qPrintable(conflict));
    QVERIFY(conflict.contains(QSysInfo::machineHostName().left(8)));
    QCOMPARE(readFile(f.notes(conflict + ".txt")), QByteArray("base here\r\n"));
    QCOMPARE(f.listOnDisk(), list);
    QTRY_COMPARE(f.tabCaptions(), list);
    const QStringList told = shownTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().contains(conflict));
    // The note chosen is shown, with its file's text.
    if (switchTab) {
        QCOMPARE(f.w->currentName(), QString("B"));
        QCOMPARE(f.editor()->toPlainText(), QString("bee"));
    } else {
        QCOMPARE(f.w->currentName(), QString("A"));
        QCOMPARE(f.editor()->toPlainText(), QString("base there"));
        QVERIFY(!f.editor()->isModified());
    }
    // What comes next is saved as usual.
    if (!switchTab) {
        f.type(" more");
        f.w->saveCurrentNote();
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("base there more\r\n"));
        QCOMPARE(f.w->store().count(), 3);
    }
}

void TestSharedFolder::listChangedElsewhereIsFollowed()
{
    WindowFixture f({ "A", "B", "C" }, { { "A.txt", "a\r\n" }, { "B.txt", "b\r\n" }, { "C.txt", "c\r\n" } });
    f.w->startWatchingFolder();
    f.pressTab(1); // B
    // Elsewhere: X added first, C deleted with its file.
    writeFile(f.notes("X.txt"), "x\r\n");
    QFile::remove(f.notes("C.txt"));
    writeElsewhere(f.notes("Tabs.ini"), "X\r\nA\r\nB\r\n");
    QTRY_COMPARE(f.tabCaptions(), QStringList({ "X", "A", "B" }));
    // Still on the note that was shown.
    QCOMPARE(f.w->currentName(), QString("B"));
    QCOMPARE(f.editor()->toPlainText(), QString("b"));
    // A change here then writes the merged list, not the old one.
    f.w->store().createNamed("D");
    QCOMPARE(f.listOnDisk(), QStringList({ "X", "A", "B", "D" }));
}

void TestSharedFolder::noteArrivingBeforeItsListIsListed()
{
    WindowFixture f({ "A" }, { { "A.txt", "a\r\n" } });
    f.w->startWatchingFolder();
    writeElsewhere(f.notes("New.txt"), "new\r\n");
    QTRY_COMPARE(f.tabCaptions(), QStringList({ "A", "New" }));
    // The list file waits for its next change: the sync engine may bring it.
    QCOMPARE(f.listOnDisk(), QStringList({ "A" }));
}

void TestSharedFolder::deletedFileIsWrittenBack()
{
    WindowFixture f({ "A", "B" }, { { "A.txt", "keep me\r\n" }, { "B.txt", "b\r\n" } });
    f.w->startWatchingFolder();
    QFile::remove(f.notes("A.txt"));
    QTRY_VERIFY(f.editor()->isModified());
    QCOMPARE(f.editor()->toPlainText(), QString("keep me"));
    QCOMPARE(f.w->store().noteList(), QStringList({ "A", "B" }));
    QCOMPARE(shownTexts().size(), 1);
    f.pressTab(1);
    QCOMPARE(readFile(f.notes("A.txt")), QByteArray("keep me\r\n"));
}

void TestSharedFolder::conflictCopyIsShownAndKept()
{
    WindowFixture f({ "A" }, { { "A.txt", "a\r\n" } });
    f.w->startWatchingFolder();
    const QString copy = "A.sync-conflict-20261217-101500-ABCDEFG";
    writeElsewhere(f.notes(copy + ".txt"), "other\r\n");
    QTRY_COMPARE(f.tabCaptions(), QStringList({ "A", copy }));
    const QStringList told = shownTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().startsWith("A — conflict copy from 20261217-101500 ABCDEFG"));
    // Told once, never removed.
    QFile::remove(f.notes("Tabs.ini"));
    writeFile(f.notes("Tabs.ini"), "A\r\n");
    QTest::qWait(600);
    QVERIFY(shownTexts().isEmpty());
    QVERIFY(QFileInfo::exists(f.notes(copy + ".txt")));
}

void TestSharedFolder::listConflictCopyAddsItsNotes()
{
    // Unlisted here before the start: left out until a list names it.
    WindowFixture f({ "A" },
        { { "A.txt", "a\r\n" }, { "Old.txt", "left out here\r\n" }, { "Only there.txt", "there\r\n" } });
    f.w->startWatchingFolder();
    // The other side's list, kept as a copy, names it.
    writeElsewhere(f.notes("Tabs.sync-conflict-20261217-101500-ABCDEFG.ini"), "A\r\nOnly there\r\nGone\r\n");
    QTRY_COMPARE(f.tabCaptions(), QStringList({ "A", "Only there" }));
    const QStringList told = shownTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().contains("Tabs.sync-conflict-20261217-101500-ABCDEFG.ini"));
    QVERIFY(QFileInfo::exists(f.notes("Tabs.sync-conflict-20261217-101500-ABCDEFG.ini")));
}

void TestSharedFolder::lockedOrUnlockedElsewhere()
{
    WindowFixture f({ "A", "B" }, { { "A.txt", "plain\r\n" }, { "B.txt", "b\r\n" } });
    f.w->startWatchingFolder();
    // Another machine locked it: the plain file went, a locked one came.
    writeElsewhere(f.notes("A.qmk"), QByteArray(64, 'k'));
    QFile::remove(f.notes("A.txt"));
    QTRY_VERIFY(f.w->lockedBannerVisible());
    QVERIFY(f.editor()->toPlainText().isEmpty());
    // And unlocked it again.
    writeElsewhere(f.notes("A.txt"), "plain again\r\n");
    QFile::remove(f.notes("A.qmk"));
    QTRY_VERIFY(!f.w->lockedBannerVisible());
    QCOMPARE(f.editor()->toPlainText(), QString("plain again"));
}

void TestSharedFolder::chosenNotesFolder()
{
    QTemporaryDir elsewhere;
    const QString folder = elsewhere.filePath("Sync/Quillmere");
    writeFile(folder + "/Tabs.ini", "Shared\r\n");
    writeFile(folder + "/Shared.txt", "from the folder\r\n");
    WindowFixture f({ "Local" }, { { "Local.txt", "local\r\n" } }, { "[Settings]", "NotesFolder=" + folder });
    QCOMPARE(f.w->store().notesPath(), folder);
    QCOMPARE(f.tabCaptions(), QStringList({ "Shared" }));
    QCOMPARE(f.editor()->toPlainText(), QString("from the folder"));
    // The program folder's own notes are left as they are.
    QCOMPARE(readFile(f.notes("Local.txt")), QByteArray("local\r\n"));
    QCOMPARE(f.listOnDisk(), QStringList({ "Local" }));
}

QTEST_MAIN(TestSharedFolder)
#include "test_shared_folder.moc"
