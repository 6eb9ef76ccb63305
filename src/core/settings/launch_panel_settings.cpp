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

LaunchPanelSettings LaunchPanelSettings::read(const IniFile &ini, QPoint firstPlace, QSize panelSize)
{
    LaunchPanelSettings s;
    // A position's default centres the window in the area given: an area of
    // the panel's own size at the first place is that place.
    const QRect area(firstPlace, panelSize);
    forEachKey(s, SettingsTableReader(ini, area, [panelSize] { return panelSize; }));
    return s;
}

void LaunchPanelSettings::write(IniFile &ini) const
{
    forEachKey(*this, SettingsTableWriter(ini));
}
