#pragma once

#include <QString>
#include <QStringList>

// Note names are display names and file base names at once.

// The characters a typed name may not hold: \ / : * ? " < > |
QString forbiddenNoteNameCharacters();
// True when the name holds none of the forbidden characters. The empty name
// passes: no check refuses it.
bool hasOnlyAllowedNameCharacters(const QString &name);
// A name an import or a capture may create: not empty, and no forbidden
// character.
bool isValidNoteName(const QString &name);

// Names are unique with only the letters A to Z folded to lower case; every
// other character compares as it is.
QString foldNoteNameCase(const QString &name);
bool sameNoteName(const QString &a, const QString &b);
// Index of the first name equal to name under that folding, or -1.
qsizetype indexOfNoteName(const QStringList &names, const QString &name);

// "New Note n" for the smallest n >= 0 not taken under that folding.
QString nextFreeDefaultName(const QStringList &names);
