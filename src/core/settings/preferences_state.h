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
    // Link highlighting in the editor as last applied; the notes window
    // holds the live state (its side-panel toggle) and writes it at exit.
    bool Url = false;
    bool HideFromAltTab = false;
    // The tray icon drawn from CustomIco.bmp, its bottom-left pixel's colour
    // transparent or not.
    bool CustomIcon = false;
    bool IconTransparent = false;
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
    // The opacity list's entry ("100%" = 0 ... "20%" = 8), from which
    // Float.Alpha comes; the shadow (Windows only).
    int FloatLevel = 0;
    bool FloatDropShadow = false;
    // Clipboard capture: on or off, ask or add to ClipNoteName, insert at
    // the beginning or append.
    bool ClipCaptureEnabled = true;
    bool ClipCaptureAsk = true;
    QString ClipNoteName;
    bool ClipCaptureInsertText = false;
    // The Lock dialog's "Lock with a strong key" starts checked.
    bool StrongLock = false;
    // Where the notes are; read at start, so a change takes effect at the
    // next one. The defaults leave it alone: it says where data is, not how
    // the program looks.
    QString NotesFolder;

    // Not a key: Apply put its values in use but could not write them, so
    // the close writes Apply's keys with its own.
    bool ApplyKeysUnsaved = false;

    // Every value with its default when the key is missing or unreadable;
    // out-of-range numbers are clamped.
    static PreferencesState read(const IniFile &ini);
    // The keys the close writes back, in their order: AutoStart, ShowSplash,
    // AlphaBlend, AlphaFade, HotKey, HideScrollbars.
    void writeExitKeys(IniFile &ini) const;
    // The keys Apply writes, in Apply's order: the scheme's three colours
    // (held by the dialog's preview, so given here), then every [Settings],
    // [Hot Spot] and [FloatDefault] key of the dialog.
    void writeApplyKeys(IniFile &ini, ColourValue c1, ColourValue c2, ColourValue c3) const;
    // The "Default" button: the values of its table. What the system cannot
    // show keeps its stored value, as its greyed-out control does: opacity,
    // fading, the opacity value and the floating notes' opacity without
    // canAlpha, the three drop shadows without canShadow. The floating
    // colours and font, the sound file, the icon's transparency and the
    // capture note stay. Note two values that differ from a missing key: the
    // top edge, and links on in floating notes.
    void resetToDefaults(bool canAlpha, bool canShadow);
    // The hot spot's four edge keys, exactly one of them on.
    bool hotSpotEdgeIs(HotSpotEdge edge) const { return HotSpotSide == edge; }

    // Fading needs opacity: without alpha blending nothing fades.
    bool fades() const { return AlphaBlend && AlphaFade; }
    // The opacity of the shown notes window.
    int targetOpacity() const { return AlphaBlend ? AlphaValue : 255; }
};

// The hot-spot edge from the four edge keys as the file holds them: they are
// read top, bottom, left, right, and the last one that is on wins (the left
// edge when none is).
HotSpotEdge hotSpotEdgeFromKeys(bool top, bool bottom, bool left, bool right);
