#include "gui/shell/notes_visibility.h"

#include "core/settings/preferences_state.h"
#include "core/shell/fading.h"
#include "core/time/clock.h"
#include "gui/editor/note_editor.h"
#include "gui/shell/notes_window_view.h"
#include "platform/platform.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// A tray click this soon after switching away hid the window belongs to the
// same gesture.
constexpr qint64 ClickAfterSwitchMs = 400;
} // namespace

NotesVisibility::NotesVisibility(NotesWindowView *view, Platform *platform, Clock &clock)
    : QObject(view->notesWidget())
    , m_view(view)
    , m_form(view->notesWidget())
    , m_platform(platform)
    , m_clock(&clock)
{
    const auto timer = [this](int interval, void (NotesVisibility::*slot)()) {
        auto *t = new QTimer(this);
        t->setInterval(interval);
        t->setTimerType(Qt::PreciseTimer);
        connect(t, &QTimer::timeout, this, slot);
        return t;
    };
    Timer2 = timer(FadeIntervalMs, &NotesVisibility::Timer2Timer);
    Timer3 = timer(FadeIntervalMs, &NotesVisibility::Timer3Timer);
    Timer5 = timer(HotSpotIntervalMs, &NotesVisibility::Timer5Timer);
    Timer6 = timer(TrimIntervalMs, &NotesVisibility::Timer6Timer);
    pointerPos = [] { return QCursor::pos(); };

    m_form->installEventFilter(this);
    // A window that makes its editor later installs this filter on it then.
    if (NoteEditor *editor = m_view->noteEditor())
        editor->installEventFilter(this);
    m_appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        if (active == m_appActive)
            return;
        m_appActive = active;
        if (active)
            ApplicationEvents1Activate();
        else
            ApplicationEvents1Deactivate();
    });
    hotSpotChanged();
    Timer6->start();
}

void NotesVisibility::hotSpotChanged()
{
    // Each tick asks the window system for the pointer: no ticks while
    // nobody rests on an edge.
    if (m_view->preferences().HotSpotEnabled)
        Timer5->start();
    else
        Timer5->stop();
}

void NotesVisibility::setOpacity(int alpha)
{
    m_form->setWindowOpacity(alpha / 255.0);
    flushWindowSystem();
}

void NotesVisibility::keepAboveWhileFading(bool on)
{
    if (m_platform && !m_view->alwaysOnTop())
        m_platform->setTopmost(m_form->windowHandle(), on);
}

void NotesVisibility::ShowNotes()
{
    const PreferencesState &prefs = m_view->preferences();
    if (m_form->isMinimized())
        m_form->showNormal();
    if (!m_form->isVisible() && prefs.fades())
        setOpacity(FadeAlpha); // the fade starts from where it stands
    m_form->show();
    // While a modal dialog is open the window comes up under it: nothing
    // rises above the dialog or takes its focus. The dialog's end puts the
    // topmost windows back.
    const bool onTop = !ModalScope::isOpen();
    if (onTop) {
        m_form->raise();
        // Only a mapped window takes the "above" state on X11.
        if (m_platform)
            m_platform->setTopmost(m_form->windowHandle(), m_view->alwaysOnTop());
        m_view->keepLaunchPanelAbove();
        m_form->activateWindow();
    }
    if (prefs.fades()) {
        Timer2->start();
        Timer3->stop();
    } else {
        setOpacity(prefs.targetOpacity());
    }
    if (!onTop) {
        ModalScope::keepDialogOnTop();
        return;
    }
    m_form->activateWindow();
    ForceForegroundWindow();
    NoteEditor *editor = m_view->noteEditor();
    if (editor && !editor->isHidden() && m_form->isVisible())
        editor->setFocus();
}

void NotesVisibility::hideWindow()
{
    m_form->hide();
    if (NoteEditor *editor = m_view->noteEditor(); editor && editor->isModified())
        m_view->saveCurrentNote();
}

void NotesVisibility::HideNotes()
{
    keepAboveWhileFading(true);
    emit hiding();
    // A hide while fading in is dropped: the window stays shown.
    if (!Timer2->isActive()) {
        if (m_view->preferences().fades()) {
            Timer3->start();
            Timer2->stop();
        } else {
            hideWindow();
        }
    }
    startTrim();
}

void NotesVisibility::toggleNotes()
{
    if (m_form->isVisible())
        HideNotes();
    else
        ShowNotes();
}

void NotesVisibility::CoolTrayMouseDown()
{
    if (!m_view->trayEnabled())
        return;
    if (m_form->isVisible()) {
        HideNotes();
        return;
    }
    if (m_hiddenBySwitchAt >= 0 && m_clock->nowMs() - m_hiddenBySwitchAt < ClickAfterSwitchMs)
        return;
    ShowNotes();
}

void NotesVisibility::HotKeyHotKey()
{
    if (m_view->trayEnabled() && m_view->trayIconVisible())
        toggleNotes();
}

void NotesVisibility::Timer2Timer()
{
    const FadeInTick t = fadeInTick(FadeAlpha, m_view->preferences().targetOpacity());
    FadeAlpha = t.alpha;
    if (t.stop)
        Timer2->stop();
    setOpacity(FadeAlpha);
}

void NotesVisibility::Timer3Timer()
{
    keepAboveWhileFading(true);
    const FadeOutTick t = fadeOutTick(FadeAlpha);
    if (t.hide) {
        Timer3->stop();
        hideWindow();
    }
    FadeAlpha = t.alpha;
    setOpacity(FadeAlpha);
    if (FadeAlpha == 0)
        keepAboveWhileFading(false);
}

void NotesVisibility::Timer5Timer()
{
    const PreferencesState &prefs = m_view->preferences();
    if (!prefs.HotSpotEnabled)
        return;
    const QPoint pointer = pointerPos();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const bool onEdge = pointerOnEdge(pointer, screen->geometry(), prefs.HotSpotSide);
    if (m_hotSpot.tick(onEdge, prefs.HotSpotDelay))
        ShowNotes();
}

void NotesVisibility::Timer6Timer()
{
    if (m_trim.tick() == TrimCounter::Tick::Trim)
        ClearMem();
    else
        Timer6->stop();
}

void NotesVisibility::ClearMem()
{
    ++m_trims;
    if (m_platform)
        m_platform->trimWorkingSet();
}

void NotesVisibility::startTrim()
{
    if (!Timer6->isActive())
        Timer6->start();
}

bool NotesVisibility::ForceForegroundWindow()
{
    if (!m_form->isVisible())
        return false;
    if (m_form->isMinimized())
        m_form->showNormal();
    if (m_form->isActiveWindow())
        return true;
    m_form->raise();
    m_form->activateWindow();
    return m_platform && m_platform->forceForeground(m_form->windowHandle());
}

void NotesVisibility::ApplicationEvents1Activate()
{
    startTrim();
}

void NotesVisibility::ApplicationEvents1Deactivate()
{
    if (!m_view->stayVisible()) {
        if (m_view->trayEnabled()) {
            if (m_form->isVisible())
                m_hiddenBySwitchAt = m_clock->nowMs();
            HideNotes();
        }
        startTrim();
    }
    if (FormIsActive)
        FormDeactivate();
    emit applicationDeactivated();
}

void NotesVisibility::FormActivate()
{
    FormIsActive = true;
    startTrim();
}

void NotesVisibility::FormDeactivate()
{
    FormIsActive = false;
    m_view->saveCurrentNote();
    startTrim();
}

bool NotesVisibility::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form) {
        if (event->type() == QEvent::WindowActivate)
            FormActivate();
        else if (event->type() == QEvent::WindowDeactivate && FormIsActive)
            FormDeactivate();
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        startTrim();
    }
    return QObject::eventFilter(watched, event);
}
