#pragma once

#include "settings/launch_panel_settings.h"

#include <QPoint>
#include <QWidget>

class IniFile;
class QLabel;
class TForm1;
class TGPanel;

// The launch panel: a tiny always-on-top bar to park anywhere on the desktop
// as another way in. Its icon toggles the notes window, a right click on the
// icon opens the tray menu, dragging it elsewhere moves it with snapping to
// the work area's edges (and the desktop's right edge).
class TForm14 : public QWidget
{
    Q_OBJECT
public:
    // Creation: size, icon, colours from the notes window, placement from
    // the start-up parse of Settings.ini. The notes window shows it when
    // its "Show Launch Panel" is checked (TForm1::setLaunchPanel).
    TForm14(TForm1 *main, const IniFile &settings);

    // Colours of the notes window: frame C3, gradient C1 to C2, labels in the
    // tab font's colour.
    void applyColours();
    void setIcon(const QIcon &icon);
    // Moves the panel as the snapping rule allows.
    void moveSnapped(QPoint topLeft);
    // Its keys for the close's save: where it stands now, shown or not.
    LaunchPanelSettings settings() const;

    TGPanel *GPanel1;
    QLabel *Image1;
    QWidget *Shape1;
    QLabel *Label1;
    QLabel *Label2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 *m_main;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
