/*
 * Decides when the notes window is shown, faded and hidden. showNotes and hideNotes either set the
 * opacity at once or start a fade timer, whose steps move the shared m_fadeAlpha through
 * fadeInTick and fadeOutTick, so a new fade resumes where the last one stopped. Qt's application
 * state signal and an event filter on the form and editor track activation: losing it saves the
 * current note, may hide the window and restarts the trim timer. A hot-spot timer polls the
 * pointer against a primary-screen edge.
 */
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

// The notes widget is the parent, so this object and its timers go with the window.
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
    m_fadeInTimer = timer(FadeIntervalMs, &NotesVisibility::fadeInStep);
    m_fadeOutTimer = timer(FadeIntervalMs, &NotesVisibility::fadeOutStep);
    m_hotSpotTimer = timer(HotSpotIntervalMs, &NotesVisibility::hotSpotStep);
    m_trimTimer = timer(TrimIntervalMs, &NotesVisibility::trimStep);
    pointerPos = [] { return QCursor::pos(); };

    m_form->installEventFilter(this);
    // A window that makes its editor later installs this filter on it then.
    if (NoteEditor *editor = m_view->noteEditor())
        editor->installEventFilter(this);
    // Seeded from the current state so the first signal is compared against the real state.
    m_appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        // Qt also reports hidden and suspended states; only a move across the active line calls a
        // handler, so going from inactive to hidden does nothing.
        if (active == m_appActive)
            return;
        m_appActive = active;
        if (active)
            appActivated();
        else
            appDeactivated();
    });
    hotSpotChanged();
    m_trimTimer->start();
}

void NotesVisibility::hotSpotChanged()
{
    // Each tick asks the window system for the pointer: no ticks while
    // nobody rests on an edge.
    if (m_view->preferences().HotSpotEnabled)
        m_hotSpotTimer->start();
    else
        m_hotSpotTimer->stop();
}

void NotesVisibility::setOpacity(int alpha)
{
    // Maps 0..255 to Qt's 0.0..1.0: 128 becomes about 0.502.
    m_form->setWindowOpacity(alpha / 255.0);
    flushWindowSystem();
}

void NotesVisibility::keepAboveWhileFading(bool on)
{
    // Skipped when the window is always on top, because clearing the state after a fade would then
    // also drop that setting.
    if (m_platform && !m_view->alwaysOnTop())
        m_platform->setTopmost(m_form->windowHandle(), on);
}

void NotesVisibility::showNotes()
{
    const PreferencesState &prefs = m_view->preferences();
    if (m_form->isMinimized())
        m_form->showNormal();
    if (!m_form->isVisible() && prefs.fades())
        setOpacity(m_fadeAlpha); // the fade starts from where it stands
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
    // Starting the fade in stops a running fade out, so a show in the middle of one reverses it
    // from the current alpha.
    if (prefs.fades()) {
        m_fadeInTimer->start();
        m_fadeOutTimer->stop();
    } else {
        setOpacity(prefs.targetOpacity());
    }
    // Under a modal dialog the window is neither activated nor given the focus.
    if (!onTop) {
        ModalScope::keepDialogOnTop();
        return;
    }
    m_form->activateWindow();
    forceForeground();
    NoteEditor *editor = m_view->noteEditor();
    // Focus goes to the editor only when it exists, is not hidden, and the window is visible.
    if (editor && !editor->isHidden() && m_form->isVisible())
        editor->setFocus();
}

void NotesVisibility::hideWindow()
{
    m_form->hide();
    if (NoteEditor *editor = m_view->noteEditor(); editor && editor->isModified())
        m_view->saveCurrentNote();
}

void NotesVisibility::hideNotes()
{
    // The window is kept above others while it fades out; fadeOutStep drops this once alpha
    // reaches 0.
    keepAboveWhileFading(true);
    emit hiding();
    // A hide while fading in is dropped: the window stays shown.
    if (!m_fadeInTimer->isActive()) {
        if (m_view->preferences().fades()) {
            m_fadeOutTimer->start();
            m_fadeInTimer->stop();
        } else {
            hideWindow();
        }
    }
    startTrim();
}

void NotesVisibility::toggleNotes()
{
    if (m_form->isVisible())
        hideNotes();
    else
        showNotes();
}

void NotesVisibility::trayClicked()
{
    if (!m_view->trayEnabled())
        return;
    if (m_form->isVisible()) {
        hideNotes();
        return;
    }
    // Example: hidden by a switch at 10000 ms, a tray click at 10300 ms is 300 < 400 and is
    // ignored; one at 10500 ms shows the window. -1 means no such hide has happened yet.
    if (m_hiddenBySwitchAt >= 0 && m_clock->nowMs() - m_hiddenBySwitchAt < ClickAfterSwitchMs)
        return;
    showNotes();
}

void NotesVisibility::hotKeyPressed()
{
    if (m_view->trayEnabled() && m_view->trayIconVisible())
        toggleNotes();
}

void NotesVisibility::fadeInStep()
{
    const FadeInTick t = fadeInTick(m_fadeAlpha, m_view->preferences().targetOpacity());
    m_fadeAlpha = t.alpha;
    if (t.stop)
        m_fadeInTimer->stop();
    // The opacity is set on the stopping tick too, so the final value lands.
    setOpacity(m_fadeAlpha);
}

void NotesVisibility::fadeOutStep()
{
    keepAboveWhileFading(true);
    const FadeOutTick t = fadeOutTick(m_fadeAlpha);
    // The window hides on the tick that says so, before the new alpha is applied.
    if (t.hide) {
        m_fadeOutTimer->stop();
        hideWindow();
    }
    m_fadeAlpha = t.alpha;
    setOpacity(m_fadeAlpha);
    if (m_fadeAlpha == 0)
        keepAboveWhileFading(false);
}

void NotesVisibility::hotSpotStep()
{
    const PreferencesState &prefs = m_view->preferences();
    if (!prefs.HotSpotEnabled)
        return;
    const QPoint pointer = pointerPos();
    // Only the primary screen's full geometry is tested; with no screen the tick does nothing.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const bool onEdge = pointerOnEdge(pointer, screen->geometry(), prefs.HotSpotSide);
    if (m_hotSpot.tick(onEdge, prefs.HotSpotDelay))
        showNotes();
}

void NotesVisibility::trimStep()
{
    // Any answer but Trim stops the timer until startTrim restarts it.
    if (m_trim.tick() == TrimCounter::Tick::Trim)
        trimWorkingSet();
    else
        m_trimTimer->stop();
}

void NotesVisibility::trimWorkingSet()
{
    ++m_trims;
    if (m_platform)
        m_platform->trimWorkingSet();
}

void NotesVisibility::startTrim()
{
    if (!m_trimTimer->isActive())
        m_trimTimer->start();
}

bool NotesVisibility::forceForeground()
{
    if (!m_form->isVisible())
        return false;
    if (m_form->isMinimized())
        m_form->showNormal();
    // An already active window needs nothing more and counts as success; otherwise the result is
    // false without a platform.
    if (m_form->isActiveWindow())
        return true;
    m_form->raise();
    m_form->activateWindow();
    return m_platform && m_platform->forceForeground(m_form->windowHandle());
}

void NotesVisibility::appActivated()
{
    startTrim();
}

void NotesVisibility::appDeactivated()
{
    if (!m_view->stayVisible()) {
        if (m_view->trayEnabled()) {
            // The time is recorded only when the switch really hid a visible window; trayClicked
            // reads it.
            if (m_form->isVisible())
                m_hiddenBySwitchAt = m_clock->nowMs();
            hideNotes();
        }
        startTrim();
    }
    // A deactivation the form's filter has not handled yet is handled here; m_windowActive keeps
    // the note from being saved twice.
    if (m_windowActive)
        windowDeactivated();
    emit applicationDeactivated();
}

void NotesVisibility::windowActivated()
{
    m_windowActive = true;
    startTrim();
}

void NotesVisibility::windowDeactivated()
{
    m_windowActive = false;
    m_view->saveCurrentNote();
    startTrim();
}

bool NotesVisibility::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form) {
        if (event->type() == QEvent::WindowActivate)
            windowActivated();
        else if (event->type() == QEvent::WindowDeactivate && m_windowActive)
            windowDeactivated();
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        startTrim();
    }
    return QObject::eventFilter(watched, event);
}
