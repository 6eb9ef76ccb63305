#pragma once

#include <QPoint>
#include <QSize>

class IniFile;

// The launch panel's keys of Settings.ini: where it stands. Whether it is
// shown is the notes window's key (see NotesWindowSettings).
struct LaunchPanelSettings
{
    int XPos = 0;
    int YPos = 0;

    // A coordinate missing or not a number is firstPlace's (see
    // launchPanelFirstPlace).
    static LaunchPanelSettings read(const IniFile &ini, QPoint firstPlace, QSize panelSize);
    void write(IniFile &ini) const;

    friend bool operator==(const LaunchPanelSettings &, const LaunchPanelSettings &) = default;
};
