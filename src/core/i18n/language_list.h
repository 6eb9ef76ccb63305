#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The language files a user can choose from: the ".qmt" files of the
// Languages folders whose [Info] Type is exactly "Quillmere Language file".
struct LanguageEntry
{
    QString fileName; // without folder: the value of [WindowsProps] Language
    QString language; // [Info] Language, as listed to the user
    int progVer = 0; // [Info] ProgVer
    // Made for this version of the program: no version note is shown.
    bool matchesVersion() const;

    friend bool operator==(const LanguageEntry &, const LanguageEntry &) = default;
};

// The language files of the folders, in order of the folders and, inside
// one, of the file names (the system's listing order is no order). A file
// name found in an earlier folder hides the same name in a later one. Each
// file is read as the translation reads it (UTF-8, UTF-16 with a byte order
// mark, Windows-1252), so that every file that would translate is offered;
// files that cannot be read, hold no [Info] section or another Type are left
// out.
QList<LanguageEntry> listLanguages(const QStringList &folders);

// The position of the chosen file in a list that starts with "English":
// 0 for English (an empty name, or a file that is not listed), else the
// entry's index plus one. File names match without regard to case.
int languageListIndex(const QList<LanguageEntry> &languages, const QString &languageFile);

// The language the desktop session speaks: the first of LC_ALL, LC_MESSAGES
// and LANG that is set, as the C library reads them ("de_DE.UTF-8" is
// German); none for "C", "POSIX" or nothing at all. The environment is read
// through env so that a test can give its own.
std::optional<QLocale::Language> desktopLanguage(const std::function<QString(const char *name)> &env);

// The file of the first listed language that is the given one (its [Info]
// Language named in its own words or in English, else its file name);
// empty when none is.
QString languageFileFor(const QList<LanguageEntry> &languages, QLocale::Language language);
