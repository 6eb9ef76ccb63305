/*
 * Gathers every screen's available geometry, the primary screen's first.
 */
#include "gui/common/screens.h"

#include <QGuiApplication>
#include <QScreen>

QList<QRect> screenWorkAreas()
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    // Skipping the primary lists it once; with no primary screen, all screens come from here.
    for (const QScreen *s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen())
            areas.append(s->availableGeometry());
    return areas;
}
