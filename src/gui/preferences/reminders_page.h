#pragma once

#include "gui/preferences/preferences_page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The "Reminders" page: how a reminder that triggers shows, its sound, and
// deleting expired reminders.
class RemindersPage : public PreferencesPage
{
    Q_OBJECT
public:
    explicit RemindersPage(QWidget *parent = nullptr);

    void load(const PreferencesState &p) override;
    void store(PreferencesState &p) const override;

    // The dialog closes: a sound played as a trial stops.
    void stopSound();

private:
    // Enabling rules; each also runs when the program sets its control.
    void updateAlertWindowControls();
    void updateFlashButton();
    void updateSoundControls();
    void chooseSoundFile();
    void playSound();
    void showSoundFile(const QString &path);

    bool m_soundPlayed = false;
    QRadioButton *m_popupAlertRadio, *m_alertWindowRadio;
    QCheckBox *m_autoMinimizeCheck, *m_flashButtonCheck;
    QCheckBox *m_playSoundCheck;
    QPushButton *m_soundFileButton, *m_playSoundButton;
    // The sound file's whole path; the button shows it shortened.
    QLabel *m_soundFileLabel;
    QCheckBox *m_loopSoundCheck;
    QCheckBox *m_deleteExpiredCheck;
};
