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
    void GeneratePreview();

signals:
    // A change of the user's: the dialog's SettingsChanged.
    void changed();

private:
    void ComboBox2Change();
    void ComboBox3Change();
    void Button4Click();
    void Button5Click();
    void Button10Click();

    SchemeLook m_look;
    QComboBox *ComboBox2; // the schemes
    QComboBox *ComboBox3; // the elements of "Custom"
    QPushButton *Button4, *Button5, *Button10;
    QFrame *Panel3; // the frame: C3
    GradientPanel *GPanel1; // the border gradient: C1 to C2
    GradientPanel *GPanel3; // the side panel's handle
    HighlightShape *HighlightShape1;
    QWidget *Shape1, *Shape2;
    QLabel *Panel5; // the editor
    QWidget *Panel4; // the tab strip
    QLabel *Panel6, *Panel7; // "Selected Tab", "Unselected"
};
