// Notes on the desktop on the offscreen platform: attaching and its
// refusals, the restore after start-up and the list written at the close,
// renames and deletes, the inline editor and the encoding it writes, auto
// height and the first height, the opacity menu, links and their menu, the
// place of a second note, and the Alt-Tab state set before each show.
#include "core/ini/ini_file.h"
#include "core/text/lines.h"
#include "floating_note_window_inside.h"
#include "gui/common/prompts.h"
#include "gui/common/style_dialogs.h"
#include "gui/editor/link_opener.h"
#include "gui/editor/note_editor.h"
#include "gui/floating/floating_note_window.h"
#include "gui/floating/link_label.h"
#include "gui/notes/tab_strip.h"
#include "gui/notes_window/notes_window.h"
#include "notes_window_inside.h"
#include "platform/null/null_platform.h"
#include "test_files.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWindow>
#include <QtTest>

namespace {

using Fixture = WindowFixture;

// Collects the note names of the given windows in list order, so a whole restore or attach order
// can be compared in one QCOMPARE.
QStringList names(const QList<FloatingNoteWindow *> &windows)
{
    QStringList out;
    for (FloatingNoteWindow *w : windows)
        out << w->noteName();
    return out;
}

// Reads one key of FTabs.ini in the fixture's folder, giving "<missing>" when the key or section
// is absent so that case stays distinct from an empty value.
QString ftabsValue(const Fixture &f, const QString &section, const QString &key)
{
    return IniFile(f.dir.filePath("FTabs.ini")).readString(section, key, "<missing>");
}

// Short form for the helper that reaches the window's inner widgets (labels, editor, menus and
// actions) that the public interface does not expose.
FloatingWindowInside in(FloatingNoteWindow *w)
{
    return FloatingWindowInside(w);
}

// A press at `at` on the widget, a move by `by` and the release there.
void clickOrDrag(QWidget *widget, QPoint at, QPoint by = {})
{
    // The press gets `at` as its local point and the matching global point; the move and release
    // are placed from global coordinates so the window can move under them.
    const QPoint start = widget->mapToGlobal(at);
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(at), QPointF(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    const QPoint to = start + by;
    // With no offset there is no move event at all, so the press and release make a plain click at
    // the same point.
    if (!by.isNull()) {
        QMouseEvent move(QEvent::MouseMove, QPointF(widget->mapFromGlobal(to)), QPointF(to), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(widget, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(widget->mapFromGlobal(to)), QPointF(to),
        Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &release);
}

// The first point on the label's first line (from the left) that is on a
// link, or (from the right) that is not; (-1, -1) when there is none.
QPoint firstPoint(LinkLabel *label, bool onLink)
{
    // Scans the row at y 8, which lies on the first line of text. A link hit is searched from the
    // left edge and a link-free point from the right edge, so the two points found lie apart.
    for (int i = 0; i < label->width(); ++i) {
        const int x = onLink ? i : label->width() - 1 - i;
        // The test is true when emptiness differs from the wanted state: for onLink true it stops
        // on a non-empty link, for onLink false on an empty one.
        if (label->linkAt(QPoint(x, 8)).isEmpty() != onLink)
            return QPoint(x, 8);
    }
    return QPoint(-1, -1);
}

// Records what is asked of the window system about the Alt-Tab list, and
// whether the window was already shown then.
class ToolWindowPlatform : public NullPlatform
{
public:
    // Each call is stored as "on" or "off" followed by "shown" or "hidden"; a null window counts
    // as hidden. Tests compare the list against the exact order expected.
    void setToolWindow(QWindow *window, bool on) override
    {
        calls << QString("%1 %2").arg(on ? "on" : "off", window && window->isVisible() ? "shown" : "hidden");
    }
    QStringList calls;
};

} // namespace

// Each slot runs against a fresh fixture or a hand-built host. Where a slot has a _data companion,
// one row drives one run. init and cleanup bracket every run.
class TestFloating : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Prompts and style dialogs answer from what the tests queue (queueAnswer, queueFont,
        // queueColour), and what they showed can be taken back for checks.
        Prompts::setTestMode(true);
        StyleDialogs::setTestMode(true);
    }
    // Fails any test that leaves a shown prompt untaken, so each expected message must be read off
    // by the test itself.
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    // Which refusal is told when more than one applies: locked first, then
    // to-do, then already floating.
    void attachRefusals_data()
    {
        QTest::addColumn<QByteArray>("txt");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("attachFirst");
        QTest::addColumn<QString>("message");
        // An empty message means attaching succeeds with nothing shown.
        QTest::newRow("plain note floats") << QByteArray("hi\r\n") << false << false << "";
        QTest::newRow("locked") << QByteArray("<none>") << true << false
                                << "A locked Note cannot float. Please unlock it first.";
        QTest::newRow("to-do") << QByteArray("[todo]\r\n") << false << false << "A ToDo-list cannot float.";
        QTest::newRow("already floating")
            << QByteArray("hi\r\n") << false << true << "This Note is already floating.";
    }
    void attachRefusals()
    {
        QFETCH(QByteArray, txt);
        QFETCH(bool, locked);
        QFETCH(bool, attachFirst);
        QFETCH(QString, message);
        QMap<QString, QByteArray> files;
        // Writes N.txt only when the row gives text for it.
        if (txt != "<none>")
            files["N.txt"] = txt;
        // A 24-byte N.qmk file next to the note is what marks it locked here.
        if (locked)
            files["N.qmk"] = QByteArray(24, 'x');
        Fixture f({ "N" }, files);
        // The first attach must succeed so that the second one meets the already-floating case.
        if (attachFirst) {
            inside(f.w).attach();
            QCOMPARE(inside(f.w).floating().size(), 1);
        }
        inside(f.w).attach();
        QCOMPARE(shownTexts(), message.isEmpty() ? QStringList {} : QStringList { message });
        // One window is expected when attaching worked, or when the first attach made one that the
        // refused second attach leaves in place. Otherwise none.
        QCOMPARE(inside(f.w).floating().size(), message.isEmpty() || attachFirst ? 1 : 0);
    }

    void attachedShowsEditorTextLiterally()
    {
        Fixture f({ "N" }, { { "N.txt", "saved\r\n" } });
        // Unsaved text with markup-like tags and an ampersand; the label must show it as typed,
        // not render it.
        f.type("\n<img src=x> & <a href=\"y\">z</a> <b>b</b><br><link>l</link>\n\n");
        inside(f.w).attach();
        // value(0) gives null when no window was made, so the QVERIFY stops the test before any
        // use.
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        QVERIFY(w);
        // The text on screen, saved or not; trailing empty lines dropped.
        QCOMPARE(in(w).textLabel()->plainText(),
            QString("saved\n<img src=x> & <a href=\"y\">z</a> <b>b</b><br><link>l</link>"));
        // The title label carries a leading space before the name, while the window title is the
        // bare name.
        QCOMPARE(in(w).titleLabel()->plainText(), QString(" N"));
        QCOMPARE(w->windowTitle(), QString("N"));
    }

    void restoredInListOrderAndWrittenBackAtClose()
    {
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } });
        // The list names a note "Gone" that the notes window does not have, and ends in a trailing
        // comma. Only A has a section of its own.
        writeFile(f.dir.filePath("FTabs.ini"),
            "[/Floating]\r\nTabs=B,Gone,A,\r\n[A]\r\nWidth=150\r\nHeight=90\r\nXPos=40\r\nYPos=30\r\n"
            "AlphaValue=128\r\n");
        // The restore runs in this step after start-up, not in the constructor.
        f.w->postStartStep();
        const QList<FloatingNoteWindow *> windows = inside(f.w).floating();
        // A note that is not in the list of notes does not come back.
        QCOMPARE(names(windows), (QStringList { "B", "A" }));
        // Geometry comes straight from A's section: XPos 40, YPos 30, Width 150, Height 90.
        QCOMPARE(windows[1]->geometry(), QRect(40, 30, 150, 90));
        QCOMPARE(windows[1]->alpha(), 128);
        QCOMPARE(in(windows[1]).textLabel()->plainText(), QString("alpha"));
        QCOMPARE(in(windows[0]).textLabel()->plainText(), QString("beta"));
        // Closing the notes window writes the list and every floating window's section.
        f.w->close();
        // "Gone" is dropped and the trailing comma is kept in what is written.
        QCOMPARE(ftabsValue(f, "/Floating", "Tabs"), QString("B,A,"));
        QCOMPARE(ftabsValue(f, "A", "XPos"), QString("40"));
        QCOMPARE(ftabsValue(f, "A", "AlphaValue"), QString("128"));
        // B had no section before; the close writes a full one of 22 keys.
        QCOMPARE(IniFile(f.dir.filePath("FTabs.ini")).keys("B").size(), 22);
    }

    void nothingFloatingMakesNoWindowAndNoFile()
    {
        Fixture f({ "A" });
        f.w->postStartStep();
        QCOMPARE(inside(f.w).floating().size(), 0);
        f.w->close();
        // With nothing floating, closing must not create FTabs.ini at all.
        QVERIFY(!QFileInfo::exists(f.dir.filePath("FTabs.ini")));
    }

    void damagedListGivesNoCrash_data()
    {
        QTest::addColumn<QByteArray>("ftabs");
        QTest::addColumn<QStringList>("restored");
        // A thousand repeats of the same name, each followed by a comma.
        QString many;
        for (int i = 0; i < 1000; ++i)
            many += "A,";
        // The length is passed explicitly so the embedded zero bytes stay in the array instead of
        // ending it.
        QTest::newRow("binary") << QByteArray("\x00\xff[/Floating]\x00Tabs=A,\n\x80", 22) << QStringList {};
        QTest::newRow("empty") << QByteArray() << QStringList {};
        QTest::newRow("a thousand names")
            << ("[/Floating]\r\nTabs=" + many.toUtf8() + "\r\n") << QStringList(64, "A");
        // Negative width, non-numeric height, a far-off X position, an unreadable colour and a
        // zero font size, all for the one listed note.
        QTest::newRow("bad values") << QByteArray("[/Floating]\r\nTabs=A,\r\n[A]\r\nWidth=-5\r\nHeight=x\r\n"
                                                  "XPos=99999999\r\nBColor1=nonsense\r\nFSize=0\r\n")
                                    << QStringList { "A" };
    }
    void damagedListGivesNoCrash()
    {
        QFETCH(QByteArray, ftabs);
        QFETCH(QStringList, restored);
        Fixture f({ "A" });
        writeFile(f.dir.filePath("FTabs.ini"), ftabs);
        f.w->postStartStep();
        const QList<FloatingNoteWindow *> windows = inside(f.w).floating();
        QCOMPARE(names(windows), restored);
        for (FloatingNoteWindow *w : windows) {
            // Whatever sizes the file held, a window is never smaller than 80 by 40.
            QVERIFY(w->width() >= 80 && w->height() >= 40);
            // Whatever the file said, the window is on a screen.
            QVERIFY(w->screen()->availableGeometry().intersects(w->geometry()));
        }
    }

    void renameAndDeleteFollowTheNote()
    {
        Fixture f({ "A", "B" }, { { "A.txt", "a\r\n" } });
        // Attach, close and attach again: the close writes A's section, so the rename below has a
        // stored section to carry over.
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        QVERIFY(w);
        w->close();
        inside(f.w).attach();
        w = inside(f.w).floating().value(0);
        // Renaming the note in the notes window must carry the floating window's name, title and
        // section along; the 0 is passed as the third argument exactly as shown.
        QVERIFY(f.w->renameNote("A", "Alpha", 0));
        QCOMPARE(w->noteName(), QString("Alpha"));
        QCOMPARE(w->windowTitle(), QString("Alpha"));
        QCOMPARE(in(w).titleLabel()->plainText(), QString("Alpha"));
        // The section now lives under the new name with the reattached window's width of 220, and
        // the old section is removed.
        QCOMPARE(ftabsValue(f, "Alpha", "Width"), QString("220"));
        QCOMPARE(ftabsValue(f, "A", "Width"), QString("<missing>"));

        // A QPointer turns null once the window is destroyed, which lets the test wait for
        // deletion without touching a dangling pointer.
        QPointer<FloatingNoteWindow> gone(w);
        f.w->selectNote(0, false);
        // Answers the delete confirmation; it is the single prompt expected below.
        Prompts::queueAnswer(QMessageBox::Yes);
        f.w->deleteCurrentNote();
        const QStringList shown = shownTexts();
        QVERIFY2(shown.size() == 1, qPrintable(shown.join(" | ")));
        // Destruction may happen later through the event loop, so the check retries until it
        // holds.
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(inside(f.w).floating().size(), 0);
        // Destroyed without writing: the section is gone and stays gone.
        QCOMPARE(IniFile(f.dir.filePath("FTabs.ini")).hasSection("Alpha"), false);
    }

    void savingTheNoteRefreshesItsWindow()
    {
        Fixture f({ "N" }, { { "N.txt", "one\r\n" } });
        // Only AutoHeight is set; every other setting comes from defaults.
        writeFile(f.dir.filePath("FTabs.ini"), "[N]\r\nAutoHeight=1\r\n");
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        const int before = w->height();
        // Five more lines are typed in the notes window and then saved, so the floating window has
        // to refresh from the saved note.
        f.type("\ntwo\nthree\nfour\nfive\nsix");
        f.w->saveNote("N");
        QCOMPARE(in(w).textLabel()->plainText(), QString("one\ntwo\nthree\nfour\nfive\nsix"));
        // Auto height: the window grew with the text.
        QVERIFY2(w->height() > before, qPrintable(QString("%1 -> %2").arg(before).arg(w->height())));
    }

    void inlineEditor_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("kept");
        // Each ending names how the in-place edit stops; kept says whether the typed line must
        // reach the file.
        QTest::newRow("Alt+Enter commits") << "alt-enter" << true;
        QTest::newRow("losing the focus commits") << "deactivate" << true;
        QTest::newRow("closing commits") << "close" << true;
        QTest::newRow("Escape drops") << "escape" << false;
    }
    void inlineEditor()
    {
        QFETCH(QString, ending);
        QFETCH(bool, kept);
        Fixture f({ "N", "Other" }, { { "N.txt", "old\r\n" }, { "Other.txt", "o\r\n" } });
        // A stored alpha of 153 is 60% of 255, so a restored opacity differs visibly from the 1.0
        // held while editing.
        writeFile(f.dir.filePath("FTabs.ini"), "[N]\r\nAlphaValue=153\r\n");
        inside(f.w).attach();
        // A QPointer because the "close" ending may destroy the window before the checks below.
        QPointer<FloatingNoteWindow> w = inside(f.w).floating().value(0);
        in(w).openEditor();
        QVERIFY(in(w).editor()->isVisible());
        // While the editor is open the window is fully opaque, whatever the stored alpha.
        QCOMPARE(w->windowOpacity(), 1.0);
        in(w).editor()->moveCursor(QTextCursor::End);
        in(w).editor()->insertPlainText("\nnew");
        if (ending == "alt-enter")
            QTest::keyClick(in(w).editor(), Qt::Key_Return, Qt::AltModifier);
        else if (ending == "escape")
            QTest::keyClick(in(w).editor(), Qt::Key_Escape);
        else if (ending == "deactivate")
            w->commitEdit();
        else
            w->close();
        const QByteArray file = readFile(f.notes("N.txt"));
        // A commit appends the line and writes Windows line ends; Escape leaves the file exactly
        // as it was.
        QCOMPARE(file, kept ? QByteArray("old\r\nnew\r\n") : QByteArray("old\r\n"));
        // The notes window shows the note: its editor follows, unmodified.
        QCOMPARE(f.editor()->noteText(), kept ? QString("old\nnew") : QString("old"));
        // The notes window's editor reloads the written note, so it must not count as modified.
        QVERIFY(!f.editor()->isModified());
        // After a close the window may be gone, so its own state is only checked for the other
        // endings.
        if (ending != "close") {
            QVERIFY(!in(w).editor()->isVisible());
            QCOMPARE(w->alpha(), 153);
            // Opacity is back to the stored alpha: 153 / 255 is 0.6, and 0.6 * 255 rounds to 153.
            QCOMPARE(qRound(w->windowOpacity() * 255), 153);
            QCOMPARE(in(w).textLabel()->plainText(), kept ? QString("old\nnew") : QString("old"));
        }
    }

    void newFontAppliesAutoHeight()
    {
        Fixture f({ "N" }, { { "N.txt", "one\r\ntwo\r\nthree\r\n" } });
        // AutoHeight with a small starting size of 8 points, so a 24-point font must make the
        // window taller.
        writeFile(f.dir.filePath("FTabs.ini"), "[N]\r\nAutoHeight=1\r\nFSize=8\r\n");
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        const int before = w->height();
        // Same family as the window's current font, only the size changed.
        QFont big(w->currentSettings().FName);
        big.setPointSize(24);
        // The font dialog returns this font instead of asking a user.
        StyleDialogs::queueFont(big);
        QAction *select = nullptr;
        // Finds the menu action by its text; the last match is kept if there are several.
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == "Select Font...")
                select = a;
        QVERIFY(select);
        select->trigger();
        // Exactly one dialog must have been asked for.
        QCOMPARE(StyleDialogs::takeAsked(), 1);
        QCOMPARE(w->currentSettings().FSize, 24);
        QVERIFY2(w->height() > before, qPrintable(QString("%1 -> %2").arg(before).arg(w->height())));
    }

    void inlineEditThatCannotBeSavedStays()
    {
        // The notes folder gets a file system of its own so it can be made read-only even for a
        // user who ignores file modes.
        Fixture f({ "N" }, { { "N.txt", "old\r\n" } }, {}, { .ownNotesFileSystem = true });
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        in(w).openEditor();
        in(w).editor()->moveCursor(QTextCursor::End);
        in(w).editor()->insertPlainText("\nnew");
        // Turning read-only on after typing makes the commit below fail to write.
        if (!f.setNotesReadOnly(true))
            QSKIP("needs a file system of its own (root)");
        w->commitEdit();
        // A failed write shows one message and keeps the editor open with the text as typed.
        QCOMPARE(shownTexts().size(), 1);
        // Still being edited, nothing dropped.
        QVERIFY(in(w).editor()->isVisible());
        QCOMPARE(in(w).editor()->toPlainText(), QString("old\nnew"));
        // Once writing works again, the same commit succeeds and closes the editor.
        QVERIFY(f.setNotesReadOnly(false));
        w->commitEdit();
        QCOMPARE(readFile(f.notes("N.txt")), QByteArray("old\r\nnew\r\n"));
        QVERIFY(!in(w).editor()->isVisible());
    }

    void opacityMenu_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("choose");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<QList<int>>("checked");
        // choose -1 means no item is triggered; checked lists the indexes of checked items, with 0
        // for Visible.
        QTest::newRow("stored 255 checks Visible") << QByteArray("255") << -1 << 255 << QList<int> { 0 };
        // 200 matches none of the offered steps, so no item is checked yet the value is kept.
        QTest::newRow("stored 200 checks none") << QByteArray("200") << -1 << 200 << QList<int> {};
        // Index 5 is 50%; 0.5 * 255 is 127.5, stored as 128.
        QTest::newRow("choosing 50%") << QByteArray("200") << 5 << 128 << QList<int> { 5 };
        // Index 8 is 20%; 0.2 * 255 gives 51.
        QTest::newRow("choosing 20%") << QByteArray("255") << 8 << 51 << QList<int> { 8 };
    }
    void opacityMenu()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, choose);
        QFETCH(int, alpha);
        QFETCH(QList<int>, checked);
        Fixture f({ "N" });
        writeFile(f.dir.filePath("FTabs.ini"), "[N]\r\nAlphaValue=" + stored + "\r\n");
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        if (choose >= 0)
            in(w).opacityItems()[choose]->trigger();
        QCOMPARE(w->alpha(), alpha);
        QCOMPARE(in(w).checkedOpacityItems(), checked);
        w->close();
        // Closing writes the alpha, whether it came from the file or from the menu.
        QCOMPARE(ftabsValue(f, "N", "AlphaValue"), QString::number(alpha));
    }

    void showTitleMovesTheText()
    {
        Fixture f({ "N" }, { { "N.txt", "x\r\n" } });
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        // With the title shown, the text starts below it.
        QVERIFY(in(w).textLabel()->y() > 0);
        // Toggles the title off, so the text moves up to the top.
        in(w).showTitleAction()->trigger();
        QCOMPARE(in(w).textLabel()->y(), 0);
        QVERIFY(in(w).titleLabel()->isHidden());
    }

    // Dropping a tab away from the strip offers the float menu, with the
    // same refusals as the note menu; the window goes where the menu was.
    void dragOut_data()
    {
        QTest::addColumn<bool>("attachFirst");
        QTest::addColumn<QString>("message");
        QTest::newRow("offers the float menu") << false << "";
        QTest::newRow("already floating") << true << "This Note is already floating.";
    }
    void dragOut()
    {
        QFETCH(bool, attachFirst);
        QFETCH(QString, message);
        Fixture f({ "A", "B" }, { { "A.txt", "a\r\n" }, { "B.txt", "b\r\n" } });
        if (attachFirst)
            inside(f.w).attach();
        // The press starts on the first tab, A, so that note is the one offered for floating.
        NoteTab *tab = inside(f.w).m_tabStrip->tab(0);
        QTest::mousePress(tab, Qt::LeftButton, {}, QPoint(2, 2));
        // The move is sent with the button held down to carry the tab away from the strip before
        // the release.
        QMouseEvent far(QEvent::MouseMove, QPointF(40, 60), tab->mapToGlobal(QPointF(40, 60)), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(tab, &far);
        QTest::mouseRelease(tab, Qt::LeftButton, {}, QPoint(40, 60));
        QCOMPARE(shownTexts(), message.isEmpty() ? QStringList {} : QStringList { message });
        auto *menu = f.w->findChild<QMenu *>("floatMenu");
        // The float menu exists only when no refusal was shown.
        QCOMPARE(menu != nullptr, message.isEmpty());
        if (!menu)
            return;
        // The position is read before triggering, since the new window is expected exactly at the
        // menu's place.
        const QPoint at = menu->pos();
        menu->actions().value(0)->trigger();
        menu->close();
        const QList<FloatingNoteWindow *> windows = inside(f.w).floating();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows[0]->noteName(), QString("A"));
        QCOMPARE(windows[0]->pos(), at);
    }

    void movingByTheTitle_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPoint>("placed");
        // From 100,100 the window moves by the full drag offset.
        QTest::newRow("moves") << false << QPoint(50, 40) << QPoint(150, 140);
        // The drag would end at 4,5, within 5 pixels of 0,0, so the window snaps there.
        QTest::newRow("snaps within 5 pixels") << false << QPoint(-96, -95) << QPoint(0, 0);
        // 100 - 94 gives 6,6, one pixel past the snap distance, so it stays.
        QTest::newRow("6 pixels away: no snap") << false << QPoint(-94, -94) << QPoint(6, 6);
        // With LockPosition set the same drag leaves the window at 100,100.
        QTest::newRow("lock position holds") << true << QPoint(50, 40) << QPoint(100, 100);
    }
    void movingByTheTitle()
    {
        QFETCH(bool, locked);
        QFETCH(QPoint, by);
        QFETCH(QPoint, placed);
        Fixture f({ "N" });
        writeFile(
            f.dir.filePath("FTabs.ini"), QByteArray("[N]\r\nLockPosition=") + (locked ? "1" : "0") + "\r\n");
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        // A known start so each row's expected place follows from the drag offset.
        w->move(100, 100);
        LinkLabel *title = in(w).titleLabel();
        // The press is on the title label, the handle for moving.
        const QPoint start = title->mapToGlobal(QPoint(10, 5));
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(10, 5), QPointF(start), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(title, &press);
        const QPoint to = start + by;
        QMouseEvent move(QEvent::MouseMove, QPointF(title->mapFromGlobal(to)), QPointF(to), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(title, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(title->mapFromGlobal(to)), QPointF(to),
            Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(title, &release);
        QCOMPARE(w->pos(), placed);
    }

    // Links are live only with highlighting on: then a click opens the link
    // (after a moment) and does not move the window; off, a press on a link
    // moves the window like a press anywhere else on the text.
    void clickOnALink_data()
    {
        QTest::addColumn<bool>("highlighting");
        QTest::newRow("highlighting on") << true;
        QTest::newRow("highlighting off") << false;
    }
    void clickOnALink()
    {
        QFETCH(bool, highlighting);
        // The note's first words form a link once highlighting is on.
        Fixture f({ "N" }, { { "N.txt", "www.example.org is here\r\n" } });
        writeFile(
            f.dir.filePath("FTabs.ini"), QByteArray("[N]\r\nUrl=") + (highlighting ? "1" : "0") + "\r\n");
        QStringList opened;
        // Catches link openings instead of handing them to the system; it captures a local list,
        // so it is reset at the end.
        setLinkOpener([&](const QString &target) {
            opened << target;
            return true;
        });
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        w->move(100, 100);
        LinkLabel *text = in(w).textLabel();
        QPoint onLink(-1, -1);
        // Finds the first x on the first line that is on a link.
        for (int x = 0; x < text->width() && onLink.x() < 0; ++x)
            if (!text->linkAt(QPoint(x, 8)).isEmpty())
                onLink = QPoint(x, 8);
        QVERIFY(onLink.x() >= 0);
        const QPoint start = text->mapToGlobal(onLink);
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(onLink), QPointF(start), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(text, &press);
        const QPoint to = start + QPoint(30, 30);
        // The local point stays on the link while the global point moves 30,30, so a moving window
        // shows the full offset.
        QMouseEvent move(QEvent::MouseMove, QPointF(onLink), QPointF(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(text, &move);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(onLink), QPointF(to), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(text, &release);
        // With highlighting the press belongs to the link and the window stays; without it the
        // window follows the drag to 130,130.
        QCOMPARE(w->pos(), highlighting ? QPoint(100, 100) : QPoint(130, 130));
        // Opening waits a moment after the click, so the check retries; without highlighting 300
        // ms pass with nothing opened.
        if (highlighting)
            QTRY_COMPARE(opened, QStringList { "www.example.org" });
        else
            QTest::qWait(300);
        QCOMPARE(opened, highlighting ? QStringList { "www.example.org" } : QStringList {});
        // Resets the hook so the lambda over the local list is not kept after the test.
        setLinkOpener({});
    }

    // The link menu lets go of the link: neither a later click on the text
    // nor a drag of the window opens it; the menu's own command opens the
    // link under the mouse, once.
    void linkMenuLeavesNoLinkArmed_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("opened");
        // after names what follows the link menu; opened is what the opener must have received.
        QTest::newRow("a plain click on the text") << "click" << QStringList {};
        QTest::newRow("a drag of the window") << "drag" << QStringList {};
        QTest::newRow("Open in Browser") << "open" << QStringList { "www.example.org" };
        QTest::newRow("Copy Link Location, then a click") << "copy" << QStringList {};
    }
    void linkMenuLeavesNoLinkArmed()
    {
        QFETCH(QString, after);
        QFETCH(QStringList, opened);
        Fixture f({ "N" }, { { "N.txt", "www.example.org is here\r\n" } });
        writeFile(f.dir.filePath("FTabs.ini"), "[N]\r\nUrl=1\r\n");
        QStringList seen;
        setLinkOpener([&](const QString &target) {
            seen << target;
            return true;
        });
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        w->move(100, 100);
        LinkLabel *text = in(w).textLabel();
        // A point off the link comes from the right edge of the first line, so clicks there cannot
        // land on the link.
        const QPoint onLink = firstPoint(text, true);
        const QPoint offLink = firstPoint(text, false);
        QVERIFY(onLink.x() >= 0 && offLink.x() >= 0);

        // A right-click on the link opens the link menu.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, onLink, text->mapToGlobal(onLink));
        QApplication::sendEvent(text, &menu);
        QMenu *linkMenu = in(w).linkMenu();
        QVERIFY(linkMenu->isVisible());
        if (after == "open")
            linkMenu->actions().value(0)->trigger();
        if (after == "copy") {
            // The last menu item copies the link to the clipboard.
            linkMenu->actions().last()->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), QString("www.example.org"));
        }
        linkMenu->close();
        if (after == "click" || after == "copy")
            clickOrDrag(text, offLink);
        else if (after == "drag")
            clickOrDrag(text, offLink, QPoint(30, 30));
        // Longer than the wait before a clicked link opens.
        QTest::qWait(300);
        QCOMPARE(seen, opened);
        // Only the drag moves the window, by 30,30 from 100,100.
        QCOMPARE(w->pos(), after == "drag" ? QPoint(130, 130) : QPoint(100, 100));
        setLinkOpener({});
    }

    // Without a compositor nothing is translucent: the window menu offers
    // "Visible" alone, and the opacity the window has is kept.
    void opacityItemsNeedACompositor_data()
    {
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("compositor") << true
                                    << QStringList { "Visible", "90%", "80%", "70%", "60%", "50%", "40%",
                                           "30%", "20%" };
        // Without a compositor only Visible stays on offer, while the stored 128 is kept as is.
        QTest::newRow("no compositor") << false << QStringList { "Visible" };
    }
    void opacityItemsNeedACompositor()
    {
        QFETCH(bool, compositor);
        QFETCH(QStringList, offered);
        QTemporaryDir dir;
        writeFile(dir.filePath("FTabs.ini"), "[N]\r\nAlphaValue=128\r\n");
        // No fixture here: the window is built on a bare host, giving control over whether alpha
        // is possible.
        NullPlatform platform;
        platform.setCanAlpha(compositor);
        FloatingHost host;
        host.platform = &platform;
        host.ftabsPath = dir.filePath("FTabs.ini");
        // A QPointer because closing deletes the window; the QTRY_VERIFY below waits for that.
        QPointer<FloatingNoteWindow> w = new FloatingNoteWindow(host, "N");
        // Settings are loaded before the show, so the stored alpha is in place when the window
        // first appears.
        w->loadSettings();
        w->show();
        QMenu *menu = in(w).windowMenu();
        // The items are checked while the menu is open.
        menu->popup(QPoint(10, 10));
        QStringList shown;
        for (QAction *a : in(w).opacityItems())
            if (a->isVisible())
                shown << a->text();
        menu->close();
        QCOMPARE(shown, offered);
        QCOMPARE(w->alpha(), 128);
        w->close();
        // The stored alpha reaches the file untouched even though the window could not use it.
        QCOMPARE(IniFile(host.ftabsPath).readString("N", "AlphaValue", "<missing>"), QString("128"));
        QTRY_VERIFY(w.isNull());
    }

    // An edit in place is written in the encoding the note was read in,
    // whichever note the notes window shows, and with every character as
    // typed (no-break spaces too); what Windows-1252 cannot hold makes the
    // whole file UTF-8.
    void inlineEditKeepsEncodingAndCharacters_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written");
        // A no-break space, typed around an x on a new line.
        const QChar nbsp(0xA0);
        const QString spaced = QString("\n") + nbsp + "x" + nbsp;
        QTest::newRow("Windows-1252, another note shown")
            << QByteArray("caf\xe9\r\n") << false << spaced << QByteArray("caf\xe9\r\n\xa0x\xa0\r\n");
        QTest::newRow("Windows-1252, the note shown")
            << QByteArray("caf\xe9\r\n") << true << spaced << QByteArray("caf\xe9\r\n\xa0x\xa0\r\n");
        QTest::newRow("UTF-8 keeps no-break spaces") << QByteArray("caf\xc3\xa9\r\n") << false << spaced
                                                     << QByteArray("caf\xc3\xa9\r\n\xc2\xa0x\xc2\xa0\r\n");
        QTest::newRow("an arrow makes Windows-1252 UTF-8")
            << QByteArray("caf\xe9\r\n") << false << QString("\n") + QChar(0x2192)
            << QByteArray("caf\xc3\xa9\r\n\xe2\x86\x92\r\n");
    }
    void inlineEditKeepsEncodingAndCharacters()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, current);
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        Fixture f({ "A", "B" }, { { "A.txt", "a\r\n" }, { "B.txt", file } });
        // Selecting B first makes attach float B.
        f.w->selectNote(1, false);
        inside(f.w).attach();
        // For the rows where another note is shown, A is selected after attaching, so the edit
        // happens on a note the notes window is not showing.
        if (!current)
            f.w->selectNote(0, false);
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        QCOMPARE(w->noteName(), QString("B"));
        in(w).openEditor();
        in(w).editor()->moveCursor(QTextCursor::End);
        in(w).editor()->insertPlainText(typed);
        w->commitEdit();
        // Only B's file changes; A keeps its bytes.
        QCOMPARE(readFile(f.notes("B.txt")), written);
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("a\r\n"));
        if (current) {
            // The notes window's next save of the note keeps the encoding too.
            f.type("!");
            f.w->saveNote("B");
            // chopped(2) drops the final line end, then the typed "!" and a new line end follow,
            // all in the same encoding as the edit.
            QCOMPARE(readFile(f.notes("B.txt")), written.chopped(2) + "!\r\n");
        }
    }

    // A note's first window shows three lines of it, in any font; a window
    // with a section of its own keeps the height stored.
    void firstWindowShowsThreeLines_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QByteArray>("ftabs");
        QTest::addColumn<int>("height"); // 0: three lines
        // settings are lines for the fixture's settings file; an empty list leaves defaults.
        QTest::newRow("the default font") << QStringList {} << QByteArray() << 0;
        QTest::newRow("a large default font")
            << QStringList { "[FloatDefault]", "FSize=20" } << QByteArray() << 0;
        // A 20-point default font, yet N has a section with a stored height of 65 that must win.
        QTest::newRow("a section of its own")
            << QStringList { "[FloatDefault]", "FSize=20" } << QByteArray("[N]\r\nHeight=65\r\n") << 65;
    }
    void firstWindowShowsThreeLines()
    {
        QFETCH(QStringList, settings);
        QFETCH(QByteArray, ftabs);
        QFETCH(int, height);
        Fixture f({ "N" }, { { "N.txt", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n" } }, settings);
        if (!ftabs.isEmpty())
            writeFile(f.dir.filePath("FTabs.ini"), ftabs);
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        // A stored height is compared as is, with no measuring.
        if (height > 0) {
            QCOMPARE(w->height(), height);
            return;
        }
        // A separate label with the same font and width measures how tall three lines are.
        LinkLabel threeLines;
        threeLines.setFont(in(w).textLabel()->font());
        threeLines.resize(in(w).textLabel()->width(), 10);
        threeLines.setCaption("one<br>two<br>three");
        // The text label must be at least that tall, and its bottom must lie inside the window.
        QVERIFY2(in(w).textLabel()->height() >= threeLines.contentHeight(),
            qPrintable(QString("%1 < %2").arg(in(w).textLabel()->height()).arg(threeLines.contentHeight())));
        QVERIFY(in(w).textLabel()->geometry().bottom() < w->height());
    }

    // Attached at the same place (the middle of the screen), each next note
    // comes 24 pixels right and down of the one there; a place left free is
    // taken again.
    void secondNoteCascades()
    {
        Fixture f({ "A", "B", "C", "D" },
            { { "A.txt", "a\r\n" }, { "B.txt", "b\r\n" }, { "C.txt", "c\r\n" }, { "D.txt", "d\r\n" } });
        // Selects A, B and C in turn and floats each, all aimed at the same place.
        for (int i = 0; i < 3; ++i) {
            f.w->selectNote(i, false);
            inside(f.w).attach();
        }
        const QList<FloatingNoteWindow *> windows = inside(f.w).floating();
        QCOMPARE(names(windows), (QStringList { "A", "B", "C" }));
        // Each next window sits 24 pixels right and down of the one before: the third at +48,+48.
        const QPoint first = windows[0]->pos();
        QCOMPARE(windows[1]->pos(), first + QPoint(24, 24));
        QCOMPARE(windows[2]->pos(), first + QPoint(48, 48));
        // Moving A away leaves its first place free.
        windows[0]->move(first + QPoint(0, 100));
        f.w->selectNote(3, false);
        inside(f.w).attach();
        // D, the fourth window, takes the freed first place instead of cascading further.
        QCOMPARE(inside(f.w).floating().value(3)->pos(), first);
    }

    // The window manager forgets the state while a window is hidden and
    // takes no message about it before it is mapped: it is set before each
    // show.
    void hiddenFromAltTabBeforeEachShow_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QStringList>("calls");
        // Two calls, each made while the window is still hidden: one before the first show and one
        // before the show that follows the hide.
        QTest::newRow("hidden from the list") << true << QStringList { "on hidden", "on hidden" };
        // When the note stays in the list, the platform is not asked at all.
        QTest::newRow("in the list") << false << QStringList {};
    }
    void hiddenFromAltTabBeforeEachShow()
    {
        QFETCH(bool, hide);
        QFETCH(QStringList, calls);
        QTemporaryDir dir;
        writeFile(
            dir.filePath("FTabs.ini"), QByteArray("[N]\r\nHideFromAltTab=") + (hide ? "1" : "0") + "\r\n");
        // The platform records each request so their order and visibility can be compared.
        ToolWindowPlatform platform;
        FloatingHost host;
        host.platform = &platform;
        host.ftabsPath = dir.filePath("FTabs.ini");
        // The unique_ptr owns the window; close-deletion is turned off so it stays the only owner.
        auto w = std::make_unique<FloatingNoteWindow>(host, "N");
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->loadSettings();
        // Nor is the native window made before the creator has placed the
        // window: made at 0,0 it could keep that place for a later resize.
        QVERIFY(!w->testAttribute(Qt::WA_WState_Created));
        // Placed before the first show, which is the point by which the native window must exist.
        w->move(300, 200);
        w->show();
        w->hide();
        w->show();
        QCOMPARE(platform.calls, calls);
    }

    void titleDoubleClickShowsTheNote_data()
    {
        QTest::addColumn<bool>("noteGone");
        QTest::addColumn<QString>("current");
        QTest::newRow("note in the list: selected") << false << "A";
        // A window renamed to a note the list does not hold selects nothing, so B stays current.
        QTest::newRow("note no longer in the list: nothing") << true << "B";
    }
    void titleDoubleClickShowsTheNote()
    {
        QFETCH(bool, noteGone);
        QFETCH(QString, current);
        Fixture f({ "A", "B" }, { { "A.txt", "a\r\n" }, { "B.txt", "b\r\n" } });
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        // Renames only the floating window, not the note in the list.
        if (noteGone)
            w->renameNote("Ghost");
        // B is selected first, so a working double-click is seen as the change back to A.
        f.w->selectNote(1, false);
        QTest::mouseDClick(in(w).titleLabel(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.w->currentName(), current);
    }

    void colourDialogAnswerIsKept()
    {
        Fixture f({ "N" });
        inside(f.w).attach();
        FloatingNoteWindow *w = inside(f.w).floating().value(0);
        // The colour dialog returns this colour instead of asking.
        StyleDialogs::queueColour(QColor(0x12, 0x34, 0x56));
        const QList<QAction *> actions = w->findChildren<QAction *>();
        QAction *border = nullptr;
        // Finds the action by its text; the last match is kept if there are several.
        for (QAction *a : actions)
            if (a->text() == "Border Color")
                border = a;
        QVERIFY(border);
        border->trigger();
        QCOMPARE(StyleDialogs::takeAsked(), 1);
        w->close();
        // Written at close as "$00" followed by the blue, green and red bytes in hex, for this
        // colour 56, 34, 12.
        QCOMPARE(ftabsValue(f, "N", "BorderColor"), QString("$00563412"));
    }
};

// Runs every slot of TestFloating under a full application object.
QTEST_MAIN(TestFloating)
#include "test_floating.moc"
