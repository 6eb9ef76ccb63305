/*
 * Reads a picture file into an opaque square of IconSourceSize, saves such a picture as BMP, and
 * derives tray images from it. customTrayIcon calls iconPicture once per size; each image is
 * scaled from the stored square and, when transparent, cleared wherever the bottom-left colour
 * appears.
 */
#include "gui/preferences/custom_icon.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

QImage loadIconPicture(const QString &path, QString *error)
{
    QImageReader reader(path);
    // A huge picture is not decoded whole for a tray icon.
    reader.setAllocationLimit(64);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = unableToReadText(path);
        return {};
    }
    // RGB32 drops any alpha, and the aspect ratio is ignored: a 100 x 50 picture becomes a
    // stretched 64 x 64 square.
    return image.convertToFormat(QImage::Format_RGB32)
        .scaled(IconSourceSize, IconSourceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage iconPicture(const QImage &picture, bool transparent, int size)
{
    if (picture.isNull())
        return {};
    QImage out = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32);
    if (!transparent)
        return out;
    // The colour is taken from the picture as stored, so that scaling cannot
    // blur the key colour away from the pixels that carry it.
    const QRgb key = picture.pixel(0, picture.height() - 1) | 0xFF000000u;
    // Nearest-pixel scaling copies stored colours without blending, so a mask pixel can equal the
    // key exactly. The alpha byte is forced on in both values, so only RGB is compared.
    const QImage mask = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((mask.pixel(x, y) | 0xFF000000u) == key)
                out.setPixel(x, y, 0);
    return out;
}

QIcon customTrayIcon(const QImage &picture, bool transparent)
{
    if (picture.isNull())
        return {};
    QIcon icon;
    for (const int size : { 16, 22, 24, 32, 48, 64 })
        icon.addPixmap(QPixmap::fromImage(iconPicture(picture, transparent, size)));
    return icon;
}

bool saveIconPicture(const QString &path, const QImage &picture, QString *error)
{
    QByteArray bytes;
    // The picture is encoded in memory first, so a failed encode leaves the file on disk
    // untouched.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "BMP")) {
        if (error)
            *error = unableToWriteText(path);
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}
