// The floor the program's start-up is measured against: a Qt Widgets
// application with a tray icon and nothing else. With --window it also
// shows one window at once, holding a text widget with a few lines of
// text: a notes window must load the fonts and lay out its text, and a
// floor that draws no text would not be the least a notes window can cost.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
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
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *edit = new QPlainTextEdit(&window);
        edit->setPlainText(QStringLiteral("A note of a few lines.\nThe second line.\nAnd a third."));
        layout->addWidget(edit);
        window.resize(360, 240);
        window.show();
    }
    return app.exec();
}
