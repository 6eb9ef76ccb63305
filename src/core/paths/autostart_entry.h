#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's desktop entry id: the name of its installed .desktop file,
// of its per-user autostart entry, and what the window system is told.
inline constexpr char DesktopEntryId[] = "org.quillmere.Quillmere";

// One argument of a desktop entry's Exec key, as the freedesktop.org Desktop
// Entry standard spells it: in double quotes, with ", `, $ and \ escaped by a
// backslash inside them, % doubled (it starts field codes), and then the
// key's string escapes (\ written \\), so "/opt/a$b" is "/opt/a\\$b".
QString desktopExecArgument(const QString &argument);

// The arguments of an Exec value, every escape undone and field codes
// (%f, %U, ...) left out; empty for a value that does not parse.
QStringList desktopExecArguments(const QString &value);

// The autostart entry that starts program at log-in, named after the app id.
QString autostartFileName();
QByteArray autostartEntryText(const QString &program);
// Where the XDG autostart entries lie (~/.config/autostart).
QString autostartFolder();

// Writes the entry into folder, atomically, and removes an entry of an
// older name of ours; false with *error set when it cannot be written.
bool writeAutostartEntry(const QString &folder, const QString &program, QString *error);
// Removes the entry (and one of an older name); false with *error set when
// one is there and cannot be removed.
bool removeAutostartEntry(const QString &folder, QString *error);
bool hasAutostartEntry(const QString &folder);

// At start: an entry of ours whose program is gone (the package removed,
// the copy moved) or that still carries an older name is written again for
// program; one that runs an existing program under the current name is left
// alone, and so is anything not ours. Returns an error message, empty when
// all went well.
QString refreshAutostartEntry(const QString &folder, const QString &program);
