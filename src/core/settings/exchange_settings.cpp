#include "core/settings/exchange_settings.h"

#include "core/settings/settings_table.h"

namespace {

template <typename Settings, typename Visit> void forEachKey(Settings &s, Visit &&visit)
{
    namespace S = SettingKeys::Settings;
    visit(S::LastQMX, s.LastQMX);
    visit(S::ImportOverwrite, s.ImportOverwrite);
    visit(ReadOnlyKey { S::DataFileKey }, s.DataFileKey);
}

} // namespace

ExchangeSettings ExchangeSettings::read(const IniFile &ini)
{
    ExchangeSettings s;
    forEachKey(s, SettingsTableReader(ini, QRect(), [] { return QSize(); }));
    return s;
}

void ExchangeSettings::write(IniFile &ini) const
{
    forEachKey(*this, SettingsTableWriter(ini));
}

QByteArray ExchangeSettings::dataFileKey() const
{
    // Latin-1: the key is ASCII letters and digits, byte for byte.
    return DataFileKey.isEmpty() ? QByteArray(BuiltInDataFileKey) : DataFileKey.toLatin1();
}
