#pragma once

#include <QList>
#include <QString>

#include <optional>

// Finding text in a note for Find, Replace and Find Again. The option set
// starts empty, and an empty set means searching upward, without case, not
// whole words: that is what Find Again uses before any search succeeded.
struct FindOptions
{
    bool down = false;
    bool matchCase = false;
    bool wholeWord = false;

    bool operator==(const FindOptions &) const = default;
};

struct TextMatch
{
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const TextMatch &) const = default;
};

// The next match after the selection (down: from its end) or before it (up:
// ending at or before its start). An empty search text finds nothing. A
// whole word has no letter, digit or underscore right before or after it.
std::optional<TextMatch> findText(const QString &text, const QString &what, qsizetype selectionStart,
    qsizetype selectionEnd, const FindOptions &options);

// Every match from the start of the text, without overlaps, for Replace All
// (the direction does not matter).
QList<TextMatch> findAllMatches(const QString &text, const QString &what, const FindOptions &options);

// True when the selected text is itself a match: Replace replaces it before
// looking for the next one.
bool selectionMatches(const QString &selected, const QString &what, const FindOptions &options);
