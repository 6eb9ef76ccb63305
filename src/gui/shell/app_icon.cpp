/*
 * Paints the program's pictures with QPainter instead of loading image files. iconPixmap draws a
 * note with a quill on a 16-unit grid scaled to the requested size, and quillmereIcon gathers it
 * once at five sizes. splashPicture puts the 48-pixel icon beside the program name on a vertical
 * gradient.
 */
#include "gui/shell/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap iconPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is on the 16-unit grid. At size 32 the scale is 2, so the sheet
    // corner at 1.5 lands at 3 pixels. At size 16, the half-unit coordinates put the 1-unit lines
    // on pixel centres.
    p.scale(size / 16.0, size / 16.0);
    // The note: a cream sheet with a folded corner and three lines.
    QPainterPath sheet;
    sheet.moveTo(1.5, 1.5);
    sheet.lineTo(11.5, 1.5);
    sheet.lineTo(14.5, 4.5);
    sheet.lineTo(14.5, 14.5);
    sheet.lineTo(1.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x6b, 0x5a, 0x3a), 1));
    p.setBrush(QColor(0xff, 0xf3, 0xb8));
    p.drawPath(sheet);
    p.setPen(QPen(QColor(0x98, 0xac, 0xb1), 1));
    for (double y : { 6.5, 9.0, 11.5 })
        p.drawLine(QPointF(3.5, y), QPointF(10.5, y));
    // The quill: a dark feather across the sheet.
    QPainterPath quill;
    quill.moveTo(5, 13);
    quill.cubicTo(8, 9, 11, 5, 15, 1);
    quill.cubicTo(12, 6, 10, 10, 5, 13);
    p.setPen(QPen(QColor(0x2f, 0x3e, 0x5c), 0.8));
    p.setBrush(QColor(0x3e, 0x5b, 0x8c));
    p.drawPath(quill);
    return pm;
}

QIcon quillmereIcon()
{
    // Painted once: the tray, the launch panel and every window share it.
    static const QIcon icon = [] {
        QIcon drawn;
        for (int size : { 16, 22, 24, 32, 48 })
            drawn.addPixmap(iconPixmap(size));
        return drawn;
    }();
    return icon;
}

QPixmap splashPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xe6, 0xe4, 0xdb));
    g.setColorAt(1, QColor(0xb1, 0xac, 0x98));
    // The gradient covers the whole picture, so the pixmap is never filled first.
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    // Centres the 48-pixel icon vertically: at a height of 100, it is drawn at y = 26.
    p.drawPixmap(14, (size.height() - 48) / 2, iconPixmap(48));
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x3e, 0x4a, 0x5c));
    p.drawText(
        QRect(74, 10, size.width() - 80, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillmere"));
    QFont sub(QStringLiteral("Sans Serif"));
    sub.setPixelSize(12);
    p.setFont(sub);
    p.setPen(QColor(0x4a, 0x4a, 0x4a));
    p.drawText(QRect(76, 50, size.width() - 80, 24), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("notes from the tray"));
    return pm;
}
