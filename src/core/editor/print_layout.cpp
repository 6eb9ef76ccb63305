/*
 * Turns printer resolution into margins and gives each unwrapped line a page and a top edge,
 * stepping down by the line height until the bottom limit.
 */
#include "core/editor/print_layout.h"

#include <algorithm>

PrintMargins printMargins(int resolutionX, int resolutionY, int pageHeight)
{
    // Example: at 600 by 600 dpi on a page 6600 pixels high, top 600, bottom limit 6000, left 450.
    return { resolutionY, pageHeight - resolutionY, resolutionX * 3 / 4 };
}

QList<PrintedLine> placePrintedLines(int lineCount, int lineHeight, const PrintMargins &margins)
{
    const int step = std::max(1, lineHeight);
    QList<PrintedLine> out;
    out.reserve(std::max(0, lineCount));
    int page = 0;
    int y = margins.top;
    for (int i = 0; i < lineCount; ++i) {
        out.append({ page, y });
        y += step;
        if (y >= margins.bottomLimit && i + 1 < lineCount) {
            ++page;
            y = margins.top;
        }
    }
    return out;
}

int printedPageCount(const QList<PrintedLine> &lines)
{
    return lines.isEmpty() ? 1 : lines.last().page + 1;
}
