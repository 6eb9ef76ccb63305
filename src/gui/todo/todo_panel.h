#pragma once

#include "core/settings/colour_text.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

class NoteEditor;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTreeWidgetItem;
class TodoTree;

// The to-do view of a note (inside Panel6): the header strip and the
// checklist. The editor's text stays the single source of truth: every edit
// is made to a row and to the editor's matching line (row k is line k + 1),
// so the note saves as any other.
class TodoPanel : public QWidget
{
    Q_OBJECT
public:
    TodoPanel(NoteEditor *editor, QAction *showCompleted, QWidget *parent);

    struct Look
    {
        ColourValue c1 = 0; // bands, header panels, the selected row
        ColourValue stripBack = 0; // the tab strip's background (C3)
        QColor stripFontColour; // the tab strip's font colour
        QFont font; // the editor's
        QColor fontColour;
        QColor background;
    };

    // Builds the checklist from the editor's lines and shows it.
    void ToDo(const Look &look);
    // Aligns the header panels with the columns.
    void PosPanels();

signals:
    // "Create a new Reminder from this Task": the task's text.
    void reminderFromTask(const QString &text);

public:
    void setHideScrollbar(bool hide);
    // Shows or leaves out the done tasks.
    void setShowCompleted(bool show);

    // The keys: act while a row is selected and none is edited in place.
    bool taskReady() const;
    void todoSpace();
    void todoDelete();

    // Selects the row (from 0) and scrolls to it, when it is shown: a search
    // found its text.
    void selectRow(int row);

    // An in-place task edit lands in this list now (before a save).
    void commitTaskEdit();
    // Another note is shown: the rows go, and an edit begun on them can no
    // longer land anywhere.
    void leaveList();

    void PopupMenu7Popup();
    void NewTask1Click();
    void AddNewSeparator1Click();
    void InsertNewTask1Click();
    void InsertNewSeparator1Click();
    void Edit1Click();
    void N16Click(int priority);
    void Delete2Click();
    void Show1Click();
    void ElTree1ItemChecked(QTreeWidgetItem *item);
    void ElTree1DblClick();

    int selectedIndex() const;
    // The keyboard to the checklist (after a dialog closed over it).
    void focusChecklist();

    TodoTree *ElTree1;
    QWidget *Panel7;
    QLabel *Panel8, *Panel9, *Panel10;
    QMenu *PopupMenu7, *Priority1;
    QAction *NewTask1, *AddNewSeparator1, *InsertNewTask1, *InsertNewSeparator1, *Edit1, *Priority1Item,
        *Delete2, *CreateanewReminderfromthisTask1, *Show1;
    QAction *N51, *N41, *N31, *N21, *N16;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    QStringList lines() const;
    void setLines(const QStringList &changed);
    QTreeWidgetItem *makeRow(bool separator, bool done, const QString &priority, const QString &text);
    void placeRowHidden(QTreeWidgetItem *item);
    void addRow(bool separator, bool insert);
    void acceptText(int row, const QString &text);
    void dragRow(int from, int to);

    NoteEditor *m_editor;
    QActionGroup *m_priorities;
    bool m_showCompleted = true;
    bool m_hideScrollbar = false;
};
