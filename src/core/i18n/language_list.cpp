/*
 * Builds the list of offered language files and maps between that list, the saved setting and the
 * desktop language. listLanguages loads each candidate with LanguageFile::load and keeps only
 * loaded files with the exact Type mark. languageListIndex and languageFileFor then search that
 * list, and desktopLanguage reads the locale variables through the given function.
 */
#include "core/i18n/language_list.h"

#include "core/i18n/language_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

bool LanguageEntry::matchesVersion() const
{
    return progVer == LanguageFile::ProgramVersion;
}

QList<LanguageEntry> listLanguages(const QStringList &folders)
{
    QList<LanguageEntry> out;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        const QFileInfoList files = dir.entryInfoList({ QStringLiteral("*.qmt"), QStringLiteral("*.QMT") },
            QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files) {
            if (file.suffix().compare(QLatin1String("qmt"), Qt::CaseInsensitive) != 0)
                continue;
            const QString key = file.fileName().toCaseFolded();
            // Names are compared case-folded across folders, but a name is marked seen only once
            // its file qualifies, so an earlier file that fails to load or has another Type does
            // not hide a later one.
            if (seen.contains(key))
                continue;
            const LanguageFile f = LanguageFile::load(file.absoluteFilePath());
            // Exact Type, letter case included: a file of another kind is not offered.
            if (f.status() != LanguageFile::Status::Loaded || !f.isLanguageFile())
                continue;
            seen.insert(key);
            out << LanguageEntry { file.fileName(), f.languageName(), f.programVersion() };
        }
    }
    return out;
}

int languageListIndex(const QList<LanguageEntry> &languages, const QString &languageFile)
{
    if (languageFile.isEmpty())
        return 0;
    for (int i = 0; i < languages.size(); ++i) {
        if (languages[i].fileName.compare(languageFile, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

std::optional<QLocale::Language> desktopLanguage(const std::function<QString(const char *name)> &env)
{
    for (const char *name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString value = env(name);
        // An empty variable is skipped, but the first non-empty one decides, even when it names no
        // known language.
        if (value.isEmpty())
            continue;
        // language[_territory][.codeset][@modifier]
        const QString code = value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        if (code == QLatin1String("C") || code == QLatin1String("POSIX"))
            return std::nullopt;
        const QLocale locale(code.section(QLatin1Char('_'), 0, 0));
        if (locale.language() == QLocale::C)
            return std::nullopt;
        return locale.language();
    }
    return std::nullopt;
}

QString languageFileFor(const QList<LanguageEntry> &languages, QLocale::Language language)
{
    for (const LanguageEntry &entry : languages) {
        auto locale = localeOfLanguageName(entry.language);
        if (!locale)
            locale = localeOfLanguageName(QFileInfo(entry.fileName).completeBaseName());
        if (locale && locale->language() == language)
            return entry.fileName;
    }
    return {};
}
