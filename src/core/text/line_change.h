#pragma once

#include <QStringList>

// The one run of lines that differs between two versions of a text: lines
// [first, first + removed) of the old version became lines
// [first, first + added) of the new one, everything before and after is the
// same. An editor applies an edit made on a list of lines by replacing just
// that run, so its undo history and the rest of its text stay untouched.
struct LineChange
{
    qsizetype first = 0;
    qsizetype removed = 0;
    qsizetype added = 0;

    bool operator==(const LineChange &) const = default;
    bool isEmpty() const { return removed == 0 && added == 0; }
};

LineChange lineChange(const QStringList &before, const QStringList &after);

// Where the run sits in the text the lines make joined by "\n": the
// characters [start, start + length) of the old text are replaced by
// `replacement`. Inserting or removing whole lines carries one line break
// with them, taken from the side where there is one.
struct TextSplice
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString replacement;

    bool operator==(const TextSplice &) const = default;
};

TextSplice textSplice(const QStringList &before, const QStringList &after);
