#pragma once

#include "core/shell/hot_spot.h"
#include "core/shell/trim_counter.h"

#include <QObject>
#include <QPoint>

#include <functional>

class Clock;
class Platform;
class QTimer;
class NotesWindowView;
class QWidget;

// Calls the notes window up and puts it away, with the fades; the hot spot,
// the rules of activation and deactivation, the tray icon's and the hot
// key's toggle, and the working-set trim timer. Every timer's step is
// public, so tests tick it by hand.
class NotesVisibility : public QObject
{
    Q_OBJECT
public:
    NotesVisibility(NotesWindowView *view, Platform *platform, Clock &clock);
    void setClock(Clock &clock) { m_clock = &clock; }

    void showNotes();
    void hideNotes();
    // Left click on the tray icon or the launch panel's icon.
    void toggleNotes();
    // A click on the tray icon while the tray is enabled. A click that comes
    // right after switching away hid the window does not bring it straight
    // back: on some desktops the click itself switches away first.
    void trayClicked();
    void hotKeyPressed();

    void fadeInStep();
    void fadeOutStep();
    // The hot spot's timer runs only while the hot spot is on; called
    // whenever the preferences change.
    void hotSpotChanged();
    void hotSpotStep();
    void trimStep();
    void trimWorkingSet();
    // Starts the trim timer unless it runs.
    void startTrim();
    bool forceForeground();

    void appActivated();
    void appDeactivated();
    void windowActivated();
    void windowDeactivated();

    // The window's opacity, 0..255.
    void setOpacity(int alpha);

    // Where the fades stand, 0..255; a fade in starts from here.
    int fadeAlpha() const { return m_fadeAlpha; }
    void setFadeAlpha(int alpha) { m_fadeAlpha = alpha; }
    bool windowActive() const { return m_windowActive; }
    QTimer *fadeInTimer() const { return m_fadeInTimer; }
    QTimer *fadeOutTimer() const { return m_fadeOutTimer; }
    QTimer *hotSpotTimer() const { return m_hotSpotTimer; }
    QTimer *trimTimer() const { return m_trimTimer; }
    // Where the pointer is; tests put it where they want.
    std::function<QPoint()> pointerPos;

    int hotSpotCount() const { return m_hotSpot.count(); }
    int trimCount() const { return m_trim.count(); }
    int trims() const { return m_trims; }

signals:
    // The window is being put away: the find and replace dialogs close.
    void hiding();
    // Another application became active: floating notes save their edits.
    void applicationDeactivated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideWindow();
    void keepAboveWhileFading(bool on);

    NotesWindowView *m_view;
    QWidget *m_form; // the notes window itself
    Platform *m_platform;
    Clock *m_clock;
    HotSpotCounter m_hotSpot;
    TrimCounter m_trim;
    int m_trims = 0;
    qint64 m_hiddenBySwitchAt = -1;
    bool m_appActive = false;
    int m_fadeAlpha = 0;
    bool m_windowActive = false;
    QTimer *m_fadeInTimer;
    QTimer *m_fadeOutTimer;
    QTimer *m_hotSpotTimer;
    QTimer *m_trimTimer;
};
