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

const NotesWindow::SideToggle NotesWindow::SideToggles[5] = {
    { &NotesWindow::HighlightShape1, "HighlightShape1", 2, &NotesWindow::Lock1, &NotesWindow::StayVisible,
        "Stay Visible", &NotesWindow::Lock1Click },
    { &NotesWindow::HighlightShape6, "HighlightShape6", 14, &NotesWindow::AlwaysonTop1,
        &NotesWindow::AlwaysOnTop, "Always on Top", &NotesWindow::AlwaysonTop1Click },
    { &NotesWindow::HighlightShape2, "HighlightShape2", 26, &NotesWindow::LockPosition1,
        &NotesWindow::LockPosition, "Lock Position", &NotesWindow::LockPosition1Click },
    { &NotesWindow::HighlightShape3, "HighlightShape3", 38, &NotesWindow::WordWrap1, &NotesWindow::WordWrapOn,
        "WordWrap", &NotesWindow::WordWrap1Click },
    { &NotesWindow::HighlightShape4, "HighlightShape4", 50, nullptr, &NotesWindow::UrlOn, "URL-Highlighting",
        &NotesWindow::toggleLinkHighlighting },
};

const NotesWindow::SideToggle &NotesWindow::sideToggle(const HighlightShape *shape) const
{
    for (const SideToggle &t : SideToggles)
        if (this->*t.shape == shape)
            return t;
    return SideToggles[4];
}

bool NotesWindow::sidePanelShown() const
{
    return !GPanel3->isHidden();
}

void NotesWindow::HideShowPanel(bool show)
{
    m_editorLeftShift = show ? 0 : SidePanelWidth;
    GPanel3->setVisible(show);
    for (const SideToggle &t : SideToggles)
        (this->*t.shape)->setVisible(show);
    layoutFrame();
    FormResize();
    PosPanel();
}

void NotesWindow::PosPanel()
{
    if (!RichEdit1)
        return;
    Panel1->setGeometry(RichEdit1->geometry());
    Panel6->setGeometry(RichEdit1->geometry());
}

void NotesWindow::UpdateTopMosts(bool flag)
{
    // Nothing rises above an open modal dialog: its scope puts the topmost
    // windows back when the last one closes.
    if (flag && ModalScope::isOpen()) {
        ModalScope::keepDialogOnTop();
        return;
    }
    // The notes window first: the window made topmost last lies on top.
    if (m_platform)
        m_platform->setTopmost(windowHandle(), flag && AlwaysOnTop);
    updateFloatingTopMosts(flag);
    if (flag)
        keepLaunchPanelAbove();
    else if (m_launchPanel && m_platform)
        m_platform->setTopmost(m_launchPanel->windowHandle(), false);
}

void NotesWindow::focusAfterDialog()
{
    if (!isVisible())
        return;
    activateWindow();
    if (RichEdit1 && !RichEdit1->isHidden())
        RichEdit1->setFocus();
    else if (ToDoList && toDoPanelVisible())
        ToDoList->focusChecklist();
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
    shape->tag = on ? 1 : 0;
    shape->setBrush(on ? c2() : c1());
}

void NotesWindow::Lock1Click()
{
    Lock1->setChecked(!Lock1->isChecked());
    StayVisible = Lock1->isChecked();
    setToggle(HighlightShape1, StayVisible);
}

void NotesWindow::AlwaysonTop1Click()
{
    AlwaysonTop1->setChecked(!AlwaysonTop1->isChecked());
    AlwaysOnTop = AlwaysonTop1->isChecked();
    setToggle(HighlightShape6, AlwaysOnTop);
    UpdateTopMosts(true);
}

void NotesWindow::LockPosition1Click()
{
    LockPosition1->setChecked(!LockPosition1->isChecked());
    LockPosition = LockPosition1->isChecked();
    setToggle(HighlightShape2, LockPosition);
    unsetCursor();
}

void NotesWindow::ShowSidePanel1Click()
{
    ShowSidePanel1->setChecked(!ShowSidePanel1->isChecked());
    const bool want = ShowSidePanel1->isChecked();
    if (want != sidePanelShown())
        HideShowPanel(want);
    ShowSidePanel = want;
}

void NotesWindow::WordWrap1Click()
{
    WordWrap1->setChecked(!WordWrap1->isChecked());
    WordWrapOn = WordWrap1->isChecked();
    if (RichEdit1)
        RichEdit1->setWordWrap(WordWrapOn);
    setToggle(HighlightShape3, WordWrapOn);
    if (UrlOn)
        AutoLink(true);
}

void NotesWindow::setLinkHighlighting(bool on)
{
    UrlOn = on;
    setToggle(HighlightShape4, on);
    AutoLink(on);
}

void NotesWindow::toggleLinkHighlighting()
{
    setLinkHighlighting(!UrlOn);
}

void NotesWindow::toggleEntered(HighlightShape *shape)
{
    Label2->setFont(legibleFont(TabFont));
    Label2->setText(TranslateText(QLatin1String(sideToggle(shape).hint)));
    Label2->adjustSize();
    Panel2->setGeometry(21, shape->y() + 7, Label2->width() + 9, Label2->height() + 6);
    QPalette p = Panel2->palette();
    p.setColor(QPalette::Window, c1());
    Panel2->setPalette(p);
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(
        QStringLiteral("#Panel2 { border: 1px solid %1; background: %2; }").arg(c3().name(), c1().name()));
    Panel2->show();
    Panel2->raise();
    if (shape->tag == 0)
        shape->setBrush(c2());
    shape->setPen(Qt::black);
}

void NotesWindow::toggleLeft(HighlightShape *shape)
{
    Panel2->hide();
    if (shape->tag == 0)
        shape->setBrush(c1());
    shape->setPen(c3());
}

void NotesWindow::toggleClicked(HighlightShape *shape)
{
    Panel2->hide();
    shape->setBrush(shape->tag ? c1() : c2());
    shape->tag = shape->tag ? 0 : 1;
    (this->*sideToggle(shape).click)();
}

void NotesWindow::FormResize()
{
    // The strip is laid out with the content; until then it has no tabs.
    if (!RichEdit1)
        return;
    Panel4->applyOverflow(width(), sidePanelShown());
}

void NotesWindow::recordRelativePosition()
{
    const QScreen *s = screen();
    if (!s)
        return;
    RelLeft = double(x()) / s->geometry().width();
    RelTop = double(y()) / s->geometry().height();
}

void NotesWindow::WMDisplayChange(QSize screenSize)
{
    move(placeByFractions(RelLeft, RelTop, screenSize));
    floatingFollowScreen(screenSize);
    keepWindowsOnScreen();
}

void NotesWindow::keepWindowsOnScreen()
{
    const QList<QRect> areas = screenWorkAreas();
    const QRect placed = keepOnScreen(pos(), size(), minimumSize(), areas);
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
    FormResize();
}

void NotesWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Out of the Alt-Tab list as the preferences say; the window must exist
    // on the system for that.
    if (preferences().HideFromAltTab)
        setHiddenFromAltTab(true);
    if (RichEdit1 && !RichEdit1->isHidden())
        RichEdit1->setFocus();
}

void NotesWindow::updateGripCursor(QPoint windowPos)
{
    const Grip g = LockPosition ? Grip::None : gripAt(windowPos, size());
    if (g == Grip::None)
        GPanel1->unsetCursor();
    else
        GPanel1->setCursor(gripCursor(g));
}

bool NotesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The background, and the to-do header that lies over it, move the window.
    auto *handle = qobject_cast<QWidget *>(watched);
    const bool isHeader = ToDoList && handle
        && (handle == ToDoList->taskHeader() || handle == ToDoList->priorityHeader()
            || handle == ToDoList->fillerHeader());
    if (watched != GPanel1 && !isHeader)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton || LockPosition)
            return false;
        const QPoint inWindow = handle->mapTo(this, me->position().toPoint());
        const Grip g = isHeader ? Grip::None : gripAt(inWindow, size());
        m_drag = g == Grip::None ? Drag::Move : Drag::Resize;
        m_grip = int(g);
        m_dragStartGlobal = me->globalPosition().toPoint();
        m_dragStartGeometry = geometry();
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (m_drag == Drag::None) {
            if (!isHeader)
                updateGripCursor(GPanel1->mapTo(this, me->position().toPoint()));
            return false;
        }
        const QPoint delta = me->globalPosition().toPoint() - m_dragStartGlobal;
        const QScreen *s = screen();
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
        if (m_drag == Drag::Move)
            recordRelativePosition();
        m_drag = Drag::None;
        return dragging;
    }
    default:
        return false;
    }
}
