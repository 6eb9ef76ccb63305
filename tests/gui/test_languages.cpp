// Language files in the windows: the notes window and its menus made in the
// language of Settings.ini, the caption rules on every kind of control, the
// About window's translator credit, and the shipped German file.
#include "build_paths.h"
#include "core/about/web_rules.h"
#include "core/i18n/language_file.h"
#include "core/reminders/reminder_book.h"
#include "gui/about/about_window.h"
#include "gui/about/update_check_window.h"
#include "gui/capture/capture_dialog.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/editor/editor_menu.h"
#include "gui/editor/find_dialog.h"
#include "gui/exchange/export_notes_dialog.h"
#include "gui/exchange/import_notes_dialog.h"
#include "gui/locking/lock_note_dialog.h"
#include "gui/locking/unlock_note_dialog.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/reminders/reminder_alert.h"
#include "gui/reminders/reminder_editor.h"
#include "gui/reminders/reminder_list_window.h"
#include "gui/search/search_window.h"
#include "gui/shell/tray_icon.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cctype>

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
    return (testDataDir() + QStringLiteral("/../../data/languages/Deutsch.qmt"));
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

// ------------------------------------------------ every text the windows translate

QString sourceFolder()
{
    return (testDataDir() + QStringLiteral("/../../src"));
}

// A text where it was found: a source line, or a window.
struct FoundText
{
    QString key; // as a language file holds it
    QString where;
};

QString asKey(QString text, bool caption)
{
    if (caption)
        text.replace("&&", "&");
    return text.trimmed();
}

// The text of a C++ string literal's body, its escapes read.
QString literalText(const QString &body)
{
    QByteArray out;
    const QByteArray in = body.toUtf8();
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '\\' || i + 1 == in.size()) {
            out += in[i];
            continue;
        }
        const char c = in[++i];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            qsizetype j = i + 1;
            while (j < in.size() && j < i + 3 && std::isxdigit(static_cast<unsigned char>(in[j])))
                ++j;
            out += char(in.mid(i + 1, j - i - 1).toInt(nullptr, 16));
            i = j - 1;
            break;
        }
        default:
            out += c; // \" \\ \'
        }
    }
    return QString::fromUtf8(out);
}

// The texts the sources hand to translation as literals: the calls of
// translateCaption and translateText, and of the small wrappers made of them
// ("QString caption(const char *text) { return translateCaption(...); }"), in
// whichever source a wrapper is defined. A call whose argument is more than
// one literal (a variable, a sum) is left to the windows' walk.
QList<FoundText> literalsPassedToTranslation()
{
    QList<FoundText> out;
    QDirIterator it(sourceFolder(), { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
    const QRegularExpression wrapper(
        R"(QString\s+(\w+)\s*\(\s*const\s+char\s*\*\s*\w+\s*\)\s*\{\s*return\s+(translateCaption|translateText)\s*\()");
    const QRegularExpression literalStart(
        R"(\G\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromUtf8|QString::fromLatin1)\s*\(\s*)?)");
    const QRegularExpression literal(R"re(\G\s*(?:u8|u)?"((?:[^"\\\n]|\\.)*)")re");
    QMap<QString, QString> sources;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            sources.insert(path, QString::fromUtf8(file.readAll()));
    }
    QMap<QString, bool> calls { { "translateCaption", true }, { "translateText", false } };
    for (const QString &source : std::as_const(sources))
        for (auto m = wrapper.globalMatch(source); m.hasNext();) {
            const auto w = m.next();
            calls.insert(w.captured(1), w.captured(2) == "translateCaption");
        }
    const QRegularExpression call("\\b(" + calls.keys().join('|') + ")\\s*\\(");
    for (auto entry = sources.cbegin(); entry != sources.cend(); ++entry) {
        const QString &path = entry.key();
        const QString &source = entry.value();
        for (auto m = call.globalMatch(source); m.hasNext();) {
            const auto c = m.next();
            qsizetype at = c.capturedEnd();
            const auto open = literalStart.match(source, at);
            const bool wrapped
                = open.capturedLength() > 0 && source.mid(at, open.capturedLength()).contains('(');
            at = open.capturedEnd();
            QString text;
            bool any = false;
            for (auto l = literal.match(source, at); l.hasMatch(); l = literal.match(source, at)) {
                text += literalText(l.captured(1));
                at = l.capturedEnd();
                any = true;
            }
            if (!any)
                continue;
            const QRegularExpression close(wrapped ? R"(\G\s*\)\s*\))" : R"(\G\s*\))");
            if (!close.match(source, at).hasMatch())
                continue;
            const int line = int(source.left(c.capturedStart()).count('\n')) + 1;
            out.append({ asKey(text, calls.value(c.captured(1))),
                QDir(sourceFolder()).relativeFilePath(path) + ":" + QString::number(line) });
        }
    }
    return out;
}

// Texts that are the same in every language: numbers, marks and the
// program's name.
bool sameInEveryLanguage(const QString &text)
{
    return text == "Quillmere"
        || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// What a language file gives, as a window may show it: a menu caption's
// "..." left off, a "%1" filled in. Walked again, a window that translated
// as it was built looks such texts up once more.
struct Translations
{
    QSet<QString> exact;
    QList<QRegularExpression> filled;

    explicit Translations(const LanguageFile &language)
    {
        for (const QString &key : language.keys()) {
            const QString value = *language.value(key);
            exact << value;
            if (value.endsWith("..."))
                exact << value.chopped(3);
            const QStringList parts = value.split(QRegularExpression("%\\d"));
            if (parts.size() > 1) {
                QStringList escaped;
                for (const QString &part : parts)
                    escaped << QRegularExpression::escape(part);
                filled << QRegularExpression(QRegularExpression::anchoredPattern(escaped.join(".*")));
            }
        }
    }
    bool contains(const QString &text) const
    {
        return exact.contains(text) || std::any_of(filled.begin(), filled.end(), [&](const auto &r) {
            return r.match(text).hasMatch();
        });
    }
};

template <typename T> T *topLevel(const char *objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName))
            return qobject_cast<T *>(w);
    return nullptr;
}

// Makes every window the program translates, in German, and goes through
// their pages, menus and states, so that every text they translate is
// looked up.
void walkEveryWindowInGerman()
{
    WindowFixture f({ "A", "T", "L" },
        { { "A.txt", "alpha\r\nhttp://example.com\r\n" }, { "T.txt", "[todo]\r\n[0,1]task\r\n" },
            { "L.qmk", "locked bytes" }, { "../Languages/Deutsch.qmt", readFile(shippedGerman()) },
            { "../FTabs.ini", "[/Floating]\r\nTabs=A,\r\n" } },
        { "[WindowsProps]", "Language=Deutsch.qmt" });
    QCOMPARE(inside(f.w).m_languageFile, QStringLiteral("Deutsch.qmt"));
    // The floating note comes back after the start.
    f.w->postStartStep();
    QCOMPARE(inside(f.w).floating().size(), 1);
    for (int tab : { 1, 2, 0 })
        f.pressTab(tab);
    f.w->prepareNoteMenu();

    PreferencesDialog *prefs = f.w->preferencesDialog();
    prefs->prepareToShow();
    auto *tree = prefs->findChild<QTreeWidget *>("pageTree");
    for (QTreeWidgetItemIterator i(tree); *i; ++i)
        tree->setCurrentItem(*i);

    f.w->aboutWindow();
    f.w->searchAllNotes();
    if (auto *s = topLevel<SearchWindow>("SearchWindow")) {
        for (const char *query : { "alpha", "nothing of the kind" }) {
            auto *edit = s->findChild<QLineEdit *>("searchEdit");
            edit->clear();
            QTest::keyClicks(edit, query);
            QTRY_VERIFY(!s->searching());
        }
    }
    f.w->showNoteHistory();

    QTemporaryDir dir;
    ReminderBook book(dir.filePath("Alarm.dat"));
    WebAddresses web;
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new FindDialog(FindDialog::Kind::Find, f.w.get()));
    windows.emplace_back(new FindDialog(FindDialog::Kind::Replace, f.w.get()));
    windows.emplace_back(new UpdateCheckWindow(web));
    // Captions as the program gives them: its menu items' without the dots.
    const auto title = [](const char *item) { return translateText(item).chopped(3); };
    auto *editor = new ReminderEditor(title("Create a new Reminder..."), title("Edit Reminder..."));
    editor->prepareNew("Title", "Text", QDateTime::currentDateTime());
    windows.emplace_back(editor);
    windows.emplace_back(new LockNoteDialog);
    windows.emplace_back(new UnlockNoteDialog);
    windows.emplace_back(new ReminderListWindow(&book, title("Manage Reminders...")));
    windows.emplace_back(new ReminderAlert("My own title", "12:00", "My own text", QString()));
    windows.emplace_back(new ImportNotesDialog);
    windows.emplace_back(new ExportNotesDialog);
    windows.emplace_back(new CaptureDialog);
    f.names->prepareNew("Create a new Note", "New Note 1");
    f.names->prepareRename("A", 0);
    const auto box = Prompts::makeBox(nullptr, "Quillmere", QMessageBox::Question, "?",
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    Prompts::takeShown();
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT
private slots:
    void init() { Prompts::setTestMode(true); }
    void cleanup()
    {
        loadLanguageFile(QString());
        QCOMPARE(Prompts::takeShown().size(), 0);
    }

    // With no Language in Settings.ini the desktop's language is spoken
    // when a file speaks it; a Language key, empty (English) or not, wins.
    void desktopLanguageWhenNoneIsChosen_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("environment"); // LC_ALL, LC_MESSAGES, LANG
        QTest::addColumn<QString>("file");
        const QStringList german { "", "", "de_DE.UTF-8" };
        QTest::newRow("no Settings.ini, German desktop") << QStringList {} << german << "Deutsch.qmt";
        QTest::newRow("no Language key, German desktop")
            << QStringList { "[WindowsProps]", "Width=400" } << german << "Deutsch.qmt";
        QTest::newRow("LC_MESSAGES before LANG")
            << QStringList {} << QStringList { "", "de_AT", "en_US.UTF-8" } << "Deutsch.qmt";
        QTest::newRow("LC_ALL before both") << QStringList {} << QStringList { "C", "de_DE", "de_DE" } << "";
        QTest::newRow("a desktop no file speaks")
            << QStringList {} << QStringList { "", "", "fr_FR.UTF-8" } << "";
        QTest::newRow("English chosen on a German desktop")
            << QStringList { "[WindowsProps]", "Language=" } << german << "";
        QTest::newRow("German chosen on an English desktop")
            << QStringList { "[WindowsProps]", "Language=Deutsch.qmt" }
            << QStringList { "", "", "en_GB.UTF-8" } << "Deutsch.qmt";
    }
    void desktopLanguageWhenNoneIsChosen()
    {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, environment);
        QFETCH(QString, file);
        const char *names[] = { "LC_ALL", "LC_MESSAGES", "LANG" };
        QByteArray kept[3];
        for (int i = 0; i < 3; ++i) {
            kept[i] = qgetenv(names[i]);
            qputenv(names[i], environment[i].toUtf8());
        }
        {
            WindowFixture f(
                { "A" }, { { "../Languages/Deutsch.qmt", ::readFile(::shippedGerman()) } }, settings);
            QCOMPARE(inside(f.w).m_languageFile, file);
            QCOMPARE(QFileInfo(inside(f.w).m_languagePath).fileName(), file);
        }
        for (int i = 0; i < 3; ++i)
            qputenv(names[i], kept[i]);
    }

    // Settings.ini names the file; the tray menu, the note menu, the
    // editor's menu and a message come out in its language.
    void notesWindowInTheChosenLanguage()
    {
        WindowFixture f({ "A", "B" },
            { { "A.txt", "a\r\n" }, { "B.txt", "b\r\n" }, { "../Languages/Test.qmt", Fixture } },
            { "[WindowsProps]", "Language=Test.qmt" });
        const QStringList tray = texts(inside(f.w).m_trayIcon->menu()->actions());
        QVERIFY2(tray.contains(QStringLiteral("Erinnerungen")), qPrintable(tray.join('|')));
        QVERIFY2(tray.contains(QStringLiteral("Beenden")), qPrintable(tray.join('|')));
        QVERIFY2(tray.contains(QStringLiteral("Sichtbar bleiben")), qPrintable(tray.join('|')));
        QVERIFY2(!tray.contains(QStringLiteral("Close")), qPrintable(tray.join('|')));
        // A text with no entry stays English.
        QVERIFY2(tray.contains(QStringLiteral("Show Launch Panel")), qPrintable(tray.join('|')));
        QVERIFY(texts(inside(f.w).m_noteMenu->actions()).contains(QString::fromUtf8("Notiz löschen")));

        Prompts::queueAnswer(QMessageBox::No);
        f.w->deleteCurrentNote();
        const auto shown = Prompts::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString::fromUtf8("Wirklich löschen?"));
        QCOMPARE(inside(f.w).m_languageFile, QStringLiteral("Test.qmt"));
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
            const QStringList tray = texts(inside(f.w).m_trayIcon->menu()->actions());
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
        QCOMPARE(loadLanguageFile(path), QString());

        CaptionForm c(caption);
        translateWindow(&c.form);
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
        loadLanguageFile(path);
        QWidget form;
        auto *built = new QPushButton(translateCaption(QStringLiteral("Notes")), &form);
        auto *noteName = new QLabel(QStringLiteral("Close"), &form);
        keepUntranslated(noteName);
        translateWindow(&form);
        translateWindow(&form);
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
            loadLanguageFile(dir.filePath("T.qmt"));
        }
        WebAddresses web;
        AboutWindow about(web, "About Quillmere...");
        QCOMPARE(about.findChild<QLabel *>("translatorCredit")->text(), credit);
        QCOMPARE(translatorName(), credit);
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
        windows.emplace_back(new AboutWindow(web, "About Quillmere..."));
        windows.emplace_back(new NoteNameDialog);
        windows.emplace_back(new ArrangeNotesDialog("Arrange Notes"));
        windows.emplace_back(new UpdateCheckWindow(web));
        windows.emplace_back(new ReminderEditor("Create a new Reminder", "Edit Reminder"));
        windows.emplace_back(new LockNoteDialog);
        windows.emplace_back(new UnlockNoteDialog);
        windows.emplace_back(new ReminderListWindow(&book, "Manage Reminders"));
        windows.emplace_back(new ReminderAlert("My own title", "12:00", "My own text", QString()));
        windows.emplace_back(new ImportNotesDialog);
        windows.emplace_back(new ExportNotesDialog);
        windows.emplace_back(new CaptureDialog);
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
        QList<QMenu *> menus { inside(f.w).m_trayIcon->menu(), inside(f.w).m_noteMenu };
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

    // Apply keeps the language in use unless the user picked an entry of the
    // list: a file the list does not show ("English" is shown then) is not
    // reset to English, a UTF-16 file is listed and kept, and picking an
    // entry, "English" too, changes the language for the next start.
    void applyKeepsTheLanguage_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // the chosen file; null: there is none
        QTest::addColumn<int>("shown"); // the entry the list shows; 0: "English"
        QTest::addColumn<bool>("warned"); // the start said it stays English
        QByteArray utf16 = "\xff\xfe";
        for (const QChar c : QStringLiteral("[Info]\r\nType=Quillmere Language file\r\nLanguage=Eigene\r\n"
                                            "[Strings]\r\nClose=Zu\r\n"))
            utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        QTest::newRow("UTF-16 language file") << utf16 << 1 << false;
        QTest::newRow("a file of another Type")
            << QByteArray("[Info]\r\nType=Something else\r\n[Strings]\r\nClose=Zu\r\n") << 0 << true;
        QTest::newRow("a file that is gone") << QByteArray() << 0 << true;
    }
    void applyKeepsTheLanguage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, shown);
        QFETCH(bool, warned);
        QMap<QString, QByteArray> files { { "A.txt", "a\r\n" },
            { "../Languages/Zweite.qmt", "[Info]\r\nType=Quillmere Language file\r\nLanguage=Zweite\r\n" } };
        if (!bytes.isNull())
            files.insert("../Languages/Mine.qmt", bytes);
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("English"));
        WindowFixture f({ "A" }, files, { "[WindowsProps]", "Language=Mine.qmt" });
        QString &chosen = inside(f.w).m_languageFile;
        PreferencesDialog *d = f.w->preferencesDialog();
        auto *list = d->findChild<QComboBox *>("languageList");
        const auto pick = [&](int entry) {
            list->setCurrentIndex(entry);
            emit list->activated(entry);
        };

        d->prepareToShow();
        QCOMPARE(list->currentIndex(), shown);
        d->findChild<QCheckBox *>("deleteExpiredCheck")->click();
        QVERIFY(d->settingsChanged());
        d->apply();
        QCOMPARE(chosen, QStringLiteral("Mine.qmt"));
        // The list's entry chosen again without a change is no pick either.
        list->setCurrentIndex(shown);
        d->apply();
        QCOMPARE(chosen, QStringLiteral("Mine.qmt"));

        const int second = list->findText("Zweite");
        QVERIFY(second > 0);
        pick(second);
        d->apply();
        QCOMPARE(chosen, QStringLiteral("Zweite.qmt"));
        // Applied once, a pick stays what it was at the next Apply.
        d->findChild<QCheckBox *>("deleteExpiredCheck")->click();
        d->apply();
        QCOMPARE(chosen, QStringLiteral("Zweite.qmt"));
        // Back to the file as the dialog is shown anew: kept again; "English"
        // picked is English even where the list showed it already.
        chosen = QStringLiteral("Mine.qmt");
        d->prepareToShow();
        pick(0);
        d->apply();
        QCOMPARE(chosen, QString());
        f.w->close();
        QCOMPARE(IniFile(f.dir.filePath("Settings.ini")).readString("WindowsProps", "Language", "<none>"),
            QString());
    }

    // Dates in German windows are written the German way.
    void datesFollowTheLanguage()
    {
        const QLocale before;
        QVERIFY(loadLanguageFile(::shippedGerman()).isEmpty());
        QCOMPARE(QLocale().language(), QLocale::German);
        QCOMPARE(QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat), QStringLiteral("14.12.26"));
        // In a German notes window, the editor's date stamp too.
        {
            WindowFixture f({ "A" },
                { { "A.txt", "a\r\n" }, { "../Languages/Deutsch.qmt", readFile(::shippedGerman()) } },
                { "[WindowsProps]", "Language=Deutsch.qmt" });
            EditorMenu *commands = inside(f.w).m_editorMenu;
            commands->now = [] { return QDateTime(QDate(2026, 12, 14), QTime(14, 5)); };
            commands->insertDate();
            QVERIFY2(f.editor()->toPlainText().contains("14.12.26"), qPrintable(f.editor()->toPlainText()));
        }
        // English leaves the locale as it was.
        loadLanguageFile(QString());
        QCOMPARE(QLocale(), before);
    }

    // Qt's own texts (its file and colour dialogs, an edit field's menu)
    // follow the language where Qt's translations are installed.
    void qtOwnTextsInTheLanguage()
    {
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
            QSKIP("Qt's German translations (qt6-translations-l10n) are not installed");
        QVERIFY(loadLanguageFile(::shippedGerman()).isEmpty());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        loadLanguageFile(QString());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    // Message boxes answer in the language: their buttons are translated.
    void messageBoxButtonsInTheLanguage()
    {
        QVERIFY(loadLanguageFile(::shippedGerman()).isEmpty());
        const auto box = Prompts::makeBox(nullptr, "Quillmere", QMessageBox::Question, "?",
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
        QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }

    // Every text the program passes to translation has a German entry: the
    // literals the sources hand to translateCaption, translateText and their
    // wrappers, and every text looked up while each window is made in German
    // and shown with its pages, menus and messages. A text added without its
    // German fails here.
    void everyTranslatedTextHasGerman()
    {
        const LanguageFile german = LanguageFile::load(::shippedGerman());
        QList<FoundText> found = literalsPassedToTranslation();
        // The scan itself works: it sees a question that only Preferences'
        // "Default" asks, through its file's wrapper.
        QVERIFY(std::any_of(found.begin(), found.end(),
            [](const FoundText &t) { return t.key == "Are you sure that you want to reset all settings?"; }));

        QSet<QString> looked;
        recordTranslationKeys(&looked);
        walkEveryWindowInGerman();
        recordTranslationKeys(nullptr);
        QVERIFY2(looked.size() > 200, qPrintable(QString::number(looked.size())));
        const Translations given(german);
        for (const QString &key : std::as_const(looked))
            if (!given.contains(key))
                found.append({ key, "a window" });

        QStringList missing;
        for (const FoundText &t : std::as_const(found)) {
            const auto entry = german.value(t.key);
            if (!sameInEveryLanguage(t.key) && (!entry || entry->isEmpty()))
                missing << t.where + ": " + t.key;
        }
        missing.removeDuplicates();
        // One line each: a failure message would be cut.
        for (const QString &m : std::as_const(missing))
            qWarning("no German for %s", qUtf8Printable(m));
        QVERIFY2(missing.isEmpty(), qPrintable(QString("%1 texts have no German entry").arg(missing.size())));
    }
};

QTEST_MAIN(TestLanguages)
#include "test_languages.moc"
