#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class LanguageFile;
class QObject;
class QWidget;

// Every text the user sees passes through here so that a language file can
// replace it; without one the text stands as it is. The language is loaded
// once at start-up (loadLanguageFile) and every window translates itself when it
// is made: its own texts through translateCaption and translateText as it sets
// them, then translateWindow over whatever caption it holds.

// Makes the file at path the language of this run; an empty path means
// English and reads nothing. A file that cannot serve leaves English and
// returns why (empty when all went well). Dates and times are then shown as
// the language writes them (the default QLocale), or as the system does for
// English and for a language the program does not know.
QString loadLanguageFile(const QString &path);
const LanguageFile &currentLanguage();

// A caption for a control that shows "&&" as one ampersand (a button, a menu
// item, a group box, a label with a buddy): the key is the text with "&&"
// made "&", and the answer has every "&" doubled.
QString translateCaption(const QString &text);
// A text shown as it is: a message, a window title, a hint, a plain label.
QString translateText(const QString &text);

// Translates every caption of a window: its buttons, check boxes, group
// boxes, labels, menus and their items, tab texts, hints and its title. A
// caption already translated is left alone, so a window whose texts went
// through translateCaption can be walked again safely.
void translateWindow(QWidget *form);
// Widgets that show the user's own words (a note's title or text, a file
// name) are marked so that translateWindow leaves them as they are.
void keepUntranslated(QObject *widget);

// For tests: from now on, the key of every text looked up (the English text
// as a language file holds it: a caption's "&&" made "&", the blanks around
// it left off) is added to keys, until this is called with nullptr. This is
// how a test finds every text the windows pass to translation.
void recordTranslationKeys(QSet<QString> *keys);

// The translator's credit: [Info] Translator of the language in use, or the
// program's own credit when none is.
QString translatorName();

// Where language files are looked for: the program folder's Languages/,
// then the folder the program's shipped languages are installed in.
QStringList languageFolders(const QString &programFolder);
