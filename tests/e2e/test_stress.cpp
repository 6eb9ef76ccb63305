// The real program killed at random moments while the user types and it
// saves, and the real program on a full disk: every note file must hold its
// old or its new text, never a part, and nothing typed may be lost to a
// full disk. The number of kills is QM_KILL_ROUNDS (a few in CI, hundreds by
// hand); QM_KILL_SEED repeats a run.
//
// Then a table of actions that write files, each killed with SIGKILL at a
// random moment and started again: locking and unlocking a small and a
// large note (quillmere-tool), ticking a to-do, editing a note on the
// desktop, Apply in Preferences, a new reminder, an import. After each kill
// every file is its old or its new whole state: a locked note unlocks with
// its password to its text, no plain text of it is left behind once the
// program has started again, and Settings.ini, Alarm.dat, FTabs.ini and
// Tabs.ini read. QM_ACTION_KILLS kills per action (two in CI; hundreds by
// hand, e.g. QM_ACTION_KILLS=200 ctest -R e2e.stress).
#include "build_paths.h"
#include "x_session.h"

#include "test_files.h"

#include "core/exchange/note_exchange.h"
#include "core/ini/ini_file.h"
#include "core/locking/locked_note_file.h"
#include "core/reminders/alarm_file.h"
#include "core/text/lines.h"
#include "core/todo/todo_lines.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

constexpr int Deadline = 15000;
const QStringList NoteNames { "Alpha", "Beta", "Gamma" };
const QByteArray Settings = "[WindowsProps]\r\nFirstLaunch_100=0\r\n[Settings]\r\nShowSplash=0\r\n";

struct Program : QuillmereRun
{
    explicit Program(XSession &session)
        : QuillmereRun(session, quillmereExe(), Settings)
    {
    }
};

// True when now is old with one run of characters put in somewhere, that run
// being the start of typed: the file was written whole, at some moment of
// the typing. The editor saves with CRLF, so only words and spaces are typed.
bool isOldWithTypedInserted(const QByteArray &old, const QByteArray &now, const QByteArray &typed)
{
    if (now == old)
        return true;
    const qsizetype added = now.size() - old.size();
    if (added <= 0 || added > typed.size())
        return false;
    qsizetype at = 0;
    while (at < old.size() && old[at] == now[at])
        ++at;
    // The inserted run may also begin earlier where its first characters
    // equal those of old after it; any place that fits will do.
    for (qsizetype start = at; start >= 0; --start) {
        if (now.mid(start + added) == old.mid(start) && now.left(start) == old.left(start)
            && typed.startsWith(now.mid(start, added)))
            return true;
    }
    return false;
}

QStringList listedNames(const QByteArray &tabsIni)
{
    QStringList names;
    for (const QByteArray &line : tabsIni.split('\n')) {
        const QByteArray name = line.trimmed();
        if (!name.isEmpty())
            names << QString::fromUtf8(name);
    }
    return names;
}

// Files a kill can leave beside the notes: temporaries of an unfinished
// write. The next start removes them.
QStringList strayFiles(const QString &notes)
{
    QStringList stray;
    for (const QString &f : QDir(notes).entryList(QDir::Files | QDir::Hidden)) {
        const bool note = f == "Tabs.ini" || NoteNames.contains(QFileInfo(f).completeBaseName());
        if (!note || !(f.endsWith(".txt") || f == "Tabs.ini"))
            stray << f;
    }
    return stray;
}

enum class Action
{
    Lock,
    Unlock,
    TodoEdit,
    FloatingEdit,
    PreferencesApply,
    NewReminder,
    ImportBatch,
};

const QString Password = QStringLiteral("kill p\u00e4ssword");
// Only the plain text of the locked note holds this word.
const QByteArray SecretWord = "unguessable-plain-word";

// A note's text of about size bytes, as the program saves it.
QByteArray secretText(int size)
{
    QByteArray text = "first line " + SecretWord + "\r\n";
    for (int line = 0; text.size() < size; ++line)
        text += "line " + QByteArray::number(line) + " of the locked note\r\n";
    return text;
}

int actionKills()
{
    return qEnvironmentVariableIsSet("QM_ACTION_KILLS") ? qEnvironmentVariableIntValue("QM_ACTION_KILLS") : 2;
}

// Every file below the folder, with its path from there.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The locked file unlocked with the password: its plain text, or why not.
QByteArray unlocked(const QString &lockedPath, const QString &scratch)
{
    const QString out = QDir(scratch).filePath("unlocked.txt");
    QFile::remove(out);
    const CipherResult r = unlockNoteFile(lockedPath, out, Password);
    if (!r.ok())
        return "<does not unlock: " + r.error.toUtf8() + ">";
    const QByteArray text = readFile(out);
    QFile::remove(out);
    return text;
}

// The rows of a to-do file: each task's done flag and text, in order.
QStringList todoRows(const QString &path)
{
    const auto lines = readTextLines(path);
    if (!lines || !isTodoText(*lines))
        return { "<not a to-do list>" };
    QStringList rows;
    for (const TodoRow &row : readTodoRows(*lines))
        rows << QString(row.done ? "x " : "- ") + row.text;
    return rows;
}

QStringList reminderTitles(const QByteArray &alarmDat)
{
    if (alarmDat == "<missing>")
        return {};
    const AlarmFileRead read = parseAlarmFile(alarmDat);
    if (read.status != AlarmFileRead::Read)
        return { "<unreadable: " + read.reason + ">" };
    QStringList titles;
    for (const ReminderRow &row : read.content.rows)
        titles << row.title;
    return titles;
}

} // namespace

Q_DECLARE_METATYPE(Action)

class TestStress : public QObject
{
    Q_OBJECT

    std::unique_ptr<XSession> x;

    unsigned long notesWindow() const { return x->windowByRole("notes"); }
    bool notesShown() const { return x->isViewable(notesWindow()); }

    // The tool locks Notes/Secret.txt into Notes/Secret.qmk, or unlocks the
    // other way, and is killed on the way: the first run goes to its end, and
    // its length sets the range of the kills that follow. Then the program
    // starts over the folder, which takes away what a kill left.
    void killTheTool(bool lock, int size, QRandomGenerator &random)
    {
        Program p(*x);
        const QString notes = QDir(p.programFolder()).filePath("Notes");
        const QString plain = QDir(notes).filePath("Secret.txt");
        const QString locked = QDir(notes).filePath("Secret.qmk");
        const QByteArray text = secretText(size);
        writeFile(QDir(notes).filePath("Tabs.ini"), "Secret\r\n");
        QTemporaryDir scratch;
        if (lock) {
            writeFile(plain, text);
        } else {
            writeFile(scratch.filePath("Secret.txt"), text);
            QVERIFY(lockNoteFile(scratch.filePath("Secret.txt"), locked, Password).ok());
            QFile::remove(scratch.filePath("Secret.txt"));
        }
        const QString in = lock ? plain : locked;
        const QString out = lock ? locked : plain;
        const QByteArray input = readFile(in);

        qint64 fullRunUs = 0;
        for (int round = 0; round <= actionKills(); ++round) {
            QFile::remove(out);
            QProcess tool;
            tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            const auto started = std::chrono::steady_clock::now();
            tool.start(quillmereTool(), { lock ? "lock" : "unlock", in, out });
            QVERIFY(tool.waitForStarted(5000));
            tool.write(Password.toUtf8() + "\n");
            tool.closeWriteChannel();
            if (round == 0) {
                QVERIFY(tool.waitForFinished(30000));
                QCOMPARE(tool.exitCode(), 0);
                fullRunUs = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - started)
                                .count();
            } else {
                std::this_thread::sleep_until(
                    started + std::chrono::microseconds(random.bounded(quint32(fullRunUs + 1))));
                ::kill(pid_t(tool.processId()), SIGKILL);
                QVERIFY(tool.waitForFinished(10000));
            }

            // The input as it was; the output whole or not there.
            const QString where = QString("round %1").arg(round);
            QVERIFY2(readFile(in) == input, qPrintable(where + ": the input changed"));
            if (QFile::exists(out)) {
                if (lock)
                    QVERIFY2(unlocked(out, scratch.path()) == text,
                        qPrintable(where + ": Secret.qmk does not unlock to the note's text"));
                else
                    QVERIFY2(
                        readFile(out) == text, qPrintable(where + ": Secret.txt is not the note's text"));
            } else {
                QVERIFY2(round > 0, "the tool's full run left no output");
            }
        }

        // Run again after the kills, the tool does its work.
        QProcess again;
        again.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        again.start(quillmereTool(), { lock ? "lock" : "unlock", in, out });
        again.write(Password.toUtf8() + "\n");
        again.closeWriteChannel();
        QVERIFY(again.waitForFinished(30000));
        QCOMPARE(again.exitCode(), 0);

        // The next start takes away what a kill left; then only the plain
        // note file itself holds the note's words.
        QVERIFY(p.start());
        QVERIFY(x->waitFor([this] { return x->trayIcon("Quillmere") != 0; }, Deadline));
        QVERIFY(p.terminate());
        for (const QString &f : filesBelow(notes)) {
            if (f == "Secret.txt" || f == "Secret.qmk" || f == "Tabs.ini")
                continue;
            QVERIFY2(!readFile(QDir(notes).filePath(f)).contains(SecretWord),
                qPrintable(f + " holds the locked note's plain text"));
            QVERIFY2(!f.startsWith("Secret."), qPrintable(f + " was left beside the note"));
        }
        QCOMPARE(unlocked(locked, scratch.path()), text);
    }

    // Opens the tray menu and waits until it is up.
    bool openTrayMenu(QuillmereRun &p, const QString &menuLog)
    {
        QFile::remove(menuLog);
        const QRect icon = x->rootGeometry(x->trayIcon("Quillmere"));
        return x->run("xdotool",
                   { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()),
                       "click", "3" })
            == 0
            && x->waitFor([&] { return p.file("menus.log").contains("Close"); }, Deadline);
    }
    bool key(const QString &keys) const
    {
        return x->run("xdotool", QStringList { "key", "--delay", "40" } + keys.split(' ')) == 0;
    }
    bool type(const QString &text) const { return x->run("xdotool", { "type", "--delay", "15", text }) == 0; }
    // A window other than the notes window is active: the dialog.
    bool dialogActive() const
    {
        return x->waitFor(
            [this] {
                const unsigned long a = x->activeWindow();
                return a && a != notesWindow() && x->isViewable(a);
            },
            Deadline);
    }
    unsigned long floatingNote() const
    {
        for (unsigned long w : x->windowsByRole("floating-note"))
            if (x->isViewable(w))
                return w;
        return 0;
    }

    // The program does the action up to its last key; the key, then a kill
    // within the next moments; then every file the action writes is checked.
    void killTheProgram(Action action, QRandomGenerator &random)
    {
        QByteArray settings = Settings;
        if (action == Action::PreferencesApply)
            settings += "AlphaBlend=0\r\n";
        Program p(*x);
        const QString home = p.programFolder();
        const QString notes = QDir(home).filePath("Notes");
        const QString menuLog = QDir(p.home()).filePath("menus.log");
        p.setEnvironment("QUILLMERE_MENU_LOG", menuLog);
        QTemporaryDir scratch;

        // The notes of the import, in a data file of their own.
        const QStringList imported { "Imported one", "Imported two", "Imported three" };
        QHash<QString, QByteArray> importedText;
        const QString qmx = scratch.filePath("batch.qmx");
        if (action == Action::ImportBatch) {
            for (const QString &name : imported) {
                importedText[name] = "text of " + name.toUtf8() + "\r\n";
                writeFile(scratch.filePath("out/" + name + ".txt"), importedText[name]);
            }
            QVERIFY(exportNoteFiles(qmx, scratch.filePath("out"), imported).ok());
            settings += "LastQMX=" + qmx.toUtf8() + "\r\nImportOverwrite=1\r\n";
        }
        writeFile(QDir(home).filePath("Settings.ini"), settings);
        writeFile(QDir(notes).filePath("Tabs.ini"), "Tasks\r\nMain\r\nPinned\r\n");
        writeFile(QDir(notes).filePath("Main.txt"), "main\r\n");
        writeFile(QDir(notes).filePath("Pinned.txt"), "pinned\r\n");
        writeFile(QDir(notes).filePath("Tasks.txt"), "[todo]\r\n[0,1]one\r\n[0,1]two\r\n[0,1]three\r\n");
        if (action == Action::FloatingEdit)
            writeFile(QDir(home).filePath("FTabs.ini"),
                "[/Floating]\r\nTabs=Pinned,\r\n[Pinned]\r\nWidth=240\r\nHeight=120\r\nXPos=500\r\n"
                "YPos=300\r\n");
        if (action == Action::PreferencesApply)
            QVERIFY(x->announceCompositor(true));
        const auto withdraw = qScopeGuard([&] {
            if (action == Action::PreferencesApply)
                x->announceCompositor(false);
        });

        QByteArray oldPinned = readFile(QDir(notes).filePath("Pinned.txt"));
        QStringList oldTodo = todoRows(QDir(notes).filePath("Tasks.txt"));
        QStringList oldTitles;
        // Round 0 is not killed: it waits until the action's new state is on
        // disk and ends the program with SIGTERM, which shows that the keys
        // do what the kills are meant to cut short.
        for (int round = 0; round <= actionKills(); ++round) {
            const QString where = QString("round %1").arg(round);
            const QByteArray oldAlpha
                = iniValue(readFile(QDir(home).filePath("Settings.ini")), "Settings", "AlphaBlend");
            const QString newTitle = "reminder k" + QString::number(round);
            if (action == Action::ImportBatch) {
                // Each round imports into the folder as it was.
                writeFile(QDir(notes).filePath("Tabs.ini"), "Tasks\r\nMain\r\nPinned\r\n");
                for (const QString &name : imported)
                    QFile::remove(QDir(notes).filePath(name + ".txt"));
            }
            QVERIFY(p.start());
            QVERIFY2(x->waitFor([this] { return x->trayIcon("Quillmere") != 0; }, Deadline),
                qPrintable(where + ": no tray icon"));

            const QByteArray typed = "k" + QByteArray::number(round) + " ";
            QString last; // the key that sets off the write
            switch (action) {
            case Action::TodoEdit:
                // The notes window on the to-do note (the first): a row
                // chosen, Space ticks it, Escape puts the window away and so
                // saves.
                QVERIFY(showAndWaitUntilActive());
                QVERIFY(key(random.bounded(2) ? "Down" : "Down Down"));
                last = "space Escape";
                break;
            case Action::FloatingEdit: {
                QVERIFY(x->waitFor([this] { return floatingNote() != 0; }, Deadline));
                const QRect g = x->rootGeometry(floatingNote());
                QCOMPARE(x->run("xdotool",
                             { "mousemove", QString::number(g.center().x()), QString::number(g.center().y()),
                                 "click", "--repeat", "2", "1" }),
                    0);
                QTest::qWait(300);
                QVERIFY(type(QString::fromLatin1(typed)));
                last = "alt+Return";
                break;
            }
            case Action::PreferencesApply:
                // As a user does it: the tray menu's Preferences, the page
                // with Alphablending, its box, Apply.
                QVERIFY(openTrayMenu(p, menuLog));
                QVERIFY(key("Down Down Down Down Return"));
                QVERIFY(dialogActive());
                QVERIFY(type("More"));
                QVERIFY(key("Tab space shift+Tab shift+Tab"));
                last = "space";
                break;
            case Action::NewReminder:
                // Reminders, Create a new Reminder..., a title, OK.
                QVERIFY(openTrayMenu(p, menuLog));
                QVERIFY(key("Down Right Return"));
                QVERIFY(dialogActive());
                QVERIFY(type(QString::fromLatin1("reminder " + typed.trimmed())));
                last = "Return";
                break;
            case Action::ImportBatch:
                // Import/Export Notes, Import...: the last data file is
                // listed with every note ticked; Import.
                QVERIFY(openTrayMenu(p, menuLog));
                QVERIFY(key("Down Down Right Return"));
                QVERIFY(dialogActive());
                QTest::qWait(200);
                last = "Return";
                break;
            default:
                QFAIL("not an action of the program");
            }
            const auto reachedNewState = [&] {
                switch (action) {
                case Action::TodoEdit:
                    return todoRows(QDir(notes).filePath("Tasks.txt")) != oldTodo;
                case Action::FloatingEdit:
                    return readFile(QDir(notes).filePath("Pinned.txt")).contains(typed);
                case Action::PreferencesApply:
                    return iniValue(readFile(QDir(home).filePath("Settings.ini")), "Settings", "AlphaBlend")
                        != oldAlpha;
                case Action::NewReminder:
                    return reminderTitles(readFile(QDir(home).filePath("Alarm.dat"))).contains(newTitle);
                case Action::ImportBatch: {
                    const auto listed = readTextLines(QDir(notes).filePath("Tabs.ini"));
                    return listed && listed->size() == 3 + imported.size();
                }
                default:
                    return false;
                }
            };
            QVERIFY(key(last));
            if (round == 0) {
                QVERIFY2(
                    x->waitFor(reachedNewState, Deadline), qPrintable(where + ": the action wrote nothing"));
                QVERIFY2(p.terminate(), qPrintable(where + ": no clean end on SIGTERM"));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(250)));
                p.kill();
            }

            // Every file the action writes is whole: its old state or its new.
            switch (action) {
            case Action::TodoEdit: {
                const QStringList now = todoRows(QDir(notes).filePath("Tasks.txt"));
                int ticked = 0;
                bool same = now.size() == oldTodo.size();
                for (qsizetype i = 0; same && i < now.size(); ++i) {
                    same = now[i].mid(2) == oldTodo[i].mid(2);
                    ticked += now[i] != oldTodo[i];
                }
                QVERIFY2(same && ticked <= 1,
                    qPrintable(
                        where + ": the to-do list was " + oldTodo.join('|') + ", is " + now.join('|')));
                oldTodo = now;
                break;
            }
            case Action::FloatingEdit: {
                const QByteArray now = readFile(QDir(notes).filePath("Pinned.txt"));
                QVERIFY2(isOldWithTypedInserted(oldPinned, now, typed),
                    qPrintable(where + ": Pinned.txt holds \"" + QString::fromUtf8(now) + "\", was \""
                        + QString::fromUtf8(oldPinned) + "\""));
                oldPinned = now;
                const QByteArray ftabs = readFile(QDir(home).filePath("FTabs.ini"));
                QCOMPARE(iniValue(ftabs, "/Floating", "Tabs"), QByteArray("Pinned,"));
                QCOMPARE(iniValue(ftabs, "Pinned", "Width"), QByteArray("240"));
                break;
            }
            case Action::PreferencesApply: {
                const QByteArray now = readFile(QDir(home).filePath("Settings.ini"));
                QVERIFY2(now.endsWith("\r\n") && iniValue(now, "Settings", "ShowSplash") == "0"
                        && iniValue(now, "WindowsProps", "FirstLaunch_100") == "0"
                        && QList<QByteArray>({ "0", "1" }).contains(iniValue(now, "Settings", "AlphaBlend")),
                    qPrintable(where + ": Settings.ini is not whole: " + QString::fromUtf8(now.left(300))));
                break;
            }
            case Action::NewReminder: {
                const QStringList now = reminderTitles(readFile(QDir(home).filePath("Alarm.dat")));
                QVERIFY2(now == oldTitles || now == oldTitles + QStringList { newTitle },
                    qPrintable(
                        where + ": Alarm.dat holds " + now.join('|') + ", held " + oldTitles.join('|')));
                oldTitles = now;
                break;
            }
            case Action::ImportBatch: {
                const auto listed = readTextLines(QDir(notes).filePath("Tabs.ini"));
                QVERIFY2(listed, qPrintable(where + ": Tabs.ini does not read"));
                QCOMPARE(QSet<QString>(listed->cbegin(), listed->cend()).size(), listed->size());
                for (const QString &name : *listed)
                    if (imported.contains(name))
                        QVERIFY2(readFile(QDir(notes).filePath(name + ".txt")) == importedText[name],
                            qPrintable(where + ": " + name + " is listed but its file is not whole"));
                for (const QString &name : imported) {
                    const QByteArray now = readFile(QDir(notes).filePath(name + ".txt"));
                    QVERIFY2(now == "<missing>" || now == importedText[name],
                        qPrintable(where + ": " + name + ".txt is not whole"));
                }
                break;
            }
            default:
                break;
            }
        }

        // A last clean run takes away what the kills left, and reads it all.
        QVERIFY(p.start());
        QVERIFY(x->waitFor([this] { return x->trayIcon("Quillmere") != 0; }, Deadline));
        QVERIFY(p.terminate());
        for (const QString &f : QDir(notes).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(f.endsWith(".txt") || f == "Tabs.ini", qPrintable(f + " was left in the notes folder"));
        QVERIFY(readTextLines(QDir(notes).filePath("Tabs.ini")).has_value());
        const QByteArray alarm = readFile(QDir(home).filePath("Alarm.dat"));
        if (alarm != "<missing>")
            QCOMPARE(parseAlarmFile(alarm).status, AlarmFileRead::Read);
        QVERIFY(IniFile::fromBytes(readFile(QDir(home).filePath("Settings.ini")))
                    .sections()
                    .contains("Settings"));
    }

    bool showAndWaitUntilActive()
    {
        if (!x->waitFor([this] { return x->trayIcon("Quillmere") != 0; }, Deadline))
            return false;
        if (x->run("xdotool", { "key", "ctrl+shift+s" }) != 0)
            return false;
        return x->waitFor(
            [this] {
                const unsigned long w = notesWindow();
                return w && x->isViewable(w) && x->activeWindow() == w && x->opacity(w) == 224;
            },
            Deadline);
    }

private slots:
    void initTestCase()
    {
        x = std::make_unique<XSession>();
        QString error;
        QVERIFY2(x->start(&error), qPrintable(error));
        QVERIFY2(x->startTray(&error), qPrintable(error));
    }
    void cleanupTestCase() { x.reset(); }

    void killedDuringAnAction_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("size");
        QTest::newRow("lock, small note") << Action::Lock << 300;
        QTest::newRow("lock, 2.5 MiB note") << Action::Lock << 5 * 512 * 1024;
        QTest::newRow("unlock, small note") << Action::Unlock << 300;
        QTest::newRow("unlock, 2.5 MiB note") << Action::Unlock << 5 * 512 * 1024;
        QTest::newRow("to-do tick") << Action::TodoEdit << 0;
        QTest::newRow("note on the desktop edited") << Action::FloatingEdit << 0;
        QTest::newRow("Preferences Apply") << Action::PreferencesApply << 0;
        QTest::newRow("new reminder") << Action::NewReminder << 0;
        QTest::newRow("import of three notes") << Action::ImportBatch << 0;
    }
    void killedDuringAnAction()
    {
        QFETCH(Action, action);
        QFETCH(int, size);
        const quint32 seed = qEnvironmentVariableIsSet("QM_KILL_SEED")
            ? quint32(qEnvironmentVariableIntValue("QM_KILL_SEED"))
            : QRandomGenerator::global()->generate();
        qInfo("kills: %d, seed: %u (QM_KILL_SEED repeats the run)", actionKills(), seed);
        QRandomGenerator random(seed);
        if (action == Action::Lock || action == Action::Unlock)
            killTheTool(action == Action::Lock, size, random);
        else
            killTheProgram(action, random);
    }

    void killedWhileTypingAndSaving()
    {
        const int rounds = qEnvironmentVariableIsSet("QM_KILL_ROUNDS")
            ? qEnvironmentVariableIntValue("QM_KILL_ROUNDS")
            : 10;
        const quint32 seed = qEnvironmentVariableIsSet("QM_KILL_SEED")
            ? quint32(qEnvironmentVariableIntValue("QM_KILL_SEED"))
            : QRandomGenerator::global()->generate();
        qInfo("kill rounds: %d, seed: %u (QM_KILL_SEED repeats the run)", rounds, seed);
        QRandomGenerator random(seed);

        Program p(*x);
        const QString notes = QDir(p.programFolder()).filePath("Notes");
        QVERIFY(QDir().mkpath(notes));
        QByteArray tabs;
        QHash<QString, QByteArray> onDisk;
        for (const QString &name : NoteNames) {
            tabs += name.toUtf8() + "\r\n";
            onDisk[name] = "text of " + name.toUtf8() + "\r\n"; // as the program saves it
            writeFile(QDir(notes).filePath(name + ".txt"), onDisk[name]);
        }
        writeFile(QDir(notes).filePath("Tabs.ini"), tabs);

        // What each round does after typing: hide (saves), switch notes
        // (saves), or nothing; then a kill, or now and then a SIGTERM.
        const QStringList afterTyping { "Escape", "alt+Right", "ctrl+F6", "" };
        int kills = 0, terms = 0;
        for (int round = 0; round < rounds; ++round) {
            QVERIFY(p.start());
            QVERIFY2(
                showAndWaitUntilActive(), qPrintable(QString("round %1: the notes did not show").arg(round)));

            const QByteArray typed = "w" + QByteArray::number(round) + " ";
            const QString then = afterTyping[int(random.bounded(afterTyping.size()))];
            // Half the rounds go to another note first.
            QString script = random.bounded(2) ? QString("xdotool key alt+Right && ") : QString();
            script += QString("xdotool type --delay 15 '%1'").arg(QString::fromLatin1(typed));
            if (!then.isEmpty())
                script += " && xdotool key " + then;
            QProcess driver;
            driver.setProcessEnvironment(x->environment());
            driver.start("sh", { "-c", script });
            QVERIFY(driver.waitForStarted(5000));
            const bool term = random.bounded(5) == 0;
            QTest::qWait(int(random.bounded(30, 400)));
            if (term) {
                driver.waitForFinished(10000);
                QTest::qWait(300); // the last keys reach the program
                QVERIFY2(p.terminate(), qPrintable(QString("round %1: no clean end on SIGTERM").arg(round)));
                ++terms;
            } else {
                p.kill();
                ++kills;
            }
            driver.waitForFinished(10000);

            // Every note is its old text or its text at a moment of typing.
            for (const QString &name : NoteNames) {
                const QByteArray now = readFile(QDir(notes).filePath(name + ".txt"));
                QVERIFY2(isOldWithTypedInserted(onDisk[name], now, typed),
                    qPrintable(QString("round %1 (seed %2): %3.txt holds \"%4\", was \"%5\", typed \"%6\"")
                                   .arg(round)
                                   .arg(seed)
                                   .arg(name, QString::fromUtf8(now), QString::fromUtf8(onDisk[name]),
                                       QString::fromUtf8(typed))));
                // After SIGTERM nothing typed is lost: the whole word is in.
                if (term && now != onDisk[name])
                    QVERIFY(now.contains(typed));
                onDisk[name] = now;
            }
            QCOMPARE(listedNames(readFile(QDir(notes).filePath("Tabs.ini"))), NoteNames);
            const QByteArray settings = readFile(QDir(p.programFolder()).filePath("Settings.ini"));
            QVERIFY2(settings.contains("[Settings]\r\n") && settings.contains("ShowSplash=0\r\n")
                    && settings.endsWith("\r\n"),
                qPrintable("Settings.ini is not whole: " + QString::fromUtf8(settings.left(200))));
        }
        qInfo("%d kills and %d terminations, every file whole", kills, terms);
        for (const QString &name : NoteNames)
            qInfo("%s: %s", qPrintable(name), onDisk[name].trimmed().constData());

        // A last clean run takes away what the kills left half-done.
        QVERIFY(p.start());
        QVERIFY(x->waitFor([this] { return x->trayIcon("Quillmere") != 0; }, Deadline));
        QVERIFY(p.terminate());
        QCOMPARE(strayFiles(notes), QStringList());
        for (const QString &name : NoteNames)
            QCOMPARE(readFile(QDir(notes).filePath(name + ".txt")), onDisk[name]);
    }

    // The program folder on a file system that fills up while the user
    // types: the save fails and says so, the note file keeps its old text,
    // and the typed text is kept outside the full disk when the program ends.
    void fullDiskLosesNothing()
    {
        Program p(*x);
        SmallTmpfs disk("512k", QDir(p.home()).filePath("disk"));
        if (!disk.mounted())
            QSKIP(disk.skipReason());
        p.setProgramFolder(disk.path());
        writeFile(disk.filePath("Settings.ini"), Settings);
        QVERIFY(QDir().mkpath(disk.filePath("Notes")));
        writeFile(disk.filePath("Notes/Tabs.ini"), "Alpha\r\n");
        writeFile(disk.filePath("Notes/Alpha.txt"), "old text");

        QVERIFY(p.start());
        QVERIFY(showAndWaitUntilActive());
        QVERIFY(disk.fill());
        QCOMPARE(x->run("xdotool", { "type", "--delay", "15", "typed on a full disk " }), 0);
        QCOMPARE(x->run("xdotool", { "key", "Escape" }), 0);
        // The user is told: a message comes up in front.
        QVERIFY(x->waitFor(
            [this] {
                const unsigned long a = x->activeWindow();
                return a && a != notesWindow();
            },
            Deadline));
        QVERIFY(p.terminate());

        QCOMPARE(readFile(disk.filePath("Notes/Alpha.txt")), QByteArray("old text"));
        QByteArray kept;
        QDirIterator it(
            QDir(p.home()).filePath("data"), { "*.txt" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            kept += readFile(it.next());
        QVERIFY2(kept.contains("typed on a full disk "), "the typed text was not kept");
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestStress stress;
    return QTest::qExec(&stress, argc, argv);
}

#include "test_stress.moc"
