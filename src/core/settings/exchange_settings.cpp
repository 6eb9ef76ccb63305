/*
 * Reads and writes the export and import keys through one shared key list, forEachKey, which
 * SettingsTableReader and SettingsTableWriter walk in turn. It also vets the stored data-file key
 * before use and falls back to the built-in key.
 */
#include "core/settings/exchange_settings.h"

#include "core/settings/settings_table.h"

namespace {

template <typename Settings, typename Visit> void forEachKey(Settings &s, Visit &&visit)
{
    namespace S = SettingKeys::Settings;
    visit(S::LastQMX, s.LastQMX);
    visit(S::ImportOverwrite, s.ImportOverwrite);
    // Wrapped in ReadOnlyKey so the same list serves read() while write() leaves the key alone.
    visit(ReadOnlyKey { S::DataFileKey }, s.DataFileKey);
}

} // namespace

ExchangeSettings ExchangeSettings::read(const IniFile &ini)
{
    ExchangeSettings s;
    // None of these keys is a position, so the area and size given are empty.
    forEachKey(s, SettingsTableReader(ini, QRect(), [] { return QSize(); }));
    return s;
}

void ExchangeSettings::write(IniFile &ini) const
{
    forEachKey(*this, SettingsTableWriter(ini));
}

void ExchangeSettings::writeAfterExport(IniFile &ini) const
{
    const SettingsTableWriter writer(ini);
    writer(SettingKeys::Settings::LastQMX, LastQMX);
}

void ExchangeSettings::writeAfterImport(IniFile &ini) const
{
    const SettingsTableWriter writer(ini);
    writer(SettingKeys::Settings::ImportOverwrite, ImportOverwrite);
    writer(SettingKeys::Settings::LastQMX, LastQMX);
}

bool ExchangeSettings::isValidDataFileKey(const QString &key)
{
    // The required length is the built-in key's length: its sizeof minus the terminating NUL.
    if (key.size() != qsizetype(sizeof(BuiltInDataFileKey) - 1))
        return false;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        // Only ASCII ranges pass; a non-ASCII letter such as 'é' fails.
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')))
            return false;
    }
    return true;
}

QByteArray ExchangeSettings::dataFileKey() const
{
    // Latin-1: the key is ASCII letters and digits, byte for byte. Any other
    // text would scramble with the wrong length or bytes of its encoding.
    return isValidDataFileKey(DataFileKey) ? DataFileKey.toLatin1() : QByteArray(BuiltInDataFileKey);
}

QString ExchangeSettings::dataFileKeyProblem() const
{
    if (DataFileKey.isEmpty() || isValidDataFileKey(DataFileKey))
        return QString();
    return QStringLiteral("the DataFileKey setting is not 29 ASCII letters and digits; "
                          "data files are written and read with the built-in key.");
}
