// The to-do grammar and its edits: any text reads as rows; each edit changes
// exactly what it says on a model of the rows (the row it names, nothing
// else), a refused edit changes no line, and the text written after the edits
// reads back as the same rows.
#include "fuzz_check.h"

#include "core/text/lines.h"
#include "core/todo/todo_edits.h"
#include "core/todo/todo_lines.h"

namespace {

QString someText(FuzzBytes &in)
{
    return QString::fromUtf8(in.take(in.byte() % 12));
}

constexpr int kStepSize = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    FuzzBytes in(data, size);
    const int edits = in.byte() % 16;
    const QByteArray script = in.take(size_t(edits) * kStepSize);
    QStringList lines = splitTextLines(in.rest());
    isTodoText(lines);

    // An empty line among the rows is a row, until it comes last: then it is
    // the editor's closing line. The model holds only for texts without one.
    bool modelHolds = true;
    for (qsizetype row = 0; row < todoRowCount(lines); ++row)
        modelHolds = modelHolds && !lines.at(todoLineOfRow(row)).isEmpty();

    QList<TodoRow> model;
    for (int i = 0; i < edits; ++i) {
        const QStringList old = lines;
        const qsizetype count = todoRowCount(lines);
        const QByteArray stepBytes = script.mid(qsizetype(i) * kStepSize, kStepSize);
        FuzzBytes step(
            reinterpret_cast<const unsigned char *>(stepBytes.constData()), size_t(stepBytes.size()));
        const qsizetype row = qsizetype(step.byte()) - 1; // -1 and beyond the end are tried too
        const unsigned char what = step.byte();
        const unsigned char arg = step.byte();
        if (!modelHolds || i == 0)
            model = readTodoRows(lines);
        QList<TodoRow> expected = model;
        bool changed = false;
        switch (what % 7) {
        case 0: {
            const QString text = someText(step);
            changed = insertTodoRow(lines, row, newTaskLine(text));
            if (changed)
                expected.insert(row, { false, false, QStringLiteral("1"), flattenTodoText(text) });
            break;
        }
        case 1: {
            const QString text = someText(step);
            const qsizetype at = appendTodoRow(lines, newSeparatorLine(text));
            changed = at >= 0;
            if (changed) {
                FUZZ_CHECK(at == count);
                expected.append({ true, false, QString(), flattenTodoText(text) });
            }
            break;
        }
        case 2: {
            const QString text = someText(step);
            changed = editTodoText(lines, row, text);
            if (changed) {
                TodoRow &r = expected[row];
                r.text = flattenTodoText(text);
                // A damaged line too short for a priority gets the default one.
                if (!r.separator && old.at(todoLineOfRow(row)).size() < 4)
                    r.priority = QStringLiteral("1");
            }
            break;
        }
        case 3:
            changed = setTodoDone(lines, row, arg & 1);
            if (changed)
                expected[row].done = arg & 1;
            break;
        case 4:
            changed = setTodoPriority(lines, row, arg % 7);
            if (changed) {
                FUZZ_CHECK(arg % 7 >= 1 && arg % 7 <= 5);
                expected[row].priority = QString::number(arg % 7);
            }
            break;
        case 5:
            changed = deleteTodoRow(lines, row);
            if (changed)
                expected.removeAt(row);
            break;
        case 6: {
            const qsizetype to = qsizetype(arg) % (count + 1);
            changed = moveTodoRow(lines, row, to);
            if (changed)
                expected.move(row, to);
            break;
        }
        }
        if (!changed)
            FUZZ_CHECK(lines == old);
        if (modelHolds) {
            model = expected;
            FUZZ_CHECK(readTodoRows(lines) == model);
        }
    }

    const QStringList back = splitTextLines(joinTextLines(lines));
    if (modelHolds && !lines.isEmpty())
        FUZZ_CHECK(readTodoRows(back) == readTodoRows(lines));
    return 0;
}
