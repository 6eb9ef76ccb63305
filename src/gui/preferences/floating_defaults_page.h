#pragma once

#include "gui/preferences/preferences_page.h"

#include <QFont>

class GradientPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The "Floating Notes" page: what a note floated from now on starts with,
// its colours and font shown on a small preview of a floating note.
class FloatingDefaultsPage : public PreferencesPage
{
    Q_OBJECT
public:
    explicit FloatingDefaultsPage(QWidget *parent = nullptr);

    void load(const PreferencesState &p) override;
    void store(PreferencesState &p) const override;

    // Without a compositor the opacity list is greyed out and keeps what is
    // stored.
    void setOpacityCapable(bool capable);
    // The colour list at its first entry, as at every showing.
    void showFirstColour();
    // Applied: Cancel goes back to this font caption from now on.
    void commitApplied();
    void revertToApplied();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFloatColour();
    void chooseFloatColour();
    void chooseFloatFont();
    void showFontCaption();
    void showFloatPreview();

    bool m_opacityCapable = true;
    // The colours and font being edited.
    quint32 m_floatColours[4] = { 0, 0, 0, 0 };
    QFont m_floatFont;
    quint32 m_floatFontColour = 0;
    // The font button's caption, whole; as shown at the last Apply.
    QString m_fontCaption = QStringLiteral("Arial, 8pt");
    QString m_appliedFontCaption = m_fontCaption;

    QCheckBox *m_floatOnTopCheck, *m_floatAutoHeightCheck, *m_floatHideFromAltTabCheck;
    QCheckBox *m_floatShowTitleCheck, *m_floatLockPositionCheck, *m_floatLinkHighlightingCheck;
    QComboBox *m_floatColourList;
    QPushButton *m_floatColourButton;
    QPushButton *m_floatFontButton;
    QWidget *m_floatPreviewBorder;
    GradientPanel *m_floatPreviewGradient;
    QLabel *m_floatPreviewTitle, *m_floatPreviewText;
    QComboBox *m_floatOpacityList;
};
