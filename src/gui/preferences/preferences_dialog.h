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
    void FormShow();
    void Apply();
    bool settingsChanged() const { return SettingsChanged; }
    // "Default": asks, then sets the controls; nothing is applied yet.
    void DefaultClick();

    // True once the user chose "Load Icon" and the file was a picture.
    bool hasIconPicture() const { return !m_iconPicture.isNull(); }

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct PreferencesInside;

    void buildPages();
    QWidget *buildPage1();
    QWidget *buildPage3();
    QWidget *buildPage4();
    QWidget *buildPage5();
    QWidget *buildPage6();
    QWidget *buildPage7();
    QWidget *buildPage8();
    QWidget *buildPage9();
    void watchChanges();
    void fitToCaptions();

    // The controls from the state, the state from the controls.
    void loadControls(const PreferencesState &p);
    void storeControls(PreferencesState &p) const;
    void readCapabilities();

    // Enabling rules; each also runs when the program sets its control.
    void CheckBox3Click();
    void CheckBox10Click();
    void RadioButton1Click();
    void CheckBox18Click();
    void CheckBox17Click();
    void CheckBox24Click();
    void CheckBox14Click();
    void updateIconPreview();
    void Button6Click();
    void Button9Click();
    void BitBtn1Click();
    void showSoundFile(const QString &path);
    void ComboBox5Change();
    void cb2Click();
    void Button7Click();
    void showFontCaption();
    void showFloatPreview();
    void fillClipNotes();
    void showLanguageNote();
    void setChanged() { SettingsChanged = true; }
    void FormClose();
    bool writeSettings();

    PreferencesState *m_state;
    PreferencesHost *m_host;
    Platform *m_platform;
    bool AlphaCapable = true;
    bool ShadowCapable = true;
    bool SettingsChanged = false;
    bool ClosedByOK = false;
    bool AltTabAtShow = false;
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

    DialogHeader *Header;
    QTreeWidget *TreeView1;
    QStackedWidget *PageControl1;
    QPushButton *Button1, *Button2, *Button3, *Button8; // OK, Cancel, Apply, Default
    // Page 1
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox8, *CheckBox5, *CheckBox7;
    QSpinBox *Edit1;
    QKeySequenceEdit *HotKey;
    // Page 2
    SchemePage *Schemes;
    // Page 3
    QCheckBox *CheckBox3, *CheckBox6, *CheckBox21, *CheckBox20, *CheckBox22, *CheckBox4;
    QSlider *TrackBar1;
    QLabel *Label4, *Label5, *Label6;
    // Page 4
    QCheckBox *CheckBox10, *CheckBox9, *CheckBox23;
    QPushButton *Button6;
    QLabel *Image1;
    // Page 5
    QCheckBox *CheckBox11, *CheckBox28, *CheckBox13, *CheckBox16, *CheckBox12, *CheckBox15;
    QComboBox *ComboBox5, *ComboBox1;
    QPushButton *cb2, *Button7;
    QWidget *GPanel2;
    GradientPanel *GPanel4;
    QLabel *Panel8, *Label22;
    // Page 6
    QRadioButton *RadioButton2, *RadioButton1;
    QCheckBox *CheckBox18, *CheckBox19, *CheckBox17, *CheckBox26, *CheckBox27;
    QPushButton *Button9, *BitBtn1;
    QLabel *Label9;
    // Page 7
    QCheckBox *CheckBox24;
    QRadioButton *RadioButton3, *RadioButton6, *RadioButton4, *RadioButton5;
    QSlider *TrackBar2;
    QLabel *Label13, *Label14, *Label15;
    // Page 8
    QCheckBox *CheckBox14;
    QLabel *Label16;
    QRadioButton *RadioButton10, *RadioButton7, *RadioButton9, *RadioButton8;
    QComboBox *ComboBox6;
    // Page 9
    QComboBox *ComboBox4;
    QLabel *Label20, *Label21; // the version note, the restart note
};
