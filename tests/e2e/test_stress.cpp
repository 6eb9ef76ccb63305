// The real program killed at random moments while the user types and it
// saves, and the real program on a full disk: every note file must hold its
// old or its new text, never a part, and nothing typed may be lost to a
// full disk. The number of kills is QM_KILL_ROUNDS (a few in CI, hundreds by
// hand); QM_KILL_SEED repeats a run.
#include "x_session.h"

#include "test_files.h"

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
        : QuillmereRun(session, QStringLiteral(QUILLMERE_EXE), Settings)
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

} // namespace

class TestStress : public QObject
{
    Q_OBJECT

    std::unique_ptr<XSession> x;

    unsigned long notesWindow() const { return x->windowByRole("notes"); }
    bool notesShown() const { return x->isViewable(notesWindow()); }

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
