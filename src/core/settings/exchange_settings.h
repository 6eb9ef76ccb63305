#pragma once

#include <QByteArray>
#include <QString>

class IniFile;

// The keys of the export and import dialogs: the data file last used by
// either, the import's overwrite choice, and the key data files are
// scrambled with (read only; it is no choice the dialogs offer).
struct ExchangeSettings
{
    QString LastQMX;
    bool ImportOverwrite = true;
    QString DataFileKey;

    static ExchangeSettings read(const IniFile &ini);
    // LastQMX and ImportOverwrite; the key is left as the file has it.
    void write(IniFile &ini) const;
    // The key as the data file wants it: an empty setting means the
    // built-in one.
    QByteArray dataFileKey() const;

    friend bool operator==(const ExchangeSettings &, const ExchangeSettings &) = default;
};
