#include "gui/reminders/reminder_centre.h"

#include "core/editor/date_stamp.h"
#include "core/settings/preferences_state.h"
#include "core/time/clock.h"
#include "gui/common/modal_scope.h"
#include "gui/common/prompts.h"
#include "gui/common/translate.h"
#include "gui/reminders/alert_sound.h"
#include "gui/reminders/reminder_alert.h"
#include "gui/reminders/reminder_editor.h"
#include "gui/reminders/reminder_list_window.h"
#include "platform/platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

// A timer may fire a little early; the tick must land inside the new minute.
constexpr int MinuteSlackMs = 50;

QString withoutDots(const QString &caption)
{
    return caption.endsWith(QLatin1String("...")) ? caption.chopped(3) : caption;
}

} // namespace

ReminderCentre::ReminderCentre(const QString &programFolder, Platform *platform, ModalHost *host,
    std::function<const PreferencesState &()> prefs, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_book(QDir(programFolder).filePath(QLatin1String(AlarmFileName)))
    , m_platform(platform)
    , m_host(host)
    , m_prefs(std::move(prefs))
    , m_clock(clock)
{
    // A local file, handed to the desktop's opener: never a command line.
    openFile = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &ReminderCentre::tick);
}

ReminderCentre::~ReminderCentre()
{
    for (const QPointer<ReminderAlert> &a : std::as_const(m_alerts))
        delete a.data();
}

void ReminderCentre::start(int firstTickMs)
{
    m_timer->start(std::max(0, firstTickMs));
}

TickOptions ReminderCentre::tickOptions() const
{
    const PreferencesState &p = m_prefs();
    return { p.AutoDeleteExpired, p.CatchUpMissed };
}

void ReminderCentre::tick()
{
    if (!m_started) {
        // Alarm.dat is read here, not at start-up.
        m_started = true;
        m_book.ensureLoaded();
        if (m_prefs().CatchUpMissed)
            m_book.resumeFromStoredCheck();
        const QString notice = m_book.takeNotice();
        if (!notice.isEmpty())
            Prompts::notice(nullptr, translateText(notice), QMessageBox::Warning);
    }
    QString saveError;
    const TickOutcome out = m_book.tick(m_clock.localNow(), m_clock.nowMs(), tickOptions(), &saveError);
    if (out.checked && m_platform)
        m_platform->trimWorkingSet();
    if (!saveError.isEmpty())
        Prompts::notice(nullptr, saveError, QMessageBox::Critical);
    if (out.rowsDeleted && m_list && m_list->isVisible())
        m_list->refresh();
    for (const DueReminder &due : out.due)
        fireReminder(due);
    reschedule();
}

void ReminderCentre::reschedule()
{
    // Until the first tick, its own start decides.
    if (!m_started)
        return;
    // Nothing to wait for: no wake-ups at all until something is added.
    if (!m_book.hasWork(m_clock.localNow().date())) {
        m_timer->stop();
        return;
    }
    m_timer->start(msToNextMinute(m_clock.localNow()) + MinuteSlackMs);
}

bool ReminderCentre::timerActive() const
{
    return m_timer->isActive();
}

int ReminderCentre::timerInterval() const
{
    return m_timer->interval();
}

QList<ReminderAlert *> ReminderCentre::alerts() const
{
    QList<ReminderAlert *> open;
    for (const QPointer<ReminderAlert> &a : m_alerts)
        if (a)
            open << a.data();
    return open;
}

void ReminderCentre::fireReminder(const DueReminder &due)
{
    m_alerts.removeAll(nullptr);
    const QString shown = currentTimeText(QDateTime(QDate(2000, 1, 1), due.time), QLocale());
    const QString timeText = alertTimeText(
        due, shown, translateCaption(QStringLiteral("Snooze")), translateCaption(QStringLiteral("missed")));
    auto *alert = new ReminderAlert(due.title, timeText, due.text, due.file);
    m_alerts << alert;
    connect(alert, &ReminderAlert::snoozed, this,
        [this, title = due.title, file = due.file, text = due.text](
            int minutes) { snooze(title, file, text, minutes); });

    const PreferencesState &p = m_prefs();
    ReminderAlert::Options options;
    options.window = p.ShowReminderWindow;
    options.autoMinimize = p.AutoMinimize;
    options.flash = p.FlashButton;
    options.fades = m_platform && m_platform->supportsOpacity();
    QRect workArea;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        workArea = screen->availableGeometry();
    alert->raiseAlert(options, m_platform ? m_platform->taskBarEdge() : std::nullopt, workArea);

    // "..." is the setting's word for no file chosen.
    if (p.PlaySound && p.SndFile != QLatin1String("..."))
        AlertSound::play(p.SndFile, p.LoopSound);
    // A file that does not open is not reported.
    if (!due.file.isEmpty() && openFile)
        openFile(due.file);
}

void ReminderCentre::snooze(const QString &title, const QString &file, const QString &text, int minutes)
{
    m_book.snoozes() << makeSnooze(title, file, text, m_clock.localNow(), minutes);
    reschedule();
}

ReminderEditor *ReminderCentre::ensureEditor()
{
    if (!m_editor) {
        m_editor = std::make_unique<ReminderEditor>(
            withoutDots(translateCaption(QStringLiteral("Create a new Reminder..."))),
            ensureList()->editCaption());
        m_editor->openFile = [this](const QString &path) { return openFile && openFile(path); };
    }
    return m_editor.get();
}

ReminderListWindow *ReminderCentre::ensureList()
{
    if (!m_list) {
        m_list = std::make_unique<ReminderListWindow>(
            &m_book, withoutDots(translateCaption(QStringLiteral("Manage Reminders..."))));
        m_list->newReminder = [this] { newReminder(QString(), QString()); };
        m_list->editReminder = [this](int index) { runEditor(index); };
    }
    return m_list.get();
}

void ReminderCentre::newReminder(const QString &title, const QString &text)
{
    ensureEditor()->prepareNew(title, text, m_clock.localNow());
    runEditor(-1);
}

void ReminderCentre::runEditor(int editIndex)
{
    ReminderEditor *editor = ensureEditor();
    QList<ReminderRow> &rows = m_book.rows();
    ReminderRow edited;
    if (editIndex >= 0) {
        if (editIndex >= rows.size())
            return;
        edited = rows.at(editIndex);
        if (!editor->prepareEdit(edited)) {
            Prompts::error(m_list && m_list->isVisible() ? m_list.get() : nullptr,
                translateText(QStringLiteral("This Reminder cannot be edited: its type, day, date or time "
                                             "cannot be read. Delete it and create it again.")));
            return;
        }
    }
    const bool fromList = m_list && m_list->isVisible();
    int result;
    {
        const ModalScope scope(m_host);
        result = editor->exec();
    }
    // The list window is still open and modal: the tray stays off.
    if (fromList && m_host)
        m_host->setTrayEnabled(false);
    if (result != QDialog::Accepted)
        return;
    settleBeforeChange();
    // The row keeps its place when edited; a new one goes to the end. A tick
    // meanwhile may have deleted rows before it, or the row itself.
    int at = editIndex;
    if (at >= 0 && (at >= rows.size() || rows.at(at) != edited))
        at = int(rows.indexOf(edited));
    if (at >= 0) {
        rows[at] = editor->row();
    } else {
        rows << editor->row();
        at = rows.size() - 1;
    }
    saveBook();
    if (fromList)
        m_list->rowChanged(at);
    reschedule();
}

void ReminderCentre::settleBeforeChange()
{
    // What a sleep (or the time before the first tick) left unchecked is
    // settled with the list as it was: a reminder made now for one of those
    // minutes was made for the past.
    if (!m_started || m_book.look(m_clock.localNow(), m_clock.nowMs()))
        tick();
}

void ReminderCentre::saveBook()
{
    QString error;
    // A failed save keeps the list in memory; the next save writes it.
    if (!m_book.save(&error))
        Prompts::error(m_list && m_list->isVisible() ? m_list.get() : nullptr, error);
}

void ReminderCentre::manageReminders()
{
    ReminderListWindow *list = ensureList();
    {
        const ModalScope scope(m_host);
        list->exec();
    }
    reschedule();
}

void ReminderCentre::retitle(const QString &oldName, const QString &newName)
{
    QString error;
    if (!m_book.retitle(oldName, newName, &error))
        Prompts::error(nullptr, error);
}

void ReminderCentre::saveAtExit()
{
    QString error;
    if (!m_book.saveAtExit(m_clock.localNow(), m_clock.nowMs(), m_prefs().CatchUpMissed, &error))
        Prompts::error(nullptr, error);
}
