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
// the modal host: while that is clear, the icon ignores the mouse. "Close" and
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

    // The tray menu, and the items the notes window wires.
    QMenu *menu() const { return m_menu; }
    QAction *newReminderAction() const { return m_newReminderAction; }
    QAction *manageRemindersAction() const { return m_manageRemindersAction; }
    QAction *importAction() const { return m_importAction; }
    QAction *exportAction() const { return m_exportAction; }
    QAction *searchAction() const { return m_searchAction; }
    QAction *preferencesAction() const { return m_preferencesAction; }
    QAction *introductionAction() const { return m_introductionAction; }
    QAction *aboutAction() const { return m_aboutAction; }
    QAction *supportAction() const { return m_supportAction; }
    QAction *launchPanelAction() const { return m_launchPanelAction; }
    QAction *closeAction() const { return m_closeAction; }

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

    // The tray menu, every item in its order.
    QMenu *m_menu;
    QMenu *m_languageMenu;
    QAction *m_englishAction;
    QMenu *m_remindersMenu;
    QAction *m_newReminderAction, *m_manageRemindersAction;
    QMenu *m_exchangeMenu;
    QAction *m_importAction, *m_exportAction;
    QAction *m_searchAction;
    QAction *m_preferencesAction;
    QAction *m_introductionAction, *m_aboutAction, *m_supportAction;
    QAction *m_launchPanelAction;
    QAction *m_closeAction;
    bool m_visible = false;
    bool m_reportedMissing = false;
};
