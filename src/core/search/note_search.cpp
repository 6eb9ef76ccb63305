#include "core/search/note_search.h"

#include "core/notes/note_kind.h"
#include "core/notes/note_text.h"
#include "core/search/search_folding.h"
#include "core/todo/todo_lines.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// One note as searched: the searched text of each line joined with "\n" (a
// to-do list's task and separator texts, without their prefixes), where each
// line starts, and the folded form.
struct SearchSession::Note
{
    QString name;
    QString text;
    QList<qsizetype> lineStarts; // in text
    QList<int> fileLines; // the note's line of each searched line
    QList<int> lineOffsets; // where the searched part begins in that line
    QString folded;
    QList<qsizetype> foldOrigin; // empty: folded[i] came from text[i]
};

namespace {

constexpr qsizetype ExcerptBefore = 60;
constexpr qsizetype ExcerptLength = 240;

void addLine(SearchSession::Note &note, const QString &line, int fileLine, int offset)
{
    if (!note.lineStarts.isEmpty())
        note.text += QLatin1Char('\n');
    note.lineStarts.append(note.text.size());
    note.fileLines.append(fileLine);
    note.lineOffsets.append(offset);
    note.text += line;
}

} // namespace

SearchSession::SearchSession(const QString &notesPath, const QStringList &names)
    : m_notesPath(notesPath)
    , m_names(names)
{
}

SearchSession::~SearchSession() = default;

void SearchSession::load()
{
    m_notes.reserve(m_names.size());
    for (const QString &name : std::as_const(m_names)) {
        // As noteKind decides, without opening the file twice: N.txt is the
        // note (a to-do list when its text says so); N.qmk alone, a locked one.
        const QString textPath = noteTextPath(m_notesPath, name);
        if (!QFileInfo(textPath).isFile()) {
            if (QFileInfo(noteLockedPath(m_notesPath, name)).isFile())
                ++m_locked;
            continue;
        }
        ++m_filesRead;
        auto file = readNoteFile(textPath);
        if (!file) {
            m_unreadable.append(name);
            continue;
        }
        Note note;
        note.name = name;
        const QStringList lines = file->text.split(QLatin1Char('\n'));
        // The kind is decided again from the text read, as the editor does.
        if (isTodoText(lines)) {
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const int offset = int(std::min<qsizetype>(lines[i].size(), TodoNewTaskPrefix.size()));
                addLine(note, lines[i].mid(offset), int(i), offset);
            }
        } else {
            note.text = std::move(file->text);
            note.lineStarts.append(0);
            for (qsizetype i = 0; i < note.text.size(); ++i)
                if (note.text[i] == QLatin1Char('\n'))
                    note.lineStarts.append(i + 1);
            note.fileLines.resize(note.lineStarts.size());
            for (qsizetype i = 0; i < note.fileLines.size(); ++i)
                note.fileLines[i] = int(i);
            note.lineOffsets.fill(0, note.lineStarts.size());
        }
        note.folded = foldForSearch(note.text, &note.foldOrigin);
        m_notes.push_back(std::move(note));
    }
}

SearchOutcome SearchSession::search(
    const QString &query, const SearchOptions &options, const std::atomic_bool *cancel)
{
    std::call_once(m_loaded, [this] { load(); });
    SearchOutcome out;
    out.lockedSkipped = m_locked;
    out.unreadable = m_unreadable;
    const QString needle = options.exactCase ? query : foldForSearch(query);
    if (needle.isEmpty())
        return out;
    const auto stopped = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };

    for (const Note &note : m_notes) {
        if (stopped()) {
            out.cancelled = true;
            return out;
        }
        const QString &haystack = options.exactCase ? note.text : note.folded;
        const bool mapped = !options.exactCase && !note.foldOrigin.isEmpty();
        qsizetype from = 0;
        int lastLine = 0;
        while (true) {
            const qsizetype at = haystack.indexOf(needle, from, Qt::CaseSensitive);
            if (at < 0)
                break;
            from = at + needle.size();
            const qsizetype start = mapped ? note.foldOrigin[at] : at;
            const qsizetype end = mapped ? note.foldOrigin[at + needle.size()] : at + needle.size();
            // Matches come in order: the line is found from the last one on.
            const auto it
                = std::upper_bound(note.lineStarts.cbegin() + lastLine, note.lineStarts.cend(), start);
            const int line = int(it - note.lineStarts.cbegin()) - 1;
            lastLine = line;
            const qsizetype lineStart = note.lineStarts[line];
            const qsizetype lineEnd
                = line + 1 < note.lineStarts.size() ? note.lineStarts[line + 1] - 1 : note.text.size();
            SearchHit hit;
            hit.note = note.name;
            hit.line = note.fileLines[line];
            hit.lineOffset = note.lineOffsets[line];
            hit.start = start - lineStart;
            // A match across a line break (a pasted query) ends with its line.
            hit.length = std::min(end, lineEnd) - start;
            const qsizetype lineLength = lineEnd - lineStart;
            if (lineLength <= ExcerptLength) {
                hit.excerpt = note.text.mid(lineStart, lineLength);
            } else {
                hit.excerptStart
                    = std::clamp<qsizetype>(hit.start - ExcerptBefore, 0, lineLength - ExcerptLength);
                hit.excerpt = note.text.mid(lineStart + hit.excerptStart, ExcerptLength);
            }
            out.hits.append(std::move(hit));
            if (out.hits.size() >= options.maxHits) {
                out.truncated = true;
                return out;
            }
            if ((out.hits.size() & 255) == 0 && stopped()) {
                out.cancelled = true;
                return out;
            }
        }
    }
    return out;
}
