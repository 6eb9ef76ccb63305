#pragma once

#include "core/capture/capture_choices.h"
#include "core/settings/exchange_settings.h"
#include "core/settings/launch_panel_settings.h"
#include "core/settings/notes_window_settings.h"
#include "core/settings/preferences_state.h"

#include <QString>

#include <functional>
#include <optional>

class IniFile;

// The close's one save of Settings.ini. The file is read as it is on disk
// now, so that keys other windows wrote while the program ran stay; each
// owner writes its keys over it, the notes window's then the launch panel's
// (none without a panel); the file is saved atomically, once.
//
// A file that is there but could not be read is not written over: every key
// but ours would be lost. *error then says "Unable to read <path>"; a failed
// write says "Unable to write to <path>" and leaves the file as it was.
// preferences (when given): the Preferences values the close writes back,
// between the notes window's fonts and its Url key. exchange (when given):
// the export and import keys, last; a program that never exported or
// imported leaves them out. capture (when given): the capture dialog's
// remembered choices, after those; a program whose capture dialog was never
// confirmed leaves them out.
bool saveSettingsFile(const QString &path, const NotesWindowSettings &notes,
    const PreferencesState *preferences, const std::optional<LaunchPanelSettings> &panel,
    QString *error = nullptr, const ExchangeSettings *exchange = nullptr,
    const CaptureChoices *capture = nullptr);

// Writes some keys into Settings.ini as it is on disk now, keeping every
// other key, and saves it atomically. A file that is there but could not be
// read is not written over (NotRead, *error "Unable to read <path>"); a
// failed write leaves the file as it was (NotWritten, with the reason).
enum class SettingsRewrite
{
    Saved,
    NotRead,
    NotWritten
};
SettingsRewrite rewriteSettingsFile(
    const QString &path, const std::function<void(IniFile &)> &writeKeys, QString *error = nullptr);
