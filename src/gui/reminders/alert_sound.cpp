#include "gui/reminders/alert_sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

using PlayFn = void (*)(const QString &, bool);
using StopFn = void (*)();

struct Module
{
    bool tried = false;
    PlayFn play = nullptr;
    StopFn stop = nullptr;
};

Module &module()
{
    static Module m;
    return m;
}

// The module lies beside the executable (a build tree, a portable copy) or
// in lib/quillmere of an installed one. Without it, sounds are silent.
void load()
{
    Module &m = module();
    if (m.tried)
        return;
    m.tried = true;
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString &candidate : { bin.filePath(QStringLiteral("quillmere-sound")),
             bin.filePath(QStringLiteral("../lib/quillmere/quillmere-sound")) }) {
        auto *lib = new QLibrary(candidate);
        if (!lib->load()) {
            delete lib;
            continue;
        }
        // Stays loaded for the rest of the run: the player lives in it.
        m.play = reinterpret_cast<PlayFn>(lib->resolve("quillmereSoundPlay"));
        m.stop = reinterpret_cast<StopFn>(lib->resolve("quillmereSoundStop"));
        if (m.play && m.stop)
            return;
        m.play = nullptr;
        m.stop = nullptr;
    }
}

} // namespace

namespace AlertSound {

void play(const QString &path, bool loop)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    load();
    if (module().play)
        module().play(QFileInfo(path).absoluteFilePath(), loop);
}

void stop()
{
    if (module().stop)
        module().stop();
}

bool made()
{
    return module().tried;
}

} // namespace AlertSound
