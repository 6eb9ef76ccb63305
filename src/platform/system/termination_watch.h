#pragma once

#include <QObject>

// The system's request to end the program: SIGTERM or SIGINT on Unix; on
// Windows a console's Ctrl+C, Ctrl+Break or close (a windowed program hears of
// the end of the session from Qt, as aboutToQuit).
//
// Call installTerminationWatch() first thing in main, before the application
// object: from then on a request is held until a TerminationWatch takes it on
// the event loop, so one that comes while the windows are being made is not
// lost. False when the system refuses; a second call keeps the first watch.
bool installTerminationWatch();

// Emits terminationRequested on the event loop for the first request, held or
// new; later ones are ignored, so that a second Ctrl+C does not start again
// the close that the first one started. One watch per process.
class TerminationWatch : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatch(QObject *parent = nullptr);
    ~TerminationWatch() override;

signals:
    void terminationRequested();
};
