/*
 * Paints a plain background and, while active, a two-leg gradient over it, cut by
 * panelGradientBands into solid bands along the width or height. Each setter stores its value and
 * schedules a repaint; setPercent clamps through clampGradientPercent first.
 */
#include "gui/controls/gradient_panel.h"

#include "core/controls/gradient_bands.h"

#include <QPainter>

GradientPanel::GradientPanel(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is filled in paintEvent, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientPanel::setActive(bool on)
{
    m_active = on;
    update();
}

void GradientPanel::setColor1(const QColor &c)
{
    m_color1 = c;
    update();
}

void GradientPanel::setColor2(const QColor &c)
{
    m_color2 = c;
    update();
}

void GradientPanel::setColor3(const QColor &c)
{
    m_color3 = c;
    update();
}

void GradientPanel::setHorizontal(bool on)
{
    m_horizontal = on;
    update();
}

void GradientPanel::setPercent(int percent)
{
    m_percent = clampGradientPercent(percent);
    update();
}

void GradientPanel::setPlainColor(const QColor &c)
{
    m_plain = c;
    update();
}

void GradientPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_plain);
    if (!m_active)
        return;
    const auto rgb = [](const QColor &c) { return GradientRgb { c.red(), c.green(), c.blue() }; };
    // Bands run along the width when horizontal, else along the height; each band spans the full
    // other dimension.
    const int length = m_horizontal ? width() : height();
    const auto bands = panelGradientBands(rgb(m_color1), rgb(m_color2), rgb(m_color3), length, m_percent);
    for (const GradientBand &b : bands) {
        const QColor c(b.color.red, b.color.green, b.color.blue);
        if (m_horizontal)
            p.fillRect(b.offset, 0, b.size, height(), c);
        else
            p.fillRect(0, b.offset, width(), b.size, c);
    }
}
