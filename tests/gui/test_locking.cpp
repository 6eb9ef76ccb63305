// Locking and unlocking notes from the notes window: the Lock and Unlock
// dialogs, and autolock.
#include "core/locking/autolock_marks.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/note_lock_steps.h"
#include "core/locking/strong_locked_file.h"
#include "core/notes/recovery_file.h"
#include "gui/common/prompts.h"
#include "gui/notes_window/notes_window.h"
#include "gui/shell/notes_visibility.h"
#include "notes_window_inside.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialog_answer.h"
#include "test_files.h"
#include "window_fixture.h"

namespace {

using Fixture = WindowFixture;

// The bytes of a note locked with the password.
QByteArray lockedBytes(const QByteArray &text, const QString &password)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("N.txt"), text);
    if (!lockNoteFiles(dir.path(), "N", password).ok())
        qFatal("could not lock the fixture's note");
    return readFile(dir.filePath("N.qmk"));
}

// The text of a locked note file, or "<wrong>" when the password is not its.
QByteArray unlockedText(const QString &lockedPath, const QString &password)
{
    QTemporaryDir dir;
    const CipherResult r = unlockNoteFile(lockedPath, dir.filePath("out.txt"), password);
    return r.ok() ? readFile(dir.filePath("out.txt")) : QByteArray("<wrong>");
}

struct Shown
{
    QStringList texts;
    QList<QMessageBox::Icon> icons;
};

Shown takeShown()
{
    Shown out;
    for (const auto &s : Prompts::takeShown()) {
        out.texts << s.text;
        out.icons << s.icon;
    }
    return out;
}

// A copy with a buffer of its own: the dialogs wipe the text their edits
// held, and with it every copy that shares its buffer.
QString own(const QString &text)
{
    return QString(text.constData(), text.size());
}

// What the dialog looked like after its button was pressed.
struct After
{
    bool open = false;
    QString selected;
    bool focusInPassword = false;
    bool buttonEnabledWhenEmpty = true;
    bool trayEnabledWhileOpen = true;
    bool strongShown = false; // "Lock with a strong key" as the dialog opened
};

// Presses F11 (or, for a second time in a test, picks the command from the
// note menu: the key preview takes a second synthetic press of the same key
// for the first travelling on) and fills the dialog it opens.
After pressF11AndFill(Fixture &f, const QString &password, const QString &confirmation = QString(),
    std::optional<bool> autolock = std::nullopt, bool viaMenu = false,
    std::optional<bool> strong = std::nullopt)
{
    After after;
    answerNextDialog([&](QDialog *d) {
        auto *edit = part<QLineEdit>(d, "passwordEdit");
        auto *button = part<QPushButton>(d, "okButton");
        after.buttonEnabledWhenEmpty = button->isEnabled();
        after.trayEnabledWhileOpen = f.w->trayEnabled();
        edit->setText(own(password));
        if (auto *confirm = part<QLineEdit>(d, "confirmationEdit"))
            confirm->setText(own(confirmation));
        if (autolock)
            part<QCheckBox>(d, "autolockCheck")->setChecked(*autolock);
        if (auto *strongCheck = part<QCheckBox>(d, "strongLockCheck")) {
            after.strongShown = strongCheck->isChecked();
            if (strong)
                strongCheck->setChecked(*strong);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        after.open = d->isVisible();
        after.selected = own(edit->selectedText());
        after.focusInPassword = QApplication::focusWidget() == edit;
    });
    if (viaMenu)
        inside(f.w).m_lockUnlockAction->trigger();
    else
        QTest::keyClick(f.editor(), Qt::Key_F11);
    return after;
}

} // namespace

class TestLocking : public QObject
{
    Q_OBJECT

private slots:
    void init() { Prompts::setTestMode(true); }
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    void lockNote_data()
    {
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("locked");
        QTest::newRow("no confirmation: locked without a check") << "" << true;
        QTest::newRow("confirmed") << "Pw1" << true;
        QTest::newRow("confirmation differs") << "Pw2" << false;
        QTest::newRow("confirmation differs in case") << "pw1" << false;
    }
    void lockNote()
    {
        QFETCH(QString, confirmation);
        QFETCH(bool, locked);
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } });
        f.type(" typed");
        const After after = pressF11AndFill(f, "Pw1", confirmation);
        QVERIFY(!after.buttonEnabledWhenEmpty);
        QVERIFY(!after.trayEnabledWhileOpen);
        QVERIFY(f.w->trayEnabled());
        const Shown shown = takeShown();
        if (locked) {
            QVERIFY(shown.texts.isEmpty());
            QVERIFY(!after.open);
            QVERIFY(!QFile::exists(f.notes("A.txt")));
            // What the editor held is what was locked.
            QCOMPARE(unlockedText(f.notes("A.qmk"), "Pw1"), QByteArray("alpha typed\r\n"));
            QVERIFY(f.w->lockedBannerVisible());
            QVERIFY(f.editor()->isReadOnly());
            QVERIFY(f.editor()->toPlainText().isEmpty());
        } else {
            QCOMPARE(shown.texts, QStringList { "The two passwords do not match!" });
            QCOMPARE(shown.icons, QList { QMessageBox::Critical });
            // The dialog stayed, the password selected for retyping.
            QVERIFY(after.open);
            QCOMPARE(after.selected, QString("Pw1"));
            QVERIFY(after.focusInPassword);
            QVERIFY(!QFile::exists(f.notes("A.qmk")));
            QVERIFY(!f.w->lockedBannerVisible());
            QCOMPARE(f.editor()->toPlainText(), QString("alpha typed"));
        }
        QVERIFY(inside(f.w).m_unlockPassword.isEmpty());
        f.w->saveAtClose();
        QCOMPARE(QFile::exists(f.notes("A.txt")), !locked);
        QCOMPARE(QFile::exists(f.notes("A.qmk")), locked);
        Prompts::takeShown();
    }

    // "Lock with a strong key" starts as Preferences say and decides the
    // format of the file; either opens with the password.
    void lockWithAStrongKey_data()
    {
        QTest::addColumn<bool>("byDefault"); // [Settings] StrongLock
        QTest::addColumn<std::optional<bool>>("check"); // what the user sets; nullopt: left alone
        QTest::addColumn<bool>("strong");
        QTest::newRow("default off, left") << false << std::optional<bool>() << false;
        QTest::newRow("default off, checked") << false << std::optional<bool>(true) << true;
        QTest::newRow("default on, left") << true << std::optional<bool>() << true;
        QTest::newRow("default on, unchecked") << true << std::optional<bool>(false) << false;
    }
    void lockWithAStrongKey()
    {
        QFETCH(bool, byDefault);
        QFETCH(std::optional<bool>, check);
        QFETCH(bool, strong);
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } });
        PreferencesState prefs;
        prefs.StrongLock = byDefault;
        f.w->setPreferences(&prefs);
        const After after = pressF11AndFill(f, "Pw1", QString(), std::nullopt, false, check);
        QCOMPARE(after.strongShown, byDefault);
        QVERIFY(takeShown().texts.isEmpty());
        QVERIFY(f.w->lockedBannerVisible());
        QCOMPARE(lockedFileFormat(f.notes("A.qmk")), strong ? LockFormat::Strong : LockFormat::Compatible);
        QCOMPARE(unlockedText(f.notes("A.qmk"), "Pw1"), QByteArray("alpha\r\n"));
    }

    // Autolock locks a note again in the format it was unlocked from, and
    // the Lock dialog offers the strong format again for a note that had it.
    void theFormatStaysWithTheNote_data()
    {
        QTest::addColumn<bool>("strong");
        QTest::addColumn<bool>("autolock");
        QTest::newRow("compatible, autolock") << false << true;
        QTest::newRow("strong, autolock") << true << true;
        QTest::newRow("compatible, locked again by hand") << false << false;
        QTest::newRow("strong, locked again by hand") << true << false;
    }
    void theFormatStaysWithTheNote()
    {
        QFETCH(bool, strong);
        QFETCH(bool, autolock);
        QByteArray locked = lockedBytes("alpha\r\n", "secret");
        if (strong) {
            QTemporaryDir dir;
            // The cheapest cost, which the file records; a lock writes the program's own.
            QVERIFY(lockNoteBytesStrong("alpha\r\n", dir.filePath("N.qmk"), "secret", { 64, 1, 1 }).ok());
            locked = readFile(dir.filePath("N.qmk"));
        }
        Fixture f({ "A", "B" }, { { "A.qmk", locked }, { "B.txt", "beta\r\n" } });
        pressF11AndFill(f, "secret", QString(), autolock);
        QVERIFY(takeShown().texts.isEmpty());
        QVERIFY(!f.w->lockedBannerVisible());
        f.type(" typed");
        if (autolock) {
            f.pressTab(1);
        } else {
            const After after = pressF11AndFill(f, "secret", QString(), std::nullopt, true);
            QCOMPARE(after.strongShown, strong);
        }
        QVERIFY(takeShown().texts.isEmpty());
        QVERIFY(QFile::exists(f.notes("A.qmk")));
        QVERIFY(readFile(f.notes("A.qmk")) != locked);
        QCOMPARE(lockedFileFormat(f.notes("A.qmk")), strong ? LockFormat::Strong : LockFormat::Compatible);
        QCOMPARE(unlockedText(f.notes("A.qmk"), "secret"), QByteArray("alpha typed\r\n"));
    }

    // A strong file that was changed is refused as damaged: said so, the
    // dialog stays, nothing is written.
    void damagedStrongNote()
    {
        QTemporaryDir dir;
        QVERIFY(lockNoteBytesStrong("alpha\r\n", dir.filePath("N.qmk"), "secret", { 64, 1, 1 }).ok());
        QByteArray locked = readFile(dir.filePath("N.qmk"));
        locked[locked.size() - 20] = char(locked[locked.size() - 20] ^ 0x40);
        Fixture f({ "A" }, { { "A.qmk", locked } });
        const After after = pressF11AndFill(f, "secret", QString(), true);
        const Shown shown = takeShown();
        QCOMPARE(shown.texts, QStringList { "The locked note is damaged." });
        QCOMPARE(shown.icons, QList { QMessageBox::Critical });
        QVERIFY(after.open);
        QCOMPARE(readFile(f.notes("A.qmk")), locked);
        QVERIFY(!QFile::exists(f.notes("A.txt")));
        QVERIFY(!QFile::exists(AutolockMarks(f.notes("")).path()));
        QVERIFY(inside(f.w).m_unlockPassword.isEmpty());
    }

    // A locked note is never on the desktop: locking takes its window away,
    // which keeps its looks for when it floats again.
    void lockingClosesTheFloatingWindow()
    {
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } });
        inside(f.w).attach();
        QCOMPARE(inside(f.w).floating().size(), 1);
        pressF11AndFill(f, "Pw1", "");
        QVERIFY(f.w->lockedBannerVisible());
        QCOMPARE(inside(f.w).floating().size(), 0);
        QVERIFY(IniFile(f.dir.filePath("FTabs.ini")).hasKey("A", "Width"));
        f.w->saveAtClose();
        QCOMPARE(
            IniFile(f.dir.filePath("FTabs.ini")).readString("/Floating", "Tabs", "<missing>"), QString());
        Prompts::takeShown();
    }

    void unlockNote_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("autolock");
        QTest::newRow("wrong password") << "nope" << true;
        QTest::newRow("right, without autolock") << "secret" << false;
        QTest::newRow("right, with autolock") << "secret" << true;
    }
    void unlockNote()
    {
        QFETCH(QString, password);
        QFETCH(bool, autolock);
        const QByteArray locked = lockedBytes("[todo]\r\n!first\r\n", "secret");
        Fixture f({ "A", "B" }, { { "A.qmk", locked }, { "B.txt", "beta\r\n" } });
        QVERIFY(f.w->lockedBannerVisible());
        const After after = pressF11AndFill(f, password, QString(), autolock);
        const Shown shown = takeShown();
        if (password != "secret") {
            QCOMPARE(shown.texts, QStringList { "The Password is incorrect." });
            QCOMPARE(shown.icons, QList { QMessageBox::Critical });
            QVERIFY(after.open);
            QCOMPARE(after.selected, password);
            QVERIFY(after.focusInPassword);
            QCOMPARE(readFile(f.notes("A.qmk")), locked);
            QVERIFY(!QFile::exists(f.notes("A.txt")));
            QVERIFY(f.w->lockedBannerVisible());
            QVERIFY(!QFile::exists(AutolockMarks(f.notes("")).path()));
            return;
        }
        QVERIFY(shown.texts.isEmpty());
        QVERIFY(!after.open);
        QVERIFY(!f.w->lockedBannerVisible());
        // A to-do list comes back as one.
        QVERIFY(f.w->toDoPanelVisible());
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("[todo]\r\n!first\r\n"));
        QVERIFY(!QFile::exists(f.notes("A.qmk")));
        QCOMPARE(inside(f.w).m_unlockPassword.isEmpty(), !autolock);
        // While it is plain, the next start would know it was meant to be locked.
        const AutolockMarks marks(f.notes(""));
        QCOMPARE(marks.names(), autolock ? QStringList { "A" } : QStringList {});

        // Leaving the note: locked again under autolock, else left plain.
        f.pressTab(1);
        QVERIFY(marks.names().isEmpty());
        QVERIFY(!QFile::exists(marks.path()));
        QCOMPARE(QFile::exists(f.notes("A.txt")), !autolock);
        QCOMPARE(QFile::exists(f.notes("A.qmk")), autolock);
        QVERIFY(inside(f.w).m_unlockPassword.isEmpty());
        if (autolock) {
            // Under the same password, with a new salt and IV.
            QVERIFY(readFile(f.notes("A.qmk")) != locked);
            QCOMPARE(unlockedText(f.notes("A.qmk"), "secret"), QByteArray("[todo]\r\n!first\r\n"));
            f.pressTab(0);
            QVERIFY(f.w->lockedBannerVisible());
        }
    }

    // A locked file that cannot be decrypted is said so; the dialog stays
    // and nothing on disk changes.
    void unlockThatFails()
    {
        Fixture f({ "A" }, { { "A.qmk", "short" } });
        QVERIFY(f.w->lockedBannerVisible());
        const After after = pressF11AndFill(f, "pw", QString(), true);
        const Shown shown = takeShown();
        QCOMPARE(shown.texts.size(), 1);
        QVERIFY(shown.texts[0].startsWith("An error occurred while trying to decrypt the Note\n"));
        QCOMPARE(shown.icons, QList { QMessageBox::Critical });
        QVERIFY(after.open);
        QCOMPARE(readFile(f.notes("A.qmk")), QByteArray("short"));
        QVERIFY(!QFile::exists(f.notes("A.txt")));
        QVERIFY(inside(f.w).m_unlockPassword.isEmpty());
    }

    // When the text cannot be saved first, nothing is locked: older text
    // would be locked and the newer left in the open. The text stays.
    void lockThatCannotSaveKeepsTheText()
    {
        Fixture f({ "A" }, { { "A.txt", "alpha\r\n" } }, {}, { true });
        if (!f.setNotesReadOnly(true))
            QSKIP("needs root to mount a file system of its own");
        f.type(" typed");
        pressF11AndFill(f, "pw");
        const Shown shown = takeShown();
        QCOMPARE(shown.texts.size(), 1);
        QVERIFY(shown.texts[0].contains("A.txt"));
        QVERIFY(!QFile::exists(f.notes("A.qmk")));
        QVERIFY(!f.w->lockedBannerVisible());
        QCOMPARE(f.editor()->noteText(), QString("alpha typed"));
        QVERIFY(f.editor()->isModified());
        QVERIFY(f.setNotesReadOnly(false));
        f.w->saveAtClose();
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("alpha typed\r\n"));
        Prompts::takeShown();
    }

    // A note whose file could not be read has no text to lock: F11 does
    // nothing there, and the file stays as it is.
    void unreadableNoteIsNotLocked()
    {
        Fixture f({ "A", "N" }, { { "A.txt", "alpha\r\n" } });
        // Reading a process's memory at offset 0 fails, also for root.
        QVERIFY(QFile::link("/proc/self/mem", f.notes("N.txt")));
        f.w->selectNote(1, false);
        QCOMPARE(takeShown().texts.size(), 1);
        QVERIFY(!inside(f.w).m_lockUnlockAction->isEnabled());
        bool opened = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        closer.start(0);
        QTest::keyClick(f.editor(), Qt::Key_F11);
        closer.stop();
        QVERIFY(!opened);
        QVERIFY(!QFile::exists(f.notes("N.qmk")));
        // Another note can be locked again.
        f.w->selectNote(0, false);
        QVERIFY(inside(f.w).m_lockUnlockAction->isEnabled());
    }

    // Every way of leaving a note unlocked with autolock locks it again.
    void autolockOnLeaving_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("another note") << "tab";
        QTest::newRow("the window loses the focus") << "deactivate";
        QTest::newRow("the window is put away") << "hide";
        QTest::newRow("the program closes") << "close";
        QTest::newRow("F11 again") << "F11";
    }
    void autolockOnLeaving()
    {
        QFETCH(QString, how);
        Fixture f({ "A", "B" }, { { "A.qmk", lockedBytes("alpha\r\n", "pw") }, { "B.txt", "beta\r\n" } });
        pressF11AndFill(f, "pw", QString(), true);
        QVERIFY(QFile::exists(f.notes("A.txt")));
        f.type(" more");
        if (how == "tab")
            f.pressTab(1);
        else if (how == "deactivate")
            f.w->visibility()->windowDeactivated();
        else if (how == "hide")
            f.w->hideNotes();
        else if (how == "close")
            f.w->saveAtClose();
        else
            // No dialog: the note is locked under the password it was opened with.
            inside(f.w).m_lockUnlockAction->trigger();
        if (how == "hide")
            f.w->visibility()->fadeOutStep();
        QTRY_VERIFY(!QFile::exists(f.notes("A.txt")));
        QCOMPARE(unlockedText(f.notes("A.qmk"), "pw"), QByteArray("alpha more\r\n"));
        QVERIFY(inside(f.w).m_unlockPassword.isEmpty());
        Prompts::takeShown();
    }

    // A note the last run unlocked with autolock and did not lock again (a
    // kill, a crash) is reported at the start, and locking it is offered.
    void startOffersToLockAgain_data()
    {
        QTest::addColumn<QString>("file"); // the file B has on disk
        QTest::addColumn<int>("answer"); // to the question; 0: none asked
        QTest::addColumn<bool>("locked"); // B is locked afterwards
        QTest::newRow("plain, locked again") << "B.txt" << int(QMessageBox::Yes) << true;
        QTest::newRow("plain, declined") << "B.txt" << int(QMessageBox::No) << false;
        QTest::newRow("locked after all: nothing asked") << "B.qmk" << 0 << true;
    }
    void startOffersToLockAgain()
    {
        QFETCH(QString, file);
        QFETCH(int, answer);
        QFETCH(bool, locked);
        const QByteArray bytes = file == "B.qmk" ? lockedBytes("beta\r\n", "old") : QByteArray("beta\r\n");
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { file, bytes }, { ".autolock", "B\r\n" } });
        if (answer != 0)
            Prompts::queueAnswer(QMessageBox::StandardButton(answer));
        // Armed only when the dialog is to come: a waiting answer would fill
        // the next test's dialog.
        bool dialogShown = false;
        if (answer == int(QMessageBox::Yes))
            answerNextDialog([&](QDialog *d) {
                dialogShown = true;
                part<QLineEdit>(d, "passwordEdit")->setText(own("pw"));
                QTest::mouseClick(part<QPushButton>(d, "okButton"), Qt::LeftButton);
            });
        // Any other dialog would be a fault, and is seen as one.
        QPointer<QDialog> unexpected;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                d && answer != int(QMessageBox::Yes)) {
                unexpected = d;
                d->reject();
            }
        });
        watch.start(0);
        f.w->offerToLockAgain();
        watch.stop();
        QVERIFY(!unexpected);
        const Shown shown = takeShown();
        if (answer != 0) {
            QCOMPARE(shown.texts.size(), 1);
            QVERIFY(shown.texts[0].contains("\"B\""));
            QCOMPARE(shown.icons, QList { QMessageBox::Question });
        } else {
            QVERIFY(shown.texts.isEmpty());
        }
        QCOMPARE(dialogShown, answer == int(QMessageBox::Yes));
        QCOMPARE(QFile::exists(f.notes("B.txt")), !locked);
        QCOMPARE(QFile::exists(f.notes("B.qmk")), locked);
        if (answer == int(QMessageBox::Yes)) {
            QCOMPARE(unlockedText(f.notes("B.qmk"), "pw"), QByteArray("beta\r\n"));
            QVERIFY(f.w->lockedBannerVisible());
        }
        // Asked once: locked, declined or no longer true, the mark is gone.
        QVERIFY(!QFile::exists(AutolockMarks(f.notes("")).path()));
        QCOMPARE(readFile(f.notes("A.txt")), QByteArray("alpha\r\n"));
    }

    // A close that cannot save a note unlocked with autolock never writes
    // its text unlocked: closed on it, the text is kept locked under the
    // same password; left before (the password forgotten), it is not kept.
    void recoveryNeverHoldsAnAutolockedNoteUnlocked_data()
    {
        QTest::addColumn<bool>("leftFirst");
        QTest::newRow("closed on the note") << false;
        QTest::newRow("another note shown") << true;
    }
    void recoveryNeverHoldsAnAutolockedNoteUnlocked()
    {
        QFETCH(bool, leftFirst);
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        Fixture f({ "A", "B" }, { { "A.qmk", lockedBytes("alpha\r\n", "pw") }, { "B.txt", "beta\r\n" } }, {},
            { true });
        if (!f.setNotesReadOnly(false))
            QSKIP("needs root to mount a file system of its own");
        pressF11AndFill(f, "pw", QString(), true);
        QVERIFY(QFile::exists(f.notes("A.txt")));
        f.type(" typed");
        QVERIFY(f.setNotesReadOnly(true));
        if (leftFirst)
            f.pressTab(1);
        Prompts::setUnattended(true);
        f.w->saveAtClose();
        Prompts::setUnattended(false);
        Prompts::takeShown();
        QVERIFY(f.setNotesReadOnly(false));

        QStringList kept;
        const QString folder = recoveryFolders().first();
        QVERIFY2(folder.startsWith(data.path()), qPrintable(folder));
        for (const QFileInfo &i : QDir(folder).entryInfoList(QDir::Files))
            kept << i.filePath();
        for (const QString &path : kept)
            QVERIFY2(!readFile(path).contains("typed"), qPrintable(path));
        if (leftFirst) {
            QVERIFY(kept.isEmpty());
        } else {
            QCOMPARE(kept.size(), 1);
            QVERIFY(kept[0].endsWith(" A.qmk"));
            QCOMPARE(unlockedText(kept[0], "pw"), QByteArray("alpha typed\r\n"));
        }
        // Still marked: the next start reports it.
        QCOMPARE(AutolockMarks(f.notes("")).names(), QStringList { "A" });
        qunsetenv("XDG_DATA_HOME");
    }

    // The autolock check box keeps the user's last choice.
    void autolockChoiceIsKept()
    {
        Fixture f({ "A" }, { { "A.qmk", lockedBytes("alpha\r\n", "pw") } });
        pressF11AndFill(f, "pw", QString(), false);
        QVERIFY(QFile::exists(f.notes("A.txt")));
        pressF11AndFill(f, "pw", QString(), std::nullopt, true);
        QVERIFY(f.w->lockedBannerVisible());
        bool checked = true;
        answerNextDialog([&](QDialog *d) { checked = part<QCheckBox>(d, "autolockCheck")->isChecked(); });
        inside(f.w).m_lockUnlockAction->trigger();
        QVERIFY(!checked);
    }

    // The dialogs' edits hold nothing once they are closed, however they close.
    void editsAreEmptiedAfterUse_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("lock dialog") << false;
        QTest::newRow("unlock dialog") << true;
    }
    void editsAreEmptiedAfterUse()
    {
        QFETCH(bool, locked);
        Fixture f({ "A" },
            { { locked ? "A.qmk" : "A.txt",
                locked ? lockedBytes("alpha\r\n", "pw") : QByteArray("alpha\r\n") } });
        QPointer<QDialog> dialog;
        answerNextDialog([&](QDialog *d) {
            dialog = d;
            for (auto *edit : d->findChildren<QLineEdit *>())
                edit->setText("typed");
            d->reject();
        });
        QTest::keyClick(f.editor(), Qt::Key_F11);
        QVERIFY(dialog);
        for (auto *edit : dialog->findChildren<QLineEdit *>())
            QVERIFY(edit->text().isEmpty());
        QVERIFY(f.w->trayEnabled());
    }
};

QTEST_MAIN(TestLocking)
#include "test_locking.moc"
