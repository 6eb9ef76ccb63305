/*
 * Shows one triggered reminder either as a stay-on-top window or, when options.window is off, as a
 * DesktopPopup that stands in for the hidden window. Snoozing from the button's menu or the
 * pop-up's menu emits snoozed with the length and closes the alert. Dismiss, Esc, the pop-up's
 * close and the title bar all end in closeEvent, which detaches and closes the pop-up and stops
 * the shared alert sound. The window deletes itself on close. A flash timer asks the taskbar for
 * attention each second until the window is first painted.
 */
#include "gui/reminders/reminder_alert.h"

#include "core/reminders/reminder_rows.h"
#include "gui/common/desktop_popup.h"
#include "gui/common/dialog_header.h"
#include "gui/common/translate.h"
#include "gui/reminders/alert_sound.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString lengthCaption(int minutes)
{
    // 60 gives "1 hour", 120 gives "2 hours", and 90, not a whole number of hours, gives "90
    // minutes".
    if (minutes == 60)
        return translateCaption(QStringLiteral("1 hour"));
    if (minutes % 60 == 0)
        return translateCaption(QStringLiteral("%1 hours")).arg(minutes / 60);
    // Translated before the number goes in: one entry serves every length.
    return translateCaption(QStringLiteral("%1 minutes")).arg(minutes);
}

} // namespace

ReminderAlert::ReminderAlert(
    const QString &title, const QString &timeText, const QString &text, const QString &file)
    : QWidget(nullptr,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_title(title)
    , m_timeText(timeText)
    , m_text(text)
    , m_file(file)
{
    setObjectName(QStringLiteral("ReminderAlert"));
    // Marks the reminder alerts among the program's windows.
    setProperty("tag", 7);
    // Closing destroys the alert, which is what ends it after Dismiss, a snooze or the pop-up's
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(translateText(QStringLiteral("Reminder")));

    auto *header = new DialogHeader(QStyle::SP_MessageBoxInformation, this);
    header->text()->setText(translateText(QStringLiteral("A Reminder you have set has triggered.")));
    header->setMinimumHeight(55);

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_timeLabel = new QLabel(timeText, this);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setTextFormat(Qt::PlainText);
    // The reminder's own words.
    keepUntranslated(m_titleLabel);
    keepUntranslated(m_timeLabel);
    m_messageText = new QPlainTextEdit(text, this);
    m_messageText->setObjectName(QStringLiteral("messageText"));
    m_messageText->setReadOnly(true);
    m_messageText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(translateText(QStringLiteral("Title:")), this), 0, 0);
    grid->addWidget(m_titleLabel, 0, 1);
    grid->addWidget(new QLabel(translateText(QStringLiteral("Alarm time:")), this), 1, 0);
    grid->addWidget(m_timeLabel, 1, 1);
    grid->addWidget(new QLabel(translateText(QStringLiteral("Message:")), this), 2, 0, Qt::AlignTop);
    grid->addWidget(m_messageText, 2, 1);
    grid->setColumnStretch(1, 1);

    // Two menus from the same lengths: an untitled one that the Snooze button pops up at the
    // cursor, and a titled submenu for the pop-up's menu. Both belong to this window.
    m_snoozeMenu = makeSnoozeMenu(this, QString());
    m_popupMenu = new QMenu(this);
    m_popupMenu->addMenu(makeSnoozeMenu(m_popupMenu, translateCaption(QStringLiteral("Snooze"))));

    m_dismissButton = new QPushButton(translateCaption(QStringLiteral("Dismiss")), this);
    m_dismissButton->setObjectName(QStringLiteral("dismissButton"));
    m_snoozeButton = new QPushButton(translateCaption(QStringLiteral("Snooze ")), this);
    m_snoozeButton->setObjectName(QStringLiteral("snoozeButton"));
    connect(m_dismissButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_snoozeButton, &QPushButton::clicked, this, [this] { m_snoozeMenu->popup(QCursor::pos()); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_snoozeButton);
    buttons->addWidget(m_dismissButton);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addLayout(grid, 1);
    body->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(header);
    outer->addLayout(body, 1);
    resize(360, 260);

    m_flashTimer = new QTimer(this);
    m_flashTimer->setInterval(1000);
    // Each tick asks the taskbar for attention for 500 ms.
    connect(m_flashTimer, &QTimer::timeout, this, [this] { QApplication::alert(this, 500); });
    // Runs after every widget exists; the labels marked above keep the reminder's own text.
    translateWindow(this);
}

ReminderAlert::~ReminderAlert()
{
    if (m_popup)
        m_popup->close();
}

QMenu *ReminderAlert::makeSnoozeMenu(QWidget *parent, const QString &title)
{
    auto *menu = new QMenu(title, parent);
    // A separator goes before the 60-minute entry, splitting minutes from hours. Each action holds
    // its length as data and calls snooze with it.
    for (int minutes : SnoozeLengths) {
        if (minutes == 60)
            menu->addSeparator();
        QAction *a = menu->addAction(lengthCaption(minutes));
        a->setData(minutes);
        connect(a, &QAction::triggered, this, [this, minutes] { snooze(minutes); });
    }
    return menu;
}

void ReminderAlert::raiseAlert(const Options &options, std::optional<TaskBarEdge> edge, const QRect &workArea)
{
    if (options.window) {
        // Centred on the primary screen's available area; without a screen the window stays where
        // it is.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        // autoMinimize shows the window minimized instead of raised.
        if (options.autoMinimize)
            showMinimized();
        else
            show();
        if (options.flash)
            m_flashTimer->start();
        return;
    }
    // The window stays hidden while its pop-up stands for it.
    m_popup = new DesktopPopup;
    m_popup->setFades(options.fades);
    m_popup->setHeader(m_title, m_timeText);
    m_popup->setBody(m_text);
    m_popup->setMenu(m_popupMenu);
    // The pop-up's close button closes this window, so both ways of ending run closeEvent.
    connect(m_popup, &DesktopPopup::closeClicked, this, &QWidget::close);
    m_popup->popUp(edge, workArea);
}

bool ReminderAlert::flashing() const
{
    return m_flashTimer->isActive();
}

void ReminderAlert::snooze(int minutes)
{
    // Emitted before closing, while the alert still exists.
    emit snoozed(minutes);
    if (m_popup)
        m_popup->close();
    close();
}

void ReminderAlert::paintEvent(QPaintEvent *e)
{
    // Seen: the taskbar button need not ask any longer.
    m_flashTimer->stop();
    QWidget::paintEvent(e);
}

void ReminderAlert::keyPressEvent(QKeyEvent *e)
{
    // Esc is "Dismiss", as a dialog's cancel button would be.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ReminderAlert::closeEvent(QCloseEvent *e)
{
    if (m_popup) {
        // The snooze menu lives with this window, not with the pop-up.
        m_popup->setMenu(nullptr);
        // The pop-up ends together with the window it stands for.
        m_popup->close();
    }
    // One player for all alerts: closing any alert ends the sound.
    AlertSound::stop();
    QWidget::closeEvent(e);
}
