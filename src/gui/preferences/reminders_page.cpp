/*
 * Builds the Reminders page and moves its controls to and from PreferencesState: pop-ups or the
 * reminder window, with auto-minimize and taskbar flashing nested under the window choice, then
 * sound, loop and auto-delete. load sets the controls and then runs the enabling rules by hand,
 * because setChecked on a control that already has the value emits no toggled. A hidden label
 * holds the full sound path that store writes back, while the file button shows it shortened.
 */
#include "gui/preferences/reminders_page.h"

#include "core/settings/preferences_state.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/preferences/preferences_page.h"
#include "gui/reminders/alert_sound.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Disables and unticks the box together, so a disabled flash box never stores true.
void setCheckedAndClear(QCheckBox *box, bool enabled)
{
    box->setEnabled(enabled);
    if (!enabled)
        box->setChecked(false);
}

} // namespace

RemindersPage::RemindersPage(QWidget *parent)
    : PreferencesPage(parent)
{
    setObjectName(QStringLiteral("remindersPage"));
    auto *group
        = named(new QGroupBox(translatedCaption(" When a Reminder triggers: ")), "reminderAlertGroup");
    m_popupAlertRadio = radio("popupAlertRadio", "Show Reminder using Desktop pop-ups");
    m_alertWindowRadio = radio("alertWindowRadio", "Show Reminder window");
    m_autoMinimizeCheck = checkBox("autoMinimizeCheck", "Auto-minimize window");
    m_flashButtonCheck = checkBox("flashButtonCheck", "Flash button in the Taskbar");
    auto *g = new QGridLayout(group);
    g->addWidget(m_popupAlertRadio, 0, 0, 1, 2);
    g->addWidget(m_alertWindowRadio, 1, 0, 1, 2);
    g->addWidget(m_autoMinimizeCheck, 2, 1);
    g->addWidget(m_flashButtonCheck, 3, 1);
    // Column 0 stays empty as an indent of at least 16 pixels, putting the two boxes under the
    // window radio in column 1.
    g->setColumnMinimumWidth(0, 16);
    m_playSoundCheck = checkBox("playSoundCheck", "Play Sound:");
    m_soundFileButton = named(new QPushButton(QStringLiteral("...")), "soundFileButton");
    m_playSoundButton = named(new QPushButton, "playSoundButton");
    m_playSoundButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_playSoundButton->setToolTip(translatedCaption("Play"));
    m_soundFileLabel = named(new QLabel(QStringLiteral("...")), "soundFileLabel");
    // Never shown, but its fixed 170-pixel width is the width showSoundFile shortens the path to
    // on the button.
    m_soundFileLabel->setFixedWidth(170);
    m_soundFileLabel->setVisible(false);
    m_loopSoundCheck = checkBox("loopSoundCheck", "Loop Sound");
    m_deleteExpiredCheck = checkBox("deleteExpiredCheck", "Automatically delete expired Reminders");
    auto *sound = new QHBoxLayout;
    sound->addWidget(m_playSoundCheck);
    sound->addWidget(m_soundFileButton, 1);
    sound->addWidget(m_playSoundButton);
    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(sound);
    v->addWidget(m_loopSoundCheck);
    v->addWidget(m_soundFileLabel);
    v->addWidget(m_deleteExpiredCheck);
    v->addStretch(1);

    // Runs after every box and radio is laid out, since it connects only the buttons it finds
    // among the page's children at that moment.
    watchClicks();
    // These toggled connections also fire for values the program sets, so the enabling rules
    // follow load too; they emit no changed.
    connect(m_alertWindowRadio, &QRadioButton::toggled, this, &RemindersPage::updateAlertWindowControls);
    connect(m_autoMinimizeCheck, &QCheckBox::toggled, this, &RemindersPage::updateFlashButton);
    connect(m_playSoundCheck, &QCheckBox::toggled, this, &RemindersPage::updateSoundControls);
    connect(m_soundFileButton, &QPushButton::clicked, this, &RemindersPage::chooseSoundFile);
    connect(m_playSoundButton, &QPushButton::clicked, this, &RemindersPage::playSound);
}

void RemindersPage::load(const PreferencesState &p)
{
    m_alertWindowRadio->setChecked(p.ShowReminderWindow);
    m_popupAlertRadio->setChecked(!p.ShowReminderWindow);
    m_autoMinimizeCheck->setChecked(p.AutoMinimize);
    m_flashButtonCheck->setChecked(p.FlashButton);
    // Also unticks flash when auto-minimize is off or disabled, overriding the stored FlashButton.
    updateAlertWindowControls();
    m_playSoundCheck->setChecked(p.PlaySound);
    m_loopSoundCheck->setChecked(p.LoopSound);
    updateSoundControls();
    showSoundFile(p.SndFile);
    m_deleteExpiredCheck->setChecked(p.AutoDeleteExpired);
}

void RemindersPage::store(PreferencesState &p) const
{
    p.ShowReminderWindow = m_alertWindowRadio->isChecked();
    // Written from its own radio; the two radios share one group, so it is the complement of
    // ShowReminderWindow.
    p.NotifyViaPopup = m_popupAlertRadio->isChecked();
    p.AutoMinimize = m_autoMinimizeCheck->isChecked();
    p.FlashButton = m_flashButtonCheck->isChecked();
    p.PlaySound = m_playSoundCheck->isChecked();
    p.LoopSound = m_loopSoundCheck->isChecked();
    // The path comes from the hidden label, not the button, whose text may be shortened.
    p.SndFile = m_soundFileLabel->text();
    p.AutoDeleteExpired = m_deleteExpiredCheck->isChecked();
}

void RemindersPage::stopSound()
{
    if (m_soundPlayed) {
        AlertSound::stop();
        m_soundPlayed = false;
    }
}

void RemindersPage::updateAlertWindowControls()
{
    m_autoMinimizeCheck->setEnabled(m_alertWindowRadio->isChecked());
    updateFlashButton();
}

void RemindersPage::updateFlashButton()
{
    // Flash stays available only while auto-minimize is both enabled and ticked; choosing pop-ups
    // disables auto-minimize and so clears flash.
    setCheckedAndClear(
        m_flashButtonCheck, m_autoMinimizeCheck->isEnabled() && m_autoMinimizeCheck->isChecked());
}

void RemindersPage::updateSoundControls()
{
    const bool on = m_playSoundCheck->isChecked();
    m_soundFileButton->setEnabled(on);
    m_playSoundButton->setEnabled(on);
    m_loopSoundCheck->setEnabled(on);
}

void RemindersPage::showSoundFile(const QString &path)
{
    m_soundFileLabel->setText(path);
    // A long path is cut in its middle to fit the label's width.
    m_soundFileButton->setText(
        m_soundFileButton->fontMetrics().elidedText(path, Qt::ElideMiddle, m_soundFileLabel->width()));
    // The "..." placeholder gets no tooltip.
    m_soundFileButton->setToolTip(path == QLatin1String("...") ? QString() : path);
}

void RemindersPage::chooseSoundFile()
{
    const QString file = Prompts::openFileName(window(), translatedCaption("Play Sound:"), QString(),
        translatedCaption("Sound files") + QStringLiteral(" (*.wav *.mp3)"));
    if (file.isEmpty())
        return;
    // Emitted by hand because choosing a file is no box click; a cancelled file dialog returns
    // before it.
    emit changed();
    showSoundFile(file);
}

void RemindersPage::playSound()
{
    // Once, as a trial; a reminder's alert loops it.
    if (!QFileInfo(m_soundFileLabel->text()).isFile())
        return;
    // Set only once the file exists, so stopSound stops only a sound this page started.
    m_soundPlayed = true;
    AlertSound::play(m_soundFileLabel->text(), false);
}
