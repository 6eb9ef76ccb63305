// IniFile: any bytes parse; writing the parsed file out and reading it again
// gives the same sections, keys and values; a write changes only its own value
// (even when it turns a legacy file into UTF-8) and survives the trip to bytes.
#include "fuzz_check.h"

#include "core/ini/ini_file.h"

#include <QMap>
#include <QPair>

namespace {

using Values = QList<QPair<QPair<QString, QString>, QString>>;

Values allValues(const IniFile &ini)
{
    Values out;
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            out.append({ { section, key }, ini.readString(section, key) });
    return out;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value a reader gives back unchanged: one line, no NUL, no blanks at the ends.
QString storableValue(const QByteArray &bytes)
{
    QString v = QString::fromUtf8(bytes);
    for (QChar &c : v)
        if (c.unicode() < 0x20)
            c = QLatin1Char('_');
    return v.trimmed().left(IniFile::MaxValueLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    FuzzBytes in(data, size);
    const unsigned char choice = in.byte();
    const QString newValue = storableValue(in.take(choice % 48));
    const QByteArray text = in.rest();

    IniFile ini = IniFile::fromBytes(text);
    const Values before = allValues(ini);
    for (const QString &section : ini.sections()) {
        FUZZ_CHECK(ini.hasSection(section));
        ini.readInt(section, QStringLiteral("x"), 7);
    }

    const QByteArray written = ini.toBytes();
    const IniFile again = IniFile::fromBytes(written);
    FUZZ_CHECK(allValues(again) == before);
    FUZZ_CHECK(again.toBytes() == written);

    // Overwrite one existing key, or add one to a new section.
    QString section = QStringLiteral("Fuzz Section");
    QString key = QStringLiteral("Fuzz Key");
    QString oldValue;
    if (!before.isEmpty()) {
        const auto &picked = before.at(choice % before.size());
        section = picked.first.first;
        key = picked.first.second;
        oldValue = picked.second;
    }
    // A key of a hand-edited file that begins with "[" takes no value with
    // "]": that line would read as a section header. The write is refused.
    const QString line = (key + QLatin1Char('=') + newValue).trimmed();
    const bool storable = !(line.startsWith(QLatin1Char('[')) && line.lastIndexOf(QLatin1Char(']')) >= 1);
    const QString expected = storable ? newValue : oldValue;
    ini.writeString(section, key, newValue);
    FUZZ_CHECK(ini.readString(section, key) == expected);
    const IniFile reread = IniFile::fromBytes(ini.toBytes());
    FUZZ_CHECK(reread.readString(section, key) == expected);
    for (const auto &[where, value] : before) {
        if (same(where.first, section) && same(where.second, key))
            continue;
        FUZZ_CHECK(reread.readString(where.first, where.second) == value);
    }
    return 0;
}
