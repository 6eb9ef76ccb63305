#pragma once

#include <QDialog>

class CapturePage;
class DialogHeader;
class FloatingDefaultsPage;
class GeneralPage;
class HotSpotPage;
class LanguagePage;
class Platform;
class PreferencesHost;
class PreferencesPage;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class RemindersPage;
class SchemePage;
class TrayIconPage;
class WindowEffectsPage;
struct PreferencesState;

// The Preferences dialog. Its controls edit the one live preferences state:
// Apply stores them there, writes them to Settings.ini and has the windows
// that read them take the new values; Cancel drops only what changed since
// the last Apply. Controls the system cannot serve (opacity, shadows without
// a compositor) are greyed out and keep their stored values. Each page of
// the tree is a class of its own; the dialog holds the frame, the buttons
// and the order of loading, storing and applying.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    // state: the program's preferences, read at start-up; the dialog keeps
    // it up to date from now on. platform: whether opacity can be drawn.
    PreferencesDialog(
        PreferencesState *state, PreferencesHost *host, Platform *platform, QWidget *parent = nullptr);
    ~PreferencesDialog() override;

    // Shows the dialog modally; the caller holds the modal scope.
    void showPreferences();
    // The show steps without the modal loop (tests, and showPreferences).
    void prepareToShow();
    void apply();
    bool settingsChanged() const { return m_settingsChanged; }
    // "Default": asks, then sets the controls; nothing is applied yet.
    void resetToDefaults();

    // The program's close: the custom icon's picture that an Apply put in use
    // but could not write is written now (Settings.ini's keys go with the
    // close's own, see ApplyKeysUnsaved). False with *error set when it still
    // cannot be.
    bool saveAppliedIcon(QString *error);

    // True once the user chose "Load Icon" and the file was a picture.
    bool hasIconPicture() const;

protected:
    void done(int result) override;

private:
    void buildPages();
    void addTreeItems();
    void watchChanges();
    void fitToCaptions();

    // The controls from the state, the state from the controls: every page
    // in the tree's order.
    void loadControls(const PreferencesState &p);
    void storeControls(PreferencesState &p) const;
    void readCapabilities();
    void fillClipNotes();
    void setChanged() { m_settingsChanged = true; }
    void finishClose();
    bool writeSettings();

    PreferencesState *m_state;
    PreferencesHost *m_host;
    Platform *m_platform;
    bool m_alphaCapable = true;
    bool m_shadowCapable = true;
    bool m_settingsChanged = false;
    bool m_closedByOk = false;
    // The Alt-Tab box as shown, then as last applied: Apply tells the window
    // only of a change.
    bool m_altTabAtShow = false;

    DialogHeader *m_header;
    QTreeWidget *m_pageTree;
    QStackedWidget *m_pages;
    QPushButton *m_okButton, *m_cancelButton, *m_applyButton, *m_defaultButton;
    GeneralPage *m_generalPage;
    SchemePage *m_schemePage;
    WindowEffectsPage *m_windowEffectsPage;
    TrayIconPage *m_trayIconPage;
    FloatingDefaultsPage *m_floatingDefaultsPage;
    RemindersPage *m_remindersPage;
    HotSpotPage *m_hotSpotPage;
    CapturePage *m_capturePage;
    LanguagePage *m_languagePage;
    // The pages that edit keys of the state, in the tree's order.
    QList<PreferencesPage *> m_statePages;
};
