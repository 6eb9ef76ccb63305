#include "notes/note_store.h"

#include "notes/note_names.h"
#include "text/lines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool isListFileName(const QString &fileName)
{
    return fileName.compare(NoteStore::listFileName(), Qt::CaseInsensitive) == 0;
}

void searchTabsFile(const QString &folder, int depthLeft, QString *found)
{
    const QDir dir(folder);
    // Files first: a list file in this folder is met before any below it.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : files)
        if (isListFileName(f.fileName()))
            *found = dir.absolutePath();
    if (depthLeft <= 0)
        return;
    const QFileInfoList subfolders
        = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &sub : subfolders) {
        // Links are not followed: they could lead in circles or far away.
        if (sub.fileName().startsWith(QLatin1Char('.')) || sub.isSymLink())
            continue;
        searchTabsFile(sub.absoluteFilePath(), depthLeft - 1, found);
    }
}

} // namespace

QString findTabsFile(const QString &folder, int depthLimit)
{
    QString found;
    searchTabsFile(QDir(folder).absolutePath(), depthLimit, &found);
    return found;
}

QString tabsFilePath(const QString &folder)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(NoteStore::listFileName());
    if (QFileInfo(exact).isFile())
        return exact;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : files)
        if (isListFileName(f.fileName()))
            return f.absoluteFilePath();
    return exact;
}

QStringList readNoteList(const QString &path)
{
    QStringList names;
    const auto lines = readTextLines(path);
    if (!lines)
        return names;
    for (const QString &name : *lines)
        if (hasNoForbiddenNameCharacter(name))
            names.append(name);
    return names;
}

void NoteStore::open(const QString &programFolder)
{
    QDir program(programFolder);
    // An older layout kept the notes in "Tabs"; move them over once.
    if (program.exists(QStringLiteral("Tabs")) && !program.exists(QStringLiteral("Notes")))
        program.rename(QStringLiteral("Tabs"), QStringLiteral("Notes"));

    m_notesPath = program.absoluteFilePath(QStringLiteral("Notes"));
    if (!QFileInfo(tabsFilePath(m_notesPath)).isFile()) {
        const QString found = findTabsFile(program.absolutePath());
        if (!found.isEmpty())
            m_notesPath = found;
    }
    QDir().mkpath(m_notesPath);

    m_names = readNoteList(tabsFilePath(m_notesPath));
    if (m_names.isEmpty()) {
        // A missing list, or one that names no note: start with one note.
        m_names = QStringList { firstNoteName() };
        saveList();
    }
}

int NoteStore::indexOf(const QString &name) const
{
    return int(indexOfNoteName(m_names, name));
}

bool NoteStore::saveList(QString *error) const
{
    return writeTextLines(tabsFilePath(m_notesPath), m_names, error);
}

bool NoteStore::appendName(const QString &name)
{
    if (contains(name))
        return false;
    m_names.append(name);
    return true;
}

QString NoteStore::createQuick()
{
    const QString name = nextFreeDefaultName(m_names);
    m_names.append(name);
    saveList();
    return name;
}

bool NoteStore::createNamed(const QString &name)
{
    if (!appendName(name))
        return false;
    saveList();
    return true;
}

NoteStore::RenameResult NoteStore::rename(int index, const QString &newName)
{
    if (index < 0 || index >= m_names.size())
        return RenameResult::Clash;
    const QString oldName = m_names[index];
    const bool onlyCaseDiffers = sameNoteName(oldName, newName);
    if (!onlyCaseDiffers && contains(newName))
        return RenameResult::Clash;

    if (m_hooks.renameFloatingWindows)
        m_hooks.renameFloatingWindows(oldName, newName);
    if (m_hooks.renameFloatSection)
        m_hooks.renameFloatSection(oldName, newName);

    // The text file follows the name. On a case-blind file system a change of
    // case alone would need no rename, but here file names keep their case:
    // without the rename the note would be looked for under a name that has
    // no file.
    if (oldName != newName) {
        const QString from = textPath(oldName);
        if (QFileInfo(from).isFile())
            QFile::rename(from, textPath(newName));
    }

    m_names[index] = newName;
    saveList();

    if (m_hooks.retitleReminder)
        m_hooks.retitleReminder(oldName, newName);
    return RenameResult::Renamed;
}

bool NoteStore::remove(int index)
{
    if (m_names.size() <= 1 || index < 0 || index >= m_names.size())
        return false;
    const QString name = m_names[index];
    if (m_hooks.destroyFloatingWindows)
        m_hooks.destroyFloatingWindows(name);
    if (m_hooks.eraseFloatSection)
        m_hooks.eraseFloatSection(name);
    QFile::remove(textPath(name));
    m_names.removeAt(index);
    saveList();
    return true;
}

void NoteStore::setOrder(const QStringList &names)
{
    m_names = names;
    saveList();
}
