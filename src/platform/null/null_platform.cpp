/*
 * Builds the do-nothing platform that createPlatform falls back to.
 */
#include "platform/null/null_platform.h"

std::unique_ptr<Platform> createNullPlatform()
{
    return std::make_unique<NullPlatform>();
}
