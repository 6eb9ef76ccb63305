/*
 * Builds the hot spot page: an enable box, four edge radios, and a four-step delay slider with its
 * labels. load fills these from PreferencesState with m_loading raised, and store reads them back.
 * updateHotSpotControls greys out everything but the box while it is unticked.
 */
#include "gui/preferences/hot_spot_page.h"

#include "core/settings/preferences_state.h"
#include "core/settings/setting_ranges.h"
#include "gui/common/translate.h"
#include "gui/preferences/preferences_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

HotSpotPage::HotSpotPage(QWidget *parent)
    : PreferencesPage(parent)
{
    setObjectName(QStringLiteral("hotSpotPage"));
    auto *group = named(new QGroupBox, "hotSpotGroup");
    m_hotSpotCheck = checkBox("hotSpotCheck", "Enable Hot Spot");
    m_topEdgeRadio = radio("topEdgeRadio", "Top Edge");
    m_rightEdgeRadio = radio("rightEdgeRadio", "Right Edge");
    m_bottomEdgeRadio = radio("bottomEdgeRadio", "Bottom Edge");
    m_leftEdgeRadio = radio("leftEdgeRadio", "Left Edge");
    m_hotSpotDelaySlider = named(new QSlider(Qt::Horizontal), "hotSpotDelaySlider");
    // The slider has four steps, 0 to 3, with the ends labelled 0.5 sec and 2 sec; store keeps the
    // step number as it is.
    m_hotSpotDelaySlider->setRange(0, 3);
    m_hotSpotDelaySlider->setPageStep(1);
    m_delayLabel = named(new QLabel(translatedCaption("Delay")), "delayLabel");
    m_shortDelayLabel = named(new QLabel(translatedCaption("0.5 sec")), "shortDelayLabel");
    m_longDelayLabel = named(new QLabel(translatedCaption("2 sec")), "longDelayLabel");
    auto *g = new QGridLayout(group);
    // The box spans all three columns; the radios sit in columns 0 and 2, and the slider sits in
    // column 1 between the delay labels.
    g->addWidget(m_hotSpotCheck, 0, 0, 1, 3);
    g->addWidget(m_topEdgeRadio, 1, 0);
    g->addWidget(m_rightEdgeRadio, 1, 2);
    g->addWidget(m_bottomEdgeRadio, 2, 0);
    g->addWidget(m_leftEdgeRadio, 2, 2);
    g->addWidget(m_delayLabel, 3, 0, 1, 3, Qt::AlignHCenter);
    g->addWidget(m_shortDelayLabel, 4, 0);
    g->addWidget(m_hotSpotDelaySlider, 4, 1);
    g->addWidget(m_longDelayLabel, 4, 2);
    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addStretch(1);

    watchClicks();
    // setValue in load fires valueChanged too; the loading flag keeps that from counting as an
    // edit.
    connect(m_hotSpotDelaySlider, &QSlider::valueChanged, this, &HotSpotPage::changedUnlessLoading);
    // toggled follows both clicks and setChecked, so the enabling rule tracks either.
    connect(m_hotSpotCheck, &QCheckBox::toggled, this, &HotSpotPage::updateHotSpotControls);
}

void HotSpotPage::load(const PreferencesState &p)
{
    m_loading = true;
    m_hotSpotCheck->setChecked(p.HotSpotEnabled);
    m_topEdgeRadio->setChecked(p.HotSpotSide == HotSpotEdge::Top);
    m_rightEdgeRadio->setChecked(p.HotSpotSide == HotSpotEdge::Right);
    m_bottomEdgeRadio->setChecked(p.HotSpotSide == HotSpotEdge::Bottom);
    m_leftEdgeRadio->setChecked(p.HotSpotSide == HotSpotEdge::Left);
    // The stored delay passes clampHotSpotDelay before it reaches the slider.
    m_hotSpotDelaySlider->setValue(clampHotSpotDelay(p.HotSpotDelay));
    // This is called directly because setChecked with an unchanged value emits no toggled, which
    // would leave the enabling stale.
    updateHotSpotControls();
    m_loading = false;
}

void HotSpotPage::store(PreferencesState &p) const
{
    p.HotSpotEnabled = m_hotSpotCheck->isChecked();
    // With no radio checked, the chain falls through to Left.
    p.HotSpotSide = m_topEdgeRadio->isChecked() ? HotSpotEdge::Top
        : m_rightEdgeRadio->isChecked()         ? HotSpotEdge::Right
        : m_bottomEdgeRadio->isChecked()        ? HotSpotEdge::Bottom
                                                : HotSpotEdge::Left;
    p.HotSpotDelay = m_hotSpotDelaySlider->value();
}

void HotSpotPage::updateHotSpotControls()
{
    const bool on = m_hotSpotCheck->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> { m_topEdgeRadio, m_rightEdgeRadio, m_bottomEdgeRadio,
             m_leftEdgeRadio, m_hotSpotDelaySlider, m_delayLabel, m_shortDelayLabel, m_longDelayLabel })
        w->setEnabled(on);
}
