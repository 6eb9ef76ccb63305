// Searching a note: the folded form maps back onto the text it came from, and
// every match reported is where it says, in the line it names: folded again,
// the text under a match is the folded query (or the query itself with exact
// case).
#include "fuzz_check.h"

#include "core/notes/note_kind.h"
#include "core/search/note_search.h"
#include "core/search/search_folding.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    FuzzBytes in(data, size);
    const unsigned char steer = in.byte();
    const bool exactCase = steer & 1;
    const QString query = QString::fromUtf8(in.take(1 + (steer >> 1) % 12));
    const QByteArray note = in.rest();

    const QString text = QString::fromUtf8(note);
    QList<qsizetype> origin;
    const QString folded = foldForSearch(text, &origin);
    if (!origin.isEmpty()) {
        FUZZ_CHECK(origin.size() == folded.size() + 1);
        FUZZ_CHECK(origin.last() == text.size());
        for (qsizetype i = 1; i < origin.size(); ++i)
            FUZZ_CHECK(origin[i - 1] < origin[i]);
    } else {
        FUZZ_CHECK(folded.size() == text.size());
    }

    const QString notes = fuzzScratchDir();
    {
        QFile f(noteTextPath(notes, QStringLiteral("F")));
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(note) == note.size());
    }
    SearchSession session(notes, { QStringLiteral("F") });
    SearchOptions options;
    options.exactCase = exactCase;
    options.maxHits = 64;
    const SearchOutcome out = session.search(query, options);
    const QString wanted = exactCase ? query : foldForSearch(query);
    for (const SearchHit &hit : out.hits) {
        FUZZ_CHECK(hit.note == QStringLiteral("F"));
        FUZZ_CHECK(hit.line >= 0 && hit.lineOffset >= 0 && hit.length >= 0);
        FUZZ_CHECK(hit.excerptStart <= hit.start);
        const qsizetype at = hit.start - hit.excerptStart;
        FUZZ_CHECK(at <= hit.excerpt.size());
        // A match cut at its line's end, or reaching past a long line's
        // excerpt, cannot be compared whole.
        if (wanted.contains(QLatin1Char('\n')) || at + hit.length > hit.excerpt.size())
            continue;
        const QString under = hit.excerpt.mid(at, hit.length);
        FUZZ_CHECK((exactCase ? under : foldForSearch(under)) == wanted);
    }
    return 0;
}
