// The notes window never drops a word: saves that fail, notes that cannot be
// read, renames the file system refuses, edits still open when the note
// changes, and characters that must come back as they were typed; and what
// a disk refused while the program ran, the close writes.
#include "core/notes/recovery_file.h"
#include "core/reminders/alarm_file.h"
#include "gui/common/prompts.h"
#include "gui/editor/editor_menu.h"
#include "gui/editor/find_dialog.h"
#include "gui/editor/find_replace.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/reminders/reminder_centre.h"
#include "gui/todo/todo_panel.h"
#include "gui/todo/todo_tree.h"
#include "notes_window_inside.h"
#include "window_fixture.h"

#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

QString unableToWrite(const WindowFixture &f, const QString &file)
{
    return "Unable to write to " + QDir::toNativeSeparators(f.notes(file));
}

} // namespace

class TestKeepingText : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Prompts::setTestMode(true);
        // Recovery files go to a data folder of the test's own.
        QVERIFY(m_data.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    }
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    // With the notes folder read-only, the typed text survives every way of
    // leaving the note, is shown again on return and saved once saving works.
    void failedSaveKeepsTextAcrossSwitch_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("tab press") << "tab";
        QTest::newRow("next note") << "next";
        QTest::newRow("quick note") << "quick";
    }
    void failedSaveKeepsTextAcrossSwitch()
    {
        QFETCH(QString, how);
        WindowFixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } }, {}, { true });
        if (!f.setNotesReadOnly(true))
            QSKIP("needs root to mount a file system of its own");
        f.type(" typed");
        if (how == "tab")
            f.pressTab(1);
        else if (how == "next")
            f.w->nextNote();
        else
            f.w->createQuickNote();
        QStringList told { unableToWrite(f, "A.txt") };
        if (how == "quick") // the new note's place in the list cannot be written either
            told << unableToWrite(f, "Tabs.ini");
        QCOMPARE(shownTexts(), told);
        QVERIFY(inside(f.w).m_currentTab != 0);
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("alpha\r\n"));

        f.w->selectNote(0, false);
        QCOMPARE(f.editor()->noteText(), QString("alpha typed"));
        QVERIFY(f.editor()->isModified());
        // Coming back and leaving again with nothing new typed says nothing.
        f.w->selectNote(1, false);
        QCOMPARE(shownTexts(), QStringList {});

        QVERIFY(f.setNotesReadOnly(false));
        f.w->selectNote(1, false); // any save writes what was kept
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("alpha typed\r\n"));
        f.w->selectNote(0, false);
        QCOMPARE(f.editor()->noteText(), QString("alpha typed"));
        QVERIFY(!f.editor()->isModified());
    }

    // A change of the list that cannot be written stays in memory and is
    // told once, when it happens; the next write that works saves it.
    void listWriteFailureIsToldOnce_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("quick note") << "quick" << QStringList { "A", "B", "New Note 0" };
        QTest::newRow("named note") << "named" << QStringList { "A", "B", "C" };
        QTest::newRow("delete") << "delete" << QStringList { "B" };
        QTest::newRow("new order") << "order" << QStringList { "B", "A" };
    }
    void listWriteFailureIsToldOnce()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, after);
        WindowFixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } }, {}, { true });
        if (!f.setNotesReadOnly(true))
            QSKIP("needs root to mount a file system of its own");
        if (operation == "quick") {
            f.w->createQuickNote();
        } else if (operation == "named") {
            QVERIFY(f.w->createNamedNote("C", false));
        } else if (operation == "delete") {
            Prompts::queueAnswer(QMessageBox::Yes);
            f.w->deleteCurrentNote();
        } else {
            f.w->replaceOrder({ "B", "A" });
        }
        QCOMPARE(shownTexts().count(unableToWrite(f, "Tabs.ini")), 1);
        QCOMPARE(f.w->store().noteList(), after);
        QCOMPARE(f.listOnDisk(), (QStringList { "A", "B" }));

        QVERIFY(f.setNotesReadOnly(false));
        f.w->replaceOrder(after);
        QCOMPARE(shownTexts(), QStringList {});
        QCOMPARE(f.listOnDisk(), after);
    }

    // A close that cannot save (a signal, the session's end) asks nobody and
    // keeps the text in a recovery file.
    void closeThatCannotSaveWritesRecoveryFile()
    {
        WindowFixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" } }, {}, { true });
        if (!f.setNotesReadOnly(true))
            QSKIP("needs root to mount a file system of its own");
        f.type(" one");
        f.pressTab(1);
        f.type("bee");
        QCOMPARE(shownTexts(), QStringList { unableToWrite(f, "A.txt") });
        Prompts::setUnattended(true);
        f.w->saveAtClose();
        Prompts::setUnattended(false);
        QCOMPARE(shownTexts(), QStringList { unableToWrite(f, "B.txt") });

        const QString folder = recoveryFolders().first();
        QVERIFY2(folder.startsWith(m_data.path()), qPrintable(folder));
        const QStringList files = filesIn(folder);
        QCOMPARE(files.size(), 1);
        const QByteArray kept = readFile(QDir(folder).filePath(files.first()));
        QVERIFY(kept.contains("==== Note: A ====\r\nalpha one\r\n"));
        QVERIFY(kept.contains("==== Note: B ====\r\nbee\r\n"));
        QVERIFY(kept.indexOf("Note: A") < kept.indexOf("Note: B"));
        // Offered once at the next start.
        const QStringList offered = takeRecoveryFilesToOffer(recoveryFolders());
        QCOMPARE(offered.size(), 1);
        QVERIFY(offered.first().contains("Offered"));
        QCOMPARE(takeRecoveryFilesToOffer(recoveryFolders()), QStringList {});
    }

    // A note whose file cannot be read is shown read-only and never written.
    void unreadableNoteIsNeverWritten()
    {
        WindowFixture f({ "A", "N" }, { { "A.txt", "alpha\r\n" } });
        // Reading a process's memory at offset 0 fails with an I/O error,
        // also for root.
        QVERIFY(QFile::link("/proc/self/mem", f.notes("N.txt")));
        f.w->selectNote(1, false);
        QCOMPARE(
            shownTexts(), QStringList { "Unable to read " + QDir::toNativeSeparators(f.notes("N.txt")) });
        QVERIFY(f.editor()->isReadOnly());
        QCOMPARE(f.editor()->noteText(), QString());
        f.w->nextNote();
        f.w->selectNote(1, false);
        QCOMPARE(shownTexts().size(), 1);
        f.w->saveAtClose();
        QCOMPARE(QFileInfo(f.notes("N.txt")).symLinkTarget(), QString("/proc/self/mem"));
    }

    // A task still being edited when the note changes lands in its own list,
    // and nowhere else.
    void openTaskEditLandsInItsOwnList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("tab press") << "tab";
        QTest::newRow("next note") << "next";
        QTest::newRow("close") << "close";
    }
    void openTaskEditLandsInItsOwnList()
    {
        QFETCH(QString, how);
        WindowFixture f(
            { "T", "P" }, { { "T.txt", "[todo]\r\n[0,1]one\r\n" }, { "P.txt", "plain\r\nsecond\r\n" } });
        QVERIFY(f.w->toDoPanelVisible());
        TodoTree *tree = inside(f.w).m_todoPanel->checklist();
        tree->setCurrentItem(tree->topLevelItem(0));
        inside(f.w).m_todoPanel->editSelectedRow();
        auto *edit = tree->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->setText("one, edited");
        if (how == "tab")
            f.pressTab(1);
        else if (how == "next")
            f.w->nextNote();
        else
            f.w->saveAtClose();
        QCOMPARE(readFile(f.notes("T.txt")), QByteArray("[todo]\r\n[0,1]one, edited\r\n"));
        QCOMPARE(readFile(f.notes("P.txt")), QByteArray("plain\r\nsecond\r\n"));
        if (how != "close") {
            QCOMPARE(f.editor()->noteText(), QString("plain\nsecond"));
            QVERIFY(!f.editor()->isModified());
        }
    }

    // Every character is saved as typed: no-break spaces too.
    void noBreakSpacesAreKept_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("note save") << "save";
        QTest::newRow("to-do edit") << "todo";
        QTest::newRow("text export") << "export";
    }
    void noBreakSpacesAreKept()
    {
        QFETCH(QString, how);
        const QByteArray nbsp("\xc2\xa0");
        WindowFixture f(
            { "N", "O" }, { { "N.txt", "[todo]\r\n[0,1]a" + nbsp + "b\r\n[0,1]c" + nbsp + "d\r\n" } });
        if (how == "todo") {
            TodoTree *tree = inside(f.w).m_todoPanel->checklist();
            tree->setCurrentItem(tree->topLevelItem(1));
            f.w->todoSpace(); // checks the second task off
            f.w->nextNote();
            QCOMPARE(readFile(f.notes("N.txt")), "[todo]\r\n[0,1]a" + nbsp + "b\r\n[1,1]c" + nbsp + "d\r\n");
            return;
        }
        writeFile(f.notes("N.txt"), "x" + nbsp + "y\r\n");
        f.w->selectNote(1, false);
        f.w->selectNote(0, false);
        f.type(QString(QChar(0x00A0)) + "z");
        if (how == "save") {
            f.w->nextNote();
            QCOMPARE(readFile(f.notes("N.txt")), "x" + nbsp + "y" + nbsp + "z\r\n");
        } else {
            const QString out = f.dir.filePath("out.txt");
            Prompts::queueFileName(out);
            inside(f.w).m_editorMenu->exportToTextFile();
            QCOMPARE(readFile(out), "x" + nbsp + "y" + nbsp + "z\r\n");
        }
    }

    // Find and replace act on plain notes only: the dialogs close when a to-do
    // list is shown, and a replace then changes nothing.
    void replaceNeverTouchesAToDoList()
    {
        WindowFixture f({ "P", "T" }, { { "P.txt", "one 1\r\n" }, { "T.txt", "[todo]\r\n[0,1]one\r\n" } });
        FindReplace *fr = inside(f.w).m_editorMenu->findReplace();
        fr->openReplace();
        FindDialog *replace = fr->replaceDialog();
        QVERIFY(replace && replace->isVisible());
        replace->setFindText(",");
        replace->setReplaceText("");
        f.w->nextNote();
        QVERIFY(f.w->toDoPanelVisible());
        QVERIFY(!replace->isVisible());
        emit replace->replaceAllClicked();
        f.w->nextNote();
        QCOMPARE(readFile(f.notes("T.txt")), QByteArray("[todo]\r\n[0,1]one\r\n"));
        QCOMPARE(shownTexts(), QStringList {});
    }

    // A rename the file system refuses changes nothing: name, list, file and
    // text stay; a name with a line break is refused like a forbidden one.
    void refusedRenameKeepsEverything_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message"); // its start
        QTest::newRow("name too long for the file system")
            << QString(260, QLatin1Char('x')) << "Unable to write to ";
        QTest::newRow("pasted line break") << "two\nlines"
                                           << "A Note name cannot contain any of the following characters:";
        QTest::newRow("tab") << "a\tb"
                             << "A Note name cannot contain any of the following characters:";
    }
    void refusedRenameKeepsEverything()
    {
        QFETCH(QString, to);
        QFETCH(QString, message);
        WindowFixture f({ "Shopping", "Work" }, { { "Shopping.txt", "milk\r\n" } });
        const QByteArray listBefore = readFile(f.notes("Tabs.ini"));
        f.type(" and eggs");
        f.names->prepareRename("Shopping", 0);
        f.names->show();
        f.names->m_nameEdit->setText(to);
        f.names->acceptName();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(message), qPrintable(shown.first()));
        QCOMPARE(readFile(f.notes("Tabs.ini")), listBefore);
        QCOMPARE(inside(f.w).m_tabStrip->tab(0)->text(), QString("Shopping"));
        QCOMPARE(f.w->currentName(), QString("Shopping"));
        QCOMPARE(filesIn(f.notes("")), (QStringList { "Shopping.txt", "Tabs.ini" }));
        f.w->saveAtClose();
        QCOMPARE(readFile(f.notes("Shopping.txt")), QByteArray("milk and eggs\r\n"));
    }

    // Started to the tray, the window makes its editor only when it is first
    // shown: the note is read from disk then, as it is then, and keeps its
    // encoding; a close before any show writes no note.
    void startToTrayLoadsTheNoteWhenShown_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("shown, typed in, left") << true;
        QTest::newRow("closed without a show") << false;
    }
    void startToTrayLoadsTheNoteWhenShown()
    {
        QFETCH(bool, show);
        QTemporaryDir dir;
        const QString notes = dir.filePath("Notes/");
        writeFile(notes + "Tabs.ini", "A\r\nB\r\n");
        writeFile(notes + "A.txt", "caf\xe9\r\n");
        writeFile(notes + "B.txt", "bee\r\n");
        NotesWindow w(dir.path(), nullptr, IniFile(dir.filePath("Settings.ini")));
        QVERIFY(!w.contentBuilt());
        QCOMPARE(w.noteEditor(), nullptr);
        // Changed on disk before the first show (another program, or a
        // floating note of this one).
        writeFile(notes + "A.txt", "caf\xe9 au lait\r\n");
        if (!show) {
            w.saveAtClose();
            QVERIFY(!w.contentBuilt());
            QCOMPARE(readFile(notes + "A.txt"), QByteArray("caf\xe9 au lait\r\n"));
            QCOMPARE(readFile(notes + "Tabs.ini"), QByteArray("A\r\nB\r\n"));
            return;
        }
        w.show();
        QVERIFY(w.contentBuilt());
        NoteEditor *editor = w.noteEditor();
        QCOMPARE(editor->noteText(), QString::fromUtf8("café au lait"));
        QCOMPARE(inside(&w).m_tabStrip->count(), 2);
        editor->moveCursor(QTextCursor::End);
        editor->insertPlainText(QString::fromUtf8(" – 5 €"));
        w.nextNote();
        QCOMPARE(w.currentName(), QString("B"));
        QCOMPARE(readFile(notes + "A.txt"), QByteArray("caf\xe9 au lait \x96 5 \x80\r\n"));
    }

    // A note that cannot be read is told at start, though the window is not
    // shown, and not again when it is; it is never written.
    void unreadableNoteIsToldAtStartOnce()
    {
        QTemporaryDir dir;
        const QString notes = dir.filePath("Notes/");
        writeFile(notes + "Tabs.ini", "N\r\nA\r\n");
        writeFile(notes + "A.txt", "alpha\r\n");
        QVERIFY(QFile::link("/proc/self/mem", notes + "N.txt"));
        NotesWindow w(dir.path(), nullptr, IniFile(dir.filePath("Settings.ini")));
        QCOMPARE(shownTexts(), QStringList { "Unable to read " + QDir::toNativeSeparators(notes + "N.txt") });
        QVERIFY(!w.contentBuilt());
        w.show();
        QVERIFY(w.noteEditor()->isReadOnly());
        QCOMPARE(shownTexts(), QStringList());
        w.saveAtClose();
        QCOMPARE(QFileInfo(notes + "N.txt").symLinkTarget(), QString("/proc/self/mem"));
    }

    // A note keeps the encoding it was read in while every character fits.
    void noteKeepsItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("Windows-1252 stays") << QByteArray("caf\xe9\r\n") << QString::fromUtf8(" – 5 €")
                                            << QByteArray("caf\xe9 \x96 5 \x80\r\n");
        QTest::newRow("Windows-1252 that no longer fits becomes UTF-8") << QByteArray(
            "caf\xe9\r\n") << QString::fromUtf8(" →") << QByteArray("caf\xc3\xa9 \xe2\x86\x92\r\n");
        QTest::newRow("UTF-8 stays") << QByteArray("caf\xc3\xa9\r\n") << QString::fromUtf8(" ok")
                                     << QByteArray("caf\xc3\xa9 ok\r\n");
    }
    void noteKeepsItsEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QByteArray, after);
        WindowFixture f({ "N", "O" }, { { "N.txt", before } });
        QCOMPARE(f.editor()->noteText().left(4), QString::fromUtf8("café"));
        f.type(typed);
        f.w->nextNote();
        QCOMPARE(readFile(f.notes("N.txt")), after);
    }

    // A list that names none of the notes in the folder is rebuilt from
    // their files, and the user is told once the tray is up.
    void damagedListIsRebuiltAndTold()
    {
        WindowFixture f({}, { { "Tabs.ini", "\x01\x02\x03" }, { "B.txt", "b\r\n" }, { "A.txt", "a\r\n" } });
        QCOMPARE(inside(f.w).m_tabStrip->tab(0)->text(), QString("A"));
        QCOMPARE(inside(f.w).m_tabStrip->tab(1)->text(), QString("B"));
        QCOMPARE(f.editor()->noteText(), QString("a"));
        f.w->postStartStep();
        const QStringList shown = shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("Tabs.ini.damaged"), qPrintable(shown.first()));
        QCOMPARE(readFile(f.notes("Tabs.ini.damaged")), QByteArray("\x01\x02\x03"));
    }

    // A reminder made, or a custom icon applied, while the disk was full or
    // read-only is written by the close once the disk takes it again; the
    // close writes Alarm.dat for nothing else here (no catching up).
    void closeWritesWhatTheDiskRefused_data()
    {
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("reminder, disk full") << false << false;
        QTest::newRow("reminder, read-only") << false << true;
        QTest::newRow("custom icon, disk full") << true << false;
        QTest::newRow("custom icon, read-only") << true << true;
    }
    void closeWritesWhatTheDiskRefused()
    {
        QFETCH(bool, icon);
        QFETCH(bool, readOnly);
        SmallTmpfs fs("2m");
        if (!fs.mounted())
            QSKIP(fs.skipReason());
        const QString png = m_data.filePath("picture.png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(png));
        writeFile(fs.filePath("Notes/Tabs.ini"), "A\r\n");
        writeFile(fs.filePath("Notes/A.txt"), "alpha\r\n");
        writeFile(fs.filePath("Settings.ini"), "[Settings]\r\nCatchUpMissed=0\r\n");
        NotesWindow w(fs.path(), nullptr, IniFile(fs.filePath("Settings.ini")));
        w.show();
        QVERIFY(readOnly ? fs.remount("ro") : fs.fill());
        if (icon) {
            PreferencesDialog *d = w.preferencesDialog();
            d->prepareToShow();
            d->findChild<QAbstractButton *>("customIconCheck")->click();
            Prompts::queueFileName(png);
            d->findChild<QAbstractButton *>("loadIconButton")->click();
            d->apply();
            d->reject();
        } else {
            QTimer::singleShot(0, [] {
                QWidget *d = QApplication::activeModalWidget();
                QVERIFY(d);
                d->findChild<QLineEdit *>("titleEdit")->setText("Call");
                d->findChild<QRadioButton *>("dailyRadio")->setChecked(true);
                d->findChild<QPushButton *>("okButton")->click();
            });
            w.reminders()->newReminder(QString(), "text");
        }
        const QStringList refused = shownTexts();
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().contains("Unable to write to"), qPrintable(refused.first()));
        QVERIFY(!QFileInfo::exists(fs.filePath(icon ? "CustomIco.bmp" : "Alarm.dat")));

        QVERIFY(readOnly ? fs.remount("rw") : QFile::remove(fs.filePath("filler")));
        w.saveAtClose();
        QCOMPARE(shownTexts(), QStringList());
        if (icon) {
            QImageReader stored(fs.filePath("CustomIco.bmp"));
            QCOMPARE(stored.format(), QByteArray("bmp"));
            QCOMPARE(stored.read().pixel(32, 32), qRgb(255, 0, 0));
            QVERIFY(splitTextLines(readFile(fs.filePath("Settings.ini"))).contains("CustomIcon=1"));
        } else {
            const QList<ReminderRow> rows = readAlarmFile(fs.filePath("Alarm.dat")).content.rows;
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().title, QString("Call"));
        }
    }

private:
    QTemporaryDir m_data;
};

QTEST_MAIN(TestKeepingText)
#include "test_keeping_text.moc"
