/*
 * Owns the tray icon and its context menu. activated ignores everything while the modal host
 * reports the tray disabled. It turns clicks and double clicks into clicked, and it opens the menu
 * at the pointer on a context request. The menu is built once from translated captions and takes
 * in the caller's window toggle actions. watchForTrayHost polls for a system tray, reports its
 * absence once the grace period runs out, and reports its later arrival.
 */
#include "gui/shell/tray_icon.h"

#include "gui/common/modal_scope.h"
#include "gui/common/translate.h"
#include "gui/shell/app_icon.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

TrayIcon::TrayIcon(QWidget *form, ModalHost *modalHost, const QList<QAction *> &windowToggles)
    : QObject(form)
    , m_modalHost(modalHost)
{
    m_icon = new QSystemTrayIcon(quillmereIcon(), this);
    m_icon->setToolTip(QStringLiteral("Quillmere"));
    connect(m_icon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) { activated(int(reason)); });

    const auto item = [](QMenu *menu, const char *caption, bool enabled = true) {
        QAction *a = menu->addAction(translateCaption(QString::fromLatin1(caption)));
        a->setEnabled(enabled);
        return a;
    };
    // Items of features still to come are there, disabled.
    m_menu = new QMenu(form);
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    m_languageMenu = m_menu->addMenu(translateCaption(QStringLiteral("Language")));
    // The language submenu is hidden, and English is its one checked entry.
    m_languageMenu->menuAction()->setVisible(false);
    m_englishAction = item(m_languageMenu, "English");
    m_englishAction->setCheckable(true);
    m_englishAction->setChecked(true);
    m_remindersMenu = m_menu->addMenu(translateCaption(QStringLiteral("Reminders")));
    m_newReminderAction = item(m_remindersMenu, "Create a new Reminder...", false);
    m_manageRemindersAction = item(m_remindersMenu, "Manage Reminders...", false);
    m_menu->addSeparator();
    m_exchangeMenu = m_menu->addMenu(translateCaption(QStringLiteral("Import/Export Notes")));
    m_importAction = item(m_exchangeMenu, "Import...");
    m_exportAction = item(m_exchangeMenu, "Export...");
    m_searchAction = item(m_menu, "Search all Notes...");
    m_searchAction->setObjectName(QStringLiteral("searchAction"));
    m_menu->addSeparator();
    m_preferencesAction = item(m_menu, "Preferences...", false);
    m_menu->addSeparator();
    m_introductionAction = item(m_menu, "Introduction...", false);
    m_aboutAction = item(m_menu, "About Quillmere...", false);
    m_supportAction = item(m_menu, "Support the development", false);
    m_menu->addSeparator();
    // The caller's own action objects are added, so their checked state and connections stay with
    // the caller.
    m_menu->addActions(windowToggles);
    m_launchPanelAction = item(m_menu, "Show Launch Panel");
    m_launchPanelAction->setCheckable(true);
    m_menu->addSeparator();
    m_closeAction = item(m_menu, "Close");
}

void TrayIcon::setVisible(bool on)
{
    m_visible = on;
    m_icon->setVisible(on);
}

void TrayIcon::activated(int reason)
{
    // While the flag is clear the icon takes no clicks and shows no menu.
    if (m_modalHost && !m_modalHost->trayEnabled())
        return;
    // Every press toggles: a second press soon after the first arrives as a
    // double click.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        emit clicked();
    else if (reason == QSystemTrayIcon::Context)
        m_menu->popup(QCursor::pos());
}

void TrayIcon::watchForTrayHost(int graceMs)
{
    // A second call is ignored while a watcher exists, even a stopped one, so the first grace
    // period stands.
    if (m_watch)
        return;
    m_watch = new QTimer(this);
    m_watch->setInterval(250);
    // The grace deadline starts at this call, not at the first tick: with graceMs 3000, the first
    // tick after 3 s with no tray emits trayMissing.
    const QDeadlineTimer grace(graceMs);
    connect(m_watch, &QTimer::timeout, this, [this, grace] {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            // trayArrived is emitted only after trayMissing was reported; either way the polling
            // stops once a tray exists.
            if (m_reportedMissing)
                emit trayArrived();
            m_watch->stop();
            return;
        }
        if (!m_reportedMissing && grace.hasExpired()) {
            m_reportedMissing = true;
            emit trayMissing();
        }
    });
    m_watch->start();
}
