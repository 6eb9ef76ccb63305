#include "core/settings/launch_panel_settings.h"

#include "core/settings/settings_table.h"

namespace {

template <typename Settings, typename Visit> void forEachKey(Settings &s, Visit &&visit)
{
    namespace L = SettingKeys::LaunchPanel;
    visit(L::XPos, s.XPos);
    visit(L::YPos, s.YPos);
}

} // namespace

LaunchPanelSettings LaunchPanelSettings::read(
    const IniFile &ini, const QRect &workArea, const QSize &panelSize)
{
    LaunchPanelSettings s;
    forEachKey(s, SettingsTableReader(ini, workArea, [panelSize] { return panelSize; }));
    return s;
}

void LaunchPanelSettings::write(IniFile &ini) const
{
    forEachKey(*this, SettingsTableWriter(ini));
}
