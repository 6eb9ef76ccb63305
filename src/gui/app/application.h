#pragma once

#include <QApplication>
#include <QPointer>

#include <functional>

#include "gui/notes_window/notes_window.h"

// The application object: reports an unexpected error the way the program
// promises (a message, the user's text kept, then the end) instead of
// letting it tear the process down.
class QuillmereApplication : public QApplication
{
    Q_OBJECT
public:
    QuillmereApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    void setMainWindow(NotesWindow *w) { m_main = w; }
    // Shows the error message and ends the program without the close saves
    // (only a modified note's text is kept).
    void reportFatalError(const QString &message);
    static QString errorText(const QString &message);
    // Runs build, the making of the windows before the event loop runs. An
    // exception on the way goes to reportFatalError like one from
    // the event loop, instead of ending the program without a word; false
    // then. What build made must outlive it, so that the text can be saved.
    bool buildGuarded(const std::function<void()> &build);
    // How the program ends after an error: std::_Exit, or what a test puts
    // in its place (the handler then takes the next error too).
    void setEndForTesting(std::function<void(int)> end)
    {
        m_end = std::move(end);
        m_failing = false;
    }

private:
    QPointer<NotesWindow> m_main;
    bool m_failing = false;
    std::function<void(int)> m_end;
};

// SIGTERM and SIGINT close the program the normal way, with every save
// (installTerminationWatch must have run first).
void closeOnTerminationSignals(NotesWindow *window);

// The program: start-up in its fixed order, the event loop, the end.
int runQuillmere(int argc, char *argv[]);
