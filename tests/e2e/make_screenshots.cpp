// Makes the README's screenshots under the end-to-end harness: the splash,
// the notes window, a note with links, a to-do list, the tray menu and the
// launch panel, each cut from the root window of our own X session. Every
// picture is checked afterwards: not blank, and unlike every other one.
#include "x_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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
    QDir().mkpath(home + "/Notes");
    QFile f(home + "/Notes/" + file);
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
    QuillmereRun program(x, QStringLiteral(QUILLMERE_EXE),
        "[WindowsProps]\r\nWidth=440\r\nHeight=200\r\nFirstLaunch_100=0\r\n"
        "[Settings]\r\nShowSplash=1\r\nUrl=1\r\nShowCompleted=1\r\n"
        "[LaunchPanel]\r\nVisible=1\r\nXPos=820\r\nYPos=60\r\n");
    writeNote(program.home(), "Tabs.ini", "Welcome\nLinks\nShopping\n");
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
    x.run("xdotool", { "key", "Escape" });
    x.waitFor([&] { return !x.isViewable(x.windowByRole("notes")); }, 15000);

    const QRect icon = x.rootGeometry(x.trayIcon("Quillmere"));
    x.run("xdotool",
        { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()), "click",
            "3" });
    x.waitFor([] { return false; }, 800);
    shot("tray-menu", QRect(1024 - 300, 0, 300, 320), 1);
    x.run("xdotool", { "key", "Escape" });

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
