// Calling the notes window up and putting it away, on the offscreen platform:
// the hot key component, fades, the hot spot, the tray-enabled convention,
// deactivation, the window's keys, the launch panel, the splash, the trim
// timer and the end of the splash phase. Timers are ticked by hand.
#include "core/ini/ini_file.h"
#include "core/text/lines.h"
#include "core/time/clock.h"
#include "gui/common/modal_scope.h"
#include "gui/common/prompts.h"
#include "gui/controls/hot_key.h"
#include "gui/editor/note_editor.h"
#include "gui/notes/arrange_notes_dialog.h"
#include "gui/notes/note_name_dialog.h"
#include "gui/notes_window/notes_window.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/shell/launch_panel.h"
#include "gui/shell/notes_visibility.h"
#include "gui/shell/single_instance.h"
#include "gui/shell/splash_window.h"
#include "gui/shell/tray_icon.h"
#include "notes_window_inside.h"
#include "platform/null/null_platform.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "dialog_answer.h"
#include "test_files.h"

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A platform whose hot-key grabs are recorded and can be refused.
class FakePlatform : public NullPlatform
{
public:
    // The grab is logged before the refusal check, so a refused grab still shows as "grab …" in
    // the log, as the "held by another program" row expects. Only an accepted grab keeps the
    // callback, which tests then fire by calling pressed().
    bool grabHotKey(quint16 shortcut, std::function<void()> onPressed) override
    {
        log << QStringLiteral("grab %1").arg(shortcutToText(shortcut));
        if (refuse)
            return false;
        pressed = std::move(onPressed);
        return true;
    }
    // Logs "release" and drops the callback; a test calling pressed() after this would call an
    // empty std::function and get std::bad_function_call.
    void releaseHotKey() override
    {
        log << QStringLiteral("release");
        pressed = nullptr;
    }
    // Counts each trim so trimTimerTrimsNineTimes can check how many ticks actually trimmed.
    void trimWorkingSet() override { ++trims; }
    // Logs name, state and command in the order "autostart <name> <on|off> <command>" and always
    // reports success; the error out-parameter is left untouched. closeFollowsAutoStart matches
    // this exact text.
    bool setAutostart(const QString &name, const QString &command, bool on, QString *) override
    {
        log << QStringLiteral("autostart %1 %2 %3").arg(name, on ? "on" : "off", command);
        return true;
    }
    // Records every call with its flag rather than just the latest state, because the tests check
    // the order in which windows were made topmost.
    void setTopmost(QWindow *window, bool on) override { topmost.append({ window, on }); }

    // Appended in call order; tests clear it before the step they want to observe.
    QList<QPair<QWindow *, bool>> topmost; // every call, in order
    QStringList log;
    // When true, grabHotKey fails after logging; tests flip it with "refuse" and "accept" steps.
    bool refuse = false;
    // Set only by a successful grab and cleared by a release; calling it stands for the user
    // pressing the hot key.
    std::function<void()> pressed;
    int trims = 0;
};

// Builds a notes window over a temporary program folder with the fake platform and a manual clock.
// The members are declared before w, so they are built first and destroyed after the window that
// points at them.
struct Fixture
{
    QTemporaryDir dir;
    FakePlatform platform;
    PreferencesState prefs;
    ManualClock clock;
    std::unique_ptr<NotesWindow> w;
    std::unique_ptr<LaunchPanel> panel;

    // settingsFile: the bytes of Settings.ini at start, none when empty.
    explicit Fixture(const QStringList &notes = {}, bool fades = false, const QByteArray &settingsFile = {})
    {
        // Without a notes list the window starts with no Tabs.ini, and the tests then expect typed
        // text to land in "New Note 0".
        if (!notes.isEmpty())
            writeFile(dir.filePath("Notes/Tabs.ini"), joinTextLines(notes));
        // Written before the window is built, because the constructor and the launch panel read
        // Settings.ini through settings().
        if (!settingsFile.isEmpty())
            writeFile(dir.filePath("Settings.ini"), settingsFile);
        // Fading is off unless asked for, so showNotes and hideNotes take effect at once in most
        // tests.
        prefs.AlphaFade = fades;
        // hotKeyPressTogglesTheWindow expects "grab Shift+Ctrl+S" as the only log entry after
        // construction, so the grab comes from this key during set-up.
        prefs.HotKey = ShortcutBits::Shift | ShortcutBits::Ctrl | 'S';
        w = std::make_unique<NotesWindow>(dir.path(), &platform, settings());
        // Later tests change prefs fields in place; some call setPreferences again to apply a
        // change (the hot spot timer), others rely on the field being read when it is used.
        w->setPreferences(&prefs);
        // A manual clock lets tests such as the tray click after switching away step time with
        // advance() instead of waiting.
        vis()->setClock(clock);
        // Timers are ticked by hand here.
        vis()->hotSpotTimer()->stop();
        // Both timers are stopped so the tests drive hotSpotStep and trimStep themselves and no
        // real tick slips in.
        vis()->trimTimer()->stop();
        // The tray icon counts as shown, since the "tray icon hidden" row shows the hot key does
        // nothing without it.
        inside(w).m_trayIcon->setVisible(true);
    }
    // Returns a new IniFile on the same path each call, so the window and a launch panel read the
    // same file.
    IniFile settings() const { return IniFile(dir.filePath("Settings.ini")); }
    NotesVisibility *vis() const { return w->visibility(); }
    // Maps windowOpacity from 0..1 to 0..255 and rounds; an opacity of 224/255 reads back as 224.
    int opacity() const { return qRound(w->windowOpacity() * 255); }
    // Ticks the fade-in timer until it stops; the opacities it set.
    QList<int> runFadeIn()
    {
        QList<int> out;
        // The guard ends the loop after 100 ticks if the timer never stops, so a broken fade fails
        // the comparison instead of hanging the test.
        for (int guard = 0; vis()->fadeInTimer()->isActive() && guard < 100; ++guard) {
            vis()->fadeInStep();
            out << opacity();
        }
        return out;
    }
    // Ticks the fade-out timer until it stops; the opacities it set while
    // the window was still shown.
    QList<int> runFadeOut()
    {
        QList<int> out;
        for (int guard = 0; vis()->fadeOutTimer()->isActive() && guard < 100; ++guard) {
            vis()->fadeOutStep();
            // Only ticks that leave the window shown are recorded; the tick that hides it adds
            // nothing, so the list ends at the last visible opacity.
            if (w->isVisible())
                out << opacity();
        }
        return out;
    }
    void type(const QString &text)
    {
        // Appends at the end of the text without key events; this still marks the editor modified,
        // which is what makes hide, switch-away and close save the note.
        inside(w).m_editor->moveCursor(QTextCursor::End);
        inside(w).m_editor->insertPlainText(text);
    }
    QByteArray noteFile(const QString &name) const
    {
        // A missing file reads as "<missing>" so a comparison with the expected bytes fails with a
        // readable value.
        return readWholeFile(dir.filePath("Notes/" + name + ".txt")).value_or("<missing>");
    }
};

// Inclusive range from from to to in steps of by, counting down when by is negative; by must not
// be 0. steps(20, 220, 20) gives 20, 40, …, 220 (11 values) and steps(204, 4, -20) gives 204, 184,
// …, 4.
QList<int> steps(int from, int to, int by)
{
    QList<int> out;
    for (int v = from; by > 0 ? v <= to : v >= to; v += by)
        out << v;
    return out;
}

} // namespace

// The offscreen platform says at every raise and opacity change that it
// cannot show them; the windows keep the values all the same.
QtMessageHandler previousHandler = nullptr;
// Drops the offscreen plugin's unsupported-feature warnings and tray-window messages, and passes
// every other message to the handler that was installed before.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))
        || message.contains(QLatin1String("systemTrayWindowChanged")))
        return;
    previousHandler(type, context, message);
}

class TestShellWindows : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for the whole run, keeping the previous handler so real warnings still reach
    // it.
    void initTestCase() { previousHandler = qInstallMessageHandler(quietOffscreen); }
    // Each test starts with prompts in test mode, so message boxes are recorded and answered from
    // the queue instead of blocking.
    void init() { Prompts::setTestMode(true); }
    // Every test must leave no recorded prompt behind; a test that expects one, such as
    // altDeleteDeletesTheNote, takes it itself.
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    // ------------------------------------------------------------ hot key

    void hotKeyRegistration_data()
    {
        // Each step string is one action on the hot key or the platform, applied in order; "log"
        // is the exact grab/release sequence the platform must see.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<bool>("registered");
        QTest::newRow("a key while enabled grabs")
            << QStringList { "enable", "key Ctrl+K" } << QStringList { "grab Ctrl+K" } << true;
        // Enabling with no key set grabs nothing and leaves the key unregistered.
        QTest::newRow("no key, no grab") << QStringList { "enable" } << QStringList {} << false;
        QTest::newRow("disabled: the key waits") << QStringList { "key Ctrl+K" } << QStringList {} << false;
        QTest::newRow("enabling later grabs")
            << QStringList { "key Ctrl+K", "enable" } << QStringList { "grab Ctrl+K" } << true;
        // Setting the key already held causes no release and no second grab.
        QTest::newRow("the same key again changes nothing")
            << QStringList { "enable", "key Ctrl+K", "key Ctrl+K" } << QStringList { "grab Ctrl+K" } << true;
        QTest::newRow("a new key grabs again")
            << QStringList { "enable", "key Ctrl+K", "key Alt+F12" }
            << QStringList { "grab Ctrl+K", "release", "grab Alt+F12" } << true;
        QTest::newRow("off and on again grabs again")
            << QStringList { "enable", "key Ctrl+K", "disable", "enable" }
            << QStringList { "grab Ctrl+K", "release", "grab Ctrl+K" } << true;
        // The grab is attempted and logged, but the refusal leaves the key unregistered without
        // any prompt, which cleanup checks.
        QTest::newRow("held by another program: silent, not registered")
            << QStringList { "refuse", "enable", "key Ctrl+K" } << QStringList { "grab Ctrl+K" } << false;
        // After a refusal nothing is held, so the next key change grabs Ctrl+J with no release
        // before it.
        QTest::newRow("refused, then the next change tries again")
            << QStringList { "refuse", "enable", "key Ctrl+K", "accept", "key Ctrl+J" }
            << QStringList { "grab Ctrl+K", "grab Ctrl+J" } << true;
        // Setting key 0 releases the held key and leaves nothing registered.
        QTest::newRow("key 0 releases") << QStringList { "enable", "key Ctrl+K", "key none" }
                                        << QStringList { "grab Ctrl+K", "release" } << false;
    }
    void hotKeyRegistration()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, log);
        QFETCH(bool, registered);
        // A platform of its own rather than the fixture's, so no notes window takes part and the
        // log holds only this key's calls.
        FakePlatform platform;
        GlobalHotKey key(&platform);
        for (const QString &step : steps) {
            if (step == "enable")
                key.setEnabled(true);
            else if (step == "disable")
                key.setEnabled(false);
            else if (step == "refuse")
                platform.refuse = true;
            else if (step == "accept")
                platform.refuse = false;
            else if (step.startsWith("key "))
                key.setKey(step == "key none" ? 0 : shortcutFromText(step.mid(4)));
        }
        QCOMPARE(platform.log, log);
        QCOMPARE(key.registered(), registered);
    }

    void hotKeyPressTogglesTheWindow()
    {
        Fixture f;
        // Registered already during construction, with no explicit enable step.
        QVERIFY(inside(f.w).m_hotKey->registered());
        QCOMPARE(f.platform.log, QStringList { "grab Shift+Ctrl+S" });
        // The first press shows the window and the second hides it, through the callback stored by
        // the grab.
        f.platform.pressed();
        QVERIFY(f.w->isVisible());
        f.platform.pressed();
        QVERIFY(!f.w->isVisible());
    }

    // ------------------------------------------------------------ fading

    void fadeInAndOutSteps()
    {
        // Fading on, so show and hide run through the fade timers that runFadeIn and runFadeOut
        // tick.
        Fixture f({}, true);
        f.w->showNotes();
        QVERIFY(f.w->isVisible());
        // Opacity rises by 20 per tick from 20 to 220, then one last tick stops at 224: twelve
        // ticks in all.
        QCOMPARE(f.runFadeIn(), steps(20, 220, 20) << 224);
        f.w->hideNotes();
        QVERIFY(f.vis()->fadeOutTimer()->isActive());
        // Down to 4, then 0, and hidden on the tick after.
        QCOMPARE(f.runFadeOut(), steps(204, 4, -20) << 0);
        QVERIFY(!f.w->isVisible());
        QCOMPARE(f.vis()->fadeAlpha(), 0);
    }

    void showDuringFadeOutFadesInFromThere()
    {
        Fixture f({}, true);
        f.w->showNotes();
        f.runFadeIn();
        f.w->hideNotes();
        for (int i = 0; i < 5; ++i)
            f.vis()->fadeOutStep();
        // Five fade-out ticks from 224: 204, 184, 164, 144, 124.
        QCOMPARE(f.opacity(), 124);
        f.w->showNotes();
        QVERIFY(!f.vis()->fadeOutTimer()->isActive());
        // The fade-in continues from the current 124 rather than from 20: 144, 164, 184, 204, then
        // 224.
        QCOMPARE(f.runFadeIn(), (steps(144, 204, 20) << 224));
    }

    void escDuringFadeInLeavesTheWindowShown()
    {
        Fixture f({}, true);
        f.w->showNotes();
        f.vis()->fadeInStep();
        // Esc during a fade-in must not start a fade-out; the fade-in runs to its end and the
        // window stays up.
        f.w->handleWindowKey(Qt::Key_Escape, {});
        QVERIFY(!f.vis()->fadeOutTimer()->isActive());
        f.runFadeIn();
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.opacity(), 224);
    }

    void withoutFadingShowAndHideAtOnce_data()
    {
        QTest::addColumn<bool>("alphaBlend");
        QTest::addColumn<int>("opacity");
        // With alpha blending the window uses the preferences' opacity, 224 here; without it the
        // window is fully opaque at 255.
        QTest::newRow("opacity from the preferences") << true << 224;
        QTest::newRow("no alpha blending: opaque") << false << 255;
    }
    void withoutFadingShowAndHideAtOnce()
    {
        QFETCH(bool, alphaBlend);
        QFETCH(int, opacity);
        Fixture f;
        // Changed after setPreferences with no second call, so showNotes reads AlphaBlend when it
        // runs.
        f.prefs.AlphaBlend = alphaBlend;
        f.w->showNotes();
        QVERIFY(!f.vis()->fadeInTimer()->isActive());
        QCOMPARE(f.opacity(), opacity);
        f.type("kept");
        f.w->hideNotes();
        QVERIFY(!f.w->isVisible());
        // Hiding saves the typed text into the only note, "New Note 0", with the CRLF line ending
        // added.
        QCOMPARE(f.noteFile("New Note 0"), QByteArray("kept\r\n"));
    }

    // ------------------------------------------------------------ hot spot

    void hotSpotShowsAfterItsDelay_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("shown");
        // With delay 0 the window is shown after four ticks but not after three.
        QTest::newRow("delay 0, four ticks") << true << 0 << 4 << true;
        QTest::newRow("delay 0, three ticks") << true << 0 << 3 << false;
        QTest::newRow("delay 2, ten ticks") << true << 2 << 10 << true;
        // With the hot spot off, even twenty ticks at the edge show nothing.
        QTest::newRow("switched off") << false << 0 << 20 << false;
    }
    void hotSpotShowsAfterItsDelay()
    {
        QFETCH(bool, enabled);
        QFETCH(int, delay);
        QFETCH(int, ticks);
        QFETCH(bool, shown);
        Fixture f;
        f.prefs.HotSpotEnabled = enabled;
        f.prefs.HotSpotDelay = delay;
        f.prefs.HotSpotSide = HotSpotEdge::Left;
        // The pointer is placed on the left edge, the side set just above, so each tick sees it
        // inside the hot spot.
        f.vis()->pointerPos = [] { return QPoint(0, 100); };
        for (int i = 0; i < ticks; ++i)
            f.vis()->hotSpotStep();
        QCOMPARE(f.w->isVisible(), shown);
    }

    // Start-up builds no dialog: the name and arrange dialogs come on first use.
    void noDialogIsBuiltAtStart()
    {
        Fixture f;
        // Walks every top-level widget after start-up and names the offending class on failure.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<NoteNameDialog *>(w) && !qobject_cast<ArrangeNotesDialog *>(w),
                w->metaObject()->className());
    }

    // The hot spot's timer asks the window system for the pointer on every
    // tick: it runs only while the hot spot is on.
    void hotSpotTimerRunsOnlyWhenOn_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void hotSpotTimerRunsOnlyWhenOn()
    {
        QFETCH(bool, enabled);
        Fixture f;
        f.prefs.HotSpotEnabled = enabled;
        // Calling setPreferences again applies HotSpotEnabled to the timer, which the fixture had
        // stopped; the second call checks that turning it off stops it.
        f.w->setPreferences(&f.prefs);
        QCOMPARE(f.vis()->hotSpotTimer()->isActive(), enabled);
        f.prefs.HotSpotEnabled = !enabled;
        f.w->setPreferences(&f.prefs);
        QCOMPARE(f.vis()->hotSpotTimer()->isActive(), !enabled);
    }

    // ------------------------------------------------------------ tray-enabled convention

    void trayFlagGatesTrayAndHotKeyButNotTheHotSpot_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("trayEnabled");
        QTest::addColumn<bool>("iconVisible");
        QTest::addColumn<bool>("shown");
        // In each row "trayEnabled" false stands for an open dialog, "iconVisible" is the tray
        // icon, and "shown" is whether the trigger brings up the window.
        QTest::newRow("tray click") << "tray" << true << true << true;
        QTest::newRow("tray click while a dialog is open") << "tray" << false << true << false;
        QTest::newRow("hot key") << "hotkey" << true << true << true;
        QTest::newRow("hot key while a dialog is open") << "hotkey" << false << true << false;
        QTest::newRow("hot key with the tray icon hidden") << "hotkey" << true << false << false;
        // The hot spot still shows the window with the tray flag cleared.
        QTest::newRow("hot spot while a dialog is open") << "hotspot" << false << true << true;
    }
    void trayFlagGatesTrayAndHotKeyButNotTheHotSpot()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, trayEnabled);
        QFETCH(bool, iconVisible);
        QFETCH(bool, shown);
        Fixture f;
        f.w->setTrayEnabled(trayEnabled);
        inside(f.w).m_trayIcon->setVisible(iconVisible);
        if (trigger == "tray") {
            // Emits the tray icon's activated signal directly, as a left click would.
            inside(f.w).m_trayIcon->systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
        } else if (trigger == "hotkey") {
            f.platform.pressed();
        } else {
            f.prefs.HotSpotEnabled = true;
            // The pointer is put near the top-left corner; four ticks are what the delay-0 row
            // needs to show the window.
            f.vis()->pointerPos = [] { return QPoint(0, 10); };
            for (int i = 0; i < 4; ++i)
                f.vis()->hotSpotStep();
        }
        QCOMPARE(f.w->isVisible(), shown);
    }

    void menuLoopClearsTheTrayFlagWhileTheWindowIsActive()
    {
        Fixture f;
        f.w->showNotes();
        // The flag is cleared only while the window is active, so the test waits until it really
        // is.
        QApplication::setActiveWindow(f.w.get());
        QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
        QMenu *menu = inside(f.w).m_noteMenu;
        // popup() returns at once, so the flag can be checked while the menu is open.
        menu->popup(QPoint(10, 10));
        QVERIFY(!f.w->trayEnabled());
        f.platform.pressed();
        QVERIFY(f.w->isVisible()); // the hot key did nothing
        menu->hide();
        QVERIFY(f.w->trayEnabled());
    }

    // ------------------------------------------------------------ deactivation

    void switchingAwayHidesUnlessStayVisible_data()
    {
        QTest::addColumn<bool>("stayVisible");
        QTest::addColumn<bool>("trayEnabled");
        QTest::addColumn<bool>("shown");
        QTest::newRow("hides and saves") << false << true << false;
        QTest::newRow("stay visible: saves, stays") << true << true << true;
        QTest::newRow("a dialog is open: saves, stays") << false << false << true;
    }
    void switchingAwayHidesUnlessStayVisible()
    {
        QFETCH(bool, stayVisible);
        QFETCH(bool, trayEnabled);
        QFETCH(bool, shown);
        Fixture f;
        // Set directly on the window, with no menu action involved.
        inside(f.w).m_stayVisible = stayVisible;
        f.w->showNotes();
        // Marks the window active first, so the deactivation below has something to end; after it
        // windowActive() is false in every row.
        f.vis()->windowActivated();
        f.type("typed");
        f.w->setTrayEnabled(trayEnabled);
        f.vis()->appDeactivated();
        QCOMPARE(f.w->isVisible(), shown);
        QVERIFY(!f.vis()->windowActive());
        // The typed text is saved in all three rows, whether or not the window hides.
        QCOMPARE(f.noteFile("New Note 0"), QByteArray("typed\r\n"));
    }

    void trayClickRightAfterSwitchingAwayDoesNotBringItBack()
    {
        Fixture f;
        f.w->showNotes();
        f.vis()->appDeactivated(); // the click itself switched away
        QVERIFY(!f.w->isVisible());
        // 50 ms after the switch away the click is taken as the one that caused it and ignored;
        // 2000 ms later a click shows the window again.
        f.clock.advance(50);
        inside(f.w).m_trayIcon->systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!f.w->isVisible());
        f.clock.advance(2000);
        inside(f.w).m_trayIcon->systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(f.w->isVisible());
    }

    // ------------------------------------------------------------ keys

    void keysReachTheWindowOncePerPress_data()
    {
        QTest::addColumn<bool>("typedFirst");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("shown");
        // After a typed letter too: the next press must not pass for the
        // letter's press travelling on.
        for (const bool typed : { false, true }) {
            // Each row name gets this suffix so the two passes have distinct names.
            const QByteArray after = typed ? " after typing" : "";
            QTest::newRow("Alt+Right moves one tab" + after)
                << typed << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::AltModifier) << 1 << true;
            QTest::newRow("Alt+Left wraps to the last" + after)
                << typed << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier) << 2 << true;
            QTest::newRow("Ctrl+F6" + after)
                << typed << int(Qt::Key_F6) << Qt::KeyboardModifiers(Qt::ControlModifier) << 1 << true;
            QTest::newRow("Esc hides" + after)
                << typed << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << 0 << false;
            QTest::newRow("a letter types" + after)
                << typed << int(Qt::Key_X) << Qt::KeyboardModifiers() << 0 << true;
            // Once: the note menu shows the key but must not act on it too.
            QTest::newRow("Ctrl+Q makes one note" + after)
                << typed << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier) << 3 << true;
        }
    }
    void keysReachTheWindowOncePerPress()
    {
        QFETCH(bool, typedFirst);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(int, tab);
        QFETCH(bool, shown);
        Fixture f({ "A", "B", "C" });
        f.w->showNotes();
        // Keys go to the editor of the active window, so it is activated before the clicks.
        QApplication::setActiveWindow(f.w.get());
        if (typedFirst)
            QTest::keyClick(inside(f.w).m_editor, Qt::Key_A);
        // keyClick sends a press and a release to the editor with the given modifiers.
        QTest::keyClick(inside(f.w).m_editor, Qt::Key(key), mods);
        QCOMPARE(inside(f.w).m_currentTab, tab);
        QCOMPARE(f.w->isVisible(), shown);
    }

    void escDuringATabDragOnlyDisarms()
    {
        Fixture f;
        f.w->showNotes();
        // An armed tab drag with the drag cursor set is the state Esc must undo: the override
        // cursor goes, the drag is disarmed and the window stays up.
        inside(f.w).m_tabDragArmed = true;
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
        f.w->handleWindowKey(Qt::Key_Escape, {});
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!inside(f.w).m_tabDragArmed);
        QVERIFY(f.w->isVisible());
    }

    void altDeleteDeletesTheNote()
    {
        Fixture f({ "A", "B" });
        // The delete asks for confirmation; the queued Yes answers it, and takeShown below clears
        // the recorded prompt so cleanup passes.
        Prompts::queueAnswer(QMessageBox::Yes);
        f.w->handleWindowKey(Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(f.w->store().noteList(), QStringList { "B" });
        Prompts::takeShown();
    }

    // ------------------------------------------------------------ trim timer

    void trimTimerTrimsNineTimes()
    {
        Fixture f;
        f.vis()->startTrim();
        // The timer must still be running before each of ten ticks; ten ticks trim nine times and
        // leave the timer stopped.
        for (int i = 0; i < 10; ++i) {
            QVERIFY(f.vis()->trimTimer()->isActive());
            f.vis()->trimStep();
        }
        QCOMPARE(f.platform.trims, 9);
        QVERIFY(!f.vis()->trimTimer()->isActive());
    }

    // ------------------------------------------------------------ launch panel and tray icon

    void launchPanelMenuItemAndTrayIcon_data()
    {
        QTest::addColumn<bool>("hideSysIcon");
        QTest::addColumn<bool>("iconWithPanel");
        QTest::newRow("icon stays") << false << true;
        QTest::newRow("icon hidden while the panel shows") << true << false;
    }
    void launchPanelMenuItemAndTrayIcon()
    {
        QFETCH(bool, hideSysIcon);
        QFETCH(bool, iconWithPanel);
        Fixture f;
        f.prefs.HideSysIcon = hideSysIcon;
        // The panel reads its look from the window and its place from the same Settings.ini the
        // window uses.
        LaunchPanel panel(f.w->launchPanelLook(), f.settings());
        f.w->setLaunchPanel(&panel);
        QVERIFY(!panel.isVisible());
        // The tray item toggles the panel; each time the window's m_launchPanelVisible and the
        // item's check follow the panel.
        inside(f.w).m_trayIcon->launchPanelAction()->trigger();
        QVERIFY(panel.isVisible());
        QVERIFY(inside(f.w).m_launchPanelVisible);
        QVERIFY(inside(f.w).m_trayIcon->launchPanelAction()->isChecked());
        // With HideSysIcon the tray icon hides while the panel shows; hiding the panel brings the
        // icon back in both rows.
        QCOMPARE(inside(f.w).m_trayIcon->isVisible(), iconWithPanel);
        inside(f.w).m_trayIcon->launchPanelAction()->trigger();
        QVERIFY(!panel.isVisible());
        QVERIFY(!inside(f.w).m_launchPanelVisible);
        QVERIFY(inside(f.w).m_trayIcon->isVisible());
    }

    void launchPanelIconTogglesTheWindow()
    {
        Fixture f;
        LaunchPanel panel(f.w->launchPanelLook(), f.settings());
        f.w->setLaunchPanel(&panel);
        QTest::mousePress(panel.iconLabel(), Qt::LeftButton);
        QVERIFY(f.w->isVisible());
        QTest::mousePress(panel.iconLabel(), Qt::LeftButton);
        QVERIFY(!f.w->isVisible());
    }

    void launchPanelPlacementAndSize()
    {
        Fixture f({}, false, "[LaunchPanel]\r\nVisible=1\r\nXPos=3\r\nYPos=200\r\n");
        LaunchPanel panel(f.w->launchPanelLook(), f.settings());
        // The panel's size is fixed at 54 by 20.
        QCOMPARE(panel.size(), QSize(54, 20));
        // XPos=3 is near enough to the left edge to snap to 0, while YPos=200 is kept as written.
        QCOMPARE(panel.pos(), QPoint(0, 200)); // 3 from the left edge snaps
        // Visible is the notes window's key: it shows the panel.
        f.w->setLaunchPanel(&panel);
        QVERIFY(panel.isVisible());
        QVERIFY(inside(f.w).m_trayIcon->launchPanelAction()->isChecked());
        // 6 pixels from the edge does not snap, and the new place is written to the panel's
        // settings.
        panel.moveSnapped(QPoint(6, 300));
        QCOMPARE(panel.pos(), QPoint(6, 300));
        QCOMPARE(panel.settings().XPos, 6);
        QCOMPARE(panel.settings().YPos, 300);
    }

    // Never moved: the panel stands in the work area's corner by the tray
    // (here, with no taskbar, the lower right one), clear of the notes
    // window, which comes up in the middle.
    void launchPanelFirstPlace()
    {
        Fixture f({}, false, "[LaunchPanel]\r\nVisible=1\r\n");
        LaunchPanel panel(f.w->launchPanelLook(), f.settings());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The panel's lower right corner sits exactly on the work area's.
        QCOMPARE(panel.geometry().bottomRight(), area.bottomRight());
        f.w->showNotes();
        QVERIFY(f.w->isVisible());
        // Checks the frame, not just the client area, against the panel.
        QVERIFY2(!f.w->frameGeometry().intersects(panel.geometry()),
            qPrintable(QString("notes window at %1,%2").arg(f.w->x()).arg(f.w->y())));
    }

    void launchPanelOffEveryScreenComesBack()
    {
        // A place far off every screen is pulled back into the work area when the panel is built.
        Fixture f({}, false, "[LaunchPanel]\r\nVisible=1\r\nXPos=5000\r\nYPos=-3000\r\n");
        LaunchPanel panel(f.w->launchPanelLook(), f.settings());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(panel.geometry()));
        // And again when the screens change under it.
        panel.move(area.right() - 10, 40);
        f.w->setLaunchPanel(&panel);
        f.w->keepWindowsOnScreen();
        QCOMPARE(panel.pos(), QPoint(area.right() + 1 - panel.width(), 40));
    }

    // The window made topmost last lies on top: the launch panel's turn comes
    // after the notes window's, whenever the notes window is put on top.
    void launchPanelStaysAboveTheNotes_data()
    {
        QTest::addColumn<bool>("alwaysOnTop");
        QTest::addColumn<bool>("byShow"); // else: topmost windows put back after a dialog
        QTest::newRow("show, always on top") << true << true;
        QTest::newRow("show, not on top") << false << true;
        QTest::newRow("after a dialog, always on top") << true << false;
    }
    void launchPanelStaysAboveTheNotes()
    {
        QFETCH(bool, alwaysOnTop);
        QFETCH(bool, byShow);
        Fixture f;
        LaunchPanel panel(f.w->launchPanelLook(), f.settings());
        f.w->setLaunchPanel(&panel);
        panel.show();
        inside(f.w).m_alwaysOnTop = alwaysOnTop;
        // Cleared so only the calls made by the step below are examined.
        f.platform.topmost.clear();
        if (byShow)
            f.vis()->showNotes();
        else
            f.w->updateTopmost(true);
        const auto &calls = f.platform.topmost;
        qsizetype notes = -1, last = -1;
        // Finds the last call for the notes window; its flag must follow m_alwaysOnTop.
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i].first == f.w->windowHandle())
                notes = i;
        QVERIFY(notes >= 0);
        QCOMPARE(calls[notes].second, alwaysOnTop);
        // Finds the last call for the panel, which must come after the notes window's and make it
        // topmost.
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i].first == panel.windowHandle())
                last = i;
        QVERIFY2(last > notes, "the panel is put above after the notes window");
        QVERIFY(calls[last].second);
        QVERIFY(panel.isVisible());
    }

    // Nothing rises above an open modal dialog, however the topmost windows
    // are asked up meanwhile; they come back when the last dialog closes.
    void nothingRisesAboveAnOpenDialog_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("Apply with Alphablending ticked") << "apply";
        QTest::newRow("the notes are called up (a second start)") << "call up";
        QTest::newRow("a dialog over Preferences closes") << "inner dialog";
    }
    void nothingRisesAboveAnOpenDialog()
    {
        QFETCH(QString, meanwhile);
        Fixture f;
        // Alpha blending starts off, so ticking the opacity box in the "apply" row turns it on, as
        // checked after apply().
        f.prefs.AlphaBlend = false;
        LaunchPanel panel(f.w->launchPanelLook(), f.settings());
        f.w->setLaunchPanel(&panel);
        panel.show();
        f.w->showNotes();
        // The window starts always on top, so the topmost windows would normally be raised again.
        QVERIFY(inside(f.w).m_alwaysOnTop);
        PreferencesDialog *prefs = f.w->preferencesDialog();
        QList<QPair<QWindow *, bool>> during;
        bool trayDuring = true;
        // The callback runs while Preferences is open, so everything it records happens with the
        // dialog up.
        answerNextDialog([&](QDialog *) {
            // Cleared inside the dialog so "during" holds only the calls made while it is open.
            f.platform.topmost.clear();
            if (meanwhile == "apply") {
                part<QCheckBox>(prefs, "opacityCheck")->click();
                prefs->apply();
                QVERIFY(f.w->preferences().AlphaBlend);
            } else if (meanwhile == "call up") {
                f.w->hide();
                f.w->showNotes();
                QVERIFY(f.w->isVisible());
            } else {
                // A modal scope opened and closed at once stands for a dialog over Preferences
                // closing; closing it must not raise anything while Preferences is still open.
                const ModalScope inner(f.w.get());
            }
            during = f.platform.topmost;
            trayDuring = f.w->trayEnabled();
        });
        // Returns once the Preferences dialog has closed, after the callback above has run.
        f.w->showPreferences();
        for (const auto &call : during)
            QVERIFY2(!call.second, "a window was made topmost while the dialog was open");
        QVERIFY(!trayDuring);
        QVERIFY(f.w->trayEnabled());
        // Back on top, the launch panel last.
        const auto &after = f.platform.topmost;
        // Closing the last dialog makes more calls, putting the windows back.
        QVERIFY(after.size() > during.size());
        // The panel's call comes last, so it lies over the notes window.
        QCOMPARE(after.last(), qMakePair(panel.windowHandle(), true));
        QVERIFY(after.contains(qMakePair(f.w->windowHandle(), true)));
    }

    // A dialog with no parent, opened over another (a message box over
    // Preferences, the reminder editor over its list), stands over it, and
    // the one under it has the keyboard back when it closes. A scope without
    // a host leaves the tray flag and the topmost windows alone.
    void aDialogOverADialogStandsOverIt()
    {
        Fixture f;
        f.w->showNotes();
        QDialog outer;
        // Owned by outer, so it is deleted with the dialog.
        auto *field = new QLineEdit(&outer);
        QDialog inner;
        QWindow *innerOver = nullptr;
        QWidget *activeAfter = nullptr;
        bool trayDuring = true;
        answerNextDialog([&](QDialog *) {
            field->setFocus();
            // Set up before inner opens; it records the window inner stands over.
            answerNextDialog([&](QDialog *) { innerOver = inner.windowHandle()->transientParent(); });
            f.platform.topmost.clear();
            {
                // A scope with no host: the empty topmost list checked below shows it raised or
                // lowered nothing.
                const ModalScope box(nullptr);
                inner.exec();
            }
            // Waits until the outer dialog is active again after inner closed.
            QTRY_VERIFY(QApplication::activeWindow() == &outer);
            activeAfter = QApplication::focusWidget();
            trayDuring = f.w->trayEnabled();
            QVERIFY(f.platform.topmost.isEmpty());
        });
        {
            // This scope has the notes window as host: it clears the tray flag while outer runs
            // and sets it back when it ends.
            const ModalScope scope(f.w.get());
            outer.exec();
        }
        QCOMPARE(innerOver, outer.windowHandle());
        QCOMPARE(activeAfter, field);
        QVERIFY(!trayDuring);
        QVERIFY(f.w->trayEnabled());
    }

    void missingTrayShowsThePanelUntilATrayComes_data()
    {
        QTest::addColumn<bool>("userShowsPanel");
        QTest::addColumn<bool>("panelAfter");
        QTest::newRow("the stand-in goes") << false << false;
        QTest::newRow("the user asked for it: it stays") << true << true;
    }
    void missingTrayShowsThePanelUntilATrayComes()
    {
        QFETCH(bool, userShowsPanel);
        QFETCH(bool, panelAfter);
        Fixture f;
        LaunchPanel panel(f.w->launchPanelLook(), f.settings());
        f.w->setLaunchPanel(&panel);
        // Emitted directly, as the tray icon does when no system tray is found.
        emit inside(f.w).m_trayIcon->trayMissing();
        QVERIFY(panel.isVisible());
        // The panel shows, but m_launchPanelVisible stays false: it records only the user's own
        // choice.
        QVERIFY(!inside(f.w).m_launchPanelVisible);
        if (userShowsPanel) {
            // The item is unchecked while the stand-in shows: a click keeps
            // the panel for good.
            inside(f.w).m_trayIcon->launchPanelAction()->trigger();
            QVERIFY(inside(f.w).m_launchPanelVisible);
        }
        // When a tray comes, a panel shown only because the tray was missing goes, and one the
        // user asked for stays.
        emit inside(f.w).m_trayIcon->trayArrived();
        QCOMPARE(panel.isVisible(), panelAfter);
    }

    void trayMenuHoldsEveryItemInOrder()
    {
        Fixture f;
        QStringList captions;
        for (QAction *a : inside(f.w).m_trayIcon->menu()->actions())
            captions << (a->isSeparator() ? QString("-") : a->text() + (a->isVisible() ? "" : " (hidden)"));
        QCOMPARE(captions,
            (QStringList { "Language (hidden)", "Reminders", "-", "Import/Export Notes",
                "Search all Notes...", "-", "Preferences...", "-", "Introduction...", "About Quillmere...",
                "Support the development", "-", "Show Side-Panel", "Stay Visible", "Always on Top",
                "Lock Position", "Show Launch Panel", "-", "Close" }));
    }

    // ------------------------------------------------------------ splash and the end of its phase

    void splashTiming_data()
    {
        QTest::addColumn<bool>("canAlpha");
        QTest::addColumn<int>("fadeTicks");
        QTest::newRow("fades in 17 steps, ends on the next tick") << true << 18;
        QTest::newRow("no transparency: ends after the two seconds") << false << 0;
    }
    void splashTiming()
    {
        QFETCH(bool, canAlpha);
        QFETCH(int, fadeTicks);
        // canAlpha says whether the splash may use transparency; it decides whether a fade follows
        // the hold.
        SplashWindow splash(canAlpha);
        QSignalSpy ended(&splash, &SplashWindow::splashPhaseEnded);
        splash.startSplash();
        QVERIFY(splash.isVisible());
        QCOMPARE(splash.holdTimer()->interval(), 2000);
        QVERIFY(splash.holdTimer()->isActive());
        // Called directly in place of waiting out the two-second hold timer.
        splash.holdEnded();
        QVERIFY(!splash.holdTimer()->isActive());
        // Without transparency no fade starts and the phase ends at the hold's end.
        QCOMPARE(splash.fadeTimer()->isActive(), canAlpha);
        int ticks = 0;
        // The 100-tick guard keeps a fade that never stops from hanging the test.
        while (splash.fadeTimer()->isActive() && ticks < 100) {
            splash.fadeStep();
            ++ticks;
        }
        // With transparency, 17 fade steps and one more tick that ends the phase make 18.
        QCOMPARE(ticks, fadeTicks);
        QCOMPARE(ended.size(), 1);
        QVERIFY(!splash.isVisible());
    }

    void noSplashEndsThePhaseAtOnce()
    {
        SplashWindow splash(true);
        QSignalSpy ended(&splash, &SplashWindow::splashPhaseEnded);
        // With no splash the phase ends before runSplashPhase returns, since the spy is checked
        // with no waiting.
        splash.runSplashPhase(false);
        QCOMPARE(ended.size(), 1);
        QVERIFY(!splash.isVisible());
    }

    void endOfSplashPhaseShowsTrayIconAndStartsPostStart_data()
    {
        QTest::addColumn<bool>("panelVisible");
        QTest::addColumn<bool>("hideSysIcon");
        QTest::addColumn<bool>("icon");
        QTest::newRow("no panel") << false << true << true;
        QTest::newRow("panel, icon kept") << true << false << true;
        QTest::newRow("panel, icon hidden") << true << true << false;
    }
    void endOfSplashPhaseShowsTrayIconAndStartsPostStart()
    {
        QFETCH(bool, panelVisible);
        QFETCH(bool, hideSysIcon);
        QFETCH(bool, icon);
        Fixture f;
        // The icon is hidden first, so any visible icon afterwards comes from endSplashPhase.
        inside(f.w).m_trayIcon->setVisible(false);
        inside(f.w).m_launchPanelVisible = panelVisible;
        f.prefs.HideSysIcon = hideSysIcon;
        f.w->endSplashPhase();
        // The icon stays hidden only when the panel is showing and HideSysIcon is set.
        QCOMPARE(inside(f.w).m_trayIcon->isVisible(), icon);
        QVERIFY(inside(f.w).m_postStartTimer->isActive());
        // One post-start step is enough to stop its timer.
        f.w->postStartStep();
        QVERIFY(!inside(f.w).m_postStartTimer->isActive());
    }

    // The close writes the autostart entry, or removes it, as AutoStart says.
    void closeFollowsAutoStart_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void closeFollowsAutoStart()
    {
        QFETCH(bool, autoStart);
        Fixture f;
        f.prefs.AutoStart = autoStart;
        // Clears the grab logged at start-up, so only the close's entries remain.
        f.platform.log.clear();
        // No installed copy on the PATH: the entry names the running program.
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir emptyBin;
        // PATH points at an empty folder for the call, then is restored at once, since no check
        // stands between the two.
        qputenv("PATH", emptyBin.path().toLocal8Bit());
        f.w->saveAtClose();
        qputenv("PATH", path);
        // Exactly one autostart entry, naming the running executable.
        QCOMPARE(f.platform.log.filter("autostart"),
            QStringList { QString("autostart Quillmere %1 %2")
                              .arg(autoStart ? "on" : "off", QCoreApplication::applicationFilePath()) });
    }

    // A second start while the splash runs is kept until the splash phase
    // ends; after it, the notes show at once.
    void secondStartDuringTheSplashShowsAfterIt()
    {
        Fixture f;
        // During the splash phase the request is held and the window stays hidden until
        // endSplashPhase.
        f.w->secondCopyStarted();
        QVERIFY(!f.w->isVisible());
        f.w->endSplashPhase();
        QVERIFY(f.w->isVisible());
        // Hidden directly, so the next second start has to show it again.
        f.w->hide();
        QVERIFY(!f.w->isVisible());
        f.w->secondCopyStarted();
        QVERIFY(f.w->isVisible());
    }

    // One copy per user and display: program folders tell copies apart only
    // where no display is shared.
    void singleInstanceNames_data()
    {
        QTest::addColumn<QString>("displayA");
        QTest::addColumn<QString>("folderA");
        QTest::addColumn<QString>("displayB");
        QTest::addColumn<QString>("folderB");
        QTest::addColumn<bool>("same");
        // The same display gives the same name whatever the program folder.
        QTest::newRow("one display, two folders") << "x11::1"
                                                  << "/a"
                                                  << "x11::1"
                                                  << "/b" << true;
        QTest::newRow("two displays, one folder") << "x11::1"
                                                  << "/a"
                                                  << "x11::2"
                                                  << "/a" << false;
        QTest::newRow("X and Wayland") << "x11::0"
                                       << "/a"
                                       << "wayland:wayland-0"
                                       << "/a" << false;
        // With no display the folder decides: two folders give two names, one folder gives one.
        QTest::newRow("no display, two folders") << ""
                                                 << "/a"
                                                 << ""
                                                 << "/b" << false;
        QTest::newRow("no display, one folder") << ""
                                                << "/a"
                                                << ""
                                                << "/a" << true;
    }
    void singleInstanceNames()
    {
        QFETCH(QString, displayA);
        QFETCH(QString, folderA);
        QFETCH(QString, displayB);
        QFETCH(QString, folderB);
        QFETCH(bool, same);
        const QString a = SingleInstance::serverName(displayA, folderA);
        QCOMPARE(a == SingleInstance::serverName(displayB, folderB), same);
        // Every name carries this prefix.
        QVERIFY(a.startsWith("quillmere-"));
    }

    // A second start tells the running copy what its command line asks.
    void secondStartRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("plain start") << QStringList { "quillmere" } << false;
        QTest::newRow("toggle") << QStringList { "quillmere", "--toggle" } << true;
        QTest::newRow("unknown option") << QStringList { "quillmere", "--other" } << false;
        // The program's own name is not an option.
        QTest::newRow("program named --toggle") << QStringList { "--toggle" } << false;
    }
    void secondStartRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, toggle);
        QTemporaryDir folder;
        SingleInstance running(folder.path());
        // False here: no copy was running to take the request, so this one carries on.
        QVERIFY(!running.handOver());
        QSignalSpy shown(&running, &SingleInstance::showRequested);
        QSignalSpy toggled(&running, &SingleInstance::toggleRequested);

        SingleInstance second(folder.path());
        // True: the request reached the running copy, so this copy would end.
        QVERIFY(second.handOver(SingleInstance::requestOf(arguments)));
        // Waits for the request to arrive; exactly one of the two signals must fire.
        QTRY_COMPARE(shown.count() + toggled.count(), 1);
        QCOMPARE(toggled.count(), toggle ? 1 : 0);
    }

    // Where the copies cannot meet (the fallback folder in the temporary
    // folder is someone else's, or open to others), the running copy holds
    // a lock in its program folder: a second copy on that folder ends, one
    // on another folder runs, and the lock goes with the copy.
    void copiesRefuseEachOtherWithoutAPrivateFolder_data()
    {
        QTest::addColumn<QString>("standing"); // what stands at the fallback's place
        QTest::addColumn<bool>("secondCanMeet"); // the second copy finds a private folder
        QTest::addColumn<bool>("sameFolder");
        QTest::newRow("open to others, one program folder") << "dir0755" << false << true;
        QTest::newRow("a link, one program folder") << "link" << false << true;
        QTest::newRow("another user's, one program folder") << "foreign" << false << true;
        QTest::newRow("second copy finds a private folder") << "dir0755" << true << true;
        QTest::newRow("open to others, two program folders") << "dir0755" << false << false;
    }
    void copiesRefuseEachOtherWithoutAPrivateFolder()
    {
#ifndef Q_OS_UNIX
        QSKIP("The runtime folder is the user's own elsewhere.");
#else
        QFETCH(QString, standing);
        QFETCH(bool, secondCanMeet);
        QFETCH(bool, sameFolder);
        // The "foreign" row needs root to hand the folder to another owner; it is skipped
        // otherwise.
        if (standing == "foreign" && ::geteuid() != 0)
            QSKIP("Making a folder of another user needs root.");
        QTemporaryDir tmp;
        // The place the copies fall back to under TMPDIR, named with the user's id; the rows put
        // something unusable there.
        const QString place = tmp.filePath("quillmere-" + QString::number(::getuid()));
        if (standing == "link") {
            QVERIFY(QDir().mkdir(tmp.filePath("elsewhere")));
            QVERIFY(QFile::link(tmp.filePath("elsewhere"), place));
        } else {
            QVERIFY(QDir().mkdir(place));
            // 0755 leaves the folder open to others; the foreign row uses 0700 and changes the
            // owner next.
            QCOMPARE(::chmod(QFile::encodeName(place).constData(), standing == "dir0755" ? 0755 : 0700), 0);
            if (standing == "foreign")
                QCOMPARE(::chown(QFile::encodeName(place).constData(), 65534, 65534), 0);
        }
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        // Restores TMPDIR and XDG_RUNTIME_DIR even when a check returns early, so later tests see
        // the old environment.
        auto restore = qScopeGuard([&] {
            qputenv("TMPDIR", oldTmp);
            if (hadRuntime)
                qputenv("XDG_RUNTIME_DIR", oldRuntime);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });
        // With TMPDIR on the temporary folder and no runtime folder set, the copies must use the
        // fallback place prepared above.
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qunsetenv("XDG_RUNTIME_DIR");

        QTemporaryDir folder;
        QTemporaryDir otherFolder;
        const QString lock = SingleInstance::folderLockPath(folder.path());
        {
            auto running = std::make_unique<SingleInstance>(folder.path());
            QVERIFY(!running->handOver());
            // The running copy holds its lock file in the program folder while it runs.
            QVERIFY(QFileInfo::exists(lock));
            // Where nothing listens the second copy would not be heard: it
            // must not run instead.
            if (secondCanMeet)
                QCOMPARE(::chmod(QFile::encodeName(place).constData(), 0700), 0);
            SingleInstance second(sameFolder ? folder.path() : otherFolder.path());
            // The second copy must end only when it shares the first one's program folder; on
            // another folder it runs.
            QCOMPARE(second.handOver(), sameFolder);
            // The copy that ended wrote nothing in the program folder.
            QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList { QFileInfo(lock).fileName() });
            // Destroying the running copy inside the scope removes its lock before the check
            // below.
            running.reset();
        }
        QVERIFY(!QFileInfo::exists(lock));
        // With the first copy gone the next one runs.
        SingleInstance next(folder.path());
        // With the lock gone, a new copy on the same folder runs.
        QVERIFY(!next.handOver());
#endif
    }

    void currentDisplayIsNoneOffscreen()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("offscreen"));
        // The offscreen platform has no display, so serverName falls back to the folder as in the
        // "no display" rows.
        QCOMPARE(SingleInstance::currentDisplay(), QString());
    }
};

QTEST_MAIN(TestShellWindows)
#include "test_shell_windows.moc"
