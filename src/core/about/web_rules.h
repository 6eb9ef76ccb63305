#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The update check's reading of the version file, and the addresses the
// About and update windows open.

struct VersionFile
{
    bool ok = false; // false: no connection, empty, or no number
    double latest = 0;
    QStringList info; // the lines after the first
};

// Reads the fetched version file: a number with "." as the decimal
// separator (whatever the locale), then free text. Lines end in CR LF or LF.
VersionFile readVersionFile(const QByteArray &body);

// What the update window shows for a fetched file.
struct VersionReport
{
    QString installed; // "100.00"
    QString latest; // "101.00", or "n/a"
    QStringList info; // the information memo's lines
};
VersionReport versionReport(int installed, const VersionFile &file);

// The installed version the update check compares: the program version's
// updateCheckNumber (program_version.h); a test holds the two together.
inline constexpr int InstalledVersion = 100;

class IniFile;

// The addresses the About and update windows open or read. An address that
// is not https is not used: its key's default stands in.
struct WebAddresses
{
    QString Homepage;
    QString Update;
    QString Donate; // a page of the website
    QString Mail;
    // One line per address set but refused, for the error stream: the
    // setting would otherwise be ignored without a word.
    QStringList refused;

    static WebAddresses read(const IniFile &ini);
};
// Only https pages and mailto addresses are opened from the program.
bool isOpenableLink(const QString &url);
