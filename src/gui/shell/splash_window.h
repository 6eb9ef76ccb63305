#pragma once

#include <QWidget>

class QTimer;

// The splash: a picture shown for two seconds at start-up, then faded out in
// 17 steps of 15. Its end is where start-up goes on: splashPhaseEnded is
// emitted exactly once, also when no splash is wanted.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    // canAlpha: the window system can show translucent windows; without it
    // the splash closes after its two seconds without fading.
    explicit SplashWindow(bool canAlpha);

    // With a splash wanted, shows it and waits until the splash
    // phase ends; otherwise ends the phase at once.
    void runSplashPhase(bool wanted);
    // Shows the splash and starts its timers without waiting (tests tick the
    // timers by hand).
    void startSplash();

    // The two seconds are over: the fade starts (or the phase ends).
    void holdEnded();
    // One step of the fade out; the last ends the phase.
    void fadeStep();
    int opacity() const { return m_opacity; }
    bool phaseEnded() const { return m_ended; }

    QTimer *holdTimer() const { return m_holdTimer; }
    QTimer *fadeTimer() const { return m_fadeTimer; }

signals:
    void splashPhaseEnded();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void endPhase();

    bool m_canAlpha;
    int m_opacity = 255;
    bool m_ended = false;
    QTimer *m_holdTimer; // the two seconds the splash stands
    QTimer *m_fadeTimer; // one step of the fade out
};
