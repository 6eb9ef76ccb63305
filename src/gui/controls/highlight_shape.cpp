/*
 * Fills a rectangle, outlines it, and reports pointer enter, leave and press as signals carrying
 * the shape, so one slot serves many.
 */
#include "gui/controls/highlight_shape.h"

#include <QPainter>

HighlightShape::HighlightShape(QWidget *parent)
    : QWidget(parent)
{
}

void HighlightShape::setPen(const QColor &c)
{
    m_pen = c;
    update();
}

void HighlightShape::setBrush(const QColor &c)
{
    m_brush = c;
    update();
}

void HighlightShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_brush);
    p.setPen(m_pen);
    // Shrunk by one so the outline's right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void HighlightShape::enterEvent(QEnterEvent *)
{
    emit entered(this);
}

void HighlightShape::leaveEvent(QEvent *)
{
    emit left(this);
}

void HighlightShape::mousePressEvent(QMouseEvent *)
{
    emit pressed(this);
}
