/*
 * Turns the program's arguments into a CommandLine: an outcome (run, help, version or error), the
 * text to print, the start options, and the platform and display given for Qt. parseCommandLine
 * first sets Qt's own options aside, keeping the values of -platform and -display. It then passes
 * the rest to a QCommandLineParser built from the option table. The same table drives the help
 * text, so the order of the rows matters to both. displayProblem checks, before any application
 * object exists, whether the chosen window system can be reached; it reads the environment through
 * a lookup function. displayFailedText words the case of a window system that does not answer.
 */
#include "gui/app/command_line.h"

#include "core/about/program_version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// The program's own options, in the order --help lists them.
struct OptionRow
{
    QStringList names;
    const char *help;
    // What the option asks: an outcome of its own (help, version), or a
    // change of the start options.
    CommandLine::Outcome outcome = CommandLine::Outcome::Run;
    // Called with the option's value, or with an empty string for an option without a valueName.
    std::function<void(StartOptions &, const QString &value)> apply = nullptr;
    QString valueName = {}; // empty: the option takes no value
};

const QList<OptionRow> &optionRows()
{
    // Built once. Its indexes pair with the help lines and with the parser's option list in
    // parseCommandLine.
    static const QList<OptionRow> rows {
        { { QStringLiteral("h"), QStringLiteral("help") }, "Show this help and exit.",
            CommandLine::Outcome::Help },
        { { QStringLiteral("v"), QStringLiteral("version") }, "Show the version and exit.",
            CommandLine::Outcome::Version },
        { { QStringLiteral("toggle") }, "Show the notes when hidden, hide them when shown.",
            CommandLine::Outcome::Run, [](StartOptions &o, const QString &) { o.toggle = true; } },
        { { QStringLiteral("notes-folder") },
            "Keep the notes in DIR for this run, in place of the NotesFolder setting.",
            CommandLine::Outcome::Run, [](StartOptions &o, const QString &value) { o.notesFolder = value; },
            QStringLiteral("DIR") },
    };
    return rows;
}

// Qt's own options, which the application object takes out of the
// arguments; those that take a value take the next argument.
const QStringList &qtOptionsWithValue()
{
    // Names without dashes; parseCommandLine strips one or two leading dashes before matching.
    static const QStringList names { QStringLiteral("platform"), QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"), QStringLiteral("qwindowtitle"), QStringLiteral("title"),
        QStringLiteral("qwindowicon"), QStringLiteral("icon"), QStringLiteral("session"),
        QStringLiteral("display"), QStringLiteral("name"), QStringLiteral("style"),
        QStringLiteral("stylesheet") };
    return names;
}

const QStringList &qtFlags()
{
    // Qt flags take no value; they are dropped from the arguments.
    static const QStringList names { QStringLiteral("reverse"), QStringLiteral("testability"),
        QStringLiteral("widgetcount"), QStringLiteral("nograb"), QStringLiteral("dograb"),
        QStringLiteral("sync") };
    return names;
}

QString optionSpelling(const QStringList &names)
{
    QStringList spelt;
    for (const QString &n : names)
        spelt << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    return spelt.join(QStringLiteral(", "));
}

QString helpText(const QString &program)
{
    QString text = QStringLiteral("Usage: %1 [OPTION]...\n"
                                  "Tabbed notes, to-do lists and reminders, called up from the system tray.\n"
                                  "Started while Quillmere runs, it shows the running copy's notes.\n\n"
                                  "Options:\n")
                       .arg(program);
    QStringList left;
    for (const OptionRow &row : optionRows()) {
        QString spelt = optionSpelling(row.names);
        if (!row.valueName.isEmpty())
            spelt += QLatin1Char(' ') + row.valueName;
        // Long-only options line up with the long names of the others.
        left << (row.names.first().size() == 1 ? QStringLiteral("  ") : QStringLiteral("      ")) + spelt;
    }
    qsizetype width = 0;
    for (const QString &l : left)
        width = qMax(width, l.size());
    // Each help text starts two spaces past the longest left column. "      --notes-folder DIR" is
    // 24 characters, the longest, so every help begins at column 26. left[i] pairs with row i
    // because both follow the table's order.
    for (qsizetype i = 0; i < left.size(); ++i)
        text += left[i].leftJustified(width + 2) + QLatin1String(optionRows()[i].help) + QLatin1Char('\n');
    text += QStringLiteral(
        "\nQt's own options (-platform NAME, -style NAME, -reverse, ...) are accepted too.\n"
        "QUILLMERE_HOME names the folder of the notes and settings.\n"
        "Exit status: 0 when all went well, 1 when the program could not start,\n"
        "2 for a wrong command line.\n");
    return text;
}

QString programName(const QStringList &arguments)
{
    // Only the file name is kept: "/usr/bin/quillmere" gives "quillmere". An empty list, or a name
    // that ends in a slash, falls back to "quillmere".
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("quillmere") : name;
}

CommandLine error(const QString &program, const QString &what)
{
    CommandLine line;
    line.outcome = CommandLine::Outcome::Error;
    // Both %1 become the program name.
    line.text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, what);
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    const QString program = programName(arguments);
    CommandLine line;

    // Qt's options first: the parser would read "-platform" as a run of
    // one-letter options.
    QStringList own { program };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--")) {
            // "--" and everything after it go to the parser unchanged. The parser takes them as
            // positional arguments, which are then refused.
            own << arguments.mid(i);
            break;
        }
        QString name = arg;
        // "--platform" becomes "-platform" and then "platform", so Qt options match with one dash
        // or two.
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 1);
        if (!name.startsWith(QLatin1Char('-'))) {
            own << arg;
            continue;
        }
        name.remove(0, 1);
        // "-style=NAME" carries its value in the same argument, so it is dropped whole.
        if (qtFlags().contains(name) || name.startsWith(QLatin1String("qmljsdebugger="))
            || name.startsWith(QLatin1String("style=")) || name.startsWith(QLatin1String("stylesheet=")))
            continue;
        if (qtOptionsWithValue().contains(name)) {
            if (i + 1 >= arguments.size())
                return error(program, QStringLiteral("Missing value after '%1'.").arg(arg));
            // The next argument is taken as the value even if it starts with a dash.
            const QString value = arguments[++i];
            if (name == QLatin1String("platform"))
                line.platform = value;
            else if (name == QLatin1String("display"))
                line.display = value;
            continue;
        }
        // The program's own options and unknown ones go to the parser, which reports the unknown
        // ones.
        own << arg;
    }

    QCommandLineParser parser;
    // "-hv" reads as -h -v. A one-dash "-toggle" becomes six unknown letters and is an error.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    QList<QCommandLineOption> options;
    for (const OptionRow &row : optionRows()) {
        QCommandLineOption option(row.names, QLatin1String(row.help), row.valueName);
        options << option;
        parser.addOption(option);
    }
    if (!parser.parse(own))
        return error(program, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return error(
            program, QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));

    // Rows are checked in table order, so with both -h and -v given, help wins. Run options apply
    // their changes in the same order.
    for (qsizetype i = 0; i < optionRows().size(); ++i) {
        const OptionRow &row = optionRows()[i];
        if (!parser.isSet(options[i]))
            continue;
        if (row.outcome == CommandLine::Outcome::Help) {
            line.outcome = row.outcome;
            line.text = helpText(program);
            return line;
        }
        if (row.outcome == CommandLine::Outcome::Version) {
            line.outcome = row.outcome;
            line.text = QStringLiteral("%1 %2\n").arg(program, programVersion());
            return line;
        }
        if (row.apply)
            row.apply(line.options, row.valueName.isEmpty() ? QString() : parser.value(options[i]));
    }
    return line;
}

QString displayProblem(const CommandLine &line, const EnvironmentLookup &env)
{
    // A value from the command line wins over the environment.
    const QString platforms = line.platform.isEmpty() ? env("QT_QPA_PLATFORM") : line.platform;
    const QString display = line.display.isEmpty() ? env("DISPLAY") : line.display;
    const auto waylandReachable = [&] {
        QString socket = env("WAYLAND_DISPLAY");
        if (socket.isEmpty())
            socket = QStringLiteral("wayland-0"); // Qt's guess when none is named
        // An absolute socket is checked as a path. A relative one lies in XDG_RUNTIME_DIR, and
        // without that folder it counts as unreachable.
        if (QDir::isAbsolutePath(socket))
            return QFileInfo::exists(socket);
        const QString runtime = env("XDG_RUNTIME_DIR");
        return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(socket));
    };
    const QString advice = QStringLiteral("; start Quillmere inside a desktop session");
    if (platforms.isEmpty()) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // With no platform named, either variable being set is enough; whether it leads anywhere
        // is not checked.
        if (!display.isEmpty() || !env("WAYLAND_DISPLAY").isEmpty())
            return {};
        return QStringLiteral("quillmere: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set")
            + advice;
#else
        return {}; // the system's own window system is always there
#endif
    }
    // A list of plugins to try in turn: one that can start is enough.
    QStringList missing;
    // Entries are tried in turn. "wayland;xcb" with no compositor but DISPLAY set passes at xcb.
    // The text after a ':' (the plugin's own arguments) is ignored.
    for (const QString &entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString plugin = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (plugin == QLatin1String("xcb")) {
            if (!display.isEmpty())
                return {};
            missing << QStringLiteral("xcb needs DISPLAY, which is not set");
        } else if (plugin.startsWith(QLatin1String("wayland"))) {
            if (waylandReachable())
                return {};
            missing << QStringLiteral("%1 finds no Wayland compositor").arg(plugin);
        } else {
            // An unrecognised plugin ends the check at once, even after earlier entries failed.
            return {}; // offscreen, minimal, vnc and the like: Qt tells
        }
    }
    // Reached only when the list holds nothing but separators, such as ";".
    if (missing.isEmpty())
        return {};
    return QStringLiteral("quillmere: cannot open a display: ") + missing.join(QStringLiteral(", ")) + advice;
}

QString displayProblem(const CommandLine &line)
{
    // Reads the process environment.
    return displayProblem(line, [](const char *name) { return qEnvironmentVariable(name); });
}

QString displayFailedText(const QString &platform)
{
    return QStringLiteral("quillmere: cannot open a display: the window system (%1) does not answer; start "
                          "Quillmere inside a desktop session")
        .arg(platform.isEmpty() ? QStringLiteral("default") : platform);
}
