// Colour and shortcut text as the settings file stores them: any text reads
// as a value or as "none" without a crash, and what the program writes for a
// value reads back as that value.
#include "fuzz_check.h"

#include "core/settings/colour_text.h"
#include "core/settings/shortcut_text.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    FuzzBytes in(data, size);
    quint32 number = 0;
    for (int i = 0; i < 4; ++i)
        number = number << 8 | in.byte();
    const QString text = QString::fromUtf8(in.rest());

    // Colours: every value has a text that reads back as it.
    FUZZ_CHECK(colourFromText(colourToText(number)) == number);
    if (const auto colour = colourFromText(text))
        FUZZ_CHECK(colourFromText(colourToText(*colour)) == *colour);
    colourToRgb(number, [](int index) { return quint32(index) * 0x010101u; });
    colourToRgb(number);

    // Shortcuts: a value with a name reads back as the same name (digits of
    // the numeric block share their name with the plain digits).
    for (const ShortcutValue value : { ShortcutValue(number), shortcutFromText(text) }) {
        const QString name = shortcutToText(value);
        if (!name.isEmpty())
            FUZZ_CHECK(shortcutToText(shortcutFromText(name)) == name);
        else
            FUZZ_CHECK(shortcutFromText(name) == 0);
        const QKeyCombination combination = shortcutToKeyCombination(value);
        shortcutFromKeyCombination(combination);
    }
    return 0;
}
