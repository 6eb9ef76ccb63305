/*
 * Scans language folders for .qmt files whose Info section names the language file type. It also
 * maps a stored file name to a list index where 0 stands for an empty or unknown name. Folders are
 * read in the order given, and within a folder files come by name, ignoring case.
 */
#include "core/settings/language_list.h"

#include "core/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

bool LanguageEntry::matchesVersion() const
{
    // Exact match; a file without ProgVer reads 0.
    return progVer == LanguageProgramVersion;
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
            const QString key = file.fileName().toUpper();
            // Names are compared upper-cased, so a file in an earlier folder wins over a
            // same-named one in a later folder.
            if (seen.contains(key))
                continue;
            const IniFile ini(file.absoluteFilePath());
            if (!ini.existedOnDisk())
                continue;
            const QString info = QStringLiteral("Info");
            // Exact, letter case included: a file of another kind is not offered.
            if (ini.readString(info, QStringLiteral("Type")) != QLatin1String(LanguageFileType))
                continue;
            // A file is marked as seen only after the type check, so a rejected file does not hide
            // a valid one of the same name in a later folder.
            seen.insert(key);
            LanguageEntry e;
            e.fileName = file.fileName();
            e.language = ini.readString(info, QStringLiteral("Language"), QStringLiteral("Not specified"));
            e.progVer = ini.readInt(info, QStringLiteral("ProgVer"), 0);
            out << e;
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
