/*
 * Hides typed input on a terminal standard input while the object lives; the destructor restores
 * the saved settings only when turning echo off succeeded.
 */
#include "platform/system/echo_off.h"

#include <termios.h>
#include <unistd.h>

struct EchoOff::Saved
{
    termios settings;
};

EchoOff::EchoOff()
{
    termios saved;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    m_onTerminal = true;
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0)
        m_saved.reset(new Saved { saved });
}

EchoOff::~EchoOff()
{
    if (m_saved)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved->settings);
}
