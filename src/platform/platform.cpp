#include "platform/platform.h"

#if defined(QM_PLATFORM_SYSTEM_x11)
std::unique_ptr<Platform> createX11Platform(); // null when no X connection
#elif defined(QM_PLATFORM_SYSTEM_win)
std::unique_ptr<Platform> createWinPlatform();
#endif

std::unique_ptr<Platform> createPlatform()
{
#if defined(QM_PLATFORM_SYSTEM_x11)
    if (auto p = createX11Platform())
        return p;
#elif defined(QM_PLATFORM_SYSTEM_win)
    if (auto p = createWinPlatform())
        return p;
#endif
    return createNullPlatform();
}
