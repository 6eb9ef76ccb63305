/*
 * Plain substring search over a note's text with optional case and whole-word rules: findText
 * scans forward from the selection end or backward from its start, skipping hits that fail the
 * whole-word test, and findAllMatches repeats a forward findText from the end of each match to
 * collect non-overlapping hits.
 */
#include "core/editor/text_search.h"

#include <algorithm>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isWholeWord(const QString &text, qsizetype start, qsizetype length)
{
    const qsizetype end = start + length;
    return (start == 0 || !isWordChar(text.at(start - 1)))
        && (end >= text.size() || !isWordChar(text.at(end)));
}

Qt::CaseSensitivity caseOf(const FindOptions &options)
{
    return options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool acceptable(const QString &text, qsizetype at, qsizetype length, const FindOptions &options)
{
    return !options.wholeWord || isWholeWord(text, at, length);
}

} // namespace

std::optional<TextMatch> findText(const QString &text, const QString &what, qsizetype selectionStart,
    qsizetype selectionEnd, const FindOptions &options)
{
    // A search text longer than the note can never match, so both directions stop at once.
    if (what.isEmpty() || what.size() > text.size())
        return std::nullopt;
    const qsizetype n = what.size();
    const Qt::CaseSensitivity cs = caseOf(options);
    if (options.down) {
        qsizetype from = std::clamp<qsizetype>(selectionEnd, 0, text.size());
        while (true) {
            const qsizetype at = text.indexOf(what, from, cs);
            if (at < 0)
                return std::nullopt;
            if (acceptable(text, at, n, options))
                return TextMatch { at, n };
            // A rejected hit moves the start on by one, so overlapping candidates such as "aa"
            // inside "aaa" are still tried.
            from = at + 1;
        }
    }
    // Backward, the last allowed start is n before the selection start, so a match ends at or
    // before it: a selection at 10 and "abc" give from 7.
    qsizetype from = std::clamp<qsizetype>(selectionStart, 0, text.size()) - n;
    while (from >= 0) {
        const qsizetype at = text.lastIndexOf(what, from, cs);
        if (at < 0)
            return std::nullopt;
        if (acceptable(text, at, n, options))
            return TextMatch { at, n };
        from = at - 1;
    }
    return std::nullopt;
}

QList<TextMatch> findAllMatches(const QString &text, const QString &what, const FindOptions &options)
{
    QList<TextMatch> out;
    if (what.isEmpty())
        return out;
    FindOptions forward = options;
    forward.down = true;
    qsizetype from = 0;
    while (const auto m = findText(text, what, from, from, forward)) {
        out.append(*m);
        from = m->start + m->length;
    }
    return out;
}

bool selectionMatches(const QString &selected, const QString &what, const FindOptions &options)
{
    return !what.isEmpty() && selected.compare(what, caseOf(options)) == 0;
}
