// A notes folder kept equal on two "machines" by a real sync engine: two
// syncthing instances on loopback (SyncPair), each syncing the notes folder
// of one side. First the harness alone, with quillmere-tool writing on both
// sides; then the running programs, one on each folder.
#include "sync_pair.h"

#include "test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Generous: syncthing rescans, hashes and pulls on a busy shared machine.
constexpr int SyncDeadline = 120000;

// Runs quillmere-tool to its end; its exit code, -1 when it hung or did not
// start (*err gets its stderr).
int runTool(const QStringList &args, QByteArray *err = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(QUILLMERE_TOOL), args);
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
        onA.start(QStringLiteral(QUILLMERE_TOOL), { "append", a, "Shopping", "milk" });
        onB.start(QStringLiteral(QUILLMERE_TOOL), { "append", b, "Ideas", "a kite" });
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
    // Each program runs under the X session (x_session.h: XSession, and a
    // QuillmereRun whose Settings.ini sets [Settings] NotesFolder= to
    // pair.path(0) or pair.path(1)); the pair is started as in the case
    // above. Cases to come here: note A edited on one side and note B on
    // the other; a note added on one side; the same note edited on both
    // sides at once. Within the deadline both folders hold every text typed
    // on either side, the lists agree, and a simultaneous edit shows as a
    // conflict note on both sides.
    void twoRunningPrograms() { QSKIP("needs the running programs' folder watching"); }
};

QTEST_GUILESS_MAIN(TestSync)
#include "test_sync.moc"
