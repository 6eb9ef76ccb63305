// FTabs.ini sections: whatever a section holds, the settings read from it are
// in the ranges a window can use, and written back they read the same.
#include "fuzz_check.h"

#include "core/floating/float_settings.h"
#include "core/ini/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const IniFile ftabs = IniFile::fromBytes(bytes);
    const FloatDefaults defaults;
    QStringList names = ftabs.sections();
    names << QStringLiteral("missing");
    for (const QString &name : names) {
        const FloatSettings s = FloatSettings::read(ftabs, name, defaults);
        FUZZ_CHECK(s.Width >= FloatMinWidth && s.Width <= 10000);
        FUZZ_CHECK(s.Height >= FloatMinHeight && s.Height <= 10000);
        FUZZ_CHECK(s.AlphaValue >= 51 && s.AlphaValue <= 255);
        IniFile out = IniFile::fromBytes(QByteArray());
        s.write(out, QStringLiteral("Note"));
        const IniFile back = IniFile::fromBytes(out.toBytes());
        FUZZ_CHECK(FloatSettings::read(back, QStringLiteral("Note"), defaults) == s);
    }
    return 0;
}
