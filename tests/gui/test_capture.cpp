// Clipboard capture in the notes window: the dialog and the automatic mode,
// what the dialog offers, its name checks, and that neither the text on the
// clipboard nor the text typed into the shown note is lost.
#include "core/capture/capture_choices.h"
#include "core/settings/preferences_state.h"
#include "dialog_answer.h"
#include "gui/capture/capture_dialog.h"
#include "gui/capture/clipboard_capture.h"
#include "gui/common/prompts.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QMap<QString, QByteArray> someNotes {
    { "Ideas.txt", "a\r\nb\r\n" },
    { "Shopping.txt", "[todo]\r\n[ ] milk\r\n" },
    { "Diary.qmk", "locked bytes" },
    { "Other.txt", "o\r\n" },
};
// Unsaved has no file in someNotes, yet it is still offered as a plain note.
const QStringList someList { "Other", "Shopping", "Ideas", "Diary", "Unsaved" };

struct CaptureFixture : WindowFixture
{
    PreferencesState prefs;

    // With ask set, the dialog is used; with it cleared, autoNote names the target and insert puts
    // the text before the note's text instead of after it.
    explicit CaptureFixture(bool ask = true, const QString &autoNote = QString(), bool insert = false)
        : WindowFixture(someList, someNotes)
    {
        prefs.ClipCaptureAsk = ask;
        prefs.ClipNoteName = autoNote;
        prefs.ClipCaptureInsertText = insert;
        w->setPreferences(&prefs);
        // The probe answers true on every call, so each copy counts as made with left Ctrl held.
        capture()->setLeftCtrlProbe([] { return true; });
    }
    ClipboardCapture *capture() const { return w->capture(); }
    // Left Ctrl+C held over a selection: two copies, then the timer.
    void holdCtrlC(const QString &text, const QMap<QString, QByteArray> &extra = {})
    {
        QMimeData data;
        data.setText(text);
        // Extra formats, such as a password manager hint, travel with the text.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            data.setData(it.key(), it.value());
        capture()->clipboardChanged(&data);
        capture()->clipboardChanged(&data);
        capture()->captureTimerFired();
    }
    // Reads the .txt file only, so it suits plain notes only.
    QByteArray file(const QString &name) const { return readFile(notes(name + ".txt")); }
};

// Finds the pop-up an automatic capture shows, by object name and visibility; returns null when
// there is none.
QWidget *capturePopup()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("CapturePopup") && top->isVisible())
            return top;
    return nullptr;
}

} // namespace

class TestCapture : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Prompts::setTestMode(true);
        // A pop-up of an earlier test lives on for its two seconds.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("CapturePopup"))
                top->hide();
    }
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    void dialogOffersPlainNotesOnly()
    {
        CaptureFixture f;
        QStringList offered;
        answerNextDialog([&](QDialog *d) {
            auto *list = part<QComboBox>(d, "noteCombo");
            for (int i = 0; i < list->count(); ++i)
                offered << list->itemText(i);
        });
        f.holdCtrlC("x");
        // Shopping and Diary are left out, and the order follows someList.
        QCOMPARE(offered, (QStringList { "Other", "Ideas", "Unsaved" }));
    }

    void dialogAddsOrInserts_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QByteArray>("after");
        // Adding puts a blank line between the old text and the capture; inserting puts the blank
        // line after the capture, and the capture ends with CRLF.
        QTest::newRow("add") << false << QByteArray("a\r\nb\r\n\r\ncaught\r\n");
        QTest::newRow("insert") << true << QByteArray("caught\r\n\r\na\r\nb\r\n");
    }
    void dialogAddsOrInserts()
    {
        QFETCH(bool, insert);
        QFETCH(QByteArray, after);
        CaptureFixture f;
        answerNextDialog([&](QDialog *d) {
            part<QComboBox>(d, "noteCombo")->setCurrentText("Ideas");
            part<QRadioButton>(d, insert ? "insertRadio" : "appendRadio")->setChecked(true);
            part<QPushButton>(d, "okButton")->click();
        });
        f.holdCtrlC("caught");
        QCOMPARE(f.file("Ideas"), after);
        // The tray is enabled again once the dialog has closed.
        QVERIFY(f.w->trayEnabled());
        // The choices are remembered for the next time, and for the file.
        const CaptureChoices expected { false, insert, "Ideas" };
        QCOMPARE(inside(f.w).m_captureChoices, expected);
        f.w->saveAtClose();
        QCOMPARE(CaptureChoices::read(IniFile(f.dir.filePath("Settings.ini"))), expected);
    }

    void cancelWritesNothing()
    {
        CaptureFixture f;
        answerNextDialog([](QDialog *d) { part<QPushButton>(d, "cancelButton")->click(); });
        f.holdCtrlC("dropped");
        QCOMPARE(f.file("Ideas"), QByteArray("a\r\nb\r\n"));
        QVERIFY(f.w->trayEnabled());
    }

    // Reuses the dialog rows, so automatic mode must write exactly the same bytes.
    void automaticAddsOrInserts_data() { dialogAddsOrInserts_data(); }
    void automaticAddsOrInserts()
    {
        QFETCH(bool, insert);
        QFETCH(QByteArray, after);
        CaptureFixture f(false, "Ideas", insert);
        f.holdCtrlC("caught");
        QCOMPARE(f.file("Ideas"), after);
        // An automatic capture shows the pop-up rather than a dialog.
        QVERIFY(capturePopup());
        // The rest of the held copies fall into the lockout.
        QVERIFY(!f.w->trayEnabled());
        QMimeData again;
        again.setText("caught");
        f.capture()->clipboardChanged(&again);
        QVERIFY(!f.capture()->gestureRunning());
        QTRY_VERIFY(f.w->trayEnabled());
    }

    // The chosen note became a to-do list, is locked, or is gone: the user
    // is asked instead.
    void automaticAsksWithoutATarget_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("to-do list") << "Shopping";
        QTest::newRow("locked") << "Diary";
        // Renamed is not in someList, so the chosen note does not exist.
        QTest::newRow("gone") << "Renamed";
    }
    void automaticAsksWithoutATarget()
    {
        QFETCH(QString, note);
        CaptureFixture f(false, note);
        bool asked = false;
        // The callback only records that a dialog came.
        answerNextDialog([&](QDialog *) { asked = true; });
        f.holdCtrlC("caught");
        QVERIFY(asked);
        // Neither the to-do list nor the locked file has changed.
        QCOMPARE(f.file("Shopping"), someNotes["Shopping.txt"]);
        QCOMPARE(readFile(f.notes("Diary.qmk")), someNotes["Diary.qmk"]);
        QVERIFY(!capturePopup());
    }

    void newNote()
    {
        CaptureFixture f;
        QString proposed;
        answerNextDialog([&](QDialog *d) {
            proposed = part<QLineEdit>(d, "newNameEdit")->text();
            part<QRadioButton>(d, "newNoteRadio")->setChecked(true);
            part<QLineEdit>(d, "newNameEdit")->setText("Caught");
            part<QPushButton>(d, "okButton")->click();
        });
        f.holdCtrlC("one\ntwo");
        // The \n in the captured text is written as CRLF, and a CRLF ends the file.
        QCOMPARE(proposed, QStringLiteral("New Note 0"));
        QCOMPARE(f.file("Caught"), QByteArray("one\r\ntwo\r\n"));
        // The new note goes at the end of both the list on disk and the tabs.
        QCOMPARE(f.listOnDisk(), someList + QStringList { "Caught" });
        QCOMPARE(f.tabCaptions().last(), QStringLiteral("Caught"));
    }

    void newNoteNameRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString chars
            = "A Note name cannot contain any of the following characters:\n\r\\ / : * ? \" < > |";
        // A name counts as taken when any note file has it, ignoring case, whether the note is
        // listed, is a to-do list, or is a file outside the list, as Stray shows.
        const QString taken = "A Note with that name already exists. Please enter a new name.";
        QTest::newRow("slash") << "a/b" << chars;
        QTest::newRow("empty") << "" << chars;
        QTest::newRow("taken, other case") << "ideas" << taken;
        QTest::newRow("a to-do list's name") << "Shopping" << taken;
        QTest::newRow("a file not in the list") << "Stray" << taken;
    }
    void newNoteNameRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        CaptureFixture f;
        // A file on disk that is not in the list, to check that it is neither reused nor
        // overwritten.
        writeFile(f.notes("Stray.txt"), "kept\r\n");
        bool stayedOpen = false;
        QList<Prompts::Shown> shown;
        answerNextDialog([&](QDialog *d) {
            part<QRadioButton>(d, "newNoteRadio")->setChecked(true);
            part<QLineEdit>(d, "newNameEdit")->setText(name);
            part<QPushButton>(d, "okButton")->click();
            // Read right after the click: a refused name keeps the dialog open and shows one
            // prompt, which is taken here so that cleanup finds none.
            stayedOpen = d->isVisible();
            shown = Prompts::takeShown();
        });
        f.holdCtrlC("caught");
        QVERIFY(stayedOpen);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, message);
        QCOMPARE(f.listOnDisk(), someList);
        QCOMPARE(readFile(f.notes("Stray.txt")), QByteArray("kept\r\n"));
    }

    // Text typed into the shown note and not yet saved is kept when a
    // capture goes into that note, or makes a new one.
    void unsavedTextIsKept_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("into the shown note") << true;
        QTest::newRow("into a new note") << false;
    }
    void unsavedTextIsKept()
    {
        QFETCH(bool, automatic);
        CaptureFixture f(!automatic, "Ideas");
        // Index 2 of someList is Ideas, which becomes the shown note.
        f.w->selectNote(2, false);
        QCOMPARE(f.w->currentName(), QStringLiteral("Ideas"));
        f.type("typed");
        QVERIFY(f.editor()->isModified());
        if (!automatic) {
            answerNextDialog([](QDialog *d) {
                part<QRadioButton>(d, "newNoteRadio")->setChecked(true);
                part<QPushButton>(d, "okButton")->click();
            });
        }
        f.holdCtrlC("caught");
        const QByteArray typed = "a\r\nbtyped\r\n";
        // Both rows save the typed text first; only the automatic row, whose target is the shown
        // note, also adds the capture after a blank line.
        QCOMPARE(f.file("Ideas"), automatic ? typed + "\r\ncaught\r\n" : typed);
        QVERIFY(f.editor()->noteText().contains("btyped"));
        QCOMPARE(f.editor()->noteText().contains("caught"), automatic);
        // Left unmodified because the editor's text now matches what is on disk.
        QVERIFY(!f.editor()->isModified());
    }

    void secretIsNeverCaptured_data()
    {
        QTest::addColumn<QByteArray>("hint");
        QTest::addColumn<bool>("captured");
        // A x-kde-passwordManagerHint of secret keeps the text out of both the note and
        // capturedText; any other value does not.
        QTest::newRow("marked secret") << QByteArray("secret") << false;
        QTest::newRow("marked otherwise") << QByteArray("public") << true;
    }
    void secretIsNeverCaptured()
    {
        QFETCH(QByteArray, hint);
        QFETCH(bool, captured);
        CaptureFixture f(false, "Ideas");
        f.holdCtrlC("hunter2", { { "x-kde-passwordManagerHint", hint } });
        QCOMPARE(f.file("Ideas").contains("hunter2"), captured);
        QCOMPARE(f.capture()->capturedText().contains("hunter2"), captured);
    }

    void nothingWhileAModalWindowIsOpen()
    {
        CaptureFixture f(false, "Ideas");
        // With the tray disabled, as while a modal window is open, the gesture writes nothing.
        f.w->setTrayEnabled(false);
        f.holdCtrlC("caught");
        f.w->setTrayEnabled(true);
        QCOMPARE(f.file("Ideas"), someNotes["Ideas.txt"]);
    }

    void offMeansNoWatch()
    {
        CaptureFixture f;
        // Passing the preferences again with capture off removes the capture object, so capture()
        // returns null.
        f.prefs.ClipCaptureEnabled = false;
        f.w->setPreferences(&f.prefs);
        QVERIFY(!f.w->capture());
    }
};

QTEST_MAIN(TestCapture)
#include "test_capture.moc"
