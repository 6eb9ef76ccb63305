/*
 * Reads a language file into a case-folded lookup table and answers translation lookups from it.
 * load checks the path, size and readability and records a Status and a message on the first
 * failure; otherwise it hands the bytes to parse, as fromBytes does directly. A UTF-16 file with a
 * byte order mark is first turned into UTF-8. parse fills the [Info] fields and the [Strings]
 * table, and value, translateText and translateCaption then only read that table.
 */
#include "core/i18n/language_file.h"

#include "core/ini/ini_file.h"
#include "core/io/private_files.h"
#include "core/text/lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

const QString LanguageFile::TypeMark = QStringLiteral("Quillmere Language file");

namespace {

const QString InfoSection = QStringLiteral("Info");
const QString StringsSection = QStringLiteral("Strings");

// Notepad saves "Unicode" as UTF-16 with a byte order mark; the line reader
// would stop at its first NUL. Such a file is turned into UTF-8 first, so it
// reads like any other.
QByteArray fromUtf16(const QByteArray &bytes)
{
    // Only the two UTF-16 byte order marks are looked at; any other input goes back unchanged.
    const bool le = bytes.startsWith("\xFF\xFE");
    const bool be = bytes.startsWith("\xFE\xFF");
    if (!le && !be)
        return bytes;
    QStringDecoder decode(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = decode(QByteArrayView(bytes).sliced(2));
    return text.toUtf8();
}

// "[name]" of a line, as the profile reader takes it.
std::optional<QString> sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The last "]" ends the name, so "[a]b]" names "a]b"; "[" alone or a line with no "]" is no
    // header, and "[]" gives an empty name.
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close < 1)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

LanguageFile LanguageFile::load(const QString &path)
{
    LanguageFile f;
    f.m_path = path;
    QFile file(path);
    // Each failure below leaves the table empty, so every lookup gives the English text, and
    // problem() names the path in native form.
    if (!QFileInfo(path).isFile()) {
        f.m_status = Status::Missing;
        f.m_problem
            = QStringLiteral("The language file %1 was not found.").arg(QDir::toNativeSeparators(path));
        return f;
    }
    if (file.size() > MaxFileSize) {
        f.m_status = Status::TooLarge;
        f.m_problem = QStringLiteral("The language file %1 is too large to be a language file.")
                          .arg(QDir::toNativeSeparators(path));
        return f;
    }
    if (!openRegularFile(file)) {
        f.m_status = Status::Unreadable;
        f.m_problem = QStringLiteral("Unable to read %1").arg(QDir::toNativeSeparators(path));
        return f;
    }
    // The size was checked; a file that grows meanwhile is cut, not followed.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    // Reading one byte past the limit is what tells a file that grew since the size check from one
    // that fits.
    if (bytes.size() > MaxFileSize) {
        f.m_status = Status::TooLarge;
        f.m_problem = QStringLiteral("The language file %1 is too large to be a language file.")
                          .arg(QDir::toNativeSeparators(path));
        return f;
    }
    f.parse(bytes);
    return f;
}

LanguageFile LanguageFile::fromBytes(const QByteArray &bytes)
{
    LanguageFile f;
    if (bytes.size() > MaxFileSize) {
        f.m_status = Status::TooLarge;
        f.m_problem = QStringLiteral("The language file is too large to be a language file.");
        return f;
    }
    f.parse(bytes);
    return f;
}

// One pass over the lines; the first section of a name and the first key of
// a section count, as the profile reader has it.
void LanguageFile::parse(const QByteArray &raw)
{
    // Loaded is set before any line is read: a file with no [Info] or [Strings] still loads, with
    // an empty table and the default fields.
    m_status = Status::Loaded;
    const QStringList lines = splitTextLines(fromUtf16(raw));
    QSet<QString> seenSections;
    enum class In
    {
        Other,
        Info,
        Strings
    } in
        = In::Other;
    QSet<QString> infoKeys;
    for (const QString &line : lines) {
        // A repeated section name, in any case, switches to Other, so the lines under a second
        // [Strings] are skipped, not merged.
        if (const auto name = sectionOf(line)) {
            const QString folded = name->toCaseFolded();
            const bool first = !seenSections.contains(folded);
            seenSections.insert(folded);
            in = !first                       ? In::Other
                : same(*name, InfoSection)    ? In::Info
                : same(*name, StringsSection) ? In::Strings
                                              : In::Other;
            continue;
        }
        if (in == In::Other)
            continue;
        // Only the first "=" splits, so a value may itself hold "="; a line with none is ignored.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.first(eq).trimmed();
        // Values are cut to IniFile::MaxValueLength characters, the same cap IniFile reads use.
        const QString value = line.mid(eq + 1).trimmed().left(IniFile::MaxValueLength);
        if (key.isEmpty())
            continue;
        const QString folded = key.toCaseFolded();
        if (in == In::Strings) {
            // Keys are stored case-folded, so "OK" and "ok" are one key; m_keyOrder keeps the
            // spelling of the first.
            if (m_strings.contains(folded))
                continue;
            m_strings.insert(folded, value);
            m_keyOrder.append(key);
            continue;
        }
        // Every [Info] key counts once, known or not; a second "type=" line is ignored even when
        // its case differs.
        if (infoKeys.contains(folded))
            continue;
        infoKeys.insert(folded);
        if (same(key, QStringLiteral("Type")))
            m_type = value;
        else if (same(key, QStringLiteral("Language")))
            m_language = value;
        else if (same(key, QStringLiteral("Translator")))
            m_translator = value;
        else if (same(key, QStringLiteral("ProgVer")))
            m_progVer = int(parseIniInteger(value).value_or(0));
    }
}

std::optional<QString> LanguageFile::value(const QString &key) const
{
    if (m_strings.isEmpty())
        return std::nullopt;
    const auto it = m_strings.constFind(key.toCaseFolded());
    if (it == m_strings.constEnd())
        return std::nullopt;
    return *it;
}

namespace {

// Captions are often padded with blanks (" Message: "); the entry is keyed
// by the words, and the padding stays around the translation.
template <typename Translate> QString keepingBlanks(const QString &text, Translate translate)
{
    // For " Message: " (10 characters), from stops at 1 and to at 9, so "Message:" is translated
    // and one blank is put back on each side.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).isSpace())
        ++from;
    while (to > from && text.at(to - 1).isSpace())
        --to;
    // Unpadded text, the empty string included, is passed straight through; an all-blank text
    // becomes its blanks plus the translation of an empty middle.
    if (from == 0 && to == text.size())
        return translate(text);
    return text.first(from) + translate(text.sliced(from, to - from)) + text.sliced(to);
}

} // namespace

QString LanguageFile::translateCaption(const QString &text) const
{
    return keepingBlanks(text, [this](const QString &t) { return captionOf(t); });
}

QString LanguageFile::translateText(const QString &text) const
{
    return keepingBlanks(text, [this](const QString &t) {
        const auto v = value(t);
        // An entry that is present but empty counts as missing, so the original text shows.
        return v && !v->isEmpty() ? *v : t;
    });
}

QString LanguageFile::captionOf(const QString &text) const
{
    QString key = text;
    // For "Save &&As" the key is "Save &As"; a translation "Speichern &unter" comes back as
    // "Speichern &&unter", and with no entry the key comes back as "Save &&As".
    key.replace(QStringLiteral("&&"), QStringLiteral("&"));
    QString result = value(key).value_or(key);
    result.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // An empty translation stays empty after doubling, so the undoubled key is returned.
    return result.isEmpty() ? key : result;
}

std::optional<QLocale> LanguageFile::locale() const
{
    if (m_status != Status::Loaded)
        return std::nullopt;
    if (const auto l = localeOfLanguageName(m_language))
        return l;
    // completeBaseName drops only the last suffix, so "Deutsch.qmt" is tried as "Deutsch".
    return localeOfLanguageName(QFileInfo(m_path).completeBaseName());
}

std::optional<QLocale> localeOfLanguageName(const QString &name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (int i = QLocale::C + 1; i <= QLocale::LastLanguage; ++i) {
        const auto language = QLocale::Language(i);
        const QLocale l(language);
        // A language without data of its own falls back to another one.
        if (l.language() != language)
            continue;
        // Either the native or the English name matches, case aside: "Deutsch" and "german" both
        // give German, and the first language in enum order wins.
        if (l.nativeLanguageName().compare(wanted, Qt::CaseInsensitive) == 0
            || QLocale::languageToString(language).compare(wanted, Qt::CaseInsensitive) == 0)
            return l;
    }
    return std::nullopt;
}

QString languageVersionNote()
{
    return QStringLiteral("<b>Note:</b> The version of this language file does not match the version of "
                          "Quillmere. Some phrases may not be translated correctly.");
}

QString languageRestartNote()
{
    return QStringLiteral(
        "<b>Note:</b> For the Language settings to take effect, Quillmere must be restarted.");
}

QString findLanguageFile(const QString &fileName, const QStringList &folders)
{
    // Names holding a separator, and "." or "..", are refused, so the path built below is always
    // one directly inside one of the folders.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    // Folders are tried in order, so an earlier folder's file hides a later one of the same name.
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}
