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
        QAction *a = menu->addAction(TranslateStr(QString::fromLatin1(caption)));
        a->setEnabled(enabled);
        return a;
    };
    // Items of features still to come are there, disabled.
    PopupMenu1 = new QMenu(form);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Language1Menu = PopupMenu1->addMenu(TranslateStr(QStringLiteral("Language")));
    Language1 = Language1Menu->menuAction();
    Language1->setVisible(false);
    English1 = item(Language1Menu, "English");
    English1->setCheckable(true);
    English1->setChecked(true);
    Reminders1Menu = PopupMenu1->addMenu(TranslateStr(QStringLiteral("Reminders")));
    Reminders1 = Reminders1Menu->menuAction();
    NewReminder1 = item(Reminders1Menu, "Create a new Reminder...", false);
    Alarms1 = item(Reminders1Menu, "Manage Reminders...", false);
    PopupMenu1->addSeparator();
    ImportExportTabs1Menu = PopupMenu1->addMenu(TranslateStr(QStringLiteral("Import/Export Notes")));
    ImportExportTabs1 = ImportExportTabs1Menu->menuAction();
    Import1 = item(ImportExportTabs1Menu, "Import...");
    Export1 = item(ImportExportTabs1Menu, "Export...");
    SearchNotes1 = item(PopupMenu1, "Search all Notes...");
    SearchNotes1->setObjectName(QStringLiteral("SearchNotes1"));
    PopupMenu1->addSeparator();
    Settings1 = item(PopupMenu1, "Preferences...", false);
    PopupMenu1->addSeparator();
    Help1 = item(PopupMenu1, "Introduction...", false);
    About1 = item(PopupMenu1, "About Quillmere...", false);
    Donate1 = item(PopupMenu1, "Support the development", false);
    PopupMenu1->addSeparator();
    PopupMenu1->addActions(windowToggles);
    ShowLaunchPanel1 = item(PopupMenu1, "Show Launch Panel");
    ShowLaunchPanel1->setCheckable(true);
    PopupMenu1->addSeparator();
    Close1 = item(PopupMenu1, "Close");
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
        PopupMenu1->popup(QCursor::pos());
}

void TrayIcon::watchForTrayHost(int graceMs)
{
    if (m_watch)
        return;
    m_watch = new QTimer(this);
    m_watch->setInterval(250);
    const QDeadlineTimer grace(graceMs);
    connect(m_watch, &QTimer::timeout, this, [this, grace] {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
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
