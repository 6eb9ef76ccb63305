#include "platform/platform.h"

// A build for a system without an implementation of its own: createPlatform
// falls back to the null one.
std::unique_ptr<Platform> createSystemPlatform()
{
    return nullptr;
}

void prepareWindowSystem()
{
    // No window system of its own: Qt picks as it will.
}

void flushWindowSystem()
{
    // Nothing to send.
}
