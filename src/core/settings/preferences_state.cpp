/*
 * Carries the Preferences dialog's keys between Settings.ini and PreferencesState. read() loads
 * every key and clamps some of them. writeExitKeys() writes the subset the close saves.
 * writeApplyKeys() writes the scheme colours, then that same subset, then the rest. The hot-spot
 * edge is one enum in memory but four boolean keys in the file. resetToDefaults() sets most fields
 * back to fixed values without touching the file.
 */
#include "core/settings/preferences_state.h"

#include "core/settings/setting_ranges.h"
#include "core/settings/settings_keys.h"

// When several flags are set, the last of top, bottom, left and right wins; with none set the edge
// is Left. Example: top and right both true gives Right.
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
    // AlphaValue, HotSpotDelay and the float font size pass through their clamps, so out-of-range
    // file values are pulled into range rather than rejected.
    p.AlphaValue = clampAlphaValue(readSetting(ini, S::AlphaValue));
    p.HotKey = readSetting(ini, S::HotKey);
    p.DropShadow = readSetting(ini, S::DropShadow);
    p.LPDropShadow = readSetting(ini, S::LPDropShadow);
    p.HideSysIcon = readSetting(ini, S::HideSysIcon);
    p.AutoStart = readSetting(ini, S::AutoStart);
    p.HideScrollbars = readSetting(ini, S::HideScrollbars);
    p.Url = readSetting(ini, S::Url);
    p.HideFromAltTab = readSetting(ini, S::HideFromAltTab);
    p.CustomIcon = readSetting(ini, S::CustomIcon);
    p.IconTransparent = readSetting(ini, S::IconTransparent);
    p.HotSpotEnabled = readSetting(ini, H::Enabled);
    // All four keys are read before the edge is chosen, so the default of any missing key takes
    // part in the choice.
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
    // The list has nine entries; anything else shows "100%", as opaque as
    // the level it stands for.
    const int level = readSetting(ini, F::TLevel);
    p.FloatLevel = level >= 0 && level <= 8 ? level : 0;
    f.Alpha = floatAlphaForLevel(level);
    // Only the four FontStyle bits are kept; any higher bits in the file are dropped.
    p.Float.FStyle = readSetting(ini, F::FStyle) & 0x0F;
    p.FloatDropShadow = readSetting(ini, F::DropShadow);
    f.BackColor1 = readSetting(ini, F::BackColor1);
    f.BackColor2 = readSetting(ini, F::BackColor2);
    f.TitleColor = readSetting(ini, F::TitleColor);
    f.BorderColor = readSetting(ini, F::BorderColor);
    // Stored as a plain number; the low three bytes are the colour.
    f.FColor = ColourValue(readSetting(ini, F::FColor)) & 0x00FFFFFFu;
    f.FName = readSetting(ini, F::FName);
    f.FSize = clampFontSize(readSetting(ini, F::FSize));
    // ClipNoteName is filled from the ClipCapture_Note key; the field and the key are named
    // differently.
    p.ClipCaptureEnabled = readSetting(ini, S::ClipCapture_Enabled);
    p.ClipCaptureAsk = readSetting(ini, S::ClipCapture_Ask);
    p.ClipNoteName = readSetting(ini, S::ClipCapture_Note);
    p.ClipCaptureInsertText = readSetting(ini, S::ClipCapture_InsertText);
    p.StrongLock = readSetting(ini, S::StrongLock);
    p.NotesFolder = readSetting(ini, S::NotesFolder);
    return p;
}

// These six keys are also written inside writeApplyKeys, in this same order, so the close and
// Apply lay them down alike.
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

void PreferencesState::writeApplyKeys(IniFile &ini, ColourValue c1, ColourValue c2, ColourValue c3) const
{
    namespace W = SettingKeys::WindowsProps;
    namespace S = SettingKeys::Settings;
    namespace H = SettingKeys::HotSpot;
    namespace F = SettingKeys::FloatDefault;
    // The scheme colours are passed in by the caller; read() loads none of them.
    writeSetting(ini, W::C1, c1);
    writeSetting(ini, W::C2, c2);
    writeSetting(ini, W::C3, c3);
    // Then the close's keys, in the close's order.
    writeExitKeys(ini);
    writeSetting(ini, S::Url, Url);
    writeSetting(ini, S::AlphaValue, AlphaValue);
    writeSetting(ini, S::HideFromAltTab, HideFromAltTab);
    writeSetting(ini, S::CustomIcon, CustomIcon);
    writeSetting(ini, S::IconTransparent, IconTransparent);
    writeSetting(ini, S::ShowReminderWindow, ShowReminderWindow);
    writeSetting(ini, S::AutoMinimize, AutoMinimize);
    writeSetting(ini, S::FlashButton, FlashButton);
    writeSetting(ini, S::NotifyViaPopup, NotifyViaPopup);
    writeSetting(ini, S::AutoDeleteExpired, AutoDeleteExpired);
    writeSetting(ini, S::PlaySound, PlaySound);
    writeSetting(ini, S::LoopSound, LoopSound);
    writeSetting(ini, S::SndFile, SndFile);
    writeSetting(ini, S::DropShadow, DropShadow);
    writeSetting(ini, S::LPDropShadow, LPDropShadow);
    writeSetting(ini, S::HideSysIcon, HideSysIcon);
    writeSetting(ini, H::Enabled, HotSpotEnabled);
    // Exactly one of the four edge keys is written true, so reading them back with
    // hotSpotEdgeFromKeys gives the same edge.
    writeSetting(ini, H::Top, HotSpotSide == HotSpotEdge::Top);
    writeSetting(ini, H::Bottom, HotSpotSide == HotSpotEdge::Bottom);
    writeSetting(ini, H::Left, HotSpotSide == HotSpotEdge::Left);
    writeSetting(ini, H::Right, HotSpotSide == HotSpotEdge::Right);
    writeSetting(ini, H::Delay, HotSpotDelay);
    writeSetting(ini, S::ClipCapture_Enabled, ClipCaptureEnabled);
    writeSetting(ini, S::ClipCapture_Ask, ClipCaptureAsk);
    writeSetting(ini, S::ClipCapture_InsertText, ClipCaptureInsertText);
    writeSetting(ini, S::ClipCapture_Note, ClipNoteName);
    const FloatDefaults &f = Float;
    writeSetting(ini, F::AlwaysOnTop, f.AlwaysOnTop);
    writeSetting(ini, F::ShowTitle, f.ShowTitle);
    writeSetting(ini, F::AutoHeight, f.AutoHeight);
    writeSetting(ini, F::HideFromAltTab, f.HideFromAltTab);
    writeSetting(ini, F::LockPosition, f.LockPosition);
    writeSetting(ini, F::URL, f.Url);
    writeSetting(ini, F::DropShadow, FloatDropShadow);
    // The level is stored, not Float.Alpha; read() derives the alpha from the level again.
    writeSetting(ini, F::TLevel, FloatLevel);
    writeSetting(ini, F::BackColor1, f.BackColor1);
    writeSetting(ini, F::BackColor2, f.BackColor2);
    writeSetting(ini, F::TitleColor, f.TitleColor);
    writeSetting(ini, F::BorderColor, f.BorderColor);
    writeSetting(ini, F::FName, f.FName);
    // FColor is stored as a plain number and written through int; read() masks it back to its
    // three low bytes.
    writeSetting(ini, F::FColor, int(f.FColor));
    writeSetting(ini, F::FSize, f.FSize);
    writeSetting(ini, F::FStyle, Float.FStyle);
    writeSetting(ini, S::StrongLock, StrongLock);
    writeSetting(ini, S::NotesFolder, NotesFolder);
}

// Fields it leaves unchanged include the sound file, the notes folder, the clip note name and
// insert-text choice, the icon transparency, catch-up of missed reminders, and the float colours,
// font name, size, colour and style.
void PreferencesState::resetToDefaults(bool canAlpha, bool canShadow)
{
    Url = false;
    HideScrollbars = false;
    // Alpha fields are reset only when canAlpha is set, and shadow fields only when canShadow is
    // set; otherwise they keep their current values.
    if (canAlpha) {
        AlphaBlend = true;
        AlphaFade = true;
        AlphaValue = 224;
        FloatLevel = 0;
        // Level 0 and its alpha are set together so the two stay consistent.
        Float.Alpha = floatAlphaForLevel(0);
    }
    if (canShadow) {
        DropShadow = false;
        FloatDropShadow = false;
        LPDropShadow = false;
    }
    AutoStart = true;
    ShowSplash = true;
    HideFromAltTab = false;
    CustomIcon = false;
    // The hot key takes its key-table default rather than a literal.
    HotKey = SettingKeys::Settings::HotKey.def;
    Float.AlwaysOnTop = true;
    Float.ShowTitle = true;
    Float.HideFromAltTab = true;
    Float.Url = true;
    Float.AutoHeight = false;
    Float.LockPosition = false;
    ShowReminderWindow = false;
    NotifyViaPopup = true;
    AutoMinimize = false;
    FlashButton = false;
    AutoDeleteExpired = false;
    PlaySound = false;
    LoopSound = false;
    HideSysIcon = false;
    HotSpotEnabled = false;
    // The reset edge is Top, while hotSpotEdgeFromKeys falls back to Left when no key is set.
    HotSpotSide = HotSpotEdge::Top;
    HotSpotDelay = 0;
    ClipCaptureEnabled = true;
    ClipCaptureAsk = true;
    StrongLock = false;
}
