// quillmere-tool, run as a program: its commands, exit statuses and messages.
#include "build_paths.h"
#include "core/exchange/data_file.h"
#include "core/exchange/note_exchange.h"
#include "core/locking/locked_note_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include "test_files.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run runTool(const QStringList &args, const QByteArray &input = {}, const QString &workDir = {})
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(quillmereTool(), args);
    Run r;
    if (!p.waitForStarted(30000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill(); // only the process started here
        p.waitForFinished(5000);
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Runs the tool on a pseudo-terminal, as someone typing: each line of input
// is sent once the terminal output shows the text before it.
Run runOnTerminal(const QStringList &args, const QList<QPair<QByteArray, QByteArray>> &dialogue)
{
    Run r;
    QList<QByteArray> argBytes { quillmereTool().toLocal8Bit() };
    for (const QString &a : args)
        argBytes.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return r;
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    QByteArray seen;
    // Reads what the terminal shows until it holds `wanted` (or the end).
    const auto readUntil = [&](const QByteArray &wanted) {
        QDeadlineTimer deadline(30000);
        while (wanted.isEmpty() || !seen.contains(wanted)) {
            pollfd p { master, POLLIN, 0 };
            if (poll(&p, 1, int(deadline.remainingTime())) <= 0)
                return false;
            char buffer[256];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                return wanted.isEmpty(); // the tool ended
            seen.append(buffer, n);
        }
        return true;
    };
    for (const auto &[prompt, line] : dialogue) {
        if (!readUntil(prompt))
            break;
        (void)!write(master, line.constData(), size_t(line.size()));
    }
    readUntil({});
    close(master);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    r.out = seen; // stdout and stderr are the one terminal
    return r;
}

// Every file below a folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readFile(QDir(folder).filePath(name)));
    return files;
}

} // namespace

class TestTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::exists(quillmereTool()));
        // A notes folder, a locked file and a data file shared by the tests.
        QVERIFY(QDir(m_dir.path()).mkpath("Notes"));
        writeFile(path("Notes/Tabs.ini"), "Plain\r\nSecret\r\nEmpty\r\n");
        writeFile(path("Notes/Plain.txt"), "plain text\r\n");
        writeFile(path("Notes/Secret.txt"), "secret text");
        QVERIFY(lockNoteFile(path("Notes/Secret.txt"), path("Notes/Secret.qmk"), "pw").ok());
        QFile::remove(path("Notes/Secret.txt"));
        writeFile(path("note.txt"), "line one\nline two");
        QVERIFY(lockNoteFile(path("note.txt"), path("note.qmk"), "pw").ok());
        QVERIFY(exportNoteFiles(path("all.qmx"), path("Notes"), { "Plain", "Secret", "Empty" }).ok());
        writeFile(path("junk.qmx"), QByteArray(300, 'j'));
        writeFile(path("short.qmk"), QByteArray(15, 's'));
        writeFile(path("short.qmx"), QByteArray(40, 's'));
        writeFile(path("empty.qmx"), QByteArray());
        writeFile(path("unlocked.txt"), "QMLOCKED\r\nwas locked once, Gr\xc3\xbc\xc3\x9f\xc3\xa9\r\n");
        QVERIFY(QFile::link(path("note.txt"), path("link.txt")));
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("mentions");
        QTest::newRow("general") << QStringList { "--help" } << QByteArray("extract FILE.qmx NAME OUT");
        QTest::newRow("lock") << QStringList { "lock", "--help" } << QByteArray("standard input");
        QTest::newRow("unlock") << QStringList { "unlock", "-h" } << QByteArray("wrong password");
        QTest::newRow("export") << QStringList { "export", "--help" } << QByteArray("Tabs.ini");
        QTest::newRow("list") << QStringList { "list", "x", "--help" } << QByteArray("locked");
        QTest::newRow("extract") << QStringList { "extract", "--help" } << QByteArray("content");
    }
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, mentions);
        const Run r = runTool(args);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.toLower().contains(mentions.toLower()), r.out.constData());
        QVERIFY(r.err.isEmpty());
    }

    // Every failure is one line on stderr and a non-zero status; nothing is
    // written where the command failed.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("notCreated");
        QTest::newRow("no command") << QStringList {} << QByteArray() << 2 << QByteArray("no command") << "";
        QTest::newRow("unknown command")
            << QStringList { "shred" } << QByteArray() << 2 << QByteArray("unknown command") << "";
        QTest::newRow("too few arguments")
            << QStringList { "lock", "note.txt" } << QByteArray("pw\n") << 2 << QByteArray("usage") << "";
        QTest::newRow("too many arguments")
            << QStringList { "list", "all.qmx", "more" } << QByteArray() << 2 << QByteArray("usage") << "";
        QTest::newRow("wrong password")
            << QStringList { "unlock", "note.qmk", "out.txt" } << QByteArray("Pw\n") << 1
            << QByteArray("wrong password") << "out.txt";
        QTest::newRow("no password") << QStringList { "lock", "note.txt", "out.qmk" } << QByteArray() << 1
                                     << QByteArray("no password") << "out.qmk";
        QTest::newRow("empty password") << QStringList { "lock", "note.txt", "out.qmk" } << QByteArray("\n")
                                        << 1 << QByteArray("empty") << "out.qmk";
        QTest::newRow("missing plain file") << QStringList { "lock", "none.txt", "out.qmk" }
                                            << QByteArray("pw\n") << 1 << QByteArray("none.txt") << "out.qmk";
        QTest::newRow("locked file too short")
            << QStringList { "unlock", "short.qmk", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("shorter than 16") << "out.txt";
        QTest::newRow("export without Tabs.ini") << QStringList { "export", ".", "out.qmx" } << QByteArray()
                                                 << 1 << QByteArray("Tabs.ini") << "out.qmx";
        QTest::newRow("export of an unknown note") << QStringList { "export", "Notes", "out.qmx", "Nope" }
                                                   << QByteArray() << 1 << QByteArray("Nope") << "out.qmx";
        QTest::newRow("export into a foreign file")
            << QStringList { "export", "Notes", "junk.qmx" } << QByteArray() << 1
            << QByteArray("Invalid file format.") << "";
        QTest::newRow("list a missing file")
            << QStringList { "list", "none.qmx" } << QByteArray() << 1 << QByteArray("none.qmx") << "";
        QTest::newRow("list a foreign file") << QStringList { "list", "junk.qmx" } << QByteArray() << 1
                                             << QByteArray("Invalid file format.") << "";
        QTest::newRow("list a file shorter than a record")
            << QStringList { "list", "short.qmx" } << QByteArray() << 1 << QByteArray("Invalid file format.")
            << "";
        QTest::newRow("list an empty file") << QStringList { "list", "empty.qmx" } << QByteArray() << 1
                                            << QByteArray("Invalid file format.") << "";
        QTest::newRow("unlock a plain note")
            << QStringList { "unlock", "note.txt", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("note.txt is not a locked note") << "out.txt";
        QTest::newRow("unlock an unlocked note")
            << QStringList { "unlock", "unlocked.txt", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("not a locked note") << "out.txt";
        QTest::newRow("lock into itself") << QStringList { "lock", "note.txt", "note.txt" }
                                          << QByteArray("pw\n") << 1 << QByteArray("same file") << "";
        QTest::newRow("lock into itself through a link")
            << QStringList { "lock", "note.txt", "link.txt" } << QByteArray("pw\n") << 1
            << QByteArray("same file") << "";
        QTest::newRow("unlock into itself, spelt otherwise")
            << QStringList { "unlock", "note.qmk",
                   "../" + QFileInfo(m_dir.path()).fileName() + "/./note.qmk" }
            << QByteArray("pw\n") << 1 << QByteArray("same file") << "";
        QTest::newRow("extract into the data file")
            << QStringList { "extract", "all.qmx", "Plain", "./all.qmx" } << QByteArray() << 1
            << QByteArray("same file") << "";
        QTest::newRow("extract an unknown note") << QStringList { "extract", "all.qmx", "Nope", "out.txt" }
                                                 << QByteArray() << 1 << QByteArray("Nope") << "out.txt";
        QTest::newRow("extract a note without content")
            << QStringList { "extract", "all.qmx", "Empty", "out.txt" } << QByteArray() << 1
            << QByteArray("no content") << "out.txt";
        QTest::newRow("extract from a foreign file")
            << QStringList { "extract", "junk.qmx", "A", "out.txt" } << QByteArray() << 1
            << QByteArray("Invalid file format.") << "out.txt";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        QFETCH(QString, notCreated);
        const auto before = snapshot(m_dir.path());
        const auto notesBefore = snapshot(path("Notes"));
        const Run r = runTool(args, input, m_dir.path());
        QCOMPARE(r.status, status);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        if (!notCreated.isEmpty())
            QVERIFY(!QFile::exists(path(notCreated)));
        QCOMPARE(snapshot(m_dir.path()), before);
        QCOMPARE(snapshot(path("Notes")), notesBefore);
    }

    void lockAndUnlock_data()
    {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QByteArray>("passwordLine");
        QTest::addColumn<QString>("password"); // what the line means
        QTest::addColumn<QByteArray>("unlocked");
        QTest::newRow("LF after the password")
            << QByteArray("a\nb") << QByteArray("s3cret\n") << QString("s3cret") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR LF after the password")
            << QByteArray("x") << QByteArray("s3cret\r\n") << QString("s3cret") << QByteArray("x\r\n");
        QTest::newRow("no line break, blanks kept")
            << QByteArray() << QByteArray(" two words ") << QString(" two words ") << QByteArray();
        QTest::newRow("UTF-8 line") << QByteArray("x") << QByteArray("Passw\xc3\xb6rt\n")
                                    << QString::fromUtf8("Passwört") << QByteArray("x\r\n");
        QTest::newRow("Windows-1252 line: the same password")
            << QByteArray("x") << QByteArray("Passw\xf6rt\n") << QString::fromUtf8("Passwört")
            << QByteArray("x\r\n");
    }
    void lockAndUnlock()
    {
        QFETCH(QByteArray, note);
        QFETCH(QByteArray, passwordLine);
        QFETCH(QString, password);
        QFETCH(QByteArray, unlocked);
        QTemporaryDir dir;
        writeFile(dir.filePath("in.txt"), note);
        Run r = runTool({ "lock", dir.filePath("in.txt"), dir.filePath("n.qmk") }, passwordLine);
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.isEmpty() && r.err.isEmpty());
        QCOMPARE(readFile(dir.filePath("in.txt")), note);
        // The library unlocks what the tool locked, with the line's text.
        QVERIFY(unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("lib.txt"), password).ok());
        QCOMPARE(readFile(dir.filePath("lib.txt")), unlocked);

        r = runTool({ "unlock", dir.filePath("n.qmk"), dir.filePath("out.txt") }, passwordLine);
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.isEmpty() && r.err.isEmpty());
        QCOMPARE(readFile(dir.filePath("out.txt")), unlocked);
        QVERIFY(QFile::exists(dir.filePath("n.qmk")));
    }

    void version()
    {
        const Run r = runTool({ "--version" });
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("quillmere-tool " QM_VERSION "\n"));
        QVERIFY(r.err.isEmpty());
    }

    // Typed on a terminal, a new password is asked twice; a typing error
    // locks nothing. Unlocking asks once.
    void passwordOnATerminal_data()
    {
        QTest::addColumn<bool>("locking");
        QTest::addColumn<QByteArray>("again"); // the second line typed; empty: none asked
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("lock, both the same") << true << QByteArray("Typed1\n") << 0 << QByteArray();
        QTest::newRow("lock, a typing error")
            << true << QByteArray("Typed2\n") << 1 << QByteArray("passwords do not match");
        QTest::newRow("unlock asks once") << false << QByteArray() << 0 << QByteArray();
    }
    void passwordOnATerminal()
    {
        QFETCH(bool, locking);
        QFETCH(QByteArray, again);
        QFETCH(int, status);
        QFETCH(QByteArray, shown);
        QTemporaryDir dir;
        writeFile(dir.filePath("in.txt"), "typed note");
        if (!locking)
            QVERIFY(lockNoteFile(dir.filePath("in.txt"), dir.filePath("in.qmk"), "Typed1").ok());
        const QString in = dir.filePath(locking ? "in.txt" : "in.qmk");
        const QString out = dir.filePath(locking ? "out.qmk" : "out.txt");
        QList<QPair<QByteArray, QByteArray>> dialogue { { "Password: ", "Typed1\n" } };
        if (!again.isEmpty())
            dialogue.append({ "again: ", again });
        const Run r = runOnTerminal({ locking ? "lock" : "unlock", in, out }, dialogue);
        QCOMPARE(r.status, status);
        QVERIFY2(r.out.contains(shown), r.out.constData());
        QVERIFY2(!r.out.contains("Typed"), r.out.constData()); // echo was off
        QCOMPARE(r.out.contains("again"), locking);
        QCOMPARE(QFile::exists(out), status == 0);
        if (locking && status == 0)
            QVERIFY(unlockNoteFile(out, dir.filePath("check.txt"), "Typed1").ok());
    }

    void passwordNeverShows()
    {
        const Run r = runTool({ "unlock", path("note.qmk"), path("never.txt") }, "VeryPrivate1\n");
        QCOMPARE(r.status, 1);
        QVERIFY(!r.err.contains("VeryPrivate1"));
        QVERIFY(!r.out.contains("VeryPrivate1"));
    }

    // While the tool waits for a password, the process can no longer be
    // dumped: its limit for core files is 0.
    void noCoreDumpWhileAPasswordIsRead_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("lock") << "lock";
        QTest::newRow("unlock") << "unlock";
    }
    void noCoreDumpWhileAPasswordIsRead()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QString in = command == "lock" ? path("note.txt") : path("note.qmk");
        QProcess p;
        p.start(quillmereTool(), { command, in, dir.filePath("out") });
        QVERIFY(p.waitForStarted(30000));
        const auto stop = qScopeGuard([&] {
            p.closeWriteChannel();
            if (!p.waitForFinished(30000)) {
                p.kill(); // only the process started here
                p.waitForFinished(5000);
            }
        });
        const QString limits = QStringLiteral("/proc/%1/limits").arg(p.processId());
        QByteArray coreLine;
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            coreLine.clear();
            for (const QByteArray &line : readFile(limits).split('\n'))
                if (line.startsWith("Max core file size"))
                    coreLine = line.simplified();
            if (coreLine == "Max core file size 0 0 bytes")
                break;
            QThread::msleep(20);
        }
        QCOMPARE(coreLine, QByteArray("Max core file size 0 0 bytes"));
        p.write("pw\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
    }

    void exportAndList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("listed"); // name and kind of each line
        QTest::newRow("all notes of Tabs.ini")
            << QStringList {} << QList<QByteArray> { "Plain\tplain", "Secret\tlocked", "Empty\tplain" };
        QTest::newRow("chosen, in list order, names folded")
            << QStringList { "secret", "PLAIN" } << QList<QByteArray> { "Plain\tplain", "Secret\tlocked" };
    }
    void exportAndList()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, listed);
        QTemporaryDir dir;
        const auto notesBefore = snapshot(path("Notes"));
        Run r = runTool(QStringList { "export", path("Notes"), dir.filePath("x.qmx") } + names);
        QCOMPARE(r.status, 0);
        QCOMPARE(snapshot(path("Notes")), notesBefore);
        r = runTool({ "list", dir.filePath("x.qmx") });
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        QCOMPARE(lines.size(), listed.size());
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].startsWith(listed[i] + '\t'), lines[i].constData());
            const QByteArray time = lines[i].split('\t').value(2);
            if (listed[i].startsWith("Empty"))
                QCOMPARE(time, QByteArray("-"));
            else
                QVERIFY2(QDateTime::fromString(QString::fromLatin1(time), "yyyy-MM-dd hh:mm:ss").isValid(),
                    time.constData());
        }
    }

    // Lines of Tabs.ini that lead out of the notes folder name no note: the
    // export skips them, says so, and reads nothing outside the folder.
    void exportSkipsNamesOutsideTheFolder_data()
    {
        QTest::addColumn<QString>("line"); // "<top>": the folder above Notes
        QTest::newRow("up a folder") << "../Outside";
        QTest::newRow("up, then down again") << "../Notes/../Outside";
        QTest::newRow("absolute") << "<top>/Outside";
        QTest::newRow("up a folder, backslashes") << "..\\Outside";
    }
    void exportSkipsNamesOutsideTheFolder()
    {
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QDir top(dir.path());
        line.replace("<top>", dir.path());
        writeFile(top.filePath("Outside.txt"), "not exported");
        writeFile(top.filePath("Notes/A.txt"), "a");
        writeFile(top.filePath("Notes/Tabs.ini"), ("A\r\n" + line + "\r\n").toUtf8());
        Run r = runTool({ "export", top.filePath("Notes"), top.filePath("x.qmx") });
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains(("skipped \"" + line + "\"").toUtf8()), r.err.constData());
        r = runTool({ "list", top.filePath("x.qmx") });
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.split('\t').value(0), QByteArray("A"));
        QCOMPARE(r.out.count('\n'), 1);
        // Nor is the name in the file under any spelling.
        r = runTool({ "extract", top.filePath("x.qmx"), line, top.filePath("out") });
        QCOMPARE(r.status, 1);
        QVERIFY(!QFile::exists(top.filePath("out")));
    }

    // A data file the export made, damaged: cut at the start, the middle of
    // the header and the middle of the value of every record, and at their
    // ends; a record that declares more bytes than the file holds; a header
    // that is not one. Neither list nor extract passes it off as whole.
    void damagedDataFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray whole = readFile(path("all.qmx"));
        QList<qsizetype> cuts;
        qsizetype pos = 0;
        while (pos < whole.size()) {
            QByteArray h = whole.mid(pos, 80);
            ScrambledFile::Scramble(h.data(), h.size(), kDefaultDataFileKey);
            const qint32 length = qFromLittleEndian<qint32>(h.constData() + 76);
            cuts << pos << pos + 40 << pos + 80 + length / 2;
            if (pos == 0) {
                QByteArray tooLong = whole;
                qToLittleEndian<qint32>(0x7fffffff, h.data() + 76);
                ScrambledFile::Scramble(h.data(), h.size(), kDefaultDataFileKey);
                tooLong.replace(0, 80, h);
                QTest::newRow("first record declares 2 GB") << tooLong;
            }
            pos += 80 + length;
        }
        QCOMPARE(pos, whole.size());
        for (const qsizetype cut : cuts)
            QTest::addRow("cut at %d", int(cut)) << whole.left(cut);
        QByteArray flipped = whole;
        flipped[1] = char(flipped[1] ^ 1);
        QTest::newRow("magic flipped") << flipped;
    }
    void damagedDataFiles()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString qmx = dir.filePath("d.qmx");
        writeFile(qmx, content);
        Run r = runTool({ "list", qmx });
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("Invalid file format."), r.err.constData());
        for (const char *name : { "Plain", "Secret" }) {
            r = runTool({ "extract", qmx, name, dir.filePath("out") });
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains("Invalid file format."), r.err.constData());
            QVERIFY(!QFile::exists(dir.filePath("out")));
        }
        QCOMPARE(readFile(qmx), content);
    }

    void extractGivesTheExportedBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::newRow("plain note") << "Plain"
                                    << "Notes/Plain.txt";
        QTest::newRow("locked note, other case") << "SECRET"
                                                 << "Notes/Secret.qmk";
    }
    void extractGivesTheExportedBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QTemporaryDir dir;
        const Run r = runTool({ "extract", path("all.qmx"), name, dir.filePath("out") });
        QCOMPARE(r.status, 0);
        QCOMPARE(readFile(dir.filePath("out")), readFile(path(source)));
    }
};

QTEST_GUILESS_MAIN(TestTool)
#include "test_tool.moc"
