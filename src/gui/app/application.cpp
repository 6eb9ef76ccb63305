#include "gui/app/application.h"

#include "core/about/program_version.h"
#include "core/ini/ini_file.h"
#include "core/io/leftover_files.h"
#include "core/io/private_files.h"
#include "core/notes/recovery_file.h"
#include "core/paths/autostart_entry.h"
#include "core/paths/program_folder.h"
#include "core/settings/preferences_state.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings_keys.h"
#include "gui/app/command_line.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/notes_window/notes_window.h"
#include "gui/shell/app_icon.h"
#include "gui/shell/launch_panel.h"
#include "gui/shell/notes_visibility.h"
#include "gui/shell/single_instance.h"
#include "gui/shell/splash_window.h"
#include "gui/shell/tray_icon.h"
#include "platform/platform.h"
#include "platform/system/termination_watch.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

QuillmereApplication::QuillmereApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quillmere"));
    setApplicationVersion(programVersion());
    setQuitOnLastWindowClosed(false);
    // Task bars, Alt-Tab and a Wayland compositor know the program by its
    // desktop entry and show its quill rather than Qt's default icon.
    setDesktopFileName(QLatin1String(DesktopEntryId));
    setWindowIcon(quillmereIcon());
}

QString QuillmereApplication::errorText(const QString &message)
{
    return translateCaption(
               QStringLiteral("An error has occurred in Quillmere. The fallowing message was given: "))
        + QStringLiteral("\"\n\r\"") + message + QLatin1Char('"');
}

void QuillmereApplication::reportFatalError(const QString &message)
{
    if (m_failing)
        return;
    m_failing = true;
    if (m_main)
        m_main->saveTextBeforeFailing();
    Prompts::error(m_main, errorText(message));
    // The close saves must not run: the state may be what went wrong.
    if (m_end)
        m_end(1);
    else
        std::_Exit(1);
}

bool QuillmereApplication::buildGuarded(const std::function<void()> &build)
{
    try {
        build();
        return true;
    } catch (const std::exception &e) {
        reportFatalError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportFatalError(QStringLiteral("Unknown error"));
    }
    return false;
}

bool QuillmereApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportFatalError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportFatalError(QStringLiteral("Unknown error"));
    }
    return false;
}

void closeOnTerminationSignals(NotesWindow *window)
{
    auto *watch = new TerminationWatch(window);
    QObject::connect(watch, &TerminationWatch::terminationRequested, window, [window] {
        // Nobody may be there to answer: the close must not wait on a box.
        Prompts::setUnattended(true);
        window->close();
    });
}

namespace {

void offerRecoveredText(QWidget *parent)
{
    const QStringList files = takeRecoveryFilesToOffer(recoveryFolders());
    if (files.isEmpty())
        return;
    Prompts::notice(parent,
        translateText(
            QStringLiteral("When Quillmere last ended, some text could not be saved. It was kept in:"))
            + QLatin1Char('\n') + files.join(QLatin1Char('\n')));
}

void printText(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// While the application object is made: Qt ends a start whose window
// system does not answer with a fatal message and an abort. This says so in
// one line and ends with status 1 instead; Qt's warnings on the way are held
// back, and passed on when the window system came up after all.
class DisplayOpenWatch
{
public:
    explicit DisplayOpenWatch(const QString &platform)
    {
        s_platform = platform;
        s_previous = qInstallMessageHandler(&DisplayOpenWatch::handle);
    }
    ~DisplayOpenWatch()
    {
        qInstallMessageHandler(s_previous);
        const QList<std::pair<QtMsgType, QString>> held = std::exchange(s_held, {});
        for (const auto &[type, message] : held)
            s_previous ? s_previous(type, QMessageLogContext(), message)
                       : printText(stderr, message + QLatin1Char('\n'));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtFatalMsg) {
            printText(stderr, displayFailedText(s_platform) + QLatin1Char('\n'));
            std::_Exit(1);
        }
        s_held.append({ type, message });
    }
    static inline QString s_platform;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<std::pair<QtMsgType, QString>> s_held;
};

} // namespace

int runQuillmere(int argc, char *argv[])
{
    // The command line is read first: --help or a wrong option needs no
    // display, and touches no file.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseCommandLine(arguments);
    if (line.outcome != CommandLine::Outcome::Run) {
        printText(line.outcome == CommandLine::Outcome::Error ? stderr : stdout, line.text);
        return line.exitCode();
    }
    if (const QString problem = displayProblem(line); !problem.isEmpty()) {
        printText(stderr, problem + QLatin1Char('\n'));
        return 1;
    }

    // Then, so that a signal that comes while the windows are still being
    // made waits until the event loop runs.
    installTerminationWatch();
    prepareWindowSystem();
    std::unique_ptr<DisplayOpenWatch> displayWatch = std::make_unique<DisplayOpenWatch>(
        line.platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : line.platform);
    QuillmereApplication app(argc, argv);
    displayWatch.reset();
    const QString folder = programFolderPath(QCoreApplication::applicationDirPath());

    // A second copy hands over to the running one before it touches a file,
    // the program folder itself included.
    SingleInstance instance(folder);
    const SingleInstance::Request request
        = line.options.toggle ? SingleInstance::Request::Toggle : SingleInstance::Request::Show;
    if (instance.handOver(request))
        return 0;
    makePrivateFolder(folder);
    // Left by a kill between the write and the rename of Settings.ini and the
    // like; the notes folder's are removed when the note store opens it.
    removeLeftoverTemporaryFiles(folder);

    std::unique_ptr<Platform> platform = createPlatform();
    // An autostart entry left by an install that is gone (a package removed,
    // a copy moved) starts this copy instead.
    platform->refreshAutostart(QStringLiteral("Quillmere"),
        autostartProgram(QCoreApplication::applicationFilePath(),
            QStandardPaths::findExecutable(QStringLiteral("quillmere"))));
    QObject::connect(&instance, &SingleInstance::activationTokenReceived, &app,
        [p = platform.get()](const QByteArray &token) { p->setActivationToken(token); });

    // Settings.ini is read once; every window takes its own keys from this
    // one parse, and the close writes them back in one save.
    const IniFile settings(QDir(folder).filePath(QLatin1String(SettingsFileName)));
    // The tray icon's start-up decision, read before the window's creation.
    const bool showMainForm = readSetting(settings, SettingKeys::Settings::VisOnStart);
    // Held to the range of later shows: a hand-edited 0 would show an
    // invisible window.
    const int startAlpha
        = clampAlphaValue(readSetting(settings, SettingKeys::Settings::AlphaValueAtTrayStart));

    // The windows live here, outside the guarded making, so that an error
    // half-way can still save the text of the notes window.
    std::unique_ptr<NotesWindow> main;
    PreferencesState preferences;
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<LaunchPanel> launchPanel;
    const bool built = app.buildGuarded([&] {
        // The windows, in their fixed order. Windows of features still to
        // come are not made yet.
        // Relative to where the program was started, as a shell user means it.
        const QString notesFolder = line.options.notesFolder.isEmpty()
            ? QString()
            : QDir::current().absoluteFilePath(line.options.notesFolder);
        main = std::make_unique<NotesWindow>(folder, platform.get(), settings, nullptr, notesFolder);
        app.setMainWindow(main.get());
        // Before the splash: its phase runs the events, and a second copy
        // started meanwhile must not go unheard.
        QObject::connect(
            &instance, &SingleInstance::showRequested, main.get(), &NotesWindow::secondCopyStarted);
        QObject::connect(
            &instance, &SingleInstance::toggleRequested, main.get(), &NotesWindow::secondCopyToggled);
        // Started by a toggle with no copy running: the notes were hidden.
        if (request == SingleInstance::Request::Toggle)
            main->secondCopyStarted();
        if (showMainForm) {
            main->setWindowOpacity(startAlpha / 255.0);
            main->visibility()->setFadeAlpha(startAlpha);
        }
        // Preferences come second; until their dialog exists, their values
        // are read into the plain state that dialog will own.
        preferences = PreferencesState::read(settings);
        main->setLivePreferences(&preferences);

        splash = std::make_unique<SplashWindow>(platform->supportsOpacity());
        QObject::connect(
            splash.get(), &SplashWindow::splashPhaseEnded, main.get(), &NotesWindow::endSplashPhase);
        splash->runSplashPhase(preferences.ShowSplash);

        launchPanel = std::make_unique<LaunchPanel>(main->launchPanelLook(), settings);
        main->setLaunchPanel(launchPanel.get());

        NotesWindow *window = main.get();
        closeOnTerminationSignals(window);
        // The end of the desktop session, or any other quit, saves as a
        // close does, without waiting on anyone.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, window, [window] {
            Prompts::setUnattended(true);
            window->saveAtClose();
        });
        // Text kept from an end that could not save it is offered back.
        QTimer::singleShot(0, window, [window] {
            offerRecoveredText(window);
            // A note the last run left unlocked, for want of its autolock.
            window->offerToLockAgain();
        });

        if (showMainForm) {
            main->show();
            main->updateTopmost(true);
        }
        main->watchForTrayHost(3000);
    });
    if (!built)
        return 1;
    return app.exec();
}
