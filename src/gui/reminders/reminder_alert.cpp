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
    if (minutes == 60)
        return TranslateStr(QStringLiteral("1 hour"));
    if (minutes % 60 == 0)
        return TranslateStr(QStringLiteral("%1 hours")).arg(minutes / 60);
    // Translated before the number goes in: one entry serves every length.
    return TranslateStr(QStringLiteral("%1 minutes")).arg(minutes);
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
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(TranslateText(QStringLiteral("Reminder")));

    auto *header = new DialogHeader(QStyle::SP_MessageBoxInformation, this);
    header->text()->setText(TranslateText(QStringLiteral("A Reminder you have set has triggered.")));
    header->setMinimumHeight(55);

    Label2 = new QLabel(title, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label4 = new QLabel(timeText, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setTextFormat(Qt::PlainText);
    // The reminder's own words.
    KeepUntranslated(Label2);
    KeepUntranslated(Label4);
    Memo1 = new QPlainTextEdit(text, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(TranslateText(QStringLiteral("Title:")), this), 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(new QLabel(TranslateText(QStringLiteral("Alarm time:")), this), 1, 0);
    grid->addWidget(Label4, 1, 1);
    grid->addWidget(new QLabel(TranslateText(QStringLiteral("Message:")), this), 2, 0, Qt::AlignTop);
    grid->addWidget(Memo1, 2, 1);
    grid->setColumnStretch(1, 1);

    PopupMenu1 = makeSnoozeMenu(this, QString());
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addMenu(makeSnoozeMenu(PopupMenu2, TranslateStr(QStringLiteral("Snooze"))));

    Button2 = new QPushButton(TranslateStr(QStringLiteral("Dismiss")), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(TranslateStr(QStringLiteral("Snooze ")), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    connect(Button3, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);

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

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { QApplication::alert(this, 500); });
    TranslateForm(this);
}

ReminderAlert::~ReminderAlert()
{
    if (DA)
        DA->close();
}

QMenu *ReminderAlert::makeSnoozeMenu(QWidget *parent, const QString &title)
{
    auto *menu = new QMenu(title, parent);
    for (int minutes : SnoozeLengths) {
        if (minutes == 60)
            menu->addSeparator();
        QAction *a = menu->addAction(lengthCaption(minutes));
        a->setData(minutes);
        connect(a, &QAction::triggered, this, [this, minutes] { Snooze(minutes); });
    }
    return menu;
}

void ReminderAlert::raiseAlert(const Options &options, std::optional<TaskBarEdge> edge, const QRect &workArea)
{
    if (options.window) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        if (options.autoMinimize)
            showMinimized();
        else
            show();
        if (options.flash)
            Timer1->start();
        return;
    }
    // The window stays hidden while its pop-up stands for it.
    DA = new DesktopPopup;
    DA->setFades(options.fades);
    DA->setHeader(m_title, m_timeText);
    DA->setBody(m_text);
    DA->setMenu(PopupMenu2);
    connect(DA, &DesktopPopup::closeClicked, this, &QWidget::close);
    DA->popUp(edge, workArea);
}

bool ReminderAlert::flashing() const
{
    return Timer1->isActive();
}

void ReminderAlert::Snooze(int minutes)
{
    emit snoozed(minutes);
    if (DA)
        DA->close();
    close();
}

void ReminderAlert::paintEvent(QPaintEvent *e)
{
    // Seen: the taskbar button need not ask any longer.
    Timer1->stop();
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
    if (DA) {
        // The snooze menu lives with this window, not with the pop-up.
        DA->setMenu(nullptr);
        DA->close();
    }
    // One player for all alerts: closing any alert ends the sound.
    AlertSound::stop();
    QWidget::closeEvent(e);
}
