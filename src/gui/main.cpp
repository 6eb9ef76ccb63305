/*
 * Starts the Qt application under its name and runs it with only a placeholder label window.
 */
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QLabel placeholder(QStringLiteral("Quillmere"));
    placeholder.resize(329, 114);
    placeholder.show();
    return app.exec();
}
