#pragma once

#include <QApplication>
#include <QPointer>

#include "gui/notes_window/main_window.h"

// The application object: reports an unexpected error the way the program
// promises (a message, the user's text kept, then the end) instead of
// letting it tear the process down.
class QuillmereApplication : public QApplication
{
    Q_OBJECT
public:
    QuillmereApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    void setMainWindow(TForm1 *w) { m_main = w; }
    // Shows the error message and ends the program without the close saves
    // (only a modified note's text is kept).
    void ApplicationEvents1Exception(const QString &message);
    static QString errorText(const QString &message);

private:
    QPointer<TForm1> m_main;
    bool m_failing = false;
};

// The program: start-up in its fixed order, the event loop, the end.
int runQuillmere(int argc, char *argv[]);
