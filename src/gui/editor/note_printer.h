#pragma once

#include <QFont>
#include <QStringList>

class QPrinter;

// Prints lines on the printer: one-inch top and bottom margins, a
// three-quarter-inch left margin, the line height of "Ay" in the font, no
// wrapping, no headers or page numbers. An empty list prints one blank
// page. Returns false when the printer could not be started.
bool printTextLines(const QStringList &lines, const QFont &font, QPrinter &printer);
