#pragma once

#include <QList>
#include <QRect>

// The work area of every screen, the primary one first.
QList<QRect> screenWorkAreas();
