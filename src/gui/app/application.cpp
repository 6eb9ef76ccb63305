#include "gui/app/application.h"

#include "core/ini/ini_file.h"
#include "core/io/leftover_files.h"
#include "core/notes/recovery_file.h"
#include "core/paths/program_folder.h"
#include "core/settings/preferences_state.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings_keys.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/notes_window/notes_window.h"
#include "gui/shell/launch_panel.h"
#include "gui/shell/notes_visibility.h"
#include "gui/shell/single_instance.h"
#include "gui/shell/splash_window.h"
#include "gui/shell/tray_icon.h"
#include "platform/platform.h"
#include "platform/system/termination_watch.h"

#include <QDir>
#include <QTimer>

#include <exception>
#include <memory>

QuillmereApplication::QuillmereApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quillmere"));
    setQuitOnLastWindowClosed(false);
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

} // namespace

int runQuillmere(int argc, char *argv[])
{
    // First thing, so that a signal that comes while the windows are still
    // being made waits until the event loop runs.
    installTerminationWatch();
    prepareWindowSystem();
    QuillmereApplication app(argc, argv);
    const QString folder = resolveProgramFolder(QCoreApplication::applicationDirPath());

    // A second copy hands over to the running one before it touches a file.
    SingleInstance instance(folder);
    const SingleInstance::Request request = SingleInstance::requestOf(QCoreApplication::arguments());
    if (instance.handOver(request))
        return 0;
    // Left by a kill between the write and the rename of Settings.ini and the
    // like; the notes folder's are removed when the note store opens it.
    removeLeftoverTemporaryFiles(folder);

    std::unique_ptr<Platform> platform = createPlatform();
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
        main = std::make_unique<NotesWindow>(folder, platform.get(), settings);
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
