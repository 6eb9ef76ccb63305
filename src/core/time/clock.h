#pragma once

#include <QDateTime>
#include <QtGlobal>

// The one source of time for rules that wait: tests replace it with a
// ManualClock and move time on by hand instead of sleeping.
class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock; only differences mean anything.
    virtual qint64 nowMs() const = 0;
    // The local date and time of day, for rules that follow the wall clock
    // (reminders). It may jump: the user changes it, the computer sleeps.
    virtual QDateTime localNow() const = 0;
};

// The steady clock of the system.
Clock &systemClock();

class ManualClock : public Clock
{
public:
    qint64 nowMs() const override { return m_now; }
    QDateTime localNow() const override { return m_wall; }
    // Both clocks move on together.
    void advance(qint64 ms)
    {
        m_now += ms;
        m_wall = m_wall.addMSecs(ms);
    }
    // Sets the wall clock alone, as a user or a sleep would.
    void setLocalNow(const QDateTime &now) { m_wall = now; }

private:
    qint64 m_now = 0;
    QDateTime m_wall { QDate(2001, 1, 1), QTime(0, 0) };
};
