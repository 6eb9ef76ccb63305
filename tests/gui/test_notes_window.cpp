// The notes window on the offscreen platform: notes and tabs, the frame, the
// side panel and the name and arrange dialogs.
#include "build_paths.h"
#include "core/ini/ini_file.h"
#include "core/text/lines.h"
#include "gui/app/application.h"
#include "gui/common/fonts.h"
#include "gui/common/prompts.h"
#include "gui/controls/gradient_panel.h"
#include "gui/controls/highlight_shape.h"
#include "gui/editor/find_dialog.h"
#include "gui/editor/note_editor.h"
#include "gui/notes/arrange_notes_dialog.h"
#include "gui/notes/note_name_dialog.h"
#include "gui/notes/tab_strip.h"
#include "gui/notes_window/notes_window.h"
#include "gui/shell/launch_panel.h"
#include "gui/todo/todo_panel.h"
#include "gui/todo/todo_tree.h"
#include "notes_window_inside.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include "dialog_answer.h"
#include "test_files.h"
#include "window_fixture.h"

#include <memory>

namespace {

using Fixture = WindowFixture;

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { Prompts::setTestMode(true); }
    // Every prompt a slot causes must be taken by that slot, through shownTexts or takeShown. A
    // leftover prompt means a message the slot did not expect, and the slot fails here.
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    void firstStartMakesOneNoteWithoutFile()
    {
        // A fixture with no list and no files stands for a first start. The window makes one note,
        // and its name goes into the list on disk at once.
        Fixture f;
        QCOMPARE(f.tabCaptions(), QStringList { "New Note 0" });
        QCOMPARE(f.listOnDisk(), QStringList { "New Note 0" });
        // Closing with the new note untouched writes no text file for it; only the list keeps its
        // name.
        f.w->saveAtClose();
        QVERIFY(!QFile::exists(f.notes("New Note 0.txt")));
    }

    void startShowsFirstNoteOfTheList()
    {
        // The fixture writes each file as given, so the notes have CRLF line ends on disk.
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } });
        QCOMPARE(inside(f.w).m_currentTab, 0);
        // The trailing line end is not part of the editor text: the file alpha\r\n shows as alpha.
        QCOMPARE(inside(f.w).m_editor->toPlainText(), QString("alpha"));
        QCOMPARE(inside(f.w).m_tabStrip->selected(), 0);
    }

    void kindsShowTheirView_data()
    {
        QTest::addColumn<QByteArray>("txt");
        QTest::addColumn<bool>("qmk");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("hello\r\nworld\r\n") << false << "editor"
                               << "hello\nworld";
        QTest::newRow("to-do") << QByteArray("[todo]\r\n[0,3]x\r\n") << false << "todo"
                               << "[todo]\n[0,3]x";
        QTest::newRow("marker and blank is plain") << QByteArray("[todo] \r\n") << false << "editor"
                                                   << "[todo] ";
        QTest::newRow("text wins over locked") << QByteArray("t\r\n") << true << "editor"
                                               << "t";
        QTest::newRow("locked") << QByteArray("<none>") << true << "banner"
                                << "";
        QTest::newRow("no file") << QByteArray("<none>") << false << "editor"
                                 << "";
    }
    void kindsShowTheirView()
    {
        QFETCH(QByteArray, txt);
        QFETCH(bool, qmk);
        QFETCH(QString, view);
        QFETCH(QString, text);
        QMap<QString, QByteArray> files { { "Other.txt", "other\r\n" } };
        if (txt != "<none>")
            files["N.txt"] = txt;
        if (qmk)
            files["N.qmk"] = QByteArray(24, 'x');
        // N is placed second, so the start shows Other and N is loaded through selectNote rather
        // than at start-up.
        Fixture f({ "Other", "N" }, files);
        f.w->selectNote(1, false);
        // Exactly one of editor, to-do panel and banner is expected per row. Under the banner the
        // editor is read-only.
        QCOMPARE(!inside(f.w).m_editor->isHidden(), view == "editor");
        QCOMPARE(f.w->toDoPanelVisible(), view == "todo");
        QCOMPARE(f.w->lockedBannerVisible(), view == "banner");
        QCOMPARE(inside(f.w).m_editor->toPlainText(), text);
        QCOMPARE(inside(f.w).m_editor->isReadOnly(), view == "banner");
        // Loading must not count as an edit, or leaving the note would write the file again.
        QVERIFY(!inside(f.w).m_editor->isModified());
        // The banner covers exactly the editor's area, whichever view is shown.
        QCOMPARE(inside(f.w).m_lockedBanner->geometry(), inside(f.w).m_editor->geometry());
    }

    void switchingSavesOnlyWhenModified()
    {
        // B has no file at all, so it starts empty.
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" } });
        f.pressTab(1);
        // Leaving an unedited note writes nothing: A keeps its bytes and B, never edited, still
        // has no file.
        QVERIFY(!QFile::exists(f.notes("B.txt")));
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("alpha\r\n"));
        f.type("new text");
        f.pressTab(0);
        // Leaving the edited B writes its text with a CRLF appended, and selecting A loads A's own
        // text again.
        QCOMPARE(readFile(f.notes("B.txt")), QByteArray("new text\r\n"));
        QCOMPARE(inside(f.w).m_editor->toPlainText(), QString("alpha"));
    }

    void pressOnSelectedTabDoesNotReload()
    {
        Fixture f({ "A" }, { { "A.txt", "alpha\r\n" } });
        f.type(" typed");
        // Pressing the tab that is already selected neither reloads nor saves. The typed text
        // stays in the editor, still marked modified, and the file keeps the old bytes.
        f.pressTab(0);
        QCOMPARE(inside(f.w).m_editor->toPlainText(), QString("alpha typed"));
        QVERIFY(inside(f.w).m_editor->isModified());
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("alpha\r\n"));
    }

    void nextAndPreviousWrapAround()
    {
        Fixture f({ "A", "B", "C" });
        // With three notes, previous from index 0 wraps to 2, and next from 2 wraps to 0.
        f.w->previousNote();
        QCOMPARE(inside(f.w).m_currentTab, 2);
        f.w->nextNote();
        QCOMPARE(inside(f.w).m_currentTab, 0);
        f.w->nextNote();
        QCOMPARE(inside(f.w).m_currentTab, 1);
    }

    void quickCreationSavesAndSelectsNewNote()
    {
        // Numbers 0 and 2 are taken, so the lowest free name is New Note 1. The new note is
        // appended at the end of the list rather than sorted into place.
        Fixture f({ "New Note 0", "New Note 2" });
        f.type("kept");
        // Making a note saves the edited current note first, which is why kept reaches New Note
        // 0.txt.
        f.w->createQuickNote();
        QCOMPARE(f.tabCaptions(), (QStringList { "New Note 0", "New Note 2", "New Note 1" }));
        QCOMPARE(f.listOnDisk(), f.tabCaptions());
        QCOMPARE(inside(f.w).m_currentTab, 2);
        QCOMPARE(readFile(f.notes("New Note 0.txt")), QByteArray("kept\r\n"));
        // Leaving the new note without typing leaves no file behind.
        f.pressTab(0);
        QVERIFY(!QFile::exists(f.notes("New Note 1.txt")));
    }

    void nameDialogNewMode()
    {
        Fixture f({ "Work" });
        // prepareNew puts the suggested name into the edit with all of it selected, so typing
        // replaces it.
        f.names->prepareNew("Create", "New Note 0");
        f.names->show();
        QVERIFY(!f.names->m_toDoCheck->isHidden());
        QVERIFY(!f.names->m_toDoCheck->isChecked());
        QCOMPARE(f.names->m_nameEdit->selectedText(), QString("New Note 0"));

        // A forbidden character gives the message, keeps the typed text and leaves the dialog open
        // for a correction.
        f.names->m_nameEdit->setText("a:b");
        f.names->acceptName();
        QCOMPARE(shownTexts(),
            QStringList { "A Note name cannot contain any of the following characters:\n\r"
                          "\\ / : * ? \" < > |" });
        QCOMPARE(f.names->m_nameEdit->text(), QString("a:b"));
        QVERIFY(f.names->isVisible());

        // Names clash without regard to case: WORK is refused because Work exists.
        f.names->m_nameEdit->setText("WORK");
        f.names->acceptName();
        QCOMPARE(
            shownTexts(), QStringList { "A Note with that name already exists. Please enter a new name." });
        QVERIFY(f.names->isVisible());

        f.names->m_nameEdit->setText("Shopping");
        // With the to-do box checked, the new note becomes a to-do list. Once saved on leaving,
        // its file holds only the marker line.
        f.names->m_toDoCheck->setChecked(true);
        f.names->acceptName();
        QVERIFY(!f.names->isVisible());
        QCOMPARE(f.listOnDisk(), (QStringList { "Work", "Shopping" }));
        QCOMPARE(inside(f.w).m_currentTab, 1);
        QVERIFY(f.w->toDoPanelVisible());
        f.pressTab(0);
        QCOMPARE(readFile(f.notes("Shopping.txt")), QByteArray("[todo]\r\n"));
    }

    // Ctrl+N takes only a name whose note can be saved: N.txt and the save's
    // temporary name beside it must fit the file system's limit in bytes.
    // A name that cannot is refused as the rename refuses it, and the dialog
    // stays open for another.
    void newNoteNameTheFileSystemRefuses_data()
    {
        // Qt counts characters, not bytes. 250 copies of é take 500 bytes, too many by themselves.
        // 250 plain letters make N.txt 254 bytes, which the row name says leaves no room for the
        // save's temporary name; 240 letters leave enough.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("created");
        QTest::newRow("250 x \"é\": 500 bytes") << QString(250, QChar(0xE9)) << false;
        QTest::newRow("250 letters: no room for the save's temporary name") << QString(250, 'n') << false;
        QTest::newRow("240 letters fit") << QString(240, 'n') << true;
    }
    void newNoteNameTheFileSystemRefuses()
    {
        QFETCH(QString, name);
        QFETCH(bool, created);
        Fixture f({ "A" }, { { "A.txt", "alpha\r\n" } });
        bool stayedOpen = false;
        QStringList told;
        // Ctrl+N opens the name dialog modally, so answerNextDialog runs this callback while the
        // dialog shows. The outcome is saved into locals and checked after keyClick returns.
        answerNextDialog([&](QDialog *d) {
            auto *names = qobject_cast<NoteNameDialog *>(d);
            QVERIFY(names);
            names->m_nameEdit->setText(name);
            names->acceptName();
            told = shownTexts();
            stayedOpen = names->isVisible();
            if (stayedOpen)
                QCOMPARE(names->m_nameEdit->text(), name);
        });
        QTest::keyClick(f.editor(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(stayedOpen, !created);
        if (created) {
            QCOMPARE(told, QStringList {});
            // The new name is appended after A and becomes current; typing and leaving then writes
            // its file under the full name.
            QCOMPARE(f.listOnDisk(), (QStringList { "A", name }));
            QCOMPARE(f.w->currentName(), name);
            f.type("typed");
            f.pressTab(0);
            QCOMPARE(readFile(f.notes(name + ".txt")), QByteArray("typed\r\n"));
        } else {
            // The refusal names the whole path of the text file, in native separators.
            QCOMPARE(told,
                QStringList { QStringLiteral("Unable to write to %1")
                                  .arg(QDir::toNativeSeparators(f.notes(name + ".txt"))) });
            QCOMPARE(f.listOnDisk(), QStringList { "A" });
            QCOMPARE(f.tabCaptions(), QStringList { "A" });
            // Neither the note's file nor any temporary file is left behind; the folder holds only
            // A.txt and the list.
            QCOMPARE(filesIn(f.notes("")), (QStringList { "A.txt", "Tabs.ini" }));
        }
    }

    // Renaming a note to its own name in other letter case is allowed and is not a clash with
    // itself. A case-insensitive clash with another note keeps the dialog open, with the old names
    // everywhere.
    void renameThroughDialog_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("new name") << "Groceries"
                                  << "" << QStringList { "Groceries", "Work" };
        QTest::newRow("own name in capitals") << "SHOPPING"
                                              << "" << QStringList { "SHOPPING", "Work" };
        QTest::newRow("clash") << "work"
                               << "A Note with that name already exists. Please enter a new name."
                               << QStringList { "Shopping", "Work" };
    }
    void renameThroughDialog()
    {
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QStringList, list);
        Fixture f({ "Shopping", "Work" }, { { "Shopping.txt", "milk\r\n" } });
        // The typed words are not saved before the rename, so the rename itself must carry them
        // into the new file.
        f.type(" and eggs");
        // prepareRename takes the old name and its index in the list; in this mode the to-do box
        // is hidden.
        f.names->prepareRename("Shopping", 0);
        f.names->show();
        QVERIFY(f.names->m_toDoCheck->isHidden());
        f.names->m_nameEdit->setText(to);
        f.names->acceptName();
        QCOMPARE(shownTexts(), message.isEmpty() ? QStringList {} : QStringList { message });
        QCOMPARE(f.names->isVisible(), !message.isEmpty());
        // The renamed note keeps its place first in the list, ahead of Work.
        QCOMPARE(f.listOnDisk(), list);
        QCOMPARE(f.tabCaptions(), list);
        if (message.isEmpty()) {
            // Nothing typed is lost by the rename.
            QCOMPARE(readFile(f.notes(to + ".txt")), QByteArray("milk and eggs\r\n"));
            QCOMPARE(inside(f.w).m_editor->toPlainText(), QString("milk and eggs"));
        }
    }

    // In the first row the list names only a missing note, so the list is rebuilt from Kept.txt.
    // In the second row the list holds B and an unreadable entry; B keeps its place first and the
    // other files, A then C, follow.
    void rebuiltListIsToldAfterStart_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("names none of the notes")
            << QStringList { "Gone" } << QStringList { "Kept.txt" } << QStringList { "Kept" };
        QTest::newRow("damaged, names one of three")
            << QStringList { "B", QString("\x01\x02") } << QStringList { "A.txt", "B.txt", "C.txt" }
            << QStringList { "B", "A", "C" };
    }
    void rebuiltListIsToldAfterStart()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, files);
        QFETCH(QStringList, tabs);
        QMap<QString, QByteArray> content;
        for (const QString &file : files)
            content.insert(file, "x\r\n");
        Fixture f(list, content);
        QCOMPARE(f.tabCaptions(), tabs);
        QCOMPARE(f.listOnDisk(), tabs);
        // Construction tells the user nothing; the rebuild is only told by postStartStep.
        QCOMPARE(shownTexts(), QStringList {});
        f.w->postStartStep();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        // The message names the copy of the old list kept as Tabs.ini.damaged.
        QVERIFY2(
            shown[0].contains(QDir::toNativeSeparators(f.notes("Tabs.ini.damaged"))), qPrintable(shown[0]));
        // The next start reads the list made then, and has nothing to tell.
        NotesWindow again(f.dir.path(), nullptr, IniFile(f.dir.filePath("Settings.ini")));
        again.postStartStep();
        QCOMPARE(shownTexts(), QStringList {});
        QCOMPARE(f.listOnDisk(), tabs);
    }

    void floatingSectionsFollowRenameAndDelete()
    {
        Fixture f({ "A", "B" });
        writeFile(
            f.dir.filePath("FTabs.ini"), "[/Floating]\r\nTabs=A,\r\n[A]\r\nLeft=5\r\n[B]\r\nLeft=7\r\n");
        // renameNote renames A's section in place; the rest of the file stays byte for byte.
        QVERIFY(f.w->renameNote("A", "Alpha", 0));
        QCOMPARE(readFile(f.dir.filePath("FTabs.ini")),
            QByteArray("[/Floating]\r\nTabs=A,\r\n[Alpha]\r\nLeft=5\r\n[B]\r\nLeft=7\r\n"));
        f.w->selectNote(1, false);
        // The delete question is answered Yes in advance. That question is the one prompt that
        // shows.
        Prompts::queueAnswer(QMessageBox::Yes);
        f.w->deleteCurrentNote();
        QCOMPARE(shownTexts().size(), 1);
        // Deleting B drops B's section and leaves everything else as it was.
        QCOMPARE(readFile(f.dir.filePath("FTabs.ini")),
            QByteArray("[/Floating]\r\nTabs=A,\r\n[Alpha]\r\nLeft=5\r\n"));
    }

    void lockedNoteRefusesRenameAndDelete()
    {
        // A .qmk file with no .txt makes Secret a locked note, and Secret is current at start.
        Fixture f({ "Secret", "Other" }, { { "Secret.qmk", QByteArray(24, 'x') } });
        f.w->renameCurrentNote();
        f.w->deleteCurrentNote();
        // Both actions refuse with their own message, and the list stays as it was.
        QCOMPARE(shownTexts(),
            (QStringList { "A locked Note cannot be renamed. Please unlock it first.",
                "A locked Note cannot be deleted. Please unlock it first." }));
        QCOMPARE(f.listOnDisk(), (QStringList { "Secret", "Other" }));
    }

    // Deleting the middle note of three shows the one after it, deleting the last shows the new
    // last, and answering No keeps all three.
    void deleteAsksAndShowsNeighbour_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no keeps everything") << 1 << QMessageBox::No << QStringList { "A", "B", "C" } << "b";
        QTest::newRow("middle shows the next") << 1 << QMessageBox::Yes << QStringList { "A", "C" } << "c";
        QTest::newRow("last shows the new last") << 2 << QMessageBox::Yes << QStringList { "A", "B" } << "b";
    }
    void deleteAsksAndShowsNeighbour()
    {
        QFETCH(int, current);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, list);
        QFETCH(QString, shown);
        Fixture f({ "A", "B", "C" }, { { "A.txt", "a\r\n" }, { "B.txt", "b\r\n" }, { "C.txt", "c\r\n" } });
        f.w->selectNote(current, false);
        f.type("unsaved");
        Prompts::queueAnswer(answer);
        f.w->deleteCurrentNote();
        QCOMPARE(shownTexts(), QStringList { "Are you sure that you want to delete the current Note?" });
        QCOMPARE(f.listOnDisk(), list);
        QCOMPARE(f.tabCaptions(), list);
        // The neighbour's file is loaded: its contents become the editor text.
        if (answer == QMessageBox::Yes)
            QCOMPARE(inside(f.w).m_editor->toPlainText(), shown);
    }

    void deleteRefusedForTheOnlyNote()
    {
        Fixture f({ "A" });
        f.w->prepareNoteMenu();
        // With a single note, the Delete item is off once prepareNoteMenu has run.
        QVERIFY(!inside(f.w).m_deleteNoteAction->isEnabled());
        // A direct call with one note changes nothing and asks nothing; cleanup would fail on any
        // prompt it showed.
        f.w->deleteCurrentNote();
        QCOMPARE(f.listOnDisk(), QStringList { "A" });
    }

    void rightClickSelectsTabBeforeMenu()
    {
        Fixture f({ "A", "B" }, { { "B.txt", "b\r\n" } });
        // The note menu runs modally. This zero-delay timer closes it once its event loop turns,
        // so mousePress can return.
        QTimer::singleShot(0, inside(f.w).m_noteMenu, &QMenu::close);
        QTest::mousePress(inside(f.w).m_tabStrip->tab(1), Qt::RightButton, {}, QPoint(3, 3));
        // The right press selects and loads tab 1 before the menu appears.
        QCOMPARE(inside(f.w).m_currentTab, 1);
        QCOMPARE(inside(f.w).m_editor->toPlainText(), QString("b"));
        inside(f.w).m_noteMenu->close();
    }

    void overflowHidesTabsAndListsThem()
    {
        Fixture f({ "First note", "Second note", "Third note", "Fourth note" });
        // At 600 pixels wide all four tabs fit; at 160 some are hidden, and the last tab is among
        // them.
        f.w->resize(600, 120);
        QVERIFY(!inside(f.w).m_tabStrip->overflowVisible());
        f.w->resize(160, 120);
        QVERIFY(inside(f.w).m_tabStrip->overflowVisible());
        const QList<int> hidden = inside(f.w).m_tabStrip->hiddenTabs();
        QVERIFY(!hidden.isEmpty());
        QCOMPARE(hidden.last(), 3);

        // Selecting a hidden note gives the button the selected look.
        f.w->selectNote(3, false);
        // The overflow caption takes the editor colour while the selected note is hidden there,
        // and the gradient start otherwise.
        QCOMPARE(
            inside(f.w).m_tabStrip->overflowCaption()->palette().color(QPalette::Window), f.w->editorColor());
        f.w->selectNote(0, false);
        QCOMPARE(inside(f.w).m_tabStrip->overflowCaption()->palette().color(QPalette::Window),
            f.w->gradientStart());
    }

    // A tab first shown after it was selected from the overflow menu comes
    // up with the selected look, and the tab that lost the selection with
    // the strip's.
    void tabShownLaterKeepsItsLook()
    {
        // The third argument adds settings lines; Width=160 makes the very first layout narrow, so
        // tab 3 starts hidden.
        Fixture f({ "First note", "Second note", "Third note", "Fourth note" }, {},
            { "[WindowsProps]", "Width=160", "XPos=0", "YPos=0" });
        QVERIFY(inside(f.w).m_tabStrip->hiddenTabs().contains(3));
        QVERIFY(!inside(f.w).m_tabStrip->tab(3)); // never shown: no label yet
        f.w->selectNote(3, false);
        // Widening to 600 shows tab 3 for the first time. It must come up in the selected colour,
        // at y 0.
        f.w->resize(600, 120);
        QVERIFY(inside(f.w).m_tabStrip->hiddenTabs().isEmpty());
        NoteTab *shown = inside(f.w).m_tabStrip->tab(3);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->palette().color(QPalette::Window), f.w->editorColor());
        QCOMPARE(shown->y(), 0);
        QCOMPARE(inside(f.w).m_tabStrip->tab(0)->palette().color(QPalette::Window), f.w->gradientStart());
        f.w->selectNote(0, false);
        // The selected tab sits at y 0 and the others one pixel lower, at y 1; the colours swap
        // along with the selection.
        QCOMPARE(shown->palette().color(QPalette::Window), f.w->gradientStart());
        QCOMPARE(shown->y(), 1);
        QCOMPARE(inside(f.w).m_tabStrip->tab(0)->palette().color(QPalette::Window), f.w->editorColor());
    }

    // Straight after start, the tabs hidden in the overflow are those that
    // building the strip again (as any change of the list does) hides. The
    // widths step by less than the strip's offset, so some width puts a
    // tab's edge where a layout from the wrong place would go wrong.
    void overflowIsRightFromTheStart_data()
    {
        // The side panel changes where the strip starts, so both settings are tried.
        QTest::addColumn<bool>("sidePanel");
        QTest::newRow("side panel shown") << true;
        QTest::newRow("side panel hidden") << false;
    }
    void overflowIsRightFromTheStart()
    {
        QFETCH(bool, sidePanel);
        const QStringList list { "First note", "Second note", "Third note", "Fourth note", "Fifth" };
        bool someOverflow = false;
        // Widths run from 120 to 420 in steps of 5. Each width gets a fresh window with that width
        // set in the settings.
        for (int width = 120; width <= 420; width += 5) {
            Fixture f(list, {},
                { "[WindowsProps]", QString("Width=%1").arg(width), "XPos=0", "YPos=0",
                    QString("ShowSidePanel=%1").arg(sidePanel ? 1 : 0) });
            QCOMPARE(f.w->width(), width);
            const bool overflow = inside(f.w).m_tabStrip->overflowVisible();
            const QList<int> hidden = inside(f.w).m_tabStrip->hiddenTabs();
            someOverflow = someOverflow || overflow;
            // rebuildTabs lays the strip out again. The overflow button and the hidden set must
            // equal those of the start.
            f.w->rebuildTabs();
            QVERIFY2(
                inside(f.w).m_tabStrip->overflowVisible() == overflow, qPrintable(QString::number(width)));
            QVERIFY2(inside(f.w).m_tabStrip->hiddenTabs() == hidden, qPrintable(QString::number(width)));
        }
        // At least one width must overflow, or the loop compared only the easy case.
        QVERIFY(someOverflow);
    }

    void dragOfATabNeedsSevenPixels()
    {
        Fixture f({ "A", "Todo" }, { { "Todo.txt", "[todo]\r\n" } });
        NoteTab *tab = inside(f.w).m_tabStrip->tab(1);
        QTest::mousePress(tab, Qt::LeftButton, {}, QPoint(2, 2));
        // A drag starts at 7 pixels of movement. From x 2, a move to x 8 is 6 pixels and starts
        // nothing; a move to x 9 is 7 and sets an override cursor.
        QMouseEvent six(QEvent::MouseMove, QPointF(8, 2), tab->mapToGlobal(QPointF(8, 2)), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(tab, &six);
        QVERIFY(!QApplication::overrideCursor());
        QMouseEvent seven(QEvent::MouseMove, QPointF(9, 2), tab->mapToGlobal(QPointF(9, 2)), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(tab, &seven);
        QVERIFY(QApplication::overrideCursor());
        // Release ends the drag and removes the cursor. A to-do note refuses to float, with a
        // message.
        QTest::mouseRelease(tab, Qt::LeftButton, {}, QPoint(9, 2));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(shownTexts(), QStringList { "A ToDo-list cannot float." });
    }

    void sidePanelHideAndShowAreExactInverses()
    {
        Fixture f;
        f.w->resize(329, 114);
        const QRect editor = inside(f.w).m_editor->geometry();
        const int stripLeft = inside(f.w).m_tabStrip->x();
        // Hiding the side panel widens the editor 12 pixels to the left and moves the strip 12
        // pixels left.
        inside(f.w).m_showSidePanelAction->trigger();
        QVERIFY(!f.w->sidePanelShown());
        QCOMPARE(inside(f.w).m_editor->geometry(), editor.adjusted(-12, 0, 0, 0));
        QCOMPARE(inside(f.w).m_tabStrip->x(), stripLeft - 12);
        QVERIFY(inside(f.w).m_stayVisibleToggle->isHidden());
        // Showing the panel again must restore both exactly, so repeated toggling never drifts.
        inside(f.w).m_showSidePanelAction->trigger();
        QCOMPARE(inside(f.w).m_editor->geometry(), editor);
        QCOMPARE(inside(f.w).m_tabStrip->x(), stripLeft);
    }

    void togglesAndMenuItemsAgree()
    {
        Fixture f;
        QCOMPARE(inside(f.w).m_alwaysOnTopToggle->on, true); // always on top by default
        // A press on the side toggle turns off the action and the window's flag as well. The
        // toggle's fill is gradientStart when off and gradientEnd when on.
        QTest::mousePress(inside(f.w).m_alwaysOnTopToggle, Qt::LeftButton);
        QCOMPARE(inside(f.w).m_alwaysOnTopToggle->on, false);
        QVERIFY(!inside(f.w).m_alwaysOnTopAction->isChecked());
        QVERIFY(!inside(f.w).m_alwaysOnTop);
        QCOMPARE(inside(f.w).m_alwaysOnTopToggle->brush(), f.w->gradientStart());
        // Triggering the menu action turns the toggle back on, so both ways keep the same state.
        inside(f.w).m_alwaysOnTopAction->trigger();
        QCOMPARE(inside(f.w).m_alwaysOnTopToggle->on, true);
        QCOMPARE(inside(f.w).m_alwaysOnTopToggle->brush(), f.w->gradientEnd());

        // The word wrap toggle reaches the editor itself.
        QTest::mousePress(inside(f.w).m_wordWrapToggle, Qt::LeftButton);
        QVERIFY(!inside(f.w).m_wordWrap);
        QVERIFY(!inside(f.w).m_editor->wordWrap());
    }

    void hoveringAToggleShowsItsTooltip()
    {
        Fixture f;
        HighlightShape *s = inside(f.w).m_lockPositionToggle; // Lock Position, off
        // Entering the toggle shows the hint at the toggle's y plus 7, and paints the toggle with
        // gradientEnd and a black pen.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(s, &enter);
        QVERIFY(inside(f.w).m_toggleHint->isVisible());
        QCOMPARE(inside(f.w).m_toggleHintLabel->text(), QString("Lock Position"));
        QCOMPARE(inside(f.w).m_toggleHint->y(), s->y() + 7);
        QCOMPARE(s->brush(), f.w->gradientEnd());
        QCOMPARE(s->pen(), QColor(Qt::black));
        QEvent leave(QEvent::Leave);
        // Leaving hides the hint and restores the gradientStart fill and the frame colour pen.
        QApplication::sendEvent(s, &leave);
        QVERIFY(!inside(f.w).m_toggleHint->isVisible());
        QCOMPARE(s->brush(), f.w->gradientStart());
        QCOMPARE(s->pen(), f.w->frameColor());
    }

    void lockPositionStopsMovingAndResizing()
    {
        Fixture f;
        f.w->setGeometry(100, 100, 329, 114);
        inside(f.w).m_lockPositionAction->trigger();
        const QRect before = f.w->geometry();
        // With Lock Position on, a drag on the background neither moves nor resizes the window.
        QTest::mousePress(inside(f.w).m_background, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(inside(f.w).m_background, QPoint(150, 80));
        QTest::mouseRelease(inside(f.w).m_background, Qt::LeftButton, {}, QPoint(150, 80));
        QCOMPARE(f.w->geometry(), before);
    }

    void gripCursorsFollowLockPosition()
    {
        Fixture f;
        f.w->setGeometry(100, 100, 329, 114);
        // Moving with no button held sets the cursor for the grip under the point, and that cursor
        // is read back from the background.
        const auto cursorAt = [&f](QPoint p) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), inside(f.w).m_background->mapToGlobal(QPointF(p)),
                Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(inside(f.w).m_background, &move);
            return inside(f.w).m_background->cursor().shape();
        };
        // Panel coordinates are one pixel inside the window.
        QCOMPARE(cursorAt(QPoint(0, 0)), Qt::SizeFDiagCursor);
        QCOMPARE(cursorAt(QPoint(100, 0)), Qt::SizeVerCursor);
        QCOMPARE(cursorAt(QPoint(0, 50)), Qt::SizeHorCursor);
        QCOMPARE(cursorAt(QPoint(326, 111)), Qt::SizeFDiagCursor);
        QCOMPARE(cursorAt(QPoint(0, 111)), Qt::SizeBDiagCursor);
        // With Lock Position on, every grip gives the arrow; turning it off brings the grips back.
        inside(f.w).m_lockPositionAction->trigger();
        QCOMPARE(cursorAt(QPoint(0, 0)), Qt::ArrowCursor);
        QCOMPARE(cursorAt(QPoint(100, 0)), Qt::ArrowCursor);
        inside(f.w).m_lockPositionAction->trigger();
        QCOMPARE(cursorAt(QPoint(100, 0)), Qt::SizeVerCursor);
    }

    void displayChangeKeepsRelativePlace()
    {
        Fixture f;
        // The place is kept as a fraction of the screen: 512/1024 and 384/768 are both 0.5.
        inside(f.w).m_relativeLeft = 512.0 / 1024;
        inside(f.w).m_relativeTop = 384.0 / 768;
        // On a 1280 by 1024 screen, those fractions put the window at (640, 512).
        f.w->followScreenSize(QSize(1280, 1024));
        QCOMPARE(f.w->pos(), QPoint(640, 512));
    }

    void backgroundAndToDoHeaderMoveTheWindow_data()
    {
        QTest::addColumn<bool>("header");
        QTest::newRow("background") << false;
        QTest::newRow("to-do header") << true;
    }
    void backgroundAndToDoHeaderMoveTheWindow()
    {
        QFETCH(bool, header);
        Fixture f({ "Todo" }, { { "Todo.txt", "[todo]\r\n[0,3]x\r\n" } });
        f.w->setGeometry(300, 300, 329, 114);
        // The background and the to-do panel's task header both drag the window.
        QWidget *handle = header ? static_cast<QWidget *>(inside(f.w).m_todoPanel->taskHeader())
                                 : inside(f.w).m_background;
        const QPoint press(20, 5);
        QTest::mousePress(handle, Qt::LeftButton, {}, press);
        // The move is built by hand so that it carries the held left button. Moving (30, 20) from
        // the press takes the window from (300, 300) to (330, 320).
        QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(30, 20)),
            handle->mapToGlobal(QPointF(press + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, press + QPoint(30, 20));
        QCOMPARE(f.w->pos(), QPoint(330, 320));
    }

    void resizeFromGripKeepsMinimum()
    {
        Fixture f;
        f.w->setGeometry(100, 100, 329, 114);
        // The bottom-right corner of the window lies at (327, 112) in the panel.
        const QPoint corner(326, 111);
        QTest::mousePress(inside(f.w).m_background, Qt::LeftButton, {}, corner);
        // Dragging the bottom-right grip 400 pixels up and left asks for a size below zero; the
        // window stops at its minimum of 75 by 77.
        QMouseEvent move(QEvent::MouseMove, QPointF(corner - QPoint(400, 400)),
            inside(f.w).m_background->mapToGlobal(QPointF(corner - QPoint(400, 400))), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(inside(f.w).m_background, &move);
        QTest::mouseRelease(inside(f.w).m_background, Qt::LeftButton, {}, corner);
        QCOMPARE(f.w->size(), QSize(75, 77));
    }

    void arrangeOkWithoutMovingLeavesListFile()
    {
        Fixture f({ "A", "B", "C" });
        // The list file's time is compared before and after OK; accepting the order the list
        // already has must not rewrite it.
        const QDateTime before = QFileInfo(f.notes("Tabs.ini")).lastModified();
        QFile::setPermissions(f.notes("Tabs.ini"), QFile::ReadOwner); // any write would be seen
        f.arrange->setNames(f.w->store().noteList());
        f.arrange->acceptOrder();
        // Write permission is given back before the list is read and the fixture closes.
        QFile::setPermissions(f.notes("Tabs.ini"), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFileInfo(f.notes("Tabs.ini")).lastModified(), before);
        QCOMPARE(f.listOnDisk(), (QStringList { "A", "B", "C" }));
    }

    void arrangeDragMovesPressedNote()
    {
        Fixture f({ "A", "B", "C", "D" });
        f.arrange->setNames(f.w->store().noteList());
        f.arrange->show();
        QTreeWidget *list = f.arrange->m_list;
        const auto rowCentre = [list](int i) { return list->visualItemRect(list->topLevelItem(i)).center(); };
        const QPoint first = rowCentre(0);
        const QPoint third = rowCentre(2);
        // The press on row 0, then drags through row 1 to row 2, carry A to C's place. A B C D
        // becomes B C A D, and OK writes that order to disk and to the tabs.
        f.arrange->listPressed(first);
        f.arrange->listDragged(rowCentre(1));
        f.arrange->listDragged(third);
        f.arrange->listReleased();
        QVERIFY(f.arrange->orderChanged());
        QCOMPARE(f.arrange->names(), (QStringList { "B", "C", "A", "D" }));
        f.arrange->acceptOrder();
        QCOMPARE(f.listOnDisk(), (QStringList { "B", "C", "A", "D" }));
        QCOMPARE(f.tabCaptions(), (QStringList { "B", "C", "A", "D" }));
    }

    void unexpectedErrorTextAndSave()
    {
        // errorText wraps the message in a fixed text.
        QCOMPARE(QuillmereApplication::errorText("X"),
            QString("An error has occurred in Quillmere. The fallowing message was given: \"\n\r\"X\""));
        Fixture f({ "A", "B" }, { { "A.txt", "a\r\n" } });
        // The fixture types at the cursor, which is at the end after loading, so a plus b gives
        // ab.
        f.type("b");
        // saveTextBeforeFailing writes the current note's edited text and leaves the list as it
        // was.
        f.w->saveTextBeforeFailing();
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("ab\r\n"));
        QCOMPARE(f.listOnDisk(), (QStringList { "A", "B" }));
    }

    // Each row gives the Settings.ini before start (empty for none), the expected size, side panel
    // and bold, and lines that must be in the file after close. The defaults are 329 by 114, with
    // the side panel shown and bold off.
    void settingsAtStartAndExit_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sidePanel");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QStringList>("written"); // lines expected in the file after exit
        QTest::newRow("no file") << QByteArray() << QSize(329, 114) << true << false
                                 << QStringList { "AlwaysOnTop=1", "WordWrap=1", "Color=clCream", "Url=0",
                                        "ShowSidePanel=1", "TabStops=30" };
        // A grey given as a number is written back by name.
        QTest::newRow("grey by number comes back by name")
            << QByteArray("[WindowsProps]\r\nColor=$00808080\r\n") << QSize(329, 114) << true << false
            << QStringList { "Color=clGray" };
        // A bad Width falls back to 329, while a good Height of 200 is kept.
        QTest::newRow("bad values give defaults")
            << QByteArray("[WindowsProps]\r\nWidth=abc\r\nC1=abc\r\nHeight=200\r\n") << QSize(329, 200)
            << true << false << QStringList { "Width=329", "C1=abc" };
        QTest::newRow("styles are added, side panel hidden")
            << QByteArray("[WindowsProps]\r\nShowSidePanel=0\r\n[Font]\r\nBold=1\r\n") << QSize(329, 114)
            << false << true << QStringList { "ShowSidePanel=0", "Bold=1" };
    }
    void settingsAtStartAndExit()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QSize, size);
        QFETCH(bool, sidePanel);
        QFETCH(bool, bold);
        QFETCH(QStringList, written);
        QTemporaryDir dir;
        if (!ini.isEmpty())
            writeFile(dir.filePath("Settings.ini"), ini);
        NotesWindow w(dir.path(), nullptr, IniFile(dir.filePath("Settings.ini")));
        QCOMPARE(w.size(), size);
        QCOMPARE(w.sidePanelShown(), sidePanel);
        QCOMPARE(inside(&w).m_showSidePanelAction->isChecked(), sidePanel);
        QCOMPARE(inside(&w).m_editorFont.bold(), bold);
        // gradientStart stays 230, 228, 219 in every row, the grey one included.
        QCOMPARE(w.gradientStart(), QColor(230, 228, 219));
        QVERIFY(inside(&w).m_alwaysOnTop && inside(&w).m_alwaysOnTopAction->isChecked());
        QVERIFY(inside(&w).m_editor->wordWrap());
        // saveAtClose is called directly, because this window is not shown or closed.
        w.saveAtClose();
        const QStringList lines = splitTextLines(readFile(dir.filePath("Settings.ini")));
        // Keys the close does not own (C1 here) stay as the user left them.
        for (const QString &line : written)
            QVERIFY2(lines.contains(line), qPrintable(line + " not in " + lines.join('|')));
    }

    // Hand-edited or stale places and sizes still give a window on the
    // screen, of a size between the minimum and the work area.
    void windowOutOfReachComesBack_data()
    {
        QTest::addColumn<QByteArray>("ini");
        // A negative width in a row stands for the work area's width.
        QTest::addColumn<QSize>("size"); // empty: the work area's width
        // Places far off the screen, in either direction, come back with the default size.
        QTest::newRow("far below and right")
            << QByteArray("[WindowsProps]\r\nXPos=5000\r\nYPos=3000\r\n") << QSize(329, 114);
        QTest::newRow("above and left")
            << QByteArray("[WindowsProps]\r\nXPos=-5000\r\nYPos=-3000\r\n") << QSize(329, 114);
        // A huge Width is cut to the work area's width, and a negative Height rises to the minimum
        // of 77.
        QTest::newRow("huge width, negative height")
            << QByteArray("[WindowsProps]\r\nXPos=0\r\nYPos=0\r\nWidth=999999999\r\nHeight=-500\r\n")
            << QSize(-1, 77);
    }
    void windowOutOfReachComesBack()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        writeFile(dir.filePath("Settings.ini"), ini);
        NotesWindow w(dir.path(), nullptr, IniFile(dir.filePath("Settings.ini")));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        if (size.width() < 0)
            size.setWidth(area.width());
        QCOMPARE(w.size(), size);
        // The whole frame must lie inside the work area, not just its top-left corner.
        QVERIFY2(area.contains(w.geometry()),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
        // The tab strip's layout took the sane width too.
        QVERIFY(inside(&w).m_tabStrip->width() <= area.width());
    }

    // The whole file the close writes, byte for byte, against files kept
    // from an earlier build: which keys are written, in which order, where
    // new keys land, and that unknown keys, comments and the file's legacy
    // encoding survive.
    void settingsFileAfterClose_data()
    {
        QTest::addColumn<QString>("before"); // file in the data folder, or none
        QTest::addColumn<QString>("after");
        QTest::newRow("no file") << QString() << QString("after_no_file.ini");
        QTest::newRow("rich, legacy encoding") << QString("rich.ini") << QString("after_rich.ini");
        QTest::newRow("partial, lower case, LF, sections in another order")
            << QString("partial.ini") << QString("after_partial.ini");
    }
    void settingsFileAfterClose()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QDir data((testDataDir() + QStringLiteral("/settings")));
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings.ini");
        if (!before.isEmpty())
            writeFile(path, readFile(data.filePath(before)));
        {
            // Read once, as at start-up: both windows take their keys from it.
            const IniFile settings(path);
            NotesWindow w(dir.path(), nullptr, settings);
            const PreferencesState preferences = PreferencesState::read(settings);
            // Preferences and the launch panel are attached before the close, so their keys are in
            // the file as well.
            w.setPreferences(&preferences);
            w.show();
            LaunchPanel panel(w.launchPanelLook(), settings);
            w.setLaunchPanel(&panel);
            w.saveAtClose();
        }
        const QByteArray written = readFile(path);
        // QM_UPDATE_GOLDEN=1 writes the files anew after an intended change
        // of what the close writes; look at their diff before committing.
        if (qEnvironmentVariableIsSet("QM_UPDATE_GOLDEN"))
            writeFile(data.filePath(after), written);
        const QByteArray expected = readFile(data.filePath(after));
        // Comparing lines first gives a readable report of the line that differs; the byte
        // comparison then catches line ends and encoding.
        QCOMPARE(splitTextLines(written), splitTextLines(expected));
        QCOMPARE(written, expected);
    }

    // A Settings.ini that cannot be read is not replaced by the close's keys
    // alone, and the user is told.
    void unreadableSettingsAreNotWrittenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings.ini");
        // Reading a process's memory at offset 0 fails with an I/O error,
        // also for root.
        QVERIFY(QFile::link("/proc/self/mem", path));
        NotesWindow w(dir.path(), nullptr, IniFile(path));
        // When the file cannot be read, the window starts at the default size.
        QCOMPARE(w.size(), QSize(329, 114));
        w.saveAtClose();
        // The close tells the user, and the link is still in place rather than replaced by a
        // written file.
        QCOMPARE(shownTexts(), QStringList { "Unable to read " + QDir::toNativeSeparators(path) });
        QCOMPARE(QFileInfo(path).symLinkTarget(), QString("/proc/self/mem"));
    }

    // The default fonts keep their names and sizes in the settings, but are
    // drawn with an installed family at a readable size.
    void defaultFontsAreDrawnLegibly()
    {
        Fixture f({ "A" });
        // The settings keep the default family and its size of 6 points.
        QCOMPARE(inside(f.w).m_tabFont.family(), QString("Small Fonts"));
        QCOMPARE(inside(f.w).m_tabFont.pointSize(), 6);
        const QStringList installed = QFontDatabase::families();
        for (const QFont &drawn : { inside(f.w).m_editor->font(), inside(f.w).m_tabStrip->tab(0)->font() }) {
            // QFontInfo reports the font that was actually matched. Its family must be installed
            // and its height at least SmallestReadablePixelSize.
            const QFontInfo info(drawn);
            QVERIFY2(installed.contains(info.family()), qPrintable(info.family()));
            QVERIFY2(
                info.pixelSize() >= SmallestReadablePixelSize, qPrintable(QString::number(info.pixelSize())));
        }
    }

    // A key the window acts on never reaches the editor, also when it opens
    // a modal dialog before the editor would see it.
    void windowKeysDoNotTypeIntoTheNote_data()
    {
        // Each row is a key plus the bytes A.txt must hold after close. Every row but the last
        // leaves alpha alone; a plain x typed at the start gives xalpha.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QByteArray>("savedA");
        const QByteArray alpha("alpha\r\n");
        const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Alt+A arranges") << int(Qt::Key_A) << alt << alpha;
        QTest::newRow("F2 renames") << int(Qt::Key_F2) << Qt::KeyboardModifiers() << alpha;
        QTest::newRow("Ctrl+N names a new note") << int(Qt::Key_N) << ctrl << alpha;
        QTest::newRow("Ctrl+Q makes a note") << int(Qt::Key_Q) << ctrl << alpha;
        QTest::newRow("Alt+Right") << int(Qt::Key_Right) << alt << alpha;
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << alt << alpha;
        QTest::newRow("Ctrl+F6") << int(Qt::Key_F6) << ctrl << alpha;
        QTest::newRow("Alt+Delete asks") << int(Qt::Key_Delete) << alt << alpha;
        QTest::newRow("Esc hides") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << alpha;
        // The fixture shows typing: a key the window leaves alone is typed.
        QTest::newRow("a plain letter types")
            << int(Qt::Key_X) << Qt::KeyboardModifiers() << QByteArray("xalpha\r\n");
    }
    void windowKeysDoNotTypeIntoTheNote()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QByteArray, savedA);
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } });
        const QMap<QString, QString> texts { { "A", "alpha" }, { "B", "beta" } };
        // Whatever dialog the key opens is cancelled as soon as it shows.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        // A zero-interval timer fires on every pass of the event loop, also inside a modal
        // dialog's own loop, so each dialog is rejected as soon as it shows.
        closer.start(0);
        // Alt+Delete asks first; the answer keeps the note.
        if (key == Qt::Key_Delete)
            Prompts::queueAnswer(QMessageBox::No);
        // The cursor goes to the start so that the typing row puts x before alpha.
        f.editor()->moveCursor(QTextCursor::Start);
        QTest::keyClick(f.editor(), Qt::Key(key), mods);
        closer.stop();
        // Prompts the keys caused, such as the delete question, are dropped here so that cleanup
        // does not fail on them.
        Prompts::takeShown();
        // A key may switch notes or make one. The editor must then hold the current note's own
        // text, whichever note that is.
        const QString current = f.w->store().nameAt(inside(f.w).m_currentTab);
        if (savedA == "alpha\r\n")
            QCOMPARE(f.editor()->toPlainText(), texts.value(current));
        f.w->saveAtClose();
        // Only the first two names are checked, since Ctrl+Q appends a note after them.
        QCOMPARE(f.w->store().noteList().mid(0, 2), (QStringList { "A", "B" }));
        QCOMPARE(readFile(f.notes("A.txt")), savedA);
        QCOMPARE(readFile(f.notes("B.txt")), QByteArray("beta\r\n"));
    }

    // The program's dialogs keep their size: no minimise or maximise button.
    void dialogsHaveOnlyACloseButton_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("name") << "name";
        QTest::newRow("arrange") << "arrange";
        QTest::newRow("find") << "find";
        QTest::newRow("replace") << "replace";
    }
    void dialogsHaveOnlyACloseButton()
    {
        QFETCH(QString, dialog);
        Fixture f({ "A" });
        // The find and replace dialogs are made here and owned by this pointer. The name and
        // arrange dialogs come from the fixture.
        std::unique_ptr<FindDialog> find;
        QDialog *d = nullptr;
        if (dialog == "name") {
            f.names->prepareNew("New", "N");
            d = f.names.get();
        } else if (dialog == "arrange") {
            d = f.arrange.get();
        } else {
            find = std::make_unique<FindDialog>(
                dialog == "find" ? FindDialog::Kind::Find : FindDialog::Kind::Replace, f.w.get());
            d = find.get();
        }
        d->show();
        const Qt::WindowFlags flags = d->windowFlags();
        // With CustomizeWindowHint the frame shows only the buttons that are asked for. Equal
        // minimum and maximum sizes fix the size.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        d->close();
    }

    // Renaming hides the to-do check box; the dialog closes up over it.
    void renameDialogLeavesNoGapForTheCheckBox()
    {
        Fixture f({ "A" });
        NoteNameDialog *d = f.names.get();
        d->prepareNew("New", "N");
        d->show();
        // The check box's height is measured while it is visible in the new-note layout.
        const int newHeight = d->height();
        QVERIFY(d->m_toDoCheck->isVisible());
        const int checkHeight = d->m_toDoCheck->height();
        d->close();
        d->prepareRename("A", 0);
        d->show();
        QVERIFY(!d->m_toDoCheck->isVisible());
        // The rename layout must be shorter by at least that height, and at least 268 pixels wide.
        QVERIFY(d->height() <= newHeight - checkHeight);
        QVERIFY(d->width() >= 268);
        d->close();
    }

    // A box with a short text under a long caption is wide enough for the
    // caption and the frame's icon and buttons beside it (Qt's own box
    // leaves 50 pixels, which a caption with three buttons overruns).
    void messageBoxesFitTheirTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("short") << "Find";
        QTest::newRow("long") << "A caption far longer than the two words of the message";
    }
    void messageBoxesFitTheirTitle()
    {
        QFETCH(QString, title);
        const auto box = Prompts::makeBox(nullptr, title, QMessageBox::Information, "Not found");
        box->show();
        // The box must be as wide as the title's advance in the title-bar font, plus 80 pixels for
        // the icon and buttons.
        QVERIFY(box->width()
            >= QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 80);
        box->close();
    }

    // A dialog of the notes window stands over it (is transient for it),
    // and when it closes the keyboard is back where typing goes, whichever
    // window the system gave the focus to as the dialog went (a note on the
    // desktop).
    void dialogsStandOverTheWindowAndGiveTheKeyboardBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        // F8 and F11 open dialogs of their own, which are cancelled like the others.
        QTest::addColumn<QString>("name"); // typed into the name dialog; empty: cancelled
        QTest::addColumn<bool>("toDo");
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Ctrl+N, a name, OK") << int(Qt::Key_N) << ctrl << "Groceries" << false;
        QTest::newRow("Ctrl+N, a to-do list") << int(Qt::Key_N) << ctrl << "Chores" << true;
        QTest::newRow("F2, Cancel") << int(Qt::Key_F2) << Qt::KeyboardModifiers() << "" << false;
        QTest::newRow("Alt+A, Cancel")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << "" << false;
        QTest::newRow("F8 (a reminder), Cancel") << int(Qt::Key_F8) << Qt::KeyboardModifiers() << "" << false;
        QTest::newRow("F11 (lock), Cancel") << int(Qt::Key_F11) << Qt::KeyboardModifiers() << "" << false;
    }
    void dialogsStandOverTheWindowAndGiveTheKeyboardBack()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QString, name);
        QFETCH(bool, toDo);
        Fixture f({ "A" }, { { "A.txt", "alpha\r\n" } });
        // A tool window stands for a note on the desktop.
        QWidget desktopNote;
        desktopNote.setWindowFlags(Qt::Tool);
        desktopNote.show();
        QWindow *standsOver = nullptr;
        answerNextDialog([&](QDialog *d) {
            // This is read while the dialog shows: the dialog's native window must be transient
            // for the notes window.
            standsOver = d->windowHandle()->transientParent();
            connect(
                d, &QDialog::finished, &desktopNote, [&] { QApplication::setActiveWindow(&desktopNote); });
            // Only the name dialog with a name is filled in and accepted; the other rows expect
            // their dialog cancelled.
            if (auto *names = qobject_cast<NoteNameDialog *>(d); names && !name.isEmpty()) {
                names->m_nameEdit->setText(name);
                names->m_toDoCheck->setChecked(toDo);
                names->acceptName();
            }
        });
        QTest::keyClick(f.editor(), Qt::Key(key), mods);
        QCOMPARE(standsOver, f.w->windowHandle());
        // Activation goes through the event loop, so QTRY waits for it.
        QTRY_COMPARE(QApplication::activeWindow(), f.w.get());
        QWidget *typing = f.editor();
        // A to-do note takes typing in its checklist rather than in the editor.
        if (toDo)
            typing = inside(f.w).m_todoPanel->checklist();
        QCOMPARE(QApplication::focusWidget(), typing);
        if (!name.isEmpty())
            QCOMPARE(f.w->currentName(), name);
    }

    void closeSavesNoteAndList()
    {
        Fixture f({ "A" });
        f.type("hello");
        // close() alone, with no call to saveAtClose, writes the typed note.
        f.w->close();
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("hello\r\n"));
    }
};

// QTEST_MAIN makes the application and runs every private slot in turn, each between init and
// cleanup.
QTEST_MAIN(TestMainWindow)
#include "test_notes_window.moc"
