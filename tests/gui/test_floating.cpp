// Notes on the desktop on the offscreen platform: attaching and its
// refusals, the restore after start-up and the list written at the close,
// renames and deletes, the inline editor, auto height and the opacity menu.
#include "core/ini/ini_file.h"
#include "core/text/lines.h"
#include "floating_window_inside.h"
#include "gui/common/prompts.h"
#include "gui/common/style_dialogs.h"
#include "gui/editor/link_opener.h"
#include "gui/editor/note_editor.h"
#include "gui/floating/floating_window.h"
#include "gui/floating/link_label.h"
#include "gui/notes/tab_strip.h"
#include "gui/notes_window/main_window.h"
#include "notes_window_inside.h"
#include "test_files.h"
#include "window_fixture.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

using Fixture = WindowFixture;

QStringList shownTexts()
{
    QStringList out;
    for (const auto &s : Prompts::takeShown())
        out << s.text;
    return out;
}

QStringList names(const QList<TForm9 *> &windows)
{
    QStringList out;
    for (TForm9 *w : windows)
        out << w->noteName();
    return out;
}

QString ftabsValue(const Fixture &f, const QString &section, const QString &key)
{
    return IniFile(f.dir.filePath("FTabs.ini")).readString(section, key, "<missing>");
}

FloatingWindowInside in(TForm9 *w)
{
    return FloatingWindowInside(w);
}

} // namespace

class TestFloating : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Prompts::setTestMode(true);
        StyleDialogs::setTestMode(true);
    }
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    // Which refusal is told when more than one applies: locked first, then
    // to-do, then already floating.
    void attachRefusals_data()
    {
        QTest::addColumn<QByteArray>("txt");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("attachFirst");
        QTest::addColumn<QString>("message");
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
        if (txt != "<none>")
            files["N.txt"] = txt;
        if (locked)
            files["N.qmk"] = QByteArray(24, 'x');
        Fixture f({ "N" }, files);
        if (attachFirst) {
            inside(f.w).attach();
            QCOMPARE(inside(f.w).floating().size(), 1);
        }
        inside(f.w).attach();
        QCOMPARE(shownTexts(), message.isEmpty() ? QStringList {} : QStringList { message });
        QCOMPARE(inside(f.w).floating().size(), message.isEmpty() || attachFirst ? 1 : 0);
    }

    void attachedShowsEditorTextLiterally()
    {
        Fixture f({ "N" }, { { "N.txt", "saved\r\n" } });
        f.type("\n<img src=x> & <a href=\"y\">z</a> <b>b</b><br><link>l</link>\n\n");
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        QVERIFY(w);
        // The text on screen, saved or not; trailing empty lines dropped.
        QCOMPARE(in(w).text()->plainText(),
            QString("saved\n<img src=x> & <a href=\"y\">z</a> <b>b</b><br><link>l</link>"));
        QCOMPARE(in(w).title()->plainText(), QString(" N"));
        QCOMPARE(w->windowTitle(), QString("N"));
    }

    void restoredInListOrderAndWrittenBackAtClose()
    {
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } });
        writeFile(f.dir.filePath("FTabs.ini"),
            "[/Floating]\r\nTabs=B,Gone,A,\r\n[A]\r\nWidth=150\r\nHeight=90\r\nXPos=40\r\nYPos=30\r\n"
            "AlphaValue=128\r\n");
        f.w->Timer1Timer();
        const QList<TForm9 *> windows = inside(f.w).floating();
        // A note that is not in the list of notes does not come back.
        QCOMPARE(names(windows), (QStringList { "B", "A" }));
        QCOMPARE(windows[1]->geometry(), QRect(40, 30, 150, 90));
        QCOMPARE(windows[1]->alpha(), 128);
        QCOMPARE(in(windows[1]).text()->plainText(), QString("alpha"));
        QCOMPARE(in(windows[0]).text()->plainText(), QString("beta"));
        f.w->close();
        QCOMPARE(ftabsValue(f, "/Floating", "Tabs"), QString("B,A,"));
        QCOMPARE(ftabsValue(f, "A", "XPos"), QString("40"));
        QCOMPARE(ftabsValue(f, "A", "AlphaValue"), QString("128"));
        QCOMPARE(IniFile(f.dir.filePath("FTabs.ini")).keys("B").size(), 22);
    }

    void nothingFloatingMakesNoWindowAndNoFile()
    {
        Fixture f({ "A" });
        f.w->Timer1Timer();
        QCOMPARE(inside(f.w).floating().size(), 0);
        f.w->close();
        QVERIFY(!QFileInfo::exists(f.dir.filePath("FTabs.ini")));
    }

    void damagedListGivesNoCrash_data()
    {
        QTest::addColumn<QByteArray>("ftabs");
        QTest::addColumn<QStringList>("restored");
        QString many;
        for (int i = 0; i < 1000; ++i)
            many += "A,";
        QTest::newRow("binary") << QByteArray("\x00\xff[/Floating]\x00Tabs=A,\n\x80", 22) << QStringList {};
        QTest::newRow("empty") << QByteArray() << QStringList {};
        QTest::newRow("a thousand names")
            << ("[/Floating]\r\nTabs=" + many.toUtf8() + "\r\n") << QStringList(64, "A");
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
        f.w->Timer1Timer();
        const QList<TForm9 *> windows = inside(f.w).floating();
        QCOMPARE(names(windows), restored);
        for (TForm9 *w : windows) {
            QVERIFY(w->width() >= 80 && w->height() >= 40);
            // Whatever the file said, the window is on a screen.
            QVERIFY(w->screen()->availableGeometry().intersects(w->geometry()));
        }
    }

    void renameAndDeleteFollowTheNote()
    {
        Fixture f({ "A", "B" }, { { "A.txt", "a\r\n" } });
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        QVERIFY(w);
        w->close();
        inside(f.w).attach();
        w = inside(f.w).floating().value(0);
        QVERIFY(f.w->renameNote("A", "Alpha", 0));
        QCOMPARE(w->noteName(), QString("Alpha"));
        QCOMPARE(w->windowTitle(), QString("Alpha"));
        QCOMPARE(in(w).title()->plainText(), QString("Alpha"));
        QCOMPARE(ftabsValue(f, "Alpha", "Width"), QString("220"));
        QCOMPARE(ftabsValue(f, "A", "Width"), QString("<missing>"));

        QPointer<TForm9> gone(w);
        f.w->SelectCertainTab(0, false);
        Prompts::queueAnswer(QMessageBox::Yes);
        f.w->DeleteTab1Click();
        const QStringList shown = shownTexts();
        QVERIFY2(shown.size() == 1, qPrintable(shown.join(" | ")));
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(inside(f.w).floating().size(), 0);
        // Destroyed without writing: the section is gone and stays gone.
        QCOMPARE(IniFile(f.dir.filePath("FTabs.ini")).hasSection("Alpha"), false);
    }

    void savingTheNoteRefreshesItsWindow()
    {
        Fixture f({ "N" }, { { "N.txt", "one\r\n" } });
        writeFile(f.dir.filePath("FTabs.ini"), "[N]\r\nAutoHeight=1\r\n");
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        const int before = w->height();
        f.type("\ntwo\nthree\nfour\nfive\nsix");
        f.w->Savenote("N");
        QCOMPARE(in(w).text()->plainText(), QString("one\ntwo\nthree\nfour\nfive\nsix"));
        // Auto height: the window grew with the text.
        QVERIFY2(w->height() > before, qPrintable(QString("%1 -> %2").arg(before).arg(w->height())));
    }

    void inlineEditor_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("kept");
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
        writeFile(f.dir.filePath("FTabs.ini"), "[N]\r\nAlphaValue=153\r\n");
        inside(f.w).attach();
        QPointer<TForm9> w = inside(f.w).floating().value(0);
        in(w).openEditor();
        QVERIFY(in(w).memo()->isVisible());
        QCOMPARE(w->windowOpacity(), 1.0);
        in(w).memo()->moveCursor(QTextCursor::End);
        in(w).memo()->insertPlainText("\nnew");
        if (ending == "alt-enter")
            QTest::keyClick(in(w).memo(), Qt::Key_Return, Qt::AltModifier);
        else if (ending == "escape")
            QTest::keyClick(in(w).memo(), Qt::Key_Escape);
        else if (ending == "deactivate")
            w->FormDeactivate();
        else
            w->close();
        const QByteArray file = readFile(f.notes("N.txt"));
        QCOMPARE(file, kept ? QByteArray("old\r\nnew\r\n") : QByteArray("old\r\n"));
        // The notes window shows the note: its editor follows, unmodified.
        QCOMPARE(f.editor()->noteText(), kept ? QString("old\nnew") : QString("old"));
        QVERIFY(!f.editor()->isModified());
        if (ending != "close") {
            QVERIFY(!in(w).memo()->isVisible());
            QCOMPARE(w->alpha(), 153);
            QCOMPARE(qRound(w->windowOpacity() * 255), 153);
            QCOMPARE(in(w).text()->plainText(), kept ? QString("old\nnew") : QString("old"));
        }
    }

    void newFontAppliesAutoHeight()
    {
        Fixture f({ "N" }, { { "N.txt", "one\r\ntwo\r\nthree\r\n" } });
        writeFile(f.dir.filePath("FTabs.ini"), "[N]\r\nAutoHeight=1\r\nFSize=8\r\n");
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        const int before = w->height();
        QFont big(w->currentSettings().FName);
        big.setPointSize(24);
        StyleDialogs::queueFont(big);
        QAction *select = nullptr;
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == "Select Font...")
                select = a;
        QVERIFY(select);
        select->trigger();
        QCOMPARE(StyleDialogs::takeAsked(), 1);
        QCOMPARE(w->currentSettings().FSize, 24);
        QVERIFY2(w->height() > before, qPrintable(QString("%1 -> %2").arg(before).arg(w->height())));
    }

    void inlineEditThatCannotBeSavedStays()
    {
        Fixture f({ "N" }, { { "N.txt", "old\r\n" } }, {}, { .ownNotesFileSystem = true });
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        in(w).openEditor();
        in(w).memo()->moveCursor(QTextCursor::End);
        in(w).memo()->insertPlainText("\nnew");
        if (!f.setNotesReadOnly(true))
            QSKIP("needs a file system of its own (root)");
        w->FormDeactivate();
        QCOMPARE(shownTexts().size(), 1);
        // Still being edited, nothing dropped.
        QVERIFY(in(w).memo()->isVisible());
        QCOMPARE(in(w).memo()->toPlainText(), QString("old\nnew"));
        QVERIFY(f.setNotesReadOnly(false));
        w->FormDeactivate();
        QCOMPARE(readFile(f.notes("N.txt")), QByteArray("old\r\nnew\r\n"));
        QVERIFY(!in(w).memo()->isVisible());
    }

    void opacityMenu_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("choose");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("stored 255 checks Visible") << QByteArray("255") << -1 << 255 << QList<int> { 0 };
        QTest::newRow("stored 200 checks none") << QByteArray("200") << -1 << 200 << QList<int> {};
        QTest::newRow("choosing 50%") << QByteArray("200") << 5 << 128 << QList<int> { 5 };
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
        TForm9 *w = inside(f.w).floating().value(0);
        if (choose >= 0)
            in(w).opacityItems()[choose]->trigger();
        QCOMPARE(w->alpha(), alpha);
        QCOMPARE(in(w).checkedOpacityItems(), checked);
        w->close();
        QCOMPARE(ftabsValue(f, "N", "AlphaValue"), QString::number(alpha));
    }

    void showTitleMovesTheText()
    {
        Fixture f({ "N" }, { { "N.txt", "x\r\n" } });
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        QVERIFY(in(w).text()->y() > 0);
        in(w).showTitle()->trigger();
        QCOMPARE(in(w).text()->y(), 0);
        QVERIFY(in(w).title()->isHidden());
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
        NoteTab *tab = inside(f.w).Panel4->tab(0);
        QTest::mousePress(tab, Qt::LeftButton, {}, QPoint(2, 2));
        QMouseEvent far(QEvent::MouseMove, QPointF(40, 60), tab->mapToGlobal(QPointF(40, 60)), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(tab, &far);
        QTest::mouseRelease(tab, Qt::LeftButton, {}, QPoint(40, 60));
        QCOMPARE(shownTexts(), message.isEmpty() ? QStringList {} : QStringList { message });
        auto *menu = f.w->findChild<QMenu *>("PopupMenu5");
        QCOMPARE(menu != nullptr, message.isEmpty());
        if (!menu)
            return;
        const QPoint at = menu->pos();
        menu->actions().value(0)->trigger();
        menu->close();
        const QList<TForm9 *> windows = inside(f.w).floating();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows[0]->noteName(), QString("A"));
        QCOMPARE(windows[0]->pos(), at);
    }

    void movingByTheTitle_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("moves") << false << QPoint(50, 40) << QPoint(150, 140);
        QTest::newRow("snaps within 5 pixels") << false << QPoint(-96, -95) << QPoint(0, 0);
        QTest::newRow("6 pixels away: no snap") << false << QPoint(-94, -94) << QPoint(6, 6);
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
        TForm9 *w = inside(f.w).floating().value(0);
        w->move(100, 100);
        LinkLabel *title = in(w).title();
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
        Fixture f({ "N" }, { { "N.txt", "www.example.org is here\r\n" } });
        writeFile(
            f.dir.filePath("FTabs.ini"), QByteArray("[N]\r\nUrl=") + (highlighting ? "1" : "0") + "\r\n");
        QStringList opened;
        setLinkOpener([&](const QString &target) {
            opened << target;
            return true;
        });
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        w->move(100, 100);
        LinkLabel *text = in(w).text();
        QPoint onLink(-1, -1);
        for (int x = 0; x < text->width() && onLink.x() < 0; ++x)
            if (!text->linkAt(QPoint(x, 8)).isEmpty())
                onLink = QPoint(x, 8);
        QVERIFY(onLink.x() >= 0);
        const QPoint start = text->mapToGlobal(onLink);
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(onLink), QPointF(start), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(text, &press);
        const QPoint to = start + QPoint(30, 30);
        QMouseEvent move(QEvent::MouseMove, QPointF(onLink), QPointF(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(text, &move);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(onLink), QPointF(to), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(text, &release);
        QCOMPARE(w->pos(), highlighting ? QPoint(100, 100) : QPoint(130, 130));
        if (highlighting)
            QTRY_COMPARE(opened, QStringList { "www.example.org" });
        else
            QTest::qWait(300);
        QCOMPARE(opened, highlighting ? QStringList { "www.example.org" } : QStringList {});
        setLinkOpener({});
    }

    void titleDoubleClickShowsTheNote_data()
    {
        QTest::addColumn<bool>("noteGone");
        QTest::addColumn<QString>("current");
        QTest::newRow("note in the list: selected") << false << "A";
        QTest::newRow("note no longer in the list: nothing") << true << "B";
    }
    void titleDoubleClickShowsTheNote()
    {
        QFETCH(bool, noteGone);
        QFETCH(QString, current);
        Fixture f({ "A", "B" }, { { "A.txt", "a\r\n" }, { "B.txt", "b\r\n" } });
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        if (noteGone)
            w->renameNote("Ghost");
        f.w->SelectCertainTab(1, false);
        QTest::mouseDClick(in(w).title(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(f.w->currentName(), current);
    }

    void colourDialogAnswerIsKept()
    {
        Fixture f({ "N" });
        inside(f.w).attach();
        TForm9 *w = inside(f.w).floating().value(0);
        StyleDialogs::queueColour(QColor(0x12, 0x34, 0x56));
        const QList<QAction *> actions = w->findChildren<QAction *>();
        QAction *border = nullptr;
        for (QAction *a : actions)
            if (a->text() == "Border Color")
                border = a;
        QVERIFY(border);
        border->trigger();
        QCOMPARE(StyleDialogs::takeAsked(), 1);
        w->close();
        QCOMPARE(ftabsValue(f, "N", "BorderColor"), QString("$00563412"));
    }
};

QTEST_MAIN(TestFloating)
#include "test_floating.moc"
