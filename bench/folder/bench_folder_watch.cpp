// A notes folder changed by another program while the notes window shows a
// note: how long until the editor shows the new text (wall clock, which
// includes the 250 ms the window lets a burst of writes settle), and how
// often the program wakes while the watched folder stays still.
#include "core/ini/ini_file.h"
#include "gui/common/prompts.h"
#include "gui/editor/note_editor.h"
#include "gui/notes_window/notes_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    // As a sync engine writes: a new file renamed over the old one.
    QFile f(path + ".tmp");
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
    f.close();
    QFile::remove(path);
    QFile::rename(path + ".tmp", path);
}

long wakeups()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

} // namespace

double idleWakeupsPerSecond()
{
    QTest::qWait(500);
    const long before = wakeups();
    // An event loop of its own: QTest::qWait would wake it every few ms.
    QEventLoop idle;
    QTimer::singleShot(5000, &idle, &QEventLoop::quit);
    idle.exec();
    return double(wakeups() - before) / 5.0;
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Prompts::setTestMode(true);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("Notes"));
    write(dir.filePath("Notes/Tabs.ini"), "Shared\r\n");
    write(dir.filePath("Notes/Shared.txt"), "start\r\n");
    NotesWindow window(dir.path(), nullptr, IniFile(dir.filePath("Settings.ini")));
    window.show();
    // The same window before and after the watch begins: what it adds.
    const double unwatched = idleWakeupsPerSecond();
    window.startWatchingFolder();
    const double watched = idleWakeupsPerSecond();
    std::printf(
        "idle wake-ups (context switches per second over 5 s): %.1f without the watch, %.1f with it\n",
        unwatched, watched);

    auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("editor"));
    if (!editor)
        return 1;
    constexpr int rounds = 20;
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const QString text = QStringLiteral("round %1").arg(i);
        QElapsedTimer clock;
        clock.start();
        write(dir.filePath("Notes/Shared.txt"), text.toUtf8() + "\r\n");
        while (editor->toPlainText() != text && clock.elapsed() < 10000)
            QTest::qWait(1);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        QTest::qWait(50);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("file changed on disk -> editor shows it (wall, %d rounds, 250 ms of it the settling): "
                "median %.1f ms, min %.1f, max %.1f\n",
        rounds, ms[ms.size() / 2], ms.front(), ms.back());
    return 0;
}
