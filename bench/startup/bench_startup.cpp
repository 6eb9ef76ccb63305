// Start-up, memory and idle figures of the real program beside the floor (a
// Qt tray program with nothing else; for the window shown at start, the same
// with a window holding a text widget with some text, which loads the fonts
// as a notes window must), in one X session of its own (Xvfb, openbox,
// trayer), in interleaved rounds so that a busy moment of the
// machine falls on all of them alike: start to icon or window, memory at 5 s,
// wake-ups over 10 s from 6 s. Prints medians and ratios; passes or
// fails on nothing.
//   bench_startup [ROUNDS]   (default 3; QM_BENCH_QUICK=1 skips the idle wait)
#include "x_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

namespace {

struct Figures
{
    double startMs = -1; // to tray icon docked, or to window mapped
    double cpuMs = -1; // CPU time of all threads at that moment
    double rssMb = -1, pssMb = -1, anonMb = -1; // 5 s after start
    double wakeupsPerS = -1; // context switches per second while idle
};

// CPU time of every thread of a process, from the scheduler's own count.
double cpuMs(qint64 pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(t + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly))
            ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

qint64 contextSwitches(qint64 pid)
{
    qint64 n = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(t + QStringLiteral("/status")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                n += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return n;
}

void readMemory(qint64 pid, Figures &f)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const double mb = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
        if (line.startsWith("Rss:"))
            f.rssMb = mb;
        else if (line.startsWith("Pss:"))
            f.pssMb = mb;
        else if (line.startsWith("Anonymous:"))
            f.anonMb = mb;
    }
}

struct Variant
{
    QString name;
    QString program;
    QStringList arguments;
    QByteArray settings; // Settings.ini of a Quillmere run
    int notes = 0; // notes made before the start
    bool window = false; // measures to the window mapped, not to the icon
    QString trayName; // the docked icon's window name
};

void makeNotes(const QString &home, int count)
{
    QDir(home).mkpath(QStringLiteral("Notes"));
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "Note " + QByteArray::number(i);
        list += name + "\r\n";
        QFile f(home + QStringLiteral("/Notes/") + QString::fromLatin1(name) + QStringLiteral(".txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("Some text of a note, a line or two long.\r\n").repeated(3));
    }
    QFile tabs(home + QStringLiteral("/Notes/Tabs.ini"));
    if (tabs.open(QIODevice::WriteOnly))
        tabs.write(list);
}

Figures runOnce(XSession &x, const Variant &v, bool idle)
{
    Figures f;
    QTemporaryDir home;
    if (!v.settings.isEmpty()) {
        QFile s(home.filePath(QStringLiteral("Settings.ini")));
        if (s.open(QIODevice::WriteOnly))
            s.write(v.settings);
    }
    if (v.notes)
        makeNotes(home.path(), v.notes);
    QProcessEnvironment env = x.environment();
    env.insert(QStringLiteral("QUILLMERE_HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(v.program, v.arguments);
    if (!p.waitForStarted(5000))
        return f;
    const qint64 pid = p.processId();
    const bool up = x.waitFor(
        [&] {
            if (v.window) {
                const unsigned long w = x.windowByRole(QStringLiteral("notes"));
                return w && x.isViewable(w);
            }
            return x.trayIcon(v.trayName) != 0;
        },
        15000);
    if (up) {
        f.startMs = double(clock.nsecsElapsed()) / 1e6;
        f.cpuMs = cpuMs(pid);
    }
    if (idle && up) {
        while (clock.elapsed() < 5000)
            QThread::msleep(20);
        readMemory(pid, f);
        // Idle from 6 s: the program trims its memory nine times, 0.5 s
        // apart, after it starts, and its timer stops 5 s after the window
        // is made.
        while (clock.elapsed() < 6000)
            QThread::msleep(20);
        const qint64 before = contextSwitches(pid);
        QThread::sleep(10);
        f.wakeupsPerS = double(contextSwitches(pid) - before) / 10.0;
    }
    stopProcess(p);
    return f;
}

// A figure in the given format, or "—" when none was measured.
const char *shown(std::optional<double> value, const char *format)
{
    // Kept until the end: printf takes them all at once.
    static std::deque<QByteArray> texts;
    texts.push_back(value ? QString::asprintf(format, *value).toUtf8() : QByteArray("—"));
    return texts.back().constData();
}

// Measures are -1 when not taken (the quick mode takes no memory and idle figures).
std::optional<double> measured(double value)
{
    return value < 0 ? std::nullopt : std::optional<double>(value);
}

double median(QList<double> values)
{
    values.removeIf([](double v) { return v < 0; });
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const bool idle = qEnvironmentVariableIntValue("QM_BENCH_QUICK") == 0;

    XSession x;
    QString error;
    if (!x.start(&error) || !x.startTray(&error)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
        return 1;
    }
    // An everyday start: no splash, and not the very first one, which shows
    // the Introduction a moment after the icon is up.
    const QByteArray noSplash = "[WindowsProps]\r\nFirstLaunch_100=0\r\n[Settings]\r\nShowSplash=0\r\n";
    const QList<Variant> variants {
        { "floor, tray only", QStringLiteral(FLOOR_EXE), {}, {}, 0, false, QStringLiteral("floor_tray") },
        { "Quillmere, no notes", QStringLiteral(QUILLMERE_EXE), {}, noSplash, 0, false,
            QStringLiteral("Quillmere") },
        { "Quillmere, 1,000 notes", QStringLiteral(QUILLMERE_EXE), {}, noSplash, 1000, false,
            QStringLiteral("Quillmere") },
        { "floor, window with a text widget", QStringLiteral(FLOOR_EXE), { QStringLiteral("--window") }, {},
            0, true, {} },
        { "Quillmere, window (VisOnStart=1)", QStringLiteral(QUILLMERE_EXE), {},
            noSplash + "VisOnStart=1\r\n", 0, true, {} },
    };

    QMap<QString, QList<Figures>> results;
    for (int round = 0; round < rounds; ++round) {
        for (const Variant &v : variants) {
            results[v.name] << runOnce(x, v, idle && !v.window);
            std::fprintf(stderr, ".");
        }
    }
    std::fprintf(stderr, "\n");

    auto med = [&](const QString &name, double Figures::*field) {
        QList<double> values;
        for (const Figures &f : results[name])
            values << f.*field;
        return median(values);
    };
    std::printf("Start-up, medians of %d interleaved rounds (Xvfb + openbox + trayer)\n", rounds);
    std::printf("Wall time to the icon docked or the window mapped; CPU time of all the process's threads "
                "by then; \"—\" where nothing was measured\n\n");
    std::printf("| run | to icon or window (wall) | CPU | RSS | PSS | anonymous | wake-ups "
                "|\n|---|---|---|---|---|---|---|\n");
    for (const Variant &v : variants) {
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(v.name),
            shown(measured(med(v.name, &Figures::startMs)), "%.0f ms"),
            shown(measured(med(v.name, &Figures::cpuMs)), "%.0f ms"),
            shown(measured(med(v.name, &Figures::rssMb)), "%.1f MB"),
            shown(measured(med(v.name, &Figures::pssMb)), "%.1f MB"),
            shown(measured(med(v.name, &Figures::anonMb)), "%.1f MB"),
            shown(measured(med(v.name, &Figures::wakeupsPerS)), "%.1f /s"));
    }
    // Each ratio divides a figure by the same kind of figure of its floor:
    // wall by wall, CPU by CPU. The tray runs are set against the tray-only
    // floor, the window against the floor's window with a text widget.
    auto ratio = [&](const QString &a, const QString &b, double Figures::*field) {
        const auto fa = measured(med(a, field)), fb = measured(med(b, field));
        return shown(fa && fb && *fb > 0 ? std::optional<double>(*fa / *fb) : std::nullopt, "%.2f×");
    };
    auto more = [&](const QString &a, const QString &b, double Figures::*field) {
        const auto fa = measured(med(a, field)), fb = measured(med(b, field));
        return shown(fa && fb ? std::optional<double>(*fa - *fb) : std::nullopt, "%+.1f MB");
    };
    const QString &tray = variants[0].name;
    const QString &windowFloor = variants[3].name;
    std::printf("\nRatios to the floor (wall to wall, CPU to CPU): icon wall %s, CPU %s; "
                "with 1,000 notes wall %s, CPU %s; window (against a text widget) wall %s, CPU %s; "
                "RSS %s, with 1,000 notes %s\n",
        ratio(variants[1].name, tray, &Figures::startMs), ratio(variants[1].name, tray, &Figures::cpuMs),
        ratio(variants[2].name, tray, &Figures::startMs), ratio(variants[2].name, tray, &Figures::cpuMs),
        ratio(variants[4].name, windowFloor, &Figures::startMs),
        ratio(variants[4].name, windowFloor, &Figures::cpuMs), more(variants[1].name, tray, &Figures::rssMb),
        more(variants[2].name, tray, &Figures::rssMb));
    return 0;
}
