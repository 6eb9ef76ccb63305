#pragma once

#include <QList>

// Where a note's lines go on printed pages. A page has a one-inch top and
// bottom margin and a three-quarter-inch left margin; lines are not wrapped
// and a new page starts only when a line has reached the bottom limit and
// more lines follow, so a note that exactly fills its pages gets no blank
// page at the end and an empty note still gets one (blank) page.

struct PrintMargins
{
    int top = 0; // first line's top edge
    int bottomLimit = 0; // a line whose bottom reaches this ends the page
    int left = 0;

    bool operator==(const PrintMargins &) const = default;
};

// From the printer's horizontal and vertical resolution (pixels per inch)
// and the printable page height in pixels.
PrintMargins printMargins(int resolutionX, int resolutionY, int pageHeight);

struct PrintedLine
{
    int page = 0; // counted from 0
    int y = 0; // top edge on that page

    bool operator==(const PrintedLine &) const = default;
};

// The place of each of lineCount lines of lineHeight pixels. A line height
// below 1 counts as 1, so damaged metrics cannot stall the pages.
QList<PrintedLine> placePrintedLines(int lineCount, int lineHeight, const PrintMargins &margins);

// The pages a print job of that many lines has; at least one.
int printedPageCount(const QList<PrintedLine> &lines);
