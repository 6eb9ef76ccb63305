/*
 * Finds the one run of lines that differs between two line lists and turns it into a character
 * splice on the old text joined by "\n". lineChange strips the common prefix, then the common
 * suffix; textSplice maps the run to offsets and picks which neighbouring break goes with it.
 */
#include "core/text/line_change.h"

#include <algorithm>

LineChange lineChange(const QStringList &before, const QStringList &after)
{
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < common && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may use only lines the prefix left: before {a, a} and after {a} give prefix 1 and
    // suffix 0, so one line is removed.
    while (suffix < common - prefix
        && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    return { prefix, before.size() - prefix - suffix, after.size() - prefix - suffix };
}

TextSplice textSplice(const QStringList &before, const QStringList &after)
{
    const LineChange c = lineChange(before, after);
    if (c.isEmpty())
        return {};
    // offsets[i]: where line i starts in the old text; offsets[n] is one past
    // the end of the text plus its (absent) final break.
    QList<qsizetype> offsets(before.size() + 1, 0);
    for (qsizetype i = 0; i < before.size(); ++i)
        offsets[i + 1] = offsets[i] + before.at(i).size() + 1;
    const qsizetype textLength = before.isEmpty() ? 0 : offsets.last() - 1;
    const qsizetype n = before.size();
    const QString added = after.mid(c.first, c.added).join(QLatin1Char('\n'));
    const qsizetype start = offsets[c.first];

    if (c.removed > 0 && c.added > 0)
        return { start, offsets[c.first + c.removed] - 1 - start, added };
    if (c.added > 0) {
        if (c.first < n)
            return { start, 0, added + QLatin1Char('\n') };
        if (n == 0)
            return { 0, 0, added };
        // Before {a, b} and after {a, b, c} give offsets 0, 2, 4, a text length of 3 and the
        // splice {3, 0, "\nc"}.
        return { textLength, 0, QLatin1Char('\n') + added };
    }
    if (c.first + c.removed < n)
        return { start, offsets[c.first + c.removed] - start, QString() };
    if (c.first == 0)
        return { 0, textLength, QString() };
    // Removing trailing lines takes the break in front of them, at start - 1.
    return { start - 1, textLength - (start - 1), QString() };
}
