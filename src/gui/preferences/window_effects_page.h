#pragma once

#include "gui/preferences/preferences_page.h"

class QCheckBox;
class QLabel;
class QSlider;

// The "More" page under "Visual Options": opacity and fading, the drop
// shadows, the scroll bars. Without a compositor the opacity and shadow
// controls are greyed out and keep what is stored.
class WindowEffectsPage : public PreferencesPage
{
    Q_OBJECT
public:
    explicit WindowEffectsPage(QWidget *parent = nullptr);

    void load(const PreferencesState &p) override;
    void store(PreferencesState &p) const override;

    // Whether opacity and shadows can be drawn now; asked at every showing.
    void setCapabilities(bool alphaCapable, bool shadowCapable);
    bool hideScrollbars() const;

private:
    // Enabling rule of the opacity box; also runs when the program sets it.
    void updateOpacityControls();

    bool m_alphaCapable = true;
    bool m_shadowCapable = true;
    QCheckBox *m_opacityCheck;
    QSlider *m_opacitySlider;
    QLabel *m_opacityMinLabel, *m_opacityLabel, *m_opacityMaxLabel;
    QCheckBox *m_fadeCheck;
    QCheckBox *m_notesShadowCheck, *m_floatingShadowCheck, *m_launchPanelShadowCheck;
    QCheckBox *m_hideScrollbarsCheck;
};
