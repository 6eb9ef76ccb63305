#include "platform/platform.h"

std::unique_ptr<Platform> createPlatform()
{
    if (auto p = createSystemPlatform())
        return p;
    return createNullPlatform();
}
