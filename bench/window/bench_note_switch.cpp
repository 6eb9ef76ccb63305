// Switching to a 10 MB note in the notes window (offscreen) beside the floor:
// a plain window with a QPlainTextEdit of the same size that reads the same
// text from a file (with "\n" breaks, so nothing is left to convert),
// decodes it with QString::fromUtf8 and sets it. A second floor is the bare
// setPlainText of the text already decoded. Each round first switches back
// to a small note (not timed), so the large text is laid out anew.
// Compare the CPU columns (the whole process); wall time includes the
// machine's load.
#include "core/ini/ini_file.h"
#include "core/text/lines.h"
#include "gui/notes_window/notes_window.h"

#include "../big_note.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

void SwitchToBigNote(benchmark::State &state)
{
    Folder &f = folder();
    NotesWindow w(f.dir.path(), nullptr, IniFile(f.dir.filePath("Settings.ini")));
    w.show();
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        w.selectNote(0, true);
        settle();
        state.ResumeTiming();
        w.selectNote(1, true);
        settle();
    }
    w.hide();
}

// The floor window: a text widget filling a window of the notes window's size.
struct FloorWindow
{
    QWidget window;
    QPlainTextEdit *edit = new QPlainTextEdit(&window);
    FloorWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(edit);
        NotesWindow w(folder().dir.path(), nullptr, IniFile(folder().dir.filePath("Settings.ini")));
        window.resize(w.size());
        window.show();
        settle();
    }
};

void FloorReadDecodeSet(benchmark::State &state)
{
    FloorWindow floor;
    for (auto _ : state) {
        state.PauseTiming();
        floor.edit->setPlainText(QStringLiteral("a small note"));
        settle();
        state.ResumeTiming();
        QFile file(folder().floorText);
        file.open(QIODevice::ReadOnly);
        floor.edit->setPlainText(QString::fromUtf8(file.readAll()));
        settle();
    }
}

void FloorSetPlainText(benchmark::State &state)
{
    FloorWindow floor;
    QFile file(folder().floorText);
    file.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(file.readAll());
    for (auto _ : state) {
        state.PauseTiming();
        floor.edit->setPlainText(QStringLiteral("a small note"));
        settle();
        state.ResumeTiming();
        floor.edit->setPlainText(text);
        settle();
    }
}

} // namespace

BENCHMARK(SwitchToBigNote)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(FloorReadDecodeSet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);
BENCHMARK(FloorSetPlainText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2);

// Prints the runs as usual and keeps each one's CPU time for the ratios.
class KeepingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

int main(int argc, char **argv)
{
    // In-process, as the window tests run: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ratio = [&reporter](const char *floor) {
        const auto a = reporter.cpu.find("SwitchToBigNote"), b = reporter.cpu.find(floor);
        return a != reporter.cpu.end() && b != reporter.cpu.end() && b->second > 0
            ? QString::asprintf("%.3f×", a->second / b->second)
            : QStringLiteral("—");
    };
    std::printf("Switching to the 10 MB note, CPU to CPU: %s of reading, decoding and setting it in a plain "
                "text widget; %s of the bare setPlainText\n",
        qPrintable(ratio("FloorReadDecodeSet")), qPrintable(ratio("FloorSetPlainText")));
    return 0;
}
