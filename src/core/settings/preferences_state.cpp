#include "core/settings/preferences_state.h"

#include "core/settings/setting_ranges.h"
#include "core/settings/settings_keys.h"

HotSpotEdge hotSpotEdgeFromKeys(bool top, bool bottom, bool left, bool right)
{
    HotSpotEdge edge = HotSpotEdge::Left;
    if (top)
        edge = HotSpotEdge::Top;
    if (bottom)
        edge = HotSpotEdge::Bottom;
    if (left)
        edge = HotSpotEdge::Left;
    if (right)
        edge = HotSpotEdge::Right;
    return edge;
}

PreferencesState PreferencesState::read(const IniFile &ini)
{
    namespace S = SettingKeys::Settings;
    namespace H = SettingKeys::HotSpot;
    PreferencesState p;
    p.ShowSplash = readSetting(ini, S::ShowSplash);
    p.AlphaBlend = readSetting(ini, S::AlphaBlend);
    p.AlphaFade = readSetting(ini, S::AlphaFade);
    p.AlphaValue = clampAlphaValue(readSetting(ini, S::AlphaValue));
    p.HotKey = readSetting(ini, S::HotKey);
    p.DropShadow = readSetting(ini, S::DropShadow);
    p.LPDropShadow = readSetting(ini, S::LPDropShadow);
    p.HideSysIcon = readSetting(ini, S::HideSysIcon);
    p.AutoStart = readSetting(ini, S::AutoStart);
    p.HideScrollbars = readSetting(ini, S::HideScrollbars);
    p.HotSpotEnabled = readSetting(ini, H::Enabled);
    p.HotSpotSide = hotSpotEdgeFromKeys(readSetting(ini, H::Top), readSetting(ini, H::Bottom),
        readSetting(ini, H::Left), readSetting(ini, H::Right));
    p.HotSpotDelay = clampHotSpotDelay(readSetting(ini, H::Delay));
    p.ShowReminderWindow = readSetting(ini, S::ShowReminderWindow);
    p.NotifyViaPopup = readSetting(ini, S::NotifyViaPopup);
    p.AutoMinimize = readSetting(ini, S::AutoMinimize);
    p.FlashButton = readSetting(ini, S::FlashButton);
    p.PlaySound = readSetting(ini, S::PlaySound);
    p.LoopSound = readSetting(ini, S::LoopSound);
    p.SndFile = readSetting(ini, S::SndFile);
    p.AutoDeleteExpired = readSetting(ini, S::AutoDeleteExpired);
    p.CatchUpMissed = readSetting(ini, S::CatchUpMissed);
    namespace F = SettingKeys::FloatDefault;
    FloatDefaults &f = p.Float;
    f.AlwaysOnTop = readSetting(ini, F::AlwaysOnTop);
    f.AutoHeight = readSetting(ini, F::AutoHeight);
    f.LockPosition = readSetting(ini, F::LockPosition);
    f.HideFromAltTab = readSetting(ini, F::HideFromAltTab);
    f.ShowTitle = readSetting(ini, F::ShowTitle);
    f.Url = readSetting(ini, F::URL);
    f.Alpha = floatAlphaForLevel(readSetting(ini, F::TLevel));
    f.BackColor1 = readSetting(ini, F::BackColor1);
    f.BackColor2 = readSetting(ini, F::BackColor2);
    f.TitleColor = readSetting(ini, F::TitleColor);
    f.BorderColor = readSetting(ini, F::BorderColor);
    // Stored as a plain number; the low three bytes are the colour.
    f.FColor = ColourValue(readSetting(ini, F::FColor)) & 0x00FFFFFFu;
    f.FName = readSetting(ini, F::FName);
    f.FSize = clampFontSize(readSetting(ini, F::FSize));
    p.ClipCaptureEnabled = readSetting(ini, S::ClipCapture_Enabled);
    p.ClipCaptureAsk = readSetting(ini, S::ClipCapture_Ask);
    p.ClipNoteName = readSetting(ini, S::ClipCapture_Note);
    p.ClipCaptureInsertText = readSetting(ini, S::ClipCapture_InsertText);
    return p;
}

void PreferencesState::writeExitKeys(IniFile &ini) const
{
    namespace S = SettingKeys::Settings;
    writeSetting(ini, S::AutoStart, AutoStart);
    writeSetting(ini, S::ShowSplash, ShowSplash);
    writeSetting(ini, S::AlphaBlend, AlphaBlend);
    writeSetting(ini, S::AlphaFade, AlphaFade);
    writeSetting(ini, S::HotKey, HotKey);
    writeSetting(ini, S::HideScrollbars, HideScrollbars);
}
