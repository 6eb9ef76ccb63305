// Exporting notes from one notes folder and importing them into another,
// through the Export and Import dialogs of the tray menu.
#include "core/exchange/file_times.h"
#include "core/ini/ini_file.h"
#include "core/locking/locked_note_file.h"
#include "core/locking/note_lock_steps.h"
#include "gui/common/prompts.h"
#include "gui/exchange/exchange_parts.h"
#include "gui/notes_window/notes_window.h"
#include "gui/shell/tray_icon.h"
#include "notes_window_inside.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "dialog_answer.h"
#include "test_files.h"
#include "window_fixture.h"

namespace {

using Fixture = WindowFixture;

QByteArray lockedBytes(const QByteArray &text, const QString &password)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("N.txt"), text);
    if (!lockNoteFiles(dir.path(), "N", password).ok())
        qFatal("could not lock the fixture's note");
    return readFile(dir.filePath("N.qmk"));
}

struct ListRow
{
    QString name;
    QString locked;
    QString modified;
};

QList<ListRow> rowsOf(QDialog *d)
{
    QList<ListRow> rows;
    auto *list = part<QTreeWidget>(d, "notesList");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows.append({ item->text(0), item->text(1), item->text(2) });
    }
    return rows;
}

void uncheck(QDialog *d, const QString &name)
{
    auto *list = part<QTreeWidget>(d, "notesList");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

// Exports every note but the unchecked ones into path, choosing the file
// through the dialog's file box.
void exportFrom(Fixture &f, const QString &chosenPath, const QStringList &unchecked = {})
{
    answerNextDialog([&](QDialog *d) {
        for (const QString &name : unchecked)
            uncheck(d, name);
        Prompts::queueFileName(chosenPath);
        QTest::mouseClick(part<QToolButton>(d, "browseButton"), Qt::LeftButton);
        auto *button = part<QPushButton>(d, "exportButton");
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    });
    inside(f.w).m_trayIcon->exportAction()->trigger();
}

// Presses Cancel on the progress of a transfer once it has counted `at`
// notes.
void cancelProgressAt(int at)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, at] {
        for (QWidget *w : QApplication::allWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(w);
            if (progress && progress->objectName() == "TransferProgress" && progress->isVisible()
                && progress->value() >= at) {
                progress->cancel();
                poll->stop();
                poll->deleteLater();
                return;
            }
        }
    });
    poll->start(0);
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    void init() { Prompts::setTestMode(true); }
    void cleanup() { QCOMPARE(Prompts::takeShown().size(), 0); }

    // The export list shows every note with its kind and time, all checked;
    // the button waits for a file.
    void exportList()
    {
        const QByteArray locked = lockedBytes("hidden\r\n", "pw");
        Fixture f({ "A", "B", "C" }, { { "A.txt", "alpha\r\n" }, { "B.qmk", locked } });
        const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 10));
        {
            QFile a(f.notes("A.txt"));
            QVERIFY(a.open(QIODevice::ReadWrite));
            QVERIFY(a.setFileTime(when, QFileDevice::FileModificationTime));
        }
        QList<ListRow> rows;
        bool enabled = true;
        QList<bool> checked;
        answerNextDialog([&](QDialog *d) {
            rows = rowsOf(d);
            enabled = part<QPushButton>(d, "exportButton")->isEnabled();
            auto *list = part<QTreeWidget>(d, "notesList");
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                checked << (list->topLevelItem(i)->checkState(0) == Qt::Checked);
        });
        inside(f.w).m_trayIcon->exportAction()->trigger();
        QVERIFY(!enabled);
        QCOMPARE(checked, (QList<bool> { true, true, true }));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].name, QString("A"));
        QCOMPARE(rows[0].locked, QString());
        QCOMPARE(rows[0].modified, QLocale().toString(when.date(), QLocale::ShortFormat) + "  07:08");
        QCOMPARE(rows[1].locked, QString("Yes"));
        // No file: the date-time zero.
        QCOMPARE(rows[2].modified, QLocale().toString(QDate(1899, 12, 30), QLocale::ShortFormat) + "  00:00");
    }

    // Exported from one notes folder, imported into another that already
    // holds a note of the same name.
    void exportThenImport_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("existing notes kept") << false;
        QTest::newRow("existing notes overwritten") << true;
    }
    void exportThenImport()
    {
        QFETCH(bool, overwrite);
        const QByteArray locked = lockedBytes("hidden\r\n", "pw");
        Fixture from({ "A", "Secret", "Skipped" },
            { { "A.txt", "alpha\r\n" }, { "Secret.qmk", locked }, { "Skipped.txt", "no\r\n" } });
        // Typed and not yet saved: the export takes it all the same.
        from.type(" new");
        const QString chosen = from.dir.filePath("notes"); // the extension is added
        const QString qmx = chosen + ".qmx";
        exportFrom(from, chosen, { "Skipped" });
        QCOMPARE(shownTexts(), QStringList { "The selected Notes have been exported to\n\r" + qmx });
        QVERIFY(QFile::exists(qmx));
        // Kept at once, not only at the close.
        QCOMPARE(IniFile(from.dir.filePath("Settings.ini")).readString("Settings", "LastQMX", ""), qmx);

        Fixture to({ "A", "Other" }, { { "A.txt", "old\r\n" }, { "Other.txt", "other\r\n" } });
        QList<ListRow> rows;
        answerNextDialog([&](QDialog *d) {
            Prompts::queueFileName(qmx);
            QTest::mouseClick(part<QToolButton>(d, "browseButton"), Qt::LeftButton);
            rows = rowsOf(d);
            part<QCheckBox>(d, "overwriteCheck")->setChecked(overwrite);
            QTest::mouseClick(part<QPushButton>(d, "importButton"), Qt::LeftButton);
        });
        inside(to.w).m_trayIcon->importAction()->trigger();
        QCOMPARE(shownTexts(), QStringList { "The selected Notes have been imported" });
        {
            const IniFile atOnce(to.dir.filePath("Settings.ini"));
            QCOMPARE(atOnce.readString("Settings", "LastQMX", ""), qmx);
            QCOMPARE(atOnce.readString("Settings", "ImportOverwrite", ""), overwrite ? "1" : "0");
        }
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].name, QString("Secret"));
        QCOMPARE(rows[1].locked, QString("Yes"));

        QCOMPARE(to.w->store().noteList(), (QStringList { "A", "Other", "Secret" }));
        QCOMPARE(to.tabCaptions().size(), 3);
        QCOMPARE(
            readFile(to.notes("A.txt")), overwrite ? QByteArray("alpha new\r\n") : QByteArray("old\r\n"));
        // The current note shows what is now on disk.
        QCOMPARE(to.editor()->toPlainText(), overwrite ? QString("alpha new") : QString("old"));
        QVERIFY(!QFile::exists(to.notes("Skipped.txt")));
        // A locked note travels as it is and opens with its password there.
        QCOMPARE(readFile(to.notes("Secret.qmk")), locked);
        to.pressTab(2);
        QVERIFY(to.w->lockedBannerVisible());
        answerNextDialog([&](QDialog *d) {
            part<QLineEdit>(d, "passwordEdit")->setText(QString("p") + QString("w"));
            part<QCheckBox>(d, "autolockCheck")->setChecked(false);
            QTest::mouseClick(part<QPushButton>(d, "okButton"), Qt::LeftButton);
        });
        QTest::keyClick(to.editor(), Qt::Key_F11);
        QCOMPARE(readFile(to.notes("Secret.txt")), QByteArray("hidden\r\n"));
        QCOMPARE(to.editor()->toPlainText(), QString("hidden"));

        // The choices are kept for the next time.
        to.w->saveAtClose();
        const IniFile settings(to.dir.filePath("Settings.ini"));
        QCOMPARE(settings.readString("Settings", "LastQMX", ""), qmx);
        QCOMPARE(settings.readString("Settings", "ImportOverwrite", ""), overwrite ? "1" : "0");
        Prompts::takeShown();
    }

    // Many notes show the progress at once, and it can be cancelled between
    // two notes: an export then writes nothing, an import keeps the notes
    // brought in so far, each whole, and leaves the rest alone.
    void cancelledTransfers()
    {
        QStringList names;
        QMap<QString, QByteArray> files;
        for (int i = 0; i < 120; ++i) {
            names << QString("N%1").arg(i, 3, 10, QChar('0'));
            files.insert(names.last() + ".txt", names.last().toUtf8() + " text\r\n");
        }
        Fixture from(names, files);
        const QString qmx = from.dir.filePath("x.qmx");
        exportFrom(from, qmx);
        QCOMPARE(shownTexts().size(), 1);
        const QByteArray whole = readFile(qmx);
        // A finished export would now change the file.
        writeFile(from.notes("N119.txt"), "changed\r\n");
        cancelProgressAt(10);
        exportFrom(from, qmx);
        QCOMPARE(shownTexts(), QStringList {});
        QCOMPARE(readFile(qmx), whole);

        Fixture to({ "Z" }, { { "Z.txt", "zed\r\n" } });
        cancelProgressAt(10);
        answerNextDialog([&](QDialog *d) {
            Prompts::queueFileName(qmx);
            QTest::mouseClick(part<QToolButton>(d, "browseButton"), Qt::LeftButton);
            QTest::mouseClick(part<QPushButton>(d, "importButton"), Qt::LeftButton);
        });
        inside(to.w).m_trayIcon->importAction()->trigger();
        QCOMPARE(shownTexts(), QStringList {});
        const QStringList now = to.w->store().noteList();
        const qsizetype imported = now.size() - 1;
        QVERIFY2(imported >= 10 && imported < 120, qPrintable(QString::number(imported)));
        QCOMPARE(now, QStringList { "Z" } + names.mid(0, imported));
        QCOMPARE(to.tabCaptions().size(), now.size());
        for (int i = 0; i < names.size(); ++i) {
            const QString file = to.notes(names[i] + ".txt");
            QCOMPARE(QFile::exists(file), i < imported);
            if (i < imported)
                QCOMPARE(readFile(file), files.value(names[i] + ".txt"));
        }
        // Not finished: the choices are not kept.
        to.w->saveAtClose();
        QVERIFY(!readFile(to.dir.filePath("Settings.ini")).contains("LastQMX"));
    }

    // A file that is no data file is said to be one, and nothing else happens.
    void invalidFile()
    {
        Fixture f({ "A" }, { { "A.txt", "alpha\r\n" } });
        const QString bogus = f.dir.filePath("bogus.qmx");
        writeFile(bogus, QByteArray(200, 'x'));
        bool importEnabled = true;
        int rows = -1;
        answerNextDialog([&](QDialog *d) {
            Prompts::queueFileName(bogus);
            QTest::mouseClick(part<QToolButton>(d, "browseButton"), Qt::LeftButton);
            importEnabled = part<QPushButton>(d, "importButton")->isEnabled();
            rows = part<QTreeWidget>(d, "notesList")->topLevelItemCount();
        });
        inside(f.w).m_trayIcon->importAction()->trigger();
        const auto shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString("Invalid file format."));
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        QVERIFY(!importEnabled);
        QCOMPARE(rows, 0);
        QCOMPARE(f.w->store().noteList(), QStringList { "A" });
        QCOMPARE(readFile(bogus), QByteArray(200, 'x'));
        // An export into it is refused the same way and changes nothing.
        exportFrom(f, bogus);
        QCOMPARE(shownTexts(), QStringList { "Invalid file format." });
        QCOMPARE(readFile(bogus), QByteArray(200, 'x'));
    }

    // The extension is added to a name typed without one; when the name so
    // completed is a file already, replacing it is asked (the file dialog
    // asked about the typed name only). No: the file dialog again.
    void exportAsksBeforeReplacingTheCompletedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("second"); // the name chosen when the dialog comes again
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("yes") << "x1" << int(QMessageBox::Yes) << QString() << true << "x1.qmx";
        QTest::newRow("no, then another name") << "x1" << int(QMessageBox::No) << "x2" << true << "x2.qmx";
        QTest::newRow("no, then cancelled") << "x1" << int(QMessageBox::No) << QString() << true << QString();
        QTest::newRow("typed with the extension: the dialog asked")
            << "x1.qmx" << int(QMessageBox::No) << QString() << false << "x1.qmx";
        QTest::newRow("a new name") << "x3" << int(QMessageBox::No) << QString() << false << "x3.qmx";
    }
    void exportAsksBeforeReplacingTheCompletedName()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, second);
        QFETCH(bool, asked);
        QFETCH(QString, chosen);
        Fixture f({ "A" }, { { "A.txt", "alpha\r\n" } });
        const QString existing = f.dir.filePath("x1.qmx");
        exportFrom(f, existing);
        Prompts::takeShown();
        const QString lastFile
            = IniFile(f.dir.filePath("Settings.ini")).readString("Settings", "LastQMX", "");
        QString path;
        bool enabled = false;
        answerNextDialog([&](QDialog *d) {
            Prompts::queueAnswer(QMessageBox::StandardButton(answer));
            Prompts::queueFileName(f.dir.filePath(typed));
            if (!second.isEmpty())
                Prompts::queueFileName(f.dir.filePath(second));
            QTest::mouseClick(part<QToolButton>(d, "browseButton"), Qt::LeftButton);
            path = d->findChild<DataFileBox *>("dataFileBox")->path();
            enabled = part<QPushButton>(d, "exportButton")->isEnabled();
        });
        inside(f.w).m_trayIcon->exportAction()->trigger();
        const QStringList shown = shownTexts();
        if (asked)
            QCOMPARE(shown,
                QStringList {
                    QDir::toNativeSeparators(existing) + " already exists. Do you want to replace it?" });
        else
            QCOMPARE(shown, QStringList {});
        // Cancelled: the box keeps the file it offered.
        QCOMPARE(path, chosen.isEmpty() ? lastFile : f.dir.filePath(chosen));
        QVERIFY(enabled);
    }

    // A DataFileKey that is no data file key is refused once, on the error
    // stream, and the built-in key is used: the file exported is one any
    // copy of the program reads.
    void badDataFileKeyIsRefused()
    {
        QTest::ignoreMessage(QtWarningMsg,
            "Quillmere: the DataFileKey setting is not 29 ASCII letters and digits; data files are "
            "written and read with the built-in key.");
        Fixture f({ "A" }, { { "A.txt", "alpha\r\n" } }, { "[Settings]", "DataFileKey=short" });
        QTest::failOnWarning(QRegularExpression("DataFileKey"));
        const QString qmx = f.dir.filePath("k.qmx");
        exportFrom(f, qmx);
        Prompts::takeShown();
        const DataFileListing listed = listNoteNamesInFile(qmx);
        QVERIFY(listed.ok());
        QCOMPARE(listed.rows.size(), 1);
    }

    // The file last used is offered by both dialogs, with its notes listed.
    void lastFileIsOfferedAgain()
    {
        Fixture f({ "A", "B" }, { { "A.txt", "alpha\r\n" }, { "B.txt", "beta\r\n" } });
        const QString qmx = f.dir.filePath("x.qmx");
        exportFrom(f, qmx);
        Prompts::takeShown();
        QList<ListRow> rows;
        bool enabled = false;
        answerNextDialog([&](QDialog *d) {
            rows = rowsOf(d);
            enabled = part<QPushButton>(d, "importButton")->isEnabled();
        });
        inside(f.w).m_trayIcon->importAction()->trigger();
        QCOMPARE(rows.size(), 2);
        QVERIFY(enabled);
    }
};

QTEST_MAIN(TestExchange)
#include "test_exchange.moc"
