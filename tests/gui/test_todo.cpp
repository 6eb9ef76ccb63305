// The to-do checklist on the offscreen platform: every gesture edits the row
// and the note's line together.
#include "gui/common/prompts.h"
#include "gui/editor/editor_links.h"
#include "gui/editor/editor_menu.h"
#include "gui/todo/check_glyph.h"
#include "gui/todo/todo_panel.h"
#include "gui/todo/todo_tree.h"
#include "notes_window_inside.h"
#include "todo_panel_inside.h"
#include "window_fixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>

namespace {

// A window showing one to-do note "L" with these rows (and a plain note "P").
struct TodoFixture : WindowFixture
{
    explicit TodoFixture(const QStringList &rows, const QStringList &settings = {})
        : WindowFixture({ "L", "P" },
            { { "L.txt", joinTextLines(QStringList { "[todo]" } + rows) },
                { "P.txt", "plain www.p.org\r\n" } },
            settings)
    {
    }
    // Both accessors reach through inside(), so a test can drive the panel and its checklist
    // directly without going through menus or focus.
    TodoPanel *panel() const { return inside(w).m_todoPanel; }
    TodoTree *tree() const { return inside(w).m_todoPanel->checklist(); }
    QTreeWidgetItem *row(int i) const { return tree()->topLevelItem(i); }
    void selectRow(int i) const { tree()->setCurrentItem(row(i)); }
    QStringList rowLines() const { return editor()->toPlainText().split('\n').mid(1); }
    QStringList captions() const
    {
        QStringList out;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            out << row(i)->text(0);
        return out;
    }
    // Rows filtered out while done tasks are not shown are still top-level items; only their
    // hidden flag tells them apart, so this is the list the user actually sees.
    QStringList visibleCaptions() const
    {
        QStringList out;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            if (!row(i)->isHidden())
                out << row(i)->text(0);
        return out;
    }
    // visualItemRect is in viewport coordinates, so these points suit mouse events sent to the
    // viewport rather than to the tree.
    QPoint rowCentre(int i) const { return tree()->visualItemRect(row(i)).center(); }
    void saveAndReadBack(const QStringList &rows) const
    {
        w->saveCurrentNote();
        QCOMPARE(splitTextLines(readFile(notes("L.txt"))), QStringList { "[todo]" } + rows);
    }
};

} // namespace

class TestTodo : public QObject
{
    Q_OBJECT

private slots:
    // Test mode lets prompts be recorded instead of blocking. Cleanup then fails any test that
    // ended with a prompt recorded as shown.
    void init() { Prompts::setTestMode(true); }
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    void rowsFromLines()
    {
        // Traces the line format: "[1,3]Buy milk" gives a checked row with priority "3", and
        // "[---]" marks a separator. A line with no bracket prefix, "x", becomes an ordinary row
        // with an empty caption and an empty priority cell.
        TodoFixture f({ "[1,3]Buy milk", "[---]Today", "[0,5]Call", "x" });
        QVERIFY(f.w->toDoPanelVisible());
        // While the checklist is up, the text editor is hidden and its word wrap is off. Building
        // the rows must not mark the note modified.
        QVERIFY(f.editor()->isHidden());
        QVERIFY(!f.editor()->wordWrap());
        QCOMPARE(f.captions(), (QStringList { "Buy milk", "Today", "Call", "" }));
        QCOMPARE(f.row(0)->checkState(0), Qt::Checked);
        QCOMPARE(f.row(0)->text(1), QString("3"));
        QVERIFY(TodoTree::isSeparator(f.row(1)));
        QVERIFY(!TodoTree::isSeparator(f.row(3)));
        QCOMPARE(f.row(3)->text(1), QString());
        QVERIFY(!f.editor()->isModified());
    }

    void doneTasksHiddenOnlyWhenCompletedAreNotShown_data()
    {
        QTest::addColumn<bool>("showCompleted");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("shown") << true << QStringList { "Buy milk", "Today", "Call" };
        // With ShowCompleted=0, only the checked task disappears; the separator and the open task
        // stay visible.
        QTest::newRow("not shown") << false << QStringList { "Today", "Call" };
    }
    void doneTasksHiddenOnlyWhenCompletedAreNotShown()
    {
        QFETCH(bool, showCompleted);
        QFETCH(QStringList, visible);
        // The settings argument is the text of an ini section, so ShowCompleted is read as the
        // window starts.
        TodoFixture f({ "[1,3]Buy milk", "[---]Today", "[0,5]Call" },
            { "[Settings]", QString("ShowCompleted=%1").arg(showCompleted ? 1 : 0) });
        QCOMPARE(f.visibleCaptions(), visible);
    }

    void checkingEditsTheLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("after");
        // "click" hits the row's check box and "space" uses the key on the selected row. The rows
        // ending in a separator expect no change, because a separator line has no done flag to
        // flip.
        QTest::newRow("uncheck by click") << "[1,3]Buy milk"
                                          << "click"
                                          << "[0,3]Buy milk";
        QTest::newRow("check by Space") << "[0,3]Buy milk"
                                        << "space"
                                        << "[1,3]Buy milk";
        QTest::newRow("Space on a separator") << "[---]Today"
                                              << "space"
                                              << "[---]Today";
        QTest::newRow("click on a separator's left") << "[---]Today"
                                                     << "click"
                                                     << "[---]Today";
    }
    void checkingEditsTheLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, how);
        QFETCH(QString, after);
        // The untouched second row shows that only the acted-on line is rewritten.
        TodoFixture f({ line, "[0,1]other" });
        if (how == "click") {
            const QRect box = f.tree()->checkBoxRect(f.row(0));
            QTest::mouseClick(f.tree()->viewport(), Qt::LeftButton, {}, box.center());
        } else {
            f.selectRow(0);
            f.tree()->setFocus();
            QTest::keyClick(f.tree(), Qt::Key_Space);
        }
        QCOMPARE(f.rowLines(), (QStringList { after, "[0,1]other" }));
        // The modified flag must follow whether the text really changed, so the save-and-read-back
        // step runs only when there is something new to write.
        QCOMPARE(f.editor()->isModified(), after != line);
        if (after != line)
            f.saveAndReadBack({ after, "[0,1]other" });
    }

    void checkingHidesAndShowingBringsBack()
    {
        TodoFixture f({ "[0,1]a", "[0,1]b", "[0,1]c" }, { "[Settings]", "ShowCompleted=0" });
        f.selectRow(1);
        f.w->todoSpace();
        QCOMPARE(f.visibleCaptions(), (QStringList { "a", "c" }));
        f.panel()->toggleShowCompleted();
        QVERIFY(inside(f.w).m_showCompleted);
        QCOMPARE(f.visibleCaptions(), (QStringList { "a", "b", "c" }));
        QCOMPARE(f.rowLines(), (QStringList { "[0,1]a", "[1,1]b", "[0,1]c" }));
    }

    void priority_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("after");
        QTest::newRow("5 for 3") << 5 << "[0,5]Buy milk";
        QTest::newRow("3 for 3 changes nothing") << 3 << "[0,3]Buy milk";
    }
    void priority()
    {
        QFETCH(int, priority);
        QFETCH(QString, after);
        TodoFixture f({ "[0,3]Buy milk" });
        f.selectRow(0);
        f.panel()->prepareChecklistMenu();
        // m_priorityActions is indexed by priority minus one, so the note's current priority 3 is
        // element 2.
        QVERIFY(inside(f.panel()).m_priorityActions[3 - 1]->isChecked());
        // The test takes the menu's actions as running from priority 5 down, so priority 5 is
        // index 0 and priority 3 is index 2.
        QAction *item = inside(f.panel()).m_priorityMenu->actions().at(5 - priority);
        item->trigger();
        QCOMPARE(f.rowLines(), QStringList { after });
        // mid(3, 1) takes the character after "[0,". For "[0,5]Buy milk" that is "5", which the
        // priority column must now show.
        QCOMPARE(f.row(0)->text(1), after.mid(3, 1));
        QCOMPARE(f.editor()->isModified(), priority != 3);
    }

    void menuFitsTheSelection_data()
    {
        QTest::addColumn<int>("select"); // -1: none
        QTest::addColumn<bool>("adds");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("priority");
        QTest::newRow("nothing selected") << -1 << true << "" << false;
        QTest::newRow("a task") << 0 << false << "Edit Task" << true;
        QTest::newRow("a separator") << 1 << false << "Edit Separator" << false;
    }
    // With nothing selected, only the two add actions appear. With a row selected, they are
    // swapped for insert, edit, priority, delete and reminder. Show-completed appears in both
    // cases.
    void menuFitsTheSelection()
    {
        QFETCH(int, select);
        QFETCH(bool, adds);
        QFETCH(QString, edit);
        QFETCH(bool, priority);
        TodoFixture f({ "[0,2]task", "[---]sep" });
        if (select >= 0)
            f.selectRow(select);
        TodoPanel *p = f.panel();
        p->prepareChecklistMenu();
        const TodoPanelInside in = inside(p);
        QCOMPARE(in.m_addTaskAction->isVisible(), adds);
        QCOMPARE(in.m_addSeparatorAction->isVisible(), adds);
        for (QAction *a : { in.m_insertTaskAction, in.m_insertSeparatorAction, in.m_editAction,
                 in.m_priorityMenuAction, in.m_deleteAction, in.m_reminderFromTaskAction })
            QCOMPARE(a->isVisible(), !adds);
        QVERIFY(in.m_showCompletedAction->isVisible());
        if (!adds) {
            // The edit item's caption names the kind of row, and the priority submenu is enabled
            // only for a task. When it is enabled, it ticks the task's current priority, 2.
            QCOMPARE(in.m_editAction->text(), edit);
            QCOMPARE(in.m_priorityMenuAction->isEnabled(), priority);
            QCOMPARE(in.m_priorityActions[2 - 1]->isChecked(), priority);
            // A reminder is made from a task, never from a separator.
            QCOMPARE(in.m_reminderFromTaskAction->isEnabled(), priority);
        }
    }

    void emptyListOffersOnlyAdding()
    {
        TodoFixture f({});
        QCOMPARE(f.tree()->topLevelItemCount(), 0);
        f.panel()->prepareChecklistMenu();
        QVERIFY(inside(f.panel()).m_addTaskAction->isVisible());
        QVERIFY(!inside(f.panel()).m_insertTaskAction->isVisible());
    }

    void addAndInsert_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("select");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("newRow");
        const QStringList rows { "[0,1]a", "[0,1]b", "[0,1]c" };
        // Adding appends after the last row, and the new row index is 3 here. Inserting puts the
        // new line before the selected row, so the new row takes the selected index: inserting at
        // 2 pushes "c" down to 3.
        QTest::newRow("add task") << "addTask" << -1 << (rows + QStringList { "[0,1]New Task" }) << 3;
        QTest::newRow("add separator")
            << "addSeparator" << -1 << (rows + QStringList { "[---]New Separator" }) << 3;
        QTest::newRow("insert task at the third row")
            << "insertTask" << 2 << QStringList { "[0,1]a", "[0,1]b", "[0,1]New Task", "[0,1]c" } << 2;
        QTest::newRow("insert separator at the first row")
            << "insertSeparator" << 0 << QStringList { "[---]New Separator", "[0,1]a", "[0,1]b", "[0,1]c" }
            << 0;
        // editOrAddTask with no selection falls through to adding a task, like double-clicking
        // empty space.
        QTest::newRow("double click on no row adds")
            << "doubleClick" << -1 << (rows + QStringList { "[0,1]New Task" }) << 3;
    }
    void addAndInsert()
    {
        QFETCH(QString, command);
        QFETCH(int, select);
        QFETCH(QStringList, lines);
        QFETCH(int, newRow);
        TodoFixture f({ "[0,1]a", "[0,1]b", "[0,1]c" });
        if (select >= 0)
            f.selectRow(select);
        TodoPanel *p = f.panel();
        if (command == "addTask")
            p->addTask();
        else if (command == "addSeparator")
            p->addSeparator();
        else if (command == "insertTask")
            p->insertTask();
        else if (command == "insertSeparator")
            p->insertSeparator();
        else
            p->editOrAddTask();
        QCOMPARE(f.rowLines(), lines);
        // Every command selects the new row and opens it for in-place editing. A new task gets
        // priority 1 and a new separator gets an empty priority cell.
        QCOMPARE(p->selectedIndex(), newRow);
        QVERIFY(f.tree()->editingInPlace());
        QCOMPARE(f.row(newRow)->text(1), TodoTree::isSeparator(f.row(newRow)) ? QString() : QString("1"));
        if (select >= 0)
            QCOMPARE(f.row(select + 1)->text(0), f.captions().at(select + 1));
        // Adding or inserting counts as an edit even before any text is typed, so the default
        // caption is saved as it stands.
        QVERIFY(f.editor()->isModified());
        f.saveAndReadBack(lines);
    }

    void editInPlace_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("separator") << "[---]Today"
                                   << "Tomorrow"
                                   << "[---]Tomorrow";
        QTest::newRow("task keeps done and priority") << "[1,4]old"
                                                      << "new"
                                                      << "[1,4]new";
    }
    void editInPlace()
    {
        QFETCH(QString, line);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        // Editing the second row, not the first, shows that the commit lands on the selected line
        // and not simply on line one.
        TodoFixture f({ "[0,1]first", line });
        f.selectRow(1);
        f.panel()->editSelectedRow();
        QVERIFY(f.tree()->editingInPlace());
        auto *edit = f.tree()->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setText(typed);
        // Return commits the typed text. QTRY waits because the in-place editor may close only
        // after the event loop runs.
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!f.tree()->editingInPlace());
        // Only the caption after the prefix is replaced, so "[1,4]" keeps its done flag and
        // priority. The row's caption shows the typed text too.
        QCOMPARE(f.rowLines(), (QStringList { "[0,1]first", after }));
        QCOMPARE(f.row(1)->text(0), typed);
    }

    // The selection in the in-place editor shows: its highlight is neither
    // the editor's background nor its text's colour on that background.
    void inPlaceSelectionShows()
    {
        TodoFixture f({ "[0,1]first" });
        f.selectRow(0);
        f.panel()->editSelectedRow();
        auto *edit = f.tree()->findChild<QLineEdit *>();
        QVERIFY(edit);
        const QPalette p = edit->palette();
        // The editor's background is the checklist's band colour from look(), and the two checks
        // after this hold the highlight apart from that background and from its own text colour.
        QCOMPARE(p.color(QPalette::Base), f.tree()->look().band);
        QVERIFY(p.color(QPalette::Highlight) != p.color(QPalette::Base));
        QVERIFY(p.color(QPalette::HighlightedText) != p.color(QPalette::Highlight));
        edit->selectAll();
        // Drawn: the selected text's pixels are of the highlight.
        const QImage shot = edit->grab().toImage();
        // Scans the grabbed editor until one pixel exactly equals the highlight colour, stopping
        // at the first match, after selectAll has selected every character.
        bool highlighted = false;
        for (int y = 0; y < shot.height() && !highlighted; ++y)
            for (int x = 0; x < shot.width() && !highlighted; ++x)
                highlighted = shot.pixelColor(x, y) == p.color(QPalette::Highlight);
        QVERIFY(highlighted);
    }

    void deleteKeyWhileEditingDeletesCharacters()
    {
        TodoFixture f({ "[0,1]abc", "[0,1]second" });
        f.selectRow(0);
        f.panel()->editSelectedRow();
        auto *edit = f.tree()->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setCursorPosition(0);
        QTest::keyClick(edit, Qt::Key_Delete);
        f.w->todoDelete();
        QCOMPARE(edit->text(), QString("bc"));
        QCOMPARE(f.tree()->topLevelItemCount(), 2);
        QCOMPARE(f.rowLines(), (QStringList { "[0,1]abc", "[0,1]second" }));
    }

    void deleteRemovesRowAndLine_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu") << "menu";
        QTest::newRow("Del key") << "key";
    }
    void deleteRemovesRowAndLine()
    {
        QFETCH(QString, how);
        // The separator in the middle is the target, so deleting must work for rows that have no
        // done flag, and the neighbours close up.
        TodoFixture f({ "[0,1]a", "[---]b", "[0,1]c" });
        f.selectRow(1);
        if (how == "menu") {
            f.panel()->deleteSelectedRow();
        } else {
            f.tree()->setFocus();
            QTest::keyClick(f.tree(), Qt::Key_Delete);
        }
        QCOMPARE(f.captions(), (QStringList { "a", "c" }));
        f.saveAndReadBack({ "[0,1]a", "[0,1]c" });
    }

    // Space and Delete act on the selected task wherever the focus is in
    // the notes window, but not while the task's text is edited in place.
    void keysActOnTheSelectedTask_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("after");
        // Row 0, "a", is selected, so Space checks it and Delete leaves only "b".
        const QStringList toggled { "[1,1]a", "[0,1]b" };
        const QStringList deleted { "[0,1]b" };
        QTest::newRow("Space, checklist") << "tree" << int(Qt::Key_Space) << toggled;
        QTest::newRow("Space, tab strip") << "tabs" << int(Qt::Key_Space) << toggled;
        QTest::newRow("Space, window") << "window" << int(Qt::Key_Space) << toggled;
        QTest::newRow("Del, checklist") << "tree" << int(Qt::Key_Delete) << deleted;
        QTest::newRow("Del, tab strip") << "tabs" << int(Qt::Key_Delete) << deleted;
        QTest::newRow("Del, window") << "window" << int(Qt::Key_Delete) << deleted;
        // While editing in place, the note lines must not change: the keys belong to the text
        // being edited.
        QTest::newRow("Space, editing in place")
            << "editing" << int(Qt::Key_Space) << QStringList { "[0,1]a", "[0,1]b" };
        QTest::newRow("Del, editing in place")
            << "editing" << int(Qt::Key_Delete) << QStringList { "[0,1]a", "[0,1]b" };
    }
    void keysActOnTheSelectedTask()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QStringList, after);
        TodoFixture f({ "[0,1]a", "[0,1]b" });
        f.selectRow(0);
        // By default the key goes to the window itself, which covers keys arriving with no child
        // widget in focus.
        QWidget *target = f.w.get();
        if (focus == "tree") {
            target = f.tree();
        } else if (focus == "tabs") {
            target = inside(f.w).m_tabStrip;
        } else if (focus == "editing") {
            f.panel()->editSelectedRow();
            auto *edit = f.tree()->findChild<QLineEdit *>();
            QVERIFY(edit);
            // Moving the cursor to the end makes the expected text exact: Space appends to give "a
            // ", and Delete at the end removes nothing, leaving "a".
            edit->end(false);
            target = edit;
        }
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(f.rowLines(), after);
        if (focus == "editing") {
            // The key went to the text being edited instead.
            QVERIFY(f.tree()->editingInPlace());
            QCOMPARE(static_cast<QLineEdit *>(target)->text(),
                key == Qt::Key_Space ? QString("a ") : QString("a"));
        }
    }

    void dragFirstOverThird()
    {
        TodoFixture f({ "[0,1]a", "[0,1]b", "[0,1]c" });
        f.selectRow(0);
        QWidget *vp = f.tree()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, f.rowCentre(0));
        // A press on the already selected row arms a drag; a press on any other row must not, as
        // the next test checks.
        QVERIFY(f.tree()->dragArmed());
        // The move event is built by hand so it carries the held left button in its buttons
        // argument.
        QMouseEvent move(QEvent::MouseMove, f.rowCentre(2), vp->mapToGlobal(f.rowCentre(2)), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, f.rowCentre(2));
        QVERIFY(!f.tree()->dragArmed());
        // Dropping the first row on the third moves "a" to the end in both the rows and the note
        // lines, and the selection follows it to index 2.
        QCOMPARE(f.rowLines(), (QStringList { "[0,1]b", "[0,1]c", "[0,1]a" }));
        QCOMPARE(f.captions(), (QStringList { "b", "c", "a" }));
        QCOMPARE(f.panel()->selectedIndex(), 2);
    }

    void pressOnAnotherRowDoesNotDrag()
    {
        TodoFixture f({ "[0,1]a", "[0,1]b", "[0,1]c" });
        f.selectRow(0);
        QTest::mousePress(f.tree()->viewport(), Qt::LeftButton, {}, f.rowCentre(1));
        QVERIFY(!f.tree()->dragArmed());
        QTest::mouseRelease(f.tree()->viewport(), Qt::LeftButton, {}, f.rowCentre(1));
    }

    void dragNearTheEdgeScrolls()
    {
        QStringList rows;
        // 100 rows are enough to make the list scroll, which the check on the bar's maximum
        // confirms before dragging.
        for (int i = 0; i < 100; ++i)
            rows << QString("[0,1]%1").arg(i);
        TodoFixture f(rows);
        QScrollBar *bar = f.tree()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        f.selectRow(0);
        QWidget *vp = f.tree()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, f.rowCentre(0));
        // The point is 3 pixels above the viewport's bottom edge; one move there must scroll the
        // list by at least one step.
        const QPoint nearBottom(5, vp->height() - 3);
        QMouseEvent move(
            QEvent::MouseMove, nearBottom, vp->mapToGlobal(nearBottom), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(vp, &move);
        QVERIFY(bar->value() >= 1);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, nearBottom);
    }

    void headerFollowsColumns()
    {
        TodoFixture f({ "[0,1]a" });
        TodoPanel *p = f.panel();
        // The header widgets follow the columns. The "!" header is 4 pixels wider than column 1
        // and sits 1 pixel right of the task header. geometry().right() is x + width - 1, so the
        // filler starts 1 pixel past the "!" header's outer edge.
        QCOMPARE(p->taskHeader()->text(), QString(" Task"));
        QCOMPARE(p->priorityHeader()->width(), f.tree()->columnWidth(1) + 4);
        QCOMPARE(p->priorityHeader()->x(), p->taskHeader()->width() + 1);
        QCOMPARE(p->fillerHeader()->x(), p->priorityHeader()->geometry().right() + 2);
        QCOMPARE(inside(p).m_header->height(), f.tree()->rowHeight() + 4);
        // The priority column's width comes from the editor font, for example 10 points gives 20
        // pixels. The panel's parent covers exactly the editor's area.
        QCOMPARE(f.tree()->columnWidth(1), inside(f.w).m_editorFont.pointSize() + 10);
        QCOMPARE(p->parentWidget()->geometry(), f.editor()->geometry());
    }

    // Showing the done tasks brings a scroll bar after the panels were
    // placed: the "!" panel still stands over the priority column.
    void headerFollowsTheScrollBar()
    {
        // One open task and 60 done ones: with done tasks hidden the list has no scroll bar, and
        // showing them makes one appear.
        QStringList rows { "[0,1]open" };
        for (int i = 0; i < 60; ++i)
            rows << QString("[1,2]done %1").arg(i);
        TodoFixture f(rows, { "[Settings]", "ShowCompleted=0" });
        TodoPanel *p = f.panel();
        QScrollBar *bar = f.tree()->verticalScrollBar();
        QVERIFY(!bar->isVisible());
        p->setShowCompleted(true);
        QTRY_VERIFY(bar->isVisible());
        // Maps the start of column 1 from viewport coordinates into the panel's coordinates, so it
        // can be compared with the "!" header.
        const auto priorityColumn = [&f, p] {
            const int left = f.tree()
                                 ->viewport()
                                 ->mapTo(p, QPoint(f.tree()->header()->sectionViewportPosition(1), 0))
                                 .x();
            return QRect(left, 0, f.tree()->columnWidth(1), 1);
        };
        // The "!" header's geometry is relative to m_header, so it is shifted by the header's
        // position to get panel coordinates.
        const auto bang
            = [p] { return p->priorityHeader()->geometry().translated(inside(p).m_header->pos()); };
        // Centres within 2 pixels count as aligned. The "!" header must also end left of the
        // scroll bar, and realign once the bar goes away again.
        QTRY_VERIFY(qAbs(bang().center().x() - priorityColumn().center().x()) <= 2);
        QVERIFY(bang().right() < bar->mapTo(p, QPoint(0, 0)).x());
        p->setShowCompleted(false);
        QTRY_VERIFY(!bar->isVisible());
        QTRY_VERIFY(qAbs(bang().center().x() - priorityColumn().center().x()) <= 2);
    }

    void leavingRestoresWordWrapAndLinks_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("links");
        QTest::addColumn<bool>("throughLocked"); // a locked note between the list and the plain note
        QTest::newRow("wrap, links") << true << true << false;
        QTest::newRow("no wrap, no links") << false << false << false;
        QTest::newRow("wrap, no links") << true << false << false;
        QTest::newRow("through a locked note: wrap, links") << true << true << true;
        QTest::newRow("through a locked note: wrap, no links") << true << false << true;
        QTest::newRow("through a locked note: no wrap, no links") << false << false << true;
    }
    void leavingRestoresWordWrapAndLinks()
    {
        QFETCH(bool, wrap);
        QFETCH(bool, links);
        QFETCH(bool, throughLocked);
        // "K" is a locked note between the list and the plain note. Word wrap and link settings
        // come from the settings file.
        WindowFixture f({ "L", "K", "P" },
            { { "L.txt", "[todo]\r\n[0,1]a\r\n" }, { "K.qmk", QByteArray(24, 'x') },
                { "P.txt", "plain www.p.org\r\n" } },
            { "[WindowsProps]", QString("WordWrap=%1").arg(wrap), "[Settings]",
                QString("Url=%1").arg(links) });
        QVERIFY(f.w->toDoPanelVisible());
        if (throughLocked) {
            // Passing through the locked note must show its banner, and it must not stop the
            // list's state from being undone.
            f.w->selectNote(1, false);
            QVERIFY(inside(f.w).m_lockedBanner->isVisible());
        }
        f.w->selectNote(2, false);
        QVERIFY(!f.w->toDoPanelVisible());
        // Leaving the checklist for the plain note restores the configured word wrap, both in the
        // editor and in the menu's check mark, and the link setting.
        QCOMPARE(f.editor()->wordWrap(), wrap);
        QCOMPARE(inside(f.w).m_wordWrapAction->isChecked(), wrap);
        QCOMPARE(inside(f.w).m_editorMenu->links()->isOn(), links);
        // The first block of P contains a web address, so it carries layout formats exactly when
        // links are on.
        const QTextBlock b = f.editor()->document()->firstBlock();
        QCOMPARE(!b.layout()->formats().isEmpty(), links);
    }

    void glyphsRecolouredOnlyIn24Bits_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("recoloured");
        QTest::newRow("24 bits, blue green red") << int(QImage::Format_BGR888) << true;
        QTest::newRow("32 bits") << int(QImage::Format_RGB32) << false;
    }
    void glyphsRecolouredOnlyIn24Bits()
    {
        QFETCH(int, format);
        QFETCH(bool, recoloured);
        // A 3×2 image is filled black, and the last pixel, (2, 1), is checked, so the recolouring
        // must reach the whole image.
        QImage image(3, 2, QImage::Format(format));
        image.fill(Qt::black);
        changeColour(image, 0x000000, 0x00332211);
        // Only Format_BGR888 is recoloured. The value's low byte comes out as red, so 0x00332211
        // gives red 0x11, green 0x22 and blue 0x33, while the RGB32 image stays black.
        QCOMPARE(image.pixelColor(2, 1), recoloured ? QColor(0x11, 0x22, 0x33) : QColor(Qt::black));
    }

    void glyphsTakeTheSchemeColours()
    {
        // A checked glyph uses the second colour at its corner and the first colour at its centre,
        // with the bytes read low-first as red. For example, 0x00DBE4E6 becomes red 0xE6, green
        // 0xE4 and blue 0xDB.
        const QImage glyph = checkGlyph(true, 0x00808080, 0x00DBE4E6);
        QCOMPARE(glyph.pixelColor(0, 0), QColor(0xE6, 0xE4, 0xDB));
        QCOMPARE(glyph.pixelColor(CheckGlyphSize / 2, CheckGlyphSize / 2), QColor(0x80, 0x80, 0x80));
    }
};

// QTEST_MAIN runs each private slot as a test, with init and cleanup around each one. Including
// the moc output is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTodo)
#include "test_todo.moc"
