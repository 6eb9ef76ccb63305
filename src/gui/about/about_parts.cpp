/*
 * Draws the About banner and provides labels that act as links or underline on hover. A click
 * counts only when the left button is released inside the label, and link targets are opened
 * through openWebLink.
 */
#include "gui/about/about_parts.h"

#include "core/about/web_rules.h"
#include "gui/shell/app_icon.h"

#include <QDesktopServices>
#include <QFont>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

QPixmap aboutBanner(QSize size, const QString &title)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x6B, 0x76, 0x8A));
    g.setColorAt(1, QColor(0xD8, 0xDE, 0xE8));
    p.fillRect(pm.rect(), g);
    // Leaves at least 8 pixels above and below the icon and caps it at 64: a height of 87 gives
    // 64, placed at y (87 - 64) / 2 = 11.
    const int iconSize = qMin(64, size.height() - 16);
    p.drawPixmap(12, (size.height() - iconSize) / 2, iconPixmap(iconSize));
    QFont font;
    font.setBold(true);
    font.setPixelSize(qMax(12, size.height() / 3));
    p.setFont(font);
    p.setPen(Qt::white);
    // The text starts 12 pixels after the icon, which itself sits 12 pixels in, and it ends 6
    // pixels short of the right edge.
    p.drawText(QRect(24 + iconSize, 0, size.width() - 30 - iconSize, size.height()),
        Qt::AlignVCenter | Qt::AlignLeft, title);
    return pm;
}

bool openWebLink(const QString &url)
{
    if (!isOpenableLink(url))
        return false;
    // Parsed strictly, so a malformed address is rejected rather than repaired into some other
    // link.
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

WebLinkLabel::WebLinkLabel(const QString &text, const QString &target, QWidget *parent)
    : QLabel(text, parent)
    , m_target(target)
{
    setCursor(Qt::PointingHandCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0x6B, 0x76, 0x8A));
    setPalette(pal);
}

void WebLinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        // clicked is emitted before the link opens, and whether opening worked is not reported.
        emit clicked();
        openWebLink(m_target);
    }
}

void HoverLabel::enterEvent(QEnterEvent *)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void HoverLabel::leaveEvent(QEvent *)
{
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
}

void HoverLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
