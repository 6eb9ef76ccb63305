#pragma once

#include <QString>
#include <QStringList>

// The checklist's edits, made on the note's lines (see todo_lines.h). Each
// returns whether the lines changed; a row out of range, or an edit that does
// not apply to the row (checking a separator, choosing the priority it has),
// changes nothing.
//
// Damaged task lines shorter than the prefix an edit needs are first completed
// from "[0,1]" (so "[1" becomes "[1,1]" before its text is set): the edited
// value then lands where the reader looks for it instead of being lost.

// Inserts a line (newTaskLine/newSeparatorLine) as row `at`, before the row
// now there; `at` == the row count appends. False when there is no marker line
// to insert after or `at` is out of range.
bool insertTodoRow(QStringList &lines, qsizetype at, const QString &line);
// Appends a row; returns its index, or -1 when there is no marker line.
qsizetype appendTodoRow(QStringList &lines, const QString &line);

// The row's first five characters (its done flag and priority, or "[---]")
// followed by the new text.
bool editTodoText(QStringList &lines, qsizetype row, const QString &text);
// Sets the done flag, the second character, to "1" or "0"; nothing for a
// separator.
bool setTodoDone(QStringList &lines, qsizetype row, bool done);
// Sets the priority digit (1 to 5), the fourth character; nothing for a
// separator, for a digit outside 1-5, or when the row already has it.
bool setTodoPriority(QStringList &lines, qsizetype row, int priority);
bool deleteTodoRow(QStringList &lines, qsizetype row);
// Takes the row's line out and puts it in at index `to` (the row under the
// pointer when dragging), so the rows between shift by one.
bool moveTodoRow(QStringList &lines, qsizetype from, qsizetype to);
