#pragma once

#include "core/settings/colour_schemes.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class GradientPanel;
class HighlightShape;

// The Visual Options page: the scheme list, the "Custom" element list with
// its colour and font buttons, and a small preview of the notes window made
// of the page's own widgets. The look the preview shows is the value being
// edited; Apply takes it from look().
class SchemePage : public QWidget
{
    Q_OBJECT
public:
    explicit SchemePage(QWidget *parent = nullptr);

    // The dialog is shown: the scheme list at the window's scheme, then the
    // preview from the window's actual look.
    void showLook(int schemeIndex, const SchemeLook &look);
    const SchemeLook &look() const { return m_look; }
    int schemeIndex() const;
    // "Default": back to Sand, as a choice in the list.
    void chooseScheme(int index);

    // Lays out and colours the preview from the look it holds.
    void updatePreview();

signals:
    // A change of the user's: the dialog marks its settings changed.
    void changed();

private:
    void applySchemeChoice();
    void updateElementButtons();
    void chooseColour1();
    void chooseColour2();
    void chooseFont();

    SchemeLook m_look;
    QComboBox *m_schemeList; // the schemes
    QComboBox *m_elementList; // the elements of "Custom"
    QPushButton *m_colour1Button, *m_colour2Button, *m_fontButton;
    QFrame *m_previewFrame; // the frame: C3
    GradientPanel *m_previewGradient; // the border gradient: C1 to C2
    GradientPanel *m_previewSidePanel; // the side panel's handle
    HighlightShape *m_previewToggle;
    QWidget *m_previewEditorFrame, *m_previewDivider;
    QLabel *m_previewEditor; // the editor
    QWidget *m_previewTabStrip; // the tab strip
    QLabel *m_previewSelectedTab, *m_previewUnselectedTab; // "Selected Tab", "Unselected"
};
