#pragma once

#include "core/i18n/language_list.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

class DialogHeader;
class Platform;
class PreferencesHost;
class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class SchemePage;
class GradientPanel;
struct PreferencesState;

// The Preferences dialog. Its controls edit the one live preferences state:
// Apply stores them there, writes them to Settings.ini and has the windows
// that read them take the new values; Cancel drops only what changed since
// the last Apply. Controls the system cannot serve (opacity, shadows without
// a compositor) are greyed out and keep their stored values.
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

    // True once the user chose "Load Icon" and the file was a picture.
    bool hasIconPicture() const { return !m_iconPicture.isNull(); }

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct PreferencesInside;

    void buildPages();
    QWidget *buildGeneralPage();
    QWidget *buildWindowEffectsPage();
    QWidget *buildTrayIconPage();
    QWidget *buildFloatingDefaultsPage();
    QWidget *buildRemindersPage();
    QWidget *buildHotSpotPage();
    QWidget *buildCapturePage();
    QWidget *buildLanguagePage();
    void watchChanges();
    void fitToCaptions();

    // The controls from the state, the state from the controls.
    void loadControls(const PreferencesState &p);
    void storeControls(PreferencesState &p) const;
    void readCapabilities();

    // Enabling rules; each also runs when the program sets its control.
    void updateOpacityControls();
    void updateCustomIconControls();
    void updateAlertWindowControls();
    void updateFlashButton();
    void updateSoundControls();
    void updateHotSpotControls();
    void updateCaptureControls();
    void updateIconPreview();
    void loadIcon();
    void chooseSoundFile();
    void playSound();
    void showSoundFile(const QString &path);
    void showFloatColour();
    void chooseFloatColour();
    void chooseFloatFont();
    void showFontCaption();
    void showFloatPreview();
    void fillClipNotes();
    void showLanguageNote();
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
    bool m_altTabAtShow = false;
    bool m_loading = false;
    bool m_soundPlayed = false;
    QList<LanguageEntry> m_languages;
    int m_languageIndex = 0;
    // The user chose an entry of the language list since the dialog was
    // shown or last applied; until then Apply keeps the language in use.
    bool m_languagePicked = false;
    // The custom icon's picture: loaded from CustomIco.bmp or by "Load Icon".
    QImage m_iconPicture;
    bool m_iconPictureNew = false;
    // The picture as last applied (written or still to be written), which
    // Cancel goes back to.
    QImage m_appliedIconPicture;
    bool m_appliedIconPictureNew = false;
    // The floating defaults being edited: colours and font.
    quint32 m_floatColours[4] = { 0, 0, 0, 0 };
    QFont m_floatFont;
    quint32 m_floatFontColour = 0;
    // The font button's caption, whole; as shown at the last Apply.
    QString m_fontCaption = QStringLiteral("Arial, 8pt");
    QString m_appliedFontCaption = m_fontCaption;

    DialogHeader *m_header;
    QTreeWidget *m_pageTree;
    QStackedWidget *m_pages;
    QPushButton *m_okButton, *m_cancelButton, *m_applyButton, *m_defaultButton; // OK, Cancel, Apply, Default
    // Misc.
    QCheckBox *m_autostartCheck, *m_splashCheck, *m_visibleOnStartupCheck, *m_linkHighlightingCheck,
        *m_hideFromAltTabCheck;
    QSpinBox *m_tabSizeSpin;
    QKeySequenceEdit *m_hotKeyEdit;
    // Visual Options
    SchemePage *m_schemePage;
    // More
    QCheckBox *m_opacityCheck, *m_fadeCheck, *m_notesShadowCheck, *m_floatingShadowCheck,
        *m_launchPanelShadowCheck, *m_hideScrollbarsCheck;
    QSlider *m_opacitySlider;
    QLabel *m_opacityMinLabel, *m_opacityLabel, *m_opacityMaxLabel;
    // Systray Icon
    QCheckBox *m_customIconCheck, *m_transparentIconCheck, *m_hideTrayIconCheck;
    QPushButton *m_loadIconButton;
    QLabel *m_iconPreview;
    // Floating Notes
    QCheckBox *m_floatOnTopCheck, *m_floatAutoHeightCheck, *m_floatHideFromAltTabCheck,
        *m_floatShowTitleCheck, *m_floatLockPositionCheck, *m_floatLinkHighlightingCheck;
    QComboBox *m_floatColourList, *m_floatOpacityList;
    QPushButton *m_floatColourButton, *m_floatFontButton;
    QWidget *m_floatPreviewBorder;
    GradientPanel *m_floatPreviewGradient;
    QLabel *m_floatPreviewTitle, *m_floatPreviewText;
    // Reminders
    QRadioButton *m_popupAlertRadio, *m_alertWindowRadio;
    QCheckBox *m_autoMinimizeCheck, *m_flashButtonCheck, *m_playSoundCheck, *m_loopSoundCheck,
        *m_deleteExpiredCheck;
    QPushButton *m_soundFileButton, *m_playSoundButton;
    QLabel *m_soundFileLabel;
    // Hot Spot
    QCheckBox *m_hotSpotCheck;
    QRadioButton *m_topEdgeRadio, *m_rightEdgeRadio, *m_bottomEdgeRadio, *m_leftEdgeRadio;
    QSlider *m_hotSpotDelaySlider;
    QLabel *m_delayLabel, *m_shortDelayLabel, *m_longDelayLabel;
    // Clipboard Capture
    QCheckBox *m_captureCheck;
    QLabel *m_captureActionLabel;
    QRadioButton *m_captureAskRadio, *m_captureAddRadio, *m_captureAppendRadio, *m_captureInsertRadio;
    QComboBox *m_captureNoteList;
    // Language
    QComboBox *m_languageList;
    QLabel *m_versionNoteLabel, *m_restartNoteLabel; // the version note, the restart note
};
