// Makes the README's screenshots under the end-to-end harness: the splash,
// the notes window, the tray menu and the launch panel, each cut from the
// root window of our own X session.
#include "x_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
        "[Settings]\r\nShowSplash=1\r\n[LaunchPanel]\r\nVisible=1\r\nXPos=820\r\nYPos=60\r\n");
    if (!program.start())
        return fail("quillmere does not start");
    bool ok = true;

    if (!x.waitFor([&] { return x.isViewable(x.windowByRole("splash")); }, 15000))
        return fail("no splash");
    ok &= shoot(x, outDir + "/splash.png", x.rootGeometry(x.windowByRole("splash")).adjusted(-8, -8, 8, 8));

    if (!x.waitFor([&] { return x.trayIcon("Quillmere") != 0; }, 15000))
        return fail("no tray icon");
    const QRect panel = x.rootGeometry(x.windowByRole("launch-panel"));
    ok &= shoot(x, outDir + "/launch-panel.png", panel.adjusted(-10, -6, 10, 6), 4);

    x.run("xdotool", { "key", "ctrl+shift+s" });
    if (!x.waitFor([&] { return x.opacity(x.windowByRole("notes")) == 224; }, 15000))
        return fail("the notes window does not show");
    x.run("xdotool", { "type", "--delay", "15", "Call me up with Ctrl+Shift+S, put me away with Esc." });
    x.waitFor([] { return false; }, 300);
    ok &= shoot(x, outDir + "/notes.png", x.rootGeometry(x.windowByRole("notes")).adjusted(-8, -8, 8, 8));
    x.run("xdotool", { "key", "Escape" });
    x.waitFor([&] { return !x.isViewable(x.windowByRole("notes")); }, 15000);

    const QRect icon = x.rootGeometry(x.trayIcon("Quillmere"));
    x.run("xdotool",
        { "mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()), "click",
            "3" });
    x.waitFor([] { return false; }, 800);
    ok &= shoot(x, outDir + "/tray-menu.png", QRect(1024 - 300, 0, 300, 320));
    x.run("xdotool", { "key", "Escape" });

    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    return run(out) ? 0 : 1;
}
