#pragma once

#include <QString>
#include <QStringList>

// The list of floating notes that come back at start: FTabs.ini, section
// "/Floating", key "Tabs", each name followed by a comma ("A,B," for A and B),
// in the order their windows were created. A name may appear twice: two
// windows may float one note.
//
// Reading: the text before each comma is a name; whatever follows the last
// comma is ignored, so a list cut short (a damaged file, or a value longer
// than a profile read returns) loses only its unfinished name. Empty names
// are skipped: no note has one.
//
// Names holding a comma, or beginning with a blank (the file's value loses
// leading blanks), are written in double quotes, "Shopping, weekly",  and
// read back whole: a double quote can be in no note name, so a list written
// by an older program reads exactly as before. A quote with no closing '",'
// is read as an ordinary character. Names that hold a double quote themselves
// (never valid note names) are written as they are and may not come back
// whole.

inline constexpr auto FloatingListSection = QLatin1String("/Floating");
inline constexpr auto FloatingListKey = QLatin1String("Tabs");

QStringList parseFloatingList(const QString &value);
QString formatFloatingList(const QStringList &names);

// The value with one more name at its end.
QString addToFloatingList(const QString &value, const QString &name);
// The value without the first entry equal to name (exact comparison, as the
// "already floating" check makes it).
QString removeFromFloatingList(const QString &value, const QString &name);

// From FTabs.ini: no file, no section or no key gives no names. A damaged or
// binary file gives whatever names its "Tabs" value holds, nothing else.
QStringList loadFloatingNames(const QString &ftabsPath);
// Writes the list into FTabs.ini (created when missing) atomically, leaving
// every other line as it is; false with *error when it cannot be written.
// Bytes after a NUL in a damaged file are not kept.
bool saveFloatingNames(const QString &ftabsPath, const QStringList &names, QString *error = nullptr);
