#pragma once

#include "platform/platform.h"

// Windows: RegisterHotKey with WM_HOTKEY taken from the thread's message
// queue, GetAsyncKeyState, SetWindowPos, the extended window styles,
// SetProcessWorkingSetSize, SHAppBarMessage and the per-user Run key.
std::unique_ptr<Platform> createWinPlatform();
