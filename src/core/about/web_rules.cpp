#include "core/about/web_rules.h"

#include "core/settings/settings_keys.h"

#include <QLocale>
#include <QUrl>

#include <cmath>

VersionFile readVersionFile(const QByteArray &body)
{
    VersionFile f;
    QString text = QString::fromUtf8(body);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it opens no new one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first().trimmed().isEmpty())
        return f;
    bool ok = false;
    // The C locale: "." separates the decimals, whatever the user's locale.
    const double v = QLocale::c().toDouble(lines.first().trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return f;
    f.ok = true;
    f.latest = v;
    f.info = lines.mid(1);
    return f;
}

VersionReport versionReport(int installed, const VersionFile &file)
{
    VersionReport r;
    r.installed = QString::number(double(installed), 'f', 2);
    if (!file.ok) {
        r.latest = QStringLiteral("n/a");
        r.info << QStringLiteral("Could not connect to the Quillmere website.");
        return r;
    }
    r.latest = QString::number(file.latest, 'f', 2);
    if (file.latest != double(installed))
        r.info = file.info;
    else
        r.info << QStringLiteral("You have the latest version available.");
    return r;
}

namespace {

QString httpsOr(const QString &text, const char *key, const char *fallback, QStringList &refused)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        return url.toString();
    // An empty setting is no address: the built-in one is meant.
    if (!text.trimmed().isEmpty())
        refused << QStringLiteral("the %1 setting \"%2\" is not an https address; %3 is used instead.")
                       .arg(QLatin1String(key), text.trimmed(), QLatin1String(fallback));
    return QString::fromLatin1(fallback);
}

} // namespace

WebAddresses WebAddresses::read(const IniFile &ini)
{
    namespace S = SettingKeys::Settings;
    WebAddresses w;
    w.Homepage
        = httpsOr(readSetting(ini, S::HomepageURL), S::HomepageURL.name, S::HomepageURL.def, w.refused);
    w.Update = httpsOr(readSetting(ini, S::UpdateURL), S::UpdateURL.name, S::UpdateURL.def, w.refused);
    const QUrl home(w.Homepage);
    w.Donate = home.resolved(QUrl(QStringLiteral("donate"))).toString();
    w.Mail = QStringLiteral("contact@") + home.host();
    return w;
}

bool isOpenableLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    return url.scheme() == QLatin1String("mailto") && url.path().contains(QLatin1Char('@'));
}
