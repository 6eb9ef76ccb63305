#include "platform/system/echo_off.h"

#include <windows.h>

struct EchoOff::Saved
{
    HANDLE input;
    DWORD mode;
};

EchoOff::EchoOff()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // Only a console has a mode: a pipe or a file fails here.
    if (input == INVALID_HANDLE_VALUE || !input || !GetConsoleMode(input, &mode))
        return;
    m_onTerminal = true;
    if (SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT)))
        m_saved.reset(new Saved { input, mode });
}

EchoOff::~EchoOff()
{
    if (m_saved)
        SetConsoleMode(m_saved->input, m_saved->mode);
}
