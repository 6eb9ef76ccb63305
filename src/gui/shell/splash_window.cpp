#include "gui/shell/splash_window.h"

#include "core/shell/fading.h"
#include "gui/shell/app_icon.h"
#include "platform/platform.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
constexpr QSize SplashSize(302, 87);
}

SplashWindow::SplashWindow(bool canAlpha)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::SplashScreen | Qt::WindowStaysOnTopHint)
    , m_canAlpha(canAlpha)
{
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QStringLiteral("Quillmere_Splash"));
    setWindowRole(QStringLiteral("splash"));
    setFixedSize(SplashSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    Timer1 = new QTimer(this);
    Timer1->setInterval(SplashHoldMs);
    connect(Timer1, &QTimer::timeout, this, &SplashWindow::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(SplashFadeIntervalMs);
    connect(Timer2, &QTimer::timeout, this, &SplashWindow::Timer2Timer);
}

void SplashWindow::FormCreate(bool wanted)
{
    if (!wanted) {
        endPhase();
        return;
    }
    QEventLoop loop;
    connect(this, &SplashWindow::splashPhaseEnded, &loop, &QEventLoop::quit);
    startSplash();
    if (!m_ended)
        loop.exec();
}

void SplashWindow::startSplash()
{
    m_opacity = 255;
    setWindowOpacity(1.0);
    show();
    Timer1->start();
}

void SplashWindow::Timer1Timer()
{
    Timer1->stop();
    if (m_canAlpha)
        Timer2->start();
    else
        endPhase();
}

void SplashWindow::Timer2Timer()
{
    const SplashTick t = splashFadeTick(m_opacity);
    if (t.end) {
        Timer2->stop();
        endPhase();
        return;
    }
    m_opacity = t.opacity;
    setWindowOpacity(m_opacity / 255.0);
    flushWindowSystem();
}

void SplashWindow::endPhase()
{
    if (m_ended)
        return;
    m_ended = true;
    close();
    emit splashPhaseEnded();
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, splashPicture(size()));
}
