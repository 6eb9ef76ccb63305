// The Preferences dialog's side of the notes window: what the dialog shows
// of the window, and Apply's steps on it.
#include "gui/notes_window/notes_window.h"

#include "core/capture/capture_rules.h"
#include "gui/common/colours.h"
#include "gui/common/drop_shadow.h"
#include "gui/common/modal_scope.h"
#include "gui/controls/hot_key.h"
#include "gui/floating/floating_note_window.h"
#include "gui/notes/tab_strip.h"
#include "gui/preferences/custom_icon.h"
#include "gui/preferences/preferences_dialog.h"
#include "gui/shell/app_icon.h"
#include "gui/shell/launch_panel.h"
#include "gui/shell/tray_icon.h"
#include "platform/platform.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSystemTrayIcon>

void NotesWindow::setLivePreferences(PreferencesState *prefs)
{
    m_livePrefs = prefs;
    setPreferences(prefs);
    // Only a custom icon costs a file read at start.
    if (prefs && prefs->CustomIcon)
        applyCustomIcon();
}

PreferencesDialog *NotesWindow::preferencesDialog()
{
    if (!m_preferencesDialog) {
        // Without the program's own state (tests that set none), the dialog
        // edits a copy that this window then reads.
        if (!m_livePrefs) {
            m_ownPrefs = *m_prefs;
            m_livePrefs = &m_ownPrefs;
            setPreferences(m_livePrefs);
        }
        m_preferencesDialog = std::make_unique<PreferencesDialog>(
            m_livePrefs, static_cast<PreferencesHost *>(this), m_platform);
    }
    return m_preferencesDialog.get();
}

void NotesWindow::showPreferences()
{
    PreferencesDialog *dialog = preferencesDialog();
    const ModalScope scope(this);
    dialog->showPreferences();
}

SchemeLook NotesWindow::currentLook() const
{
    SchemeLook look;
    look.c1 = m_gradientStart;
    look.c2 = m_gradientEnd;
    look.c3 = m_frameColor;
    look.editorColor = m_editorColor;
    look.editorFont = fromQFont(m_editorFont, m_editorFontColor);
    look.tabFont = fromQFont(m_tabFont, m_tabFontColor);
    return look;
}

QStringList NotesWindow::clipboardNoteChoices() const
{
    return captureTargets(m_store.noteList(), m_store.notesPath());
}

void NotesWindow::enableHotKey(bool on)
{
    m_hotKey->setEnabled(on);
}

bool NotesWindow::hideForApply()
{
    const bool shown = isVisible();
    if (shown)
        hide();
    return shown;
}

void NotesWindow::applyScheme(int schemeIndex, const SchemeLook &look)
{
    m_schemeIndex = schemeIndex;
    m_gradientStart = look.c1;
    m_gradientEnd = look.c2;
    m_frameColor = look.c3;
    // The font as chosen, styles included: Apply replaces, it does not add.
    m_tabFont = toQFont(look.tabFont, QFont());
    m_tabFontColor = look.tabFont.colour;
    applyColours();
    saveCurrentNote();
    rebuildTabs();
    // The frame colour is the floating notes' border colour: kept by each
    // window, so that its next change and its close keep it too.
    for (FloatingNoteWindow *f : floatingWindows())
        f->setBorderColour(frameColor());
}

void NotesWindow::preferencesApplied()
{
    // Opacity, the hot key, the hot spot, the capture and the drop shadows
    // follow the state.
    setPreferences(m_prefs);
}

void NotesWindow::applyDropShadows()
{
    // Nothing is made for a shadow that is off and never was on.
    DropShadow::apply(this, m_platform, preferences().DropShadow);
    if (m_launchPanel)
        DropShadow::apply(m_launchPanel, m_platform, preferences().LPDropShadow);
    for (FloatingNoteWindow *f : floatingWindows())
        DropShadow::apply(f, m_platform, preferences().FloatDropShadow);
}

void NotesWindow::applyCustomIcon()
{
    QIcon icon;
    if (preferences().CustomIcon) {
        const QString file = QDir(m_programFolder).filePath(QLatin1String(CustomIconFileName));
        // A file that is not a picture leaves the built-in icon.
        if (QFileInfo::exists(file))
            icon = customTrayIcon(loadIconPicture(file), preferences().IconTransparent);
    }
    setTrayIconPicture(icon);
}

void NotesWindow::setTrayIconPicture(const QIcon &icon)
{
    const QIcon shown = icon.isNull() ? quillmereIcon() : icon;
    m_trayIcon->systemTrayIcon()->setIcon(shown);
    if (m_launchPanel)
        m_launchPanel->setIcon(shown);
}

void NotesWindow::applyEditorLook(const SchemeLook &look)
{
    m_editorColor = look.editorColor;
    m_editorFontColor = look.editorFont.colour;
    m_editorFont = toQFont(look.editorFont, QFont());
    applyColours();
    // A to-do list on view takes the new colours and font at once.
    if (m_editor && toDoPanelVisible())
        showToDoList();
    update();
}

void NotesWindow::setTabSize(int pixels)
{
    m_tabSize = pixels;
    setTabStops(pixels);
}

void NotesWindow::setHiddenFromAltTab(bool hidden)
{
    QWindow *w = windowHandle();
    if (w && m_platform)
        m_platform->setToolWindow(w, hidden);
}

void NotesWindow::restoreAfterApply(bool wasShown)
{
    if (!wasShown)
        return;
    setWindowOpacity(preferences().targetOpacity() / 255.0);
    show();
    updateTopmost(true);
}
