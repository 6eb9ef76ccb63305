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

    GPanel1 = new GradientPanel(this);
    GPanel1->setGeometry(1, 1, PanelWidth, PanelHeight);
    GPanel1->setHorizontal(false);
    Image1 = new QLabel(GPanel1);
    Image1->setGeometry(2, 1, 16, 16);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(true);
    Shape1 = new QWidget(GPanel1);
    Shape1->setGeometry(20, 0, 1, PanelHeight);
    Shape1->setAutoFillBackground(true);
    QPalette black = Shape1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Shape1->setPalette(black);
    Label1 = smallLabel(QStringLiteral("Quill"), GPanel1, QPoint(23, 0));
    Label2 = smallLabel(QStringLiteral("mere"), GPanel1, QPoint(35, 8));
    for (QWidget *w : { static_cast<QWidget *>(GPanel1), static_cast<QWidget *>(Label1),
             static_cast<QWidget *>(Label2), static_cast<QWidget *>(Image1) })
        w->installEventFilter(this);

    setIcon(quillmereIcon());
    applyColours();

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect desktop = screen ? screen->geometry() : workArea;
    const LaunchPanelSettings s
        = LaunchPanelSettings::read(settings, launchPanelFirstPlace(desktop, workArea, size()), size());
    moveSnapped(QPoint(s.XPos, s.YPos));
    keepReachable();
}

void LaunchPanel::setVisible(bool visible)
{
    if (visible && !m_labelsSized) {
        m_labelsSized = true;
        Label1->adjustSize();
        Label2->adjustSize();
    }
    QWidget::setVisible(visible);
}

void LaunchPanel::keepReachable()
{
    // The panel's own size is the usable part: it is small, and all of it
    // is its button.
    const QRect placed = keepOnScreen(pos(), size(), size(), screenWorkAreas());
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
    GPanel1->setColor1(m_look.gradientFrom);
    GPanel1->setColor2(m_look.gradientTo);
    GPanel1->setPlainColor(m_look.gradientTo);
    for (QLabel *l : { Label1, Label2 }) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, m_look.text);
        l->setPalette(lp);
    }
}

void LaunchPanel::setIcon(const QIcon &icon)
{
    Image1->setPixmap(icon.pixmap(16, 16));
}

void LaunchPanel::moveSnapped(QPoint topLeft)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        move(topLeft);
        return;
    }
    const QRect desktop = screen->geometry();
    move(snapLaunchPanel(topLeft, size(), screen->availableGeometry(), desktop.x() + desktop.width()));
}

bool LaunchPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    const QPoint global = me->globalPosition().toPoint();
    if (watched == Image1) {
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
        m_dragOffset = global - pos();
        return true;
    case QEvent::MouseMove:
        if (m_dragging)
            moveSnapped(global - m_dragOffset);
        return m_dragging;
    default:
        m_dragging = false;
        return true;
    }
}
