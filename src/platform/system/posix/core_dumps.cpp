#include "platform/system/core_dumps.h"

#include <sys/resource.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

bool keepSecretsOutOfCoreDumps()
{
    const rlimit none { 0, 0 };
    bool ok = ::setrlimit(RLIMIT_CORE, &none) == 0;
#ifdef __linux__
    // The limit alone does not stop a core pattern that pipes the dump to a
    // program (systemd-coredump, apport): those ignore it.
    ok = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && ok;
#endif
    return ok;
}
