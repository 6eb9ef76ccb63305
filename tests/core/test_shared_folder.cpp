// A notes folder other programs write to: whether a file is still the one
// read, the list merge, conflict names and sync engines' conflict copies.
#include "core/notes/note_store.h"
#include "core/notes/shared_folder.h"
#include "core/text/lines.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

namespace {

// Turns a comma-separated table cell into a list of names; an empty cell gives an empty list
// rather than a list holding one empty name, so "" means no names and "A,B" gives A and B.
QStringList split(const QString &names)
{
    return names.isEmpty() ? QStringList() : names.split(QLatin1Char(','));
}

} // namespace

// Each slot with a _data twin runs once for every row its twin adds with QTest::newRow, reading
// that row through QFETCH; the other slots run once and build their own folders.
class TestSharedFolder : public QObject
{
    Q_OBJECT

private slots:
    void diskChange_data();
    void diskChange();
    void mergeLists_data();
    void mergeLists();
    void conflictNames();
    void conflictCopies_data();
    void conflictCopies();
    void listWriteMergesTheirChanges();
    void listChangedOnDiskIsMerged();
    void arrivedFilesAreListed();
    void deletionWaitsForTheFile();
};

void TestSharedFolder::diskChange_data()
{
    QTest::addColumn<QByteArray>("before"); // "<none>": no file
    QTest::addColumn<QByteArray>("after"); // "<none>": removed
    QTest::addColumn<bool>("rewrite"); // written again (new inode, times)
    QTest::addColumn<int>("expected");

    const QByteArray none("<none>");
    QTest::newRow("untouched") << QByteArray("a\r\n") << QByteArray("a\r\n") << false
                               << int(DiskChange::Same);
    // A rewrite with identical bytes gives a new file with new times, yet must still count as
    // Same, so the comparison cannot rest on file metadata alone.
    QTest::newRow("same bytes written again")
        << QByteArray("a\r\n") << QByteArray("a\r\n") << true << int(DiskChange::Same);
    // Equal sizes with different bytes must count as Changed, so a size check alone would not be
    // enough.
    QTest::newRow("same size, other bytes")
        << QByteArray("a\r\n") << QByteArray("b\r\n") << true << int(DiskChange::Changed);
    QTest::newRow("longer") << QByteArray("a\r\n") << QByteArray("ab\r\n") << true
                            << int(DiskChange::Changed);
    QTest::newRow("emptied") << QByteArray("a\r\n") << QByteArray() << true << int(DiskChange::Changed);
    // Removing a file that was known is Gone, while a file appearing where none was known is
    // Changed.
    QTest::newRow("removed") << QByteArray("a\r\n") << none << true << int(DiskChange::Gone);
    QTest::newRow("appeared") << none << QByteArray("a\r\n") << true << int(DiskChange::Changed);
    // A default stamp compared with a file that is still absent is Same.
    QTest::newRow("still missing") << none << none << false << int(DiskChange::Same);
}

// Builds the known stamp from the bytes first written, optionally replaces or removes the file,
// then checks both the verdict of compareWithDisk and the fresh stamp it fills in.
void TestSharedFolder::diskChange()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, rewrite);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("A.txt");
    DiskStamp known;
    if (before != "<none>") {
        writeFile(path, before);
        known = stampOfBytes(path, before);
    }
    // With rewrite false the file stays exactly as written, so those rows repeat before as after.
    if (rewrite) {
        if (after != "<none>") {
            // As a sync engine writes: a new file renamed over the old one.
            writeFile(path + ".tmp", after);
            // QFile::rename fails when the target exists, so the old file is removed before the
            // temporary one takes its name.
            QFile::remove(path);
            QVERIFY(QFile::rename(path + ".tmp", path));
        } else {
            QFile::remove(path);
        }
    }
    DiskStamp now;
    QCOMPARE(int(compareWithDisk(known, path, &now)), expected);
    // Only checked when the file exists and is unchanged: the stamp just read must carry the known
    // hash, and passing it back in must give Same again without the caller supplying the bytes.
    if (expected == int(DiskChange::Same) && after != "<none>") {
        // The fresh stamp compares as the same without a read.
        QCOMPARE(now.hash, known.hash);
        QCOMPARE(int(compareWithDisk(now, path)), int(DiskChange::Same));
    }
}

// A three-way merge of note lists: base is the last agreed list, ours the list in memory, theirs
// the list another program wrote; filesGone names notes whose files are missing, expected is the
// merged order and keptDeleted the names theirs dropped but the merge kept.
void TestSharedFolder::mergeLists_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("filesGone"); // notes whose files are gone
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("keptDeleted");

    QTest::newRow("nothing changed") << "A,B,C"
                                     << "A,B,C"
                                     << "A,B,C"
                                     << ""
                                     << "A,B,C"
                                     << "";
    QTest::newRow("added there, in its place") << "A,B,C"
                                               << "A,B,C"
                                               << "A,X,B,C"
                                               << ""
                                               << "A,X,B,C"
                                               << "";
    QTest::newRow("added there first") << "A,B"
                                       << "A,B"
                                       << "X,A,B"
                                       << ""
                                       << "X,A,B"
                                       << "";
    QTest::newRow("added here") << "A,B"
                                << "A,B,Y"
                                << "A,B"
                                << ""
                                << "A,B,Y"
                                << "";
    // Each side's additions survive: X keeps its place after A from theirs, and Y, which follows B
    // in ours, is placed after B, giving A,X,B,Y.
    QTest::newRow("added on both sides") << "A,B"
                                         << "A,B,Y"
                                         << "A,X,B"
                                         << ""
                                         << "A,X,B,Y"
                                         << "";
    // Names that differ only in case count as one note, and our spelling wins, so N and n merge to
    // N.
    QTest::newRow("same name added on both sides") << "A"
                                                   << "A,N"
                                                   << "A,n"
                                                   << ""
                                                   << "A,N"
                                                   << "";
    QTest::newRow("deleted there, file gone") << "A,B,C"
                                              << "A,B,C"
                                              << "A,C"
                                              << "B"
                                              << "A,C"
                                              << "";
    // Theirs dropped B but B.txt is still on disk, so B stays listed and is reported in
    // keptDeleted instead.
    QTest::newRow("deleted there, file still there") << "A,B,C"
                                                     << "A,B,C"
                                                     << "A,C"
                                                     << ""
                                                     << "A,B,C"
                                                     << "B";
    QTest::newRow("deleted here stays deleted") << "A,B,C"
                                                << "A,C"
                                                << "A,B,C"
                                                << ""
                                                << "A,C"
                                                << "";
    // A rename there reads as B removed and Bee added; B's file is gone, so the removal is
    // accepted and Bee takes B's place.
    QTest::newRow("renamed there") << "A,B,C"
                                   << "A,B,C"
                                   << "A,Bee,C"
                                   << "B"
                                   << "A,Bee,C"
                                   << "";
    QTest::newRow("renamed here") << "A,B,C"
                                  << "A,Bee,C"
                                  << "A,B,C"
                                  << ""
                                  << "A,Bee,C"
                                  << "";
    QTest::newRow("reordered there") << "A,B,C"
                                     << "A,B,C"
                                     << "C,A,B"
                                     << ""
                                     << "C,A,B"
                                     << "";
    QTest::newRow("reordered here") << "A,B,C"
                                    << "C,B,A"
                                    << "A,B,C"
                                    << ""
                                    << "C,B,A"
                                    << "";
    // When both sides reorder, our order is kept whole.
    QTest::newRow("reordered on both sides: ours") << "A,B,C"
                                                   << "B,A,C"
                                                   << "C,B,A"
                                                   << ""
                                                   << "B,A,C"
                                                   << "";
    // Their order C,B,A is taken, and Y, which follows C in ours, is put after C, giving C,Y,B,A.
    QTest::newRow("reordered there, added here") << "A,B,C"
                                                 << "A,B,C,Y"
                                                 << "C,B,A"
                                                 << ""
                                                 << "C,Y,B,A"
                                                 << "";
    QTest::newRow("reordered there and added there") << "A,B"
                                                     << "A,B"
                                                     << "B,X,A"
                                                     << ""
                                                     << "B,X,A"
                                                     << "";
    // A change of case alone on their side is not taken, so our spelling stays.
    QTest::newRow("case differs only") << "a"
                                       << "a"
                                       << "A"
                                       << ""
                                       << "a"
                                       << "";
    // With no base, the name found only in theirs is added after ours.
    QTest::newRow("no base (first look)") << ""
                                          << "A,B"
                                          << "A,B,C"
                                          << ""
                                          << "A,B,C"
                                          << "";
}

// The callback tells mergeNoteLists whether a note's file is gone, answered here from the row's
// filesGone list; results are joined with commas so they compare as single strings.
void TestSharedFolder::mergeLists()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, filesGone);
    QFETCH(QString, expected);
    QFETCH(QString, keptDeleted);
    const QStringList gone = split(filesGone);
    const ListMerge merge = mergeNoteLists(
        split(base), split(ours), split(theirs), [&](const QString &name) { return gone.contains(name); });
    QCOMPARE(merge.names.join(','), expected);
    QCOMPARE(merge.keptDeleted.join(','), keptDeleted);
}

// A fixed time makes the name predictable; the format drops seconds, so 10:15:42 shows as 10-15.
void TestSharedFolder::conflictNames()
{
    const QDateTime at(QDate(2026, 12, 17), QTime(10, 15, 42));
    QSet<QString> taken;
    auto isTaken = [&](const QString &name) { return taken.contains(name); };
    QCOMPARE(conflictNoteName("Plan", "desk", at, isTaken), QString("Plan (conflict desk 2026-12-17 10-15)"));
    // With the plain name and its " 2" form both taken, the counter moves on to " 3".
    taken << "Plan (conflict desk 2026-12-17 10-15)"
          << "Plan (conflict desk 2026-12-17 10-15) 2";
    QCOMPARE(
        conflictNoteName("Plan", "desk", at, isTaken), QString("Plan (conflict desk 2026-12-17 10-15) 3"));
    // A host name cannot lead the note out of its folder or split the list.
    QCOMPARE(
        conflictNoteName("Plan", "a/b:c\n", at, isTaken), QString("Plan (conflict abc 2026-12-17 10-15)"));
    // An empty host name drops the host word together with its space.
    QCOMPARE(conflictNoteName("Plan", "", at, isTaken), QString("Plan (conflict 2026-12-17 10-15)"));
}

// File names in the shapes various sync engines give their conflict copies: original is the note
// name without its extension, or Tabs.ini for a copy of the list, which isList marks.
void TestSharedFolder::conflictCopies_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("isCopy");
    QTest::addColumn<QString>("original");
    QTest::addColumn<bool>("isList");

    QTest::newRow("syncthing") << "Plan.sync-conflict-20261217-101500-ABCDEFG.txt" << true << "Plan" << false;
    // A .qmk extension is accepted for a note copy as well as .txt.
    QTest::newRow("syncthing, locked")
        << "Plan.sync-conflict-20261217-101500-ABCDEFG.qmk" << true << "Plan" << false;
    QTest::newRow("syncthing, list") << "Tabs.sync-conflict-20261217-101500-ABCDEFG.ini" << true << "Tabs.ini"
                                     << true;
    QTest::newRow("nextcloud") << "My plan (conflicted copy 2026-12-17 101500).txt" << true << "My plan"
                               << false;
    QTest::newRow("dropbox") << "Plan (Ann's conflicted copy 2026-12-17).txt" << true << "Plan" << false;
    QTest::newRow("owncloud") << "Plan_conflict-20261217-101500.txt" << true << "Plan" << false;
    QTest::newRow("seafile") << "Plan (SFConflict ann@example.org 2026-12-17-10-15-00).txt" << true << "Plan"
                             << false;
    QTest::newRow("conflict in brackets") << "Plan (Conflict 2026-12-17).txt" << true << "Plan" << false;
    QTest::newRow("a plain note") << "Plan.txt" << false << "" << false;
    // Names made by conflictNoteName are not taken for a sync engine's copy, so they stay ordinary
    // notes.
    QTest::newRow("our own conflict note")
        << "Plan (conflict desk 2026-12-17 10-15).txt" << false << "" << false;
    // Only Tabs.ini counts as the list; a conflict copy of any other .ini file is not recognised.
    QTest::newRow("another ini") << "Settings.sync-conflict-20261217-101500-ABCDEFG.ini" << false << ""
                                 << false;
    // A conflict marker with no name before it is rejected, as is an extension other than the
    // accepted ones.
    QTest::newRow("no name left") << ".sync-conflict-20261217-101500-ABCDEFG.txt" << false << "" << false;
    QTest::newRow("other extension") << "Plan.sync-conflict-20261217-101500-ABCDEFG.doc" << false << ""
                                     << false;
}

// parseConflictCopy returns an empty optional for anything not recognised; for a recognised copy
// the test checks only that from is not empty.
void TestSharedFolder::conflictCopies()
{
    QFETCH(QString, fileName);
    QFETCH(bool, isCopy);
    QFETCH(QString, original);
    QFETCH(bool, isList);
    const auto copy = parseConflictCopy(fileName);
    QCOMPARE(copy.has_value(), isCopy);
    if (!copy)
        return;
    QCOMPARE(copy->original, original);
    QCOMPARE(copy->isList, isList);
    QVERIFY(!copy->from.isEmpty());
}

namespace {

// A temporary folder holding Tabs.ini with the given names and a .txt file for each, opened by a
// NoteStore; dir is declared before store, so store is destroyed first while the folder still
// exists.
struct Folder
{
    QTemporaryDir dir;
    NoteStore store;
    explicit Folder(const QStringList &names)
    {
        // The list and note files are written before openFolder, so the store opens a folder that
        // already holds them.
        writeFile(path("Tabs.ini"), joinTextLines(names));
        for (const QString &name : names)
            writeFile(path(name + ".txt"), "text\r\n");
        store.openFolder(dir.path());
    }
    QString path(const QString &file) const { return dir.filePath(file); }
    // As another program writes the list: a new file renamed over it.
    void writeList(const QStringList &names) const
    {
        // Writing Tabs.new and renaming it over Tabs.ini gives the list a new file, as in
        // diskChange; the remove comes first because rename will not replace an existing file.
        writeFile(path("Tabs.new"), joinTextLines(names));
        QFile::remove(path("Tabs.ini"));
        QFile::rename(path("Tabs.new"), path("Tabs.ini"));
    }
};

} // namespace

// Creating C writes the list, and the change already on disk is merged in first: X keeps its place
// after A, C goes at the end, and memory and Tabs.ini end up the same.
void TestSharedFolder::listWriteMergesTheirChanges()
{
    Folder folder({ "A", "B" });
    // Another machine adds X after A; here a note C is made.
    writeFile(folder.path("X.txt"), "theirs\r\n");
    folder.writeList({ "A", "X", "B" });
    QVERIFY(folder.store.createNamed("C"));
    QCOMPARE(folder.store.noteList(), QStringList({ "A", "X", "B", "C" }));
    QCOMPARE(readNoteList(folder.path("Tabs.ini")), QStringList({ "A", "X", "B", "C" }));
}

void TestSharedFolder::listChangedOnDiskIsMerged()
{
    Folder folder({ "A", "B" });
    // With Tabs.ini untouched since the folder was opened, mergeFromDisk returns a merge with no
    // names.
    QVERIFY(folder.store.mergeFromDisk().names.isEmpty()); // unchanged: nothing read
    writeFile(folder.path("Z.txt"), "z\r\n");
    folder.writeList({ "Z", "A", "B" });
    const ListMerge merge = folder.store.mergeFromDisk();
    // added reports only the names that came from disk, here Z.
    QCOMPARE(merge.added, QStringList({ "Z" }));
    QCOMPARE(folder.store.noteList(), QStringList({ "Z", "A", "B" }));
    // The list file was not written: it says so already.
    QCOMPARE(readNoteList(folder.path("Tabs.ini")), QStringList({ "Z", "A", "B" }));
    // An unreadable list is not merged, and not written over.
    QFile::remove(folder.path("Tabs.ini"));
    // A directory in place of Tabs.ini cannot be read as a list, so the merge returns no names and
    // the list in memory stays as it was.
    QDir().mkdir(folder.path("Tabs.ini"));
    QVERIFY(folder.store.mergeFromDisk().names.isEmpty());
    QCOMPARE(folder.store.noteList(), QStringList({ "Z", "A", "B" }));
}

// The first listArrivedFiles call reports nothing although Old.txt exists; only New.txt, written
// after that call, is reported by the next one.
void TestSharedFolder::arrivedFilesAreListed()
{
    Folder folder({ "A" });
    // Left out of the list by its owner before: stays out.
    writeFile(folder.path("Old.txt"), "old\r\n");
    QVERIFY(folder.store.listArrivedFiles().isEmpty());
    // Delivered by a sync engine before its list: listed, in memory only.
    writeFile(folder.path("New.txt"), "new\r\n");
    QCOMPARE(folder.store.listArrivedFiles(), QStringList({ "New" }));
    // New is added to the end of the list in memory, while Tabs.ini still names only A.
    QCOMPARE(folder.store.noteList(), QStringList({ "A", "New" }));
    QCOMPARE(readNoteList(folder.path("Tabs.ini")), QStringList({ "A" }));
    // A file is reported once; the next call finds nothing new.
    QVERIFY(folder.store.listArrivedFiles().isEmpty());
    // The list that follows names it too: once in the merge.
    folder.writeList({ "A", "New" });
    // A list from disk that also names New does not list it twice.
    folder.store.mergeFromDisk();
    QCOMPARE(folder.store.noteList(), QStringList({ "A", "New" }));
}

void TestSharedFolder::deletionWaitsForTheFile()
{
    Folder folder({ "A", "B" });
    // The list arrives before the file's deletion.
    folder.writeList({ "A" });
    // Theirs dropped B while B.txt still exists, so the merge keeps B and reports it in
    // keptDeleted.
    const ListMerge merge = folder.store.mergeFromDisk();
    QCOMPARE(merge.keptDeleted, QStringList({ "B" }));
    QCOMPARE(folder.store.noteList(), QStringList({ "A", "B" }));
    // While B.txt exists, listArrivedFiles leaves B listed.
    folder.store.listArrivedFiles();
    QCOMPARE(folder.store.noteList(), QStringList({ "A", "B" }));
    QFile::remove(folder.path("B.txt"));
    // Once B.txt is gone, listArrivedFiles drops the kept name B from the list.
    folder.store.listArrivedFiles();
    QCOMPARE(folder.store.noteList(), QStringList({ "A" }));
}

// Supplies a main that runs the tests under a QCoreApplication; the moc include that follows is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSharedFolder)
#include "test_shared_folder.moc"
