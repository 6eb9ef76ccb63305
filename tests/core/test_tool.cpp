// quillmere-tool, run as a program: its commands, exit statuses and messages.
#include "build_paths.h"
#include "core/exchange/data_file.h"
#include "core/exchange/note_exchange.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/strong_locked_file.h"

#include <QDir>
#include <QDirIterator>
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

// Holds the result of one run of the tool. The status stays -1 when the tool did not start, ran
// too long or did not exit normally, so any comparison with a real status then fails.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool as a child process, in workDir when one is given so that relative paths in args
// resolve there. It then feeds in the input and closes standard input, so a read of the password
// ends instead of waiting.
Run runTool(const QStringList &args, const QByteArray &input = {}, const QString &workDir = {})
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(quillmereTool(), args);
    Run r;
    // A tool that does not start within 30 seconds gives the default Run, with status -1 and no
    // output.
    if (!p.waitForStarted(30000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    // A tool still running after 60 seconds is killed so the test does not hang, and the run
    // counts as failed with status -1.
    if (!p.waitForFinished(60000)) {
        p.kill(); // only the process started here
        p.waitForFinished(5000);
        return r;
    }
    // A run that ended by a crash is reported as -1, not as its exit code.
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
    // argv holds pointers into the data of argBytes, so argBytes must stay alive until execv. The
    // first entry is the tool's path.
    QList<QByteArray> argBytes { quillmereTool().toLocal8Bit() };
    for (const QString &a : args)
        argBytes.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int master = -1;
    // forkpty gives the child a new pseudo-terminal as its standard input, output and error, so
    // the tool sees a terminal. master is the parent's end of it.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return r;
    // In the child, execv replaces the process with the tool. _exit(127) runs only if that failed,
    // and it skips the parent's cleanup in the copied process.
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Holds everything the terminal has shown so far. The prompts are searched for in it, and it
    // becomes the run's output.
    QByteArray seen;
    // Reads what the terminal shows until it holds `wanted` (or the end).
    const auto readUntil = [&](const QByteArray &wanted) {
        QDeadlineTimer deadline(30000);
        // An empty wanted is never found, so the loop reads until the tool ends or the deadline
        // passes.
        while (wanted.isEmpty() || !seen.contains(wanted)) {
            pollfd p { master, POLLIN, 0 };
            // Each poll waits for what remains of the 30-second deadline. A timeout or an error
            // returns false, which stops the dialogue.
            if (poll(&p, 1, int(deadline.remainingTime())) <= 0)
                return false;
            char buffer[256];
            const ssize_t n = read(master, buffer, sizeof buffer);
            // A read of 0 bytes or an error means the terminal has nothing more to give. That
            // counts as success only when reading to the end.
            if (n <= 0)
                return wanted.isEmpty(); // the tool ended
            seen.append(buffer, n);
        }
        return true;
    };
    // Each answer is sent only once its prompt has appeared, after the tool has turned echo off.
    // If a prompt never comes, the remaining answers are not sent.
    for (const auto &[prompt, line] : dialogue) {
        if (!readUntil(prompt))
            break;
        (void)!write(master, line.constData(), size_t(line.size()));
    }
    // Reads the rest, up to the tool's end or 30 seconds, so messages printed after the last
    // answer end up in seen.
    readUntil({});
    close(master);
    int status = 0;
    // The status is set only when the child exited normally; a child ended by a signal leaves -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    r.out = seen; // stdout and stderr are the one terminal
    return r;
}

// Every file below a folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Covers only the folder's own files, hidden ones included, not its subfolders. The map is
    // ordered by name, so two snapshots compare equal only when the same files hold the same
    // bytes.
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readFile(QDir(folder).filePath(name)));
    return files;
}

// Every file below a folder, hidden ones and those in subfolders too, by
// relative path: a notes folder with its history.
QMap<QString, QByteArray> treeSnapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Subdirectories takes in the .history folders, and System adds special files that QDir::Files
    // alone leaves out.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

// The bytes of the note's versions in its history, newest first by name.
QList<QByteArray> versionsOf(const QString &notes, const QString &name)
{
    // A note's history is the folder .history/<name> inside the notes folder. A note without one
    // gives an empty list.
    QList<QByteArray> versions;
    const QDir folder(notes + "/.history/" + name);
    for (const QString &file : folder.entryList(QDir::Files, QDir::Name | QDir::Reversed))
        versions.append(readFile(folder.filePath(file)));
    return versions;
}

} // namespace

// Runs the built tool as a separate process for each case and checks its status, both output
// streams and the files it leaves behind. m_dir holds fixtures shared by the whole class; tests
// that write make their own QTemporaryDir.
class TestTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the path of a fixture in the shared folder; names with a subfolder such as
    // "Notes/Plain.txt" work too.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // If initTestCase fails, Qt Test runs none of the other slots, so a missing tool stops
        // everything here with one clear failure.
        QVERIFY(QFile::exists(quillmereTool()));
        // A notes folder, a locked file and a data file shared by the tests.
        QVERIFY(QDir(m_dir.path()).mkpath("Notes"));
        // Tabs.ini lists three notes. Plain has a text file, Secret has only a locked file once
        // its text file is removed below, and Empty has no file at all, which later rows rely on.
        writeFile(path("Notes/Tabs.ini"), "Plain\r\nSecret\r\nEmpty\r\n");
        writeFile(path("Notes/Plain.txt"), "plain text\r\n");
        writeFile(path("Notes/Secret.txt"), "secret text");
        // Secret exists only in locked form, so list must report it as locked and extract must
        // give the locked bytes.
        QVERIFY(lockNoteFile(path("Notes/Secret.txt"), path("Notes/Secret.qmk"), "pw").ok());
        QFile::remove(path("Notes/Secret.txt"));
        // note.txt has an LF break and no last break. Locked with "pw" into note.qmk, it is the
        // source of most unlock and relock cases.
        writeFile(path("note.txt"), "line one\nline two");
        QVERIFY(lockNoteFile(path("note.txt"), path("note.qmk"), "pw").ok());
        // all.qmx is the data file that list, extract and the damaged-file cases read.
        QVERIFY(exportNoteFiles(path("all.qmx"), path("Notes"), { "Plain", "Secret", "Empty" }).ok());
        // junk.qmx holds 300 bytes of one letter: enough to be read, but not a data file.
        writeFile(path("junk.qmx"), QByteArray(300, 'j'));
        // short.qmk, head.qmk and cut.qmk are prefixes of a locked file, 15, 16 and 20 bytes long,
        // and each must be reported as damaged rather than as a wrong password.
        writeFile(path("short.qmk"), QByteArray(15, 's'));
        // Salt and IV and a part of the first block: no password opens it.
        writeFile(path("cut.qmk"), readFile(path("note.qmk")).left(20));
        writeFile(path("head.qmk"), readFile(path("note.qmk")).left(16));
        // A strong file (at the cheapest cost, which it records) with one
        // byte of its text changed.
        QVERIFY(lockNoteBytesStrong("strong text", path("damaged.qmk"), "pw", { 64, 1, 1 }).ok());
        QByteArray damaged = readFile(path("damaged.qmk"));
        // One bit of the fourth byte after the strong header is flipped. The header stays intact,
        // so the file still reads as strong, and only the contents can fail.
        damaged[kStrongHeaderSize + 3] = char(damaged[kStrongHeaderSize + 3] ^ 1);
        writeFile(path("damaged.qmk"), damaged);
        // short.qmx holds 40 bytes and empty.qmx none; list must reject both as invalid.
        writeFile(path("short.qmx"), QByteArray(40, 's'));
        writeFile(path("empty.qmx"), QByteArray());
        // unlocked.txt begins with a QMLOCKED line yet is plain text, and unlock must still call
        // it not a locked note.
        writeFile(path("unlocked.txt"), "QMLOCKED\r\nwas locked once, Gr\xc3\xbc\xc3\x9f\xc3\xa9\r\n");
        // link.txt is a symbolic link to note.txt, for the check that writing to the input under
        // another name is refused.
        QVERIFY(QFile::link(path("note.txt"), path("link.txt")));
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("mentions");
        // Help goes to stdout with status 0 and nothing on stderr. Each row names a phrase the
        // help text must contain, compared without regard to case.
        QTest::newRow("general") << QStringList { "--help" } << QByteArray("extract FILE.qmx NAME OUT");
        QTest::newRow("lock") << QStringList { "lock", "--help" } << QByteArray("standard input");
        QTest::newRow("unlock") << QStringList { "unlock", "-h" } << QByteArray("wrong password");
        QTest::newRow("relock") << QStringList { "relock", "--help" } << QByteArray("--strong");
        QTest::newRow("export") << QStringList { "export", "--help" } << QByteArray("Tabs.ini");
        // --help after other arguments still gives help, not a usage error.
        QTest::newRow("list") << QStringList { "list", "x", "--help" } << QByteArray("locked");
        QTest::newRow("extract") << QStringList { "extract", "--help" } << QByteArray("content");
        QTest::newRow("append") << QStringList { "append", "--help" } << QByteArray("standard input");
        QTest::newRow("import") << QStringList { "import", "--help" } << QByteArray("--overwrite");
    }
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, mentions);
        const Run r = runTool(args);
        QCOMPARE(r.status, 0);
        // On failure the output is printed, which shows what text was there instead.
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
        // Status 2 means a wrong command line: no command, an unknown one, a wrong number of
        // arguments, or an option the command does not take. Status 1 means a well-formed command
        // failed.
        QTest::newRow("no command") << QStringList {} << QByteArray() << 2 << QByteArray("no command") << "";
        QTest::newRow("unknown command")
            << QStringList { "shred" } << QByteArray() << 2 << QByteArray("unknown command") << "";
        QTest::newRow("too few arguments")
            << QStringList { "lock", "note.txt" } << QByteArray("pw\n") << 2 << QByteArray("usage") << "";
        QTest::newRow("too many arguments")
            << QStringList { "list", "all.qmx", "more" } << QByteArray() << 2 << QByteArray("usage") << "";
        // This password differs from the right one only in the case of one letter, so passwords
        // are compared exactly.
        QTest::newRow("wrong password")
            << QStringList { "unlock", "note.qmk", "out.txt" } << QByteArray("Pw\n") << 1
            << QByteArray("wrong password") << "out.txt";
        // No input at all counts as no password, since runTool closes standard input at once. A
        // lone line break is an empty password. Both refuse to lock.
        QTest::newRow("no password") << QStringList { "lock", "note.txt", "out.qmk" } << QByteArray() << 1
                                     << QByteArray("no password") << "out.qmk";
        QTest::newRow("empty password") << QStringList { "lock", "note.txt", "out.qmk" } << QByteArray("\n")
                                        << 1 << QByteArray("empty") << "out.qmk";
        QTest::newRow("missing plain file") << QStringList { "lock", "none.txt", "out.qmk" }
                                            << QByteArray("pw\n") << 1 << QByteArray("none.txt") << "out.qmk";
        QTest::newRow("locked file too short")
            << QStringList { "unlock", "short.qmk", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("short.qmk is damaged") << "out.txt";
        // The whole message is checked here, byte count included, so this file's length falls on
        // the too-short side of the limit.
        QTest::newRow("locked file of salt and IV only")
            << QStringList { "unlock", "head.qmk", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("head.qmk is damaged: it is too short to be a locked note (16 bytes)") << "out.txt";
        QTest::newRow("locked file cut in its first block")
            << QStringList { "unlock", "cut.qmk", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("cut.qmk is damaged") << "out.txt";
        // The message gives the path as typed and the system's reason. notCreated "none" checks
        // that the missing folder was not created.
        QTest::newRow("unlock into a missing folder")
            << QStringList { "unlock", "note.qmk", "none/out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("Unable to write to none/out.txt: No such file or directory") << "none";
        QTest::newRow("extract into a missing folder")
            << QStringList { "extract", "all.qmx", "Plain", "none/out.txt" } << QByteArray() << 1
            << QByteArray("Unable to write to none/out.txt: No such file or directory") << "none";
        QTest::newRow("export into a missing folder")
            << QStringList { "export", "Notes", "none/out.qmx" } << QByteArray() << 1
            << QByteArray("Unable to write to none/out.qmx: No such file or directory") << "none";
        QTest::newRow("export from a folder without Tabs.ini, with the reason")
            << QStringList { "export", "none", "out.qmx" } << QByteArray() << 1
            << QByteArray("Unable to read none/Tabs.ini: No such file or directory") << "out.qmx";
        // "." is m_dir, which holds no Tabs.ini of its own.
        QTest::newRow("export without Tabs.ini") << QStringList { "export", ".", "out.qmx" } << QByteArray()
                                                 << 1 << QByteArray("Tabs.ini") << "out.qmx";
        QTest::newRow("export of an unknown note") << QStringList { "export", "Notes", "out.qmx", "Nope" }
                                                   << QByteArray() << 1 << QByteArray("Nope") << "out.qmx";
        // Exporting over a file that is not a data file is refused, and the snapshot shows
        // junk.qmx keeps its bytes.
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
        // Unlocking a file that is not locked is refused by name, and no output appears.
        QTest::newRow("unlock a plain note")
            << QStringList { "unlock", "note.txt", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("note.txt is not a locked note") << "out.txt";
        QTest::newRow("unlock an unlocked note")
            << QStringList { "unlock", "unlocked.txt", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("not a locked note") << "out.txt";
        // An output that is the input is refused by the file it leads to: the same name, a
        // symbolic link, or a path that leaves the folder and comes back. The input stays as it
        // was.
        QTest::newRow("lock into itself") << QStringList { "lock", "note.txt", "note.txt" }
                                          << QByteArray("pw\n") << 1 << QByteArray("same file") << "";
        QTest::newRow("lock into itself through a link")
            << QStringList { "lock", "note.txt", "link.txt" } << QByteArray("pw\n") << 1
            << QByteArray("same file") << "";
        // The path goes up out of m_dir, back in by its folder name and through "."; since runTool
        // runs in m_dir, it names note.qmk itself.
        QTest::newRow("unlock into itself, spelt otherwise")
            << QStringList { "unlock", "note.qmk",
                   "../" + QFileInfo(m_dir.path()).fileName() + "/./note.qmk" }
            << QByteArray("pw\n") << 1 << QByteArray("same file") << "";
        // extract refuses to write over the data file it is reading.
        QTest::newRow("extract into the data file")
            << QStringList { "extract", "all.qmx", "Plain", "./all.qmx" } << QByteArray() << 1
            << QByteArray("same file") << "";
        // A strong file with one changed byte gives the damaged message, not a wrong password, for
        // unlock and for relock alike.
        QTest::newRow("unlock a damaged strong file")
            << QStringList { "unlock", "damaged.qmk", "out.txt" } << QByteArray("pw\n") << 1
            << QByteArray("damaged.qmk: The locked note is damaged.") << "out.txt";
        QTest::newRow("relock a damaged strong file")
            << QStringList { "relock", "--strong", "damaged.qmk", "out.qmk" } << QByteArray("pw\n") << 1
            << QByteArray("The locked note is damaged.") << "out.qmk";
        // relock checks the password of its input as unlock does, and writes nothing when it is
        // wrong.
        QTest::newRow("relock with a wrong password")
            << QStringList { "relock", "--strong", "note.qmk", "out.qmk" } << QByteArray("Pw\n") << 1
            << QByteArray("wrong password") << "out.qmk";
        QTest::newRow("relock a plain note")
            << QStringList { "relock", "note.txt", "out.qmk" } << QByteArray("pw\n") << 1
            << QByteArray("not a locked note") << "out.qmk";
        QTest::newRow("relock into itself") << QStringList { "relock", "--strong", "note.qmk", "note.qmk" }
                                            << QByteArray("pw\n") << 1 << QByteArray("same file") << "";
        // --strong belongs to lock and relock; unlock rejects it as a usage error with status 2.
        QTest::newRow("unlock takes no --strong")
            << QStringList { "unlock", "--strong", "note.qmk", "out.txt" } << QByteArray("pw\n") << 2
            << QByteArray("usage") << "out.txt";
        QTest::newRow("extract an unknown note") << QStringList { "extract", "all.qmx", "Nope", "out.txt" }
                                                 << QByteArray() << 1 << QByteArray("Nope") << "out.txt";
        // Empty is listed in Tabs.ini but had no file at export, so its record holds no content to
        // extract.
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
        // Both folders are taken separately because snapshot does not descend into Notes.
        const auto before = snapshot(m_dir.path());
        const auto notesBefore = snapshot(path("Notes"));
        const Run r = runTool(args, input, m_dir.path());
        QCOMPARE(r.status, status);
        // Nothing may appear on stdout, and exactly one line break on stderr: one message line.
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        // notCreated names the path the failed command would have written. The snapshots then show
        // that no other file appeared or changed.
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
        // A trailing LF or CR LF ends the password line and is not part of the password; without
        // one, all of the input is the password, blanks included. The unlocked text gets CR LF
        // breaks and a last break, while an empty note stays empty.
        QTest::newRow("LF after the password")
            << QByteArray("a\nb") << QByteArray("s3cret\n") << QString("s3cret") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR LF after the password")
            << QByteArray("x") << QByteArray("s3cret\r\n") << QString("s3cret") << QByteArray("x\r\n");
        QTest::newRow("no line break, blanks kept")
            << QByteArray() << QByteArray(" two words ") << QString(" two words ") << QByteArray();
        QTest::newRow("UTF-8 line") << QByteArray("x") << QByteArray("Passw\xc3\xb6rt\n")
                                    << QString::fromUtf8("Passwört") << QByteArray("x\r\n");
        // The password sent in a legacy single-byte encoding must match the same password sent as
        // UTF-8, so the file opens either way.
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
        // Locking leaves the plain file in place with its bytes.
        QCOMPARE(readFile(dir.filePath("in.txt")), note);
        // The library unlocks what the tool locked, with the line's text.
        QVERIFY(unlockNoteFile(dir.filePath("n.qmk"), dir.filePath("lib.txt"), password).ok());
        QCOMPARE(readFile(dir.filePath("lib.txt")), unlocked);

        r = runTool({ "unlock", dir.filePath("n.qmk"), dir.filePath("out.txt") }, passwordLine);
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.isEmpty() && r.err.isEmpty());
        QCOMPARE(readFile(dir.filePath("out.txt")), unlocked);
        // Unlocking keeps the locked file.
        QVERIFY(QFile::exists(dir.filePath("n.qmk")));
    }

    // lock --strong writes the strong format, unlock takes either, relock
    // goes from either to either; the text comes out the same every way.
    void strongFormat_data()
    {
        QTest::addColumn<QStringList>("lock"); // the lock's options
        QTest::addColumn<QStringList>("relock"); // empty: no relock
        QTest::addColumn<bool>("strong"); // the format of the file unlocked at the end
        QTest::newRow("lock --strong") << QStringList { "--strong" } << QStringList() << true;
        QTest::newRow("relock --strong a compatible file")
            << QStringList() << QStringList { "--strong" } << true;
        // A relock list holding one empty string stands for a relock without options, because an
        // empty list already means no relock.
        QTest::newRow("relock a strong file as compatible")
            << QStringList { "--strong" } << QStringList { "" } << false;
        QTest::newRow("relock --strong a strong file")
            << QStringList { "--strong" } << QStringList { "--strong" } << true;
    }
    void strongFormat()
    {
        QFETCH(QStringList, lock);
        QFETCH(QStringList, relock);
        QFETCH(bool, strong);
        QTemporaryDir dir;
        writeFile(dir.filePath("in.txt"), "milk\nbread");
        Run r = runTool(
            QStringList { "lock" } + lock + QStringList { dir.filePath("in.txt"), dir.filePath("a.qmk") },
            "pw\n");
        QCOMPARE(r.status, 0);
        // A lock without options writes the compatible format; --strong writes the strong one.
        QCOMPARE(lockedFileFormat(dir.filePath("a.qmk")),
            lock.isEmpty() ? LockFormat::Compatible : LockFormat::Strong);
        QString last = dir.filePath("a.qmk");
        if (!relock.isEmpty()) {
            // Drops the empty placeholder, which QString comparison treats as equal to QString(),
            // so in the compatible case the relock gets no option at all.
            relock.removeAll(QString());
            // relock must leave its input untouched, compared byte for byte.
            const QByteArray before = readFile(last);
            r = runTool(
                QStringList { "relock" } + relock + QStringList { last, dir.filePath("b.qmk") }, "pw\n");
            QCOMPARE(r.status, 0);
            QVERIFY(r.out.isEmpty() && r.err.isEmpty());
            QCOMPARE(readFile(last), before);
            last = dir.filePath("b.qmk");
        }
        QCOMPARE(lockedFileFormat(last), strong ? LockFormat::Strong : LockFormat::Compatible);
        r = runTool({ "unlock", last, dir.filePath("out.txt") }, "pw\n");
        QCOMPARE(r.status, 0);
        // Whichever path was taken, the LF text comes back with CR LF breaks and a final break.
        QCOMPARE(readFile(dir.filePath("out.txt")), QByteArray("milk\r\nbread\r\n"));
        // Nothing was left in the folder but the files named.
        QStringList expected { "a.qmk", "in.txt", "out.txt" };
        // relock may be empty here once the placeholder is dropped, so a relocked file is also
        // recognised by last. b.qmk sorts between a.qmk and in.txt.
        if (!relock.isEmpty() || last.endsWith("b.qmk"))
            expected.insert(1, "b.qmk");
        QCOMPARE(filesIn(dir.path()), expected);
    }

    void version()
    {
        const Run r = runTool({ "--version" });
        QCOMPARE(r.status, 0);
        // The expected line is built from QM_VERSION, so the tool must print the version this test
        // was compiled with, followed by one line break.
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
        // The first answer is always "Typed1\n", so a second answer of "Typed2\n" is the typing
        // error.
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
        // The tool's prompts must end in "Password: " and, for a second entry, "again: ".
        QList<QPair<QByteArray, QByteArray>> dialogue { { "Password: ", "Typed1\n" } };
        if (!again.isEmpty())
            dialogue.append({ "again: ", again });
        const Run r = runOnTerminal({ locking ? "lock" : "unlock", in, out }, dialogue);
        QCOMPARE(r.status, status);
        QVERIFY2(r.out.contains(shown), r.out.constData());
        // Neither answer may appear in what the terminal showed, which it would if echo had stayed
        // on.
        QVERIFY2(!r.out.contains("Typed"), r.out.constData()); // echo was off
        QCOMPARE(r.out.contains("again"), locking);
        // The output file exists exactly when the run succeeded. After a lock, the library checks
        // that it opens with the typed password.
        QCOMPARE(QFile::exists(out), status == 0);
        if (locking && status == 0)
            QVERIFY(unlockNoteFile(out, dir.filePath("check.txt"), "Typed1").ok());
    }

    void passwordNeverShows()
    {
        // The password is wrong for note.qmk, and neither stream may repeat it.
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
        // The tool is started with no input, so it stays in the password read while its limits are
        // inspected.
        QProcess p;
        p.start(quillmereTool(), { command, in, dir.filePath("out") });
        QVERIFY(p.waitForStarted(30000));
        // The guard closes standard input and waits for the tool, or kills it, on every way out of
        // the function, including a failed QCOMPARE that returns early.
        const auto stop = qScopeGuard([&] {
            p.closeWriteChannel();
            if (!p.waitForFinished(30000)) {
                p.kill(); // only the process started here
                p.waitForFinished(5000);
            }
        });
        // The limits table is read from the Linux /proc file system for the child's process id.
        const QString limits = QStringLiteral("/proc/%1/limits").arg(p.processId());
        QByteArray coreLine;
        QDeadlineTimer deadline(30000);
        // The tool lowers the limit after it starts, so the table is read again every 20 ms for up
        // to 30 seconds until both the soft and the hard limit show 0.
        while (!deadline.hasExpired()) {
            coreLine.clear();
            // simplified() collapses the table's column padding into single blanks, so the line
            // can be compared as one string.
            for (const QByteArray &line : readFile(limits).split('\n'))
                if (line.startsWith("Max core file size"))
                    coreLine = line.simplified();
            if (coreLine == "Max core file size 0 0 bytes")
                break;
            QThread::msleep(20);
        }
        QCOMPARE(coreLine, QByteArray("Max core file size 0 0 bytes"));
        // Only then is the password sent, and the command must still succeed.
        p.write("pw\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
    }

    void exportAndList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("listed"); // name and kind of each line
        // Without names, all notes of Tabs.ini are exported in its order, and a note stored locked
        // is listed as "locked".
        QTest::newRow("all notes of Tabs.ini")
            << QStringList {} << QList<QByteArray> { "Plain\tplain", "Secret\tlocked", "Empty\tplain" };
        // Names are matched without case, and the export follows Tabs.ini's order, not the order
        // the names were given.
        QTest::newRow("chosen, in list order, names folded")
            << QStringList { "secret", "PLAIN" } << QList<QByteArray> { "Plain\tplain", "Secret\tlocked" };
    }
    void exportAndList()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, listed);
        QTemporaryDir dir;
        // Exporting must not change the notes folder.
        const auto notesBefore = snapshot(path("Notes"));
        Run r = runTool(QStringList { "export", path("Notes"), dir.filePath("x.qmx") } + names);
        QCOMPARE(r.status, 0);
        QCOMPARE(snapshot(path("Notes")), notesBefore);
        r = runTool({ "list", dir.filePath("x.qmx") });
        QCOMPARE(r.status, 0);
        // Each line of list is name, kind and time, separated by tabs. trimmed() drops the last
        // break, so the split gives one entry per note.
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        QCOMPARE(lines.size(), listed.size());
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].startsWith(listed[i] + '\t'), lines[i].constData());
            const QByteArray time = lines[i].split('\t').value(2);
            // A note without content shows "-" for its time; the others show a time in yyyy-MM-dd
            // hh:mm:ss form.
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
        // Going down into Notes again does not help: the path still ends outside it.
        QTest::newRow("up, then down again") << "../Notes/../Outside";
        QTest::newRow("absolute") << "<top>/Outside";
        // Backslashes must not lead a name out of the folder either.
        QTest::newRow("up a folder, backslashes") << "..\\Outside";
    }
    void exportSkipsNamesOutsideTheFolder()
    {
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QDir top(dir.path());
        // <top> becomes the absolute path of the temporary folder above Notes.
        line.replace("<top>", dir.path());
        // Outside.txt exists, so an export that followed the line would find a note to read.
        writeFile(top.filePath("Outside.txt"), "not exported");
        writeFile(top.filePath("Notes/A.txt"), "a");
        // Tabs.ini lists A, which has a file, and then the line under test.
        writeFile(top.filePath("Notes/Tabs.ini"), ("A\r\n" + line + "\r\n").toUtf8());
        Run r = runTool({ "export", top.filePath("Notes"), top.filePath("x.qmx") });
        QCOMPARE(r.status, 0);
        // A skipped line is reported on stderr, yet the export still succeeds with status 0.
        QVERIFY2(r.err.contains(("skipped \"" + line + "\"").toUtf8()), r.err.constData());
        r = runTool({ "list", top.filePath("x.qmx") });
        QCOMPARE(r.status, 0);
        // The data file holds A alone: its first field is A and there is one line.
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
        // all.qmx from initTestCase holds three records, one per listed note.
        const QByteArray whole = readFile(path("all.qmx"));
        QList<qsizetype> cuts;
        qsizetype pos = 0;
        // Walks the file record by record. Each record's 80-byte header is unscrambled with the
        // default key, and the little-endian qint32 at offset 76 gives the length of the value
        // that follows.
        while (pos < whole.size()) {
            QByteArray h = whole.mid(pos, 80);
            ScrambledFile::Scramble(h.data(), h.size(), kDefaultDataFileKey);
            const qint32 length = qFromLittleEndian<qint32>(h.constData() + 76);
            // Three cuts per record: at its start, 40 bytes into its header, and half way into its
            // value. For the first record the start is an empty file; for an empty value the
            // half-way cut falls at the end of the header.
            cuts << pos << pos + 40 << pos + 80 + length / 2;
            // Only the first record gets a copy whose header declares 0x7fffffff value bytes, far
            // more than the file holds.
            if (pos == 0) {
                QByteArray tooLong = whole;
                qToLittleEndian<qint32>(0x7fffffff, h.data() + 76);
                // The same call that unscrambled the header turns the edited one back into the
                // file's form.
                ScrambledFile::Scramble(h.data(), h.size(), kDefaultDataFileKey);
                tooLong.replace(0, 80, h);
                QTest::newRow("first record declares 2 GB") << tooLong;
            }
            pos += 80 + length;
        }
        // The walk must end exactly at the file's end; otherwise the cuts would not fall where
        // their rows say.
        QCOMPARE(pos, whole.size());
        // The start of each record after the first is also the end of the one before it, so every
        // record end except the file's own is a cut too.
        for (const qsizetype cut : cuts)
            QTest::addRow("cut at %d", int(cut)) << whole.left(cut);
        QByteArray flipped = whole;
        // One bit of the second byte is flipped, which the row calls the magic.
        flipped[1] = char(flipped[1] ^ 1);
        QTest::newRow("magic flipped") << flipped;
    }
    void damagedDataFiles()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString qmx = dir.filePath("d.qmx");
        writeFile(qmx, content);
        // Every damaged file must fail list with status 1, nothing on stdout and the format
        // message.
        Run r = runTool({ "list", qmx });
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("Invalid file format."), r.err.constData());
        // extract must fail for both names, though they exist in the whole file, one of them
        // locked, and must write no output.
        for (const char *name : { "Plain", "Secret" }) {
            r = runTool({ "extract", qmx, name, dir.filePath("out") });
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains("Invalid file format."), r.err.constData());
            QVERIFY(!QFile::exists(dir.filePath("out")));
        }
        // Neither command may change the damaged file.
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
    // extract copies a record's bytes as they were exported: the text file for Plain, and for
    // Secret the locked file, still locked. The name is matched without case.
    void extractGivesTheExportedBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QTemporaryDir dir;
        const Run r = runTool({ "extract", path("all.qmx"), name, dir.filePath("out") });
        QCOMPARE(r.status, 0);
        QCOMPARE(readFile(dir.filePath("out")), readFile(path(source)));
    }
    // append: the text lands at the end of the note as whole lines, in the
    // note's encoding, and the text it replaces is kept as a version.
    void append_data()
    {
        QTest::addColumn<QByteArray>("before"); // A.txt; "<none>": no file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("file"); // the note file that must hold `after`
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("tabs"); // Tabs.ini after
        QTest::addColumn<QByteArray>("told"); // on stderr; empty: nothing
        // Z has a file: a list that names none would be taken as damaged.
        const QByteArray list = "A\r\nB\r\nZ\r\n";
        // Words from the command line become one line, joined by blanks. The note's lines end in
        // CR LF.
        QTest::newRow("existing note, words")
            << QByteArray("one\r\n") << "A" << QStringList { "two", "three" } << QByteArray() << "A.txt"
            << QByteArray("one\r\ntwo three\r\n") << list << QByteArray();
        QTest::newRow("existing note, other case")
            << QByteArray("one\r\n") << "a" << QStringList { "two" } << QByteArray() << "A.txt"
            << QByteArray("one\r\ntwo\r\n") << list << QByteArray();
        // A note without its last break gets one before the new line, so the text never joins the
        // last line.
        QTest::newRow("note without its last line break")
            << QByteArray("one") << "A" << QStringList { "two" } << QByteArray() << "A.txt"
            << QByteArray("one\r\ntwo\r\n") << list << QByteArray();
        QTest::newRow("empty note") << QByteArray() << "A" << QStringList { "two" } << QByteArray() << "A.txt"
                                    << QByteArray("two\r\n") << list << QByteArray();
        // Without words, the text comes from standard input. Its LF or CR LF lines, empty ones
        // included, are written with CR LF, and a missing last break is added.
        QTest::newRow("standard input, LF lines")
            << QByteArray("one\r\n") << "A" << QStringList {} << QByteArray("x\ny\n") << "A.txt"
            << QByteArray("one\r\nx\r\ny\r\n") << list << QByteArray();
        QTest::newRow("standard input, CR LF, no last break")
            << QByteArray("one\r\n") << "A" << QStringList {} << QByteArray("x\r\n\r\ny") << "A.txt"
            << QByteArray("one\r\nx\r\n\r\ny\r\n") << list << QByteArray();
        // A note that is not UTF-8 keeps its encoding when the appended text can be written in it,
        // whether it came as words or as UTF-8 on standard input.
        QTest::newRow("legacy-encoded note keeps its encoding")
            << QByteArray("caf\xe9\r\n") << "A" << QStringList { QString::fromUtf8("th\xc3\xa9") }
            << QByteArray() << "A.txt" << QByteArray("caf\xe9\r\nth\xe9\r\n") << list << QByteArray();
        QTest::newRow("legacy-encoded note, standard input in UTF-8")
            << QByteArray("caf\xe9\r\n") << "A" << QStringList {} << QByteArray("cr\xc3\xa8me\n") << "A.txt"
            << QByteArray("caf\xe9\r\ncr\xe8me\r\n") << list << QByteArray();
        // When the appended text cannot be written in the note's encoding, the whole note is
        // rewritten in UTF-8 and stderr says so; the append still succeeds.
        QTest::newRow("legacy-encoded note, text that does not fit it")
            << QByteArray("caf\xe9\r\n") << "A" << QStringList { QString::fromUtf8("\xce\xa9") }
            << QByteArray() << "A.txt" << QByteArray("caf\xc3\xa9\r\n\xce\xa9\r\n") << list
            << QByteArray("UTF-8");
        // In a to-do note each appended line becomes a row. A plain line gets the new-task prefix,
        // and a line already in the grammar, such as a separator, is kept as it is.
        QTest::newRow("to-do list: lines become tasks")
            << QByteArray("[todo]\r\n[0,1]bread\r\n") << "A" << QStringList {}
            << QByteArray("milk\n[---]Later\n") << "A.txt"
            << QByteArray("[todo]\r\n[0,1]bread\r\n[0,1]milk\r\n[---]Later\r\n") << list << QByteArray();
        // As with the checklist's own append, the note's empty last line stays after the appended
        // rows.
        QTest::newRow("to-do list: its last empty line stays last")
            << QByteArray("[todo]\r\n[1,2]bread\r\n\r\n") << "A" << QStringList { "milk" } << QByteArray()
            << "A.txt" << QByteArray("[todo]\r\n[1,2]bread\r\n[0,1]milk\r\n\r\n") << list << QByteArray();
        // A name listed in Tabs.ini but without a file gets a new file. Tabs.ini stays the same,
        // since the note is already listed.
        QTest::newRow("listed note without a file")
            << QByteArray("<none>") << "B" << QStringList { "first" } << QByteArray() << "B.txt"
            << QByteArray("first\r\n") << list << QByteArray();
        // An unknown name makes a new note, and the name is added as the last line of Tabs.ini.
        QTest::newRow("missing note is made and listed")
            << QByteArray("<none>") << "New one" << QStringList {} << QByteArray("first\n") << "New one.txt"
            << QByteArray("first\r\n") << QByteArray("A\r\nB\r\nZ\r\nNew one\r\n") << QByteArray();
        // A note file that Tabs.ini does not name is appended to and then added to the list.
        QTest::newRow("unlisted note file is listed")
            << QByteArray("kept\r\n") << "C" << QStringList { "more" } << QByteArray() << "C.txt"
            << QByteArray("kept\r\nmore\r\n") << QByteArray("A\r\nB\r\nZ\r\nC\r\n") << QByteArray();
    }
    void append()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, name);
        QFETCH(QStringList, words);
        QFETCH(QByteArray, input);
        QFETCH(QString, file);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, tabs);
        QFETCH(QByteArray, told);
        QTemporaryDir dir;
        const QString notes = dir.filePath("Notes");
        // Every case starts from the same Tabs.ini, so the tabs column shows exactly what append
        // added.
        writeFile(notes + "/Tabs.ini", "A\r\nB\r\nZ\r\n");
        writeFile(notes + "/Z.txt", "z\r\n");
        if (before != "<none>")
            writeFile(notes + "/" + file, before);
        const Run r = runTool(QStringList { "append", notes, name } + words, input);
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(r.out.isEmpty());
        if (told.isEmpty())
            QVERIFY2(r.err.isEmpty(), r.err.constData());
        else
            QVERIFY2(r.err.contains(told), r.err.constData());
        QCOMPARE(readFile(notes + "/" + file), after);
        QCOMPARE(readFile(notes + "/Tabs.ini"), tabs);
        // The text replaced is a version, as after a save of the program.
        const QList<QByteArray> kept = versionsOf(notes, QFileInfo(file).completeBaseName());
        // A version is kept only when there was text to replace: a missing or empty note leaves no
        // history.
        if (before == "<none>" || before.isEmpty())
            QVERIFY(kept.isEmpty());
        else
            QCOMPARE(kept, QList<QByteArray> { before });
    }

    // What append refuses leaves the folder as it was: one line on stderr.
    void appendRefused_data()
    {
        QTest::addColumn<QString>("folder"); // relative to the test's folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QByteArray>("message");
        const QStringList text { "text" };
        // Secret exists only as Secret.qmk, and append will not write into a locked note, whatever
        // the case of the name.
        QTest::newRow("locked note") << "Notes"
                                     << "Secret" << text << QByteArray("\"Secret\" is a locked note");
        QTest::newRow("locked note, other case") << "Notes"
                                                 << "SECRET" << text << QByteArray("is a locked note");
        // A name is refused unless it is a plain file name inside the folder: a separator, a way
        // up out of it, or a control character all stop it.
        QTest::newRow("separator in the name")
            << "Notes"
            << "a/b" << text << QByteArray("cannot make the note \"a/b\": A Note name cannot contain");
        QTest::newRow("leads out of the folder") << "Notes"
                                                 << "../Out" << text << QByteArray("cannot make the note");
        QTest::newRow("control character in the name")
            << "Notes"
            << "a\tb" << text << QByteArray("cannot make the note");
        QTest::newRow("empty name") << "Notes"
                                    << "" << text << QByteArray("needs a name");
        // 250 copies of one character cannot be a file name here. The refusal comes from the
        // write, and nothing may be left behind.
        QTest::newRow("name too long for the file system")
            << "Notes" << QString(250, QChar(0xe9)) << text << QByteArray("Unable to write to");
        // No words and empty standard input are refused as no text.
        QTest::newRow("no text on standard input") << "Notes"
                                                   << "Plain" << QStringList {} << QByteArray("no text");
        // A missing folder is refused and not created, as the final check shows.
        QTest::newRow("no such folder") << "Nowhere"
                                        << "Plain" << text << QByteArray("no such folder");
        // Dir.txt is made as a folder below, so the note Dir cannot be read as a file.
        QTest::newRow("note file that cannot be read") << "Notes"
                                                       << "Dir" << text << QByteArray("Unable to read");
    }
    void appendRefused()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QStringList, words);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString notes = dir.filePath("Notes");
        writeFile(notes + "/Tabs.ini", "Plain\r\nSecret\r\nDir\r\n");
        writeFile(notes + "/Plain.txt", "plain\r\n");
        writeFile(dir.filePath("secret.txt"), "secret");
        QVERIFY(lockNoteFile(dir.filePath("secret.txt"), notes + "/Secret.qmk", "pw").ok());
        QVERIFY(QDir(notes).mkdir("Dir.txt"));
        // The tree snapshot includes .history, so a refused append must not have kept a version
        // either.
        const auto before = treeSnapshot(dir.path());
        const Run r = runTool(QStringList { "append", dir.filePath(folder), name } + words);
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QCOMPARE(treeSnapshot(dir.path()), before);
        QVERIFY(!QFile::exists(dir.filePath("Nowhere")));
    }

    // A folder that cannot be written: a message, status 1, and the note and
    // the list as they were.
    void appendToAnUnwritableFolder_data()
    {
        QTest::addColumn<bool>("full"); // else read-only
        QTest::addColumn<QString>("name");
        QTest::newRow("read-only, existing note") << false << "A";
        QTest::newRow("read-only, new note") << false << "New";
        QTest::newRow("full disk, existing note") << true << "A";
        QTest::newRow("full disk, new note") << true << "New";
    }
    void appendToAnUnwritableFolder()
    {
        QFETCH(bool, full);
        QFETCH(QString, name);
        // The notes live on a small file system of 64k. When it cannot be mounted, the test is
        // skipped with the reason it gives.
        SmallTmpfs fs(QStringLiteral("64k"));
        if (!fs.mounted())
            QSKIP(fs.skipReason());
        const QString notes = fs.filePath("Notes");
        writeFile(notes + "/Tabs.ini", "A\r\n");
        writeFile(notes + "/A.txt", "kept\r\n");
        // Once the note and the list are written, the file system is either filled so nothing more
        // fits or remounted read-only.
        if (full)
            QVERIFY(fs.fill());
        else
            QVERIFY(fs.remount(QStringLiteral("ro")));
        // 20000 characters are appended, to the existing note A in two rows and to the new note
        // New in the other two.
        const Run r = runTool({ "append", notes, name, QString(20000, 'x') });
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains("Unable to write to"), r.err.constData());
        // The note and the list keep their bytes, and no file appears for a new note.
        QCOMPARE(readFile(notes + "/A.txt"), QByteArray("kept\r\n"));
        QCOMPARE(readFile(notes + "/Tabs.ini"), QByteArray("A\r\n"));
        QVERIFY(!QFile::exists(notes + "/New.txt"));
    }

    // import: the Import dialog's import. The data file holds Plain, Other
    // and Secret (locked); the folder has Plain and Mine of its own.
    void import_data()
    {
        QTest::addColumn<QStringList>("options"); // after the file and the folder
        QTest::addColumn<QByteArray>("tabs");
        QTest::addColumn<QByteArray>("plain"); // Plain.txt after
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Without names and without --overwrite, every note is imported except names the folder
        // already has. Each skipped name gives one line on stderr, and its note file keeps its
        // text.
        QTest::newRow("all, a taken name skipped")
            << QStringList {} << QByteArray("Plain\r\nMine\r\nOther\r\nSecret\r\n") << QByteArray("mine\r\n")
            << QStringList { "Plain" } << QStringList { "Other.txt", "Secret.qmk" } << QStringList {};
        // Names given pick which notes to import, matched without case; the rest stay out.
        QTest::newRow("some, names folded")
            << QStringList { "other" } << QByteArray("Plain\r\nMine\r\nOther\r\n") << QByteArray("mine\r\n")
            << QStringList {} << QStringList { "Other.txt" } << QStringList { "Secret.qmk" };
        QTest::newRow("a taken name, skipped")
            << QStringList { "Plain", "Other" } << QByteArray("Plain\r\nMine\r\nOther\r\n")
            << QByteArray("mine\r\n") << QStringList { "Plain" } << QStringList { "Other.txt" }
            << QStringList { "Secret.qmk" };
        // With --overwrite the folder's Plain is replaced by the imported one. Tabs.ini gains
        // nothing, since Plain is already listed.
        QTest::newRow("a taken name, overwritten")
            << QStringList { "Plain", "--overwrite" } << QByteArray("Plain\r\nMine\r\n")
            << QByteArray("imported\r\n") << QStringList {} << QStringList {}
            << QStringList { "Other.txt", "Secret.qmk" };
        // --overwrite may also come before the file and the folder.
        QTest::newRow("all, overwrite given first")
            << QStringList { "--overwrite" } << QByteArray("Plain\r\nMine\r\nOther\r\nSecret\r\n")
            << QByteArray("imported\r\n") << QStringList {} << QStringList { "Other.txt", "Secret.qmk" }
            << QStringList {};
    }
    void import()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, tabs);
        QFETCH(QByteArray, plain);
        QFETCH(QStringList, skipped);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QTemporaryDir dir;
        const QString from = dir.filePath("From");
        // From holds the notes to export: two text notes and Secret, locked from a plain file kept
        // outside From.
        writeFile(from + "/Plain.txt", "imported\r\n");
        writeFile(from + "/Other.txt", "other\r\n");
        writeFile(dir.filePath("secret.txt"), "secret");
        QVERIFY(lockNoteFile(dir.filePath("secret.txt"), from + "/Secret.qmk", "pw").ok());
        QVERIFY(exportNoteFiles(dir.filePath("x.qmx"), from, { "Plain", "Other", "Secret" }).ok());
        const QString notes = dir.filePath("Notes");
        // The folder has its own Plain, which clashes with the imported one, and Mine, which no
        // import may touch.
        writeFile(notes + "/Tabs.ini", "Plain\r\nMine\r\n");
        writeFile(notes + "/Plain.txt", "mine\r\n");
        writeFile(notes + "/Mine.txt", "my own\r\n");
        QStringList args { "import" };
        // A leading --overwrite in the table is moved in front of the file and the folder, to test
        // that position; any other options follow them.
        if (options.value(0) == "--overwrite")
            args << options.takeFirst();
        const Run r = runTool(args + QStringList { dir.filePath("x.qmx"), notes } + options);
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY(r.out.isEmpty());
        // stderr holds exactly one line per skipped name and nothing else.
        QCOMPARE(r.err.count('\n'), skipped.size());
        for (const QString &name : skipped)
            QVERIFY2(r.err.contains(("skipped \"" + name + "\"").toUtf8()), r.err.constData());
        QCOMPARE(readFile(notes + "/Tabs.ini"), tabs);
        QCOMPARE(readFile(notes + "/Plain.txt"), plain);
        QCOMPARE(readFile(notes + "/Mine.txt"), QByteArray("my own\r\n"));
        // Imported notes match their source files byte for byte, the locked one still locked.
        for (const QString &file : present)
            QCOMPARE(readFile(notes + "/" + file), readFile(from + "/" + file));
        for (const QString &file : absent)
            QVERIFY2(!QFile::exists(notes + "/" + file), qPrintable(file));
        // The text an import replaced is kept, as a save keeps it.
        if (plain == "imported\r\n")
            QCOMPARE(versionsOf(notes, "Plain"), QList<QByteArray> { "mine\r\n" });
        else
            QVERIFY(versionsOf(notes, "Plain").isEmpty());
    }

    // An import that cannot be done changes nothing in the folder.
    void importRefused_data()
    {
        QTest::addColumn<QString>("qmx"); // relative to the test's folder
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("message");
        // A data file that is none, one cut short, a missing one, a name it lacks and a missing
        // folder are all refused before anything is written.
        QTest::newRow("not a data file") << "junk.qmx"
                                         << "Notes" << QStringList {} << QByteArray("Invalid file format.");
        QTest::newRow("data file cut short")
            << "cut.qmx"
            << "Notes" << QStringList {} << QByteArray("Invalid file format.");
        QTest::newRow("no such file") << "none.qmx"
                                      << "Notes" << QStringList {} << QByteArray("no such file");
        // One unknown name refuses the whole import, so Plain, though it exists, is not imported
        // either.
        QTest::newRow("no such note in the file")
            << "all.qmx"
            << "Notes" << QStringList { "Plain", "Nope" } << QByteArray("no note named \"Nope\"");
        QTest::newRow("no such folder") << "all.qmx"
                                        << "Nowhere" << QStringList {} << QByteArray("no such folder");
    }
    void importRefused()
    {
        QFETCH(QString, qmx);
        QFETCH(QString, folder);
        QFETCH(QStringList, names);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        writeFile(dir.filePath("From/Plain.txt"), "imported\r\n");
        QVERIFY(exportNoteFiles(dir.filePath("all.qmx"), dir.filePath("From"), { "Plain" }).ok());
        const QByteArray whole = readFile(dir.filePath("all.qmx"));
        // cut.qmx is this test's own all.qmx, which holds Plain only, without its last 3 bytes.
        writeFile(dir.filePath("cut.qmx"), whole.left(whole.size() - 3));
        writeFile(dir.filePath("junk.qmx"), QByteArray(300, 'j'));
        // The folder has a note of its own, which the snapshot must find unchanged.
        writeFile(dir.filePath("Notes/Tabs.ini"), "Mine\r\n");
        writeFile(dir.filePath("Notes/Mine.txt"), "my own\r\n");
        const auto before = treeSnapshot(dir.path());
        // --overwrite is given, so a name clash cannot be what stops the import; only the refusal
        // under test can.
        const Run r = runTool(
            QStringList { "import", dir.filePath(qmx), dir.filePath(folder), "--overwrite" } + names);
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        // The whole tree, history included, must be as it was.
        QCOMPARE(treeSnapshot(dir.path()), before);
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestTool)
#include "test_tool.moc"
