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
    // What a successful export writes at once: LastQMX.
    void writeAfterExport(IniFile &ini) const;
    // What a successful import writes at once: ImportOverwrite and LastQMX.
    void writeAfterImport(IniFile &ini) const;

    // A data file key is 29 ASCII letters and digits.
    static bool isValidDataFileKey(const QString &key);
    // The key as the data file wants it: an empty setting, or one that is
    // not a data file key, means the built-in one.
    QByteArray dataFileKey() const;
    // Why the DataFileKey setting is not used, or empty when it is (or is
    // empty, which means the built-in key).
    QString dataFileKeyProblem() const;

    friend bool operator==(const ExchangeSettings &, const ExchangeSettings &) = default;
};
