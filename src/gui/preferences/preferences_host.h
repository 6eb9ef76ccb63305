#pragma once

#include "core/settings/colour_schemes.h"

#include <QIcon>
#include <QString>
#include <QStringList>

// What the Preferences dialog needs of the windows whose settings it edits:
// what they show now (read each time the dialog is shown) and Apply's steps,
// which the dialog calls in their order. The notes window implements it; the
// dialog never sees that window's class.
class PreferencesHost
{
public:
    // --- read when the dialog is shown
    virtual QString preferencesFolder() const = 0; // the program folder
    virtual SchemeLook currentLook() const = 0;
    virtual int currentSchemeIndex() const = 0;
    virtual bool linkHighlightingOn() const = 0;
    virtual int currentTabSize() const = 0;
    virtual bool visibleOnStartup() const = 0;
    virtual QString chosenLanguageFile() const = 0;
    // The notes captured text may be added to, in list order.
    virtual QStringList clipboardNoteChoices() const = 0;
    // The global hot key is off while the dialog is open.
    virtual void enableHotKey(bool on) = 0;

    // --- Apply, in this order
    // The notes window is put away while the settings change; true when it
    // was shown.
    virtual bool hideForApply() = 0;
    // The scheme's colours and the tab font on the window, its tab strip,
    // the launch panel and the open floating notes; the current note is
    // saved and the tabs rebuilt.
    virtual void applyScheme(int schemeIndex, const SchemeLook &look) = 0;
    // The preferences state changed: opacity, hot key, hot spot, capture,
    // drop shadows.
    virtual void preferencesApplied() = 0;
    virtual void setLinkHighlighting(bool on) = 0;
    virtual void setVisibleOnStartup(bool on) = 0;
    // A null icon: the built-in one.
    virtual void setTrayIconPicture(const QIcon &icon) = 0;
    // The editor's colour and font, the selected tab, the locked-note notice.
    virtual void applyEditorLook(const SchemeLook &look) = 0;
    virtual void applyHideScrollbars(bool hide) = 0;
    virtual void setTabSize(int pixels) = 0;
    virtual void setHiddenFromAltTab(bool hidden) = 0;
    virtual void applyTrayIconVisibility() = 0;
    // Takes effect at the next start.
    virtual void setLanguageFile(const QString &fileName) = 0;
    virtual void restoreAfterApply(bool wasShown) = 0;

protected:
    ~PreferencesHost() = default;
};
