// The notes editor's commands and links on the offscreen platform.
#include "core/editor/print_layout.h"
#include "editor_inside.h"
#include "gui/common/prompts.h"
#include "gui/editor/editor_links.h"
#include "gui/editor/editor_menu.h"
#include "gui/editor/find_dialog.h"
#include "gui/editor/find_replace.h"
#include "gui/editor/link_opener.h"
#include "notes_window_inside.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Takes every prompt recorded since the last take and turns each into "title: text", so one string
// list checks both parts; the take also empties the record, which is why cleanup sees only prompts
// that no test step took.
QStringList shownTitledTexts()
{
    QStringList out;
    for (const auto &s : Prompts::takeShown())
        out << s.title + ": " + s.text;
    return out;
}

// Counts the pages of a PDF written by the print test by running the pattern over its raw bytes
// read as Latin-1, so only page dictionaries that appear as plain text in the file are counted.
int pdfPageCount(const QString &path)
{
    // Page objects, not the page tree ("/Type /Pages").
    static const QRegularExpression page("/Type\\s*/Page(?![a-zA-Z])");
    return int(QString::fromLatin1(readFile(path)).count(page));
}

// Where a character of the editor's text is on its viewport.
QPoint pointOf(NoteEditor *e, int position)
{
    QTextCursor c(e->document());
    c.setPosition(position);
    const QRect r = e->cursorRect(c);
    // Two pixels right of the cursor's left edge, at its vertical centre, falls inside the
    // character that starts at position rather than on the boundary before it; a cursor rect at x
    // 40 gives a click at x 42.
    return { r.x() + 2, r.center().y() };
}

// Checks only the extra formats on the block's layout, not the document's own character formats,
// after turning the document position into an offset within the block; a range covers offsets from
// start up to, not including, start + length, so a range at 4 of length 9 covers 4 to 12.
bool hasUnderlineAt(NoteEditor *e, int position)
{
    const QTextBlock b = e->document()->findBlock(position);
    for (const QTextLayout::FormatRange &f : b.layout()->formats())
        if (f.format.fontUnderline() && position - b.position() >= f.start
            && position - b.position() < f.start + f.length)
            return true;
    return false;
}

} // namespace

// Each test builds its own WindowFixture; opened collects every target passed to the link opener
// that init installs, so link tests see what would have been opened without starting any program.
class TestEditor : public QObject
{
    Q_OBJECT

    QStringList opened;

private slots:
    void init()
    {
        // Test mode makes prompts go to the record that takeShown reads and lets file dialogs be
        // answered from names queued with queueFileName.
        Prompts::setTestMode(true);
        opened.clear();
        // The opener records the target and reports success; the test that needs a failing opener
        // installs its own after init.
        setLinkOpener([this](const QString &target) {
            opened << target;
            return true;
        });
        // A cleared clipboard gives every row an empty start, so Paste is disabled unless a row
        // puts text there.
        QApplication::clipboard()->clear();
    }
    void cleanup()
    {
        // Drops the lambda that captures this test object before the object can outlive its use.
        setLinkOpener({});
        // Fails the test if any prompt was left untaken, so every test must take each message it
        // expects.
        QCOMPARE(shownTitledTexts(), QStringList());
    }

    // ------------------------------------------------------------ menu

    void menuEnabling_data()
    {
        // select marks the first four characters, clipboard is put on the clipboard when not
        // empty, and edited types one character so undo has a step; setText alone leaves nothing
        // to undo, as the "nothing" row shows.
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("edited");
        QTest::newRow("nothing") << false << "" << false;
        QTest::newRow("selection") << true << "" << false;
        QTest::newRow("clipboard text") << false << "clip" << false;
        QTest::newRow("something to undo") << false << "" << true;
        QTest::newRow("everything") << true << "clip" << true;
    }
    void menuEnabling()
    {
        QFETCH(bool, select);
        QFETCH(QString, clipboard);
        QFETCH(bool, edited);
        WindowFixture f;
        f.setText("some text");
        if (edited)
            f.editor()->insertPlainText("x");
        if (select)
            f.select(0, 4);
        if (!clipboard.isEmpty())
            QApplication::clipboard()->setText(clipboard);
        EditorMenu *m = inside(f.w).m_editorMenu;
        // The enabled states are worked out by prepareEditorMenu, so they are read only after
        // calling it.
        m->prepareEditorMenu();
        const EditorMenuInside in = inside(m);
        // Cut, Copy and Delete follow the selection alone, Paste the clipboard alone, Undo the
        // edit alone.
        QCOMPARE(in.m_cutAction->isEnabled(), select);
        QCOMPARE(in.m_copyAction->isEnabled(), select);
        QCOMPARE(in.m_deleteAction->isEnabled(), select);
        QCOMPARE(in.m_pasteAction->isEnabled(), !clipboard.isEmpty());
        QCOMPARE(in.m_undoAction->isEnabled(), edited);
        // The six remaining commands stay enabled in every row, whatever the selection, clipboard
        // or undo state.
        for (QAction *a : { in.m_selectAllAction, in.m_findAction, in.m_findAgainAction, in.m_replaceAction,
                 in.m_printAction, in.m_dateAction })
            QVERIFY(a->isEnabled());
    }

    void menuOrderAndShortcuts()
    {
        WindowFixture f;
        QStringList captions;
        // Each action becomes its text plus its shortcut, or "-" for a separator, so the one
        // comparison checks order, separators and shortcuts together.
        for (QAction *a : inside(f.w).m_editorMenu->editorMenu()->actions())
            captions << (a->isSeparator()
                    ? "-"
                    : a->text() + (a->shortcut().isEmpty() ? "" : " " + a->shortcut().toString()));
        QCOMPARE(captions,
            (QStringList { "File", "Insert", "-", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Undo Ctrl+Z",
                "Select All Ctrl+A", "-", "Delete", "-", "WordWrap", "-", "Find... Ctrl+F", "Find Again F3",
                "Replace... Ctrl+R", "-", "Print Ctrl+P" }));
    }

    void clipboardIsPlainText_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<QString>("textAfter");
        // The text is "two\nlines!" with its first nine characters selected; copy leaves the text,
        // cut and delete leave "!", and both paste rows replace the selection with the clipboard's
        // plain text only.
        QTest::newRow("copy") << "copy"
                              << "two\nlines"
                              << "two\nlines!";
        QTest::newRow("cut") << "cut"
                             << "two\nlines"
                             << "!";
        QTest::newRow("paste html brings its text") << "paste"
                                                    << "<b>bold</b>"
                                                    << "bold!";
        QTest::newRow("shift+insert as paste") << "shift+insert"
                                               << "<b>bold</b>"
                                               << "bold!";
        QTest::newRow("delete") << "delete"
                                << ""
                                << "!";
    }
    void clipboardIsPlainText()
    {
        QFETCH(QString, command);
        QFETCH(QString, clipboardAfter);
        QFETCH(QString, textAfter);
        WindowFixture f;
        f.setText("two\nlines!");
        f.select(0, 9);
        // The clipboard gets both an HTML and a plain-text form, so the rows show which form paste
        // takes.
        if (command == "paste" || command == "shift+insert") {
            auto *data = new QMimeData;
            data->setHtml("<b>bold</b>");
            data->setText("bold");
            // The clipboard takes ownership of the data, so it is not deleted here.
            QApplication::clipboard()->setMimeData(data);
        }
        EditorMenu *m = inside(f.w).m_editorMenu;
        if (command == "copy")
            m->copy();
        else if (command == "cut")
            m->cut();
        else if (command == "paste")
            m->paste();
        else if (command == "delete")
            m->deleteSelection();
        else
            QTest::keyClick(f.editor(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f.editor()->toPlainText(), textAfter);
        const QMimeData *clip = QApplication::clipboard()->mimeData();
        // The clipboard is checked only after copy and cut: it must hold the selected text as
        // plain text with no HTML form.
        if (command == "copy" || command == "cut") {
            QCOMPARE(clip->text(), clipboardAfter);
            QVERIFY(!clip->hasHtml());
        }
    }

    // With the clipboard cleared by init, paste from the menu and Shift+Insert must both leave the
    // text and the "keep" selection untouched.
    void pasteWithoutTextKeepsSelection()
    {
        WindowFixture f;
        f.setText("keep me");
        f.select(0, 4);
        inside(f.w).m_editorMenu->paste();
        QTest::keyClick(f.editor(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f.editor()->toPlainText(), QString("keep me"));
        QCOMPARE(f.editor()->textCursor().selectedText(), QString("keep"));
    }

    void dateAndTimeGoBeforeTheSelection_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        // The text is "xabcx" with "abc" selected; the stamp goes in before the selection without
        // replacing it, the time is hours and minutes only, "both" is time, a space, then date,
        // and F5 gives the same as "both".
        QTest::newRow("both is time then date") << "both"
                                                << "x14:05 14/12/2026abcx";
        QTest::newRow("date") << "date"
                              << "x14/12/2026abcx";
        QTest::newRow("time") << "time"
                              << "x14:05abcx";
        QTest::newRow("F5 key") << "F5"
                                << "x14:05 14/12/2026abcx";
    }
    void dateAndTimeGoBeforeTheSelection()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        WindowFixture f;
        EditorMenu *m = inside(f.w).m_editorMenu;
        // A fixed clock and a British locale make the inserted text the same on every machine; the
        // seconds of the clock are dropped, not rounded.
        m->now = [] { return QDateTime(QDate(2026, 12, 14), QTime(14, 5, 59)); };
        m->locale = QLocale("en_GB");
        f.setText("xabcx");
        f.select(1, 4);
        if (command == "both")
            m->insertDateAndTime();
        else if (command == "date")
            m->insertDate();
        else if (command == "time")
            m->insertTime();
        else
            QTest::keyClick(f.editor(), Qt::Key_F5);
        // Selection 1 to 4 is "abc", so the stamp lands at position 1: "x", then the stamp, then
        // "abcx".
        QCOMPARE(f.editor()->toPlainText(), text);
        // Inserting a stamp marks the note as changed, as typing does.
        QVERIFY(f.editor()->isModified());
    }

    // ------------------------------------------------------------ text files

    void importReplacesTextAndSwitchingSavesIt()
    {
        // Two notes, A and B, with A's file holding "old text", so switching to B later saves A.
        WindowFixture f({ "A", "B" }, { { "A.txt", "old text\r\n" } });
        const QString source = f.dir.filePath("in.txt");
        writeFile(source, "one\r\ntwo\nthree\r\n");
        // A collapsed selection at 2; the import still replaces the whole text, not just the part
        // at the cursor.
        f.select(2, 2);
        // The queued name answers the open dialog that the import shows.
        Prompts::queueFileName(source);
        inside(f.w).m_editorMenu->importFromTextFile();
        // The source mixes CRLF and LF line ends; both become a single newline in the editor and
        // the final line end is dropped.
        QCOMPARE(f.editor()->toPlainText(), QString("one\ntwo\nthree"));
        QVERIFY(f.editor()->isModified());
        QVERIFY(f.w->trayEnabled());
        // Switching to note B saves A, and the saved file puts CRLF after every line, the last
        // included.
        f.w->selectNote(1, false);
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("one\r\ntwo\r\nthree\r\n"));
    }

    void importCancelledOrUnreadableChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("messages");
        // An empty file means no name is queued, so the dialog is cancelled; a missing file and a
        // folder both give one message naming the path.
        QTest::newRow("cancelled") << "" << QStringList();
        QTest::newRow("missing file")
            << "missing.txt" << QStringList { "Quillmere: Cannot read the file %1." };
        QTest::newRow("a folder") << "." << QStringList { "Quillmere: Cannot read the file %1." };
    }
    void importCancelledOrUnreadableChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, messages);
        WindowFixture f;
        f.setText("mine");
        const QString path = file.isEmpty() ? QString() : f.dir.filePath(file);
        if (!path.isEmpty())
            Prompts::queueFileName(path);
        inside(f.w).m_editorMenu->importFromTextFile();
        QCOMPARE(f.editor()->toPlainText(), QString("mine"));
        // Neither a cancel nor a failed read may mark the note as changed.
        QVERIFY(!f.editor()->isModified());
        QVERIFY(f.w->trayEnabled());
        // Fills %1 with the same path that was queued, so the expected message names the exact
        // file.
        for (QString &m : messages)
            m = m.arg(path);
        QCOMPARE(shownTitledTexts(), messages);
    }

    void exportWritesCrLfLinesAndKeepsTheNote_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        // A name without an extension gets ".txt" added, while a name with another extension is
        // kept as it is.
        QTest::newRow("with extension") << "out.txt"
                                        << "out.txt";
        QTest::newRow("default extension") << "out"
                                           << "out.txt";
        QTest::newRow("other extension kept") << "out.log"
                                              << "out.log";
    }
    void exportWritesCrLfLinesAndKeepsTheNote()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        WindowFixture f;
        f.setText("first\nsecond ü");
        // The target already exists; the export overwrites it with no question, and any prompt
        // would fail cleanup.
        writeFile(f.dir.filePath(written), "overwritten without a question");
        Prompts::queueFileName(f.dir.filePath(name));
        inside(f.w).m_editorMenu->exportToTextFile();
        // Each line ends with CRLF, the last one too, and the non-ASCII character is written as
        // its two UTF-8 bytes.
        QCOMPARE(readFile(f.dir.filePath(written)), QByteArray("first\r\nsecond \xc3\xbc\r\n"));
        // Exporting writes a copy only, so the note itself stays unmodified.
        QVERIFY(!f.editor()->isModified());
        QVERIFY(f.w->trayEnabled());
    }

    void exportToUnwritablePlaceIsReported()
    {
        WindowFixture f;
        f.setText("x");
        Prompts::queueFileName(f.dir.filePath("no/such/folder/out.txt"));
        inside(f.w).m_editorMenu->exportToTextFile();
        // A path under missing folders gives exactly one message, taken here so cleanup passes.
        QCOMPARE(Prompts::takeShown().size(), 1);
        QVERIFY(f.w->trayEnabled());
    }

    // ------------------------------------------------------------ printing

    void printPageCounts_data()
    {
        QTest::addColumn<int>("fullPages"); // lines: fullPages pages exactly full...
        QTest::addColumn<int>("extraLines"); // ...plus these
        QTest::addColumn<int>("pages");
        // An empty note still prints one blank page, and one line beyond a full page starts a
        // second page.
        QTest::newRow("empty note prints one blank page") << 0 << 0 << 1;
        QTest::newRow("three lines") << 0 << 3 << 1;
        QTest::newRow("exactly one full page") << 1 << 0 << 1;
        QTest::newRow("one line more") << 1 << 1 << 2;
        QTest::newRow("exactly two full pages") << 2 << 0 << 2;
    }
    void printPageCounts()
    {
        QFETCH(int, fullPages);
        QFETCH(int, extraLines);
        QFETCH(int, pages);
        WindowFixture f;
        // A page's worth of lines, measured on a printer like the one used.
        QPrinter probe(QPrinter::HighResolution);
        probe.setOutputFormat(QPrinter::PdfFormat);
        // Margins and line height come from a high-resolution PDF printer, matching the printer
        // that print() uses here, so perPage agrees with the printed layout.
        const PrintMargins margins = printMargins(probe.logicalDpiX(), probe.logicalDpiY(), probe.height());
        const int lineHeight = QFontMetrics(QFont(f.editor()->font(), &probe)).height();
        // Rounds up, so a line that starts above the bottom limit counts even if it runs past it;
        // a usable height of 1000 with lines of 60 gives (1000 + 59) / 60 = 17, since 16 lines use
        // only 960.
        const int perPage = (margins.bottomLimit - margins.top + lineHeight - 1) / lineHeight;
        QStringList lines;
        for (int i = 0; i < fullPages * perPage + extraLines; ++i)
            lines << QString("line %1").arg(i);
        f.setText(lines.join('\n'));
        const QString pdf = f.dir.filePath("out.pdf");
        // The queued name is the file print writes its PDF to.
        Prompts::queueFileName(pdf);
        inside(f.w).m_editorMenu->print();
        // printedLines gives the lines as sent to the page, which must equal the note's lines one
        // for one.
        QCOMPARE(inside(f.w).m_editorMenu->printedLines(), lines);
        QCOMPARE(pdfPageCount(pdf), pages);
        QVERIFY(f.w->trayEnabled());
    }

    void printCancelledPrintsNothing()
    {
        WindowFixture f;
        f.setText("a");
        // No name is queued, so the print dialog is cancelled and no PDF may appear in the folder.
        inside(f.w).m_editorMenu->print();
        QVERIFY(QDir(f.dir.path()).entryList({ "*.pdf" }).isEmpty());
        QVERIFY(f.w->trayEnabled());
    }

    // ------------------------------------------------------------ find and replace

    void findDialogFindsDownAndRemembersOptions()
    {
        WindowFixture f;
        f.setText("Cat cat cat");
        inside(f.w).m_editorMenu->find();
        FindDialog *d = inside(f.w).m_editorMenu->findReplace()->findDialog();
        QVERIFY(d && d->isVisible());
        inside(d).m_findEdit->setText("cat");
        // Match case skips "Cat" at 0, so searching down from the cursor finds 4 and then 8.
        inside(d).m_matchCaseCheck->setChecked(true);
        inside(d).m_findNextButton->click();
        QCOMPARE(f.editor()->textCursor().selectionStart(), 4);
        inside(d).m_findNextButton->click();
        QCOMPARE(f.editor()->textCursor().selectionStart(), 8);
        // The options of the last search are kept in findReplace for later Find Again use.
        QCOMPARE(
            inside(f.w).m_editorMenu->findReplace()->lastFindOptions, (FindOptions { true, true, false }));
        // A third search has no match past 8 and reports it; the search does not wrap, and the
        // selection stays at 8.
        inside(d).m_findNextButton->click();
        QCOMPARE(shownTitledTexts(), QStringList { "Find: Search string 'cat' not found" });
        QCOMPARE(f.editor()->textCursor().selectionStart(), 8);
    }

    void findAgainBeforeAnyFindSearchesUpward()
    {
        WindowFixture f;
        f.setText("cat dog CAT dog");
        FindReplace *fr = inside(f.w).m_editorMenu->findReplace();
        // A search text given in a dialog, but nothing found yet.
        fr->findText = "cat";
        // An empty selection at 15 is the end of the 15-character text, so the first F3 finds
        // "CAT" at 8 and the second finds "cat" at 0.
        f.select(15, 15);
        QTest::keyClick(f.editor(), Qt::Key_F3);
        QCOMPARE(f.editor()->textCursor().selectionStart(), 8);
        QTest::keyClick(f.editor(), Qt::Key_F3);
        QCOMPARE(f.editor()->textCursor().selectionStart(), 0);
    }

    void findAgainWithNothingToFindSaysNothing()
    {
        WindowFixture f;
        f.setText("text");
        // With no search text, Find Again shows nothing, which cleanup checks, and leaves the
        // cursor at 0.
        inside(f.w).m_editorMenu->findAgain();
        QCOMPARE(f.editor()->textCursor().position(), 0);
    }

    void findAgainAfterHidingReportsPlainly()
    {
        WindowFixture f;
        f.setText("zebra here");
        inside(f.w).m_editorMenu->find();
        FindDialog *d = inside(f.w).m_editorMenu->findReplace()->findDialog();
        inside(d).m_findEdit->setText("zebra");
        inside(d).m_findNextButton->click();
        QCOMPARE(f.editor()->textCursor().selectedText(), QString("zebra"));
        // Hiding the notes window hides the dialog too, and showDialogs then reports that the
        // dialogs are not to be shown.
        f.w->hide();
        QVERIFY(!d->isVisible());
        QVERIFY(!inside(f.w).m_editorMenu->findReplace()->showDialogs());
        f.w->show();
        // The window is made active and the editor focused so that the F3 key click reaches the
        // editor.
        QApplication::setActiveWindow(f.w.get());
        f.editor()->setFocus();
        f.setText("no stripes");
        // The new text has no "zebra", so F3 reports the general not-found message and does not
        // bring the dialog back.
        QTest::keyClick(f.editor(), Qt::Key_F3);
        QCOMPARE(shownTitledTexts(), QStringList { "Quillmere: Text not found!" });
        QVERIFY(!d->isVisible());
    }

    void replaceOneAndAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("messages");
        // Replace All ignores case, so "A" counts too, giving 3; the first Replace click only
        // finds and selects the "a" at 2, and the second click replaces it.
        QTest::newRow("replace all counts")
            << "a b A a"
            << "all"
            << "c b c c" << QStringList { "Replace: 3 occurence(s) of 'a' were replaced" };
        QTest::newRow("replace all finds none")
            << "x y"
            << "all"
            << "x y" << QStringList { "Replace: Search string 'a' not found" };
        QTest::newRow("replace selects first, then replaces it") << "b a a"
                                                                 << "one"
                                                                 << "b a a" << QStringList();
        QTest::newRow("replace twice") << "b a a"
                                       << "twice"
                                       << "b c a" << QStringList();
    }
    void replaceOneAndAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(QString, after);
        QFETCH(QStringList, messages);
        WindowFixture f;
        f.setText(text);
        inside(f.w).m_editorMenu->replace();
        FindDialog *d = inside(f.w).m_editorMenu->findReplace()->replaceDialog();
        QVERIFY(d && d->isVisible());
        inside(d).m_findEdit->setText("a");
        inside(d).m_replaceEdit->setText("c");
        if (button == "all") {
            inside(d).m_replaceAllButton->click();
        } else {
            inside(d).m_replaceButton->click();
            if (button == "twice")
                inside(d).m_replaceButton->click();
        }
        QCOMPARE(f.editor()->toPlainText(), after);
        QCOMPARE(shownTitledTexts(), messages);
    }

    // A message about a search leaves the focus in the dialog that ran it,
    // so that Esc closes the dialog and leaves the notes window up.
    void searchMessageLeavesTheDialogActive_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("find: not found") << false << "next"
                                         << "Find: Search string 'a' not found";
        QTest::newRow("replace: not found") << true << "next"
                                            << "Replace: Search string 'a' not found";
        QTest::newRow("replace all: none") << true << "all"
                                           << "Replace: Search string 'a' not found";
        QTest::newRow("replace all: count") << true << "all"
                                            << "Replace: 1 occurence(s) of 'a' were replaced";
    }
    void searchMessageLeavesTheDialogActive()
    {
        QFETCH(bool, replace);
        QFETCH(QString, button);
        QFETCH(QString, message);
        WindowFixture f;
        // "xa" holds one "a", so Replace All reports a count of 1; "x" holds none, so every other
        // row ends in not found.
        f.setText(message.contains("occurence") ? "xa" : "x");
        f.w->showNotes();
        FindReplace *fr = inside(f.w).m_editorMenu->findReplace();
        replace ? fr->openReplace() : fr->openFind();
        FindDialog *d = replace ? fr->replaceDialog() : fr->findDialog();
        inside(d).m_findEdit->setText("a");
        // Waiting until the dialog is active makes the later checks of the message's parent and of
        // focus refer to this dialog.
        QVERIFY(QTest::qWaitForWindowActive(d));
        (button == "all" ? inside(d).m_replaceAllButton : inside(d).m_findNextButton)->click();
        // The box stands over the dialog, so that closing it gives the
        // dialog the focus back, not the notes window.
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title + ": " + shown[0].text, message);
        // The message box is parented to the dialog that ran the search.
        QCOMPARE(shown[0].parent, static_cast<QWidget *>(d));
        // Retries until the dialog is active again after the message, since activation arrives
        // through events.
        QTRY_COMPARE(QApplication::activeWindow(), d);
        // Esc goes to whatever has the focus, which must be inside the dialog, so it closes the
        // dialog and leaves the notes window shown.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QVERIFY(f.w->isVisible());
    }

    void findDialogsOpenBesideTheNotesWindow_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QPoint>("windowAt");
        // An x of -1 is replaced in the test by the x that puts the window flush against the right
        // edge of the screen.
        QTest::newRow("find, room on the right") << false << QPoint(10, 10);
        QTest::newRow("replace, room on the right") << true << QPoint(10, 10);
        QTest::newRow("find, window at the right edge") << false << QPoint(-1, 200);
    }
    void findDialogsOpenBesideTheNotesWindow()
    {
        QFETCH(bool, replace);
        QFETCH(QPoint, windowAt);
        WindowFixture f;
        f.w->showNotes();
        const QRect screen = f.w->screen()->availableGeometry();
        if (windowAt.x() < 0)
            windowAt.setX(screen.right() + 1 - f.w->frameGeometry().width());
        f.w->move(windowAt);
        FindReplace *fr = inside(f.w).m_editorMenu->findReplace();
        replace ? fr->openReplace() : fr->openFind();
        FindDialog *d = replace ? fr->replaceDialog() : fr->findDialog();
        QVERIFY(d->isVisible());
        // The dialog may not overlap the window and must lie wholly on the available screen, so
        // with no room on the right it has to go elsewhere.
        QVERIFY(!d->frameGeometry().intersects(f.w->frameGeometry()));
        QVERIFY(screen.contains(d->frameGeometry()));
    }

    // ------------------------------------------------------------ wrap, scroll bars, tabs

    void wordWrapDecidesScrollBars_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("wrapAfter");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("wrap off gives both") << false << false << true << true;
        QTest::newRow("wrap on gives vertical only") << false << true << true << false;
        QTest::newRow("hidden, wrap off: none") << true << false << false << false;
        QTest::newRow("hidden, wrap on: none") << true << true << false << false;
    }
    void wordWrapDecidesScrollBars()
    {
        QFETCH(bool, hidden);
        QFETCH(bool, wrapAfter);
        QFETCH(bool, vertical);
        QFETCH(bool, horizontal);
        WindowFixture f({}, {}, { "[Settings]", QString("HideScrollbars=%1").arg(hidden ? 1 : 0) });
        // Word wrap is on at start; one toggle turns it off, and a second, for wrapAfter, turns it
        // on again.
        QVERIFY(inside(f.w).m_wordWrap);
        f.w->toggleWordWrap();
        if (wrapAfter)
            f.w->toggleWordWrap();
        QCOMPARE(f.editor()->wordWrap(), wrapAfter);
        QCOMPARE(inside(f.w).m_wordWrapAction->isChecked(), wrapAfter);
        // A bar counts as present unless it is always off; HideScrollbars turns both off whatever
        // the wrap, and wrap alone removes the horizontal bar.
        QCOMPARE(f.editor()->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff, vertical);
        QCOMPARE(f.editor()->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff, horizontal);
    }

    void wheelScrollsOneLineWithoutScrollBars_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("afterOneStep");
        // One notch is 120 units, with a negative value scrolling down; with the bars hidden it
        // moves one line, and with bars it moves 3, the application's default lines per notch.
        QTest::newRow("no scroll bars: one line") << true << 1;
        QTest::newRow("scroll bars: the control's own step") << false << 3;
    }
    void wheelScrollsOneLineWithoutScrollBars()
    {
        QFETCH(bool, hidden);
        QFETCH(int, afterOneStep);
        WindowFixture f({}, {}, { "[Settings]", QString("HideScrollbars=%1").arg(hidden ? 1 : 0) });
        QStringList lines;
        // Two hundred lines give the bar room to move, and it starts at the top.
        for (int i = 0; i < 200; ++i)
            lines << QString::number(i);
        f.setText(lines.join('\n'));
        QScrollBar *bar = f.editor()->verticalScrollBar();
        bar->setValue(0);
        const QPoint at = f.editor()->viewport()->rect().center();
        QWheelEvent down(at, f.editor()->viewport()->mapToGlobal(at), {}, { 0, -120 }, Qt::NoButton, {},
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.editor()->viewport(), &down);
        QCOMPARE(bar->value(), afterOneStep);
    }

    void tabStops_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("allAtZero");
        // A size of 0 puts all five stops at 0; a size of 30 gives stops that increase one after
        // another.
        QTest::newRow("zero puts every stop at 0") << 0 << true;
        QTest::newRow("default spacing") << 30 << false;
    }
    void tabStops()
    {
        QFETCH(int, size);
        QFETCH(bool, allAtZero);
        WindowFixture f({}, {}, { "[Settings]", QString("TabStops=%1").arg(size) });
        const QList<qreal> stops = f.editor()->tabStopPositions();
        QCOMPARE(stops.size(), 5);
        for (int i = 0; i < 5; ++i) {
            if (allAtZero)
                QCOMPARE(stops.at(i), 0.0);
            else
                QVERIFY(stops.at(i) > (i == 0 ? 0.0 : stops.at(i - 1)));
        }
        // A tab after one character goes to the first stop beyond it.
        f.w->toggleWordWrap();
        // The tab comes after one character, so the cursor's x before and after the tab shows how
        // far the tab reaches.
        f.setText("i\tx");
        QTextCursor c(f.editor()->document());
        c.setPosition(1);
        const int beforeTab = f.editor()->cursorRect(c).x();
        c.setPosition(2);
        const int afterTab = f.editor()->cursorRect(c).x();
        // With every stop at 0 the tab advances at most one pixel; otherwise it advances at least
        // one.
        if (allAtZero)
            QVERIFY(afterTab - beforeTab <= 1);
        else
            QVERIFY(afterTab - beforeTab >= 1);
    }

    // ------------------------------------------------------------ links

    void linksOnAndOffKeepWordWrap_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::newRow("wrap on") << true;
        QTest::newRow("wrap off") << false;
    }
    // Link highlighting switches on and off without touching word wrap or the note's modified
    // flag.
    void linksOnAndOffKeepWordWrap()
    {
        QFETCH(bool, wrap);
        WindowFixture f;
        if (!wrap)
            f.w->toggleWordWrap();
        f.setText("see www.a.org now");
        f.w->setLinkHighlighting(true);
        QVERIFY(hasUnderlineAt(f.editor(), 4));
        QVERIFY(!hasUnderlineAt(f.editor(), 0));
        f.w->setLinkHighlighting(false);
        QVERIFY(!hasUnderlineAt(f.editor(), 4));
        QCOMPARE(f.editor()->wordWrap(), wrap);
        // Highlighting changes only the display, so the note must stay unmodified.
        QVERIFY(!f.editor()->isModified());
    }

    void linksFollowTyping()
    {
        WindowFixture f;
        f.w->setLinkHighlighting(true);
        f.editor()->insertPlainText("mail bob@example.com");
        // Text typed after highlighting is on is underlined as it arrives; position 6 lies within
        // the mail address.
        QVERIFY(hasUnderlineAt(f.editor(), 6));
    }

    void leftClickOpensLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("current");
        // at is the character index clicked; a host prefix gets an http scheme, a mail address
        // gets mailto, a full scheme is kept, and a click off a link or with highlighting off
        // opens nothing and leaves no current link.
        QTest::newRow("host prefix gets its scheme")
            << "see www.a.org now" << 6 << true << QStringList { "http://www.a.org" } << "www.a.org";
        QTest::newRow("mail address")
            << "to bob@ex.com" << 5 << true << QStringList { "mailto:bob@ex.com" } << "bob@ex.com";
        QTest::newRow("scheme as it is")
            << "https://b.org/x" << 3 << true << QStringList { "https://b.org/x" } << "https://b.org/x";
        QTest::newRow("not a link") << "see www.a.org now" << 1 << true << QStringList() << "";
        QTest::newRow("highlighting off") << "see www.a.org now" << 6 << false << QStringList() << "";
    }
    void leftClickOpensLink()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        QFETCH(bool, on);
        QFETCH(QStringList, opened);
        QFETCH(QString, current);
        WindowFixture f;
        f.setText(text);
        f.w->setLinkHighlighting(on);
        QTest::mouseClick(f.editor()->viewport(), Qt::LeftButton, {}, pointOf(f.editor(), at));
        QCOMPARE(this->opened, opened);
        // A left click that opens a link must not leave a selection behind.
        QVERIFY(!f.editor()->textCursor().hasSelection());
        QCOMPARE(inside(f.w).m_editorMenu->links()->currentLink(), current);
    }

    // With nothing to open a link, the click says so instead of nothing.
    void linkThatNothingOpensIsTold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("message");
        QTest::newRow("web") << "see www.a.org now" << 6
                             << "Quillmere: No program is set up to open http://www.a.org";
        QTest::newRow("mail") << "to bob@ex.com" << 5
                              << "Quillmere: No program is set up to open mailto:bob@ex.com";
    }
    void linkThatNothingOpensIsTold()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        QFETCH(QString, message);
        // An opener that reports failure replaces the one from init, so the click leads to a
        // message naming the full target with its added scheme.
        setLinkOpener([](const QString &) { return false; });
        WindowFixture f;
        f.setText(text);
        f.w->setLinkHighlighting(true);
        QTest::mouseClick(f.editor()->viewport(), Qt::LeftButton, {}, pointOf(f.editor(), at));
        QCOMPARE(shownTitledTexts(), QStringList { message });
    }

    void linkMenuCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("clipboard");
        // Open and open in a new browser pass the same target; copying puts the link on the
        // clipboard as written, without an added scheme.
        QTest::newRow("open") << "open" << QStringList { "http://www.a.org" } << "";
        QTest::newRow("open new") << "new" << QStringList { "http://www.a.org" } << "";
        QTest::newRow("copy location") << "copy" << QStringList() << "www.a.org";
    }
    void linkMenuCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, opened);
        QFETCH(QString, clipboard);
        WindowFixture f;
        f.setText("see www.a.org now");
        f.w->setLinkHighlighting(true);
        EditorLinks *links = inside(f.w).m_editorMenu->links();
        const QPoint at = pointOf(f.editor(), 7);
        // Position 7 lies within the link, so contextMenuAt returns true, records the link as
        // current and selects its text.
        QVERIFY(links->contextMenuAt(at, f.editor()->viewport()->mapToGlobal(at)));
        QCOMPARE(links->currentLink(), QString("www.a.org"));
        QCOMPARE(f.editor()->textCursor().selectedText(), QString("www.a.org"));
        // The menu is hidden so that each command runs directly from the test.
        links->linkMenu()->hide();
        if (command == "open")
            links->openInBrowser();
        else if (command == "new")
            links->openInNewBrowser();
        else
            links->copyLinkLocation();
        QCOMPARE(this->opened, opened);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        // After each command, the link's selection is cleared.
        QVERIFY(!f.editor()->textCursor().hasSelection());
    }

    void rightClickBesideLinksLeavesTheEditorMenu()
    {
        WindowFixture f;
        f.setText("see www.a.org now");
        f.w->setLinkHighlighting(true);
        const QPoint at = pointOf(f.editor(), 1);
        // Position 1 is not on a link, so contextMenuAt returns false and the right click is left
        // to the editor's own menu.
        QVERIFY(!inside(f.w).m_editorMenu->links()->contextMenuAt(at, at));
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
