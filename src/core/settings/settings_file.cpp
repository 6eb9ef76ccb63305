#include "core/settings/settings_file.h"

#include "core/ini/ini_file.h"
#include "core/io/file_messages.h"

#include <QFileInfo>

SettingsRewrite rewriteSettingsFile(
    const QString &path, const std::function<void(IniFile &)> &writeKeys, QString *error)
{
    IniFile ini(path);
    if (!ini.existedOnDisk() && QFileInfo::exists(path)) {
        if (error)
            *error = unableToReadText(path);
        return SettingsRewrite::NotRead;
    }
    writeKeys(ini);
    return ini.save(error) ? SettingsRewrite::Saved : SettingsRewrite::NotWritten;
}

bool saveSettingsFile(const QString &path, const NotesWindowSettings &notes,
    const PreferencesState *preferences, const std::optional<LaunchPanelSettings> &panel, QString *error,
    const ExchangeSettings *exchange, const CaptureChoices *capture)
{
    const auto writeKeys = [&](IniFile &ini) {
        notes.write(ini, [preferences, &notes](IniFile &file) {
            if (!preferences)
                return;
            if (preferences->ApplyKeysUnsaved)
                preferences->writeApplyKeys(file, notes.C1, notes.C2, notes.C3);
            else
                preferences->writeExitKeys(file);
        });
        // The panel's keys come after the window's last, TabStops, which could
        // go either side of them with the same bytes: it goes into [Settings],
        // which the window's earlier keys have made, they go into [LaunchPanel],
        // which its Visible has made, and a write into a section that is there
        // moves no line of another.
        if (panel)
            panel->write(ini);
        if (exchange)
            exchange->write(ini);
        if (capture)
            capture->write(ini);
    };
    return rewriteSettingsFile(path, writeKeys, error) == SettingsRewrite::Saved;
}
