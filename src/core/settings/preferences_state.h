#pragma once

#include "core/floating/float_settings.h"
#include "core/settings/shortcut_text.h"
#include "core/shell/hot_spot.h"

#include <QString>

class IniFile;

// The Preferences values other windows read: the notes window's opacity and
// fading, the hot key, the hot spot, the splash, the launch panel's options.
// Read once at start-up through the keys table; the Preferences dialog edits
// this object and other windows read it, never a widget.
struct PreferencesState
{
    bool ShowSplash = true;
    bool AlphaBlend = true;
    bool AlphaFade = true;
    int AlphaValue = 224; // 64..255
    ShortcutValue HotKey = ShortcutBits::Shift | ShortcutBits::Ctrl | 'S';
    bool DropShadow = false;
    bool LPDropShadow = false;
    bool HideSysIcon = false;
    bool AutoStart = true;
    bool HideScrollbars = false;
    bool HotSpotEnabled = false;
    HotSpotEdge HotSpotSide = HotSpotEdge::Left;
    int HotSpotDelay = 0; // 0..3
    // What a triggering reminder does.
    bool ShowReminderWindow = false;
    bool NotifyViaPopup = true;
    bool AutoMinimize = false;
    bool FlashButton = false;
    bool PlaySound = false;
    bool LoopSound = false;
    QString SndFile = QStringLiteral("...");
    bool AutoDeleteExpired = false;
    bool CatchUpMissed = false;
    // What a newly attached floating note looks like ([FloatDefault]).
    FloatDefaults Float;
    // Clipboard capture: on or off, ask or add to ClipNoteName, insert at
    // the beginning or append.
    bool ClipCaptureEnabled = true;
    bool ClipCaptureAsk = true;
    QString ClipNoteName;
    bool ClipCaptureInsertText = false;

    // Every value with its default when the key is missing or unreadable;
    // out-of-range numbers are clamped.
    static PreferencesState read(const IniFile &ini);
    // The keys the close writes back, in their order: AutoStart, ShowSplash,
    // AlphaBlend, AlphaFade, HotKey, HideScrollbars.
    void writeExitKeys(IniFile &ini) const;

    // Fading needs opacity: without alpha blending nothing fades.
    bool fades() const { return AlphaBlend && AlphaFade; }
    // The opacity of the shown notes window.
    int targetOpacity() const { return AlphaBlend ? AlphaValue : 255; }
};

// The hot-spot edge from the four edge keys as the file holds them: they are
// read top, bottom, left, right, and the last one that is on wins (the left
// edge when none is).
HotSpotEdge hotSpotEdgeFromKeys(bool top, bool bottom, bool left, bool right);
