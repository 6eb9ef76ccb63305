#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the command line asks of the program. Read before anything else
// happens: before the application object, before a file is touched and
// before a running copy is told anything.
struct StartOptions
{
    // "--toggle": show the notes when hidden, hide them when shown.
    bool toggle = false;
    // "--notes-folder DIR": the notes folder for this run; empty: the
    // NotesFolder setting's (or the program folder's Notes).
    QString notesFolder;
};

struct CommandLine
{
    enum class Outcome
    {
        Run, // start (or hand over to the running copy) with options
        Help, // print text on standard output, exit 0
        Version, // print text on standard output, exit 0
        Error, // print text on standard error, exit 2
    };
    Outcome outcome = Outcome::Run;
    StartOptions options;
    QString text; // for every outcome but Run: what to print, one or more whole lines
    // Qt's own options (-platform NAME, -style NAME, -reverse, ...), which
    // the application object takes from the arguments; "-platform"'s value
    // is also needed before it exists, to tell whether a display can be had.
    QString platform;
    QString display; // "-display"'s value

    // The exit status of an outcome that ends the program at once.
    int exitCode() const { return outcome == Outcome::Error ? 2 : 0; }
};

// Reads the arguments, the program's name first as in argv. A new option is
// one row in command_line.cpp's table and one field in StartOptions.
CommandLine parseCommandLine(const QStringList &arguments);

// Why this start cannot open a window, as one line for standard error
// ("quillmere: cannot open a display ..."); empty when it can, or when only
// Qt can tell. Reads what Qt reads: "-platform" (else QT_QPA_PLATFORM),
// "-display" (else DISPLAY), WAYLAND_DISPLAY and XDG_RUNTIME_DIR, through
// env so that a test can give its own.
using EnvironmentLookup = std::function<QString(const char *name)>;
QString displayProblem(const CommandLine &line, const EnvironmentLookup &env);
QString displayProblem(const CommandLine &line);

// The line for a display Qt could not open after all (an X server that
// does not answer): said instead of Qt's own abort.
QString displayFailedText(const QString &platform);
