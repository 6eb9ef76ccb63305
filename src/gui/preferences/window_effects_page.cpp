/*
 * Edits opacity, fading, drop shadows and scroll bars, under an enabling rule that depends on the
 * opacity box and on two capabilities given by setCapabilities. updateOpacityControls enforces the
 * rule: without a capability a control is greyed and keeps its value, and with opacity off the
 * dependent boxes are cleared. store writes a group back only when its capabilities are there, so
 * otherwise the values already in PreferencesState stay. m_loading is set for the length of load
 * and is read by changedUnlessLoading, which the slider's valueChanged goes through.
 */
#include "gui/preferences/window_effects_page.h"

#include "core/settings/preferences_state.h"
#include "core/settings/setting_ranges.h"
#include "gui/common/translate.h"
#include "gui/preferences/preferences_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Enabled with its dependants' rule; a box greyed for lack of a capability
// keeps what it shows, one the user switched off through its master box is
// cleared.
void enableKeepingOrClearing(QCheckBox *box, bool enabled, bool capable)
{
    // With capable true and enabled false the box is greyed and unticked; with capable false it is
    // greyed and keeps its tick.
    box->setEnabled(enabled && capable);
    if (capable && !enabled)
        box->setChecked(false);
}

} // namespace

WindowEffectsPage::WindowEffectsPage(QWidget *parent)
    : PreferencesPage(parent)
{
    setObjectName(QStringLiteral("windowEffectsPage"));
    m_opacityCheck = checkBox("opacityCheck", "Enable Alphablending (Win2k && Up)");
    auto *alpha = named(new QGroupBox, "opacityGroup");
    m_opacitySlider = named(new QSlider(Qt::Horizontal), "opacitySlider");
    // 64 of 255 is about 25 %, matching the labels at either end.
    m_opacitySlider->setRange(64, 255);
    m_opacityMinLabel = named(new QLabel(translatedCaption("25 %")), "opacityMinLabel");
    m_opacityLabel = named(new QLabel(translatedCaption("Opacity")), "opacityLabel");
    m_opacityMaxLabel = named(new QLabel(translatedCaption("100 %")), "opacityMaxLabel");
    m_fadeCheck = checkBox("fadeCheck", "Fade on Show/Hide");
    // A plain label shows every ampersand: its key has one.
    auto *shadowLabel = named(
        new QLabel(translateText(QStringLiteral("Show Drop Shadow (WinXP & Up) for:"))), "shadowLabel");
    shadowLabel->setWordWrap(true);
    m_notesShadowCheck = checkBox("notesShadowCheck", "Main Window");
    m_floatingShadowCheck = checkBox("floatingShadowCheck", "Floating Notes");
    m_launchPanelShadowCheck = checkBox("launchPanelShadowCheck", "Launch Panel");
    auto *a = new QGridLayout(alpha);
    a->addWidget(m_opacityCheck, 0, 0, 1, 3);
    a->addWidget(m_opacityLabel, 1, 0, 1, 3, Qt::AlignHCenter);
    a->addWidget(m_opacityMinLabel, 2, 0);
    a->addWidget(m_opacitySlider, 2, 1);
    a->addWidget(m_opacityMaxLabel, 2, 2);
    a->addWidget(m_fadeCheck, 3, 0, 1, 3);
    a->addWidget(shadowLabel, 4, 0, 1, 3);
    // One under the other: side by side they do not fit beside the tree.
    auto *shadows = new QVBoxLayout;
    shadows->setContentsMargins(16, 0, 0, 0);
    shadows->addWidget(m_notesShadowCheck);
    shadows->addWidget(m_floatingShadowCheck);
    shadows->addWidget(m_launchPanelShadowCheck);
    a->addLayout(shadows, 5, 0, 1, 3);
    m_hideScrollbarsCheck = checkBox("hideScrollbarsCheck", "Hide Scrollbars in the Main Window");
    auto *v = new QVBoxLayout(this);
    v->addWidget(alpha);
    v->addWidget(m_hideScrollbarsCheck);
    v->addStretch(1);

    watchClicks();
    // valueChanged also fires for the setValue in load, which is why it goes through
    // changedUnlessLoading.
    connect(m_opacitySlider, &QSlider::valueChanged, this, &WindowEffectsPage::changedUnlessLoading);
    // toggled runs the rule on every change of the opacity box, whether by the user or by
    // setChecked.
    connect(m_opacityCheck, &QCheckBox::toggled, this, &WindowEffectsPage::updateOpacityControls);
}

void WindowEffectsPage::setCapabilities(bool alphaCapable, bool shadowCapable)
{
    // The rule runs again at once, so a lost capability greys its controls without waiting for a
    // toggle.
    m_alphaCapable = alphaCapable;
    m_shadowCapable = shadowCapable;
    updateOpacityControls();
}

void WindowEffectsPage::load(const PreferencesState &p)
{
    m_loading = true;
    m_opacityCheck->setChecked(p.AlphaBlend);
    // The rule runs here as well because setChecked emits toggled only on a change; it also
    // enables the slider before its value is set.
    updateOpacityControls();
    m_opacitySlider->setValue(clampAlphaValue(p.AlphaValue));
    // Fading only counts with opacity on.
    m_fadeCheck->setChecked(p.AlphaBlend && p.AlphaFade);
    m_notesShadowCheck->setChecked(p.DropShadow);
    m_floatingShadowCheck->setChecked(p.FloatDropShadow);
    m_launchPanelShadowCheck->setChecked(p.LPDropShadow);
    // Runs again after the shadow boxes are set, so with opacity off and shadows capable they are
    // cleared as the rule requires; the stored values come in unfiltered.
    updateOpacityControls();
    m_hideScrollbarsCheck->setChecked(p.HideScrollbars);
    m_loading = false;
}

void WindowEffectsPage::store(PreferencesState &p) const
{
    // What the system cannot show is greyed out and written back as it was
    // stored: a compositor missing today is no reason to forget the choice.
    if (m_alphaCapable) {
        p.AlphaBlend = m_opacityCheck->isChecked();
        p.AlphaValue = m_opacitySlider->value();
        p.AlphaFade = m_fadeCheck->isChecked();
    }
    // Shadows need both capabilities, as in updateOpacityControls, so what is written matches what
    // was enabled.
    if (m_alphaCapable && m_shadowCapable) {
        p.DropShadow = m_notesShadowCheck->isChecked();
        p.FloatDropShadow = m_floatingShadowCheck->isChecked();
        p.LPDropShadow = m_launchPanelShadowCheck->isChecked();
    }
    // Tied to no capability, so it is always written.
    p.HideScrollbars = m_hideScrollbarsCheck->isChecked();
}

bool WindowEffectsPage::hideScrollbars() const
{
    return m_hideScrollbarsCheck->isChecked();
}

void WindowEffectsPage::updateOpacityControls()
{
    // Read before the box is greyed. A greyed box keeps its tick, so without the alpha capability
    // on may be true while every dependent control stays disabled.
    const bool on = m_opacityCheck->isChecked();
    m_opacityCheck->setEnabled(m_alphaCapable);
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_opacityMinLabel, m_opacityLabel, m_opacityMaxLabel, m_opacitySlider })
        w->setEnabled(on && m_alphaCapable);
    enableKeepingOrClearing(m_fadeCheck, on, m_alphaCapable);
    for (QCheckBox *b : { m_notesShadowCheck, m_floatingShadowCheck, m_launchPanelShadowCheck })
        enableKeepingOrClearing(b, on, m_alphaCapable && m_shadowCapable);
}
