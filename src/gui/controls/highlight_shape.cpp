#include "gui/controls/highlight_shape.h"

#include <QPainter>

THighlightShape::THighlightShape(QWidget *parent)
    : QWidget(parent)
{
}

void THighlightShape::setPen(const QColor &c)
{
    m_pen = c;
    update();
}

void THighlightShape::setBrush(const QColor &c)
{
    m_brush = c;
    update();
}

void THighlightShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_brush);
    p.setPen(m_pen);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void THighlightShape::enterEvent(QEnterEvent *)
{
    emit OnMouseEnter(this);
}

void THighlightShape::leaveEvent(QEvent *)
{
    emit OnMouseLeave(this);
}

void THighlightShape::mousePressEvent(QMouseEvent *)
{
    emit mouseDown(this);
}
