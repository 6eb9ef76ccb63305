#pragma once

#include "gui/preferences/preferences_page.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

// The "Hot Spot" page: the screen edge that calls up the notes window, and
// the delay.
class HotSpotPage : public PreferencesPage
{
    Q_OBJECT
public:
    explicit HotSpotPage(QWidget *parent = nullptr);

    void load(const PreferencesState &p) override;
    void store(PreferencesState &p) const override;

private:
    // Enabling rule of the hot spot box; also runs when the program sets it.
    void updateHotSpotControls();

    QCheckBox *m_hotSpotCheck;
    QRadioButton *m_topEdgeRadio, *m_rightEdgeRadio, *m_bottomEdgeRadio, *m_leftEdgeRadio;
    QSlider *m_hotSpotDelaySlider;
    QLabel *m_delayLabel, *m_shortDelayLabel, *m_longDelayLabel;
};
