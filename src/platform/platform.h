#pragma once

#include <memory>

class QWindow;

// The program talks to the window system only through this interface; each
// system has one implementation, picked by the build.
class Platform
{
public:
    virtual ~Platform() = default;

    // A short name of the implementation ("x11", "win", "null").
    virtual const char *name() const = 0;

    // Keeps a window above others (or not) without re-creating, moving or
    // activating it.
    virtual void setTopmost(QWindow *window, bool on) = 0;
};

// The implementation for this build and session. Falls back to the null
// implementation when the window system is not reachable (offscreen tests).
std::unique_ptr<Platform> createPlatform();
std::unique_ptr<Platform> createNullPlatform();
