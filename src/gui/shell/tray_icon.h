#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TForm1;

// The tray icon with its menu. Its enabled state is the notes window's
// tray-enabled flag: while that is clear, the icon ignores the mouse.
//
// Without a tray host the icon waits and docks when one appears; after a
// grace time without a host it reports trayMissing, so that the program can
// offer another way in, and trayArrived when a host comes later.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(TForm1 *form);

    bool isVisible() const { return m_visible; }
    void setVisible(bool on);
    QSystemTrayIcon *systemTrayIcon() const { return m_icon; }

    // Starts watching for a tray host (not in tests: they have none).
    void watchForTrayHost(int graceMs);

    // The tray menu, every item in its order.
    QMenu *PopupMenu1;
    QMenu *Language1Menu;
    QAction *Language1, *English1;
    QMenu *Reminders1Menu;
    QAction *Reminders1, *NewReminder1, *Alarms1;
    QMenu *ImportExportTabs1Menu;
    QAction *ImportExportTabs1, *Import1, *Export1;
    QAction *Settings1;
    QAction *Help1, *About1, *Donate1;
    QAction *ShowLaunchPanel1;
    QAction *Close1;

signals:
    // A left click while the tray is enabled.
    void clicked();
    void trayMissing();
    void trayArrived();

private:
    void activated(int reason);

    TForm1 *m_form;
    QSystemTrayIcon *m_icon;
    QTimer *m_watch = nullptr;
    bool m_visible = false;
    bool m_reportedMissing = false;
};
