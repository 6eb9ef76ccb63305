#include "gui/common/drop_shadow.h"

#include "core/shell/shadow_geometry.h"
#include "platform/platform.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

// The window that draws the shadow: only the margin around the shaded
// window belongs to it (its shape), and the mouse goes through it.
class DropShadow::ShadowWindow : public QWidget
{
public:
    ShadowWindow()
        : QWidget(nullptr,
            Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
                | Qt::NoDropShadowWindowHint)
    {
        setObjectName(QStringLiteral("DropShadowWindow"));
        setWindowRole(QStringLiteral("drop-shadow"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    // Once the native window exists: watches its first exposure.
    void watchExposure() { windowHandle()->installEventFilter(this); }

    // Goes around a window of this global geometry.
    void surround(const QRect &window)
    {
        if (window.size() != m_shaded) {
            m_shaded = window.size();
            draw();
        }
        setGeometry(shadowRectAround(window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == windowHandle() && event->type() == QEvent::Expose && !m_inputRegionResent
            && windowHandle()->isExposed()) {
            m_inputRegionResent = true;
            // A window manager that frames the shadow may read its empty
            // input region only from a change (openbox does): until then its
            // frame would take the clicks meant for the windows below. The
            // region is sent again now that the window is managed.
            QWindow *w = windowHandle();
            const Qt::WindowFlags flags = w->flags();
            w->setFlags(flags & ~Qt::WindowTransparentForInput);
            w->setFlags(flags);
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_image);
    }

private:
    void draw()
    {
        const QRect all(QPoint(0, 0), shadowRectAround(QRect(QPoint(0, 0), m_shaded)).size());
        const QRect shaded = windowRectInShadow(m_shaded);
        m_image = QImage(all.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        for (int y = 0; y < all.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
            const bool besideWindow = y >= shaded.top() && y <= shaded.bottom();
            for (int x = 0; x < all.width(); ++x) {
                // The rows beside the window: only the margins, not the
                // (transparent) width of the window.
                if (besideWindow && x == shaded.left()) {
                    x = shaded.right();
                    continue;
                }
                // Black, so premultiplying leaves only the alpha.
                if (const int a = shadowAlphaAt(QPoint(x, y), m_shaded))
                    line[x] = qRgba(0, 0, 0, a);
            }
        }
        // The shape keeps the window itself uncovered even where nothing
        // composites (a compositor that quits while the shadow is shown).
        setMask(QRegion(all) - QRegion(shaded));
        update();
    }

    QSize m_shaded;
    QImage m_image;
    bool m_inputRegionResent = false;
};

DropShadow::DropShadow(QWidget *window, Platform *platform)
    : QObject(window)
    , m_window(window)
    , m_platform(platform)
{
    setObjectName(QStringLiteral("DropShadow"));
    window->installEventFilter(this);
}

DropShadow::~DropShadow() = default;

void DropShadow::apply(QWidget *window, Platform *platform, bool on)
{
    if (!window)
        return;
    DropShadow *shadow = of(window);
    if (!shadow) {
        if (!on)
            return;
        shadow = new DropShadow(window, platform);
    }
    shadow->setWanted(on);
}

DropShadow *DropShadow::of(const QWidget *window)
{
    return window ? window->findChild<DropShadow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *DropShadow::shadowWindow() const
{
    return m_shadow.get();
}

void DropShadow::setWanted(bool on)
{
    if (on == m_wanted)
        return;
    m_wanted = on;
    if (on && m_window->isVisible())
        checkCompositor();
    follow();
}

void DropShadow::checkCompositor()
{
    m_compositing = m_platform && m_platform->canAlpha();
}

bool DropShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        if (m_wanted) {
            // A compositor comes and goes: asked at every showing.
            checkCompositor();
            // The window is mapped after this event: the shadow follows it
            // then, so that the window manager knows whose it is.
            QMetaObject::invokeMethod(this, &DropShadow::follow, Qt::QueuedConnection);
        }
        break;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (m_shadow)
            follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DropShadow::follow()
{
    if (!m_wanted || !m_compositing || !m_window->isVisible() || m_window->isMinimized()) {
        // Nothing is kept while hidden: made again at the next showing.
        m_shadow.reset();
        return;
    }
    if (!m_shadow) {
        m_shadow = std::make_unique<ShadowWindow>();
        m_shadow->winId();
        m_shadow->watchExposure();
        if (QWindow *shaded = m_window->windowHandle()) {
            // Kept above the shaded window by the window manager, and
            // raised and lowered with it.
            m_shadow->windowHandle()->setTransientParent(shaded);
            // As faint as the window, through its fades too.
            ShadowWindow *s = m_shadow.get();
            connect(
                shaded, &QWindow::opacityChanged, s, [s](qreal opacity) { s->setWindowOpacity(opacity); });
        }
    }
    m_shadow->setWindowOpacity(m_window->windowOpacity());
    m_shadow->surround(m_window->geometry());
    if (m_shadow->isHidden())
        m_shadow->show();
}
