// Reading and writing a note's file bytes (a 10 MB note of about 160,000
// lines, UTF-8 and Windows-1252) beside the least any reader does: one
// QString::fromUtf8 of the same bytes. Also the note list (Tabs.ini) of
// 1,000 notes. Compare the CPU columns; wall time includes the machine's load.
#include "core/notes/note_text.h"
#include "core/text/lines.h"

#include "big_note.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

const QByteArray &utf8Note()
{
    static const QByteArray bytes = bigNoteText();
    return bytes;
}

const QByteArray &legacyNote()
{
    static const QByteArray bytes = QString::fromUtf8(utf8Note()).toLatin1();
    return bytes;
}

void NoteBytesToText10MB(benchmark::State &state)
{
    const QByteArray &bytes = state.range(0) ? legacyNote() : utf8Note();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeNoteFileBytes(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(state.range(0) ? "Windows-1252" : "UTF-8");
    state.counters["lines"] = double(utf8Note().count('\n'));
}

// The floor: the bytes decoded in one call, line breaks left as they are.
void FromUtf8Floor10MB(benchmark::State &state)
{
    const QByteArray &bytes = utf8Note();
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void NoteTextToBytes10MB(benchmark::State &state)
{
    const NoteFileText note = decodeNoteFileBytes(state.range(0) ? legacyNote() : utf8Note());
    for (auto _ : state)
        benchmark::DoNotOptimize(noteFileBytesFromText(note.text, note.encoding));
    state.SetBytesProcessed(state.iterations() * utf8Note().size());
    state.SetLabel(state.range(0) ? "Windows-1252" : "UTF-8");
}

// The floor: the text encoded in one call, line breaks left as they are.
void ToUtf8Floor10MB(benchmark::State &state)
{
    const QString text = decodeNoteFileBytes(utf8Note()).text;
    for (auto _ : state)
        benchmark::DoNotOptimize(text.toUtf8());
    state.SetBytesProcessed(state.iterations() * utf8Note().size());
}

void NoteList1000(benchmark::State &state)
{
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names << QStringLiteral("Note number %1").arg(i);
    const QByteArray bytes = joinTextLines(names);
    for (auto _ : state)
        benchmark::DoNotOptimize(splitTextLines(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(NoteBytesToText10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FromUtf8Floor10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteTextToBytes10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ToUtf8Floor10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(NoteList1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
