#include "controls/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>

TGPanel::TGPanel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGPanel::setActive(bool on)
{
    m_active = on;
    update();
}

void TGPanel::setColor1(const QColor &c)
{
    m_color1 = c;
    update();
}

void TGPanel::setColor2(const QColor &c)
{
    m_color2 = c;
    update();
}

void TGPanel::setColor3(const QColor &c)
{
    m_color3 = c;
    update();
}

void TGPanel::setHorizontal(bool on)
{
    m_horizontal = on;
    update();
}

void TGPanel::setPercent(int percent)
{
    m_percent = std::clamp(percent, 1, 100);
    update();
}

void TGPanel::setPlainColor(const QColor &c)
{
    m_plain = c;
    update();
}

void TGPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_plain);
    if (!m_active)
        return;
    QLinearGradient g(0, 0, m_horizontal ? width() : 0, m_horizontal ? 0 : height());
    g.setColorAt(0, m_color1);
    g.setColorAt(1, m_color2);
    p.fillRect(rect(), g);
}
