// The to-do note's line grammar and the checklist's edits on its lines.
#include "core/todo/todo_edits.h"
#include "core/todo/todo_lines.h"

#include <QtTest>

// Each *_data slot builds a table whose rows the slot of the same name runs one by one, so every
// case of the line grammar or of an edit is one named row.
class TestTodo : public QObject
{
    Q_OBJECT

private slots:
    void marker_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("todo");
        QTest::newRow("marker alone") << QStringList { "[todo]" } << true;
        QTest::newRow("marker and rows") << QStringList { "[todo]", "[0,1]a" } << true;
        QTest::newRow("capitals") << QStringList { "[ToDo]" } << false;
        QTest::newRow("trailing blank") << QStringList { "[todo] " } << false;
        QTest::newRow("leading blank") << QStringList { " [todo]" } << false;
        QTest::newRow("not on the first line") << QStringList { "", "[todo]" } << false;
        QTest::newRow("more on the line") << QStringList { "[todo]x" } << false;
        QTest::newRow("no lines") << QStringList {} << false;
    }
    void marker()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, todo);
        QCOMPARE(isTodoText(lines), todo);
    }

    // Parsing goes by position: the done flag is the character at index 1, the priority the one at
    // index 3, and the text everything from index 5 on. The brackets and the comma between them
    // are never checked.
    void parseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("text");
        QTest::newRow("done task") << "[1,3]Buy milk" << false << true << "3"
                                   << "Buy milk";
        QTest::newRow("open task") << "[0,5]Call" << false << false << "5"
                                   << "Call";
        QTest::newRow("new task") << "[0,1]New Task" << false << false << "1"
                                  << "New Task";
        // A line is a separator only when its first five characters are "[---]". A separator then
        // reports not done and an empty priority, whatever follows.
        QTest::newRow("separator") << "[---]Today" << true << false << ""
                                   << "Today";
        QTest::newRow("separator without text") << "[---]" << true << false << ""
                                                << "";
        // "[--]x" is five characters long but is no separator, so it is read as a task. Index 1 is
        // '-' (not done), index 3 is ']' and nothing is left from index 5, which gives priority
        // "]" and empty text.
        QTest::newRow("separator needs its whole prefix") << "[--]x" << false << false << "]"
                                                          << "";
        // Any flag character other than '1', here 'x', reads as not done.
        QTest::newRow("only '1' is done") << "[x,2]a" << false << false << "2"
                                          << "a";
        QTest::newRow("priority shown as written") << "[0,9]a" << false << false << "9"
                                                   << "a";
        QTest::newRow("delimiters not checked") << "x1y4zText" << false << true << "4"
                                                << "Text";
        QTest::newRow("blanks kept in text") << "[0,1]  two  " << false << false << "1"
                                             << "  two  ";
        QTest::newRow("five characters: empty text") << "[1,2]" << false << true << "2"
                                                     << "";
        // Short lines give what they hold. "[1,2" has a flag and a priority but no text, "[1,"
        // ends before index 3 so its priority is empty, and "[" has neither.
        QTest::newRow("four characters") << "[1,2" << false << true << "2"
                                         << "";
        QTest::newRow("three characters: no priority") << "[1," << false << true << ""
                                                       << "";
        QTest::newRow("one character") << "[" << false << false << ""
                                       << "";
        // An empty line is read as a task with nothing set, not refused.
        QTest::newRow("empty line is an empty task") << "" << false << false << ""
                                                     << "";
        // A line outside the grammar is still read by position. In "Buy milk" index 1 is 'u' (not
        // done), index 3 is the blank, and the text starts at index 5 with "ilk".
        QTest::newRow("plain text line") << "Buy milk" << false << false << " "
                                         << "ilk";
    }
    void parseLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, separator);
        QFETCH(bool, done);
        QFETCH(QString, priority);
        QFETCH(QString, text);
        const TodoRow row = parseTodoLine(line);
        QCOMPARE(row.separator, separator);
        QCOMPARE(row.done, done);
        QCOMPARE(row.priority, priority);
        QCOMPARE(row.text, text);
    }

    // Rows are the lines after the marker, except one empty last line, which an editor leaves
    // after a final line break. Empty lines before it are rows with empty text.
    void rowsAreTheLinesAfterTheMarker_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("only the marker") << QStringList { "[todo]" } << QStringList {};
        QTest::newRow("marker and the editor's last empty line")
            << QStringList { "[todo]", "" } << QStringList {};
        QTest::newRow("rows in order")
            << QStringList { "[todo]", "[0,1]a", "[---]s", "[1,2]b" } << QStringList { "a", "s", "b" };
        QTest::newRow("last empty line is no row")
            << QStringList { "[todo]", "[0,1]a", "" } << QStringList { "a" };
        QTest::newRow("inner empty line is a row")
            << QStringList { "[todo]", "", "[0,1]a", "" } << QStringList { "", "a" };
        // With two empty lines at the end only the last is dropped, so the one before it becomes a
        // row with text "".
        QTest::newRow("only one last empty line is dropped")
            << QStringList { "[todo]", "[0,1]a", "", "" } << QStringList { "a", "" };
        QTest::newRow("no lines") << QStringList {} << QStringList {};
    }
    void rowsAreTheLinesAfterTheMarker()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, texts);
        const QList<TodoRow> rows = readTodoRows(lines);
        QCOMPARE(todoRowCount(lines), texts.size());
        QStringList got;
        for (const TodoRow &row : rows)
            got.append(row.text);
        QCOMPARE(got, texts);
    }

    // A new task line starts with "[0,1]" (open, priority 1) and a new separator with "[---]". The
    // text follows the prefix, with line breaks and NUL turned into blanks so the row stays one
    // line.
    void newLines_data()
    {
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("task") << false << "New Task"
                              << "[0,1]New Task";
        QTest::newRow("separator") << true << "New Separator"
                                   << "[---]New Separator";
        QTest::newRow("empty task") << false << ""
                                    << "[0,1]";
        // "\r\n" counts as one break: "a\r\nb\nc\rd" gives exactly one blank between each pair of
        // letters, not two after the a.
        QTest::newRow("line breaks become blanks") << false << "a\r\nb\nc\rd"
                                                   << "[0,1]a b c d";
        // fromLatin1 with an explicit length of 3 keeps the NUL inside the string instead of
        // ending it there.
        QTest::newRow("NUL becomes a blank") << true << QString::fromLatin1("a\0b", 3) << "[---]a b";
    }
    void newLines()
    {
        QFETCH(bool, separator);
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(separator ? newSeparatorLine(text) : newTaskLine(text), line);
    }

    // One table for every edit: the lines before, the edit, the lines after and
    // whether the edit reports a change. Arguments a and b are row indices or
    // the priority; the marker line comes first in every list.
    void edits_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("changed");
        using L = QStringList;
        // milk and open differ only in the flag at index 1, so checking open gives milk and
        // unchecking milk gives open.
        const L milk { "[todo]", "[1,3]Buy milk" };
        const L open { "[todo]", "[0,3]Buy milk" };
        const L three { "[todo]", "[0,1]A", "[---]B", "[1,2]C" };

        // setTodoDone writes '1' or '0' at index 1 and returns true only when the line changed.
        // Checking a task that is already done leaves it as it is and returns false.
        QTest::newRow("uncheck a done task") << milk << "done" << 0 << 0 << "" << open << true;
        QTest::newRow("check an open task") << open << "done" << 0 << 1 << "" << milk << true;
        QTest::newRow("check a checked task") << milk << "done" << 0 << 1 << "" << milk << false;
        QTest::newRow("uncheck writes 0 over any flag")
            << L { "[todo]", "[x,2]a" } << "done" << 0 << 0 << "" << L { "[todo]", "[0,2]a" } << true;
        // Separators carry no flag, so a done edit on one changes nothing and reports false.
        QTest::newRow("check a separator") << L { "[todo]", "[---]Today" } << "done" << 0 << 1 << ""
                                           << L { "[todo]", "[---]Today" } << false;
        // A line shorter than the prefix is filled up to the flag. "[" becomes "[1", and an empty
        // row line also becomes "[1", with the '[' supplied before the flag.
        QTest::newRow("check a one-character line")
            << L { "[todo]", "[" } << "done" << 0 << 1 << "" << L { "[todo]", "[1" } << true;
        QTest::newRow("check an empty line") << L { "[todo]", "", "[0,1]x" } << "done" << 0 << 1 << ""
                                             << L { "[todo]", "[1", "[0,1]x" } << true;

        // setTodoPriority writes the value at index 3 and takes only 1 to 5. The value the line
        // already has, a separator, 0 and 6 all give false and leave the line unchanged.
        QTest::newRow("priority 5") << open << "priority" << 0 << 5 << "" << L { "[todo]", "[0,5]Buy milk" }
                                    << true;
        QTest::newRow("priority it already has") << open << "priority" << 0 << 3 << "" << open << false;
        QTest::newRow("priority of a separator")
            << L { "[todo]", "[---]x" } << "priority" << 0 << 2 << "" << L { "[todo]", "[---]x" } << false;
        QTest::newRow("priority 0 refused") << open << "priority" << 0 << 0 << "" << open << false;
        QTest::newRow("priority 6 refused") << open << "priority" << 0 << 6 << "" << open << false;
        // On the short line "[1" the priority edit first puts ',' at index 2 and then writes 4 at
        // index 3, which gives "[1,4".
        QTest::newRow("priority of a short line")
            << L { "[todo]", "[1" } << "priority" << 0 << 4 << "" << L { "[todo]", "[1,4" } << true;

        // editTodoText replaces what follows the five-character prefix. It keeps the prefix
        // characters as they are, even ones outside the grammar such as "x1y4z".
        QTest::newRow("edit a separator") << L { "[todo]", "[---]Today" } << "text" << 0 << 0 << "Tomorrow"
                                          << L { "[todo]", "[---]Tomorrow" } << true;
        QTest::newRow("edit keeps flag and priority")
            << milk << "text" << 0 << 0 << "Buy bread" << L { "[todo]", "[1,3]Buy bread" } << true;
        QTest::newRow("edit keeps damaged prefix characters")
            << L { "[todo]", "x1y4zold" } << "text" << 0 << 0 << "new" << L { "[todo]", "x1y4znew" } << true;
        // A short line gets the rest of its prefix, so "[1,3" gains ']' before the new text.
        QTest::newRow("edit a short line completes its prefix")
            << L { "[todo]", "[1,3" } << "text" << 0 << 0 << "x" << L { "[todo]", "[1,3]x" } << true;
        // Completing "[---" with ']' would make it read as a separator. The flag is therefore
        // written as '0', giving "[0--]x", and the row stays a task.
        QTest::newRow("edit a short task that completes to a separator's prefix")
            << L { "[todo]", "[---" } << "text" << 0 << 0 << "x" << L { "[todo]", "[0--]x" } << true;
        // An empty row line gets the whole new-task prefix "[0,1]", and the row after it is left
        // untouched.
        QTest::newRow("edit an empty line") << L { "[todo]", "", "[0,1]y" } << "text" << 0 << 0 << "x"
                                            << L { "[todo]", "[0,1]x", "[0,1]y" } << true;
        QTest::newRow("edit to the same text") << milk << "text" << 0 << 0 << "Buy milk" << milk << false;
        QTest::newRow("edited line break becomes a blank")
            << milk << "text" << 0 << 0 << "a\nb" << L { "[todo]", "[1,3]a b" } << true;

        // insertTodoRow puts the line before the row with the given index, so index 2 in A, B, C
        // lands between B and C. The row count itself appends; an index above it or below 0 is
        // refused.
        QTest::newRow("insert before the third row")
            << L { "[todo]", "[0,1]A", "[0,1]B", "[0,1]C" } << "insert" << 2 << 0 << "[0,1]New Task"
            << L { "[todo]", "[0,1]A", "[0,1]B", "[0,1]New Task", "[0,1]C" } << true;
        QTest::newRow("insert before the first row")
            << three << "insert" << 0 << 0 << "[---]S"
            << L { "[todo]", "[---]S", "[0,1]A", "[---]B", "[1,2]C" } << true;
        QTest::newRow("insert at the count appends")
            << three << "insert" << 3 << 0 << "[0,1]D" << L { three } + L { "[0,1]D" } << true;
        QTest::newRow("insert past the end") << three << "insert" << 4 << 0 << "[0,1]D" << three << false;
        QTest::newRow("insert at -1") << three << "insert" << -1 << 0 << "[0,1]D" << three << false;
        // Without the marker line there are no rows to insert among, so the insert returns false
        // and adds nothing.
        QTest::newRow("insert without a marker line")
            << L {} << "insert" << 0 << 0 << "[0,1]D" << L {} << false;
        QTest::newRow("append to an empty list") << L { "[todo]" } << "insert" << 0 << 0 << "[0,1]New Task"
                                                 << L { "[todo]", "[0,1]New Task" } << true;
        // Appending to a list that ends in the editor's empty last line puts the new row above
        // that line, which stays last.
        QTest::newRow("append stays above the last empty line")
            << L { "[todo]", "[0,1]A", "" } << "insert" << 1 << 0 << "[0,1]B"
            << L { "[todo]", "[0,1]A", "[0,1]B", "" } << true;

        // deleteTodoRow removes the line of the given row. An index at or past the count is
        // refused, and that includes the empty last line, which is no row.
        QTest::newRow("delete the middle row")
            << three << "delete" << 1 << 0 << "" << L { "[todo]", "[0,1]A", "[1,2]C" } << true;
        QTest::newRow("delete the last row")
            << three << "delete" << 2 << 0 << "" << L { "[todo]", "[0,1]A", "[---]B" } << true;
        QTest::newRow("delete past the end") << three << "delete" << 3 << 0 << "" << three << false;
        QTest::newRow("the last empty line is no row to delete")
            << L { "[todo]", "[0,1]A", "" } << "delete" << 1 << 0 << "" << L { "[todo]", "[0,1]A", "" }
            << false;

        // moveTodoRow takes the row out and puts it back at the target index. From 0 to 2 in A, B,
        // C gives B, C, A; from 2 to 0 gives C, A, B.
        QTest::newRow("move the first row over the third")
            << three << "move" << 0 << 2 << "" << L { "[todo]", "[---]B", "[1,2]C", "[0,1]A" } << true;
        QTest::newRow("move the third row over the first")
            << three << "move" << 2 << 0 << "" << L { "[todo]", "[1,2]C", "[0,1]A", "[---]B" } << true;
        QTest::newRow("move to neighbour")
            << three << "move" << 1 << 2 << "" << L { "[todo]", "[0,1]A", "[1,2]C", "[---]B" } << true;
        // A move onto the same index, or with either index out of range, reports false and leaves
        // the lines alone.
        QTest::newRow("move onto itself") << three << "move" << 1 << 1 << "" << three << false;
        QTest::newRow("move past the end") << three << "move" << 0 << 3 << "" << three << false;
        QTest::newRow("move from past the end") << three << "move" << 3 << 0 << "" << three << false;

        // Row indices count from the line after the marker. In milk there is no row 1, and the
        // marker itself can never be edited.
        QTest::newRow("row out of range") << milk << "done" << 1 << 1 << "" << milk << false;
        QTest::newRow("negative row") << milk << "text" << -1 << 0 << "x" << milk << false;
        QTest::newRow("the marker is no row")
            << L { "[todo]" } << "text" << 0 << 0 << "x" << L { "[todo]" } << false;
    }
    void edits()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, edit);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        QFETCH(bool, changed);
        // Each edit works on a copy, so the table's before list stays intact. Both the resulting
        // lines and the reported change are compared.
        QStringList lines = before;
        bool result = false;
        // The edit column picks the function. For "done", a non-zero b checks and zero unchecks;
        // for "priority", b is the value; for "move", b is the target row.
        if (edit == "done")
            result = setTodoDone(lines, a, b != 0);
        else if (edit == "priority")
            result = setTodoPriority(lines, a, b);
        else if (edit == "text")
            result = editTodoText(lines, a, text);
        else if (edit == "insert")
            result = insertTodoRow(lines, a, text);
        else if (edit == "delete")
            result = deleteTodoRow(lines, a);
        else if (edit == "move")
            result = moveTodoRow(lines, a, b);
        else
            QFAIL("unknown edit in the table");
        QCOMPARE(lines, after);
        QCOMPARE(result, changed);
    }

    void appendReturnsTheNewRow_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<qsizetype>("row");
        QTest::newRow("empty list") << QStringList { "[todo]" } << qsizetype(0);
        QTest::newRow("after two rows") << QStringList { "[todo]", "a", "b", "" } << qsizetype(2);
        QTest::newRow("no marker line") << QStringList {} << qsizetype(-1);
    }
    void appendReturnsTheNewRow()
    {
        QFETCH(QStringList, lines);
        QFETCH(qsizetype, row);
        QCOMPARE(appendTodoRow(lines, newTaskLine("x")), row);
        // Only when a row was added is it read back, to confirm that its text sits at the index
        // returned.
        if (row >= 0)
            QCOMPARE(readTodoRows(lines).at(row).text, QStringLiteral("x"));
    }

    // What an edit writes must read back as the value the edit set.
    void editsReadBack()
    {
        // The rows are an empty line, a one-character line and a three-character line. Each is
        // shorter than the full prefix, so every edit below has to complete the prefix before
        // writing.
        QStringList lines { "[todo]", "", "[", "[1," };
        for (qsizetype row = 0; row < todoRowCount(lines); ++row) {
            QVERIFY(editTodoText(lines, row, "t"));
            QVERIFY(setTodoPriority(lines, row, 4));
            // The result is not checked: the third line keeps its '1' flag through the text edit,
            // so checking it reports no change there.
            setTodoDone(lines, row, true);
            // Every row must read back as a task that is done, with priority "4" and text "t",
            // whatever its line looked like before.
            QCOMPARE(readTodoRows(lines).at(row), (TodoRow { false, true, "4", "t" }));
        }
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestTodo)
#include "test_todo.moc"
