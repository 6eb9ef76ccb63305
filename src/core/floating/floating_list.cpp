/*
 * Reads and writes the comma-terminated list of floating note names. Every change goes through
 * parseFloatingList and then formatFloatingList, so a value read back and written again comes out
 * in a standard form: empty names dropped, an unfinished last name lost, and quotes only where
 * needed.
 */
#include "core/floating/floating_list.h"

#include "core/ini/ini_file.h"

namespace {

bool needsQuotes(const QString &name)
{
    // A name that holds a quote is written bare, because a quoted form of it could end early at
    // its own '",'.
    if (name.contains(QLatin1Char('"')))
        return false;
    // front() is safe here because formatFloatingList skips empty names before it asks.
    return name.contains(QLatin1Char(',')) || name.front().isSpace();
}

} // namespace

QStringList parseFloatingList(const QString &value)
{
    QStringList names;
    const QLatin1String quoteEnd("\",");
    qsizetype pos = 0;
    while (pos < value.size()) {
        QString name;
        // "\"Shopping, weekly\",B," gives "Shopping, weekly" and then "B". A quote with no '",'
        // after it falls through to the plain comma search, so the quote stays part of that name.
        if (value.at(pos) == QLatin1Char('"')) {
            if (const qsizetype close = value.indexOf(quoteEnd, pos + 1); close >= 0) {
                name = value.mid(pos + 1, close - pos - 1);
                pos = close + quoteEnd.size();
                if (!name.isEmpty())
                    names.append(name);
                continue;
            }
        }
        const qsizetype comma = value.indexOf(QLatin1Char(','), pos);
        // Text after the last comma is never a name: "A,B" gives only A.
        if (comma < 0)
            break;
        name = value.mid(pos, comma - pos);
        pos = comma + 1;
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString formatFloatingList(const QStringList &names)
{
    QString out;
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        if (needsQuotes(name))
            out += QLatin1Char('"') + name + QLatin1String("\",");
        else
            out += name + QLatin1Char(',');
    }
    return out;
}

QString addToFloatingList(const QString &value, const QString &name)
{
    // Parsing first means the added name lands after the list in its standard form, not after a
    // damaged tail.
    QStringList names = parseFloatingList(value);
    names.append(name);
    return formatFloatingList(names);
}

QString removeFromFloatingList(const QString &value, const QString &name)
{
    QStringList names = parseFloatingList(value);
    names.removeOne(name);
    return formatFloatingList(names);
}

QStringList loadFloatingNames(const QString &ftabsPath)
{
    const IniFile ftabs(ftabsPath);
    return parseFloatingList(ftabs.readString(FloatingListSection, FloatingListKey));
}

bool saveFloatingNames(const QString &ftabsPath, const QStringList &names, QString *error)
{
    IniFile ftabs(ftabsPath);
    ftabs.writeString(FloatingListSection, FloatingListKey, formatFloatingList(names));
    return ftabs.save(error);
}
