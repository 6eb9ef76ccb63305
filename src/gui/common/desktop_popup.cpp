/*
 * Shows a frameless, always-on-top notification window that does not take focus. Callers set the
 * header, body, optional menu, close button, lifetime and fading, then call popUp. popUp sizes the
 * window from its header, appends it to a shared oldest-first list and restacks every shown pop-up
 * in its corner of the work area. The fade timer steps the opacity in or out, and the life timer
 * calls dismiss, which fades the window out before closing it. closeEvent removes the pop-up from
 * the list, restacks the rest and emits finished once; WA_DeleteOnClose then deletes it.
 */
#include "gui/common/desktop_popup.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// 20 steps of 10 ms give a fade of about 200 ms in each direction.
constexpr int FadeSteps = 20;
constexpr int FadeStepMs = 10;
// The pixel gap kept between stacked pop-ups and between a pop-up and the edges of the work area.
constexpr int Gap = 4;
const QColor Cream(0xFF, 0xFB, 0xE6);

// The pop-ups on screen, oldest first: the stacking order.
QList<QPointer<DesktopPopup>> &shownPopups()
{
    // The list holds QPointers, so a pop-up deleted without passing through closeEvent leaves a
    // null entry, which restack skips.
    static QList<QPointer<DesktopPopup>> list;
    return list;
}

enum class Corner
{
    TopRight,
    BottomRight,
    BottomLeft
};

Corner cornerFor(std::optional<TaskBarEdge> edge)
{
    // With no taskbar edge known, pop-ups go to the top-right corner. The final return covers an
    // edge value outside the enum.
    if (!edge)
        return Corner::TopRight;
    switch (*edge) {
    case TaskBarEdge::Left:
        return Corner::BottomLeft;
    case TaskBarEdge::Top:
        return Corner::TopRight;
    case TaskBarEdge::Right:
    case TaskBarEdge::Bottom:
        return Corner::BottomRight;
    }
    return Corner::TopRight;
}

} // namespace

DesktopPopup::DesktopPopup(QWidget *parent)
    : QWidget(
        parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("DesktopPopup"));
    // How the window system (and the end-to-end tests) tell it apart.
    setWindowRole(QStringLiteral("desktop-popup"));
    // Together with WindowDoesNotAcceptFocus, showing the pop-up does not take focus from the
    // user's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Cream);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("header"));
    // Rich text is needed for the bold part. setHeader escapes both parts, so the text cannot
    // inject markup.
    m_header->setTextFormat(Qt::RichText);
    m_body = new QLabel(this);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setTextFormat(Qt::PlainText);
    m_body->setWordWrap(true);
    m_body->hide();

    const auto button = [this](QStyle::StandardPixmap pixmap) {
        auto *b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(pixmap));
        b->setIconSize(QSize(12, 12));
        b->setFixedSize(18, 18);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_menuButton = button(QStyle::SP_ArrowDown);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->hide();
    m_closeButton = button(QStyle::SP_TitleBarCloseButton);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // closeClicked is emitted before dismiss starts the fade-out.
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        emit closeClicked();
        dismiss();
    });

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(icon);
    top->addWidget(m_header, 1);
    top->addWidget(m_menuButton);
    top->addWidget(m_closeButton);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 6, 8);
    outer->setSpacing(4);
    outer->addLayout(top);
    outer->addWidget(m_body);

    m_fade = new QTimer(this);
    m_fade->setInterval(FadeStepMs);
    connect(m_fade, &QTimer::timeout, this, &DesktopPopup::fadeStep);
    m_life = new QTimer(this);
    m_life->setSingleShot(true);
    connect(m_life, &QTimer::timeout, this, &DesktopPopup::dismiss);
}

DesktopPopup::~DesktopPopup()
{
    shownPopups().removeAll(this);
}

void DesktopPopup::setHeader(const QString &bold, const QString &rest)
{
    m_bold = bold;
    m_rest = rest;
    QString html = QStringLiteral("<b>") + bold.toHtmlEscaped() + QStringLiteral("</b>");
    if (!rest.isEmpty())
        html += QStringLiteral(" - ") + rest.toHtmlEscaped();
    m_header->setText(html);
    setWindowTitle(headerText());
}

void DesktopPopup::setBody(const QString &text)
{
    m_body->setText(text);
    // An empty body is hidden, so the layout no longer reserves room for it.
    m_body->setVisible(!text.isEmpty());
}

void DesktopPopup::setMenu(QMenu *menu)
{
    m_menuButton->setMenu(menu);
    m_menuButton->setVisible(menu != nullptr);
}

void DesktopPopup::setCloseButtonVisible(bool on)
{
    m_closeButton->setVisible(on);
}

void DesktopPopup::setTimeToLive(int ms)
{
    m_life->setInterval(ms);
}

void DesktopPopup::setFades(bool on)
{
    m_fades = on;
}

QString DesktopPopup::headerText() const
{
    return m_rest.isEmpty() ? m_bold : m_bold + QStringLiteral(" - ") + m_rest;
}

QString DesktopPopup::bodyText() const
{
    return m_body->text();
}

void DesktopPopup::popUp(std::optional<TaskBarEdge> edge, const QRect &workArea)
{
    m_edge = edge;
    m_workArea = workArea;
    // As wide as the header needs, with room for the icon and the buttons;
    // a long message wraps instead of widening it past half the screen.
    QFont bold = font();
    bold.setBold(true);
    // The 120 pixels leave room for the icon, buttons and margins. For example, a 60 px bold part
    // and an 80 px rest give 260. On a 1920 px work area, clamping to 160..960 keeps 260. A work
    // area narrower than 320 px makes the bound 160.
    const int headerWidth = QFontMetrics(bold).horizontalAdvance(m_bold)
        + fontMetrics().horizontalAdvance(QStringLiteral(" - ") + m_rest) + 120;
    const int width = std::clamp(headerWidth, 160, std::max(160, workArea.width() / 2));
    setFixedWidth(width);
    // heightForWidth accounts for a wrapped body at the fixed width. The result is at least 36 px,
    // capped at half the work area, and that cap never falls below 36.
    const int height
        = std::max(36, layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height());
    setFixedHeight(std::min(height, std::max(36, workArea.height() / 2)));

    // Removing before appending moves a pop-up shown again to the newest place in the stack.
    shownPopups().removeAll(this);
    shownPopups().append(this);
    m_fadingOut = false;
    m_step = 0;
    setWindowOpacity(m_fades ? 0.0 : 1.0);
    restack();
    show();
    // Some window managers place a new frameless window themselves.
    restack();
    if (m_fades)
        m_fade->start();
    // With no lifetime set, the interval is 0 and the pop-up stays until it is dismissed or
    // closed.
    if (m_life->interval() > 0)
        m_life->start();
}

void DesktopPopup::dismiss()
{
    // Guards against dismissing a pop-up twice and against restarting a fade-out already under
    // way.
    if (m_finished || m_fadingOut)
        return;
    m_life->stop();
    // Without fading, or when not visible, the pop-up closes at once.
    if (!m_fades || !isVisible()) {
        close();
        return;
    }
    m_fadingOut = true;
    m_step = 0;
    m_fade->start();
}

void DesktopPopup::fadeStep()
{
    ++m_step;
    // For example, step 5 of 20 gives level 0.25, which is opacity 0.25 when fading in and 0.75
    // when fading out.
    const double level = double(m_step) / FadeSteps;
    setWindowOpacity(m_fadingOut ? 1.0 - level : level);
    if (m_step < FadeSteps)
        return;
    m_fade->stop();
    // Only a finished fade-out closes the window. A finished fade-in just stops at full opacity.
    if (m_fadingOut)
        close();
}

void DesktopPopup::restack()
{
    // Each corner stacks its pop-ups outwards from the taskbar: upwards from
    // a bottom corner, downwards from the top one.
    int offset[3] = { 0, 0, 0 };
    for (const QPointer<DesktopPopup> &p : std::as_const(shownPopups())) {
        if (!p)
            continue;
        const Corner c = cornerFor(p->m_edge);
        const QRect a = p->m_workArea;
        // QRect::right() is left + width - 1, hence the +1. For example, with a work area from 0
        // to 1919 and a 260 px pop-up, x = 1919 - 260 - 4 + 1 = 1656, so the pop-up ends at 1915,
        // 4 px from the edge.
        const int x = c == Corner::BottomLeft ? a.left() + Gap : a.right() - p->width() - Gap + 1;
        const int y = c == Corner::TopRight ? a.top() + Gap + offset[int(c)]
                                            : a.bottom() - p->height() - Gap + 1 - offset[int(c)];
        // Each pop-up pushes the next one in the same corner further from the taskbar by its
        // height plus the gap.
        offset[int(c)] += p->height() + Gap;
        p->move(x, y);
    }
}

void DesktopPopup::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter painter(this);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // Shrinking the rectangle by one pixel keeps the 1-pixel border's right and bottom lines
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DesktopPopup::closeEvent(QCloseEvent *e)
{
    // Stopping both timers keeps fadeStep and dismiss from running on a window that is closing.
    m_fade->stop();
    m_life->stop();
    shownPopups().removeAll(this);
    restack();
    // finished is emitted only on the first close, even if the window is closed again.
    if (!m_finished) {
        m_finished = true;
        emit finished();
    }
    QWidget::closeEvent(e);
}
