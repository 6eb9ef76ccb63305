// Language files: any bytes give a table (maybe empty) and never a crash;
// every key read is found again; a text without an entry comes back as it
// was (captions with their "&" doubled); an answer is never empty for a
// text that was not.
#include "fuzz_check.h"

#include "core/i18n/language_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    FuzzBytes in(data, size);
    const unsigned char choice = in.byte();
    const QByteArray bytes = in.rest();

    const LanguageFile table = LanguageFile::fromBytes(bytes);
    FUZZ_CHECK(table.status() == LanguageFile::Status::Loaded);
    FUZZ_CHECK(table.size() == table.keys().size());
    (void)table.isLanguageFile();
    (void)table.versionMatches();
    (void)table.locale();

    for (const QString &key : table.keys()) {
        const auto value = table.value(key);
        FUZZ_CHECK(value.has_value());
        FUZZ_CHECK(value->size() <= 2047);
        const QString text = table.translateText(key);
        FUZZ_CHECK(!text.isEmpty());
        FUZZ_CHECK(text == (value->isEmpty() ? key : *value) || key.trimmed() != key);
        FUZZ_CHECK(!table.translateCaption(key).isEmpty());
    }

    // A text the table cannot hold as a key: one with "=" in it.
    const QString unknown = QStringLiteral("Fuzz=%1").arg(choice);
    FUZZ_CHECK(table.translateText(unknown) == unknown);
    FUZZ_CHECK(
        table.translateCaption(unknown + QStringLiteral(" & more")) == unknown + QStringLiteral(" && more"));
    return 0;
}
