#include "gui/common/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

QString &moduleFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void setProgramModuleFolder(const QString &folder)
{
    moduleFolder() = folder;
}

QLibrary *loadProgramModule(const QString &name)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    QStringList candidates { bin.filePath(name), bin.filePath(QStringLiteral("../lib/quillmere/") + name) };
    if (!moduleFolder().isEmpty())
        candidates.prepend(QDir(moduleFolder()).filePath(name));
    for (const QString &candidate : std::as_const(candidates)) {
        // Deleting the object does not unload the library: it goes with
        // the application object, the module stays to the end.
        auto *lib = new QLibrary(candidate, QCoreApplication::instance());
        if (lib->load())
            return lib;
        delete lib;
    }
    return nullptr;
}
