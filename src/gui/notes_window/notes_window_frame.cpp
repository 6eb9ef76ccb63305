// The notes window's frame: the side panel and its toggles, topmost state,
// moving and resizing by the background and the grips.
#include "gui/notes_window/notes_window.h"
#include "gui/notes_window/notes_window_util.h"

#include "core/floating/float_sections.h"
#include "core/ini/ini_file.h"
#include "core/notes/note_names.h"
#include "core/notes/note_text.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings_keys.h"
#include "core/shell/frame_rules.h"
#include "core/shell/on_screen.h"
#include "core/shell/tab_layout.h"
#include "gui/common/colours.h"
#include "gui/common/fonts.h"
#include "gui/common/prompts.h"
#include "gui/common/screens.h"
#include "gui/common/translate.h"
#include "gui/controls/gradient_panel.h"
#include "gui/controls/highlight_shape.h"
#include "gui/editor/note_editor.h"
#include "gui/notes/arrange_notes_dialog.h"
#include "gui/notes/note_name_dialog.h"
#include "gui/notes/tab_strip.h"
#include "gui/shell/launch_panel.h"
#include "gui/todo/todo_panel.h"
#include "platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>

using namespace mainwindow;

namespace {

// Corners get diagonal cursors (top-left shares one with bottom-right), edges get vertical or
// horizontal ones, and Grip::None gets the arrow.
Qt::CursorShape gripCursor(Grip g)
{
    switch (g) {
    case Grip::TopLeft:
    case Grip::BottomRight:
        return Qt::SizeFDiagCursor;
    case Grip::TopRight:
    case Grip::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Grip::Top:
    case Grip::Bottom:
        return Qt::SizeVerCursor;
    case Grip::Left:
    case Grip::Right:
        return Qt::SizeHorCursor;
    case Grip::None:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

// Each row ties together a side shape member, its object name, a number, a menu action, the bool
// it mirrors, the hint text and the click handler. Link highlighting has no action.
const NotesWindow::SideToggle NotesWindow::SideToggles[5] = {
    { &NotesWindow::m_stayVisibleToggle, "stayVisibleToggle", 2, &NotesWindow::m_stayVisibleAction,
        &NotesWindow::m_stayVisible, "Stay Visible", &NotesWindow::toggleStayVisible },
    { &NotesWindow::m_alwaysOnTopToggle, "alwaysOnTopToggle", 14, &NotesWindow::m_alwaysOnTopAction,
        &NotesWindow::m_alwaysOnTop, "Always on Top", &NotesWindow::toggleAlwaysOnTop },
    { &NotesWindow::m_lockPositionToggle, "lockPositionToggle", 26, &NotesWindow::m_lockPositionAction,
        &NotesWindow::m_lockPosition, "Lock Position", &NotesWindow::toggleLockPosition },
    { &NotesWindow::m_wordWrapToggle, "wordWrapToggle", 38, &NotesWindow::m_wordWrapAction,
        &NotesWindow::m_wordWrap, "WordWrap", &NotesWindow::toggleWordWrap },
    { &NotesWindow::m_linkHighlightingToggle, "linkHighlightingToggle", 50, nullptr,
        &NotesWindow::m_linkHighlighting, "URL-Highlighting", &NotesWindow::toggleLinkHighlighting },
};

const NotesWindow::SideToggle &NotesWindow::sideToggle(const HighlightShape *shape) const
{
    // A shape found in no row falls back to the last row, link highlighting.
    for (const SideToggle &t : SideToggles)
        if (this->*t.shape == shape)
            return t;
    return SideToggles[4];
}

bool NotesWindow::sidePanelShown() const
{
    return !m_sidePanel->isHidden();
}

void NotesWindow::setSidePanelShown(bool show)
{
    // The editor shifts left by SidePanelWidth while the panel is hidden, and by 0 while it is
    // shown.
    m_editorLeftShift = show ? 0 : SidePanelWidth;
    m_sidePanel->setVisible(show);
    for (const SideToggle &t : SideToggles)
        (this->*t.shape)->setVisible(show);
    layoutFrame();
    applyTabOverflow();
    // This copies the editor's geometry, so it runs last, after the frame is laid out.
    placeOverEditor();
}

void NotesWindow::placeOverEditor()
{
    if (!m_editor)
        return;
    // The locked banner and the to-do area take exactly the editor's rectangle.
    m_lockedBanner->setGeometry(m_editor->geometry());
    m_todoArea->setGeometry(m_editor->geometry());
}

void NotesWindow::updateTopmost(bool flag)
{
    // Nothing rises above an open modal dialog: its scope puts the topmost
    // windows back when the last one closes.
    if (flag && ModalScope::isOpen()) {
        ModalScope::keepDialogOnTop();
        return;
    }
    // The notes window first: the window made topmost last lies on top.
    if (m_platform)
        m_platform->setTopmost(windowHandle(), flag && m_alwaysOnTop);
    updateFloatingTopMosts(flag);
    // The launch panel is handled last, so it ends up above the notes window and the floating
    // windows.
    if (flag)
        keepLaunchPanelAbove();
    else if (m_launchPanel && m_platform)
        m_platform->setTopmost(m_launchPanel->windowHandle(), false);
}

void NotesWindow::focusAfterDialog()
{
    // A hidden window takes no focus.
    if (!isVisible())
        return;
    activateWindow();
    // Focus goes to the editor when it is shown, otherwise to the to-do checklist when that panel
    // shows.
    if (m_editor && !m_editor->isHidden())
        m_editor->setFocus();
    else if (m_todoPanel && toDoPanelVisible())
        m_todoPanel->focusChecklist();
}

void NotesWindow::keepLaunchPanelAbove()
{
    if (!m_launchPanel)
        return;
    if (!m_launchPanel->isHidden())
        m_launchPanel->raise();
    if (m_platform)
        m_platform->setTopmost(m_launchPanel->windowHandle(), true);
}

void NotesWindow::setToggle(HighlightShape *shape, bool on)
{
    shape->on = on;
    // on holds the state and the brush shows it: the gradient end for on, the start for off.
    shape->setBrush(on ? gradientEnd() : gradientStart());
}

void NotesWindow::toggleStayVisible()
{
    // The action is the source of truth: it is flipped first, then the bool and the side shape
    // copy it. The toggles below follow the same order.
    m_stayVisibleAction->setChecked(!m_stayVisibleAction->isChecked());
    m_stayVisible = m_stayVisibleAction->isChecked();
    setToggle(m_stayVisibleToggle, m_stayVisible);
}

void NotesWindow::toggleAlwaysOnTop()
{
    m_alwaysOnTopAction->setChecked(!m_alwaysOnTopAction->isChecked());
    m_alwaysOnTop = m_alwaysOnTopAction->isChecked();
    setToggle(m_alwaysOnTopToggle, m_alwaysOnTop);
    updateTopmost(true);
}

void NotesWindow::toggleLockPosition()
{
    m_lockPositionAction->setChecked(!m_lockPositionAction->isChecked());
    m_lockPosition = m_lockPositionAction->isChecked();
    setToggle(m_lockPositionToggle, m_lockPosition);
    // While the position is locked, updateGripCursor reports no grip and presses start no drag.
    unsetCursor();
}

void NotesWindow::toggleSidePanel()
{
    m_showSidePanelAction->setChecked(!m_showSidePanelAction->isChecked());
    const bool want = m_showSidePanelAction->isChecked();
    // The panel is laid out again only when its state actually changes. m_showSidePanel records
    // the choice in either case.
    if (want != sidePanelShown())
        setSidePanelShown(want);
    m_showSidePanel = want;
}

void NotesWindow::toggleWordWrap()
{
    m_wordWrapAction->setChecked(!m_wordWrapAction->isChecked());
    m_wordWrap = m_wordWrapAction->isChecked();
    if (m_editor)
        m_editor->setWordWrap(m_wordWrap);
    setToggle(m_wordWrapToggle, m_wordWrap);
    // After a wrap change, links are highlighted again while highlighting is on.
    if (m_linkHighlighting)
        highlightLinks(true);
}

void NotesWindow::setLinkHighlighting(bool on)
{
    // Link highlighting has no action, so the bool and the shape are set directly.
    m_linkHighlighting = on;
    setToggle(m_linkHighlightingToggle, on);
    highlightLinks(on);
}

void NotesWindow::toggleLinkHighlighting()
{
    setLinkHighlighting(!m_linkHighlighting);
}

void NotesWindow::toggleEntered(HighlightShape *shape)
{
    m_toggleHintLabel->setFont(legibleFont(m_tabFont));
    m_toggleHintLabel->setText(translateText(QLatin1String(sideToggle(shape).hint)));
    m_toggleHintLabel->adjustSize();
    // The hint sits at x 21, 7 below the shape's top, and is 9 wider and 6 taller than its label.
    // A 100×20 label gives a 109×26 hint.
    m_toggleHint->setGeometry(
        21, shape->y() + 7, m_toggleHintLabel->width() + 9, m_toggleHintLabel->height() + 6);
    QPalette p = m_toggleHint->palette();
    p.setColor(QPalette::Window, gradientStart());
    m_toggleHint->setPalette(p);
    m_toggleHint->setAutoFillBackground(true);
    m_toggleHint->setStyleSheet(QStringLiteral("#toggleHint { border: 1px solid %1; background: %2; }")
                                    .arg(frameColor().name(), gradientStart().name()));
    m_toggleHint->show();
    m_toggleHint->raise();
    // On hover, an off toggle is painted in the on colour. toggleLeft paints it back.
    if (!shape->on)
        shape->setBrush(gradientEnd());
    shape->setPen(Qt::black);
}

void NotesWindow::toggleLeft(HighlightShape *shape)
{
    m_toggleHint->hide();
    if (!shape->on)
        shape->setBrush(gradientStart());
    shape->setPen(frameColor());
}

void NotesWindow::toggleClicked(HighlightShape *shape)
{
    m_toggleHint->hide();
    // The brush flips before on does, so it shows the new state. The handler then sets the shape
    // again from its own state through setToggle, so the two agree as long as they agreed before
    // the click.
    shape->setBrush(shape->on ? gradientStart() : gradientEnd());
    shape->on = !shape->on;
    (this->*sideToggle(shape).click)();
}

void NotesWindow::applyTabOverflow()
{
    // The strip is laid out with the content; until then it has no tabs.
    if (!m_editor)
        return;
    // Overflow depends on the window width and on whether the side panel takes room.
    m_tabStrip->applyOverflow(width(), sidePanelShown());
}

void NotesWindow::recordRelativePosition()
{
    const QScreen *s = screen();
    // Without a screen the last fractions stay as they were.
    if (!s)
        return;
    // The position is kept as fractions of the screen size: x 480 on a screen 1920 wide is 0.25.
    // followScreenSize hands these fractions to placeByFractions with the new size.
    m_relativeLeft = double(x()) / s->geometry().width();
    m_relativeTop = double(y()) / s->geometry().height();
}

void NotesWindow::followScreenSize(QSize screenSize)
{
    // The notes window moves first, then the floating windows follow, and finally every window is
    // fitted to the work areas.
    move(placeByFractions(m_relativeLeft, m_relativeTop, screenSize));
    floatingFollowScreen(screenSize);
    keepWindowsOnScreen();
}

void NotesWindow::keepWindowsOnScreen()
{
    const QList<QRect> areas = screenWorkAreas();
    const QRect placed = keepOnScreen(pos(), size(), minimumSize(), areas);
    // Resize and move are called only when keepOnScreen changed something.
    if (placed.size() != size())
        resize(placed.size());
    if (placed.topLeft() != pos())
        move(placed.topLeft());
    if (m_launchPanel)
        m_launchPanel->keepReachable();
    keepFloatingOnScreen();
}

void NotesWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutFrame();
    applyTabOverflow();
}

void NotesWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Out of the Alt-Tab list as the preferences say; the window must exist
    // on the system for that.
    if (preferences().HideFromAltTab)
        setHiddenFromAltTab(true);
    if (m_editor && !m_editor->isHidden())
        m_editor->setFocus();
}

void NotesWindow::updateGripCursor(QPoint windowPos)
{
    // With the position locked no grip is reported, so the background shows its normal cursor.
    const Grip g = m_lockPosition ? Grip::None : gripAt(windowPos, size());
    if (g == Grip::None)
        m_background->unsetCursor();
    else
        m_background->setCursor(gripCursor(g));
}

bool NotesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The background, and the to-do header that lies over it, move the window.
    auto *handle = qobject_cast<QWidget *>(watched);
    // The to-do headers are recognised by identity. Any other watched object goes to the base
    // filter.
    const bool isHeader = m_todoPanel && handle
        && (handle == m_todoPanel->taskHeader() || handle == m_todoPanel->priorityHeader()
            || handle == m_todoPanel->fillerHeader());
    if (watched != m_background && !isHeader)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // A right press, or any press while the position is locked, is not consumed and starts no
        // drag.
        if (me->button() == Qt::RightButton || m_lockPosition)
            return false;
        const QPoint inWindow = handle->mapTo(this, me->position().toPoint());
        // The headers only move the window. On the background, a press on a grip resizes instead.
        const Grip g = isHeader ? Grip::None : gripAt(inWindow, size());
        m_drag = g == Grip::None ? Drag::Move : Drag::Resize;
        m_grip = int(g);
        // Moves are measured from the global start point and the start geometry, so the window
        // does not drift during a drag.
        m_dragStartGlobal = me->globalPosition().toPoint();
        m_dragStartGeometry = geometry();
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (m_drag == Drag::None) {
            // With no drag under way, hovering the background updates its grip cursor. The headers
            // keep their own cursor.
            if (!isHeader)
                updateGripCursor(m_background->mapTo(this, me->position().toPoint()));
            return false;
        }
        const QPoint delta = me->globalPosition().toPoint() - m_dragStartGlobal;
        const QScreen *s = screen();
        // Without a screen the work area is an invalid QRect, and moves are not snapped.
        const QRect workArea = s ? s->availableGeometry() : QRect();
        if (m_drag == Drag::Move) {
            QPoint to = m_dragStartGeometry.topLeft() + delta;
            if (workArea.isValid())
                to = snapToWorkArea(to, size(), workArea);
            move(to);
        } else {
            setGeometry(resizeByGrip(m_dragStartGeometry, Grip(m_grip), delta));
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragging = m_drag != Drag::None;
        // Only a move records the relative position. A resize leaves the stored fractions as they
        // were.
        if (m_drag == Drag::Move)
            recordRelativePosition();
        m_drag = Drag::None;
        // The release is consumed only when it ends a drag.
        return dragging;
    }
    default:
        return false;
    }
}
