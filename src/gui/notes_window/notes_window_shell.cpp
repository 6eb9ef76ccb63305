// The notes window's part in calling it up and putting it away: the tray
// icon, the hot key, the launch panel, the menu loop, the end of the splash
// phase and the window's own keys. The rules live in NotesVisibility and in
// core/shell; this is wiring.
#include "core/floating/floating_list.h"
#include "core/ini/ini_file.h"
#include "core/shell/form_keys.h"
#include "core/time/clock.h"
#include "gui/common/colours.h"
#include "gui/common/prompts.h"
#include "gui/controls/hot_key.h"
#include "gui/editor/editor_menu.h"
#include "gui/notes_window/notes_window.h"
#include "gui/reminders/reminder_centre.h"
#include "gui/shell/launch_panel.h"
#include "gui/shell/menu_loop.h"
#include "gui/shell/notes_visibility.h"
#include "gui/shell/tray_icon.h"
#include "gui/todo/todo_panel.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// The window sees every key pressed in it before the focused control does,
// once per press. A key the window acts on stops here: Alt+A would otherwise
// type an "a" into the note behind the dialog it opens. Any other key goes
// on to the focused control. A press goes first to the focus widget
// and then up through its parents while they ignore it, each delivery passing
// this filter; a delivery to a parent of the last receiver of the same press
// is that press travelling on. "The same press" is the same event object with
// the same key, modifiers and time: the next press often reuses the address,
// and a modal dialog opened by a key can move the focus before the press
// travels on, so neither the address nor the focus alone tells.
class WindowKeyPreview : public QObject
{
public:
    explicit WindowKeyPreview(NotesWindow *window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~WindowKeyPreview() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != m_window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Press press { event, key->key(), key->modifiers(), key->timestamp(), key->nativeScanCode() };
        if (press == m_last && m_lastReceiver && w->isAncestorOf(m_lastReceiver)) {
            m_lastReceiver = w;
            return false;
        }
        m_last = press;
        m_lastReceiver = w;
        return m_window->handleWindowKey(key->key(), key->modifiers());
    }

private:
    struct Press
    {
        const QEvent *event = nullptr;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        quint32 scanCode = 0;
        bool operator==(const Press &) const = default;
    };
    NotesWindow *m_window;
    Press m_last;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace

void NotesWindow::initShell()
{
    // Lets the end-to-end tests and window rules tell the notes window apart.
    setWindowRole(QStringLiteral("notes"));
    m_visibility = new NotesVisibility(this, m_platform, systemClock());

    // The hot key is off in the design and switched on here; its key comes
    // with the Preferences values.
    m_hotKey = new GlobalHotKey(m_platform, this);
    m_hotKey->setEnabled(true);
    connect(m_hotKey, &GlobalHotKey::pressed, m_visibility, &NotesVisibility::hotKeyPressed);

    // Putting the window away closes the find and replace dialogs.
    connect(m_visibility, &NotesVisibility::hiding, this, [this] {
        if (m_editorMenu)
            m_editorMenu->closeFindDialogs();
    });

    m_trayIcon = new TrayIcon(this, this,
        { m_showSidePanelAction, m_stayVisibleAction, m_alwaysOnTopAction, m_lockPositionAction });
    connect(m_trayIcon->closeAction(), &QAction::triggered, this, &QWidget::close);
    connect(m_trayIcon->importAction(), &QAction::triggered, this, &NotesWindow::chooseImport);
    m_trayIcon->preferencesAction()->setEnabled(true);
    connect(m_trayIcon->preferencesAction(), &QAction::triggered, this, &NotesWindow::showPreferences);
    connect(m_trayIcon->exportAction(), &QAction::triggered, this, &NotesWindow::exportNotes);
    connect(m_trayIcon->searchAction(), &QAction::triggered, this, &NotesWindow::searchAllNotes);
    m_trayIcon->introductionAction()->setEnabled(true);
    m_trayIcon->aboutAction()->setEnabled(true);
    m_trayIcon->supportAction()->setEnabled(true);
    connect(m_trayIcon->introductionAction(), &QAction::triggered, this, &NotesWindow::showIntroduction);
    connect(m_trayIcon->aboutAction(), &QAction::triggered, this, &NotesWindow::showAbout);
    connect(m_trayIcon->supportAction(), &QAction::triggered, this, &NotesWindow::openDonatePage);
    connect(m_trayIcon, &TrayIcon::clicked, m_visibility, &NotesVisibility::trayClicked);
    connect(m_trayIcon->launchPanelAction(), &QAction::triggered, this, &NotesWindow::toggleLaunchPanel);
    connect(m_trayIcon, &TrayIcon::trayMissing, this, &NotesWindow::trayMissing);
    connect(m_trayIcon, &TrayIcon::trayArrived, this, &NotesWindow::trayArrived);

    // Nothing of reminders is made here but this small object: Alarm.dat is
    // read by the first tick, the windows on first use.
    m_reminders = new ReminderCentre(
        m_programFolder, m_platform, this, [this]() -> const PreferencesState & { return preferences(); },
        systemClock(), this);
    m_trayIcon->newReminderAction()->setEnabled(true);
    m_trayIcon->manageRemindersAction()->setEnabled(true);
    connect(m_trayIcon->newReminderAction(), &QAction::triggered, this,
        [this] { m_reminders->newReminder(QString(), QString()); });
    connect(m_trayIcon->manageRemindersAction(), &QAction::triggered, m_reminders,
        &ReminderCentre::manageReminders);

    // A popup menu open while this window is active keeps the tray, the hot
    // key and auto-hide from toggling the window. The flag comes back when
    // the menu closes even if another window became active meanwhile.
    auto *menus = new MenuLoopWatcher(this);
    connect(menus, &MenuLoopWatcher::entered, this, [this] {
        if (isActiveWindow() && m_trayEnabled) {
            m_trayEnabled = false;
            m_menuLoopCleared = true;
        }
    });
    connect(menus, &MenuLoopWatcher::exited, this, [this] {
        if (m_menuLoopCleared) {
            m_menuLoopCleared = false;
            m_trayEnabled = true;
        }
    });

    new WindowKeyPreview(this);

    m_postStartTimer = new QTimer(this);
    m_postStartTimer->setInterval(10);
    m_postStartTimer->setSingleShot(true);
    connect(m_postStartTimer, &QTimer::timeout, this, &NotesWindow::postStartStep);
}

void NotesWindow::showNotes()
{
    m_visibility->showNotes();
}

void NotesWindow::hideNotes()
{
    m_visibility->hideNotes();
}

void NotesWindow::toggleNotes()
{
    m_visibility->toggleNotes();
}

void NotesWindow::setPreferences(const PreferencesState *prefs)
{
    m_prefs = prefs ? prefs : &m_defaultPrefs;
    m_hotKey->setKey(m_prefs->HotKey);
    m_visibility->hotSpotChanged();
    if (!m_prefs->AlphaBlend)
        setWindowOpacity(1.0);
    else if (isVisible())
        setWindowOpacity(m_prefs->AlphaValue / 255.0);
    applyCapturePreference();
    applyDropShadows();
}

LaunchPanel::Look NotesWindow::launchPanelLook() const
{
    return { frameColor(), gradientStart(), gradientEnd(), toQColor(m_tabFontColor) };
}

void NotesWindow::setLaunchPanel(LaunchPanel *panel)
{
    m_launchPanel = panel;
    if (panel) {
        connect(panel, &LaunchPanel::iconClicked, this, &NotesWindow::toggleNotes);
        connect(
            panel, &LaunchPanel::menuRequested, this, [this](QPoint at) { m_trayIcon->menu()->popup(at); });
    }
    // The settings are read by now.
    m_trayIcon->launchPanelAction()->setChecked(m_launchPanelVisible);
    // Its shadow follows it from its first showing on.
    applyDropShadows();
    if (panel)
        panel->setVisible(m_launchPanelVisible);
}

LaunchPanel *NotesWindow::launchPanel() const
{
    return m_launchPanel;
}

void NotesWindow::applyTrayIconVisibility()
{
    m_trayIcon->setVisible(!(m_launchPanelVisible && preferences().HideSysIcon));
}

void NotesWindow::toggleLaunchPanel()
{
    // The action has flipped its check mark already; the handler decides
    // from the state before the click.
    const bool wasChecked = !m_trayIcon->launchPanelAction()->isChecked();
    m_trayIcon->launchPanelAction()->setChecked(!wasChecked);
    m_launchPanelVisible = !wasChecked;
    m_panelForMissingTray = false;
    if (m_launchPanel)
        m_launchPanel->setVisible(m_launchPanelVisible);
    applyTrayIconVisibility();
    if (m_launchPanelVisible)
        updateTopmost(true);
}

void NotesWindow::endSplashPhase()
{
    m_splashPhaseEnded = true;
    applyTrayIconVisibility();
    m_postStartTimer->start();
    if (m_showAfterSplash) {
        m_showAfterSplash = false;
        showNotes();
    }
}

void NotesWindow::secondCopyStarted()
{
    if (m_splashPhaseEnded)
        showNotes();
    else
        m_showAfterSplash = true;
}

void NotesWindow::secondCopyToggled()
{
    if (m_splashPhaseEnded && isVisible() && trayEnabled())
        m_visibility->hideNotes();
    else
        secondCopyStarted();
}

void NotesWindow::postStartStep()
{
    m_postStartTimer->stop();
    // The scheduler's first tick comes a moment after the tray is up.
    m_reminders->start(1000);
    // Notes on the desktop come back as they were left, then take their
    // place in the topmost layer.
    if (QFileInfo::exists(ftabsPath())) {
        const IniFile ftabs(ftabsPath());
        restoreFloatingNotes(ftabs.readString(FloatingListSection, FloatingListKey));
    }
    updateTopmost(true);
    startWatchingFolder();
    // A list of notes rebuilt at start-up is told once, when the tray is up.
    if (!m_store.openNotice().isEmpty())
        Prompts::show(this, QMessageBox::Warning, m_store.openNotice());
    // The Introduction once, after the first start. The flag is cleared
    // first: a program ended while the window is open does not show it again.
    if (m_firstLaunch) {
        m_firstLaunch = false;
        showFirstIntroduction();
    }
}

void NotesWindow::trayMissing()
{
    if (!m_launchPanel || m_launchPanel->isVisible())
        return;
    m_panelForMissingTray = true;
    m_launchPanel->show();
    updateTopmost(true);
}

void NotesWindow::trayArrived()
{
    if (!m_panelForMissingTray)
        return;
    m_panelForMissingTray = false;
    if (m_launchPanel && !m_launchPanelVisible)
        m_launchPanel->hide();
}

bool NotesWindow::handleWindowKey(int key, Qt::KeyboardModifiers modifiers)
{
    FormKeyState state;
    state.tabDragShown = QApplication::overrideCursor() != nullptr;
    state.taskReady = toDoPanelVisible() && m_todoPanel->taskReady();
    state.noteLocked = lockedBannerVisible();
    state.noteCount = m_store.count();
    const QList<FormKeyAction> actions = formKeyActions(key, modifiers, state);
    for (FormKeyAction action : actions) {
        switch (action) {
        case FormKeyAction::DisarmTabDrag:
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            m_tabDragArmed = false;
            break;
        case FormKeyAction::HideNotes:
            hideNotes();
            break;
        case FormKeyAction::DeleteTask:
            todoDelete();
            break;
        case FormKeyAction::ToggleTask:
            todoSpace();
            break;
        case FormKeyAction::NextTab:
            nextNote();
            break;
        case FormKeyAction::PrevTab:
            previousNote();
            break;
        case FormKeyAction::NewNote:
            newNote();
            break;
        case FormKeyAction::QuickNote:
            createQuickNote();
            break;
        case FormKeyAction::RenameNote:
            renameCurrentNote();
            break;
        case FormKeyAction::Introduction:
            m_trayIcon->introductionAction()->trigger();
            break;
        case FormKeyAction::DeleteNote:
            m_deleteNoteAction->setEnabled(true);
            m_deleteNoteAction->trigger();
            break;
        case FormKeyAction::LockUnlock:
            m_lockUnlockAction->trigger();
            break;
        case FormKeyAction::NewReminder:
            m_newReminderAction->trigger();
            break;
        case FormKeyAction::ArrangeNotes:
            arrangeNotes();
            break;
        case FormKeyAction::SearchNotes:
            searchAllNotes();
            break;
        }
    }
    return !actions.isEmpty();
}

bool NotesWindow::trayIconVisible() const
{
    return m_trayIcon && m_trayIcon->isVisible();
}

void NotesWindow::watchForTrayHost(int graceMs)
{
    m_trayIcon->watchForTrayHost(graceMs);
}
