#pragma once

#include <QString>
#include <QStringList>

// Note names are display names and file base names at once.

// The characters a typed name may not hold: \ / : * ? " < > |
QString forbiddenNoteNameCharacters();
// Below U+0020, and U+007F. A line break in a name would split it in two
// lines of Tabs.ini; none of them has a place in a name.
bool isNameControlCharacter(QChar c);
// True when the name holds none of the nine forbidden characters: nothing
// that could lead out of the notes folder. The test for names already on disk
// (list lines, note file names), which may hold other control characters: a
// tab is a real file name here.
bool hasNoForbiddenNameCharacter(const QString &name);
// True when the name holds none of the forbidden characters and no control
// character: the test for a name being typed or made. The empty name passes:
// no check refuses it.
bool hasOnlyAllowedNameCharacters(const QString &name);
// A name an import or a capture may create: not empty, and no forbidden or
// control character.
bool isValidNoteName(const QString &name);

// Names are unique with only the letters A to Z folded to lower case; every
// other character compares as it is.
QString foldNoteNameCase(const QString &name);
bool sameNoteName(const QString &a, const QString &b);
// Index of the first name equal to name under that folding, or -1.
qsizetype indexOfNoteName(const QStringList &names, const QString &name);

// "New Note n" for the smallest n >= 0 not taken under that folding.
QString nextFreeDefaultName(const QStringList &names);
