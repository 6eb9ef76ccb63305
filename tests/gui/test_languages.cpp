// Language files in the windows: the notes window and its menus made in the
// language of Settings.ini, the caption rules on every kind of control, the
// About window's translator credit, and the shipped German file.
#include "core/about/web_rules.h"
#include "core/i18n/language_file.h"
#include "core/reminders/reminder_book.h"
#include "gui/about/about_window.h"
#include "gui/about/update_window.h"
#include "gui/capture/capture_dialog.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/exchange/export_dialog.h"
#include "gui/exchange/import_dialog.h"
#include "gui/locking/lock_dialog.h"
#include "gui/locking/unlock_dialog.h"
#include "gui/reminders/reminder_alert.h"
#include "gui/reminders/reminder_editor.h"
#include "gui/reminders/reminder_list_window.h"
#include "gui/shell/tray_icon.h"
#include "window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QByteArray Fixture
    = "[Info]\r\n"
      "Type=Quillmere Language file\r\n"
      "ProgVer=100\r\n"
      "Language=Testisch\r\n"
      "Translator=Jo Beispiel\r\n"
      "[Strings]\r\n"
      "Close=Beenden\r\n"
      "Reminders=Erinnerungen\r\n"
      "Import...=Importieren...\r\n"
      "Delete Note=Notiz l\xc3\xb6schen\r\n"
      "Cut=Ausschneiden\r\n"
      "Stay Visible=Sichtbar bleiben\r\n"
      "Are you sure that you want to delete the current Note?=Wirklich l\xc3\xb6schen?\r\n";

QString shippedGerman()
{
    return QStringLiteral(QM_TEST_DATA_DIR "/../../data/languages/Deutsch.qmt");
}

// Every caption a window shows, as keys of a language file: its buttons,
// group boxes, labels and menu items, with the user's own words left out.
QStringList captionKeys(QWidget *form)
{
    QStringList out;
    const auto add = [&](QString text) {
        text.replace("&&", "&");
        text = text.trimmed();
        bool number = false;
        text.toInt(&number);
        if (!text.isEmpty() && !number && text != "..." && text != "___")
            out << text;
    };
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->property("quillmereKeepUntranslated").toBool())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            add(g->title());
        else if (auto *l = qobject_cast<QLabel *>(w))
            add(l->text());
        for (QAction *a : w->actions())
            add(a->text());
    }
    for (QAction *a : form->findChildren<QAction *>())
        add(a->text());
    out.removeDuplicates();
    return out;
}

QStringList texts(const QList<QAction *> &actions)
{
    QStringList out;
    for (const QAction *a : actions)
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    return out;
}

// A form with one control of each kind that has a caption.
struct CaptionForm
{
    QWidget form;
    QPushButton *button = new QPushButton(&form);
    QLabel *buddyLabel = new QLabel(&form);
    QLabel *plainLabel = new QLabel(&form);
    QGroupBox *group = new QGroupBox(&form);
    QTabWidget *tabs = new QTabWidget(&form);
    QMenu *menu = new QMenu(&form);
    QAction *item = menu->addAction(QString());

    // caption: as a caption is written ("&&" for one ampersand); the plain
    // label and the title hold the text as shown.
    explicit CaptionForm(const QString &caption)
    {
        QString plain = caption;
        plain.replace("&&", "&");
        buddyLabel->setBuddy(button);
        for (QAbstractButton *b : { static_cast<QAbstractButton *>(button) })
            b->setText(caption);
        buddyLabel->setText(caption);
        plainLabel->setText(plain);
        group->setTitle(caption);
        tabs->addTab(new QWidget, caption);
        menu->setTitle(caption);
        item->setText(caption);
        form.setWindowTitle(plain);
    }
};

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT
private slots:
    void init() { Prompts::setTestMode(true); }
    void cleanup()
    {
        LoadLanguage(QString());
        QCOMPARE(Prompts::takeShown().size(), 0);
    }

    // Settings.ini names the file; the tray menu, the note menu, the
    // editor's menu and a message come out in its language.
    void notesWindowInTheChosenLanguage()
    {
        WindowFixture f({ "A", "B" },
            { { "A.txt", "a\r\n" }, { "B.txt", "b\r\n" }, { "../Languages/Test.qmt", Fixture } },
            { "[WindowsProps]", "Language=Test.qmt" });
        const QStringList tray = texts(inside(f.w).CoolTray->PopupMenu1->actions());
        QVERIFY2(tray.contains(QStringLiteral("Erinnerungen")), qPrintable(tray.join('|')));
        QVERIFY2(tray.contains(QStringLiteral("Beenden")), qPrintable(tray.join('|')));
        QVERIFY2(tray.contains(QStringLiteral("Sichtbar bleiben")), qPrintable(tray.join('|')));
        QVERIFY2(!tray.contains(QStringLiteral("Close")), qPrintable(tray.join('|')));
        // A text with no entry stays English.
        QVERIFY2(tray.contains(QStringLiteral("Show Launch Panel")), qPrintable(tray.join('|')));
        QVERIFY(texts(inside(f.w).PopupMenu3->actions()).contains(QString::fromUtf8("Notiz löschen")));

        Prompts::queueAnswer(QMessageBox::No);
        f.w->DeleteTab1Click();
        const auto shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString::fromUtf8("Wirklich löschen?"));
        QCOMPARE(inside(f.w).LanguageFile, QStringLiteral("Test.qmt"));
    }

    // A chosen file that is missing, damaged or far too large leaves every
    // text English, and is not written over.
    void unusableFileLeavesEnglish_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // null: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01[Strings]\r\nClose=Beenden", 25);
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("huge") << QByteArray(int(LanguageFile::MaxFileSize) + 16, 'x');
    }
    void unusableFileLeavesEnglish()
    {
        QFETCH(QByteArray, bytes);
        QMap<QString, QByteArray> files { { "A.txt", "a\r\n" } };
        if (!bytes.isNull())
            files.insert("../Languages/Bad.qmt", bytes);
        // Told once, on the error stream.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("English"));
        {
            WindowFixture f({ "A" }, files, { "[WindowsProps]", "Language=Bad.qmt" });
            const QStringList tray = texts(inside(f.w).CoolTray->PopupMenu1->actions());
            QVERIFY2(tray.contains(QStringLiteral("Close")), qPrintable(tray.join('|')));
            if (!bytes.isNull())
                QCOMPARE(QFileInfo(f.dir.filePath("Languages/Bad.qmt")).size(), qint64(bytes.size()));
        }
    }

    // The caption rules on each kind of control: controls that show "&&" as
    // one ampersand get the caption form, the others the text as written.
    void captionRules_data()
    {
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("asCaption"); // buttons, group boxes, menus, tabs, labels with a buddy
        QTest::addColumn<QString>("asText"); // labels without a buddy, window titles

        QTest::newRow("translated") << QByteArray("Close=Beenden") << "Close"
                                    << "Beenden"
                                    << "Beenden";
        QTest::newRow("key with one &, value with one &")
            << QByteArray("Colors & Fonts:=Farben & Schriften:") << "Colors && Fonts:"
            << "Farben && Schriften:"
            << "Farben & Schriften:";
        QTest::newRow("empty value: the key, ampersand single")
            << QByteArray("Colors & Fonts:=") << "Colors && Fonts:"
            << "Colors & Fonts:"
            << "Colors & Fonts:";
        QTest::newRow("no entry") << QByteArray("Open=Auf") << "Close"
                                  << "Close"
                                  << "Close";
        QTest::newRow("a caption with '=' is never a key") << QByteArray("a=b=c") << "a=b"
                                                           << "a=b"
                                                           << "a=b";
    }
    void captionRules()
    {
        QFETCH(QByteArray, strings);
        QFETCH(QString, caption);
        QFETCH(QString, asCaption);
        QFETCH(QString, asText);
        QTemporaryDir dir;
        const QString path = dir.filePath("T.qmt");
        writeFile(path, "[Info]\r\nType=Quillmere Language file\r\n[Strings]\r\n" + strings + "\r\n");
        QCOMPARE(LoadLanguage(path), QString());

        CaptionForm c(caption);
        TranslateForm(&c.form);
        QCOMPARE(c.button->text(), asCaption);
        QCOMPARE(c.buddyLabel->text(), asCaption);
        QCOMPARE(c.group->title(), asCaption);
        QCOMPARE(c.tabs->tabText(0), asCaption);
        QCOMPARE(c.menu->title(), asCaption);
        QCOMPARE(c.item->text(), asCaption);
        QCOMPARE(c.plainLabel->text(), asText);
        QCOMPARE(c.form.windowTitle(), asText);
    }

    // A window that translated its captions as it built them is walked
    // again without harm, even when a translation is itself a key; the
    // user's own words are never translated.
    void walkingAgainAndOwnWords()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("T.qmt");
        writeFile(path, "[Strings]\r\nNotes=Titel\r\nTitel=Falsch\r\nClose=Beenden\r\n");
        LoadLanguage(path);
        QWidget form;
        auto *built = new QPushButton(TranslateStr(QStringLiteral("Notes")), &form);
        auto *noteName = new QLabel(QStringLiteral("Close"), &form);
        KeepUntranslated(noteName);
        TranslateForm(&form);
        TranslateForm(&form);
        QCOMPARE(built->text(), QStringLiteral("Titel"));
        QCOMPARE(noteName->text(), QStringLiteral("Close"));
    }

    // The About window names the translator of the language in use.
    void translatorCredit_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: English
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("label");
        QTest::newRow("English") << QByteArray() << "The Quillmere developers"
                                 << "Translator:";
        QTest::newRow("named") << Fixture
                + "Translator:=\xc3\x9c"
                  "bersetzung:\r\n"
                               << "Jo Beispiel" << QString::fromUtf8("Übersetzung:");
        QTest::newRow("unnamed") << QByteArray("[Info]\r\nType=Quillmere Language file\r\n")
                                 << "Unknown translator"
                                 << "Translator:";
        QTest::newRow("not a language file: English's credit")
            << QByteArray("[Info]\r\nType=quillmere language file\r\nTranslator=Nobody\r\n")
            << "The Quillmere developers"
            << "Translator:";
    }
    void translatorCredit()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, credit);
        QFETCH(QString, label);
        QTemporaryDir dir;
        if (!file.isNull()) {
            writeFile(dir.filePath("T.qmt"), file);
            LoadLanguage(dir.filePath("T.qmt"));
        }
        WebAddresses web;
        TForm4 about(web, "About Quillmere...");
        QCOMPARE(about.findChild<QLabel *>("Label6")->text(), credit);
        QCOMPARE(TranslatorName(), credit);
        QList<QLabel *> labels = about.findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == label; }));
    }

    // Every caption of the dialogs has a German entry, so that a new text
    // without a translation is noticed.
    void shippedGermanCoversTheDialogs()
    {
        const LanguageFile german = LanguageFile::load(::shippedGerman());
        QTemporaryDir dir;
        ReminderBook book(dir.filePath("Alarm.dat"));
        WebAddresses web;
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.emplace_back(new TForm4(web, "About Quillmere..."));
        windows.emplace_back(new TForm5);
        windows.emplace_back(new TForm6("Arrange Notes"));
        windows.emplace_back(new TForm7(web));
        windows.emplace_back(new TForm8("Create a new Reminder", "Edit Reminder"));
        windows.emplace_back(new TForm10);
        windows.emplace_back(new TForm11);
        windows.emplace_back(new TForm12(&book, "Manage Reminders"));
        windows.emplace_back(new TForm13("My own title", "12:00", "My own text", QString()));
        windows.emplace_back(new TForm15);
        windows.emplace_back(new TForm16);
        windows.emplace_back(new TForm18);
        QStringList missing;
        for (const auto &w : windows)
            for (const QString &key : captionKeys(w.get()))
                // A number in a caption was put into "%1" of the entry.
                if (!german.value(key)
                    && !german.value(QString(key).replace(QRegularExpression("\\d+"), "%1")))
                    missing << w->objectName() + ": " + key;
        QVERIFY2(missing.isEmpty(), qPrintable("no German for:\n" + missing.join('\n')));
    }

    // The shipped German file: a language file of this version, with an entry
    // for every caption of the tray menu, the note menu and the editor's menu,
    // and no translation that is itself a key of another one.
    void shippedGerman()
    {
        const LanguageFile german = LanguageFile::load(::shippedGerman());
        QCOMPARE(german.status(), LanguageFile::Status::Loaded);
        QVERIFY(german.isLanguageFile());
        QVERIFY(german.versionMatches());
        QCOMPARE(german.languageName(), QStringLiteral("Deutsch"));

        QStringList chained;
        for (const QString &key : german.keys()) {
            const QString v = *german.value(key);
            if (v.compare(key, Qt::CaseInsensitive) != 0 && german.value(v) && *german.value(v) != v)
                chained << key;
        }
        QVERIFY2(chained.isEmpty(), qPrintable(chained.join('|')));

        WindowFixture f({ "A" }, { { "A.txt", "a\r\n" } });
        QStringList missing;
        QList<QMenu *> menus { inside(f.w).CoolTray->PopupMenu1, inside(f.w).PopupMenu3 };
        menus += f.w->findChildren<QMenu *>();
        for (int i = 0; i < menus.size(); ++i) {
            for (QAction *a : menus[i]->actions()) {
                if (a->menu() && !menus.contains(a->menu()))
                    menus << a->menu();
                QString key = a->text();
                key.replace("&&", "&");
                // Priorities are numbers in every language.
                bool number = false;
                key.toInt(&number);
                if (!a->isSeparator() && !key.isEmpty() && !number && !german.value(key))
                    missing << key;
            }
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable("no German for: " + missing.join(" | ")));
    }
};

QTEST_MAIN(TestLanguages)
#include "test_languages.moc"
