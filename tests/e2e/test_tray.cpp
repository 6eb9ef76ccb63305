// The real program in an X session of its own (Xvfb, openbox, trayer),
// driven with xdotool; what it shows is read from the X server and what it
// writes from its folder. Conditions are waited for with deadlines.
#include "build_paths.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

constexpr int Deadline = 15000;

// One run of quillmere with a fresh program folder.
struct Program : QuillmereRun
{
    Program(XSession &session, const QByteArray &settings)
        : QuillmereRun(session, quillmereExe(), settings)
    {
    }
};

// Settings that leave out the splash, so that each run starts at once.
const QByteArray NoSplash = "[WindowsProps]\r\nFirstLaunch_100=0\r\n[Settings]\r\nShowSplash=0\r\n";

} // namespace

class TestTray : public QObject
{
    Q_OBJECT

    std::unique_ptr<XSession> x;

    unsigned long notesWindow() const { return x->windowByRole("notes"); }
    bool notesShown() const { return x->isViewable(notesWindow()); }
    bool key(const QString &keys) const { return x->run("xdotool", { "key", keys }) == 0; }

    bool waitForDockedIcon() const
    {
        return x->waitFor([this] { return x->trayIcon("Quillmere") != 0; }, Deadline);
    }
    bool showByHotKey() const
    {
        return key("ctrl+shift+s") && x->waitFor([this] { return notesShown(); }, Deadline);
    }
    // Active, and the fade-in has ended (a hide during a fade-in is dropped).
    bool waitUntilActive() const
    {
        return x->waitFor(
            [this] {
                const unsigned long w = notesWindow();
                return w && x->activeWindow() == w && x->opacity(w) == 224;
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
    void init() { x->run("xdotool", { "mousemove", "500", "300" }); }

    void startsInTheTrayWithTheWindowHidden()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(!notesShown());
        QVERIFY(p.running());
    }

    void hotKeyShowsAndHides()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(showByHotKey());
        QVERIFY(waitUntilActive());
        QVERIFY(key("ctrl+shift+s"));
        QVERIFY(x->waitFor([this] { return !notesShown(); }, Deadline));
    }

    void fadeStepsReachTheWindow()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(showByHotKey());
        QVERIFY2(waitUntilActive(), qPrintable(QString("opacity %1").arg(x->opacity(notesWindow()))));
        // The same X window throughout: hidden, it is only unmapped.
        const unsigned long window = notesWindow();
        QVERIFY(window);

        x->watchOpacity(window);
        QVERIFY(key("ctrl+shift+s"));
        QVERIFY(x->waitFor([this] { return !notesShown(); }, Deadline));
        const QList<int> down = x->takeOpacityChanges();
        // Steps of 20 from 224 down to 4, then 0; a busy machine may let us
        // miss some, never see others.
        QVERIFY2(down.size() >= 3, qPrintable(QString("seen: %1").arg(down.size())));
        for (int i = 0; i < down.size(); ++i) {
            QVERIFY2((down[i] - 4) % 20 == 0 || down[i] == 0, qPrintable(QString::number(down[i])));
            if (i > 0)
                QVERIFY(down[i] <= down[i - 1]);
        }
        QCOMPARE(down.last(), 0);

        x->watchOpacity(window);
        QVERIFY(showByHotKey());
        QVERIFY2(x->waitFor([&] { return x->opacity(window) == 224; }, Deadline),
            qPrintable(QString("opacity %1").arg(x->opacity(window))));
        QVERIFY(x->waitFor([] { return false; }, 100) || true); // let the last change arrive
        const QList<int> up = x->takeOpacityChanges();
        QVERIFY2(up.size() >= 3, qPrintable(QString("seen: %1").arg(up.size())));
        for (int i = 0; i < up.size(); ++i) {
            QVERIFY2(up[i] % 20 == 0 || up[i] == 224, qPrintable(QString::number(up[i])));
            if (i > 0)
                QVERIFY(up[i] >= up[i - 1]);
        }
        QCOMPARE(up.last(), 224);
    }

    void switchingAwayHidesAndSaves()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(showByHotKey());
        QVERIFY(waitUntilActive());
        QCOMPARE(x->run("xdotool", { "type", "--delay", "20", "typed here" }), 0);
        const unsigned long other = x->createOtherWindow();
        QCOMPARE(x->run("xdotool", { "windowactivate", QString::number(other) }), 0);
        QVERIFY(x->waitFor([this] { return !notesShown(); }, Deadline));
        QVERIFY(x->waitFor([&] { return p.file("Notes/New Note 0.txt") == "typed here\r\n"; }, Deadline));
    }

    void secondStartHandsOverAndEnds()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(!notesShown());
        const QStringList before = QDir(p.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(p.startSecondCopy(), 0);
        QVERIFY(x->waitFor([this] { return notesShown(); }, Deadline));
        QVERIFY(p.running());
        QCOMPARE(QDir(p.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A second start with a program folder of its own on the same display
    // hands over before it makes that folder, or anything in it.
    void secondStartWithAnotherHomeMakesNothing()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(!notesShown());
        QTemporaryDir other;
        const QString home = other.filePath("new home");
        QProcessEnvironment env = p.environment();
        env.insert("QUILLMERE_HOME", home);
        QProcess second;
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(quillmereExe(), {});
        QVERIFY(second.waitForFinished(Deadline));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(x->waitFor([this] { return notesShown(); }, Deadline));
        QVERIFY(!QFileInfo::exists(home));
        QCOMPARE(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
    }

    // Where the copies cannot meet (no runtime folder, and the fallback in
    // the temporary folder open to others), a second start on the same
    // program folder still ends and writes nothing; a copy killed leaves a
    // lock the next start takes over.
    void secondStartWithoutAPrivateFolderEnds()
    {
        QTemporaryDir tmp;
        const QString place = tmp.filePath("quillmere-" + QString::number(::getuid()));
        QVERIFY(QDir().mkdir(place));
        QVERIFY(QFile::setPermissions(place,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther));
        Program p(*x, NoSplash);
        p.setEnvironment("TMPDIR", tmp.path());
        p.setEnvironment("XDG_RUNTIME_DIR", "");
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        const auto entries = [&] {
            return QDir(p.home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        QVERIFY(x->waitFor([&] { return entries().contains(".quillmere.lock"); }, Deadline));
        const QStringList before = entries();
        QCOMPARE(p.startSecondCopy(), 0);
        QVERIFY(p.running());
        QCOMPARE(entries(), before);

        p.kill();
        QVERIFY(p.start());
        QVERIFY(x->waitFor([&] { return x->trayIcon("Quillmere") != 0; }, Deadline));
        QVERIFY(p.running());
        QCOMPARE(p.startSecondCopy(), 0);
        QVERIFY(p.running());
    }

    // Where no hot key can be grabbed (Wayland), a desktop shortcut runs
    // "quillmere --toggle": each run flips the notes of the running copy.
    void toggleFromASecondStart()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(!notesShown());
        QCOMPARE(p.startSecondCopy({ "--toggle" }), 0);
        QVERIFY(x->waitFor([this] { return notesShown(); }, Deadline));
        QVERIFY(waitUntilActive()); // as for the hot key, a hide during the fade-in is dropped
        QCOMPARE(p.startSecondCopy({ "--toggle" }), 0);
        QVERIFY(x->waitFor([this] { return !notesShown(); }, Deadline));
        QVERIFY(p.running());
    }

    // A second start while the splash still shows is not lost: the notes
    // show once the splash phase has ended. Tabs.ini appears when the first
    // copy listens and makes its windows, before its splash.
    void secondStartDuringTheSplashShowsTheNotes()
    {
        Program p(*x, "[Settings]\r\nShowSplash=1\r\n");
        QVERIFY(p.start());
        QVERIFY(x->waitFor([&] { return p.file("Notes/Tabs.ini") != "<missing>"; }, Deadline));
        QCOMPARE(p.startSecondCopy(), 0);
        QVERIFY(x->waitFor([this] { return notesShown(); }, Deadline));
        QVERIFY(p.running());
    }

    void restingOnTheHotSpotShows()
    {
        Program p(*x,
            NoSplash + "[Hot Spot]\r\nEnabled=1\r\nTop=0\r\nBottom=0\r\nLeft=1\r\nRight=0\r\nDelay=0\r\n");
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(!notesShown());
        QCOMPARE(x->run("xdotool", { "mousemove", "0", "400" }), 0);
        QVERIFY(x->waitFor([this] { return notesShown(); }, Deadline));
    }

    void escHides()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(showByHotKey());
        QVERIFY(waitUntilActive());
        QVERIFY(key("Escape"));
        QVERIFY(x->waitFor([this] { return !notesShown(); }, Deadline));
    }

    // A key that opens a modal dialog acts once: one Esc closes the dialog,
    // the next one puts the notes away.
    void keyOpenedDialogClosesWithOneEsc()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        QVERIFY(showByHotKey());
        QVERIFY(waitUntilActive());
        QVERIFY(key("ctrl+n"));
        QVERIFY(
            x->waitFor([this] { return x->activeWindow() && x->activeWindow() != notesWindow(); }, Deadline));
        QVERIFY(key("Escape"));
        QVERIFY(x->waitFor([this] { return x->activeWindow() == notesWindow(); }, Deadline));
        QVERIFY(key("Escape"));
        QVERIFY(x->waitFor([this] { return !notesShown(); }, Deadline));
    }

    void trayIconClickToggles()
    {
        Program p(*x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(waitForDockedIcon());
        const QPoint c = x->rootGeometry(x->trayIcon("Quillmere")).center();
        const QStringList click { "mousemove", QString::number(c.x()), QString::number(c.y()), "click", "1" };
        QCOMPARE(x->run("xdotool", click), 0);
        QVERIFY(x->waitFor([this] { return notesShown(); }, Deadline));
        QVERIFY(waitUntilActive());
        QCOMPARE(x->run("xdotool", click), 0);
        QVERIFY(x->waitFor([this] { return !notesShown(); }, Deadline));
    }
};

// Without a tray host the launch panel stands in, and goes when a host comes.
class TestNoTray : public QObject
{
    Q_OBJECT

private slots:
    void launchPanelStandsInUntilATrayComes()
    {
        XSession x;
        QString error;
        QVERIFY2(x.start(&error), qPrintable(error));
        Program p(x, NoSplash);
        QVERIFY(p.start());
        QVERIFY(x.waitFor([&] { return x.isViewable(x.windowByRole("launch-panel")); }, Deadline));
        QVERIFY2(x.startTray(&error), qPrintable(error));
        QVERIFY(x.waitFor([&] { return x.trayIcon("Quillmere") != 0; }, Deadline));
        QVERIFY(x.waitFor([&] { return !x.isViewable(x.windowByRole("launch-panel")); }, Deadline));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestTray tray;
    TestNoTray noTray;
    int failures = QTest::qExec(&tray, argc, argv);
    failures += QTest::qExec(&noTray, argc, argv);
    return failures;
}

#include "test_tray.moc"
