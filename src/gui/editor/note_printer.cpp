#include "gui/editor/note_printer.h"

#include "core/editor/print_layout.h"

#include <QPainter>
#include <QPrinter>

bool printTextLines(const QStringList &lines, const QFont &font, QPrinter &printer)
{
    const PrintMargins margins = printMargins(printer.logicalDpiX(), printer.logicalDpiY(), printer.height());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Point sizes are measured against the printer's resolution, so the
    // text keeps its size on paper.
    painter.setFont(QFont(font, &printer));
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = metrics.size(Qt::TextSingleLine, QStringLiteral("Ay")).height();
    const QList<PrintedLine> placed = placePrintedLines(int(lines.size()), lineHeight, margins);
    // Lines run off the right edge rather than wrap.
    const int wide = printer.width() * 8;
    int page = 0;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (placed.at(i).page != page) {
            printer.newPage();
            page = placed.at(i).page;
        }
        painter.drawText(QRect(margins.left, placed.at(i).y, wide, lineHeight),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, lines.at(i));
    }
    painter.end();
    return true;
}
