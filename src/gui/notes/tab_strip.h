#pragma once

#include "core/shell/tab_layout.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QWidget>

// One tab of the strip: a caption on its own background.
class NoteTab : public QLabel
{
    Q_OBJECT
public:
    NoteTab(int index, const QString &caption, QWidget *parent);
    int index() const { return m_index; }

signals:
    void pressed(int index, Qt::MouseButton button, QPoint globalPos);
    void moved(int index, Qt::MouseButtons buttons, QPoint globalPos);
    void released(int index, Qt::MouseButton button, QPoint globalPos);
    void doubleClicked(int index);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    int m_index;
};

// The strip of tabs along the bottom of the notes window, with the ">"
// overflow button beside it. It lays the tabs out and
// applies the overflow rule; what a press means is the window's business.
class TabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget *window);

    struct Look
    {
        QColor unselectedBack; // the gradient's first colour
        QColor selectedBack; // the editor's background
        QColor selectedText; // the editor's text colour
        QColor buttonFrame; // the frame colour
        QFont font; // the tab font
        QColor fontColor; // the tab font's colour
    };
    void setLook(const Look &look);
    const Look &look() const { return m_look; }

    // Rebuilds the tabs from the names (the window's rebuildTabs). A tab's label is
    // made when the tab is first shown: with many notes most sit in the
    // overflow menu and never need one.
    void rebuild(const QStringList &names, int stripLeft);
    int count() const { return int(m_names.size()); }
    QString captionAt(int index) const { return m_names.value(index); }
    // The tab's label; made now if the tab is shown but has none yet, null
    // for a tab in the overflow.
    NoteTab *tab(int index);
    // The height of a caption in the tab font (the measuring label's).
    int labelHeight() const;

    // Gives the tab at index the selected look and all others the unselected.
    void setSelected(int index);
    int selected() const { return m_selected; }

    // The overflow step of the window's resize handler.
    void applyOverflow(int windowWidth, bool sidePanelShown);
    bool overflowVisible() const;
    QWidget *overflowButton() const { return m_overflowButton; }
    QLabel *overflowCaption() const { return m_overflowCaption; }
    // The tabs that do not fit, in order.
    QList<int> hiddenTabs() const;

signals:
    void tabPressed(int index, Qt::MouseButton button, QPoint globalPos);
    void tabMoved(int index, Qt::MouseButtons buttons, QPoint globalPos);
    void tabReleased(int index, Qt::MouseButton button, QPoint globalPos);
    void tabDoubleClicked(int index);
    void overflowClicked(QPoint globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoteTab *makeTab(int index);
    void styleTab(NoteTab *tab, bool selected);

    Look m_look;
    QStringList m_names;
    QList<NoteTab *> m_tabs; // null until made
    QList<bool> m_shown;
    QList<TabGeometry> m_geometry;
    QList<int> m_fitWidths;
    int m_selected = -1;
    QWidget *m_overflowButton = nullptr;
    QLabel *m_overflowCaption = nullptr;
};
