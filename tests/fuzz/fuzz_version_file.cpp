// The update check's version file, the one input that comes from the
// network: any bytes are read or refused without a crash, a refusal keeps
// nothing, the number read is finite and does not depend on the user's
// locale, and the window's report always has something to show.
#include "fuzz_check.h"

#include "core/about/web_rules.h"

#include <QLocale>

#include <cmath>

namespace {

void checkRead(const QByteArray &bytes, const VersionFile &file)
{
    if (!file.ok) {
        FUZZ_CHECK(file.latest == 0);
        FUZZ_CHECK(file.info.isEmpty());
    } else {
        FUZZ_CHECK(std::isfinite(file.latest));
    }
    for (const QString &line : file.info)
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')));
    // Every line of information is one of the body's lines, after the first.
    FUZZ_CHECK(file.info.size() <= bytes.count('\n'));

    const VersionReport report = versionReport(InstalledVersion, file);
    FUZZ_CHECK(report.installed == QLatin1String("100.00"));
    FUZZ_CHECK(file.ok ? report.latest != QLatin1String("n/a") : report.latest == QLatin1String("n/a"));
    // Without news, the window says why: no connection, or no newer version.
    if (!file.ok || file.latest == double(InstalledVersion))
        FUZZ_CHECK(report.info.size() == 1);
}

bool sameRead(const VersionFile &a, const VersionFile &b)
{
    return a.ok == b.ok && (a.latest == b.latest || (std::isnan(a.latest) && std::isnan(b.latest)))
        && a.info == b.info;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QLocale::setDefault(QLocale::c());
    const VersionFile plain = readVersionFile(bytes);
    checkRead(bytes, plain);
    // A user whose locale writes "," for the decimals reads the same file the same.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const VersionFile german = readVersionFile(bytes);
    QLocale::setDefault(QLocale::c());
    FUZZ_CHECK(sameRead(plain, german));

    // Read again, the first line alone gives the same number: what follows
    // it never changes the version.
    if (plain.ok) {
        const qsizetype end = bytes.indexOf('\n');
        const VersionFile first = readVersionFile(end < 0 ? bytes : bytes.left(end + 1));
        FUZZ_CHECK(first.ok);
        FUZZ_CHECK(first.latest == plain.latest);
    }
    return 0;
}
