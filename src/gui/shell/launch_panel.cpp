/*
 * Runs a small frameless, always-on-top tool window that never takes focus. It holds a gradient
 * with the icon, a black divider and two short labels. A press on the icon emits iconClicked or
 * menuRequested. A press anywhere else starts a drag, and each move is passed through
 * snapLaunchPanel against the primary screen. The first position comes from the settings, with
 * launchPanelFirstPlace as the default, and settings() returns the current position for saving.
 */
#include "gui/shell/launch_panel.h"

#include "core/shell/launch_panel_snap.h"
#include "core/shell/on_screen.h"
#include "gui/common/colours.h"
#include "gui/common/screens.h"
#include "gui/controls/gradient_panel.h"
#include "gui/shell/app_icon.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

namespace {
// Size of the gradient area. The widget is 2 pixels larger each way, so the frame colour filling
// it shows as a 1-pixel border.
constexpr int PanelWidth = 52;
constexpr int PanelHeight = 18;

QLabel *smallLabel(const QString &text, QWidget *parent, QPoint at)
{
    auto *l = new QLabel(text, parent);
    // "Small Fonts" where it exists; elsewhere a narrow stand-in that fits.
    QFont f(QStringLiteral("Small Fonts"));
    f.setPixelSize(8);
    f.setStretch(QFont::Condensed);
    l->setFont(f);
    l->move(at);
    return l;
}
} // namespace

LaunchPanel::LaunchPanel(const Look &look, const IniFile &settings)
    : QWidget(
        nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_look(look)
{
    setObjectName(QStringLiteral("LaunchPanel"));
    setWindowTitle(QStringLiteral("Quillmere Launch Panel"));
    setWindowRole(QStringLiteral("launch-panel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(PanelWidth + 2, PanelHeight + 2);

    m_background = new GradientPanel(this);
    m_background->setGeometry(1, 1, PanelWidth, PanelHeight);
    m_background->setHorizontal(false);
    m_iconLabel = new QLabel(m_background);
    m_iconLabel->setGeometry(2, 1, 16, 16);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_iconLabel->setScaledContents(true);
    m_divider = new QWidget(m_background);
    m_divider->setGeometry(20, 0, 1, PanelHeight);
    m_divider->setAutoFillBackground(true);
    QPalette black = m_divider->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_divider->setPalette(black);
    m_upperLabel = smallLabel(QStringLiteral("Quill"), m_background, QPoint(23, 0));
    m_lowerLabel = smallLabel(QStringLiteral("mere"), m_background, QPoint(35, 8));
    for (QWidget *w : { static_cast<QWidget *>(m_background), static_cast<QWidget *>(m_upperLabel),
             static_cast<QWidget *>(m_lowerLabel), static_cast<QWidget *>(m_iconLabel) })
        w->installEventFilter(this);

    setIcon(quillmereIcon());
    applyColours();

    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024×768 area stands in for both the work area and the desktop.
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect desktop = screen ? screen->geometry() : workArea;
    const LaunchPanelSettings s
        = LaunchPanelSettings::read(settings, launchPanelFirstPlace(desktop, workArea, size()), size());
    moveSnapped(QPoint(s.XPos, s.YPos));
    // Snapping alone can leave the panel off every screen, so it is then pulled onto a work area.
    keepReachable();
}

void LaunchPanel::setVisible(bool visible)
{
    // The labels are sized to their text only on the first show; later shows keep that size.
    if (visible && !m_labelsSized) {
        m_labelsSized = true;
        m_upperLabel->adjustSize();
        m_lowerLabel->adjustSize();
    }
    QWidget::setVisible(visible);
}

void LaunchPanel::keepReachable()
{
    // The panel's own size is the usable part: it is small, and all of it
    // is its button.
    const QRect placed = keepOnScreen(pos(), size(), size(), screenWorkAreas());
    // Moves only when keepOnScreen returned a different place.
    if (placed.topLeft() != pos())
        move(placed.topLeft());
}

LaunchPanelSettings LaunchPanel::settings() const
{
    return { x(), y() };
}

void LaunchPanel::setLook(const Look &look)
{
    m_look = look;
    applyColours();
}

void LaunchPanel::applyColours()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, m_look.frame);
    setPalette(p);
    setAutoFillBackground(true);
    m_background->setColor1(m_look.gradientFrom);
    m_background->setColor2(m_look.gradientTo);
    // Uses the gradient's end colour as the panel's plain colour as well.
    m_background->setPlainColor(m_look.gradientTo);
    for (QLabel *l : { m_upperLabel, m_lowerLabel }) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, m_look.text);
        l->setPalette(lp);
    }
}

void LaunchPanel::setIcon(const QIcon &icon)
{
    // A 16×16 pixmap, the same size as the icon label's geometry.
    m_iconLabel->setPixmap(icon.pixmap(16, 16));
}

void LaunchPanel::moveSnapped(QPoint topLeft)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen there is nothing to snap against, so the point is used as it is.
    if (!screen) {
        move(topLeft);
        return;
    }
    const QRect desktop = screen->geometry();
    // The desktop's right edge is passed as x plus width.
    move(snapLaunchPanel(topLeft, size(), screen->availableGeometry(), desktop.x() + desktop.width()));
}

bool LaunchPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    const QPoint global = me->globalPosition().toPoint();
    // The icon label consumes every press, move and release, so the panel can never be dragged by
    // its icon. A left press emits iconClicked, and a right press emits the menu request at the
    // cursor.
    if (watched == m_iconLabel) {
        if (type == QEvent::MouseButtonPress) {
            if (me->buttons() & Qt::LeftButton)
                emit iconClicked();
            else if (me->button() == Qt::RightButton)
                emit menuRequested(global);
        }
        return true;
    }
    // The gradient and the labels move the panel, with any button.
    switch (type) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        // Keeps the cursor's offset from the panel's corner, so the panel does not jump. For a
        // panel at (100,50) pressed at (110,58), the offset is (10,8), and a cursor at (300,200)
        // asks for (290,192) before snapping.
        m_dragOffset = global - pos();
        return true;
    case QEvent::MouseMove:
        if (m_dragging)
            moveSnapped(global - m_dragOffset);
        // Moves without a drag are not consumed.
        return m_dragging;
    default:
        // A release ends the drag.
        m_dragging = false;
        return true;
    }
}
