// The notes window's modal dialogs in the real program, with a note on the
// desktop beside it: each dialog stands over the notes window, the keyboard
// comes back to the note when it closes, and nothing of the program rises
// above a dialog while it is open.
#include "build_paths.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

constexpr int Deadline = 15000;
const QByteArray NoSplash = "[WindowsProps]\r\nFirstLaunch_100=0\r\n[Settings]\r\nShowSplash=0\r\n";

// Two notes, the second of them on the desktop, away from the notes window.
bool writeNotes(const QString &folder)
{
    return writeTestFile(folder + "/Notes/Tabs.ini", "First\r\nPinned\r\n")
        && writeTestFile(folder + "/Notes/First.txt", "")
        && writeTestFile(folder + "/Notes/Pinned.txt", "pinned\r\n")
        && writeTestFile(folder + "/FTabs.ini",
            "[/Floating]\r\nTabs=Pinned,\r\n"
            "[Pinned]\r\nWidth=220\r\nHeight=100\r\nXPos=40\r\nYPos=560\r\n");
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
    std::unique_ptr<XSession> x;

    unsigned long notesWindow() const { return x->windowByRole("notes"); }
    // One key or several, separated by spaces.
    bool key(const QString &keys) const
    {
        return x->run("xdotool", QStringList { "key", "--delay", "40" } + keys.split(' ')) == 0;
    }
    bool type(const QString &text) const { return x->run("xdotool", { "type", "--delay", "20", text }) == 0; }

    bool floatingNoteShown() const
    {
        for (unsigned long w : x->windowsByRole("floating-note"))
            if (x->isViewable(w))
                return true;
        return false;
    }
    bool startWithFloatingNote(QuillmereRun &p) const
    {
        return writeNotes(p.programFolder()) && p.start()
            && x->waitFor([this] { return x->trayIcon("Quillmere") != 0 && floatingNoteShown(); }, Deadline);
    }
    // Called up with the hot key; active once its fade-in has reached opacity.
    bool showNotes(int opacity) const
    {
        return key("ctrl+shift+s")
            && x->waitFor(
                [&] {
                    const unsigned long w = notesWindow();
                    // Opaque: no opacity set, or full.
                    const int now = x->opacity(w) < 0 ? 255 : x->opacity(w);
                    return w && x->isViewable(w) && x->activeWindow() == w && now == opacity;
                },
                Deadline);
    }
    bool hideNotes() const
    {
        return key("ctrl+shift+s") && x->waitFor([this] { return !x->isViewable(notesWindow()); }, Deadline);
    }
    // A window other than the notes window is active: the dialog.
    unsigned long waitForDialog() const
    {
        unsigned long dialog = 0;
        x->waitFor(
            [&] {
                const unsigned long a = x->activeWindow();
                if (a && a != notesWindow() && x->isViewable(a))
                    dialog = a;
                return dialog != 0;
            },
            Deadline);
        return dialog;
    }
    bool notesActiveAgain() const
    {
        return x->waitFor([this] { return x->activeWindow() == notesWindow(); }, Deadline);
    }
    QString activeRole() const
    {
        const unsigned long a = x->activeWindow();
        if (a == notesWindow())
            return QStringLiteral("notes");
        return x->windowsByRole("floating-note").contains(a) ? QStringLiteral("floating-note")
                                                             : QString::number(a, 16);
    }

    // The dialog lies above the notes window and every note on the desktop.
    QString dialogOnTop(unsigned long dialog) const
    {
        const QList<unsigned long> order = x->stackingOrder();
        const qsizetype at = order.indexOf(dialog);
        if (at < 0)
            return QStringLiteral("the dialog is not managed");
        if (order.indexOf(notesWindow()) > at)
            return QStringLiteral("the notes window lies above the dialog");
        for (unsigned long w : x->windowsByRole("floating-note"))
            if (order.indexOf(w) > at)
                return QStringLiteral("a note on the desktop lies above the dialog");
        return {};
    }

private slots:
    void initTestCase()
    {
        x = std::make_unique<XSession>();
        QString error;
        if (!x->start(&error))
            QSKIP(qPrintable("no X session: " + error));
        if (!x->startTray(&error))
            QSKIP(qPrintable("no tray host: " + error));
        // Opacity is offered only where a compositor runs.
        QVERIFY(x->claimCompositorSelection());
    }
    void cleanupTestCase() { x.reset(); }
    void init() { x->run("xdotool", { "mousemove", "500", "300" }); }

    // Ctrl+N, a name, Enter: what is typed next is the new note's text.
    void typingAfterTheNameDialogGoesToTheNewNote()
    {
        QuillmereRun p(*x, quillmereExe(), NoSplash);
        QVERIFY(startWithFloatingNote(p));
        QVERIFY(showNotes(224));
        QVERIFY(key("ctrl+n"));
        const unsigned long dialog = waitForDialog();
        QVERIFY(dialog);
        QCOMPARE(x->transientFor(dialog), notesWindow());
        QVERIFY(type("Groceries"));
        QVERIFY(key("Return"));
        QVERIFY2(notesActiveAgain(), qPrintable("active: " + activeRole()));
        QVERIFY(type("eggs"));
        QVERIFY(hideNotes());
        QVERIFY2(x->waitFor([&] { return p.file("Notes/Groceries.txt") == "eggs\r\n"; }, Deadline),
            p.file("Notes/Groceries.txt").constData());
        QCOMPARE(p.file("Notes/Pinned.txt"), QByteArray("pinned\r\n"));
    }

    // F2, then Cancel (Esc): the note keeps the keyboard.
    void typingAfterACancelledRenameGoesToTheNote()
    {
        QuillmereRun p(*x, quillmereExe(), NoSplash);
        QVERIFY(startWithFloatingNote(p));
        QVERIFY(showNotes(224));
        QVERIFY(key("F2"));
        const unsigned long dialog = waitForDialog();
        QVERIFY(dialog);
        QCOMPARE(x->transientFor(dialog), notesWindow());
        QVERIFY(key("Escape"));
        QVERIFY2(notesActiveAgain(), qPrintable("active: " + activeRole()));
        QVERIFY(type("kept"));
        QVERIFY(hideNotes());
        QVERIFY2(x->waitFor([&] { return p.file("Notes/First.txt") == "kept\r\n"; }, Deadline),
            p.file("Notes/First.txt").constData());
        QCOMPARE(p.file("Notes/Pinned.txt"), QByteArray("pinned\r\n"));
        QVERIFY(p.file("Notes/Tabs.ini").startsWith("First\r\n"));
    }

    // Alt+Delete asks first (a message box); No keeps the note, and the
    // keyboard.
    void typingAfterADeclinedQuestionGoesToTheNote()
    {
        QuillmereRun p(*x, quillmereExe(), NoSplash);
        QVERIFY(startWithFloatingNote(p));
        QVERIFY(showNotes(224));
        QVERIFY(key("alt+Delete"));
        const unsigned long dialog = waitForDialog();
        QVERIFY(dialog);
        QCOMPARE(x->transientFor(dialog), notesWindow());
        QVERIFY(key("Escape"));
        QVERIFY2(notesActiveAgain(), qPrintable("active: " + activeRole()));
        QVERIFY(type("kept"));
        QVERIFY(hideNotes());
        QVERIFY2(x->waitFor([&] { return p.file("Notes/First.txt") == "kept\r\n"; }, Deadline),
            p.file("Notes/First.txt").constData());
        QVERIFY(p.file("Notes/Tabs.ini").startsWith("First\r\n"));
    }

    // Apply with Alphablending ticked puts the notes window away and back
    // while Preferences stays open: Preferences stays on top all the while,
    // and the topmost windows step up again once it is closed.
    void applyLeavesPreferencesOnTop()
    {
        QuillmereRun p(*x, quillmereExe(), NoSplash + "AlphaBlend=0\r\n");
        const QString menuLog = p.home() + "/menus.log";
        p.setEnvironment("QUILLMERE_MENU_LOG", menuLog);
        QVERIFY(startWithFloatingNote(p));
        QVERIFY(showNotes(255));
        QVERIFY(x->hasWmState(notesWindow(), "_NET_WM_STATE_ABOVE"));

        // The tray menu's Preferences (after Reminders, Import/Export Notes
        // and Search all Notes).
        const QRect icon = x->rootGeometry(x->trayIcon("Quillmere"));
        QCOMPARE(x->run("xdotool",
                     { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()),
                         "click", "3" }),
            0);
        QVERIFY(x->waitFor([&] { return p.file("menus.log").contains("Preferences..."); }, Deadline));
        QVERIFY(key("Down Down Down Down Return"));
        const unsigned long prefs = waitForDialog();
        QVERIFY(prefs);
        QCOMPARE(x->windowByTitle("Preferences"), prefs);
        QCOMPARE(x->transientFor(prefs), notesWindow());
        QVERIFY(x->syncWithWindowManager());
        QCOMPARE(dialogOnTop(prefs), QString());

        // The page with Alphablending (found by its name in the tree), its
        // first box ticked, then Apply.
        QVERIFY(type("More"));
        QVERIFY(key("Tab"));
        QVERIFY(key("space"));
        QVERIFY(key("shift+Tab shift+Tab"));
        QVERIFY(key("space"));
        QVERIFY2(x->waitFor([&] { return p.file("Settings.ini").contains("AlphaBlend=1"); }, Deadline),
            "Apply did not write Alphablending");
        QVERIFY(x->waitFor(
            [&] { return x->isViewable(notesWindow()) && x->opacity(notesWindow()) == 224; }, Deadline));
        QVERIFY(x->syncWithWindowManager());
        QCOMPARE(dialogOnTop(prefs), QString());
        QVERIFY(x->isViewable(prefs));
        QVERIFY(!x->hasWmState(notesWindow(), "_NET_WM_STATE_ABOVE"));

        QVERIFY(key("Escape"));
        QVERIFY(x->waitFor([&] { return !x->isViewable(prefs); }, Deadline));
        QVERIFY(x->waitFor([&] { return x->hasWmState(notesWindow(), "_NET_WM_STATE_ABOVE"); }, Deadline));
        for (unsigned long w : x->windowsByRole("floating-note"))
            QVERIFY(x->waitFor([&] { return x->hasWmState(w, "_NET_WM_STATE_ABOVE"); }, Deadline));
        QVERIFY2(notesActiveAgain(), qPrintable("active: " + activeRole()));
    }
};

QTEST_GUILESS_MAIN(TestDialogs)
#include "test_dialogs.moc"
