#pragma once

#include <QObject>

#include <memory>

class Platform;
class QWidget;

// The soft shadow of a borderless window (the notes window, the launch
// panel, a floating note), drawn where a compositing manager runs.
//
// The shadow is a window of its own around the shaded window: transparent
// for the mouse, taking no focus, kept above the shaded window by the window
// manager (it is its transient) and shaped to the margin around it, so that
// it never covers the window it shades. The shaded window keeps the geometry
// it has without a shadow: its stored place, its snapping to the screen's
// edges and its grips are untouched, and a click beside it reaches what lies
// below. Where no compositor runs (asked each time the window is shown),
// nothing is made.
class DropShadow : public QObject
{
    Q_OBJECT
public:
    ~DropShadow() override;

    // Switches the shadow of window on or off at once. The first switch on
    // attaches a DropShadow to the window (a child of it); while it is off
    // and never was on, nothing is made. platform tells whether a compositor
    // runs; without one (null) no shadow is drawn.
    static void apply(QWidget *window, Platform *platform, bool on);
    // The window's DropShadow, or null when it never had one.
    static DropShadow *of(const QWidget *window);

    bool wanted() const { return m_wanted; }
    // The shadow's own window while it is shown with the window; null
    // otherwise (it is made when shown and goes when hidden).
    QWidget *shadowWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class ShadowWindow;

    DropShadow(QWidget *window, Platform *platform);
    void setWanted(bool on);
    // Asks the platform whether a compositor runs now.
    void checkCompositor();
    // Shows, places or drops the shadow to match the window.
    void follow();

    QWidget *m_window;
    Platform *m_platform;
    bool m_wanted = false;
    bool m_compositing = false;
    std::unique_ptr<ShadowWindow> m_shadow;
};
