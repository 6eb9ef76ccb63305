#include "core/settings/notes_window_settings.h"

#include "core/settings/setting_ranges.h"
#include "core/settings/settings_table.h"

namespace {

// Every key of the notes window with its field. The order is the order of
// the writes: keep it, or files that lack keys get them in other places.
// The Preferences keys the close writes go between the two parts.
template <typename Settings, typename Visit> void forEachKeyBeforePreferences(Settings &s, Visit &&visit)
{
    namespace W = SettingKeys::WindowsProps;
    namespace S = SettingKeys::Settings;
    visit(W::Language, s.LanguageFile);
    visit(ReadOnlyKey { W::C1 }, s.C1);
    visit(ReadOnlyKey { W::C2 }, s.C2);
    visit(ReadOnlyKey { W::C3 }, s.C3);
    visit(W::ColorScheme, s.ColorSchemeIndex);
    // The size comes before the place: the place's default centres it.
    visit(W::Width, s.Width);
    visit(W::Height, s.Height);
    visit(W::XPos, s.XPos);
    visit(W::YPos, s.YPos);
    visit(W::StayVisible, s.StayVisible);
    visit(W::AlwaysOnTop, s.AlwaysOnTop);
    visit(W::LockPosition, s.LockPosition);
    visit(W::WordWrap, s.WordWrapOn);
    visit(W::ShowSidePanel, s.ShowSidePanel);
    visit(W::Color, s.EditorColor);
    visit(W::FirstLaunch_100, s.FirstLaunch);
    visit(SettingKeys::EditorFont, s.EditorFont);
    visit(SettingKeys::TabFont, s.TabFont);
}

template <typename Settings, typename Visit> void forEachKeyAfterPreferences(Settings &s, Visit &&visit)
{
    namespace S = SettingKeys::Settings;
    visit(S::Url, s.UrlOn);
    visit(ReadOnlyKey { S::HideScrollbars }, s.HideScrollbars);
    visit(S::VisOnStart, s.VisOnStart);
    visit(S::ShowCompleted, s.ShowCompleted);
    visit(SettingKeys::LaunchPanel::Visible, s.LaunchPanelVisible);
    visit(S::TabStops, s.TabSize);
}

} // namespace

NotesWindowSettings NotesWindowSettings::read(
    const IniFile &ini, const QRect &workArea, const QSize &minimumSize)
{
    NotesWindowSettings s;
    const SettingsTableReader reader(
        ini, workArea, [&s, minimumSize] { return QSize(s.Width, s.Height).expandedTo(minimumSize); });
    forEachKeyBeforePreferences(s, reader);
    forEachKeyAfterPreferences(s, reader);
    s.TabSize = clampTabStops(s.TabSize);
    s.EditorFont.size = clampFontSize(s.EditorFont.size);
    s.TabFont.size = clampFontSize(s.TabFont.size);
    return s;
}

void NotesWindowSettings::write(IniFile &ini, const std::function<void(IniFile &)> &preferencesKeys) const
{
    const SettingsTableWriter writer(ini);
    forEachKeyBeforePreferences(*this, writer);
    if (preferencesKeys)
        preferencesKeys(ini);
    forEachKeyAfterPreferences(*this, writer);
}
