// Switching to a 10 MB note in the notes window (offscreen) beside the floor:
// a plain window with a QPlainTextEdit of the same size that reads the same
// text from a file (with "\n" breaks, so nothing is left to convert),
// decodes it with QString::fromUtf8 and sets it. A second floor is the bare
// setPlainText of the text already decoded. Each step first goes back to a
// small text (not timed), so the large text is laid out anew. Prints
// medians and ratios (wall to wall, CPU to CPU); passes or fails on nothing.
//   bench_note_switch [ROUNDS]   (default 9)
#include "core/ini/ini_file.h"
#include "core/text/lines.h"
#include "gui/notes_window/notes_window.h"

#include "../big_note.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A program folder with a small note and the large one, and the large text
// with "\n" breaks beside it for the floor.
struct Folder
{
    QTemporaryDir dir;
    QString floorText = dir.filePath("floor.txt");
    Folder()
    {
        QDir().mkpath(dir.filePath("Notes"));
        writeBytes(dir.filePath("Notes/Tabs.ini"), joinTextLines({ "Small", "Big" }));
        writeBytes(dir.filePath("Notes/Small.txt"), "a small note\r\n");
        const QByteArray big = bigNoteText();
        writeBytes(dir.filePath("Notes/Big.txt"), big);
        writeBytes(floorText, QByteArray(big).replace("\r\n", "\n"));
    }
};

Folder &folder()
{
    static Folder f;
    return f;
}

void settle()
{
    QCoreApplication::processEvents();
}

// The floor window: a text widget filling a window of the notes window's size.
struct FloorWindow
{
    QWidget window;
    QPlainTextEdit *edit = new QPlainTextEdit(&window);
    explicit FloorWindow(QSize size)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(edit);
        window.resize(size);
        window.show();
        settle();
    }
};

double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Sample
{
    double wallMs = 0;
    double cpuMs = 0;
};

// Times one step (what follows a step back to the small text, not timed).
template <typename Step> Sample timed(Step step)
{
    QElapsedTimer wall;
    const double cpu = processCpuMs();
    wall.start();
    step();
    settle();
    return { double(wall.nsecsElapsed()) / 1e6, processCpuMs() - cpu };
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // In-process, as the window tests run: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    Folder &f = folder();
    NotesWindow w(f.dir.path(), nullptr, IniFile(f.dir.filePath("Settings.ini")));
    w.show();
    settle();
    FloorWindow floor(w.size());
    QFile file(f.floorText);
    file.open(QIODevice::ReadOnly);
    const QString decoded = QString::fromUtf8(file.readAll());
    file.close();

    const QStringList names { QStringLiteral("notes window: switch to the note"),
        QStringLiteral("floor: read, QString::fromUtf8, setPlainText"),
        QStringLiteral("floor: setPlainText") };
    const std::array<std::function<Sample()>, 3> runs {
        [&] {
            w.selectNote(0, true);
            settle();
            return timed([&] { w.selectNote(1, true); });
        },
        [&] {
            floor.edit->setPlainText(QStringLiteral("a small note"));
            settle();
            return timed([&] {
                QFile text(f.floorText);
                text.open(QIODevice::ReadOnly);
                floor.edit->setPlainText(QString::fromUtf8(text.readAll()));
            });
        },
        [&] {
            floor.edit->setPlainText(QStringLiteral("a small note"));
            settle();
            return timed([&] { floor.edit->setPlainText(decoded); });
        },
    };
    // Interleaved, each round in another order, so that a busy moment of the
    // machine falls on all three alike.
    std::array<QList<double>, 3> wall, cpu;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            const int i = (round + k) % 3;
            const Sample s = runs[size_t(i)]();
            wall[size_t(i)] << s.wallMs;
            cpu[size_t(i)] << s.cpuMs;
        }
        std::fprintf(stderr, ".");
    }
    std::fprintf(stderr, "\n");
    std::printf("Switching to a 10 MB note of %lld lines (offscreen), medians of %d interleaved rounds; "
                "CPU of the whole process\n\n| run | wall | CPU |\n|---|---|---|\n",
        qlonglong(decoded.count(QLatin1Char('\n'))), rounds);
    for (size_t i = 0; i < 3; ++i)
        std::printf(
            "| %s | %.0f ms | %.0f ms |\n", qPrintable(names[qsizetype(i)]), median(wall[i]), median(cpu[i]));
    std::printf("\nThe notes window against the floor that reads, wall to wall %.3f×, CPU to CPU %.3f×; "
                "against the bare setPlainText, wall %.3f×, CPU %.3f×\n",
        median(wall[0]) / median(wall[1]), median(cpu[0]) / median(cpu[1]), median(wall[0]) / median(wall[2]),
        median(cpu[0]) / median(cpu[2]));
    return 0;
}
