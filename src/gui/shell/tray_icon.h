#pragma once

#include <QObject>

#include <QList>

class ModalHost;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

// The tray icon with its menu. Its enabled state is the tray-enabled flag of
// the modal host: while that is clear, the icon ignores the mouse. Close1 and
// the other items are wired by the notes window.
//
// Without a tray host the icon waits and docks when one appears; after a
// grace time without a host it reports trayMissing, so that the program can
// offer another way in, and trayArrived when a host comes later.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // windowToggles: the notes window's toggles, listed in the menu before
    // "Show Launch Panel".
    TrayIcon(QWidget *menuParent, ModalHost *modalHost, const QList<QAction *> &windowToggles);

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
    QAction *SearchNotes1;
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

    ModalHost *m_modalHost;
    QSystemTrayIcon *m_icon;
    QTimer *m_watch = nullptr;
    bool m_visible = false;
    bool m_reportedMissing = false;
};
