#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// A language file (*.qmt): a profile file whose [Strings] section maps an
// English text (the key) to its translation, and whose [Info] section says
// what the file is. It is read once; every lookup then comes from the table.
//
// A file that cannot serve (missing, unreadable, too large, not text) gives
// an empty table, so that every text stays English, and says why in
// problem(). Nothing in here ever writes the file.
class LanguageFile
{
public:
    // What [Info] Type must say, letter case included, for a file to be listed.
    static const QString TypeMark;
    // The program version the translations were made for ([Info] ProgVer).
    static constexpr int ProgramVersion = 100;
    // A language file is a few hundred lines; past this it is not one, and
    // reading it whole would only cost memory.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    enum class Status
    {
        None, // no language chosen: nothing read
        Loaded,
        Missing,
        Unreadable,
        TooLarge,
    };

    // No language: every lookup gives the English text.
    LanguageFile() = default;
    static LanguageFile load(const QString &path);
    static LanguageFile fromBytes(const QByteArray &bytes);

    Status status() const { return m_status; }
    // Why a chosen file gives no translations; empty when it loaded.
    QString problem() const { return m_problem; }
    const QString &path() const { return m_path; }

    // [Info] Type, Language, Translator and ProgVer, with their defaults.
    QString type() const { return m_type; }
    QString languageName() const { return m_language; }
    QString translatorName() const { return m_translator; }
    int programVersion() const { return m_progVer; }
    bool isLanguageFile() const { return m_type == TypeMark; }
    // The locale that writes dates and times as the language does: the one
    // whose language is named by [Info] Language or, failing that, by the
    // file's name ("Deutsch.qmt"), in that language or in English. None for
    // a name no locale has.
    std::optional<QLocale> locale() const;
    bool versionMatches() const { return m_progVer == ProgramVersion; }

    // The [Strings] entries, the first of each key (keys match without
    // regard to case, as every profile key does).
    qsizetype size() const { return m_strings.size(); }
    std::optional<QString> value(const QString &key) const;
    QStringList keys() const { return m_keyOrder; }

    // A caption, as the caption rules of the language files want it: the
    // key is the text with "&&" made "&"; the translation (or the key when
    // there is none) comes back with every "&" doubled, so that it shows as
    // written; an empty translation gives the key itself.
    QString translateCaption(const QString &text) const;
    // A text shown as it is (a message, a title, a hint): its translation,
    // or the text itself when there is none or the entry is empty.
    // Both keep blanks around the text around the translation.
    QString translateText(const QString &text) const;

private:
    void parse(const QByteArray &bytes);
    QString captionOf(const QString &text) const;

    Status m_status = Status::None;
    QString m_problem;
    QString m_path;
    QString m_type;
    QString m_language = QStringLiteral("Not specified");
    QString m_translator = QStringLiteral("Unknown translator");
    int m_progVer = 0;
    QHash<QString, QString> m_strings; // case-folded key -> value
    QStringList m_keyOrder; // keys as written, in file order
};

// The red note shown beside a language whose file was made for another
// version of the program, and the restart note shown with every choice.
QString languageVersionNote();
QString languageRestartNote();

// The path of the language file named by the Language setting: the first of
// the folders that holds it. Empty when none does, and for a name that is not
// a plain file name (a setting cannot point outside these folders).
QString findLanguageFile(const QString &fileName, const QStringList &folders);

// The locale of a language named in its own words or in English ("Deutsch",
// "German"), letter case aside; none when no locale has that name.
std::optional<QLocale> localeOfLanguageName(const QString &name);
