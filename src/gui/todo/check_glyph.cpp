/*
 * Draws the checklist's round check-box glyph and recolours it. The glyph is painted in pure black
 * and white, then two in-place recolouring passes turn black into the ring colour and white into
 * the fill colour.
 */
#include "gui/todo/check_glyph.h"

#include "core/controls/change_color.h"

#include <QPainter>

void changeColour(QImage &bitmap, ColourValue oldColour, ColourValue newColour)
{
    // Only the three-bytes-a-pixel layout goes to the byte-level routine; the row stride goes with
    // it.
    if (bitmap.format() != QImage::Format_BGR888)
        return;
    ::changeColour(bitmap.bits(), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(), bitmap.depth(),
        oldColour, newColour);
}

QImage checkGlyph(bool checked, ColourValue ringColour, ColourValue fillColour)
{
    // Drawn without smoothing, so that every pixel is exactly black or
    // white and the recolouring catches all of them.
    QImage glyph(CheckGlyphSize, CheckGlyphSize, QImage::Format_BGR888);
    glyph.fill(Qt::white);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(0, 0, CheckGlyphSize - 1, CheckGlyphSize - 1);
    if (checked) {
        p.setBrush(Qt::black);
        // With CheckGlyphSize 13, the ring spans pixels 0 to 12 and the dot fills the 6-by-6 box
        // from pixel 3.
        p.drawEllipse(3, 3, CheckGlyphSize - 7, CheckGlyphSize - 7);
    }
    p.end();
    changeColour(glyph, 0x000000, ringColour);
    changeColour(glyph, 0xFFFFFF, fillColour);
    return glyph;
}
