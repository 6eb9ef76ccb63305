#pragma once

// Where this build put the programs the tests start, and where the test data
// lies. ctest hands them over in the environment (tests/CMakeLists.txt), not
// the compiler on its command line, so that the test objects hold no path of
// the clone and ccache shares them between clones.
#include <QString>

#include <cstdio>
#include <cstdlib>

inline QString buildPathFromEnvironment(const char *variable)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty()) {
        std::fprintf(stderr, "%s is not set: run the tests through ctest\n", variable);
        std::exit(2);
    }
    return path;
}

// tests/data of the source tree.
inline QString testDataDir()
{
    static const QString path = buildPathFromEnvironment("QM_TEST_DATA_DIR");
    return path;
}

inline QString quillmereExe()
{
    static const QString path = buildPathFromEnvironment("QM_QUILLMERE_EXE");
    return path;
}

inline QString quillmereTool()
{
    static const QString path = buildPathFromEnvironment("QM_QUILLMERE_TOOL");
    return path;
}

// The notes window with an autolocked note that gui.test_app_process ends.
inline QString autolockHostExe()
{
    static const QString path = buildPathFromEnvironment("QM_AUTOLOCK_HOST");
    return path;
}
