#pragma once

#include "core/notes/note_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

// The to-do note's text is the single source of truth for its checklist: the
// first line is the marker "[todo]" and every further line is one row, in
// order, so row k is line k + 1.
//
//   "[---]text"   a separator; its text starts at the sixth character
//   "[d,p]text"   a task: d "1" done, anything else not done; p the priority
//                 digit as written ("1" to "5" when this program wrote it)
//
// Reading is lenient and never fails: a line that does not begin with
// "[---]" is a task whatever else it holds; characters 1, 3 and 5 are not
// checked; a line shorter than six characters has an empty text, one shorter
// than four an empty priority, one shorter than two is not done.
//
// The lines are the editor's lines. A text that ends in a line break shows
// one empty line after it there; that last empty line is not a row, so edits
// keep it last.

inline constexpr auto TodoSeparatorPrefix = QLatin1String("[---]");
inline constexpr auto TodoNewTaskPrefix = QLatin1String("[0,1]");

// Only a first line exactly "[todo]" (ToDoMarker, case and blanks included)
// marks a list.
bool isTodoMarker(const QString &firstLine);
bool isTodoText(const QStringList &lines);

struct TodoRow
{
    bool separator = false;
    bool done = false; // tasks only
    QString priority; // tasks only: the fourth character, or empty
    QString text;

    bool operator==(const TodoRow &) const = default;
};

TodoRow parseTodoLine(const QString &line);

// The rows of the lines after the first.
qsizetype todoRowCount(const QStringList &lines);
QList<TodoRow> readTodoRows(const QStringList &lines);
inline qsizetype todoLineOfRow(qsizetype row)
{
    return row + 1;
}

// New lines: "[0,1]" or "[---]" and the text. A text can hold no line break
// (nor a NUL, which would end the note's text when it is read again): each
// is written as a blank so that the rows below keep their lines.
QString newTaskLine(const QString &text);
QString newSeparatorLine(const QString &text);
QString flattenTodoText(const QString &text);
