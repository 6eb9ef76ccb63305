/*
 * Reads and builds the to-do note's lines. Row counting drops one trailing empty line, and every
 * new line's text is flattened to a single line so the rows below keep their line numbers.
 */
#include "core/todo/todo_lines.h"

bool isTodoMarker(const QString &firstLine)
{
    return firstLine == QLatin1String(ToDoMarker);
}

bool isTodoText(const QStringList &lines)
{
    return !lines.isEmpty() && isTodoMarker(lines.first());
}

TodoRow parseTodoLine(const QString &line)
{
    TodoRow row;
    if (line.startsWith(TodoSeparatorPrefix)) {
        row.separator = true;
        row.text = line.mid(TodoSeparatorPrefix.size());
        return row;
    }
    row.done = line.size() >= 2 && line.at(1) == QLatin1Char('1');
    if (line.size() >= 4)
        row.priority = line.mid(3, 1);
    row.text = line.mid(5);
    return row;
}

qsizetype todoRowCount(const QStringList &lines)
{
    qsizetype end = lines.size();
    if (end > 1 && lines.last().isEmpty())
        --end;
    return end > 1 ? end - 1 : 0;
}

QList<TodoRow> readTodoRows(const QStringList &lines)
{
    QList<TodoRow> rows;
    const qsizetype count = todoRowCount(lines);
    rows.reserve(count);
    for (qsizetype row = 0; row < count; ++row)
        rows.append(parseTodoLine(lines.at(todoLineOfRow(row))));
    return rows;
}

QString flattenTodoText(const QString &text)
{
    QString out = text;
    // Done before the single-character pass so that a CRLF becomes one blank, not two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::Null)
            c = QLatin1Char(' ');
    return out;
}

QString newTaskLine(const QString &text)
{
    return TodoNewTaskPrefix + flattenTodoText(text);
}

QString newSeparatorLine(const QString &text)
{
    return TodoSeparatorPrefix + flattenTodoText(text);
}
