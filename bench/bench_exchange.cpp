// Export and import of 1,000 and 4,000 notes of 1 KB: the time should grow
// linearly with the number of notes.
#include "core/exchange/note_exchange.h"
#include "core/notes/note_kind.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A notes folder with n notes of 1 KB and a data file exported from it.
struct Notes
{
    QTemporaryDir dir;
    QString folder = dir.filePath("Notes");
    QString qmx = dir.filePath("all.qmx");
    QStringList names;

    explicit Notes(int n)
    {
        QDir().mkpath(folder);
        const QByteArray text(1024, 'n');
        for (int i = 0; i < n; ++i) {
            names.append(QStringLiteral("Note %1").arg(i));
            QFile f(noteTextPath(folder, names.last()));
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
        exportNoteFiles(qmx, folder, names);
    }
};

Notes &notes(int n)
{
    static std::map<int, std::unique_ptr<Notes>> made;
    auto &slot = made[n];
    if (!slot)
        slot = std::make_unique<Notes>(n);
    return *slot;
}

// Into a new data file.
void ExportNotes(benchmark::State &state)
{
    Notes &n = notes(int(state.range(0)));
    const QString target = n.dir.filePath("new.qmx");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        benchmark::DoNotOptimize(exportNoteFiles(target, n.folder, n.names));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Into a data file that already holds every note: each value is replaced.
void ExportOverEarlierExport(benchmark::State &state)
{
    Notes &n = notes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(exportNoteFiles(n.qmx, n.folder, n.names));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Into an empty notes folder: every note is a new file.
void ImportNotes(benchmark::State &state)
{
    Notes &n = notes(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target(n.dir.filePath("import-XXXXXX"));
        QStringList list;
        state.ResumeTiming();
        benchmark::DoNotOptimize(importNoteFiles(n.qmx, target.path(), list, n.names, true));
        state.PauseTiming();
        target.remove();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ListDataFile(benchmark::State &state)
{
    Notes &n = notes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(listNoteNamesInFile(n.qmx));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ExportNotes)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportOverEarlierExport)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImportNotes)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListDataFile)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
