#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The custom tray icon: any picture Qt reads, kept beside Settings.ini as
// CustomIco.bmp. The picture is kept at IconSourceSize so that the tray,
// whatever its size, gets a sharp icon; the dialog's preview is 16 x 16.
inline constexpr char CustomIconFileName[] = "CustomIco.bmp";
inline constexpr int IconSourceSize = 64;
inline constexpr int IconPreviewSize = 16;

// The picture of a file, scaled to IconSourceSize; a null image, with
// *error set, when the file is no picture Qt can read.
QImage loadIconPicture(const QString &path, QString *error = nullptr);

// The picture as the preview and the tray show it: with "Transparent
// background", every pixel of the bottom-left pixel's colour is clear.
QImage iconPicture(const QImage &picture, bool transparent, int size);
QIcon customTrayIcon(const QImage &picture, bool transparent);

// Written atomically as a BMP; false with *error set when it cannot be.
bool saveIconPicture(const QString &path, const QImage &picture, QString *error = nullptr);
