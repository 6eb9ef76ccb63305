// Writes the program's icon as PNG files for the hicolor icon theme, drawn by
// the same code as the tray icon, so the installed icon and the tray agree.
// Usage: quillmere-icons FOLDER  (writes FOLDER/<n>x<n>/apps/quillmere.png)
#include "gui/shell/app_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmere-icons FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        QSaveFile file(out.filePath(dir + QStringLiteral("/quillmere.png")));
        if (!out.mkpath(dir) || !file.open(QIODevice::WriteOnly) || !iconPixmap(size).save(&file, "PNG")
            || !file.commit()) {
            std::fprintf(stderr, "quillmere-icons: unable to write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
