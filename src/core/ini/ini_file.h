#pragma once

#include "core/text/lines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A profile file (Settings.ini, FTabs.ini, language files): "[Section]" lines
// open sections, "key=value" lines hold values. Section and key names match
// without regard to case; a missing file, section or key gives the caller's
// default. A write touches only its own line: every other line, unknown keys,
// comments and the order survive (only line breaks become CR LF).
//
// The file is read once when the object is made; writes change the copy in
// memory until save() puts it on disk atomically.
//
// Text follows the text rule for the whole file (UTF-8 when its bytes are
// valid UTF-8, else the legacy encoding). Lines keep their bytes: a line the
// program writes is encoded in the file's encoding; when that cannot hold a
// character, the whole file becomes UTF-8 (every line re-encoded, nothing
// lost) so that it still reads as one encoding. A UTF-8 byte order mark is
// kept in front of the file and is not part of its first line.
class IniFile
{
public:
    // Longest value a read returns, as the old profile functions did.
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(const QString &path);
    // An in-memory file, for content that does not come from a path.
    static IniFile fromBytes(const QByteArray &bytes, const QString &path = QString());

    const QString &path() const { return m_path; }
    bool existedOnDisk() const { return m_existed; }
    // The file is there but could not be read: save() refuses to replace it.
    bool unreadable() const { return m_unreadable; }
    TextEncoding encoding() const { return m_format.encoding; }

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    // Section names in file order, as written.
    QStringList sections() const;
    // Key names of a section in file order, as written.
    QStringList keys(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    // Decimal, or hexadecimal after a "$"; anything else gives def.
    int readInt(const QString &section, const QString &key, int def) const;
    // Read as an integer: non-zero is true; text that is no integer gives def.
    bool readBool(const QString &section, const QString &key, bool def) const;

    // A key that begins with "[" (only a hand-edited file has one) takes no
    // value holding "]": its line would read back as a section header and
    // take the lines after it along. Such a write leaves the file as it is.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInt(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Removes a section with all its lines; false when there was none.
    bool eraseSection(const QString &section);
    // Replaces the first line whose text is exactly oldLine (blanks and case
    // as written) by newLine; false when there is none.
    bool replaceLine(const QString &oldLine, const QString &newLine);

    bool isModified() const { return m_modified; }
    QByteArray toBytes() const;
    // Writes the file atomically. On failure *error says
    // "Unable to write to <path>" and the file on disk is unchanged; a file
    // that was there but could not be read is never written over, nor is a
    // link at the path that leads out of its folder (dangling or not) written
    // through.
    bool save(QString *error = nullptr);

private:
    struct Range
    {
        qsizetype header = -1; // index of the "[...]" line
        qsizetype end = -1; // one past the section's last line
    };
    void load(const QByteArray &bytes);
    std::optional<Range> findSection(const QString &section) const;
    qsizetype findKeyLine(const Range &range, const QString &key) const;
    std::optional<QString> sectionName(const QByteArray &line) const;
    bool splitKeyLine(const QByteArray &line, QString *key, QByteArray *value) const;
    QString decode(QByteArrayView bytes) const;
    QByteArray encodeLine(const QString &text);
    void keepLegacyReadable();

    QString m_path;
    LineFileFormat m_format;
    QList<QByteArray> m_lines;
    bool m_existed = false;
    bool m_unreadable = false;
    bool m_modified = false;
};

// The integer grammar of profile files: optional "-", then decimal digits or
// "$" and hexadecimal digits. Values beyond 32 bits are refused.
std::optional<qint64> parseIniInteger(const QString &text);
