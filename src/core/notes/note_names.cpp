/*
 * Checks note names for forbidden and control characters and compares them with only ASCII A to Z
 * folded. Lookups and default names therefore treat "Note" and "NOTE" as one name, while "É" and
 * "é" stay distinct.
 */
#include "core/notes/note_names.h"

QString forbiddenNoteNameCharacters()
{
    return QStringLiteral("\\/:*?\"<>|");
}

bool isNameControlCharacter(QChar c)
{
    // Covers tab, CR and LF as well as DEL.
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool hasNoForbiddenNameCharacter(const QString &name)
{
    const QString forbidden = forbiddenNoteNameCharacters();
    for (const QChar c : name)
        if (forbidden.contains(c))
            return false;
    return true;
}

bool hasOnlyAllowedNameCharacters(const QString &name)
{
    for (const QChar c : name)
        if (isNameControlCharacter(c))
            return false;
    return hasNoForbiddenNameCharacter(name);
}

bool isValidNoteName(const QString &name)
{
    return !name.isEmpty() && hasOnlyAllowedNameCharacters(name);
}

QString foldNoteNameCase(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

bool sameNoteName(const QString &a, const QString &b)
{
    // Folding never changes the length, so comparing sizes first is a cheap early exit.
    return a.size() == b.size() && foldNoteNameCase(a) == foldNoteNameCase(b);
}

qsizetype indexOfNoteName(const QStringList &names, const QString &name)
{
    const QString folded = foldNoteNameCase(name);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].size() == name.size() && foldNoteNameCase(names[i]) == folded)
            return i;
    return -1;
}

QString nextFreeDefaultName(const QStringList &names)
{
    // The loop ends because the list is finite. With "New Note 0" and "new note 1" listed, it
    // returns "New Note 2".
    for (int n = 0;; ++n) {
        const QString candidate = QStringLiteral("New Note %1").arg(n);
        if (indexOfNoteName(names, candidate) < 0)
            return candidate;
    }
}
