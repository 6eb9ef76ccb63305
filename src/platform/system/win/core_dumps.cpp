#include "platform/system/core_dumps.h"

bool keepSecretsOutOfCoreDumps()
{
    // Windows writes no core files of its own accord.
    return true;
}
