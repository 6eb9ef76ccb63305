/*
 * Shows a frameless, always-on-top splash centred on the primary screen. startSplash shows it
 * opaque and starts the hold timer, and holdEnded then starts the fade timer, or ends the phase
 * when translucency is unavailable. Each fadeStep takes the next opacity from splashFadeTick until
 * that reports the end. endPhase is guarded by m_ended, so the close and splashPhaseEnded happen
 * once.
 */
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
    m_holdTimer = new QTimer(this);
    m_holdTimer->setInterval(SplashHoldMs);
    connect(m_holdTimer, &QTimer::timeout, this, &SplashWindow::holdEnded);
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setInterval(SplashFadeIntervalMs);
    connect(m_fadeTimer, &QTimer::timeout, this, &SplashWindow::fadeStep);
}

void SplashWindow::runSplashPhase(bool wanted)
{
    if (!wanted) {
        endPhase();
        return;
    }
    QEventLoop loop;
    connect(this, &SplashWindow::splashPhaseEnded, &loop, &QEventLoop::quit);
    startSplash();
    // If the phase has already ended, exec is skipped, because no later splashPhaseEnded would
    // come to quit the loop.
    if (!m_ended)
        loop.exec();
}

void SplashWindow::startSplash()
{
    m_opacity = 255;
    setWindowOpacity(1.0);
    show();
    m_holdTimer->start();
}

void SplashWindow::holdEnded()
{
    m_holdTimer->stop();
    if (m_canAlpha)
        m_fadeTimer->start();
    else
        endPhase();
}

void SplashWindow::fadeStep()
{
    const SplashTick t = splashFadeTick(m_opacity);
    if (t.end) {
        m_fadeTimer->stop();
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
