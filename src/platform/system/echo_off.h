#pragma once

#include <memory>

// Keeps standard input from echoing what is typed, while it lives, so that a
// password does not show; the terminal's own settings come back at the end.
// A pipe or a file on standard input is left alone.
class EchoOff
{
public:
    EchoOff();
    ~EchoOff();
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

    // Standard input is a terminal (a console on Windows): someone types.
    bool onTerminal() const { return m_onTerminal; }
    // Echo is off now and comes back at the end.
    bool active() const { return m_saved != nullptr; }

private:
    struct Saved; // the terminal settings to put back
    std::unique_ptr<Saved> m_saved;
    bool m_onTerminal = false;
};
