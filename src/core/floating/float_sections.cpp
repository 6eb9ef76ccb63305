/*
 * Renames or erases a floating note's section in FTabs.ini through IniFile, and saves only when a
 * line changed.
 */
#include "core/floating/float_sections.h"

#include "core/ini/ini_file.h"

namespace {

QString headerLine(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace

bool renameFloatSection(
    const QString &ftabsPath, const QString &oldName, const QString &newName, QString *error)
{
    if (oldName == newName)
        return true;
    IniFile ftabs(ftabsPath);
    if (!ftabs.existedOnDisk() || !ftabs.replaceLine(headerLine(oldName), headerLine(newName)))
        return true;
    return ftabs.save(error);
}

bool eraseFloatSection(const QString &ftabsPath, const QString &name, QString *error)
{
    IniFile ftabs(ftabsPath);
    if (!ftabs.existedOnDisk())
        return true;
    bool erased = false;
    // Erases again until no copy is left, so duplicate sections all go; the file is saved only
    // when at least one went.
    while (ftabs.eraseSection(name))
        erased = true;
    return !erased || ftabs.save(error);
}
