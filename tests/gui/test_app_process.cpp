// The real program as a process: asked to end by the system, it closes the
// normal way and saves.
#include "build_paths.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/note_lock_steps.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Starts the program offscreen on a program folder and a data folder of the
// test's own.
bool startProgram(QProcess &app, const QString &home, const QString &data)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLMERE_HOME", home);
    env.insert("XDG_DATA_HOME", data);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    app.setProcessEnvironment(env);
    app.start(quillmereExe(), {});
    return app.waitForStarted(10000);
}

} // namespace

class TestAppProcess : public QObject
{
    Q_OBJECT

private slots:
    void endsCleanlyOnSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void endsCleanlyOnSignal()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        QTemporaryDir data;
        QProcess app;
        QVERIFY(startProgram(app, home.path(), data.path()));
        QVERIFY(waitFor([&] { return QFile::exists(home.filePath("Notes/Tabs.ini")); }, 20000));
        QVERIFY(!QFile::exists(home.filePath("Settings.ini")));

        ::kill(pid_t(app.processId()), signal);
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        // The close saves ran: the settings are written at exit only.
        QFile settings(home.filePath("Settings.ini"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("[WindowsProps]\r\n"));
    }

    // On a signal the program never waits on a message box: with nothing
    // writable the saves fail, are reported on standard error, and it ends.
    void signalWithNothingWritableEndsWithoutWaiting()
    {
        SmallTmpfs home("4m");
        if (!home.mounted())
            QSKIP(home.skipReason());
        QTemporaryDir data;
        QProcess app;
        QVERIFY(startProgram(app, home.path(), data.path()));
        QVERIFY(waitFor([&] { return QFile::exists(home.filePath("Notes/Tabs.ini")); }, 20000));
        QVERIFY(home.remount("ro"));

        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY2(app.waitForFinished(20000), "the program waited on something");
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(app.readAllStandardError().contains("Unable to write to"));
        QVERIFY(!QFile::exists(home.filePath("Settings.ini")));
    }

    // A note unlocked with autolock is locked again by the close a signal
    // runs: what is left on disk is its locked file, holding what was typed.
    void signalLocksANoteUnlockedWithAutolock()
    {
        QTemporaryDir home;
        writeFile(home.filePath("Notes/Tabs.ini"), "A\r\n");
        writeFile(home.filePath("Notes/A.txt"), "alpha\r\n");
        QVERIFY(lockNoteFiles(home.filePath("Notes"), "A", "pw").ok());
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        host.setProcessEnvironment(env);
        host.start(autolockHostExe(), { home.path() });
        QVERIFY(host.waitForStarted(10000));
        host.write("pw\n");
        host.closeWriteChannel();
        QByteArray out;
        QVERIFY(waitFor(
            [&] {
                out += host.readAllStandardOutput();
                return out.contains("unlocked") || host.state() == QProcess::NotRunning;
            },
            20000));
        QVERIFY2(out.contains("unlocked"), host.readAllStandardError().constData());
        // Plain while it is open.
        QVERIFY(QFile::exists(home.filePath("Notes/A.txt")));

        ::kill(pid_t(host.processId()), SIGTERM);
        QVERIFY(host.waitForFinished(20000));
        QCOMPARE(host.exitCode(), 0);
        QVERIFY(!QFile::exists(home.filePath("Notes/A.txt")));
        QTemporaryDir check;
        QVERIFY(unlockNoteFile(home.filePath("Notes/A.qmk"), check.filePath("A.txt"), "pw").ok());
        QCOMPARE(readFile(check.filePath("A.txt")), QByteArray("alpha typed\r\n"));
    }

    // Text kept by an earlier end is offered back once at the next start.
    void recoveryFileIsOfferedAtStart()
    {
        QTemporaryDir home;
        QTemporaryDir data;
        const QString kept = data.filePath("Quillmere/Recovery/Quillmere recovery 2026-01-02 030405.txt");
        writeFile(kept, "kept\r\n");
        QProcess app;
        QVERIFY(startProgram(app, home.path(), data.path()));
        const QString offered
            = data.filePath("Quillmere/Recovery/Offered/Quillmere recovery 2026-01-02 030405.txt");
        QVERIFY(waitFor([&] { return QFile::exists(offered); }, 20000));
        QVERIFY(!QFile::exists(kept));
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(readFile(offered), QByteArray("kept\r\n"));
    }

    // What a kill between a write and its rename left (the writer's file
    // under its target's name plus six letters) is gone after the next
    // start, in each folder the program writes to; one that held a note's
    // plain text was overwritten with zeros first.
    void leftoversOfAKillAreRemovedAtStart_data()
    {
        QTest::addColumn<QString>("folder"); // "home" or "data"
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("zeroed");
        QTest::newRow("the settings") << "home"
                                      << "Settings.ini.aBcDeF" << false;
        QTest::newRow("a note") << "home"
                                << "Notes/Note.txt.QwErTy" << true;
        QTest::newRow("a locked note") << "home"
                                       << "Notes/Note.qmk.ZxCvBn" << false;
        QTest::newRow("a recovery file")
            << "data"
            << "Quillmere/Recovery/Quillmere recovery 2026-01-02 030405.txt.PoIuYt" << true;
    }
    void leftoversOfAKillAreRemovedAtStart()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(bool, zeroed);
        QTemporaryDir home;
        QTemporaryDir data;
        const QString path = QDir(folder == "home" ? home.path() : data.path()).filePath(file);
        const QByteArray content = "text being saved\r\n";
        writeFile(path, content);
        // The same bytes on disk, to see what became of them.
        const QString evidence = home.filePath("evidence");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(evidence).constData()), 0);
        QProcess app;
        QVERIFY(startProgram(app, home.path(), data.path()));
        QVERIFY(waitFor([&] { return QFile::exists(home.filePath("Notes/Tabs.ini")); }, 20000));
        QVERIFY(waitFor([&] { return !QFile::exists(path); }, 20000));
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(readFile(evidence), zeroed ? QByteArray(content.size(), '\0') : content);
    }

    // Others cannot read what the program makes: its folders are 0700 and
    // its files 0600.
    void whatItMakesIsPrivate()
    {
        QTemporaryDir top;
        const QString home = top.filePath("Quillmere");
        QTemporaryDir data;
        QProcess app;
        QVERIFY(startProgram(app, home, data.path()));
        QVERIFY(waitFor([&] { return QFile::exists(home + "/Notes/Tabs.ini"); }, 20000));
        ::kill(pid_t(app.processId()), SIGTERM);
        QVERIFY(app.waitForFinished(20000));
        const auto mode = [](const QString &p) {
            struct stat st;
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        QCOMPARE(mode(home), 0700);
        QCOMPARE(mode(home + "/Notes"), 0700);
        QCOMPARE(mode(home + "/Notes/Tabs.ini"), 0600);
        QCOMPARE(mode(home + "/Settings.ini"), 0600);
    }
};

QTEST_GUILESS_MAIN(TestAppProcess)
#include "test_app_process.moc"
