#pragma once

#include <functional>

#include "core/settings/settings_keys.h"

#include <QRect>
#include <QSize>
#include <QString>

class IniFile;

// The notes window's keys of Settings.ini, with the window's names for them:
// read at start from the one parse of the file, applied by the window, and
// collected from it again for the close's save.
struct NotesWindowSettings
{
    QString LanguageFile;
    // The scheme's colours and the scroll bars are the Preferences dialog's
    // keys: read here for the window's looks, written only by its Apply.
    ColourValue C1 = SettingKeys::WindowsProps::C1.def;
    ColourValue C2 = SettingKeys::WindowsProps::C2.def;
    ColourValue C3 = SettingKeys::WindowsProps::C3.def;
    int ColorSchemeIndex = SettingKeys::WindowsProps::ColorScheme.def;
    bool ShowSidePanel = SettingKeys::WindowsProps::ShowSidePanel.def;
    int Width = SettingKeys::WindowsProps::Width.def;
    int Height = SettingKeys::WindowsProps::Height.def;
    int XPos = 0;
    int YPos = 0;
    bool StayVisible = SettingKeys::WindowsProps::StayVisible.def;
    bool AlwaysOnTop = SettingKeys::WindowsProps::AlwaysOnTop.def;
    bool LockPosition = SettingKeys::WindowsProps::LockPosition.def;
    bool WordWrapOn = SettingKeys::WindowsProps::WordWrap.def;
    ColourValue EditorColor = SettingKeys::WindowsProps::Color.def;
    bool FirstLaunch = SettingKeys::WindowsProps::FirstLaunch_100.def;
    FontSetting EditorFont = fontDefaults(SettingKeys::EditorFont);
    FontSetting TabFont = fontDefaults(SettingKeys::TabFont);
    bool UrlOn = SettingKeys::Settings::Url.def;
    bool HideScrollbars = SettingKeys::Settings::HideScrollbars.def;
    bool VisOnStart = SettingKeys::Settings::VisOnStart.def;
    bool ShowCompleted = SettingKeys::Settings::ShowCompleted.def;
    // The check of the tray menu's "Show Launch Panel": the notes window
    // shows and hides the panel, also as a stand-in for a missing tray,
    // which is no choice to keep; so the window, not the panel, holds it.
    bool LaunchPanelVisible = SettingKeys::LaunchPanel::Visible.def;
    int TabSize = SettingKeys::Settings::TabStops.def; // 0..90

    // Every value with its default when the key is missing or damaged; the
    // tab size is clamped. The default place centres the window in the work
    // area at its stored size, no smaller than minimumSize, as the window
    // will take it.
    static NotesWindowSettings read(const IniFile &ini, const QRect &workArea, const QSize &minimumSize);
    // The keys the window owns, in the order they have always been written.
    // preferencesKeys: writes the Preferences keys the close saves, in their
    // place between the fonts and Url.
    void write(IniFile &ini, const std::function<void(IniFile &)> &preferencesKeys = {}) const;

    friend bool operator==(const NotesWindowSettings &, const NotesWindowSettings &) = default;
};
