// Makes the README's screenshots under the end-to-end harness: the splash,
// the notes window, a note with links, a to-do list, a locked note, the
// reminder editor and its pop-up, the import dialog, two notes on the
// desktop, the tray menu, the launch panel, the search window and
// Preferences in English and German, each cut from the root window of our
// own X session. Every picture is checked afterwards: not blank, and unlike every other one.
#include "x_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <cstdio>

namespace {

bool shoot(XSession &x, const QString &file, const QRect &area, int scale = 1)
{
    QStringList args { "-window", "root", "-crop",
        QString("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()), "+repage" };
    if (scale > 1)
        args << "-filter"
             << "point"
             << "-resize" << QString("%1%").arg(scale * 100);
    args << file;
    const bool ok = x.run("import", args, 30000) == 0;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

void writeNote(const QString &home, const QString &file, const QByteArray &lines)
{
    QFile f(home + "/Notes/" + file);
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(lines).replace("\n", "\r\n"));
}

// A picture is not blank when it has more than a handful of colours.
bool looksFilled(const QString &file)
{
    QProcess identify;
    identify.start("identify", { "-format", "%k", file });
    if (!identify.waitForFinished(30000))
        return false;
    return identify.readAllStandardOutput().trimmed().toInt() > 8;
}

bool allDifferent(const QStringList &files)
{
    QList<QByteArray> contents;
    for (const QString &file : files) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = f.readAll();
        if (contents.contains(bytes)) {
            std::printf("FAILED %s is the same picture as another\n", qPrintable(file));
            return false;
        }
        contents << bytes;
    }
    return true;
}

// Runs quillmere-tool with input on its standard input; true on success.
bool tool(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(QUILLMERE_TOOL), args);
    p.write(input);
    p.closeWriteChannel();
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool fail(const char *what)
{
    std::fprintf(stderr, "screenshots: %s\n", what);
    return false;
}

bool run(const QString &outDir)
{
    XSession x;
    QString error;
    if (!x.start(&error) || !x.startTray(&error))
        return fail(qPrintable(error));
    QDir().mkpath(outDir);
    // A data file of notes from another computer, for the import dialog.
    QTemporaryDir other;
    writeNote(other.path(), "Tabs.ini", "Recipes\nBooks to read\nTravel plans\n");
    writeNote(other.path(), "Recipes.txt", "Lentil soup\n");
    writeNote(other.path(), "Books to read.txt", "The long list\n");
    writeNote(other.path(), "Travel plans.txt", "Spring: the coast\n");
    // The data file lies where a user keeps one, so that the import dialog
    // shows such a path; it and a Documents folder made for it go at the end.
    const QString documents = QDir::home().filePath("Documents");
    const bool madeDocuments = !QFileInfo::exists(documents) && QDir().mkpath(documents);
    const QString dataFile = QDir(documents).filePath("From the laptop.qmx");
    if (QFileInfo::exists(dataFile))
        return fail("a file of that name is already in Documents: left alone");
    struct Cleanup
    {
        QString file, folder;
        ~Cleanup()
        {
            QFile::remove(file);
            if (!folder.isEmpty())
                QDir().rmdir(folder);
        }
    } cleanup { dataFile, madeDocuments ? documents : QString() };
    if (!tool({ "export", other.filePath("Notes"), dataFile }))
        return fail("quillmere-tool export failed");

    QuillmereRun program(x, QStringLiteral(QUILLMERE_EXE),
        "[WindowsProps]\r\nWidth=440\r\nHeight=200\r\nFirstLaunch_100=0\r\n"
        "[Settings]\r\nShowSplash=1\r\nUrl=1\r\nShowCompleted=1\r\nLastQMX="
            + dataFile.toUtf8()
            + "\r\n"
              "[LaunchPanel]\r\nVisible=1\r\nXPos=820\r\nYPos=60\r\n");
    writeNote(program.home(), "Tabs.ini", "Welcome\nLinks\nShopping\nDiary\n");
    writeNote(program.home(), "Diary.txt", "Dear diary\n");
    // Earlier texts of the first note, for the history window.
    writeNote(program.home(), ".history/Welcome/20261214-091500-000.txt", "Welcome!\n");
    writeNote(program.home(), ".history/Welcome/20261215-174210-000.txt",
        "Welcome!\nCall me up with Ctrl+Shift+S.\n");
    if (!tool(
            { "lock", program.home() + "/Notes/Diary.txt", program.home() + "/Notes/Diary.qmk" }, "secret\n")
        || !QFile::remove(program.home() + "/Notes/Diary.txt"))
        return fail("quillmere-tool lock failed");
    // Two notes on the desktop, below the notes window: one with its title
    // and links, one translucent without a title.
    writeNote(program.home(), "Reading.txt", "Read later\nwww.example.org/article\n");
    writeNote(program.home(), "Tabs.ini", "Welcome\nLinks\nShopping\nDiary\nReading\n");
    {
        QFile ftabs(program.home() + "/FTabs.ini");
        if (!ftabs.open(QIODevice::WriteOnly))
            return fail("no FTabs.ini");
        ftabs.write("[/Floating]\r\nTabs=Links,Reading,\r\n"
                    "[Links]\r\nWidth=260\r\nHeight=110\r\nXPos=80\r\nYPos=580\r\nShowTitle=1\r\nUrl=1\r\n"
                    "[Reading]\r\nWidth=200\r\nHeight=70\r\nXPos=380\r\nYPos=600\r\nShowTitle=0\r\n"
                    "AlphaValue=150\r\nBColor1=$0080FFFF\r\nBColor2=$0000C0FF\r\n");
    }
    // A reminder two minutes ahead: its pop-up comes after the other shots.
    const QTime due = QTime::currentTime().addSecs(120);
    QFile alarms(program.home() + "/Alarm.dat");
    if (!alarms.open(QIODevice::WriteOnly))
        return fail("no Alarm.dat");
    alarms.write(
        QStringLiteral(R"({"format":"Quillmere reminders","version":1,"reminders":[)"
                       R"({"title":"Call the dentist","values":["Daily","Every day, %1","","","%1","","2",)"
                       R"("Ask about Thursday"]}]})")
            .arg(due.toString("HH:mm"))
            .toUtf8());
    alarms.close();
    writeNote(program.home(), "Links.txt",
        "Project links\n  Wiki: www.example.org/wiki\n  Tracker: https://tracker.example.org/board\n"
        "  Files: ftp.example.org\nAsk anna.b@example.com about the release.\n");
    writeNote(program.home(), "Shopping.txt",
        "[todo]\n[---]Market\n[0,3]Buy milk\n[1,2]Bread\n[0,5]Fresh basil\n[---]Hardware store\n"
        "[0,1]Picture hooks\n[0,4]Light bulbs\n");
    if (!program.start())
        return fail("quillmere does not start");
    bool ok = true;
    QStringList shots;
    const auto shot = [&](const QString &name, const QRect &area, int scale) {
        const QString file = outDir + "/" + name + ".png";
        shots << file;
        ok &= shoot(x, file, area, scale);
    };
    const auto notesArea = [&] { return x.rootGeometry(x.windowByRole("notes")).adjusted(-6, -6, 6, 6); };
    const auto settle = [&] { x.waitFor([] { return false; }, 400); };

    if (!x.waitFor([&] { return x.isViewable(x.windowByRole("splash")); }, 15000))
        return fail("no splash");
    shot("splash", x.rootGeometry(x.windowByRole("splash")).adjusted(-8, -8, 8, 8), 1);

    if (!x.waitFor([&] { return x.trayIcon("Quillmere") != 0; }, 15000))
        return fail("no tray icon");
    if (!x.waitFor([&] { return x.isViewable(x.windowByRole("launch-panel")); }, 15000))
        return fail("no launch panel");
    const QRect panel = x.rootGeometry(x.windowByRole("launch-panel"));
    shot("launch-panel", panel.adjusted(-10, -6, 10, 6), 4);

    x.run("xdotool", { "key", "ctrl+shift+s" });
    if (!x.waitFor([&] { return x.opacity(x.windowByRole("notes")) == 224; }, 15000))
        return fail("the notes window does not show");
    x.run("xdotool", { "type", "--delay", "15", "Call me up with Ctrl+Shift+S, put me away with Esc." });
    settle();
    shot("notes", notesArea(), 2);
    x.run("xdotool", { "key", "alt+Right" });
    settle();
    shot("note-with-links", notesArea(), 2);
    x.run("xdotool", { "key", "alt+Right" });
    settle();
    shot("todo-list", notesArea(), 2);
    x.run("xdotool", { "key", "alt+Right" });
    settle();
    shot("locked-note", notesArea(), 2);

    // F8 on a plain note: the reminder editor, filled from the note.
    x.run("xdotool", { "key", "alt+Right" });
    settle();
    const auto dialogArea = [&] {
        const unsigned long active = x.activeWindow();
        return active && active != x.windowByRole("notes") ? x.rootGeometry(active).adjusted(-6, -30, 6, 6)
                                                           : QRect();
    };
    x.run("xdotool", { "key", "F8" });
    if (!x.waitFor([&] { return !dialogArea().isEmpty(); }, 15000))
        return fail("no reminder editor");
    settle();
    shot("reminder-editor", dialogArea(), 1);
    x.run("xdotool", { "key", "Escape" });
    settle();
    x.run("xdotool", { "key", "Escape" });
    x.waitFor([&] { return !x.isViewable(x.windowByRole("notes")); }, 15000);

    const QRect icon = x.rootGeometry(x.trayIcon("Quillmere"));
    x.run("xdotool",
        { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()), "click",
            "3" });
    x.waitFor([] { return false; }, 800);
    shot("tray-menu", QRect(1024 - 300, 0, 300, 320), 1);
    // Import/Export Notes → Import...: the dialog opens on the last data file.
    x.run("xdotool", { "key", "Down", "Down", "Right", "Return" });
    if (!x.waitFor([&] { return !dialogArea().isEmpty(); }, 15000))
        return fail("no import dialog");
    settle();
    shot("import-dialog", dialogArea(), 1);
    x.run("xdotool", { "key", "Escape" });
    settle();

    // Left Ctrl held and the same text copied twice: the capture dialog asks
    // where the text goes.
    {
        ClipboardOwner clipboard(x);
        x.run("xdotool", { "keydown", "Control_L" });
        const bool copied
            = clipboard.copy("Meeting moved to 3 pm") && clipboard.copy("Meeting moved to 3 pm");
        // Held until the dialog is up: the program looks at Ctrl when a copy
        // reaches it.
        const auto dialog = [&] { return x.windowByRole("capture"); };
        const bool asked = copied && x.waitFor([&] { return dialog() && x.isViewable(dialog()); }, 15000);
        x.run("xdotool", { "keyup", "Control_L" });
        if (!asked)
            return fail("no capture dialog");
        settle();
        shot("capture-dialog", x.rootGeometry(dialog()).adjusted(-6, -30, 6, 6), 1);
        x.run("xdotool", { "key", "Escape" });
        settle();
    }

    // The tray menu's "About Quillmere..." (after Reminders, Import/Export
    // Notes, Search all Notes, Preferences and Introduction).
    x.run("xdotool",
        { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()), "click",
            "3" });
    x.waitFor([] { return false; }, 800);
    x.run("xdotool", { "key", "Down", "Down", "Down", "Down", "Down", "Down", "Return" });
    const auto about = [&] { return x.windowByRole("about"); };
    if (!x.waitFor([&] { return about() && x.isViewable(about()); }, 15000))
        return fail("no About window");
    settle();
    shot("about", x.rootGeometry(about()).adjusted(-6, -30, 6, 6), 1);
    x.run("xdotool", { "key", "Escape" });
    settle();

    shot("floating-notes", QRect(60, 560, 560, 160), 1);

    // Preferences from the tray menu: the first page, the colour schemes
    // with Ocean chosen, then OK and the notes window in Ocean.
    x.run("xdotool",
        { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()), "click",
            "3" });
    x.waitFor([] { return false; }, 800);
    // After Reminders, Import/Export Notes and Search all Notes.
    x.run("xdotool", { "key", "Down", "Down", "Down", "Down", "Return" });
    if (!x.waitFor([&] { return !dialogArea().isEmpty(); }, 15000))
        return fail("no Preferences dialog");
    settle();
    const unsigned long prefsWindow = x.activeWindow();
    const QRect prefs = x.rootGeometry(prefsWindow);
    const auto clickAt = [&](int dx, int dy) {
        x.run("xdotool",
            { "mousemove", QString::number(prefs.x() + dx), QString::number(prefs.y() + dy), "click", "1" });
        settle();
    };
    clickAt(40, 84); // "Misc."
    shot("preferences-misc", dialogArea(), 1);
    clickAt(50, 98); // "Visual Options"
    // The page's first control is the scheme list: the next scheme, then
    // OK as the default button. The dialog's size follows its captions, so
    // keys rather than places.
    x.run("xdotool", { "key", "Tab", "Down" });
    settle();
    shot("preferences-schemes", dialogArea(), 1);
    x.run("xdotool", { "key", "Return" });
    if (!x.waitFor([&] { return !x.isViewable(prefsWindow); }, 15000))
        return fail("the Preferences dialog stays open");
    // The activation change of the closed dialog comes a moment later and
    // would put a window called up at once away again: wait for it, and call
    // the window up with a click on the tray icon, twice if need be. Without
    // a compositing manager opacity is not drawn, so the window comes up
    // opaque.
    x.waitFor([] { return false; }, 1500);
    const auto callUp = [&] {
        x.run("xdotool",
            { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()), "click",
                "1" });
        return x.waitFor([&] { return x.isViewable(x.windowByRole("notes")); }, 5000);
    };
    if (!callUp() && !callUp())
        return fail("the notes window does not show in Ocean");
    settle();
    shot("notes-ocean", notesArea(), 2);
    x.run("xdotool", { "key", "Escape" });
    x.waitFor([&] { return !x.isViewable(x.windowByRole("notes")); }, 15000);

    const auto popup = [&] { return x.windowByRole("desktop-popup"); };
    if (!x.waitFor([&] { return x.isViewable(popup()); }, 200000))
        return fail("no reminder pop-up");
    x.waitFor([] { return false; }, 600); // the fade-in ends
    shot("reminder-popup", x.rootGeometry(popup()).adjusted(-12, -12, 12, 12), 1);

    // Search all Notes, over the notes called up again: matches in two
    // notes, the locked one counted.
    // A click while the pop-up takes the focus may be taken as a second
    // toggle: a few tries.
    if (!callUp() && !callUp() && !callUp())
        return fail("the notes window does not show again");
    // The reminder's pop-up may hold the focus: the notes window takes it.
    x.run("xdotool", { "windowactivate", QString::number(x.windowByRole("notes")) });
    if (!x.waitFor([&] { return x.activeWindow() == x.windowByRole("notes"); }, 15000))
        return fail("the notes window is not active");
    x.run("xdotool", { "key", "ctrl+shift+f" });
    const auto search = [&] { return x.windowByRole("search"); };
    if (!x.waitFor([&] { return search() && x.activeWindow() == search(); }, 15000))
        return fail("no search window");
    x.run("xdotool", { "type", "--delay", "15", "example" });
    settle();
    shot("search-window", x.rootGeometry(search()).adjusted(-6, -30, 6, 6), 1);

    // Note History from the menu of the first tab (its last item).
    x.run("xdotool", { "key", "Escape" });
    x.run("xdotool", { "windowactivate", QString::number(x.windowByRole("notes")) });
    if (!x.waitFor([&] { return x.activeWindow() == x.windowByRole("notes"); }, 15000))
        return fail("the notes window is not active after the search");
    const QRect notes = x.rootGeometry(x.windowByRole("notes"));
    x.run("xdotool",
        { "mousemove", QString::number(notes.left() + 34), QString::number(notes.bottom() - 8), "click",
            "3" });
    x.waitFor([] { return false; }, 600);
    x.run("xdotool", { "key", "Up", "Return" });
    const auto history = [&] { return x.windowByRole("history"); };
    if (!x.waitFor([&] { return history() && x.isViewable(history()); }, 15000))
        return fail("no history window");
    settle();
    shot("note-history", x.rootGeometry(history()).adjusted(-6, -30, 6, 6), 1);
    x.run("xdotool", { "key", "Escape" });
    if (!program.terminate())
        return fail("quillmere does not end on SIGTERM");

    // The same notes in German: the notes window with a tab's menu open.
    {
        QuillmereRun german(x, QStringLiteral(QUILLMERE_EXE),
            "[WindowsProps]\r\nWidth=440\r\nHeight=200\r\nXPos=200\r\nYPos=120\r\nFirstLaunch_100=0\r\n"
            "Language=Deutsch.qmt\r\n[Settings]\r\nShowSplash=0\r\nVisOnStart=1\r\n");
        writeNote(german.home(), "Tabs.ini", "Einkauf\nIdeen\n");
        writeNote(german.home(), "Einkauf.txt", "Milch\nBrot\nK\xc3\xa4se\n");
        writeNote(german.home(), "Ideen.txt", "Urlaub planen\n");
        if (!german.start())
            return fail("quillmere does not start in German");
        if (!x.waitFor([&] { return x.isViewable(x.windowByRole("notes")); }, 15000))
            return fail("the German notes window does not show");
        settle();
        const QRect window = x.rootGeometry(x.windowByRole("notes"));
        x.run("xdotool",
            { "mousemove", QString::number(window.left() + 34), QString::number(window.bottom() - 8), "click",
                "3" });
        x.waitFor([] { return false; }, 800);
        shot("notes-german", QRect(window.left() - 6, window.top() - 6, 560, 432), 1);
        x.run("xdotool", { "key", "Escape" });
        settle();

        // Preferences in German from the tray menu (its fifth item, as in
        // English): the defaults of floating notes, the page with the
        // longest German captions.
        if (!x.waitFor([&] { return x.trayIcon("Quillmere") != 0; }, 15000))
            return fail("no tray icon in German");
        const QRect germanIcon = x.rootGeometry(x.trayIcon("Quillmere"));
        x.run("xdotool",
            { "mousemove", QString::number(germanIcon.center().x()), QString::number(germanIcon.center().y()),
                "click", "3" });
        x.waitFor([] { return false; }, 800);
        x.run("xdotool", { "key", "Down", "Down", "Down", "Down", "Return" });
        if (!x.waitFor([&] { return !dialogArea().isEmpty(); }, 15000))
            return fail("no German Preferences dialog");
        settle();
        const QRect germanPrefs = x.rootGeometry(x.activeWindow());
        // The tree's first item, then down to "Schwebende Notizen".
        x.run("xdotool",
            { "mousemove", QString::number(germanPrefs.x() + 40), QString::number(germanPrefs.y() + 84),
                "click", "1" });
        settle();
        x.run("xdotool", { "key", "Down", "Down", "Down", "Down" });
        settle();
        shot("preferences-german", dialogArea(), 1);
        x.run("xdotool", { "key", "Escape" });
        settle();
        german.terminate();
    }

    for (const QString &file : shots)
        if (!looksFilled(file)) {
            std::printf("FAILED %s is blank\n", qPrintable(file));
            ok = false;
        }
    return ok && allDifferent(shots);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    return run(out) ? 0 : 1;
}
