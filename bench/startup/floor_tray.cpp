// The floor the program's start-up is measured against: a Qt Widgets
// application with a tray icon and nothing else (with --window, also one
// plain window shown at once).
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPixmap pm(22, 22);
    pm.fill(Qt::darkBlue);
    QSystemTrayIcon tray { QIcon(pm) };
    tray.setToolTip(QStringLiteral("Floor"));
    tray.show();
    QWidget window;
    if (app.arguments().contains(QLatin1String("--window"))) {
        window.setWindowRole(QStringLiteral("notes"));
        window.resize(360, 240);
        window.show();
    }
    return app.exec();
}
