#include "paths/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString chooseProgramFolder(const QString &homeVariable, const QString &executableFolder,
                            bool executableFolderWritable, const QString &userDataFolder)
{
    QString chosen;
    if (!homeVariable.isEmpty())
        chosen = homeVariable;
    else if (executableFolderWritable)
        chosen = executableFolder;
    else
        chosen = userDataFolder;
    return QDir::cleanPath(QDir(chosen).absolutePath());
}

QString resolveProgramFolder(const QString &executableFolder)
{
    const QString home = qEnvironmentVariable("QUILLMERE_HOME");
    const QFileInfo exe(executableFolder);
    const QString folder = chooseProgramFolder(
        home, executableFolder, exe.isDir() && exe.isWritable(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QDir().mkpath(folder);
    return folder;
}
