#include "floating/float_sections.h"

#include "ini/ini_file.h"
#include "io/atomic_write.h"
#include "text/lines.h"
#include "text/text_codec.h"

namespace {

QByteArray headerLine(const QString &name)
{
    return encodeSystemText(QLatin1Char('[') + name + QLatin1Char(']'));
}

} // namespace

bool RenameFloatSection(
    const QString &ftabsPath, const QString &oldName, const QString &newName, QString *error)
{
    const auto bytes = readWholeFile(ftabsPath);
    if (!bytes)
        return true;
    QList<QByteArray> lines = splitLines(*bytes);
    const QByteArray from = headerLine(oldName);
    const QByteArray to = headerLine(newName);
    for (QByteArray &line : lines) {
        if (line != from)
            continue;
        if (from == to)
            return true;
        line = to;
        return writeFileAtomically(ftabsPath, joinLines(lines), error);
    }
    return true;
}

bool eraseFloatSection(const QString &ftabsPath, const QString &name, QString *error)
{
    IniFile ftabs(ftabsPath);
    if (!ftabs.existedOnDisk())
        return true;
    bool erased = false;
    while (ftabs.eraseSection(name))
        erased = true;
    return !erased || ftabs.save(error);
}
