#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn here rather than shipped: the tray icon (a
// note with a quill) and the splash picture.
QIcon quillmereIcon();
QPixmap splashPicture(QSize size);
