// How the program starts: its command line, the display it needs, the
// version it names and how the desktop knows its windows.
#include "build_paths.h"
#include "core/about/program_version.h"
#include "core/about/web_rules.h"
#include "core/paths/autostart_entry.h"
#include "gui/app/application.h"
#include "gui/app/command_line.h"
#include "gui/shell/app_icon.h"

#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Outcome = CommandLine::Outcome;
// Needed so Outcome can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(CommandLine::Outcome)

namespace {

// The environment of a start: DISPLAY and the like, nothing else.
using Environment = QMap<QString, QString>;

// The defaults describe a run that never finished: a timed-out program is reported as crashed with
// exit code -1 and no output.
struct ProgramRun
{
    int exitCode = -1;
    bool crashed = true;
    QByteArray out;
    QByteArray err;
};

// Runs the built program to its end with the arguments, in an environment
// that has none of the display variables but those given.
ProgramRun runProgram(const QStringList &arguments, const Environment &display, const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The host's own display settings are removed so each row starts from exactly the variables it
    // lists; an empty map leaves no display at all.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(QLatin1String(name));
    for (auto it = display.begin(); it != display.end(); ++it)
        env.insert(it.key(), it.value());
    // Home points at a path inside a temporary folder that is never created, so programEnds can
    // check afterwards that the program made nothing there.
    env.insert("QUILLMERE_HOME", home);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(quillmereExe(), arguments);
    ProgramRun run;
    // After 20 seconds the program is killed and given 5 more to go, and the default run, marked
    // crashed, is returned.
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished(5000);
        return run;
    }
    run.crashed = program.exitStatus() != QProcess::NormalExit;
    run.exitCode = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

} // namespace

class TestStartOptions : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("toggle");
        // The platform column is the value given with Qt's -platform option, or empty if there is
        // none.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("text"); // a part of what is printed
        // The version answer is the program name, the version and a newline, matched in full as a
        // part of the printed text.
        const QString version = QStringLiteral("quillmere %1\n").arg(programVersion());
        QTest::newRow("nothing") << QStringList {} << Outcome::Run << false << ""
                                 << "";
        QTest::newRow("--toggle") << QStringList { "--toggle" } << Outcome::Run << true << ""
                                  << "";
        QTest::newRow("--help") << QStringList { "--help" } << Outcome::Help << false << ""
                                << "--toggle";
        QTest::newRow("-h") << QStringList { "-h" } << Outcome::Help << false << ""
                            << "Usage: quillmere";
        QTest::newRow("--version") << QStringList { "--version" } << Outcome::Version << false << ""
                                   << version;
        QTest::newRow("-v") << QStringList { "-v" } << Outcome::Version << false << "" << version;
        // --help is answered even after --toggle, and toggle then stays false.
        QTest::newRow("help wins over toggle")
            << QStringList { "--toggle", "--help" } << Outcome::Help << false << ""
            << "Usage";
        QTest::newRow("unknown long option") << QStringList { "--bogus" } << Outcome::Error << false << ""
                                             << "Unknown option 'bogus'";
        QTest::newRow("unknown short option") << QStringList { "-x" } << Outcome::Error << false << ""
                                              << "'x'";
        QTest::newRow("a word") << QStringList { "notes.txt" } << Outcome::Error << false << ""
                                << "Unexpected argument 'notes.txt'";
        // A single dash does not make a long option, so "-toggle" is rejected rather than read as
        // --toggle.
        QTest::newRow("toggle with one dash") << QStringList { "-toggle" } << Outcome::Error << false << ""
                                              << "Unknown option";
        // Qt's own options pass through: -platform with one or two dashes is recorded in platform,
        // while -style with its value and -reverse are accepted without effect on the outcome.
        QTest::newRow("Qt's platform")
            << QStringList { "-platform", "offscreen", "--toggle" } << Outcome::Run << true << "offscreen"
            << "";
        QTest::newRow("Qt's platform, two dashes")
            << QStringList { "--platform", "xcb" } << Outcome::Run << false << "xcb"
            << "";
        QTest::newRow("Qt's style and flag")
            << QStringList { "-style", "fusion", "-reverse" } << Outcome::Run << false << ""
            << "";
        // Qt's -platform taken as the last word, with no value after it, is an error.
        QTest::newRow("Qt's option without its value")
            << QStringList { "-platform" } << Outcome::Error << false << ""
            << "Missing value";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Outcome, outcome);
        QFETCH(bool, toggle);
        QFETCH(QString, platform);
        QFETCH(QString, text);
        // The program path comes first, as in argv, and is not read as an argument.
        const CommandLine line = parseCommandLine(QStringList { "/usr/bin/quillmere" } + arguments);
        QCOMPARE(line.outcome, outcome);
        QCOMPARE(line.options.toggle, toggle);
        QCOMPARE(line.platform, platform);
        QVERIFY2(line.text.contains(text), qPrintable(line.text));
        // An error ends with 2; help, version and a normal run all end with 0.
        QCOMPARE(line.exitCode(), outcome == Outcome::Error ? 2 : 0);
        // Whatever is printed for help, version or an error ends with a newline.
        if (outcome != Outcome::Run)
            QVERIFY(line.text.endsWith(u'\n'));
    }

    void notesFolderOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("none") << QStringList {} << Outcome::Run << "";
        QTest::newRow("separate value") << QStringList { "--notes-folder", "/home/ann/Sync/Notes" }
                                        << Outcome::Run << "/home/ann/Sync/Notes";
        QTest::newRow("joined value")
            << QStringList { "--notes-folder=Sync Notes" } << Outcome::Run << "Sync Notes";
        QTest::newRow("with toggle") << QStringList { "--toggle", "--notes-folder", "x" } << Outcome::Run
                                     << "x";
        // --notes-folder as the last word has no value, so it is an error and the folder stays
        // empty.
        QTest::newRow("no value") << QStringList { "--notes-folder" } << Outcome::Error << "";
    }
    void notesFolderOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Outcome, outcome);
        QFETCH(QString, folder);
        const CommandLine line = parseCommandLine(QStringList { "/usr/bin/quillmere" } + arguments);
        QCOMPARE(line.outcome, outcome);
        QCOMPARE(line.options.notesFolder, folder);
    }

    void displayProblem_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Environment>("env");
        QTest::addColumn<QString>("problem"); // a part of it; empty: none
        // DISPLAY or WAYLAND_DISPLAY alone is enough, and offscreen needs neither.
        QTest::newRow("X") << QStringList {} << Environment { { "DISPLAY", ":0" } } << "";
        QTest::newRow("Wayland") << QStringList {} << Environment { { "WAYLAND_DISPLAY", "wayland-0" } }
                                 << "";
        QTest::newRow("nothing") << QStringList {} << Environment {} << "neither DISPLAY nor WAYLAND_DISPLAY";
        QTest::newRow("offscreen") << QStringList {} << Environment { { "QT_QPA_PLATFORM", "offscreen" } }
                                   << "";
        // An explicit xcb platform needs DISPLAY even when no other display is named.
        QTest::newRow("xcb without DISPLAY")
            << QStringList {} << Environment { { "QT_QPA_PLATFORM", "xcb" } } << "xcb needs DISPLAY";
        // The -platform argument overrides QT_QPA_PLATFORM, and -display stands in for DISPLAY.
        QTest::newRow("-platform wins")
            << QStringList { "-platform", "offscreen" } << Environment { { "QT_QPA_PLATFORM", "xcb" } } << "";
        QTest::newRow("-display counts")
            << QStringList { "-display", ":3" } << Environment { { "QT_QPA_PLATFORM", "xcb" } } << "";
        // QT_QPA_PLATFORM may list platforms separated by ';'; the start is allowed if any of them
        // can start, here xcb through DISPLAY.
        QTest::newRow("a list: the second can start")
            << QStringList {} << Environment { { "QT_QPA_PLATFORM", "wayland;xcb" }, { "DISPLAY", ":1" } }
            << "";
        QTest::newRow("a list: none can start")
            << QStringList {} << Environment { { "QT_QPA_PLATFORM", "wayland;xcb" } } << "xcb needs DISPLAY";
    }
    void displayProblem()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Environment, env);
        QFETCH(QString, problem);
        const CommandLine line = parseCommandLine(QStringList { "quillmere" } + arguments);
        // The environment is given as a lookup function, so no real variable is read; the leading
        // :: reaches the free function that this slot's name hides.
        const QString said = ::displayProblem(line, [&](const char *name) { return env.value(name); });
        if (problem.isEmpty()) {
            QCOMPARE(said, QString());
        } else {
            QVERIFY2(said.contains(problem), qPrintable(said));
            // A problem is reported as one line beginning with the same prefix every time.
            QVERIFY(said.startsWith("quillmere: cannot open a display"));
            QVERIFY(!said.contains(u'\n'));
        }
    }

    // The real program: what it prints, how it ends, and that a start that
    // only answers or fails leaves no folder behind.
    void programEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Environment>("display");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const Environment offscreen { { "QT_QPA_PLATFORM", "offscreen" } };
        const QByteArray version = "quillmere " + programVersion().toUtf8() + "\n";
        QTest::newRow("--help") << QStringList { "--help" } << offscreen << 0 << QByteArray("Usage: ")
                                << QByteArray();
        // Help is answered even with no display variables at all.
        QTest::newRow("-h without a display")
            << QStringList { "-h" } << Environment {} << 0 << QByteArray("--version") << QByteArray();
        QTest::newRow("--version") << QStringList { "--version" } << offscreen << 0 << version
                                   << QByteArray();
        QTest::newRow("-v") << QStringList { "-v" } << offscreen << 0 << version << QByteArray();
        // An unknown option ends with 2 and its name is quoted in the error.
        QTest::newRow("unknown option")
            << QStringList { "--frobnicate" } << offscreen << 2 << QByteArray() << QByteArray("'frobnicate'");
        QTest::newRow("no display") << QStringList {} << Environment {} << 1 << QByteArray()
                                    << QByteArray("quillmere: cannot open a display");
        // DISPLAY names a display with no X server behind it; the start still fails with the same
        // one-line display message and exit code 1.
        QTest::newRow("X server gone") << QStringList {} << Environment { { "DISPLAY", ":89" } } << 1
                                       << QByteArray() << QByteArray("quillmere: cannot open a display");
    }
    void programEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Environment, display);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        // The home path lies inside the temporary folder but is never created by the test.
        const QString home = dir.filePath("home");
        const ProgramRun run = runProgram(arguments, display, home);
        QVERIFY2(!run.crashed, run.err.constData());
        QCOMPARE(run.exitCode, exitCode);
        if (out.isEmpty())
            QCOMPARE(run.out, QByteArray());
        else
            QVERIFY2(run.out.contains(out), run.out.constData());
        if (err.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
        } else {
            QVERIFY2(run.err.contains(err), run.err.constData());
            // One line, Qt's own abort text nowhere.
            QCOMPARE(run.err.count('\n'), exitCode == 1 ? 1 : 2);
            QVERIFY(!run.err.contains("Reinstalling"));
        }
        // Answering or failing at the start must not create the home folder.
        QVERIFY(!QFileInfo::exists(home));
    }

    // The number the update check compares follows the version users see.
    void versionNumbers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("number");
        // Ties the number the program was built with to the version it reports.
        QTest::newRow("the program's") << programVersion() << InstalledVersion;
        // The number is major times 100, plus minor times 10, plus patch: 1.2.3 gives 100 + 20 + 3
        // = 123.
        QTest::newRow("1.0.0") << "1.0.0" << 100;
        QTest::newRow("1.2.3") << "1.2.3" << 123;
        QTest::newRow("2.0.1") << "2.0.1" << 201;
        // Fewer than three parts, a part of more than one digit, or a part that is not a digit all
        // give 0.
        QTest::newRow("two parts") << "1.0" << 0;
        QTest::newRow("a minor of two digits") << "1.10.0" << 0;
        QTest::newRow("words") << "1.0.beta" << 0;
    }
    void versionNumbers()
    {
        QFETCH(QString, version);
        QFETCH(int, number);
        QCOMPARE(updateCheckNumber(version), number);
    }

    // Every window carries the quill, painted once, and the desktop knows
    // the program by its entry's id.
    void windowsCarryTheProgramsIdentity()
    {
        // The desktop entry id names the program's windows to the desktop.
        QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(DesktopEntryId));
        QCOMPARE(qApp->applicationVersion(), programVersion());
        // Two calls give the same cache key, so the icon is made once and reused.
        QCOMPARE(quillmereIcon().cacheKey(), quillmereIcon().cacheKey());
        QCOMPARE(QGuiApplication::windowIcon().cacheKey(), quillmereIcon().cacheKey());
        QDialog window;
        // A new window takes the application's icon without setting its own, and it renders at 32
        // pixels.
        QCOMPARE(window.windowIcon().cacheKey(), quillmereIcon().cacheKey());
        QVERIFY(!window.windowIcon().pixmap(32).isNull());
    }
};

int main(int argc, char *argv[])
{
    // The application must exist before the slots run, since they read qApp and its window icon.
    QuillmereApplication app(argc, argv);
    TestStartOptions test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start_options.moc"
