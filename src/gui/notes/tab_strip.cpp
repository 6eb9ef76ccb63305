#include "gui/notes/tab_strip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyle>

namespace {

void setBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setTextColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

} // namespace

NoteTab::NoteTab(int index, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
    , m_index(index)
{
    setObjectName(QStringLiteral("tab%1").arg(index));
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setContextMenuPolicy(Qt::PreventContextMenu); // the window opens the note menu itself
}

void NoteTab::mousePressEvent(QMouseEvent *e)
{
    emit pressed(m_index, e->button(), e->globalPosition().toPoint());
}

void NoteTab::mouseMoveEvent(QMouseEvent *e)
{
    emit moved(m_index, e->buttons(), e->globalPosition().toPoint());
}

void NoteTab::mouseReleaseEvent(QMouseEvent *e)
{
    emit released(m_index, e->button(), e->globalPosition().toPoint());
}

void NoteTab::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit doubleClicked(m_index);
}

TabStrip::TabStrip(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Panel4"));
    m_button = new QWidget(window);
    m_button->setObjectName(QStringLiteral("Panel3"));
    m_buttonCaption = new QLabel(QStringLiteral(">"), m_button);
    m_buttonCaption->setObjectName(QStringLiteral("Panel5"));
    m_buttonCaption->setAlignment(Qt::AlignCenter);
    m_buttonCaption->installEventFilter(this);
    m_button->installEventFilter(this);
    m_button->hide();
}

void TabStrip::setLook(const Look &look)
{
    m_look = look;
    setFont(look.font);
    setBackground(m_button, look.buttonFrame);
    for (NoteTab *t : std::as_const(m_tabs))
        styleTab(t, t->index() == m_selected);
}

int TabStrip::labelHeight() const
{
    return QFontMetrics(m_look.font).height();
}

void TabStrip::rebuild(const QStringList &names, int stripLeft)
{
    qDeleteAll(m_tabs);
    m_tabs.clear();
    m_selected = -1;
    const QFontMetrics fm(m_look.font);
    QList<int> captionWidths;
    captionWidths.reserve(names.size());
    for (const QString &n : names)
        captionWidths.append(fm.horizontalAdvance(n));
    m_geometry = layoutTabs(captionWidths);
    const int h = labelHeight();
    for (int i = 0; i < names.size(); ++i) {
        auto *t = new NoteTab(i, names[i], this);
        t->setGeometry(m_geometry[i].left, 1, m_geometry[i].width, h);
        styleTab(t, false);
        connect(t, &NoteTab::pressed, this, &TabStrip::tabPressed);
        connect(t, &NoteTab::moved, this, &TabStrip::tabMoved);
        connect(t, &NoteTab::released, this, &TabStrip::tabReleased);
        connect(t, &NoteTab::doubleClicked, this, &TabStrip::tabDoubleClicked);
        t->show();
        m_tabs.append(t);
    }
    resize(stripWidthFor(m_geometry), height());
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_fitWidths = tabFitWidths(m_geometry, stripLeft, scrollBar);
}

void TabStrip::styleTab(NoteTab *tab, bool selected)
{
    const int h = labelHeight();
    tab->setFont(m_look.font);
    if (selected) {
        setBackground(tab, m_look.selectedBack);
        setTextColor(tab, m_look.selectedText);
        tab->setGeometry(tab->x(), 0, tab->width(), h + 1);
    } else {
        setBackground(tab, m_look.unselectedBack);
        setTextColor(tab, m_look.fontColor);
        tab->setGeometry(tab->x(), 1, tab->width(), h);
    }
}

void TabStrip::setSelected(int index)
{
    m_selected = index;
    for (NoteTab *t : std::as_const(m_tabs))
        styleTab(t, t->index() == index);
}

void TabStrip::applyOverflow(int windowWidth, bool sidePanelShown)
{
    const OverflowState s
        = computeOverflow(m_geometry, m_fitWidths, windowWidth, overflowVisible(), sidePanelShown);
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setVisible(s.visible[i]);
    resize(s.stripWidth, height());

    m_button->setGeometry(x() + s.stripWidth - 1, y(), 16, height());
    setBackground(m_button, m_look.buttonFrame);
    m_button->setVisible(s.overflowed);
    if (s.overflowed)
        m_button->raise();

    QFont bold = m_look.font;
    bold.setBold(true);
    m_buttonCaption->setFont(bold);
    const bool selectedShown = m_selected >= 0 && m_selected < s.leadingVisible;
    if (selectedShown || m_selected < 0) {
        setBackground(m_buttonCaption, m_look.unselectedBack);
        setTextColor(m_buttonCaption, m_look.fontColor);
        m_buttonCaption->setGeometry(1, 1, m_button->width() - 2, m_button->height() - 2);
    } else {
        // The selected note is hidden in the overflow: the button shows it.
        setBackground(m_buttonCaption, m_look.selectedBack);
        setTextColor(m_buttonCaption, m_look.selectedText);
        m_buttonCaption->setGeometry(1, 0, m_button->width() - 2, m_button->height() - 1);
    }
}

bool TabStrip::overflowVisible() const
{
    return !m_button->isHidden();
}

QList<int> TabStrip::hiddenTabs() const
{
    QList<int> out;
    for (NoteTab *t : m_tabs)
        if (t->isHidden())
            out.append(t->index());
    return out;
}

bool TabStrip::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_button || watched == m_buttonCaption) && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            emit overflowClicked(me->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
