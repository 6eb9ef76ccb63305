#pragma once

#include "core/reminders/reminder_book.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class Clock;
class ModalHost;
class Platform;
class QTimer;
class QWidget;
class ReminderListWindow;
class ReminderAlert;
class ReminderEditor;
struct PreferencesState;

// Everything about reminders that the rest of the program calls: the
// scheduler, the editor and the list window (both made on first use), and
// the alerts. The scheduler's timer runs only while there is something to
// wait for, and then wakes once a minute, at its start.
class ReminderCentre : public QObject
{
    Q_OBJECT
public:
    // prefs: where the Preferences values are read at each alert.
    ReminderCentre(const QString &programFolder, Platform *platform, ModalHost *host,
        std::function<const PreferencesState &()> prefs, Clock &clock, QObject *parent = nullptr);
    ~ReminderCentre() override;

    // The first tick, firstTickMs from now (once the tray is up).
    void start(int firstTickMs);

    // The editor in new mode with the title and message given (the tray
    // menu, a note, a task, the list window).
    void newReminder(const QString &title, const QString &text);
    // The list window, modally.
    void manageReminders();
    // A note was renamed: the first reminder titled oldName follows it.
    void retitle(const QString &oldName, const QString &newName);
    // The end of the run: the minute last checked is kept for catching up,
    // and a list a save could not write is written now.
    void saveAtExit();

    // One tick of the scheduler (the timer's, or a test's).
    void tick();
    bool timerActive() const;
    int timerInterval() const;

    ReminderBook &book() { return m_book; }
    // The alerts open now, oldest first.
    QList<ReminderAlert *> alerts() const;
    ReminderEditor *editor() const { return m_editor.get(); }
    ReminderListWindow *listWindow() const { return m_list.get(); }

    // Opens the reminder's file; true when it opened. Tests replace it so
    // that nothing is launched.
    std::function<bool(const QString &path)> openFile;

private:
    void fireReminder(const DueReminder &due);
    void snooze(const QString &title, const QString &file, const QString &text, int minutes);
    void runEditor(int editIndex);
    void settleBeforeChange();
    void saveBook();
    void reschedule();
    ReminderEditor *ensureEditor();
    ReminderListWindow *ensureList();
    TickOptions tickOptions() const;

    ReminderBook m_book;
    Platform *m_platform;
    ModalHost *m_host;
    std::function<const PreferencesState &()> m_prefs;
    Clock &m_clock;
    QTimer *m_timer;
    bool m_started = false;
    std::unique_ptr<ReminderEditor> m_editor;
    std::unique_ptr<ReminderListWindow> m_list;
    QList<QPointer<ReminderAlert>> m_alerts;
};
