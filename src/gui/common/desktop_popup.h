#pragma once

#include "core/shell/taskbar_edge.h"

#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;

// A small cream window near the taskbar that tells the user something
// without taking the focus: a header (a bold part, then plain text), an
// optional body, a close button and an optional drop-down menu. It fades in
// and out in 20 steps of 10 ms and stays until closed, unless given a time
// to live. Several shown at once are stacked from the corner outwards so
// that none hides another.
class DesktopPopup : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopPopup(QWidget *parent = nullptr);
    ~DesktopPopup() override;

    // The header: bold, then " - " and rest (no dash when rest is empty).
    void setHeader(const QString &bold, const QString &rest);
    void setBody(const QString &text);
    void setMenu(QMenu *menu);
    void setCloseButtonVisible(bool on);
    // Closes itself (fading out) this long after it is shown; 0: never.
    void setTimeToLive(int ms);
    // Whether fading shows (the window system can make windows translucent).
    void setFades(bool on);

    // Shows it in the corner the taskbar edge gives: left → bottom-left,
    // right and bottom → bottom-right, top → top-right; top-right when the
    // edge is unknown. workArea is the screen's area outside the taskbar.
    void popUp(std::optional<TaskBarEdge> edge, const QRect &workArea);
    // Fades out and closes (at once when not fading).
    void dismiss();

    QString headerText() const;
    QString bodyText() const;

signals:
    // The close button was pressed (before the pop-up goes).
    void closeClicked();
    // It is gone, by any way.
    void finished();

protected:
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void fadeStep();
    void restack();

    QLabel *m_header;
    QLabel *m_body;
    QToolButton *m_menuButton;
    QToolButton *m_closeButton;
    QTimer *m_fade;
    QTimer *m_life;
    std::optional<TaskBarEdge> m_edge;
    QRect m_workArea;
    QString m_bold, m_rest;
    int m_step = 0;
    bool m_fadingOut = false;
    bool m_fades = true;
    bool m_finished = false;
};
