// Searching all notes: 1,000 notes of 1 KB and 10 MB of notes (100 of
// 100 KB), from a query to its results on a session that has read the notes
// (what a key press costs), and the first search that reads them. Also the
// time a kept version adds to a save.
#include "core/history/note_history.h"
#include "core/notes/note_kind.h"
#include "core/notes/note_text.h"
#include "core/search/note_search.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Lines of words, some with accents, as notes hold them.
QByteArray noteText(qsizetype bytes, quint32 seed)
{
    static const char *words[] = { "the", "note", "crème", "shopping", "Monday", "call", "café", "list",
        "remember", "übermorgen", "meeting", "idea", "garden", "invoice", "piano", "déjà" };
    QRandomGenerator random(seed);
    QByteArray out;
    out.reserve(bytes + 64);
    int column = 0;
    while (out.size() < bytes) {
        const QByteArray word = words[random.bounded(int(std::size(words)))];
        out += word;
        column += int(word.size()) + 1;
        if (column > 60) {
            out += "\r\n";
            column = 0;
        } else {
            out += ' ';
        }
    }
    return out;
}

struct Notes
{
    QTemporaryDir dir;
    QStringList names;

    Notes(int count, qsizetype bytes)
    {
        for (int i = 0; i < count; ++i) {
            names.append(QStringLiteral("Note %1").arg(i));
            QFile f(noteTextPath(dir.path(), names.last()));
            f.open(QIODevice::WriteOnly);
            f.write(noteText(bytes, quint32(i)));
        }
    }
};

Notes &notes(int count, qsizetype bytes)
{
    static std::map<std::pair<int, qsizetype>, std::unique_ptr<Notes>> made;
    auto &slot = made[{ count, bytes }];
    if (!slot)
        slot = std::make_unique<Notes>(count, bytes);
    return *slot;
}

// range(0) notes of range(1) bytes; the query is typed into a session that
// has read them.
void SearchKeyPress(benchmark::State &state, const char *query, bool exactCase)
{
    Notes &n = notes(int(state.range(0)), state.range(1));
    SearchSession session(n.dir.path(), n.names);
    session.search(QStringLiteral("x"), {});
    SearchOptions options;
    options.exactCase = exactCase;
    qsizetype hits = 0;
    for (auto _ : state) {
        const SearchOutcome out = session.search(QString::fromUtf8(query), options);
        hits = out.hits.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1));
}

// The first key press of a session: the notes are read and folded.
void FirstSearch(benchmark::State &state)
{
    Notes &n = notes(int(state.range(0)), state.range(1));
    for (auto _ : state) {
        SearchSession session(n.dir.path(), n.names);
        benchmark::DoNotOptimize(session.search(QStringLiteral("cafe"), {}).hits.size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1));
}

// A save of a note of range(0) bytes, with and without a version kept.
void SaveNote(benchmark::State &state, bool keepHistory)
{
    QTemporaryDir dir;
    NoteHistory history(dir.path());
    const QString path = noteTextPath(dir.path(), QStringLiteral("A"));
    const QString texts[2]
        = { QString::fromUtf8(noteText(state.range(0), 1)), QString::fromUtf8(noteText(state.range(0), 2)) };
    writeNoteTextFile(path, texts[0]);
    int i = 0;
    for (auto _ : state) {
        HistorySave keeping;
        keeping.history = keepHistory ? &history : nullptr;
        benchmark::DoNotOptimize(
            writeNoteKeepingHistory(path, QStringLiteral("A"), texts[++i % 2], TextEncoding::Utf8, keeping));
    }
}

} // namespace

BENCHMARK_CAPTURE(SearchKeyPress, rare_word, "übermorgen meeting", false)
    ->Args({ 1000, 1024 })
    ->Args({ 100, 100 * 1024 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchKeyPress, absent, "quillmere", false)
    ->Args({ 1000, 1024 })
    ->Args({ 100, 100 * 1024 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchKeyPress, one_letter_capped, "e", false)
    ->Args({ 1000, 1024 })
    ->Args({ 100, 100 * 1024 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchKeyPress, exact_case, "Monday", true)
    ->Args({ 1000, 1024 })
    ->Args({ 100, 100 * 1024 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FirstSearch)->Args({ 1000, 1024 })->Args({ 100, 100 * 1024 })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveNote, plain, false)->Arg(1024)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveNote, keeping_history, true)->Arg(1024)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
