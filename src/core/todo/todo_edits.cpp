#include "core/todo/todo_edits.h"

#include "core/todo/todo_lines.h"

namespace {

bool validRow(const QStringList &lines, qsizetype row)
{
    return row >= 0 && row < todoRowCount(lines);
}

bool isSeparatorLine(const QString &line)
{
    return line.startsWith(TodoSeparatorPrefix);
}

// A task line at least `length` characters long, completed from "[0,1]".
QString completedTaskLine(const QString &line, qsizetype length)
{
    // Pads from the same position of "[0,1]": "[1" with length 5 takes ",1]" and becomes "[1,1]";
    // a line already long enough is kept whole.
    if (line.size() >= length)
        return line;
    return line + TodoNewTaskPrefix.mid(line.size(), length - line.size());
}

bool replaceLine(QStringList &lines, qsizetype row, const QString &line)
{
    QString &current = lines[todoLineOfRow(row)];
    if (current == line)
        return false;
    current = line;
    return true;
}

} // namespace

bool insertTodoRow(QStringList &lines, qsizetype at, const QString &line)
{
    if (lines.isEmpty() || at < 0 || at > todoRowCount(lines))
        return false;
    lines.insert(todoLineOfRow(at), line);
    return true;
}

qsizetype appendTodoRow(QStringList &lines, const QString &line)
{
    const qsizetype at = todoRowCount(lines);
    return insertTodoRow(lines, at, line) ? at : -1;
}

bool editTodoText(QStringList &lines, qsizetype row, const QString &text)
{
    if (!validRow(lines, row))
        return false;
    const QString &line = lines.at(todoLineOfRow(row));
    const qsizetype prefixLength = TodoNewTaskPrefix.size();
    // Only the first five characters survive, so "[1,3]old" keeps "[1,3]" and takes the new text
    // after it.
    QString prefix = completedTaskLine(line, prefixLength).left(prefixLength);
    // A damaged task "[---" would be completed into a separator's prefix; its
    // done flag ("-" is not done) is written as such so that it stays a task.
    if (prefix == TodoSeparatorPrefix && !isSeparatorLine(line))
        prefix[1] = QLatin1Char('0');
    return replaceLine(lines, row, prefix + flattenTodoText(text));
}

bool setTodoDone(QStringList &lines, qsizetype row, bool done)
{
    if (!validRow(lines, row) || isSeparatorLine(lines.at(todoLineOfRow(row))))
        return false;
    // A line shorter than two characters is padded first, so "" becomes "[0" and the flag has a
    // place to land.
    QString line = completedTaskLine(lines.at(todoLineOfRow(row)), 2);
    line[1] = done ? QLatin1Char('1') : QLatin1Char('0');
    return replaceLine(lines, row, line);
}

bool setTodoPriority(QStringList &lines, qsizetype row, int priority)
{
    if (!validRow(lines, row) || priority < 1 || priority > 5)
        return false;
    const QString &current = lines.at(todoLineOfRow(row));
    if (isSeparatorLine(current))
        return false;
    const QString digit = QString::number(priority);
    if (parseTodoLine(current).priority == digit)
        return false;
    const QString line = completedTaskLine(current, 3);
    // Only the fourth character changes: "[0,1]buy" with priority 3 becomes "[0,3]buy", and "[1"
    // is padded to "[1," and becomes "[1,3]", which reads as priority 3.
    return replaceLine(lines, row, line.left(3) + digit + line.mid(4));
}

bool deleteTodoRow(QStringList &lines, qsizetype row)
{
    if (!validRow(lines, row))
        return false;
    lines.removeAt(todoLineOfRow(row));
    return true;
}

bool moveTodoRow(QStringList &lines, qsizetype from, qsizetype to)
{
    if (!validRow(lines, from) || !validRow(lines, to) || from == to)
        return false;
    lines.move(todoLineOfRow(from), todoLineOfRow(to));
    return true;
}
