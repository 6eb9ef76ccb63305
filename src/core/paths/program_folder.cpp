/*
 * Picks the folder that holds the program's data, resolves a notes folder setting against it, and
 * chooses which executable autostart should run. programFolderPath gathers the environment
 * variable, the portable test and the per-user data location, and chooseProgramFolder picks among
 * them in that order of precedence. resolveProgramFolder also creates the folder.
 */
#include "core/paths/program_folder.h"

#include "core/io/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

bool isPortableCopy(const QString &folder)
{
    const QDir dir(folder);
    // Any one of the three marks is enough; Settings.ini and portable must be files, and Notes
    // must be a folder.
    return QFileInfo(dir.filePath(QStringLiteral("Settings.ini"))).isFile()
        || QFileInfo(dir.filePath(QStringLiteral("Notes"))).isDir()
        || QFileInfo(dir.filePath(QStringLiteral("portable"))).isFile();
}

QString chooseProgramFolder(const QString &homeVariable, const QString &executableFolder,
    bool executableFolderIsPortable, const QString &userDataFolder)
{
    QString chosen;
    if (!homeVariable.isEmpty())
        chosen = homeVariable;
    else if (executableFolderIsPortable)
        chosen = executableFolder;
    else
        chosen = userDataFolder;
    // A relative choice is taken from the current directory, and cleaning drops "..", "." and a
    // trailing separator.
    return QDir::cleanPath(QDir(chosen).absolutePath());
}

QString programFolderPath(const QString &executableFolder)
{
    const QString home = qEnvironmentVariable("QUILLMERE_HOME");
    // Only looked at when it can matter.
    const bool portable = home.isEmpty() && isPortableCopy(executableFolder);
    return chooseProgramFolder(
        home, executableFolder, portable, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString resolveProgramFolder(const QString &executableFolder)
{
    const QString folder = programFolderPath(executableFolder);
    makePrivateFolder(folder);
    return folder;
}

bool isInBuildTree(const QString &executableFolder)
{
    QDir dir(executableFolder);
    // The folder itself and up to three parents are checked, four in all; the search stops early
    // at the root, where cdUp fails.
    for (int up = 0; up <= 3; ++up) {
        if (QFileInfo(dir.filePath(QStringLiteral("CMakeCache.txt"))).isFile())
            return true;
        if (!dir.cdUp())
            break;
    }
    return false;
}

QString autostartProgram(const QString &runningExecutable, const QString &installedOnPath)
{
    if (installedOnPath.isEmpty())
        return runningExecutable;
    const QFileInfo running(runningExecutable);
    if (!isInBuildTree(running.absolutePath()))
        return runningExecutable;
    // Both paths are compared after links are resolved, so a PATH entry that links to the running
    // build counts as the running executable.
    return QFileInfo(installedOnPath).canonicalFilePath() == running.canonicalFilePath() ? runningExecutable
                                                                                         : installedOnPath;
}

QString chosenNotesFolder(const QString &programFolder, const QString &setting)
{
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString path = trimmed;
    // Only "~" and "~/…" are expanded; "~user" stays and is taken as a relative path.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // An absolute path is kept as it is; a relative one is joined to programFolder.
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(path));
}
