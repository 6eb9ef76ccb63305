// Language files: the table read once, and the caption and text lookups.
#include "core/i18n/language_file.h"
#include "core/i18n/language_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray strings(const QByteArray &lines)
{
    return "[Info]\r\nType=Quillmere Language file\r\nProgVer=100\r\n[Strings]\r\n" + lines;
}

// Writes a file, making its folder first.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Notepad's "Unicode": UTF-16 with a byte order mark.
QByteArray utf16Bytes(const QString &text, bool littleEndian)
{
    // A byte order mark comes first: FF FE for little endian, FE FF for big endian. The "UTF-16
    // without a byte order mark" row shows that a file lacking it is not taken as UTF-16.
    QByteArray bytes = littleEndian ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
    // Each QChar is one UTF-16 code unit, split into its high and low byte and written in the
    // chosen order. For example, 'O' (0x004F) gives 4F 00 in little endian and 00 4F in big
    // endian.
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
        bytes.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    return bytes;
}

} // namespace

// Each data-driven slot X has a companion X_data. QtTest runs X once per newRow, and QFETCH pulls
// that row's columns by name and type.
class TestI18n : public QObject
{
    Q_OBJECT

private slots:
    // The desktop's language, as the C library reads the environment.
    void desktopLanguage_data()
    {
        // The order matters: the lambda in desktopLanguage answers LC_ALL with entry 0,
        // LC_MESSAGES with entry 1 and every other name with entry 2.
        QTest::addColumn<QStringList>("environment"); // LC_ALL, LC_MESSAGES, LANG
        // The expected value is kept as an int so that -1 can stand for no language. The test maps
        // an empty optional to -1 before comparing.
        QTest::addColumn<int>("language"); // QLocale::Language; -1 none
        QTest::newRow("LANG") << QStringList { "", "", "de_DE.UTF-8" } << int(QLocale::German);
        QTest::newRow("LANG, language only") << QStringList { "", "", "de" } << int(QLocale::German);
        QTest::newRow("with a modifier") << QStringList { "", "", "de_DE@euro" } << int(QLocale::German);
        // Precedence runs LC_ALL, then LC_MESSAGES, then LANG, and an empty value counts as unset.
        // Here LC_MESSAGES "fr_FR" wins over LANG "de_DE".
        QTest::newRow("LC_MESSAGES first") << QStringList { "", "fr_FR", "de_DE" } << int(QLocale::French);
        QTest::newRow("LC_ALL first")
            << QStringList { "de_CH.UTF-8", "fr_FR", "en_US" } << int(QLocale::German);
        QTest::newRow("C") << QStringList { "", "", "C.UTF-8" } << -1;
        // "C" and "POSIX" name no language. A POSIX LC_ALL gives no language even though LANG is
        // German, because LC_ALL is read first.
        QTest::newRow("POSIX over German") << QStringList { "POSIX", "", "de_DE" } << -1;
        QTest::newRow("nothing") << QStringList { "", "", "" } << -1;
        QTest::newRow("no language") << QStringList { "", "", "xx_YY" } << -1;
    }
    void desktopLanguage()
    {
        QFETCH(QStringList, environment);
        QFETCH(int, language);
        // The variables come through a callback rather than the process environment, so every row
        // gives the same result on any machine.
        const auto found = ::desktopLanguage([&](const char *name) {
            const QByteArray n(name);
            return n == "LC_ALL" ? environment[0] : n == "LC_MESSAGES" ? environment[1] : environment[2];
        });
        // The optional is dereferenced only when it holds a language; otherwise -1 is compared.
        QCOMPARE(found ? int(*found) : -1, language);
    }

    void languageFileFor_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        // The entry is found by its language name, written either in its own words (Deutsch) or in
        // English (French). Failing that, the file name itself is used, as with Italiano.qmt,
        // whose language is "Not specified". Spanish matches nothing and yields an empty string.
        QTest::newRow("by its own name") << int(QLocale::German) << "Deutsch.qmt";
        QTest::newRow("by its English name") << int(QLocale::French) << "f.qmt";
        QTest::newRow("by the file name") << int(QLocale::Italian) << "Italiano.qmt";
        QTest::newRow("none") << int(QLocale::Spanish) << "";
    }
    void languageFileFor()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        // Entries are brace-initialised as file name, language, ProgVer, the same fields the
        // listing tests read as fileName, language and progVer.
        const QList<LanguageEntry> languages { { "Deutsch.qmt", "Deutsch", 100 }, { "f.qmt", "French", 100 },
            { "Italiano.qmt", "Not specified", 100 } };
        QCOMPARE(::languageFileFor(languages, QLocale::Language(language)), file);
    }

    void caption_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no language chosen
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no language: as it is") << QByteArray() << "Close"
                                               << "Close";
        // Without a language, a lone & is doubled while an existing && is left alone. Captions
        // therefore always come back with && for a literal ampersand.
        QTest::newRow("no language: a single & comes back doubled") << QByteArray() << "Notes & Ideas"
                                                                    << "Notes && Ideas";
        QTest::newRow("no language: && stays") << QByteArray() << "Type && Time:"
                                               << "Type && Time:";
        QTest::newRow("translated") << strings("Close=Schlie\xc3\x9f"
                                               "en\r\n")
                                    << "Close" << QString::fromUtf8("Schließen");
        // Keys in the file use a single &. The caption's && is reduced before the lookup, and the
        // translation's & is doubled on return: "Colors && Fonts:" finds "Colors & Fonts:" and
        // returns "Farben && Schriften:".
        QTest::newRow("caption's && is the key's single &")
            << strings("Colors & Fonts:=Farben & Schriften:\r\n") << "Colors && Fonts:"
            << "Farben && Schriften:";
        QTest::newRow("missing entry keeps the English") << strings("Open=\xc3\x96"
                                                                    "ffnen\r\n")
                                                         << "Close"
                                                         << "Close";
        // An empty value gives the key as written in the file, so its & stays single. A missing
        // entry, by contrast, returns the caption unchanged.
        QTest::newRow("empty value gives the key, its & single")
            << strings("Colors & Fonts:=\r\n") << "Colors && Fonts:"
            << "Colors & Fonts:";
        // When a key repeats, the first occurrence is kept and later ones are ignored.
        QTest::newRow("duplicate key: the first counts")
            << strings("Close=Zu\r\nClose=Schliessen\r\n") << "Close"
            << "Zu";
        // Keys are matched without regard to letter case.
        QTest::newRow("key without regard to case") << strings("CLOSE=Zu\r\n") << "Close"
                                                    << "Zu";
        QTest::newRow("a line without '=' is skipped") << strings("just words\r\nClose=Zu\r\n") << "Close"
                                                       << "Zu";
        // A line is split at its first '=': "a=b=c" has key "a" and value "b=c". The caption "a=b"
        // therefore matches nothing, while "a" gets "b=c".
        QTest::newRow("a text with '=' is no key") << strings("a=b=c\r\n") << "a=b"
                                                   << "a=b";
        QTest::newRow("value keeps its '='") << strings("a=b=c\r\n") << "a"
                                             << "b=c";
        // Leading and trailing blanks are set aside for the lookup and put back around the
        // translation: " Task " gives " Aufgabe ".
        QTest::newRow("blanks around the caption stay") << strings("Task=Aufgabe\r\n") << " Task "
                                                        << " Aufgabe ";
        // Open=Auf sits under the first [Strings] and [Other] ends it. Close, under a second
        // [Strings], is not used.
        QTest::newRow("only the first [Strings] counts")
            << strings("Open=Auf\r\n[Other]\r\nx=y\r\n[Strings]\r\nClose=Zu\r\n") << "Close"
            << "Close";
        // Type is only an [Info] entry, so a caption lookup never sees it.
        QTest::newRow("[Info] keys are not strings") << strings("") << "Type"
                                                     << "Type";
        // Lines before any section header belong to no section and are not looked up.
        QTest::newRow("strings before any section are not strings")
            << QByteArray("Close=Zu\r\n[Strings]\r\n") << "Close"
            << "Close";
        // Section names are matched without regard to letter case.
        QTest::newRow("section name without regard to case")
            << QByteArray("[STRINGS]\r\nClose=Zu\r\n") << "Close"
            << "Zu";
        // The row expects a file that is not valid UTF-8 to be read as Windows-1252, giving
        // "Öffnen".
        QTest::newRow("Windows-1252 text") << strings("Open=\xd6"
                                                      "ffnen\r\n")
                                           << "Open" << QString::fromUtf8("Öffnen");
        // The UTF-8 byte order mark is skipped so the [Strings] header right after it is
        // recognised. This file has no [Info] at all, yet its strings still translate.
        QTest::newRow("UTF-8 with a byte order mark") << QByteArray("\xef\xbb\xbf[Strings]\r\nOpen=\xc3\x96"
                                                                    "ffnen\r\n")
                                                      << "Open" << QString::fromUtf8("Öffnen");
        // The explicit length of 21 (10 + 1 + 10 bytes) keeps the embedded NUL. The expected
        // English shows that the text after the NUL is never read.
        QTest::newRow("a NUL ends the text")
            << strings(QByteArray("Open=Auf\r\n\0Close=Zu\r\n", 21)) << "Close"
            << "Close";
        // The explicit length of 8 likewise keeps the NUL bytes. Bytes like these produce no
        // usable table, so the caption stays English.
        QTest::newRow("binary bytes: English") << QByteArray("\x00\x01\x02\xff\xfe\x80=\x00", 8) << "Close"
                                               << "Close";
    }
    void caption()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        // fromBytes parses from memory with no file involved, so these rows never touch the disk.
        const LanguageFile table = file.isNull() ? LanguageFile() : LanguageFile::fromBytes(file);
        QCOMPARE(table.translateCaption(caption), expected);
    }

    void text_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // translateText never doubles &, whether or not a language is loaded. This is where it
        // differs from translateCaption.
        QTest::newRow("no language: & stays single") << QByteArray() << "Notes & Ideas"
                                                     << "Notes & Ideas";
        QTest::newRow("translation with & shows one &")
            << strings("Notes & Ideas=Notizen & Ideen\r\n") << "Notes & Ideas"
            << "Notizen & Ideen";
        // An empty value falls back to the given text, as a missing entry does.
        QTest::newRow("empty value: the text") << strings("Close=\r\n") << "Close"
                                               << "Close";
        QTest::newRow("missing: the text") << strings("Open=Auf\r\n") << "Some message."
                                           << "Some message.";
    }
    void text()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const LanguageFile table = file.isNull() ? LanguageFile() : LanguageFile::fromBytes(file);
        QCOMPARE(table.translateText(text), expected);
    }

    void utf16_data()
    {
        QTest::addColumn<bool>("littleEndian");
        QTest::newRow("UTF-16 LE") << true;
        QTest::newRow("UTF-16 BE") << false;
    }
    // Notepad's "Unicode" files.
    void utf16()
    {
        QFETCH(bool, littleEndian);
        const QString text
            = QString::fromUtf8("[Info]\r\nType=Quillmere Language file\r\n[Strings]\r\nOpen=Öffnen\r\n");
        // The header has no ProgVer, and isLanguageFile is still expected to hold, so the Type
        // line alone decides it.
        QByteArray bytes = littleEndian ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
        for (const QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
            bytes.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
        }
        const LanguageFile table = LanguageFile::fromBytes(bytes);
        QVERIFY(table.isLanguageFile());
        QCOMPARE(table.translateCaption(QStringLiteral("Open")), QString::fromUtf8("Öffnen"));
    }

    void info_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("isLanguage");
        QTest::addColumn<bool>("versionMatches");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("translator");
        // isLanguageFile depends on the Type value alone, and versionMatches on ProgVer being 100.
        // The two are checked independently, as the next rows show.
        QTest::newRow("complete") << QByteArray("[Info]\r\nType=Quillmere Language file\r\nProgVer=100\r\n"
                                                "Language=Deutsch\r\nTranslator=Jo Beispiel\r\n")
                                  << true << true << "Deutsch"
                                  << "Jo Beispiel";
        // Type is compared with exact letter case, unlike keys and section names. The version can
        // still match when the type does not.
        QTest::newRow("type in other letter case is not one")
            << QByteArray("[Info]\r\nType=quillmere language file\r\nProgVer=100\r\n") << false << true
            << "Not specified"
            << "Unknown translator";
        QTest::newRow("older version")
            << QByteArray("[Info]\r\nType=Quillmere Language file\r\nProgVer=99\r\n") << true << false
            << "Not specified"
            << "Unknown translator";
        // A leading '$' marks a hexadecimal number; hexadecimal 64 is 100, so the version matches.
        QTest::newRow("version in hexadecimal")
            << QByteArray("[Info]\r\nType=Quillmere Language file\r\nProgVer=$64\r\n") << true << true
            << "Not specified"
            << "Unknown translator";
        // "1OO" is written with letter O's. It does not parse as a number, and no partial value
        // such as 1 is taken from it.
        QTest::newRow("version not a number")
            << QByteArray("[Info]\r\nType=Quillmere Language file\r\nProgVer=1OO\r\n") << true << false
            << "Not specified"
            << "Unknown translator";
        // Without Type or ProgVer both checks fail. Of the two Language lines the first wins,
        // matching how duplicate string keys behave.
        QTest::newRow("duplicate info key: the first")
            << QByteArray("[Info]\r\nLanguage=Deutsch\r\nLanguage=Dansk\r\n") << false << false << "Deutsch"
            << "Unknown translator";
        // When [Info] lacks Language or Translator, the names fall back to these defaults.
        QTest::newRow("empty file") << QByteArray("") << false << false << "Not specified"
                                    << "Unknown translator";
    }
    void info()
    {
        QFETCH(QByteArray, file);
        const LanguageFile table = LanguageFile::fromBytes(file);
        QFETCH(bool, isLanguage);
        QFETCH(bool, versionMatches);
        QFETCH(QString, language);
        QFETCH(QString, translator);
        QCOMPARE(table.isLanguageFile(), isLanguage);
        QCOMPARE(table.versionMatches(), versionMatches);
        QCOMPARE(table.languageName(), language);
        QCOMPARE(table.translatorName(), translator);
    }

    // A file that cannot serve gives English and a reason; it is never written.
    void loadFailures()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A default-constructed table reports None and an empty problem, so "no language chosen"
        // is not treated as a failure.
        const LanguageFile none;
        QCOMPARE(none.status(), LanguageFile::Status::None);
        QVERIFY(none.problem().isEmpty());

        const LanguageFile missing = LanguageFile::load(dir.filePath(QStringLiteral("Nope.qmt")));
        QCOMPARE(missing.status(), LanguageFile::Status::Missing);
        QVERIFY(missing.problem().contains(QStringLiteral("Nope.qmt")));

        // A path that names a folder reports Missing, the same status as a path that does not
        // exist.
        const LanguageFile folder = LanguageFile::load(dir.path());
        QCOMPARE(folder.status(), LanguageFile::Status::Missing);

        const QString huge = dir.filePath(QStringLiteral("Huge.qmt"));
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(strings("Close=Zu\r\n")) > 0);
            // resize extends the file past its valid header so that it is exactly one byte over
            // MaxFileSize. Only the size can make it fail to load.
            QVERIFY(f.resize(LanguageFile::MaxFileSize + 1));
        }
        // The first 64 bytes are read before loading. After the load, the size and header are
        // checked again to show the file was left as it was.
        const QByteArray before = [&] {
            QFile f(huge);
            return f.open(QIODevice::ReadOnly) ? f.read(64) : QByteArray();
        }();
        const LanguageFile tooLarge = LanguageFile::load(huge);
        QCOMPARE(tooLarge.status(), LanguageFile::Status::TooLarge);
        QVERIFY(!tooLarge.problem().isEmpty());
        // A table rejected as TooLarge still answers lookups, with the English caption.
        QCOMPARE(tooLarge.translateCaption(QStringLiteral("Close")), QStringLiteral("Close"));
        QCOMPARE(QFileInfo(huge).size(), LanguageFile::MaxFileSize + 1);
        QVERIFY(before.startsWith("[Info]"));

        const QString good = dir.filePath(QStringLiteral("Good.qmt"));
        // A small file in the same folder loads, which shows the failures above come from the file
        // and not from the folder.
        QVERIFY(writeFile(good, strings("Close=Zu\r\n")));
        const LanguageFile loaded = LanguageFile::load(good);
        QCOMPARE(loaded.status(), LanguageFile::Status::Loaded);
        QCOMPARE(loaded.translateCaption(QStringLiteral("Close")), QStringLiteral("Zu"));
    }

    void find_data()
    {
        QTest::addColumn<QString>("setting");
        // 0 means the own folder, 1 the shipped one and -1 nowhere. The test turns this into the
        // full expected path or a null string.
        QTest::addColumn<int>("folder"); // where it is found: 0 own, 1 shipped, -1 nowhere
        QTest::newRow("English") << "" << -1;
        // Deutsch.qmt exists in both folders. The own folder is listed first in the call and wins.
        QTest::newRow("in the program folder first") << "Deutsch.qmt" << 0;
        QTest::newRow("shipped only") << "Dansk.qmt" << 1;
        QTest::newRow("nowhere") << "Suomi.qmt" << -1;
        // The setting must be a bare file name. Both '/' and '\\' separators are refused, as is a
        // name that is a subfolder.
        QTest::newRow("a path is no file name") << "../Deutsch.qmt" << -1;
        QTest::newRow("a Windows path neither") << "..\\Deutsch.qmt" << -1;
        QTest::newRow("a folder is no file") << "Sub" << -1;
    }
    void find()
    {
        QFETCH(QString, setting);
        QFETCH(int, folder);
        // Each row creates its own fresh folders, so rows never see each other's files.
        QTemporaryDir own, shipped;
        QVERIFY(own.isValid() && shipped.isValid());
        QVERIFY(writeFile(own.filePath(QStringLiteral("Deutsch.qmt")), strings("")));
        QVERIFY(writeFile(shipped.filePath(QStringLiteral("Deutsch.qmt")), strings("")));
        QVERIFY(writeFile(shipped.filePath(QStringLiteral("Dansk.qmt")), strings("")));
        QVERIFY(QDir(own.path()).mkdir(QStringLiteral("Sub")));
        const QString found = findLanguageFile(setting, { own.path(), shipped.path() });
        const QString expected
            = folder < 0 ? QString() : QDir(folder == 0 ? own.path() : shipped.path()).filePath(setting);
        QCOMPARE(found, expected);
    }

    // Dates in a language's windows are written as the language writes
    // them: its locale, found by the language's name in its own words or in
    // English, or by the file's name.
    void locale_data()
    {
        QTest::addColumn<QByteArray>("language"); // [Info] Language; null: none
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("code"); // the locale's language; empty: none
        QTest::newRow("own words") << QByteArray("Deutsch") << "Lang.qmt"
                                   << "de";
        QTest::newRow("in English") << QByteArray("German") << "Lang.qmt"
                                    << "de";
        // The non-ASCII, differently cased spelling is still expected to map to fr.
        QTest::newRow("letter case and accents") << QByteArray("Fran\xc3\xa7"
                                                               "ais")
                                                 << "Lang.qmt"
                                                 << "fr";
        // An unknown Language falls back to the file name without its extension, so Nederlands.qmt
        // gives nl.
        QTest::newRow("no such language: the file's name") << QByteArray("Klingonisch") << "Nederlands.qmt"
                                                           << "nl";
        QTest::newRow("no Language: the file's name") << QByteArray() << "Deutsch.qmt"
                                                      << "de";
        QTest::newRow("neither names a language") << QByteArray("Klingonisch") << "Lang.qmt"
                                                  << "";
    }
    void locale()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, fileName);
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QVERIFY(writeFile(path,
            "[Info]\r\nType=Quillmere Language file\r\n"
                + (language.isNull() ? QByteArray() : "Language=" + language + "\r\n")));
        // locale() is empty when neither name leads to a language. The test compares the language
        // code, or an empty string when there is none.
        const std::optional<QLocale> l = LanguageFile::load(path).locale();
        QCOMPARE(l ? QLocale::languageToCode(l->language()) : QString(), code);
        // A table with no file never has a locale.
        QVERIFY(!LanguageFile().locale());
    }

    // The lists show files that say they are language files; a name in the
    // program folder hides the shipped one of the same name.
    void listing()
    {
        QTemporaryDir own, shipped;
        QVERIFY(own.isValid() && shipped.isValid());
        const QByteArray header = "[Info]\r\nType=Quillmere Language file\r\nProgVer=100\r\nLanguage=";
        // Only Deutsch.qmt should come from the own folder. Wrong.qmt fails the exact-case Type,
        // and Other.txt lacks the .qmt extension.
        QVERIFY(writeFile(own.filePath(QStringLiteral("Deutsch.qmt")), header + "Deutsch (eigen)\r\n"));
        QVERIFY(writeFile(own.filePath(QStringLiteral("Wrong.qmt")),
            "[Info]\r\nType=QUILLMERE LANGUAGE FILE\r\nLanguage=Falsch\r\n"));
        QVERIFY(writeFile(own.filePath(QStringLiteral("Other.txt")), header + "Text\r\n"));
        QVERIFY(writeFile(shipped.filePath(QStringLiteral("Deutsch.qmt")), header + "Deutsch\r\n"));
        // Dansk has ProgVer 99. It is still listed, but matchesVersion reports false for it.
        QVERIFY(writeFile(shipped.filePath(QStringLiteral("Dansk.qmt")),
            "[Info]\r\nType=Quillmere Language file\r\nProgVer=99\r\nLanguage=Dansk\r\n"));

        const QList<LanguageEntry> list = listLanguages({ own.path(), shipped.path() });
        // Own-folder entries come before shipped ones. The shipped Deutsch.qmt is hidden by the
        // own copy.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].fileName, QStringLiteral("Deutsch.qmt"));
        QCOMPARE(list[0].language, QStringLiteral("Deutsch (eigen)"));
        QVERIFY(list[0].matchesVersion());
        QCOMPARE(list[1].fileName, QStringLiteral("Dansk.qmt"));
        QVERIFY(!list[1].matchesVersion());
    }
    // The language files on offer: exact Type only; damaged, empty and
    // binary files, files without [Info] and other extensions left out.
    void languageListing()
    {
        QTemporaryDir dir;
        const QString langs = dir.filePath("Languages");
        const QByteArray type = "[Info]\r\nType=Quillmere Language file\r\n";
        writeFile(langs + "/Deutsch.qmt", type + "ProgVer=100\r\nLanguage=Deutsch\r\n[Strings]\r\nOK=OK\r\n");
        // The upper-case .QMT extension still counts, and "aa_old" sorts ahead of "Deutsch" by
        // letter order without regard to case.
        writeFile(langs + "/aa_old.QMT", type + "ProgVer=99\r\nLanguage=Alt\r\n");
        // A file with only the exact Type is listed with "Not specified" and ProgVer 0.
        writeFile(langs + "/nameless.qmt", type);
        writeFile(langs + "/casing.qmt", "[Info]\r\nType=quillmere language file\r\nLanguage=Wrong\r\n");
        writeFile(langs + "/noinfo.qmt", "[Strings]\r\nType=Quillmere Language file\r\n");
        writeFile(langs + "/empty.qmt", {});
        writeFile(langs + "/binary.qmt",
            QByteArray("\x00\xff\xfe[Info]\x00\x01Type=", 14) + QByteArray(300, '\xff'));
        writeFile(langs + "/other.txt", type + "Language=Text\r\n");
        // A folder named like a language file is not listed.
        QDir().mkpath(langs + "/folder.qmt");
        // The same name in a second folder is hidden by the first; a new one is added.
        const QString shipped = dir.filePath("shipped");
        // deutsch.qmt differs from the first folder's Deutsch.qmt only in letter case, and it is
        // still hidden.
        writeFile(shipped + "/deutsch.qmt", type + "Language=Zweites\r\n");
        writeFile(shipped + "/Français.qmt", type + "ProgVer=$64\r\nLanguage=Français\r\n");
        // A file that cannot be read is left out, not an error.
        const QString locked = langs + "/locked.qmt";
        writeFile(locked, type + "Language=Locked\r\n");
        // Only the owner's write permission remains, so reading normally fails. An unreadable file
        // is expected to drop out of the list silently.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        const bool canReadAnyway = QFile(locked).open(QIODevice::ReadOnly); // root reads everything

        // An empty folder string and a folder that does not exist are both passed. Each is skipped
        // without ending the listing.
        const QList<LanguageEntry> got
            = listLanguages({ langs, QString(), shipped, dir.filePath("missing") });
        QStringList shown;
        for (const LanguageEntry &e : got)
            shown
                << QString("%1=%2/%3/%4").arg(e.fileName, e.language).arg(e.progVer).arg(e.matchesVersion());
        // Entries from the first folder come first, sorted without regard to case, then the new
        // one from the second folder. Its "$64" ProgVer reads as 100.
        QStringList expected { "aa_old.QMT=Alt/99/0", "Deutsch.qmt=Deutsch/100/1" };
        if (canReadAnyway)
            expected << "locked.qmt=Locked/0/0";
        expected << "nameless.qmt=Not specified/0/0"
                 << "Français.qmt=Français/100/1";
        QCOMPARE(shown, expected);
    }

    void languageListIndex_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        // Index 0 is the English choice, so list entries start at 1. File names match without
        // regard to case, and a name not in the list falls back to 0.
        QTest::newRow("English") << "" << 0;
        QTest::newRow("first") << "Deutsch.qmt" << 1;
        QTest::newRow("letter case") << "DEUTSCH.QMT" << 1;
        QTest::newRow("second") << "Dansk.qmt" << 2;
        QTest::newRow("not listed") << "Klingon.qmt" << 0;
    }
    void languageListIndex()
    {
        QFETCH(QString, file);
        QFETCH(int, index);
        const QList<LanguageEntry> list { { "Deutsch.qmt", "Deutsch", 100 }, { "Dansk.qmt", "Dansk", 99 } };
        QCOMPARE(::languageListIndex(list, file), index);
    }

    // The list reads a file as the translation does: every file that would
    // translate is offered, in whichever encoding it was saved, and one
    // that would not is left out.
    void listingEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("listed"); // the language shown; null: not listed
        // One text is encoded in each way below, so every row should list the same language.
        const QString info = QString::fromUtf8(
            "[Info]\r\nType=Quillmere Language file\r\nProgVer=100\r\nLanguage=Français\r\n[Strings]\r\n"
            "Open=Öffnen\r\n");
        const QString french = QString::fromUtf8("Français");
        QTest::newRow("UTF-8") << info.toUtf8() << french;
        QTest::newRow("UTF-8 with a byte order mark") << "\xef\xbb\xbf" + info.toUtf8() << french;
        QTest::newRow("UTF-16 LE with a byte order mark") << utf16Bytes(info, true) << french;
        QTest::newRow("UTF-16 BE with a byte order mark") << utf16Bytes(info, false) << french;
        // toLatin1 is used as Windows-1252 here: for the characters in this text the two give the
        // same bytes.
        QTest::newRow("Windows-1252") << info.toLatin1() << french;
        QTest::newRow("LF line ends") << info.toUtf8().replace("\r\n", "\n") << french;
        // Dropping the last byte leaves half of the final code unit. The row expects the partial
        // unit to be ignored and the rest still read.
        QTest::newRow("UTF-16 cut off inside a character") << utf16Bytes(info, true).chopped(1) << french;
        QTest::newRow("Type in other letter case")
            << info.toUtf8().replace("Quillmere Language file", "Quillmere language file") << QString();
        QTest::newRow("Type of another kind")
            << info.toUtf8().replace("Quillmere Language file", "Quillmere Settings") << QString();
        QTest::newRow("Type under [Strings], not [Info]")
            << QByteArray("[Strings]\r\nType=Quillmere Language file\r\nLanguage=Deutsch\r\n") << QString();
        // Removing the byte order mark leaves zero high bytes that read as NULs. As in the caption
        // rows, a NUL ends the text, so the row expects the file to be left out.
        QTest::newRow("UTF-16 without a byte order mark") << utf16Bytes(info, true).sliced(2) << QString();
        QTest::newRow("damaged: binary")
            << QByteArray("\x00\xff\xfe[Info]\x00\x01Type=", 14) + QByteArray(300, '\xff') << QString();
        // The NUL ends the text before [Info] is reached, so the type is never seen.
        QTest::newRow("damaged: a NUL before [Info]") << QByteArray(1, '\0') + info.toUtf8() << QString();
        QTest::newRow("empty") << QByteArray("") << QString();
    }
    void listingEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, listed);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Lang.qmt")), bytes));
        const QList<LanguageEntry> list = listLanguages({ dir.path() });
        if (listed.isNull()) {
            QCOMPARE(list.size(), 0);
            return;
        }
        // The whole entry is compared: file name, the decoded language and ProgVer 100.
        QCOMPARE(list, (QList<LanguageEntry> { { QStringLiteral("Lang.qmt"), listed, 100 } }));
        // What the list offers translates.
        const LanguageFile chosen = LanguageFile::load(dir.filePath(list[0].fileName));
        QCOMPARE(chosen.translateText(QStringLiteral("Open")), QString::fromUtf8("Öffnen"));
    }
};

// The main function runs without a GUI. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestI18n)
#include "test_i18n.moc"
