// Reminders on the offscreen platform: the editor's rules, the list window's
// Cancel, the alerts and snoozes driven by a manual clock, and the entry
// points of the notes window.
#include "core/reminders/alarm_file.h"
#include "core/settings/preferences_state.h"
#include "core/time/clock.h"
#include "gui/common/desktop_popup.h"
#include "gui/common/modal_scope.h"
#include "gui/common/prompts.h"
#include "gui/reminders/alert_sound.h"
#include "gui/reminders/reminder_alert.h"
#include "gui/reminders/reminder_centre.h"
#include "gui/reminders/reminder_editor.h"
#include "gui/reminders/reminder_list_window.h"
#include "gui/shell/tray_icon.h"
#include "gui/todo/todo_panel.h"
#include "gui/todo/todo_tree.h"
#include "notes_window_inside.h"
#include "todo_panel_inside.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// A Wednesday. Every clock setting and date edit uses it. With the weekday combo counting from
// Monday at index 0, its day sits at index 2, which is what new mode picks in newAndEditModes.
const QDate Wed(2026, 12, 16);

// Builds a row whose values follow the order that ReminderEditor::row() is compared against: type,
// shown, date, day, time, file, kind, text. Kind "1" maps to Once, "2" to Daily and anything else
// to Weekly. The text is the title plus " text", so row("Tea", ...) carries "Tea text", which
// popupAlert expects in the pop-up body.
ReminderRow row(const QString &title, const QString &kind, const QString &date, const QString &day,
    const QString &time, const QString &file = QString())
{
    const QString type = kind == "1" ? "Once" : kind == "2" ? "Daily" : "Weekly";
    return { title, { type, "shown", date, day, time, file, kind, title + " text" } };
}

QStringList titles(const QList<ReminderRow> &rows)
{
    // Keeps the rows' order, so comparisons of the file and the list also check where each row
    // ended up.
    QStringList t;
    for (const ReminderRow &r : rows)
        t << r.title;
    return t;
}

// The tray flag and the topmost calls, as a notes window would take them.
struct FakeHost : ModalHost
{
    // Starts on, so a modal frame shows up as an "off" call followed by a restoring "on".
    bool flag = true;
    // Records the order of calls. A single dialog through the centre gives "tray off", "top off",
    // "top on", "tray on": the host is switched off tray first and restored in the reverse order.
    QStringList calls;
    bool trayEnabled() const override { return flag; }
    void setTrayEnabled(bool on) override
    {
        flag = on;
        calls << (on ? "tray on" : "tray off");
    }
    void updateTopmost(bool on) override { calls << (on ? "top on" : "top off"); }
};

// Runs fn on the next modal dialog once it is open (fn closes it).
void onNextDialog(std::function<void(QDialog *)> fn)
{
    // The posted call runs only once an event loop spins, and here that loop is the dialog's own
    // exec. So this must be called before the call that opens the dialog, and calling it from
    // inside fn queues a handler for a dialog opened from that dialog.
    QTimer::singleShot(0, [fn] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        fn(d);
    });
}

template <typename T> T *part(QWidget *w, const char *name)
{
    // Looks the widget up by object name. A missing name aborts the whole run through qFatal
    // rather than returning null, so a renamed widget fails at once instead of crashing later.
    T *p = w->findChild<T *>(QString::fromLatin1(name));
    if (!p)
        qFatal("no %s", name);
    return p;
}

struct Centre
{
    // Declared first so it is destroyed last: the centre holds &host, the clock and a getter into
    // prefs, and all of them must outlive it.
    QTemporaryDir dir;
    FakeHost host;
    PreferencesState prefs;
    ManualClock clock;
    std::unique_ptr<ReminderCentre> c;
    QStringList opened;

    explicit Centre(const QList<ReminderRow> &rows = {})
    {
        // With no rows no file is written, so the centre starts with no Alarm.dat; damagedFileTold
        // and the empty-list tests rely on this.
        if (!rows.isEmpty())
            writeFile(path(), alarmFileBytes({ rows, {} }));
        // Set before the centre is built, so the centre's first notion of now is half a minute
        // before the 09:00 rows most tests use.
        clock.setLocalNow(QDateTime(Wed, QTime(8, 59, 30)));
        // Preferences go in through a getter rather than a copy, so a test can change prefs after
        // construction (windowAlert, missingSoundIsSilent) and the next tick sees it.
        c = std::make_unique<ReminderCentre>(
            dir.path(), nullptr, &host, [this]() -> const PreferencesState & { return prefs; }, clock);
        // Replaced so that alerts only record the paths they would open, which popupAlert compares
        // against.
        c->openFile = [this](const QString &p) {
            opened << p;
            return true;
        };
    }
    ~Centre()
    {
        // The centre goes first while the host, clock and prefs it points to are still alive.
        c.reset();
        // Pop-ups are deleted when their close is processed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString path() const { return dir.filePath("Alarm.dat"); }
    // Reads the file back from disk, so it checks what was saved rather than what the centre holds
    // in memory; deleteThenClose compares both.
    QStringList fileTitles() const { return titles(readAlarmFile(path()).content.rows); }
    void tickAt(const QTime &t)
    {
        // The clock is moved and one tick runs directly, without waiting for the centre's timer.
        clock.setLocalNow(QDateTime(Wed, t));
        c->tick();
    }
};

} // namespace

class TestReminders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Prompts are recorded instead of shown and are read back with takeShown.
        Prompts::setTestMode(true);
        // UK English fixes the formats the expected strings use, such as "16/12/2026, 10:30" and
        // "Fridays".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void cleanup()
    {
        // Drops prompts a test left unread, so counts in the next test start from zero.
        Prompts::takeShown();
        // Deletes pop-ups and alert windows a test left open, so they do not take a corner and
        // shift the stacking in popupCorner or snoozeFromPopup.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<DesktopPopup *>(w) || qobject_cast<ReminderAlert *>(w))
                delete w;
    }

    // ---- the editor ------------------------------------------------------

    void okEnabling_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        // Tab and control characters count as blank, like spaces.
        QTest::newRow("controls") << "\t\x01 \x1f" << false;
        QTest::newRow("padded") << "  a  " << true;
        // A no-break space is not treated as blank, so it enables OK.
        QTest::newRow("no-break space") << "\u00a0" << true;
    }
    // OK follows the title at every change, in both modes.
    void okEnabling()
    {
        QFETCH(QString, title);
        QFETCH(bool, enabled);
        ReminderEditor editor("New", "Edit");
        // The arguments are the title, the message and the time to start from. A non-empty title
        // enables OK before the title edit is touched.
        editor.prepareNew("x", "", QDateTime(Wed, QTime(9, 0)));
        auto *ok = part<QPushButton>(&editor, "okButton");
        QVERIFY(ok->isEnabled());
        part<QLineEdit>(&editor, "titleEdit")->setText(title);
        QCOMPARE(ok->isEnabled(), enabled);
        // Edit mode is prepared on the same editor, so OK must follow the title again after the
        // switch and not keep the state left by new mode.
        QVERIFY(editor.prepareEdit(row("t", "2", "", "", "09:00")));
        QVERIFY(ok->isEnabled());
        part<QLineEdit>(&editor, "titleEdit")->setText(title);
        QCOMPARE(ok->isEnabled(), enabled);
    }

    // A note's name longer than what can be typed is kept whole.
    void longTitleFromNote()
    {
        ReminderEditor editor("New", "Edit");
        // Eighty characters, more than the title field is expected to take when typed.
        const QString name(80, 'n');
        editor.prepareNew(name, "", QDateTime(Wed, QTime(9, 0)));
        QCOMPARE(editor.row().title, name);
    }

    // New mode resets what the last showing left; edit mode shows the row.
    void newAndEditModes()
    {
        ReminderEditor editor("Create a new Reminder", "Edit Reminder");
        // Weekly kind "3" with day "5" selects Friday at combo index 4. A file path checks the
        // group, enables the choose button and puts the path in its tooltip.
        QVERIFY(editor.prepareEdit(row("w", "3", "", "5", "17:45", "/tmp/f.txt")));
        QCOMPARE(editor.windowTitle(), QString("Edit Reminder"));
        QVERIFY(part<QRadioButton>(&editor, "weeklyRadio")->isChecked());
        QCOMPARE(part<QComboBox>(&editor, "weekdayCombo")->currentIndex(), 4);
        QCOMPARE(part<QTimeEdit>(&editor, "timeEdit")->time(), QTime(17, 45));
        QVERIFY(part<QGroupBox>(&editor, "executeFileGroup")->isChecked());
        QVERIFY(part<QPushButton>(&editor, "chooseFileButton")->isEnabled());
        QCOMPARE(part<QPushButton>(&editor, "chooseFileButton")->toolTip(), QString("/tmp/f.txt"));

        // This runs after an edit, so every field set above must be reset. The seconds are
        // dropped, giving 09:07; the weekday follows the date, giving Wednesday at index 2; and
        // the empty title leaves OK disabled.
        editor.prepareNew("", "msg\nline 2", QDateTime(Wed, QTime(9, 7, 40)));
        QCOMPARE(editor.windowTitle(), QString("Create a new Reminder"));
        QVERIFY(part<QRadioButton>(&editor, "onceRadio")->isChecked());
        QCOMPARE(part<QDateEdit>(&editor, "dateEdit")->date(), Wed);
        QCOMPARE(part<QTimeEdit>(&editor, "timeEdit")->time(), QTime(9, 7));
        QCOMPARE(part<QComboBox>(&editor, "weekdayCombo")->currentIndex(), 2);
        QVERIFY(!part<QGroupBox>(&editor, "executeFileGroup")->isChecked());
        QVERIFY(!part<QPushButton>(&editor, "chooseFileButton")->isEnabled());
        QCOMPARE(part<QPushButton>(&editor, "chooseFileButton")->text(), QString("..."));
        QCOMPARE(part<QPlainTextEdit>(&editor, "messageEdit")->toPlainText(), QString("msg\nline 2"));
        QVERIFY(!part<QPushButton>(&editor, "okButton")->isEnabled());
    }

    // What OK writes for each kind, with a file or with the box unchecked.
    void rowWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fileChecked");
        QTest::addColumn<QStringList>("values");
        // Once keeps the file because the box stays checked. It fills the ISO date and the UK
        // display "16/12/2026, 10:30", and leaves the day empty.
        QTest::newRow("daily to once")
            << "onceRadio" << true
            << QStringList { "Once", "16/12/2026, 10:30", "2026-12-16", "", "10:30", "/tmp/f.txt", "1", "m" };
        // Daily clears the date and the day, and with the box unchecked the file is empty too.
        QTest::newRow("daily") << "dailyRadio" << false
                               << QStringList { "Daily", "Every day, 10:30", "", "", "10:30", "", "2", "m" };
        // Weekly takes day "5" from combo index 4 and shows "Fridays".
        QTest::newRow("weekly") << "weeklyRadio" << false
                                << QStringList { "Weekly", "Fridays, 10:30", "", "5", "10:30", "", "3", "m" };
    }
    void rowWritten()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fileChecked);
        QFETCH(QStringList, values);
        ReminderEditor editor("New", "Edit");
        // Starts from a daily row with a file, so each case must change the kind and drop or keep
        // the file.
        ReminderRow r = row("t", "2", "", "", "10:30", "/tmp/f.txt");
        r.values[ReminderColumn::Text] = "m";
        QVERIFY(editor.prepareEdit(r));
        // Date and weekday are set in every case, so the row shows that each kind writes only its
        // own field.
        part<QDateEdit>(&editor, "dateEdit")->setDate(Wed);
        part<QComboBox>(&editor, "weekdayCombo")->setCurrentIndex(4);
        part<QRadioButton>(&editor, qPrintable(kind))->setChecked(true);
        part<QGroupBox>(&editor, "executeFileGroup")->setChecked(fileChecked);
        QCOMPARE(editor.row().values, values);
    }

    // The test button opens the chosen file only when it exists.
    void testButtonOpensFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("f.txt");
        writeFile(file, "x");
        ReminderEditor editor("New", "Edit");
        QStringList opened;
        editor.openFile = [&](const QString &p) {
            opened << p;
            return true;
        };
        QVERIFY(editor.prepareEdit(row("t", "2", "", "", "09:00", file)));
        part<QToolButton>(&editor, "testFileButton")->click();
        // The second row points to a file that was never written, so its click must add nothing;
        // opened ends with the first path only.
        QVERIFY(editor.prepareEdit(row("t", "2", "", "", "09:00", dir.filePath("gone.txt"))));
        part<QToolButton>(&editor, "testFileButton")->click();
        QCOMPARE(opened, QStringList { file });
    }

    // ---- the entry points through the centre -----------------------------

    void newReminderSavesAtOnce()
    {
        Centre f;
        onNextDialog([](QDialog *d) {
            QCOMPARE(d->windowTitle(), QString("Create a new Reminder"));
            part<QLineEdit>(d, "titleEdit")->setText("Call");
            part<QRadioButton>(d, "dailyRadio")->setChecked(true);
            part<QTimeEdit>(d, "timeEdit")->setTime(QTime(9, 5));
            part<QPushButton>(d, "okButton")->click();
        });
        // An empty title and message "text" come from the caller. OK must write Alarm.dat before
        // newReminder returns, with no list window involved.
        f.c->newReminder(QString(), "text");
        QCOMPARE(f.fileTitles(), QStringList { "Call" });
        const ReminderRow saved = readAlarmFile(f.path()).content.rows.first();
        QCOMPARE(saved.value(ReminderColumn::ClockTime), QString("09:05"));
        QCOMPARE(saved.value(ReminderColumn::Text), QString("text"));
        // The dialog ran inside the modal frame.
        QCOMPARE(f.host.calls, (QStringList { "tray off", "top off", "top on", "tray on" }));
    }

    void cancelledEditorChangesNothing()
    {
        Centre f({ row("a", "2", "", "", "09:00") });
        // The raw bytes are compared, so even a rewrite with equal content would show.
        const QByteArray before = readFile(f.path());
        onNextDialog([](QDialog *d) {
            part<QLineEdit>(d, "titleEdit")->setText("b");
            part<QPushButton>(d, "cancelButton")->click();
        });
        f.c->newReminder("x", "");
        QCOMPARE(readFile(f.path()), before);
    }

    // Editing keeps the row's place; New with a row selected adds a row.
    void listEditAndNew()
    {
        Centre f({ row("a", "2", "", "", "09:00"), row("b", "2", "", "", "10:00"),
            row("c", "2", "", "", "11:00") });
        // The list's handler runs inside manageReminders, and each editor handler is queued just
        // before the action that opens that editor.
        onNextDialog([&f](QDialog *list) {
            auto *tree = part<QTreeWidget>(list, "reminderList");
            QCOMPARE(tree->topLevelItemCount(), 3);
            // Delete stays disabled while nothing is selected or checked.
            QVERIFY(!part<QPushButton>(list, "deleteButton")->isEnabled());
            f.c->listWindow()->selectRow(1);
            QVERIFY(part<QPushButton>(list, "deleteButton")->isEnabled());
            onNextDialog([](QDialog *editor) {
                QCOMPARE(editor->windowTitle(), QString("Edit Reminder"));
                QCOMPARE(part<QLineEdit>(editor, "titleEdit")->text(), QString("b"));
                part<QLineEdit>(editor, "titleEdit")->setText("B");
                part<QPushButton>(editor, "okButton")->click();
            });
            // The double-click runs the editor's exec, so the queued handler edits and closes it
            // before this returns.
            emit tree->itemDoubleClicked(tree->topLevelItem(1), 0);
            // Back in the list: the tray stays off while it is open.
            QVERIFY(!f.host.flag);
            // Row 1 keeps its place, now titled B.
            QCOMPARE(tree->topLevelItem(1)->text(0), QString("B"));
            onNextDialog([](QDialog *editor) {
                QCOMPARE(editor->windowTitle(), QString("Create a new Reminder"));
                QCOMPARE(part<QLineEdit>(editor, "titleEdit")->text(), QString());
                part<QLineEdit>(editor, "titleEdit")->setText("d");
                part<QPushButton>(editor, "okButton")->click();
            });
            // A row is selected, yet New opens an empty editor and appends a fourth row instead of
            // editing.
            part<QPushButton>(list, "newButton")->click();
            QCOMPARE(tree->topLevelItemCount(), 4);
            // The list is cancelled, yet the file keeps both changes, because each editor's OK had
            // already saved.
            part<QPushButton>(list, "cancelButton")->click();
        });
        f.c->manageReminders();
        // Once manageReminders returns, the modal frame has restored the tray.
        QVERIFY(f.host.flag);
        QCOMPARE(f.fileTitles(), (QStringList { "a", "B", "c", "d" }));
    }

    // Marks for deletion stay on their rows while rows are edited or added
    // from the list: every marked row is deleted.
    void marksOutliveEdits()
    {
        Centre f({ row("a", "2", "", "", "09:00"), row("b", "2", "", "", "10:00"),
            row("c", "2", "", "", "11:00"), row("d", "2", "", "", "12:00") });
        onNextDialog([&f](QDialog *list) {
            auto *tree = part<QTreeWidget>(list, "reminderList");
            // Rows a and c are marked by their check boxes. Neither is selected.
            tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
            tree->topLevelItem(2)->setCheckState(0, Qt::Checked);
            const auto edit = [&](int i, const QString &title) {
                onNextDialog([title](QDialog *editor) {
                    part<QLineEdit>(editor, "titleEdit")->setText(title);
                    part<QPushButton>(editor, "okButton")->click();
                });
                // Selecting before the double-click matches how the list picks the row to edit.
                f.c->listWindow()->selectRow(i);
                emit tree->itemDoubleClicked(tree->topLevelItem(i), 0);
            };
            edit(1, "B"); // not marked
            edit(2, "C"); // marked: stays marked under its new values
            onNextDialog([](QDialog *editor) {
                part<QLineEdit>(editor, "titleEdit")->setText("e");
                part<QPushButton>(editor, "okButton")->click();
            });
            part<QPushButton>(list, "newButton")->click();
            QStringList marked;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->checkState(0) == Qt::Checked)
                    marked << tree->topLevelItem(i)->text(0);
            // Marks follow their rows through the edits: a keeps its mark, and c keeps it under
            // its new title C.
            QCOMPARE(marked, (QStringList { "a", "C" }));
            // Delete takes the marked rows and the selected one (the new row).
            part<QPushButton>(list, "deleteButton")->click();
            // Rows a, B, C, d, e minus the marked a and C and the selected new row e leave B and
            // d. OK saves that.
            part<QPushButton>(list, "okButton")->click();
        });
        f.c->manageReminders();
        QCOMPARE(f.fileTitles(), (QStringList { "B", "d" }));
    }

    // A row whose schedule does not read is told, not opened.
    void editUnreadableRow()
    {
        // The time "9:00 AM" does not match the "HH:mm" form the other rows use.
        Centre f({ row("bad", "2", "", "", "9:00 AM") });
        onNextDialog([&f](QDialog *list) {
            f.c->listWindow()->selectRow(0);
            auto *tree = part<QTreeWidget>(list, "reminderList");
            // No editor handler is queued, so if an editor opened here its exec would block.
            // Instead a single Critical prompt is recorded and control comes straight back.
            emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
            list->reject();
        });
        f.c->manageReminders();
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, QMessageBox::Critical);
        QCOMPARE(f.fileTitles(), QStringList { "bad" });
    }

    void deleteThenClose_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("editBetween");
        QTest::addColumn<QStringList>("inFile");
        QTest::addColumn<QStringList>("inList");
        const QStringList all { "a", "b", "c", "d" };
        // Cancel puts the deleted rows back in both the file and the centre's list.
        QTest::newRow("cancel restores") << "cancelButton" << false << all << all;
        // Closing the window is handled like Cancel.
        QTest::newRow("closing restores") << "close" << false << all << all;
        // Rows a and c are checked and b is selected, so after OK only d is left.
        QTest::newRow("ok deletes") << "okButton" << false << QStringList { "d" } << QStringList { "d" };
        // Once an editor's OK saves during the session, the deletion is saved along with it, and
        // Cancel can no longer bring a, b or c back.
        QTest::newRow("editor saved the deletion")
            << "cancelButton" << true << QStringList { "d", "e" } << QStringList { "d", "e" };
    }
    // Three rows deleted (two checked, one selected), then closed.
    void deleteThenClose()
    {
        QFETCH(QString, closeWith);
        QFETCH(bool, editBetween);
        QFETCH(QStringList, inFile);
        QFETCH(QStringList, inList);
        Centre f({ row("a", "2", "", "", "09:00"), row("b", "2", "", "", "09:00"),
            row("c", "2", "", "", "09:00"), row("d", "2", "", "", "09:00") });
        onNextDialog([&](QDialog *list) {
            auto *tree = part<QTreeWidget>(list, "reminderList");
            tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
            tree->topLevelItem(2)->setCheckState(0, Qt::Checked);
            f.c->listWindow()->selectRow(1);
            // All three rows go at once, and Delete turns off again because nothing is left
            // selected or checked.
            part<QPushButton>(list, "deleteButton")->click();
            QCOMPARE(tree->topLevelItemCount(), 1);
            QVERIFY(!part<QPushButton>(list, "deleteButton")->isEnabled());
            if (editBetween) {
                onNextDialog([](QDialog *editor) {
                    part<QLineEdit>(editor, "titleEdit")->setText("e");
                    part<QPushButton>(editor, "okButton")->click();
                });
                part<QPushButton>(list, "newButton")->click();
            }
            if (closeWith == "close")
                list->close();
            else
                part<QPushButton>(list, qPrintable(closeWith))->click();
        });
        f.c->manageReminders();
        QCOMPARE(f.fileTitles(), inFile);
        // The centre's in-memory book is compared too, so a restore must reach both.
        QCOMPARE(titles(f.c->book().rows()), inList);
    }

    // ---- the scheduler and the alerts ------------------------------------

    // Default: a cream pop-up near the taskbar with the title in bold, the
    // time and the kind; the alert window stays hidden. The file opens.
    void popupAlert()
    {
        Centre f({ row("Tea", "2", "", "", "09:00", "/tmp/tea.txt") });
        // The clock passes from 08:59:30 into the 09:00 minute, and this tick raises the alert.
        f.tickAt(QTime(9, 0, 2));
        QCOMPARE(f.c->alerts().size(), 1);
        ReminderAlert *alert = f.c->alerts().first();
        QVERIFY(!alert->isVisible());
        QVERIFY(alert->popup());
        QVERIFY(alert->popup()->isVisible());
        // The header reads "title - time (kind)".
        QCOMPARE(alert->popup()->headerText(), QString("Tea - 09:00 (Daily)"));
        QCOMPARE(alert->popup()->bodyText(), QString("Tea text"));
        QCOMPARE(f.opened, QStringList { "/tmp/tea.txt" });
        // The same minute again raises nothing.
        f.tickAt(QTime(9, 0, 40));
        QCOMPARE(f.c->alerts().size(), 1);
    }

    void windowAlert()
    {
        Centre f({ row("Tea", "2", "", "", "09:00") });
        // Set after the centre is built; the preferences getter makes them take effect at the next
        // tick.
        f.prefs.ShowReminderWindow = true;
        f.prefs.AutoMinimize = true;
        f.prefs.FlashButton = true;
        f.tickAt(QTime(9, 0, 2));
        ReminderAlert *alert = f.c->alerts().first();
        QVERIFY(alert->isVisible());
        QVERIFY(alert->isMinimized());
        // It asks for attention until it is seen.
        QVERIFY(alert->flashing());
        // Showing the window normally counts as seeing it, so the flashing stops once it is
        // exposed.
        alert->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        QTRY_VERIFY(!alert->flashing());
        QVERIFY(!alert->popup());
        QVERIFY(alert->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(part<QLabel>(alert, "timeLabel")->text(), QString("09:00 (Daily)"));
        QCOMPARE(alert->property("tag").toInt(), 7);
        part<QPushButton>(alert, "dismissButton")->click();
        // Dismiss only schedules deletion, so pending deferred deletes must be processed before
        // the centre's alert list shrinks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.c->alerts().isEmpty());
    }

    // Two in one minute: two alerts, in list order, stacked apart; snoozing
    // one leaves the other; the snooze comes back once, in its minute.
    void snoozeFromPopup()
    {
        Centre f({ row("A", "2", "", "", "09:00"), row("B", "2", "", "", "09:00") });
        // 09:00:40 is still within the 09:00 minute, so both rows fire on this single tick.
        f.tickAt(QTime(9, 0, 40));
        QList<ReminderAlert *> alerts = f.c->alerts();
        QCOMPARE(alerts.size(), 2);
        QCOMPARE(alerts[0]->title(), QString("A"));
        // The two pop-ups are stacked without overlapping.
        QVERIFY(!alerts[0]->popup()->geometry().intersects(alerts[1]->popup()->geometry()));

        // The snooze lengths sit in a submenu on the first action of the pop-up's menu.
        QMenu *snooze = alerts[0]->popupMenu()->actions().first()->menu();
        QCOMPARE(snooze->actions().size(), 8); // seven lengths and a separator
        snooze->actions().first()->trigger(); // 2 minutes
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.c->alerts().size(), 1);
        QCOMPARE(f.c->book().snoozes().size(), 1);
        // Two minutes on from the 09:00 alert gives 09:02.
        QCOMPARE(f.c->book().snoozes().first().time, QTime(9, 2));

        // 09:01 raises nothing new, because the snooze is due only in its own minute.
        f.tickAt(QTime(9, 1, 0));
        QCOMPARE(f.c->alerts().size(), 1);
        f.tickAt(QTime(9, 2, 5));
        QCOMPARE(f.c->alerts().size(), 2);
        // The snooze is raised as its own alert, marked "(Snooze)", and is then removed from the
        // book, so it comes back only once.
        QCOMPARE(f.c->alerts().last()->popup()->headerText(), QString("A - 09:02 (Snooze)"));
        QVERIFY(f.c->book().snoozes().isEmpty());
    }

    // The timer runs only while there is something to wait for, and then
    // wakes at the start of the next minute.
    void timerOnlyWithWork()
    {
        Centre f;
        // With no rows and no snoozes there is nothing to wait for, so the timer stays idle.
        f.tickAt(QTime(8, 0, 10));
        QVERIFY(!f.c->timerActive());
        onNextDialog([](QDialog *d) {
            part<QLineEdit>(d, "titleEdit")->setText("x");
            part<QPushButton>(d, "okButton")->click();
        });
        f.c->newReminder(QString(), QString());
        QVERIFY(f.c->timerActive());
        // At 08:00:10 the next minute starts in 50000 ms. The bounds leave room for time that
        // passes while the check runs.
        QVERIFY(f.c->timerInterval() > 50000 - 100 && f.c->timerInterval() <= 60050);
        // Clearing the rows in memory leaves nothing to wait for, so the next tick stops the
        // timer.
        f.c->book().rows().clear();
        f.tickAt(QTime(8, 1, 0));
        QVERIFY(!f.c->timerActive());
    }

    // With catching up on, a reminder made while the program runs for a
    // minute already past never comes, though the timer stood still before
    // it (nothing to wait for); one whose minute passed while the computer
    // slept comes once, marked missed.
    void catchUpOnlyWhatWasNotSeen()
    {
        Centre f;
        f.prefs.CatchUpMissed = true;
        f.tickAt(QTime(8, 0, 10));
        QVERIFY(!f.c->timerActive());
        const auto add = [&f](const QString &title, const QTime &time) {
            onNextDialog([title, time](QDialog *d) {
                part<QLineEdit>(d, "titleEdit")->setText(title);
                part<QRadioButton>(d, "dailyRadio")->setChecked(true);
                part<QTimeEdit>(d, "timeEdit")->setTime(time);
                part<QPushButton>(d, "okButton")->click();
            });
            f.c->newReminder(QString(), QString());
        };
        // Awake all morning, the timer off.
        f.clock.advance(QTime(8, 0, 10).msecsTo(QTime(10, 0, 20)));
        add("past", QTime(9, 0));
        // This takes the clock to 10:01:00. The 09:00 reminder was made after its minute, so this
        // tick must not treat that minute as missed.
        f.clock.advance(40000);
        f.c->tick();
        QVERIFY(f.c->alerts().isEmpty());
        // Asleep from 10:01:10 to 11:30:00; the 11:00 minute went unseen.
        add("asleep", QTime(11, 0));
        // 10:01:10 on both clocks.
        f.clock.advance(10000);
        // The local time jumps to 11:30 while elapsed time stands still, which is how a sleep
        // looks; the 11:00 minute is skipped without being seen.
        f.clock.setLocalNow(QDateTime(Wed, QTime(11, 30, 0)));
        // Elapsed time moves on again before the tick, as it does after waking.
        f.clock.advance(5000);
        f.c->tick();
        QCOMPARE(f.c->alerts().size(), 1);
        QCOMPARE(f.c->alerts().first()->title(), QString("asleep"));
    }

    // Auto-delete takes a one-time reminder from the file at once.
    void autoDeleteSaves()
    {
        // The once row is dated Wed, the same day the clock is set to.
        Centre f({ row("o", "1", "2026-12-16", "", "09:00"), row("d", "2", "", "", "09:00") });
        f.prefs.AutoDeleteExpired = true;
        f.tickAt(QTime(9, 0, 1));
        // Both rows alert. Deleting the expired one does not suppress its own alert.
        QCOMPARE(f.c->alerts().size(), 2);
        // The file is read straight after the tick, so the deletion must already be saved.
        QCOMPARE(f.fileTitles(), QStringList { "d" });
    }

    // A sound file that is missing is silent: nothing is made, nothing said.
    void missingSoundIsSilent()
    {
        Centre f({ row("o", "2", "", "", "09:00") });
        f.prefs.PlaySound = true;
        f.prefs.SndFile = f.dir.filePath("missing.wav");
        f.tickAt(QTime(9, 0, 1));
        QCOMPARE(f.c->alerts().size(), 1);
        // AlertSound::made stays false, because no sound object is created for a missing file.
        QVERIFY(!AlertSound::made());
        QVERIFY(Prompts::takeShown().isEmpty());
    }

    // A damaged Alarm.dat is told once, at the first tick, and kept.
    void damagedFileTold()
    {
        Centre f;
        // Written after the centre was built, so the damage is found when the file is first read
        // at a tick.
        writeFile(f.path(), "{ not json");
        f.tickAt(QTime(9, 0, 1));
        // A second tick in the next minute must not repeat the prompt.
        f.tickAt(QTime(9, 1, 1));
        const QList<Prompts::Shown> shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.contains("Alarm.dat"));
        // The damaged bytes are left as they were; nothing overwrites them.
        QCOMPARE(readFile(f.path()), QByteArray("{ not json"));
    }

    // The pop-up stands in the corner by the taskbar; the next one of the
    // same corner stands beside it, away from the taskbar.
    void popupCorner_data()
    {
        QTest::addColumn<int>("edge"); // -1: unknown
        QTest::addColumn<QString>("corner");
        // A taskbar on the left puts the pop-up bottom-left. Top, and an unknown edge, put it
        // top-right. Right and bottom put it bottom-right.
        QTest::newRow("left") << int(TaskBarEdge::Left) << "bottom-left";
        QTest::newRow("top") << int(TaskBarEdge::Top) << "top-right";
        QTest::newRow("right") << int(TaskBarEdge::Right) << "bottom-right";
        QTest::newRow("bottom") << int(TaskBarEdge::Bottom) << "bottom-right";
        QTest::newRow("unknown") << -1 << "top-right";
    }
    void popupCorner()
    {
        QFETCH(int, edge);
        QFETCH(QString, corner);
        // The work area is offset from the origin, so corners are measured against the area and
        // not against the screen.
        const QRect area(100, 50, 800, 600);
        const std::optional<TaskBarEdge> e = edge < 0 ? std::nullopt : std::optional(TaskBarEdge(edge));
        auto *first = new DesktopPopup;
        auto *second = new DesktopPopup;
        for (DesktopPopup *p : { first, second }) {
            p->setFades(false);
            p->setHeader("Title", "09:00 (Once)");
            // Both pop-ups are placed with the same edge and area, so the second has to stack
            // against the first.
            p->popUp(e, area);
        }
        const QRect a = first->geometry(), b = second->geometry();
        QVERIFY(area.contains(a) && area.contains(b));
        QVERIFY(!a.intersects(b));
        const bool left = corner.endsWith("left"), top = corner.startsWith("top");
        // The first pop-up must lie within 10 pixels of the expected side, and the next check
        // applies the same to top or bottom.
        QVERIFY(left ? a.left() - area.left() < 10 : area.right() - a.right() < 10);
        QVERIFY(top ? a.top() - area.top() < 10 : area.bottom() - a.bottom() < 10);
        // In a top corner the second pop-up goes below the first; in a bottom corner it goes
        // above.
        QVERIFY(top ? b.top() > a.bottom() : b.bottom() < a.top());
        // The first one goes: the second moves into the corner.
        first->close();
        // When the first pop-up closes, the second moves up to take the first one's place in the
        // corner.
        QCOMPARE(second->geometry().topLeft(), a.topLeft());
        second->close();
    }

    // The hint stands over an empty list only.
    void hintOverEmptyList()
    {
        Centre f;
        onNextDialog([](QDialog *list) {
            // The list starts empty because no Alarm.dat was written.
            QVERIFY(part<QLabel>(list, "emptyHint")->isVisible());
            onNextDialog([](QDialog *editor) {
                part<QLineEdit>(editor, "titleEdit")->setText("x");
                part<QPushButton>(editor, "okButton")->click();
            });
            part<QPushButton>(list, "newButton")->click();
            // Adding a row hides the hint while the list stays open.
            QVERIFY(!part<QLabel>(list, "emptyHint")->isVisible());
            list->reject();
        });
        f.c->manageReminders();
    }

    // ---- the notes window's entry points ---------------------------------

    // F8 / the note menu on a plain note: its name and whole text; off on
    // a to-do list.
    void reminderFromNote()
    {
        WindowFixture f({ "Plain", "List" },
            { { "Plain.txt", "line 1\r\nline 2\r\n" }, { "List.txt", "[todo]\r\n[0,3]Buy milk\r\n" } });
        QAction *fromNote = inside(f.w).m_newReminderAction;
        QVERIFY(fromNote->isEnabled());
        QString title, text;
        onNextDialog([&](QDialog *d) {
            title = part<QLineEdit>(d, "titleEdit")->text();
            text = part<QPlainTextEdit>(d, "messageEdit")->toPlainText();
            d->reject();
        });
        fromNote->trigger();
        QCOMPARE(title, QString("Plain"));
        QCOMPARE(text, QString("line 1\nline 2"));

        f.w->selectNote(1, false);
        // On a to-do note the command for a whole note is off.
        QVERIFY(!fromNote->isEnabled());
        TodoPanel *panel = inside(f.w).m_todoPanel;
        panel->checklist()->setCurrentItem(panel->checklist()->topLevelItem(0));
        // The task's menu is prepared for the current item before its action's enabled state is
        // read.
        panel->prepareChecklistMenu();
        QVERIFY(inside(panel).m_reminderFromTaskAction->isEnabled());
        onNextDialog([&](QDialog *d) {
            title = part<QLineEdit>(d, "titleEdit")->text();
            text = part<QPlainTextEdit>(d, "messageEdit")->toPlainText();
            d->reject();
        });
        inside(panel).m_reminderFromTaskAction->trigger();
        QCOMPARE(title, QString());
        // A task gives no title. Its text is the task without the bracketed prefix, so "[0,3]Buy
        // milk" becomes "Buy milk".
        QCOMPARE(text, QString("Buy milk"));
        f.w->selectNote(0, false);
        QVERIFY(fromNote->isEnabled());
    }

    // A locked note has no text to make a reminder of: the command is off,
    // and its key does nothing.
    void noReminderFromALockedNote()
    {
        WindowFixture f(
            { "Plain", "Locked" }, { { "Plain.txt", "text\r\n" }, { "Locked.qmk", QByteArray(24, 'x') } });
        QAction *fromNote = inside(f.w).m_newReminderAction;
        f.w->selectNote(1, false);
        QVERIFY(inside(f.w).m_lockedBanner->isVisible());
        QVERIFY(!fromNote->isEnabled());
        bool opened = false;
        // onNextDialog is not used here, because no dialog is expected. The queued check only
        // records whether a modal dialog is open when it runs.
        QTimer::singleShot(0, [&opened] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        // Both the F8 key and a direct trigger of the disabled action are tried.
        QTest::keyClick(f.w.get(), Qt::Key_F8);
        fromNote->trigger();
        // Runs the queued check once both attempts have returned.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        f.w->selectNote(0, false);
        QVERIFY(fromNote->isEnabled());
    }

    // Renaming a note retitles the first reminder with its old name only.
    void renameFollows()
    {
        WindowFixture f({ "A", "B" });
        // Two rows share the title A, so the test can tell that only the first is renamed.
        writeFile(f.dir.filePath("Alarm.dat"),
            alarmFileBytes({ { row("A", "2", "", "", "09:00"), row("A", "2", "", "", "10:00") }, {} }));
        QVERIFY(f.w->renameNote("A", "Alpha", 0));
        QCOMPARE(
            titles(readAlarmFile(f.dir.filePath("Alarm.dat")).content.rows), (QStringList { "Alpha", "A" }));
    }

    // The tray menu's items work and open the dialogs inside the frame.
    void trayItemsEnabled()
    {
        WindowFixture f({ "A" });
        // Both tray actions must be enabled without any reminders present.
        QVERIFY(inside(f.w).m_trayIcon->newReminderAction()->isEnabled());
        QVERIFY(inside(f.w).m_trayIcon->manageRemindersAction()->isEnabled());
        QString caption;
        onNextDialog([&](QDialog *d) {
            caption = d->windowTitle();
            d->reject();
        });
        // The tray action opens the list through the same modal path, and its caption identifies
        // the window.
        inside(f.w).m_trayIcon->manageRemindersAction()->trigger();
        QCOMPARE(caption, QString("Manage Reminders"));
    }
};

QTEST_MAIN(TestReminders)
#include "test_reminders.moc"
