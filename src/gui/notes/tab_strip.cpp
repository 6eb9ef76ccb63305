/*
 * Builds the row of note tabs along the bottom of the notes window and the ">" overflow button
 * beside it. rebuild measures each caption in the current Look's font and gets tab positions from
 * layoutTabs and fit widths from tabFitWidths, but makes NoteTab labels lazily: only tab() and
 * applyOverflow create one, and only for a tab marked shown. applyOverflow asks computeOverflow
 * which tabs fit the window, shows or hides labels, sizes the strip and places the button. NoteTab
 * and the event filter only forward mouse input as signals carrying the tab index; the window
 * decides what a press means. setLook does not lay the tabs out again, so a font change reaches
 * the layout only through the next rebuild.
 */
#include "gui/notes/tab_strip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyle>

namespace {

// A widget paints its Window colour only with autoFillBackground on, so both are set together for
// the button and its caption.
void setBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Only the text colour changes; the background is left to a separate setBackground call.
void setTextColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

} // namespace

// The index is fixed for the label's life and travels with every signal; rebuild deletes all
// labels and makes new ones rather than renumbering them.
NoteTab::NoteTab(int index, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
    , m_index(index)
{
    // Index 3 gives the object name "tab3".
    setObjectName(QStringLiteral("tab%1").arg(index));
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setContextMenuPolicy(Qt::PreventContextMenu); // the window opens the note menu itself
}

// Every button is forwarded, not only the left, with the global position so the receiver needs no
// mapping from this label's coordinates.
void NoteTab::mousePressEvent(QMouseEvent *e)
{
    emit pressed(m_index, e->button(), e->globalPosition().toPoint());
}

void NoteTab::mouseMoveEvent(QMouseEvent *e)
{
    // A move has no single triggering button, so buttons() reports all buttons held during the
    // move.
    emit moved(m_index, e->buttons(), e->globalPosition().toPoint());
}

void NoteTab::mouseReleaseEvent(QMouseEvent *e)
{
    emit released(m_index, e->button(), e->globalPosition().toPoint());
}

void NoteTab::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The base handler is not called, so other buttons produce no signal.
    if (e->button() == Qt::LeftButton)
        emit doubleClicked(m_index);
}

TabStrip::TabStrip(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("tabStrip"));
    // The button is the window's child, not the strip's, so it can sit outside the strip's bounds;
    // applyOverflow places it in window coordinates from the strip's x() and y().
    m_overflowButton = new QWidget(window);
    m_overflowButton->setObjectName(QStringLiteral("overflowButton"));
    m_overflowCaption = new QLabel(QStringLiteral(">"), m_overflowButton);
    m_overflowCaption->setObjectName(QStringLiteral("overflowCaption"));
    m_overflowCaption->setAlignment(Qt::AlignCenter);
    // Both the caption and its frame are filtered, so a press on the 1-pixel frame around the
    // caption reaches eventFilter as well.
    m_overflowCaption->installEventFilter(this);
    m_overflowButton->installEventFilter(this);
    // Hidden until applyOverflow finds tabs that do not fit; overflowVisible reads this state.
    m_overflowButton->hide();
}

void TabStrip::setLook(const Look &look)
{
    m_look = look;
    // The tabs take the unselected look from the strip: one palette and one
    // font for all, and only the selected tab has its own. The strip itself
    // paints nothing.
    setFont(look.font);
    QPalette p = palette();
    p.setColor(QPalette::Window, look.unselectedBack);
    p.setColor(QPalette::WindowText, look.fontColor);
    setPalette(p);
    setBackground(m_overflowButton, look.buttonFrame);
    // Labels not made yet are null; makeTab styles them when they are created.
    for (NoteTab *t : std::as_const(m_tabs))
        if (t)
            styleTab(t, t->index() == m_selected);
}

int TabStrip::labelHeight() const
{
    // Unselected labels are this tall; the selected one is one pixel taller.
    return QFontMetrics(m_look.font).height();
}

void TabStrip::rebuild(const QStringList &names, int stripLeft)
{
    // Every old label is deleted, so callers must not keep NoteTab pointers from tab() across a
    // rebuild.
    qDeleteAll(m_tabs);
    m_names = names;
    m_tabs = QList<NoteTab *>(names.size(), nullptr);
    // Until the overflow is worked out every tab counts as shown.
    m_shown = QList<bool>(names.size(), true);
    // The selection is cleared, so the caller has to call setSelected again after every rebuild.
    m_selected = -1;
    const QFontMetrics fm(m_look.font);
    QList<int> captionWidths;
    captionWidths.reserve(names.size());
    for (const QString &n : names)
        captionWidths.append(fm.horizontalAdvance(n));
    m_geometry = layoutTabs(captionWidths);
    // Only the width changes here; the height stays whatever the window gave the strip.
    resize(stripWidthFor(m_geometry), height());
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The style's scroll bar extent and the strip's left edge go into the fit widths that
    // applyOverflow later compares with the window width.
    m_fitWidths = tabFitWidths(m_geometry, stripLeft, scrollBar);
}

NoteTab *TabStrip::tab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return nullptr;
    // Only a shown tab is made on demand; a tab in the overflow, or an index out of range, gives
    // null.
    if (!m_tabs[index] && m_shown[index])
        makeTab(index);
    return m_tabs[index];
}

NoteTab *TabStrip::makeTab(int index)
{
    auto *t = new NoteTab(index, m_names[index], this);
    t->setAutoFillBackground(true);
    // y 1 with labelHeight is the unselected placement; styleTab moves a selected tab to y 0 and
    // makes it one pixel taller.
    t->setGeometry(m_geometry[index].left, 1, m_geometry[index].width, labelHeight());
    // Unselected labels need no styling, since they take their palette and font from the strip.
    if (index == m_selected)
        styleTab(t, true);
    connect(t, &NoteTab::pressed, this, &TabStrip::tabPressed);
    connect(t, &NoteTab::moved, this, &TabStrip::tabMoved);
    connect(t, &NoteTab::released, this, &TabStrip::tabReleased);
    connect(t, &NoteTab::doubleClicked, this, &TabStrip::tabDoubleClicked);
    // A child added to a widget that is already visible stays hidden until shown.
    t->show();
    m_tabs[index] = t;
    return t;
}

void TabStrip::styleTab(NoteTab *tab, bool selected)
{
    const int h = labelHeight();
    if (selected) {
        QPalette p = tab->palette();
        p.setColor(QPalette::Window, m_look.selectedBack);
        p.setColor(QPalette::WindowText, m_look.selectedText);
        tab->setPalette(p);
        // Starting at y 0 and h+1 tall, the selected tab also covers the top pixel row that
        // unselected tabs leave free at y 1.
        tab->setGeometry(tab->x(), 0, tab->width(), h + 1);
    } else {
        // No palette of its own: the strip's.
        tab->setPalette(QPalette());
        tab->setGeometry(tab->x(), 1, tab->width(), h);
    }
}

void TabStrip::setSelected(int index)
{
    // Only the tab losing the selection and the one taking it change.
    const int old = m_selected;
    m_selected = index;
    // value() gives null for -1 or an out-of-range index, so a first selection or setSelected(-1)
    // styles only one side; old != index keeps a reselected tab from being unstyled. From 2 to 5:
    // tab 2 goes plain, tab 5 selected.
    if (NoteTab *t = m_tabs.value(old); t && old != index)
        styleTab(t, false);
    if (NoteTab *t = m_tabs.value(index))
        styleTab(t, true);
}

void TabStrip::applyOverflow(int windowWidth, bool sidePanelShown)
{
    // The button's current visibility is passed in, so the result can depend on whether the
    // previous call overflowed.
    const OverflowState s
        = computeOverflow(m_geometry, m_fitWidths, windowWidth, overflowVisible(), sidePanelShown);
    // A tab shown for the first time gets its label here; a tab that falls into the overflow keeps
    // its label, only hidden.
    for (int i = 0; i < m_tabs.size(); ++i) {
        m_shown[i] = s.visible[i];
        if (m_tabs[i])
            m_tabs[i]->setVisible(s.visible[i]);
        else if (s.visible[i])
            makeTab(i);
    }
    resize(s.stripWidth, height());

    // The button starts one pixel left of the strip's right edge, overlapping its last column, and
    // is 16 pixels wide and as tall as the strip.
    m_overflowButton->setGeometry(x() + s.stripWidth - 1, y(), 16, height());
    setBackground(m_overflowButton, m_look.buttonFrame);
    m_overflowButton->setVisible(s.overflowed);
    if (s.overflowed)
        m_overflowButton->raise();

    QFont bold = m_look.font;
    bold.setBold(true);
    m_overflowCaption->setFont(bold);
    // leadingVisible counts the tabs shown from the left: with 4 shown, selection 2 is on the
    // strip and gets the plain caption, selection 6 is in the overflow and the caption takes the
    // selected colours.
    const bool selectedShown = m_selected >= 0 && m_selected < s.leadingVisible;
    if (selectedShown || m_selected < 0) {
        setBackground(m_overflowCaption, m_look.unselectedBack);
        setTextColor(m_overflowCaption, m_look.fontColor);
        // The 1-pixel inset on every side leaves the button's frame colour showing around the
        // caption; the selected variant starts at y 0 and is one pixel taller, like a selected
        // tab.
        m_overflowCaption->setGeometry(1, 1, m_overflowButton->width() - 2, m_overflowButton->height() - 2);
    } else {
        // The selected note is hidden in the overflow: the button shows it.
        setBackground(m_overflowCaption, m_look.selectedBack);
        setTextColor(m_overflowCaption, m_look.selectedText);
        m_overflowCaption->setGeometry(1, 0, m_overflowButton->width() - 2, m_overflowButton->height() - 1);
    }
}

bool TabStrip::overflowVisible() const
{
    // isHidden rather than isVisible, so the answer does not depend on whether the window itself
    // is shown.
    return !m_overflowButton->isHidden();
}

QList<int> TabStrip::hiddenTabs() const
{
    QList<int> out;
    // m_shown is all true after rebuild, so until applyOverflow runs this returns an empty list.
    for (int i = 0; i < m_shown.size(); ++i)
        if (!m_shown[i])
            out.append(i);
    return out;
}

bool TabStrip::eventFilter(QObject *watched, QEvent *event)
{
    // Only left presses on the button are consumed; every other event and button goes on to the
    // normal handling.
    if ((watched == m_overflowButton || watched == m_overflowCaption)
        && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            emit overflowClicked(me->globalPosition().toPoint());
            // Returning true stops the press from reaching the button or its caption.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
