#include "core/ini/ini_file.h"

#include "core/io/atomic_write.h"
#include "core/io/file_messages.h"
#include "core/io/private_files.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<qint64> parseIniInteger(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        const QString hex = t.mid(1);
        if (hex.isEmpty() || hex.size() > 8)
            return std::nullopt;
        // "$FFFFFFFF" is a 32-bit pattern: read it as the signed value it holds.
        v = static_cast<qint32>(hex.toUInt(&ok, 16));
    } else {
        if (t.isEmpty() || !t.front().isDigit())
            return std::nullopt;
        v = t.toLongLong(&ok, 10);
        if (ok && (v > 2147483647LL + (negative ? 1 : 0)))
            return std::nullopt;
    }
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    if (!path.isEmpty()) {
        if (const auto bytes = readWholeFile(path)) {
            m_existed = true;
            load(*bytes);
        } else {
            // There but not read (no permission, a folder, a pipe, an I/O
            // error): its content is unknown, so a save must not replace it.
            m_unreadable = QFileInfo::exists(path);
        }
    }
}

IniFile IniFile::fromBytes(const QByteArray &bytes, const QString &path)
{
    IniFile f { QString() };
    f.m_path = path;
    f.load(bytes);
    f.m_existed = true;
    return f;
}

void IniFile::load(const QByteArray &bytes)
{
    qsizetype start = 0;
    m_format = detectLineFileFormat(bytes, &start);
    m_lines = splitLines(start ? bytes.mid(start) : bytes);
}

QString IniFile::decode(QByteArrayView bytes) const
{
    // Pieces of a UTF-8 file are cut at ASCII bytes, so each is valid UTF-8.
    return decodeTextAs(bytes, m_format.encoding);
}

QByteArray IniFile::encodeLine(const QString &text)
{
    if (m_format.encoding == TextEncoding::Legacy && !fitsLegacy(text)) {
        // Mixed encodings would read back wrong: the whole file goes over.
        for (QByteArray &line : m_lines)
            line = decodeTextAs(line, TextEncoding::Legacy).toUtf8();
        m_format.encoding = TextEncoding::Utf8;
    }
    return encodeText(text, m_format.encoding);
}

// After a change to a legacy file: when the line that was not valid UTF-8 has
// gone, the rest ("Ã©") would read back as UTF-8, as other text. The whole
// file goes over to UTF-8 instead.
void IniFile::keepLegacyReadable()
{
    if (m_format.encoding != TextEncoding::Legacy || !readsAsOtherUtf8(textPart(joinLines(m_lines))))
        return;
    for (QByteArray &line : m_lines)
        line = decodeTextAs(line, TextEncoding::Legacy).toUtf8();
    m_format.encoding = TextEncoding::Utf8;
}

namespace {

// Where the name of a "[name]" line ends (its last "]", so that names
// holding "]" survive, as note names may), or -1 when the line is no
// section header. Nothing is decoded: a lookup passes many lines.
qsizetype sectionClose(QByteArrayView trimmed)
{
    if (!trimmed.startsWith('['))
        return -1;
    const qsizetype close = trimmed.lastIndexOf(']');
    return close < 1 ? -1 : close;
}

bool isSectionLine(const QByteArray &line)
{
    return sectionClose(QByteArrayView(line).trimmed()) >= 0;
}

} // namespace

// The name of a "[name]" line, or nullopt when the line is no section header.
std::optional<QString> IniFile::sectionName(const QByteArray &line) const
{
    const QByteArrayView t = QByteArrayView(line).trimmed();
    const qsizetype close = sectionClose(t);
    if (close < 0)
        return std::nullopt;
    return decode(t.sliced(1, close - 1)).trimmed();
}

bool IniFile::splitKeyLine(const QByteArray &line, QString *key, QByteArray *value) const
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    if (key)
        *key = decode(QByteArrayView(line).first(eq)).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

std::optional<IniFile::Range> IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!isSectionLine(m_lines[i]))
            continue;
        const auto name = sectionName(m_lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        Range r;
        r.header = i;
        r.end = i + 1;
        while (r.end < m_lines.size() && !isSectionLine(m_lines[r.end]))
            ++r.end;
        return r;
    }
    return std::nullopt;
}

qsizetype IniFile::findKeyLine(const Range &range, const QString &key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        // A key of plain ASCII has as many characters as bytes: one of
        // another length is not this key, and need not be decoded.
        const QByteArray &line = m_lines[i];
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArrayView raw = QByteArrayView(line).first(eq).trimmed();
        if (raw.size() != key.size()
            && std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; }))
            continue;
        QString k;
        if (splitKeyLine(line, &k, nullptr) && sameName(k, key))
            return i;
    }
    return -1;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section).has_value();
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const auto r = findSection(section);
    return r && findKeyLine(*r, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const QByteArray &line : m_lines)
        if (const auto name = sectionName(line))
            out.append(*name);
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const auto r = findSection(section);
    if (!r)
        return out;
    for (qsizetype i = r->header + 1; i < r->end; ++i) {
        QString k;
        if (splitKeyLine(m_lines[i], &k, nullptr) && !k.isEmpty())
            out.append(k);
    }
    return out;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const auto r = findSection(section);
    if (!r)
        return def;
    const qsizetype i = findKeyLine(*r, key);
    if (i < 0)
        return def;
    QByteArray value;
    splitKeyLine(m_lines[i], nullptr, &value);
    return decode(value).left(MaxValueLength);
}

int IniFile::readInt(const QString &section, const QString &key, int def) const
{
    if (!hasKey(section, key))
        return def;
    const auto v = parseIniInteger(readString(section, key));
    if (!v || *v < INT_MIN || *v > INT_MAX)
        return def;
    return static_cast<int>(*v);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInt(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + QLatin1Char('=') + value;
    if (isSectionLine(line.toUtf8()))
        return;
    m_modified = true;
    const auto r = findSection(section);
    if (!r) {
        m_lines.append(encodeLine(QLatin1Char('[') + section + QLatin1Char(']')));
        m_lines.append(encodeLine(line));
        keepLegacyReadable();
        return;
    }
    const qsizetype i = findKeyLine(*r, key);
    if (i >= 0) {
        // Keep the key's spelling as the file has it.
        QString existing;
        splitKeyLine(m_lines[i], &existing, nullptr);
        // Encoded first: encoding may re-encode every line.
        const QByteArray encoded = encodeLine(existing + QLatin1Char('=') + value);
        m_lines[i] = encoded;
        keepLegacyReadable();
        return;
    }
    // A new key goes after the section's last non-blank line.
    qsizetype at = r->end;
    while (at > r->header + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, encodeLine(line));
    keepLegacyReadable();
}

void IniFile::writeInt(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseSection(const QString &section)
{
    const auto r = findSection(section);
    if (!r)
        return false;
    m_lines.remove(r->header, r->end - r->header);
    keepLegacyReadable();
    m_modified = true;
    return true;
}

bool IniFile::replaceLine(const QString &oldLine, const QString &newLine)
{
    // A line the file's encoding cannot hold is not in the file.
    bool fits = true;
    const QByteArray from
        = m_format.encoding == TextEncoding::Legacy ? legacyBytes(oldLine, &fits) : oldLine.toUtf8();
    if (!fits)
        return false;
    const qsizetype i = m_lines.indexOf(from);
    if (i < 0)
        return false;
    // encodeLine may re-encode every line, this one too: assign afterwards.
    const QByteArray to = encodeLine(newLine);
    m_lines[i] = to;
    keepLegacyReadable();
    m_modified = true;
    return true;
}

QByteArray IniFile::toBytes() const
{
    QByteArray out = joinLines(m_lines);
    if (m_format.byteOrderMark)
        out.prepend("\xEF\xBB\xBF", 3);
    return out;
}

bool IniFile::save(QString *error)
{
    // Nor, like the notes and their list, through a link that leads out of
    // its folder: the write would replace, or create, a file elsewhere.
    if (m_unreadable || linksOutsideItsFolder(m_path)) {
        if (error)
            *error = unableToWriteText(m_path);
        return false;
    }
    if (!writeFileAtomically(m_path, toBytes(), error))
        return false;
    m_existed = true;
    m_modified = false;
    return true;
}
