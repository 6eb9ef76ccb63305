/*
 * Loads the sound module on the first playable file and calls its play and stop functions through
 * pointers held in one static Module.
 */
#include "gui/reminders/alert_sound.h"

#include "gui/common/program_module.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

using PlayFn = void (*)(const QString &, bool);
using StopFn = void (*)();

struct Module
{
    // Set on the first attempt, so a missing module or symbol is looked for only once.
    bool tried = false;
    PlayFn play = nullptr;
    StopFn stop = nullptr;
};

Module &module()
{
    static Module m;
    return m;
}

// Without the module, sounds are silent.
void load()
{
    Module &m = module();
    if (m.tried)
        return;
    m.tried = true;
    // Stays loaded for the rest of the run: the player lives in it.
    QLibrary *lib = loadProgramModule(QStringLiteral("quillmere-sound"));
    if (!lib)
        return;
    m.play = reinterpret_cast<PlayFn>(lib->resolve("quillmereSoundPlay"));
    m.stop = reinterpret_cast<StopFn>(lib->resolve("quillmereSoundStop"));
    // Both functions or neither, so play and stop never use half a module.
    if (!m.play || !m.stop) {
        m.play = nullptr;
        m.stop = nullptr;
    }
}

} // namespace

namespace AlertSound {

void play(const QString &path, bool loop)
{
    // Checked before load, so a missing file never loads the module.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    load();
    if (module().play)
        module().play(QFileInfo(path).absoluteFilePath(), loop);
}

void stop()
{
    // No load here: if nothing has played, there is nothing to stop.
    if (module().stop)
        module().stop();
}

bool made()
{
    return module().tried;
}

} // namespace AlertSound
