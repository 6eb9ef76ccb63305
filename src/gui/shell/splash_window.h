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

    // Creation: with a splash wanted, shows it and waits until the splash
    // phase ends; otherwise ends the phase at once.
    void FormCreate(bool wanted);
    // Shows the splash and starts its timers without waiting (tests tick the
    // timers by hand).
    void startSplash();

    void Timer1Timer();
    void Timer2Timer();
    int opacity() const { return m_opacity; }
    bool phaseEnded() const { return m_ended; }

    QTimer *Timer1;
    QTimer *Timer2;

signals:
    void splashPhaseEnded();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void endPhase();

    bool m_canAlpha;
    int m_opacity = 255;
    bool m_ended = false;
};
