#pragma once

#include "core/settings/launch_panel_settings.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

class IniFile;
class QLabel;
class GradientPanel;

// The launch panel: a tiny always-on-top bar to park anywhere on the desktop
// as another way in. Its icon toggles the notes window, a right click on the
// icon opens the tray menu, dragging it elsewhere moves it with snapping to
// the work area's edges (and the desktop's right edge).
class LaunchPanel : public QWidget
{
    Q_OBJECT
public:
    // The notes window's colours: frame C3, gradient C1 to C2, labels in the
    // tab font's colour.
    struct Look
    {
        QColor frame, gradientFrom, gradientTo, text;
    };

    // Creation: size, icon, colours, placement from the start-up parse of
    // Settings.ini. The notes window shows it when its "Show Launch Panel" is
    // checked (NotesWindow::setLaunchPanel).
    LaunchPanel(const Look &look, const IniFile &settings);

    void setLook(const Look &look);
    void setIcon(const QIcon &icon);
    // Moves the panel as the snapping rule allows.
    void moveSnapped(QPoint topLeft);
    // Moves the panel wholly onto the nearest screen's work area when part
    // of it is off every screen.
    void keepReachable();
    // Its keys for the close's save: where it stands now, shown or not.
    LaunchPanelSettings settings() const;

    // The labels are sized for their font when the panel is first shown:
    // measuring text loads the fonts, which a start to the tray does not.
    void setVisible(bool visible) override;

    // The icon: a left press toggles the notes window, a right press opens
    // the tray menu.
    QLabel *iconLabel() const { return m_iconLabel; }

signals:
    // A left press on the icon: the notes window is called up or put away.
    void iconClicked();
    // A right press on the icon: the tray menu, at a global position.
    void menuRequested(QPoint globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColours();

    GradientPanel *m_background;
    QLabel *m_iconLabel;
    QWidget *m_divider; // the black line between the icon and the name
    QLabel *m_upperLabel, *m_lowerLabel; // the program's name in two halves
    Look m_look;
    bool m_labelsSized = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
