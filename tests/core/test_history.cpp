// The history of notes: the rolling rule, the version files, and what a
// save, a lock, a delete and a rename do to them.
#include "core/history/history_rule.h"
#include "core/history/note_history.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/note_lock_steps.h"
#include "core/notes/note_store.h"
#include "core/notes/note_text.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "test_files.h"

namespace {

const QDateTime Now(QDate(2026, 6, 30), QTime(12, 0), Qt::UTC);

// "d-h" is `d` days before Now at hour h ("+d-h": after); "m<n>" is n minutes before Now.
QDateTime at(const QString &stamp)
{
    if (stamp.startsWith('m'))
        return Now.addSecs(-60 * stamp.mid(1).toInt());
    const QStringList parts = QString(stamp).remove('+').split('-');
    const int days = parts[0].toInt() * (stamp.startsWith('+') ? -1 : 1);
    return QDateTime(Now.date().addDays(-days), QTime(parts[1].toInt(), 0), Qt::UTC);
}

} // namespace

Q_DECLARE_METATYPE(HistoryLimits)

class TestHistory : public QObject
{
    Q_OBJECT

    struct Folder
    {
        QTemporaryDir dir;
        QString notes() const { return dir.filePath("Notes"); }
        QString note(const QString &name) const { return notes() + "/" + name + ".txt"; }
        Folder() { QDir().mkpath(notes()); }
    };

    static QStringList versionNames(const NoteHistory &h, const QString &name)
    {
        QStringList out;
        for (const NoteVersion &v : h.versions(name))
            out << QFileInfo(v.path).fileName();
        return out;
    }

private slots:
    // Versions given as stamps (any order) with sizes in bytes; the stamps
    // that survive, in the given order.
    void rollingRule_data()
    {
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QList<qint64>>("sizes"); // empty: 1 byte each
        QTest::addColumn<HistoryLimits>("limits");
        QTest::addColumn<QStringList>("kept");

        QTest::newRow("none") << QStringList() << QList<qint64>() << HistoryLimits {} << QStringList();
        QTest::newRow("few of one day all stay") << QStringList { "m1", "m2", "m3" } << QList<qint64>()
                                                 << HistoryLimits {} << QStringList { "m1", "m2", "m3" };
        // 3 newest of today, then only the newest of each earlier day.
        QTest::newRow("last n, then one a day")
            << QStringList { "m1", "m2", "m3", "m4", "1-10", "1-9", "2-23", "2-1" } << QList<qint64>()
            << HistoryLimits { 3, 30, 1 << 20 } << QStringList { "m1", "m2", "m3", "1-10", "2-23" };
        QTest::newRow("order given does not matter")
            << QStringList { "2-1", "m3", "1-9", "m1", "2-23", "m2", "1-10", "m4" } << QList<qint64>()
            << HistoryLimits { 3, 30, 1 << 20 } << QStringList { "m3", "m1", "2-23", "m2", "1-10" };
        // Day 29 before is the 30th day counted with today; day 30 is past.
        QTest::newRow("thirty days, today included")
            << QStringList { "m1", "28-5", "29-5", "30-5", "45-5" } << QList<qint64>()
            << HistoryLimits { 1, 30, 1 << 20 } << QStringList { "m1", "28-5", "29-5" };
        QTest::newRow("old versions within the last n stay")
            << QStringList { "m1", "100-5", "200-5" } << QList<qint64>() << HistoryLimits { 3, 30, 1 << 20 }
            << QStringList { "m1", "100-5", "200-5" };
        QTest::newRow("a day ahead (clock set back) counts")
            << QStringList { "m1", "+1-5", "40-5" } << QList<qint64>() << HistoryLimits { 0, 30, 1 << 20 }
            << QStringList { "m1", "+1-5" };
        // The oldest go first until the rest fit.
        QTest::newRow("size cap drops the oldest")
            << QStringList { "m1", "m2", "m3", "m4" } << QList<qint64> { 40, 40, 30, 5 }
            << HistoryLimits { 20, 30, 100 } << QStringList { "m1", "m2" };
        QTest::newRow("exactly at the cap all stay")
            << QStringList { "m1", "m2" } << QList<qint64> { 60, 40 } << HistoryLimits { 20, 30, 100 }
            << QStringList { "m1", "m2" };
        QTest::newRow("the newest stays alone above the cap")
            << QStringList { "m1", "m2" } << QList<qint64> { 500, 1 } << HistoryLimits { 20, 30, 100 }
            << QStringList { "m1" };
        QTest::newRow("the cap counts daily versions too")
            << QStringList { "m1", "1-5", "2-5", "3-5" } << QList<qint64> { 10, 10, 10, 10 }
            << HistoryLimits { 1, 30, 25 } << QStringList { "m1", "1-5" };
        QTest::newRow("default limits: 20 plus one a day")
            << QStringList { "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11", "m12", "m13",
                   "m14", "m15", "m16", "m17", "m18", "m19", "m20", "m21", "m22", "1-3", "1-2" }
            << QList<qint64>() << HistoryLimits {}
            << QStringList { "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11", "m12", "m13",
                   "m14", "m15", "m16", "m17", "m18", "m19", "m20", "1-3" };
    }
    void rollingRule()
    {
        QFETCH(QStringList, stamps);
        QFETCH(QList<qint64>, sizes);
        QFETCH(HistoryLimits, limits);
        QFETCH(QStringList, kept);
        QList<VersionStamp> versions;
        for (qsizetype i = 0; i < stamps.size(); ++i)
            versions.append({ at(stamps[i]), sizes.isEmpty() ? 1 : sizes[i] });
        const QList<bool> result = versionsKept(versions, Now, limits);
        QCOMPARE(result.size(), stamps.size());
        QStringList survivors;
        for (qsizetype i = 0; i < stamps.size(); ++i)
            if (result[i])
                survivors << stamps[i];
        QCOMPARE(survivors, kept);
    }

    void versionFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("time"); // invalid: not a version
        QTest::newRow("version") << "20261216-215300-123.txt"
                                 << QDateTime(QDate(2026, 12, 16), QTime(21, 53, 0, 123), Qt::UTC);
        QTest::newRow("another file") << "notes.txt" << QDateTime();
        QTest::newRow("no extension") << "20261216-215300-123" << QDateTime();
        QTest::newRow("impossible date") << "20261345-215300-123.txt" << QDateTime();
        QTest::newRow("left by the writer") << "20261216-215300-123.txt.AbcDef" << QDateTime();
    }
    void versionFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, time);
        const auto parsed = NoteHistory::versionTime(name);
        QCOMPARE(parsed.has_value(), time.isValid());
        if (parsed) {
            QCOMPARE(*parsed, time);
            QCOMPARE(NoteHistory::versionFileName(time), name);
        }
    }

    // A save keeps what the file held before, byte for byte, and only then.
    void saveKeepsThePreviousBytes_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArrayList>("versions");
        QTest::newRow("plain") << QByteArray("old\r\n") << "new" << QByteArrayList { "old\r\n" };
        QTest::newRow("legacy encoding kept as it was")
            << QByteArray("caf\xe9\r\n") << "new" << QByteArrayList { "caf\xe9\r\n" };
        QTest::newRow("to-do list") << QByteArray("[todo]\r\n0 buy\r\n") << "[todo]\n1 buy"
                                    << QByteArrayList { "[todo]\r\n0 buy\r\n" };
        QTest::newRow("no file before") << QByteArray("<none>") << "new" << QByteArrayList {};
        QTest::newRow("empty before") << QByteArray() << "new" << QByteArrayList {};
        QTest::newRow("same text") << QByteArray("same\r\n") << "same" << QByteArrayList {};
    }
    void saveKeepsThePreviousBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, text);
        QFETCH(QByteArrayList, versions);
        Folder f;
        if (before != "<none>")
            writeFile(f.note("A"), before);
        NoteHistory history(f.notes());
        HistorySave keeping { &history, Now, {} };
        QString error;
        QVERIFY(writeNoteKeepingHistory(f.note("A"), "A", text, TextEncoding::Legacy, keeping, &error));
        QVERIFY(keeping.historyError.isEmpty());
        QByteArrayList kept;
        for (const NoteVersion &v : history.versions("A"))
            kept << readFile(v.path);
        QCOMPARE(kept, versions);
        QCOMPARE(readNoteTextFile(f.note("A")).value_or("<unread>"), text);
        // The version is a file of its own: the next save leaves it as it is.
        HistorySave again { &history, Now.addSecs(60), {} };
        QVERIFY(writeNoteKeepingHistory(f.note("A"), "A", "newer", TextEncoding::Utf8, again, &error));
        QByteArrayList after;
        for (const NoteVersion &v : history.versions("A"))
            after << readFile(v.path);
        if (!versions.isEmpty())
            QCOMPARE(after.last(), versions.last());
    }

    void savesInTheSameMillisecondKeepEach()
    {
        Folder f;
        NoteHistory history(f.notes());
        for (const char *text : { "one", "two", "three" }) {
            writeFile(f.note("A"), text);
            QVERIFY(history.keep("A", text, Now));
        }
        QCOMPARE(versionNames(history, "A"),
            QStringList({ "20260630-120000-002.txt", "20260630-120000-001.txt", "20260630-120000-000.txt" }));
        QCOMPARE(readFile(history.versions("A").first().path), QByteArray("three"));
    }

    void keepPrunesByTheRule()
    {
        Folder f;
        NoteHistory history(f.notes());
        const HistoryLimits limits { 2, 30, 1 << 20 };
        // Three days ago twice, then three today.
        for (const QString stamp : { "3-9", "3-10", "m30", "m20", "m10" })
            QVERIFY(history.keep("A", stamp.toUtf8(), at(stamp), nullptr, limits));
        QStringList left;
        for (const NoteVersion &v : history.versions("A"))
            left << readFile(v.path);
        QCOMPARE(left, QStringList({ "m10", "m20", "3-10" }));
        // A file of another name in the folder is not the history's to
        // remove; what a cut-short write left is.
        writeFile(history.folderOf("A") + "/readme", "mine");
        writeFile(history.folderOf("A") + "/20260630-120000-000.txt.AbcDef", "half a version");
        history.prune("A", Now.addDays(40), limits);
        QCOMPARE(filesIn(history.folderOf("A")).size(), 3);
        QVERIFY(filesIn(history.folderOf("A")).contains("readme"));
    }

    // A history that cannot be written never fails the save: the note is
    // written, the reason is given.
    void unwritableHistoryStillSaves_data()
    {
        QTest::addColumn<QString>("blocker"); // a file in the way, relative to Notes/
        QTest::newRow("file in place of the history folder") << ".history";
        QTest::newRow("file in place of the note's folder") << ".history/A";
    }
    void unwritableHistoryStillSaves()
    {
        QFETCH(QString, blocker);
        Folder f;
        writeFile(f.note("A"), "old\r\n");
        writeFile(f.notes() + "/" + blocker, "in the way");
        NoteHistory history(f.notes());
        HistorySave keeping { &history, Now, {} };
        QString error;
        QVERIFY(writeNoteKeepingHistory(f.note("A"), "A", "new", TextEncoding::Utf8, keeping, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(!keeping.historyError.isEmpty());
        QCOMPARE(readFile(f.note("A")), QByteArray("new\r\n"));
        QCOMPARE(readFile(f.notes() + "/" + blocker), QByteArray("in the way"));
    }

    void fullDiskKeepsTheNoteText()
    {
        SmallTmpfs fs(QStringLiteral("64k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason());
        const QString notes = fs.filePath("Notes");
        QDir().mkpath(notes);
        writeFile(notes + "/A.txt", "old\r\n");
        NoteHistory history(notes);
        QVERIFY(history.keep("A", "older\r\n", Now.addSecs(-60)));
        QVERIFY(fs.fill());
        HistorySave keeping { &history, Now, {} };
        QString error;
        // Either the note is saved (and only the version failed) or the save
        // failed and the file is as it was: never a note half written.
        const bool saved = writeNoteKeepingHistory(
            notes + "/A.txt", "A", QString(30000, 'x'), TextEncoding::Utf8, keeping, &error);
        if (saved) {
            QCOMPARE(readFile(notes + "/A.txt").size(), 30002);
        } else {
            QCOMPARE(readFile(notes + "/A.txt"), QByteArray("old\r\n"));
            // No version of a save that did not happen.
            QCOMPARE(history.versions("A").size(), 1);
        }
        QCOMPARE(readFile(history.versions("A").last().path), QByteArray("older\r\n"));
    }

    // A note file with a second name of the user's (a hard link): the
    // version is a copy, and the wipe of a lock never reaches that name.
    void noteWithAnotherNameKeepsIt()
    {
        Folder f;
        writeFile(f.note("A"), "old\r\n");
        const QString backup = f.dir.filePath("backup-of-A.txt");
        QVERIFY(
            ::link(QFile::encodeName(f.note("A")).constData(), QFile::encodeName(backup).constData()) == 0);
        NoteHistory history(f.notes());
        HistorySave keeping { &history, Now, {} };
        QVERIFY(writeNoteKeepingHistory(f.note("A"), "A", "new", TextEncoding::Utf8, keeping));
        QCOMPARE(history.versions("A").size(), 1);
        QCOMPARE(readFile(history.versions("A").first().path), QByteArray("old\r\n"));
        // Even a name of the user's file inside the history folder.
        const QString inside = history.folderOf("A") + "/20260101-000000-000.txt";
        QVERIFY(::link(QFile::encodeName(backup).constData(), QFile::encodeName(inside).constData()) == 0);
        QVERIFY(history.wipe("A"));
        QVERIFY(!QFileInfo::exists(history.folderOf("A")));
        QCOMPARE(readFile(backup), QByteArray("old\r\n"));
    }

    // A version's file time is when its text was saved, whether the version
    // is the note's old file under a second name or a copy of its bytes (the
    // note has a name of the user's too).
    void versionKeepsTheTimeOfItsText_data()
    {
        QTest::addColumn<bool>("secondName");
        QTest::newRow("linked") << false;
        QTest::newRow("copied") << true;
    }
    void versionKeepsTheTimeOfItsText()
    {
        QFETCH(bool, secondName);
        Folder f;
        writeFile(f.note("A"), "old\r\n");
        const QDateTime saved(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
        {
            QFile file(f.note("A"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.setFileTime(saved, QFileDevice::FileModificationTime));
        }
        if (secondName) {
            const QString backup = f.dir.filePath("backup-of-A.txt");
            QVERIFY(::link(QFile::encodeName(f.note("A")).constData(), QFile::encodeName(backup).constData())
                == 0);
        }
        NoteHistory history(f.notes());
        HistorySave keeping { &history, Now, {} };
        QVERIFY(writeNoteKeepingHistory(f.note("A"), "A", "new", TextEncoding::Utf8, keeping));
        const QList<NoteVersion> versions = history.versions("A");
        QCOMPARE(versions.size(), 1);
        QCOMPARE(versions[0].time, Now);
        QCOMPARE(versions[0].written, saved);
    }

    void noVersionWithoutAHistory()
    {
        Folder f;
        writeFile(f.note("A"), "old\r\n");
        HistorySave keeping;
        QVERIFY(writeNoteKeepingHistory(f.note("A"), "A", "new", TextEncoding::Utf8, keeping));
        QVERIFY(!QFileInfo::exists(f.notes() + "/.history"));
    }

    // The store: the history folder is no note, deleting drops it, renaming
    // moves it, a new note never inherits one.
    void storeKeepsHistoriesWithTheirNotes()
    {
        Folder f;
        writeFile(f.notes() + "/Tabs.ini", joinTextLines({ "A", "B" }));
        writeFile(f.note("A"), "a\r\n");
        writeFile(f.note("B"), "b\r\n");
        NoteHistory history(f.notes());
        QVERIFY(history.keep("A", "a0\r\n", Now));
        QVERIFY(history.keep("B", "b0\r\n", Now));
        // A list file under the history folder is never taken for the list.
        writeFile(history.folderOf("A") + "/Tabs.ini", joinTextLines({ "X" }));
        QCOMPARE(findTabsFile(f.dir.path()), f.notes());
        QCOMPARE(noteNamesFromFiles(f.notes()), QStringList({ "A", "B" }));

        NoteStore store;
        store.open(f.dir.path());
        QCOMPARE(store.noteList(), QStringList({ "A", "B" }));

        QCOMPARE(store.rename(0, "C"), NoteStore::RenameResult::Renamed);
        QVERIFY(!QFileInfo::exists(history.folderOf("A")));
        QCOMPARE(history.versions("C").size(), 1);
        QCOMPARE(readFile(history.versions("C").first().path), QByteArray("a0\r\n"));

        QVERIFY(store.remove(store.indexOf("B")));
        QVERIFY(!QFileInfo::exists(history.folderOf("B")));

        // Versions left under a free name (a removal that failed) are not
        // the past of the next note of that name, made or renamed to.
        QVERIFY(history.keep("B", "orphan", Now));
        QVERIFY(store.createNamed("B"));
        QVERIFY(history.versions("B").isEmpty());
        QVERIFY(history.keep("D", "orphan", Now));
        QCOMPARE(store.rename(store.indexOf("B"), "D"), NoteStore::RenameResult::Renamed);
        QVERIFY(history.versions("D").isEmpty());
        QVERIFY(store.listError().isEmpty());
    }

    // "." and ".." are possible note names ("...txt"); as history folders
    // they would be the history itself and the notes folder.
    void dotNamesKeepNoHistory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }

    void dotNamesKeepNoHistory()
    {
        QFETCH(QString, name);
        Folder f;
        writeFile(f.note("A"), "a\r\n");
        NoteHistory history(f.notes());
        QVERIFY(history.keep("A", "a0\r\n", Now));
        QVERIFY(!history.keep(name, "text", Now));
        QVERIFY(history.versions(name).isEmpty());
        QVERIFY(history.remove(name));
        QVERIFY(history.wipe(name));
        QVERIFY(history.rename(name, "B"));
        QVERIFY(history.rename("A", name));
        QCOMPARE(readFile(f.note("A")), QByteArray("a\r\n"));
        QCOMPARE(history.versions("A").size(), 1);
    }

    // A link in the history leads out of the notes folder: no delete, wipe,
    // move or write of any note goes through it, and what it points to keeps
    // every file, subfolders included.
    void linksInTheHistoryAreNeverFollowed_data()
    {
        QTest::addColumn<QString>("linkAt"); // relative to Notes/
        QTest::addColumn<QString>("action");
        const QStringList places { ".history/Beta", ".history" };
        const QStringList actions { "delete", "lock", "rename away", "rename onto", "create", "save",
            "history remove", "history wipe", "history keep" };
        for (const QString &place : places)
            for (const QString &action : actions)
                QTest::newRow(qPrintable(place + ": " + action)) << place << action;
    }

    void linksInTheHistoryAreNeverFollowed()
    {
        QFETCH(QString, linkAt);
        QFETCH(QString, action);
        Folder f;
        QTemporaryDir outside;
        // What the link leads to: a folder holding something of value.
        const QString target = outside.filePath(linkAt == ".history" ? "elsewhere" : "Beta");
        QDir().mkpath(target + "/sub");
        writeFile(target + "/20260101-000000-000.txt", "precious");
        writeFile(target + "/sub/deep.txt", "deeper");
        if (linkAt == ".history")
            QDir().mkpath(target + "/Beta"), writeFile(target + "/Beta/20260101-000000-000.txt", "beta");
        else
            QDir().mkpath(f.notes() + "/.history");
        QVERIFY(QFile::link(target, f.notes() + "/" + linkAt));
        writeFile(f.notes() + "/Tabs.ini", joinTextLines({ "Alpha", "Beta" }));
        writeFile(f.note("Alpha"), "a\r\n");
        writeFile(f.note("Beta"), "b\r\n");

        NoteStore store;
        store.open(f.dir.path());
        NoteHistory history(f.notes());
        QString error;
        if (action == "delete") {
            QVERIFY(store.remove(store.indexOf("Beta")));
        } else if (action == "lock") {
            QVERIFY(lockNoteFiles(f.notes(), "Beta", "pw").ok());
        } else if (action == "rename away") {
            QCOMPARE(store.rename(store.indexOf("Beta"), "Gamma"), NoteStore::RenameResult::Renamed);
        } else if (action == "rename onto") {
            QVERIFY(store.remove(store.indexOf("Beta")));
            QCOMPARE(store.rename(store.indexOf("Alpha"), "Beta"), NoteStore::RenameResult::Renamed);
        } else if (action == "create") {
            QVERIFY(store.remove(store.indexOf("Beta")));
            QVERIFY(store.createNamed("Beta"));
        } else if (action == "save") {
            HistorySave keeping { &history, Now, {} };
            QVERIFY(writeNoteKeepingHistory(f.note("Beta"), "Beta", "new", TextEncoding::Utf8, keeping));
            QCOMPARE(readFile(f.note("Beta")), QByteArray("new\r\n"));
        } else if (action == "history remove") {
            history.remove("Beta", &error);
        } else if (action == "history wipe") {
            history.wipe("Beta", &error);
        } else if (action == "history keep") {
            QVERIFY(!history.keep("Beta", "plain text", Now, &error));
            QVERIFY(!error.isEmpty());
        }
        // Nothing was listed, read or written through the link either.
        QVERIFY(history.versions("Beta").isEmpty());
        QCOMPARE(readFile(target + "/20260101-000000-000.txt"), QByteArray("precious"));
        QCOMPARE(readFile(target + "/sub/deep.txt"), QByteArray("deeper"));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
            linkAt == ".history" ? 3 : 2);
        if (linkAt == ".history")
            QCOMPARE(readFile(target + "/Beta/20260101-000000-000.txt"), QByteArray("beta"));
    }

    void lockingWipesTheHistory()
    {
        Folder f;
        writeFile(f.note("A"), "secret now\r\n");
        NoteHistory history(f.notes());
        QVERIFY(history.keep("A", "secret before\r\n", Now));
        const QString version = history.versions("A").first().path;
        QFile keep(version);
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QVERIFY(lockNoteFiles(f.notes(), "A", "pw").ok());
        QVERIFY(!QFileInfo::exists(history.folderOf("A")));
        // The open handle still reads the file's blocks: zeros, not the text.
        QCOMPARE(keep.readAll(), QByteArray(15, '\0'));
        // A failed lock leaves the history alone.
        writeFile(f.note("B"), "b\r\n");
        QVERIFY(history.keep("B", "b0\r\n", Now));
        writeFile(f.notes() + "/B.qmk", "in the way");
        QDir().mkpath(f.notes() + "/B.qmk.dir");
        QVERIFY(QFile::remove(f.notes() + "/B.qmk"));
        QVERIFY(QDir().rename(f.notes() + "/B.qmk.dir", f.notes() + "/B.qmk"));
        QVERIFY(!lockNoteFiles(f.notes(), "B", "pw").ok());
        QCOMPARE(history.versions("B").size(), 1);
    }

    // A lock or an import ended by a kill after the locked file was in
    // place and before the wipe: the next start wipes the versions of every
    // note that is locked on disk, and of no other.
    void startWipesTheVersionsOfLockedNotes_data()
    {
        QTest::addColumn<bool>("plainStays"); // A.txt is there at the start
        QTest::addColumn<bool>("locked"); // A.qmk is there at the start
        QTest::addColumn<bool>("wiped");
        QTest::newRow("locked, the plain file gone") << false << true << true;
        QTest::newRow("locked file written, plain file still there") << true << true << false;
        QTest::newRow("plain") << true << false << false;
        QTest::newRow("neither file") << false << false << false;
    }
    void startWipesTheVersionsOfLockedNotes()
    {
        QFETCH(bool, plainStays);
        QFETCH(bool, locked);
        QFETCH(bool, wiped);
        Folder f;
        writeFile(f.notes() + "/Tabs.ini", joinTextLines({ "A", "B" }));
        writeFile(f.note("A"), "secret now\r\n");
        writeFile(f.note("B"), "b\r\n");
        NoteHistory history(f.notes());
        QVERIFY(history.keep("A", "secret before\r\n", Now));
        QVERIFY(history.keep("B", "b0\r\n", Now));
        QFile keep(history.versions("A").first().path);
        QVERIFY(keep.open(QIODevice::ReadOnly));
        // Where the lock stood when it was killed.
        if (locked)
            QVERIFY(lockNoteFile(f.note("A"), f.notes() + "/A.qmk", "pw").ok());
        if (!plainStays)
            QVERIFY(QFile::remove(f.note("A")));

        NoteStore store;
        store.open(f.dir.path());
        QCOMPARE(history.versions("A").isEmpty(), wiped);
        QCOMPARE(QFileInfo::exists(history.folderOf("A")), !wiped);
        QCOMPARE(keep.readAll(), wiped ? QByteArray(15, '\0') : QByteArray("secret before\r\n"));
        // Other notes keep theirs.
        QCOMPARE(history.versions("B").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
