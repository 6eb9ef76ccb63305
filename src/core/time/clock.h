#pragma once

#include <QtGlobal>

// The one source of time for rules that wait: tests replace it with a
// ManualClock and move time on by hand instead of sleeping.
class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock; only differences mean anything.
    virtual qint64 nowMs() const = 0;
};

// The steady clock of the system.
Clock &systemClock();

class ManualClock : public Clock
{
public:
    qint64 nowMs() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 0;
};
