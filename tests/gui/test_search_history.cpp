// The Search all Notes and Note History windows over a real notes window:
// results while typing and the jump to a match; restore, undo, the time a
// version shows and the selection after a restore, and what a rename, a
// delete and a history that cannot be written do.
#include "core/history/note_history.h"
#include "gui/common/prompts.h"
#include "gui/history/history_window.h"
#include "gui/search/search_window.h"
#include "gui/todo/todo_panel.h"
#include "gui/todo/todo_tree.h"
#include "notes_window_inside.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

template <typename T> T *topLevel(const char *objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName))
            return qobject_cast<T *>(w);
    return nullptr;
}

// "note:line:text" of each result row.
QStringList rows(QTreeWidget *results)
{
    QStringList out;
    for (int i = 0; i < results->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = results->topLevelItem(i);
        out << item->text(0) + ":" + item->text(1) + ":" + item->text(2);
    }
    return out;
}

} // namespace

class TestSearchHistory : public QObject
{
    Q_OBJECT

    // Types the query and waits for the results of exactly that text: each
    // key press starts a search and cancels the one before.
    static void search(SearchWindow *s, const QString &query)
    {
        auto *edit = s->findChild<QLineEdit *>("searchEdit");
        edit->clear();
        QTest::keyClicks(edit, query);
        QTRY_VERIFY(!s->searching());
    }

private slots:
    void init() { Prompts::setTestMode(true); }
    void cleanup() { QCOMPARE(shownTexts(), QStringList()); }

    void resultsWhileTypingAndJump()
    {
        WindowFixture f({ "A", "T", "L", "B" },
            { { "A.txt", "first line\r\nun Café noir\r\n" },
                { "T.txt", "[todo]\r\n[0,1]buy coffee\r\n[0,2]cafe run\r\n" },
                { "L.qmk", "locked bytes, cafe" }, { "B.txt", "nothing here\r\n" } });
        // Text typed and not yet saved is searched too.
        f.pressTab(3);
        f.type("CAFÉ at the end");
        QVERIFY(f.w->handleWindowKey(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier));
        auto *s = topLevel<SearchWindow>("SearchWindow");
        QVERIFY(s);
        QVERIFY(s->isVisible());
        search(s, "cafe");
        auto *results = s->findChild<QTreeWidget *>("results");
        QCOMPARE(rows(results),
            QStringList({ "A:2:un Café noir", "T:3:cafe run", "B:1:nothing hereCAFÉ at the end" }));
        QVERIFY(s->findChild<QLabel *>("statusLabel")->text().contains("Locked Notes not searched: 1."));

        // Exact case: only the lower-case, unaccented text.
        s->findChild<QCheckBox *>("exactCaseCheck")->setChecked(true);
        QTRY_VERIFY(!s->searching());
        QCOMPARE(rows(results), QStringList({ "T:3:cafe run" }));
        s->findChild<QCheckBox *>("exactCaseCheck")->setChecked(false);
        QTRY_VERIFY(!s->searching());
        QCOMPARE(results->topLevelItemCount(), 3);

        // Enter on the first result: note A, the match selected.
        results->setCurrentItem(results->topLevelItem(0));
        QTest::keyClick(s->findChild<QLineEdit *>("searchEdit"), Qt::Key_Return);
        QCOMPARE(f.w->currentName(), QString("A"));
        QCOMPARE(f.editor()->textCursor().selectedText(), QString("Café"));

        // A to-do match selects its row.
        results->setCurrentItem(results->topLevelItem(1));
        emit results->itemActivated(results->topLevelItem(1), 0);
        QCOMPARE(f.w->currentName(), QString("T"));
        TodoTree *tree = inside(f.w).m_todoPanel->checklist();
        QVERIFY(tree->currentItem());
        QCOMPARE(tree->indexOfTopLevelItem(tree->currentItem()), 1);

        // Esc closes, and the notes read go with the window.
        s->activateWindow();
        QTest::keyClick(s->findChild<QLineEdit *>("searchEdit"), Qt::Key_Escape);
        QVERIFY(!s->isVisible());
    }

    // A note locked while the window is open is searched no more: the text
    // read before is let go.
    void lockedWhileOpenIsNotSearched()
    {
        WindowFixture f({ "A", "B" }, { { "A.txt", "secret plan\r\n" }, { "B.txt", "plan b\r\n" } });
        f.w->searchAllNotes();
        auto *s = topLevel<SearchWindow>("SearchWindow");
        search(s, "plan");
        auto *results = s->findChild<QTreeWidget *>("results");
        QCOMPARE(results->topLevelItemCount(), 2);
        f.w->lockNote("A", "pw", true);
        QVERIFY(QFileInfo::exists(f.notes("A.qmk")));
        QTRY_COMPARE(rows(results), QStringList({ "B:1:plan b" }));
        QVERIFY(s->findChild<QLabel *>("statusLabel")->text().contains("Locked Notes not searched: 1."));
        s->close();
    }

    // Locked again after its save (autolock) while the window reads the
    // notes anew: nothing writes the note's plain text back.
    void relockWhileOpenLeavesNoPlainFile()
    {
        WindowFixture f({ "A", "B" }, { { "A.txt", "secret plan\r\n" }, { "B.txt", "plan b\r\n" } });
        f.w->searchAllNotes();
        auto *s = topLevel<SearchWindow>("SearchWindow");
        search(s, "plan");
        f.type(" changed");
        f.w->saveCurrentNote();
        f.w->lockNote("A", "pw", false);
        QTRY_COMPARE(rows(s->findChild<QTreeWidget *>("results")), QStringList({ "B:1:plan b" }));
        QVERIFY(QFileInfo::exists(f.notes("A.qmk")));
        QVERIFY(!QFileInfo::exists(f.notes("A.txt")));
        s->close();
    }

    void noResultsSaysSo()
    {
        WindowFixture f({ "A" }, { { "A.txt", "text\r\n" } });
        f.w->searchAllNotes();
        auto *s = topLevel<SearchWindow>("SearchWindow");
        search(s, "absent");
        QCOMPARE(s->findChild<QTreeWidget *>("results")->topLevelItemCount(), 0);
        QCOMPARE(s->findChild<QLabel *>("statusLabel")->text(), QString("No Note contains this text."));
        s->close();
    }

    void restoreIsOneUndoableEdit()
    {
        WindowFixture f({ "A" }, { { "A.txt", "one\r\n" } });
        f.type("two");
        f.w->showNoteHistory(); // saves first: "one" becomes a version
        auto *h = topLevel<HistoryWindow>("HistoryWindow");
        QVERIFY(h && h->isVisible());
        auto *versions = h->findChild<QTreeWidget *>("versionList");
        QCOMPARE(versions->topLevelItemCount(), 1);
        QCOMPARE(h->findChild<QPlainTextEdit *>("preview")->toPlainText(), QString("one"));
        QVERIFY(h->findChild<QPlainTextEdit *>("preview")->isReadOnly());

        h->findChild<QPushButton *>("restoreButton")->click();
        QCOMPARE(f.editor()->toPlainText(), QString("one"));
        // Saved at once: the text replaced is the newest version now, and
        // the version restored stays selected.
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("one\r\n"));
        QCOMPARE(versions->topLevelItemCount(), 2);
        QCOMPARE(versions->indexOfTopLevelItem(versions->currentItem()), 1);
        QCOMPARE(h->findChild<QPlainTextEdit *>("preview")->toPlainText(), QString("one"));
        versions->setCurrentItem(versions->topLevelItem(0));
        QCOMPARE(h->findChild<QPlainTextEdit *>("preview")->toPlainText(), QString("onetwo"));

        f.editor()->undo();
        QCOMPARE(f.editor()->toPlainText(), QString("onetwo"));
        f.editor()->undo();
        QCOMPARE(f.editor()->toPlainText(), QString("one"));
        h->close();
    }

    // "Saved" is when a version's text was written (its file's time), not
    // when a later save replaced it (its name).
    void savedColumnShowsTheFileTime()
    {
        const QDateTime written(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
        const QString version = ".history/A/20250101-120000-000.txt";
        WindowFixture f({ "A" }, { { "A.txt", "now\r\n" }, { version, "then\r\n" } });
        {
            QFile file(f.notes(version));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        f.w->showNoteHistory();
        auto *h = topLevel<HistoryWindow>("HistoryWindow");
        QVERIFY(h);
        auto *versions = h->findChild<QTreeWidget *>("versionList");
        QCOMPARE(versions->topLevelItemCount(), 1);
        QCOMPARE(versions->topLevelItem(0)->text(0),
            QLocale().toString(written.toLocalTime(), QLocale::ShortFormat));
        h->close();
    }

    // Restoring an older version: the text it replaced comes in front, and
    // the selection stays on the version restored.
    void selectionFollowsTheRestoredVersion()
    {
        WindowFixture f({ "A" }, { { "A.txt", "one\r\n" } });
        f.type(" two");
        f.w->saveCurrentNote();
        f.type(" three");
        f.w->showNoteHistory(); // saves: "one", "one two" are versions
        auto *h = topLevel<HistoryWindow>("HistoryWindow");
        auto *versions = h->findChild<QTreeWidget *>("versionList");
        auto *preview = h->findChild<QPlainTextEdit *>("preview");
        QCOMPARE(versions->topLevelItemCount(), 2);
        versions->setCurrentItem(versions->topLevelItem(1));
        QCOMPARE(preview->toPlainText(), QString("one"));
        h->findChild<QPushButton *>("restoreButton")->click();
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("one\r\n"));
        QCOMPARE(versions->topLevelItemCount(), 3);
        QCOMPARE(versions->indexOfTopLevelItem(versions->currentItem()), 2);
        QCOMPARE(preview->toPlainText(), QString("one"));
        h->close();
    }

    void restoreOfAToDoListShowsTheList()
    {
        WindowFixture f({ "A" }, { { "A.txt", "[todo]\r\n[0,1]task one\r\n" } });
        TodoTree *tree = inside(f.w).m_todoPanel->checklist();
        QCOMPARE(tree->topLevelItemCount(), 1);
        f.editor()->setPlainText("plain now");
        f.editor()->setModified(true);
        f.w->showNoteHistory();
        auto *h = topLevel<HistoryWindow>("HistoryWindow");
        h->findChild<QPushButton *>("restoreButton")->click();
        QVERIFY(f.w->toDoPanelVisible());
        QCOMPARE(tree->topLevelItemCount(), 1);
        QVERIFY(f.editor()->isHidden());
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("[todo]\r\n[0,1]task one\r\n"));
        h->close();
    }

    // Renamed while the window is open: it follows the note; deleted: it
    // shows nothing, and the versions are gone from the disk.
    void historyWindowFollowsRenameAndDelete()
    {
        WindowFixture f({ "A", "B" }, { { "A.txt", "a1\r\n" }, { "B.txt", "b\r\n" } });
        f.type("a2");
        f.w->showNoteHistory();
        auto *h = topLevel<HistoryWindow>("HistoryWindow");
        auto *versions = h->findChild<QTreeWidget *>("versionList");
        QCOMPARE(versions->topLevelItemCount(), 1);
        QVERIFY(f.w->renameNote("A", "C", 0));
        QCOMPARE(h->noteName(), QString("C"));
        QCOMPARE(versions->topLevelItemCount(), 1);
        h->findChild<QPushButton *>("restoreButton")->click();
        QCOMPARE(f.editor()->toPlainText(), QString("a1"));
        QCOMPARE(readFile(f.notes("C.txt")), QByteArray("a1\r\n"));

        Prompts::queueAnswer(QMessageBox::Yes);
        f.w->deleteCurrentNote();
        QCOMPARE(shownTexts().size(), 1); // the question
        QVERIFY(h->noteName().isEmpty());
        QCOMPARE(versions->topLevelItemCount(), 0);
        QVERIFY(!QFileInfo::exists(f.notes(".history/C")));
        QVERIFY(!h->findChild<QPushButton *>("restoreButton")->isEnabled());
        h->close();
    }

    // The history cannot be written: every save still writes the note, and
    // the user hears of it once.
    void unwritableHistoryToldOnce()
    {
        WindowFixture f({ "A" }, { { "A.txt", "one\r\n" }, { ".history", "a file in the way" } });
        f.type(" two");
        f.w->saveCurrentNote();
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("one two\r\n"));
        const QStringList told = shownTexts();
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].startsWith("The note was saved, but its earlier text could not be kept"));
        f.type(" three");
        f.w->saveCurrentNote();
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("one two three\r\n"));
        QCOMPARE(shownTexts(), QStringList());
        QCOMPARE(readFile(f.notes(".history")), QByteArray("a file in the way"));
    }
};

QTEST_MAIN(TestSearchHistory)
#include "test_search_history.moc"
