// Drop shadows on the offscreen platform: around the notes window, the
// launch panel and floating notes while a compositor runs, each after its
// own key; the shaded windows keep their stored places, their snapping and
// their clicks; nothing is made or asked while the shadows are off;
// Preferences' Apply switches them at once.
#include "core/ini/ini_file.h"
#include "core/settings/preferences_state.h"
#include "core/shell/shadow_geometry.h"
#include "core/text/lines.h"
#include "gui/common/drop_shadow.h"
#include "gui/common/prompts.h"
#include "gui/controls/gradient_panel.h"
#include "gui/floating/floating_note_window.h"
#include "gui/notes_window/notes_window.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/shell/launch_panel.h"
#include "notes_window_inside.h"
#include "platform/null/null_platform.h"
#include "test_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// Counts how often the program asks whether a compositor runs; takes the
// close's autostart entry without a word.
class CountingPlatform : public NullPlatform
{
public:
    bool setAutostart(const QString &, const QString &, bool, QString *) override { return true; }
    bool canAlpha() const override
    {
        ++asked;
        return NullPlatform::canAlpha();
    }
    mutable int asked = 0;
};

// The stored places of the three windows.
const QRect NotesPlace(200, 150, 329, 114);
const QRect PanelPlace(400, 400, 54, 20);
const QRect FloatPlace(40, 30, 150, 90);

struct Fixture
{
    QTemporaryDir dir;
    CountingPlatform platform;
    PreferencesState prefs;
    std::unique_ptr<NotesWindow> w;
    std::unique_ptr<LaunchPanel> panel;

    Fixture(bool compositing, bool main, bool launchPanel, bool floating)
    {
        platform.setCanAlpha(compositing);
        writeFile(dir.filePath("Notes/Tabs.ini"), joinTextLines({ "A" }));
        writeFile(dir.filePath("Notes/A.txt"), "alpha\r\n");
        const auto bit = [](bool on) { return QByteArray(on ? "1" : "0"); };
        writeFile(dir.filePath("Settings.ini"),
            "[WindowsProps]\r\nXPos=200\r\nYPos=150\r\nWidth=329\r\nHeight=114\r\nFirstLaunch_100=0\r\n"
            "[Settings]\r\nAlphaBlend=1\r\nAlphaFade=0\r\nDropShadow="
                + bit(main) + "\r\nLPDropShadow=" + bit(launchPanel)
                + "\r\n[LaunchPanel]\r\nVisible=1\r\nXPos=400\r\nYPos=400\r\n[FloatDefault]\r\nDropShadow="
                + bit(floating) + "\r\n");
        writeFile(dir.filePath("FTabs.ini"),
            "[/Floating]\r\nTabs=A,\r\n[A]\r\nWidth=150\r\nHeight=90\r\nXPos=40\r\nYPos=30\r\n");
        // As the program starts: the window, the preferences, the launch
        // panel (shown, as it was), then the post-start step that brings the
        // floating notes back.
        const IniFile settings(dir.filePath("Settings.ini"));
        w = std::make_unique<NotesWindow>(dir.path(), &platform, settings);
        prefs = PreferencesState::read(settings);
        w->setLivePreferences(&prefs);
        panel = std::make_unique<LaunchPanel>(w->launchPanelLook(), settings);
        w->setLaunchPanel(panel.get());
        w->postStartStep();
        w->show();
        // The shadows follow their windows once those are mapped.
        QCoreApplication::processEvents();
    }
    FloatingNoteWindow *floating() const { return inside(w).floating().value(0); }
    QList<QWidget *> windows() const { return { w.get(), panel.get(), floating() }; }
    QString setting(const QString &file, const QString &section, const QString &key) const
    {
        return IniFile(dir.filePath(file)).readString(section, key, "<missing>");
    }
};

QWidget *shadowOf(const QWidget *window)
{
    const DropShadow *s = DropShadow::of(window);
    return s ? s->shadowWindow() : nullptr;
}

// The shadow of window is shown around it, transparent for the mouse, not
// to be focused, above it as its transient, shaped to the margin around it.
// (The offscreen platform activates every window it shows; that the window
// manager never does is seen end to end.)
void verifyShadowAround(QWidget *window)
{
    QWidget *shadow = shadowOf(window);
    QVERIFY(shadow);
    QVERIFY(shadow->isVisible());
    QCOMPARE(shadow->geometry(), shadowRectAround(window->geometry()));
    QVERIFY(shadow->windowFlags() & Qt::WindowTransparentForInput);
    QVERIFY(shadow->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(shadow->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(shadow->windowHandle()->transientParent(), window->windowHandle());
    const QRect all(QPoint(0, 0), shadow->size());
    QCOMPARE(shadow->mask(), QRegion(all) - QRegion(windowRectInShadow(window->size())));
}

} // namespace

class TestDropShadow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Prompts::setTestMode(true);
        Prompts::takeShown();
    }
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    // Each window has its shadow after its own key, and only while a
    // compositor runs; with or without it, every window stands at its stored
    // place and the close writes that place back.
    void shadowsAroundTheWindows_data()
    {
        QTest::addColumn<bool>("compositing");
        QTest::addColumn<bool>("main");
        QTest::addColumn<bool>("launchPanel");
        QTest::addColumn<bool>("floating");
        QTest::newRow("compositor, all three") << true << true << true << true;
        QTest::newRow("compositor, notes window only") << true << true << false << false;
        QTest::newRow("compositor, launch panel only") << true << false << true << false;
        QTest::newRow("compositor, floating notes only") << true << false << false << true;
        QTest::newRow("compositor, none") << true << false << false << false;
        QTest::newRow("no compositor, all three wanted") << false << true << true << true;
    }
    void shadowsAroundTheWindows()
    {
        QFETCH(bool, compositing);
        QFETCH(bool, main);
        QFETCH(bool, launchPanel);
        QFETCH(bool, floating);
        Fixture f(compositing, main, launchPanel, floating);
        QVERIFY(f.floating());
        const bool wanted[] = { main, launchPanel, floating };
        const QRect places[] = { NotesPlace, PanelPlace, FloatPlace };
        const QList<QWidget *> windows = f.windows();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(windows[i]->isVisible());
            QCOMPARE(windows[i]->geometry(), places[i]);
            if (wanted[i] && compositing)
                verifyShadowAround(windows[i]);
            else
                QVERIFY(!shadowOf(windows[i]));
            // A shadow that is off made nothing at all.
            QCOMPARE(DropShadow::of(windows[i]) != nullptr, wanted[i]);
        }
        f.w->close();
        QCOMPARE(f.setting("Settings.ini", "WindowsProps", "XPos"), QString("200"));
        QCOMPARE(f.setting("Settings.ini", "WindowsProps", "YPos"), QString("150"));
        QCOMPARE(f.setting("Settings.ini", "WindowsProps", "Width"), QString("329"));
        QCOMPARE(f.setting("Settings.ini", "WindowsProps", "Height"), QString("114"));
        QCOMPARE(f.setting("Settings.ini", "LaunchPanel", "XPos"), QString("400"));
        QCOMPARE(f.setting("Settings.ini", "LaunchPanel", "YPos"), QString("400"));
        QCOMPARE(f.setting("FTabs.ini", "A", "XPos"), QString("40"));
        QCOMPARE(f.setting("FTabs.ini", "A", "Width"), QString("150"));
    }

    // The compositor is asked only for a shadow that is on, once per
    // showing: a start with the shadows off asks nothing.
    void compositorAskedOnlyForShadowsOn()
    {
        Fixture off(true, false, false, false);
        QCOMPARE(off.platform.asked, 0);
        Fixture on(true, true, false, false);
        QCOMPARE(on.platform.asked, 1);
        on.w->hide();
        on.w->show();
        QCOMPARE(on.platform.asked, 2);
    }

    // The shadow moves, sizes, fades, hides and comes back with its
    // window; a compositor that went away between two showings takes it.
    void shadowFollowsItsWindow()
    {
        Fixture f(true, true, false, false);
        QWidget *w = f.w.get();
        w->move(120, 80);
        verifyShadowAround(w);
        w->resize(400, 300);
        verifyShadowAround(w);
        w->setWindowOpacity(0.5);
        QCOMPARE(shadowOf(w)->windowOpacity(), w->windowOpacity());
        w->hide();
        QVERIFY(!shadowOf(w));
        w->show();
        QCoreApplication::processEvents();
        verifyShadowAround(w);
        QCOMPARE(shadowOf(w)->windowOpacity(), w->windowOpacity());
        w->hide();
        f.platform.setCanAlpha(false);
        w->show();
        QCoreApplication::processEvents();
        QVERIFY(!shadowOf(w));
        QCOMPARE(w->geometry(), QRect(120, 80, 400, 300));
    }

    // Dragging the notes window by its background snaps the window itself
    // to the work area's edge, as without a shadow; the shadow reaches past
    // it.
    void snappingIsTheWindows()
    {
        Fixture f(true, true, false, false);
        QWidget *w = f.w.get();
        QWidget *background = inside(f.w).m_background;
        const QRect area = w->screen()->availableGeometry();
        const QPoint grab(60, 40);
        QTest::mousePress(background, Qt::LeftButton, {}, grab);
        // 3 pixels from the left edge and from the top: within snapping.
        const QPoint to = grab + QPoint(area.left() + 3 - w->x(), area.top() + 3 - w->y());
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(background->mapToGlobal(to)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(background, &move);
        QTest::mouseRelease(background, Qt::LeftButton, {}, to);
        QCOMPARE(w->pos(), area.topLeft());
        verifyShadowAround(w);
        QCOMPARE(shadowOf(w)->pos(), area.topLeft() - QPoint(shadowMargins().left(), shadowMargins().top()));
    }

    // Preferences' Apply switches the three shadows at once, without
    // asking for a restart; the shaded windows stay where they are.
    void applySwitchesShadowsAtOnce()
    {
        Fixture f(true, false, false, false);
        PreferencesDialog *d = f.w->preferencesDialog();
        d->prepareToShow();
        for (const char *box : { "notesShadowCheck", "launchPanelShadowCheck", "floatingShadowCheck" })
            d->findChild<QAbstractButton *>(box)->click();
        d->apply();
        QCoreApplication::processEvents();
        QVERIFY(Prompts::takeShown().isEmpty());
        for (QWidget *window : f.windows())
            verifyShadowAround(window);
        QCOMPARE(f.w->geometry(), NotesPlace);
        QCOMPARE(f.panel->geometry(), PanelPlace);
        QCOMPARE(f.floating()->geometry(), FloatPlace);

        for (const char *box : { "notesShadowCheck", "launchPanelShadowCheck", "floatingShadowCheck" })
            d->findChild<QAbstractButton *>(box)->click();
        d->apply();
        QCoreApplication::processEvents();
        for (QWidget *window : f.windows())
            QVERIFY(!shadowOf(window));
        QCOMPARE(f.w->geometry(), NotesPlace);
    }
};

QTEST_MAIN(TestDropShadow)
#include "test_drop_shadow.moc"
