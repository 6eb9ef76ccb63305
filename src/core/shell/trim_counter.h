#pragma once

// The working-set trim timer's count: a start gives nine trims, one per tick,
// and the tenth tick stops the timer and resets the count. Starting a timer
// that runs changes nothing, so the count carries on.

inline constexpr int TrimIntervalMs = 500;

class TrimCounter
{
public:
    enum class Tick
    {
        Trim,
        Stop
    };
    Tick tick()
    {
        if (++m_count <= 9)
            return Tick::Trim;
        m_count = 0;
        return Tick::Stop;
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};
