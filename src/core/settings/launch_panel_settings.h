#pragma once

#include <QRect>
#include <QSize>

class IniFile;

// The launch panel's keys of Settings.ini: where it stands. Whether it is
// shown is the notes window's key (see NotesWindowSettings).
struct LaunchPanelSettings
{
    int XPos = 0;
    int YPos = 0;

    // The default place centres a panel of panelSize in the work area.
    static LaunchPanelSettings read(const IniFile &ini, const QRect &workArea, const QSize &panelSize);
    void write(IniFile &ini) const;

    friend bool operator==(const LaunchPanelSettings &, const LaunchPanelSettings &) = default;
};
