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
class FormKeyPreview : public QObject
{
public:
    explicit FormKeyPreview(NotesWindow *form)
        : QObject(form)
        , m_form(form)
    {
        qApp->installEventFilter(this);
    }
    ~FormKeyPreview() override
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
        if (!w || w->window() != m_form)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Press press { event, key->key(), key->modifiers(), key->timestamp(), key->nativeScanCode() };
        if (press == m_last && m_lastReceiver && w->isAncestorOf(m_lastReceiver)) {
            m_lastReceiver = w;
            return false;
        }
        m_last = press;
        m_lastReceiver = w;
        return m_form->FormKeyDown(key->key(), key->modifiers());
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
    NotesWindow *m_form;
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
    HotKey = new GlobalHotKey(m_platform, this);
    HotKey->setEnabled(true);
    connect(HotKey, &GlobalHotKey::OnHotKey, m_visibility, &NotesVisibility::hotKeyPressed);

    // Putting the window away closes the find and replace dialogs.
    connect(m_visibility, &NotesVisibility::hiding, this, [this] {
        if (Commands)
            Commands->closeFindDialogs();
    });

    CoolTray = new TrayIcon(this, this, { ShowSidePanel1, Lock1, AlwaysonTop1, LockPosition1 });
    connect(CoolTray->closeAction(), &QAction::triggered, this, &QWidget::close);
    connect(CoolTray->importAction(), &QAction::triggered, this, &NotesWindow::Import1Click);
    CoolTray->preferencesAction()->setEnabled(true);
    connect(CoolTray->preferencesAction(), &QAction::triggered, this, &NotesWindow::Settings1Click);
    connect(CoolTray->exportAction(), &QAction::triggered, this, &NotesWindow::Export1Click);
    connect(CoolTray->searchAction(), &QAction::triggered, this, &NotesWindow::SearchallNotes1Click);
    CoolTray->introductionAction()->setEnabled(true);
    CoolTray->aboutAction()->setEnabled(true);
    CoolTray->supportAction()->setEnabled(true);
    connect(CoolTray->introductionAction(), &QAction::triggered, this, &NotesWindow::Help1Click);
    connect(CoolTray->aboutAction(), &QAction::triggered, this, &NotesWindow::About1Click);
    connect(CoolTray->supportAction(), &QAction::triggered, this, &NotesWindow::Donate1Click);
    connect(CoolTray, &TrayIcon::clicked, m_visibility, &NotesVisibility::trayClicked);
    connect(CoolTray->launchPanelAction(), &QAction::triggered, this, &NotesWindow::ShowLaunchPanel1Click);
    connect(CoolTray, &TrayIcon::trayMissing, this, &NotesWindow::trayMissing);
    connect(CoolTray, &TrayIcon::trayArrived, this, &NotesWindow::trayArrived);

    // Nothing of reminders is made here but this small object: Alarm.dat is
    // read by the first tick, the windows on first use.
    m_reminders = new ReminderCentre(
        m_programFolder, m_platform, this, [this]() -> const PreferencesState & { return preferences(); },
        systemClock(), this);
    CoolTray->newReminderAction()->setEnabled(true);
    CoolTray->manageRemindersAction()->setEnabled(true);
    connect(CoolTray->newReminderAction(), &QAction::triggered, this,
        [this] { m_reminders->newReminder(QString(), QString()); });
    connect(CoolTray->manageRemindersAction(), &QAction::triggered, m_reminders,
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

    new FormKeyPreview(this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &NotesWindow::Timer1Timer);
}

void NotesWindow::ShowNotes()
{
    m_visibility->showNotes();
}

void NotesWindow::HideNotes()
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
    HotKey->setKey(m_prefs->HotKey);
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
    return { c3(), c1(), c2(), toQColor(TabFontColor) };
}

void NotesWindow::setLaunchPanel(LaunchPanel *panel)
{
    m_launchPanel = panel;
    if (panel) {
        connect(panel, &LaunchPanel::iconClicked, this, &NotesWindow::toggleNotes);
        connect(panel, &LaunchPanel::menuRequested, this, [this](QPoint at) { CoolTray->menu()->popup(at); });
    }
    // The settings are read by now.
    CoolTray->launchPanelAction()->setChecked(LaunchPanelVisible);
    // Its shadow follows it from its first showing on.
    applyDropShadows();
    if (panel)
        panel->setVisible(LaunchPanelVisible);
}

LaunchPanel *NotesWindow::launchPanel() const
{
    return m_launchPanel;
}

void NotesWindow::applyTrayIconVisibility()
{
    CoolTray->setVisible(!(LaunchPanelVisible && preferences().HideSysIcon));
}

void NotesWindow::ShowLaunchPanel1Click()
{
    // The action has flipped its check mark already; the handler decides
    // from the state before the click.
    const bool wasChecked = !CoolTray->launchPanelAction()->isChecked();
    CoolTray->launchPanelAction()->setChecked(!wasChecked);
    LaunchPanelVisible = !wasChecked;
    m_panelForMissingTray = false;
    if (m_launchPanel)
        m_launchPanel->setVisible(LaunchPanelVisible);
    applyTrayIconVisibility();
    if (LaunchPanelVisible)
        UpdateTopMosts(true);
}

void NotesWindow::endSplashPhase()
{
    m_splashPhaseEnded = true;
    applyTrayIconVisibility();
    Timer1->start();
    if (m_showAfterSplash) {
        m_showAfterSplash = false;
        ShowNotes();
    }
}

void NotesWindow::secondCopyStarted()
{
    if (m_splashPhaseEnded)
        ShowNotes();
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

void NotesWindow::Timer1Timer()
{
    Timer1->stop();
    // The scheduler's first tick comes a moment after the tray is up.
    m_reminders->start(1000);
    // Notes on the desktop come back as they were left, then take their
    // place in the topmost layer.
    if (QFileInfo::exists(ftabsPath())) {
        const IniFile ftabs(ftabsPath());
        CreateFloatingTabs(ftabs.readString(FloatingListSection, FloatingListKey));
    }
    UpdateTopMosts(true);
    // A list of notes rebuilt at start-up is told once, when the tray is up.
    if (!m_store.openNotice().isEmpty())
        Prompts::show(this, QMessageBox::Warning, m_store.openNotice());
    // The Introduction once, after the first start. The flag is cleared
    // first: a program ended while the window is open does not show it again.
    if (FirstLaunch) {
        FirstLaunch = false;
        showFirstIntroduction();
    }
}

void NotesWindow::trayMissing()
{
    if (!m_launchPanel || m_launchPanel->isVisible())
        return;
    m_panelForMissingTray = true;
    m_launchPanel->show();
    UpdateTopMosts(true);
}

void NotesWindow::trayArrived()
{
    if (!m_panelForMissingTray)
        return;
    m_panelForMissingTray = false;
    if (m_launchPanel && !LaunchPanelVisible)
        m_launchPanel->hide();
}

bool NotesWindow::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    FormKeyState state;
    state.tabDragShown = QApplication::overrideCursor() != nullptr;
    state.taskReady = toDoPanelVisible() && ToDoList->taskReady();
    state.noteLocked = lockedBannerVisible();
    state.noteCount = m_store.count();
    const QList<FormKeyAction> actions = formKeyActions(key, modifiers, state);
    for (FormKeyAction action : actions) {
        switch (action) {
        case FormKeyAction::DisarmTabDrag:
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            TabDragArmed = false;
            break;
        case FormKeyAction::HideNotes:
            HideNotes();
            break;
        case FormKeyAction::DeleteTask:
            todoDelete();
            break;
        case FormKeyAction::ToggleTask:
            todoSpace();
            break;
        case FormKeyAction::NextTab:
            NextTab();
            break;
        case FormKeyAction::PrevTab:
            PrevTab();
            break;
        case FormKeyAction::NewNote:
            NewTab1Click();
            break;
        case FormKeyAction::QuickNote:
            CreateanewNote1Click();
            break;
        case FormKeyAction::RenameNote:
            RenameTab1Click();
            break;
        case FormKeyAction::Introduction:
            CoolTray->introductionAction()->trigger();
            break;
        case FormKeyAction::DeleteNote:
            DeleteTab1->setEnabled(true);
            DeleteTab1->trigger();
            break;
        case FormKeyAction::LockUnlock:
            LockUnlockTab1->trigger();
            break;
        case FormKeyAction::NewReminder:
            AttachanalarmtothisTab1->trigger();
            break;
        case FormKeyAction::ArrangeNotes:
            ArangeTabs1Click();
            break;
        case FormKeyAction::SearchNotes:
            SearchallNotes1Click();
            break;
        }
    }
    return !actions.isEmpty();
}

bool NotesWindow::trayIconVisible() const
{
    return CoolTray && CoolTray->isVisible();
}

void NotesWindow::watchForTrayHost(int graceMs)
{
    CoolTray->watchForTrayHost(graceMs);
}
