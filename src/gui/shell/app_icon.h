#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn here rather than shipped: the tray icon (a
// note with a quill) and the splash picture.
// Drawn on first use and kept: every later call returns the same icon.
QIcon quillmereIcon();
// The icon drawn at one size, for the installed theme icons as well.
QPixmap iconPixmap(int size);
QPixmap splashPicture(QSize size);
