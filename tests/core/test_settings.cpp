// Settings: colour text, shortcut text, font style and value ranges.
#include "settings/colour_text.h"
#include "settings/font_style.h"
#include "settings/setting_ranges.h"
#include "settings/shortcut_text.h"

#include <QSet>
#include <QtTest>

#include <climits>

Q_DECLARE_METATYPE(QKeyCombination)
Q_DECLARE_METATYPE(FontStyle)

namespace {

constexpr ShortcutValue Shift = ShortcutBits::Shift;
constexpr ShortcutValue Ctrl = ShortcutBits::Ctrl;
constexpr ShortcutValue Alt = ShortcutBits::Alt;

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // ---- colour text ----------------------------------------------------

    void colourNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("value");
        const QList<std::pair<const char *, quint32>> names {
            { "clBlack", 0x00000000 },
            { "clMaroon", 0x00000080 },
            { "clGreen", 0x00008000 },
            { "clOlive", 0x00008080 },
            { "clNavy", 0x00800000 },
            { "clPurple", 0x00800080 },
            { "clTeal", 0x00808000 },
            { "clGray", 0x00808080 },
            { "clSilver", 0x00C0C0C0 },
            { "clRed", 0x000000FF },
            { "clLime", 0x0000FF00 },
            { "clYellow", 0x0000FFFF },
            { "clBlue", 0x00FF0000 },
            { "clFuchsia", 0x00FF00FF },
            { "clAqua", 0x00FFFF00 },
            { "clWhite", 0x00FFFFFF },
            { "clMoneyGreen", 0x00C0DCC0 },
            { "clSkyBlue", 0x00F0CAA6 },
            { "clCream", 0x00F0FBFF },
            { "clMedGray", 0x00A4A0A0 },
            { "clScrollBar", 0xFF000000 },
            { "clBackground", 0xFF000001 },
            { "clActiveCaption", 0xFF000002 },
            { "clInactiveCaption", 0xFF000003 },
            { "clMenu", 0xFF000004 },
            { "clWindow", 0xFF000005 },
            { "clWindowFrame", 0xFF000006 },
            { "clMenuText", 0xFF000007 },
            { "clWindowText", 0xFF000008 },
            { "clCaptionText", 0xFF000009 },
            { "clActiveBorder", 0xFF00000A },
            { "clInactiveBorder", 0xFF00000B },
            { "clAppWorkSpace", 0xFF00000C },
            { "clHighlight", 0xFF00000D },
            { "clHighlightText", 0xFF00000E },
            { "clBtnFace", 0xFF00000F },
            { "clBtnShadow", 0xFF000010 },
            { "clGrayText", 0xFF000011 },
            { "clBtnText", 0xFF000012 },
            { "clInactiveCaptionText", 0xFF000013 },
            { "clBtnHighlight", 0xFF000014 },
            { "cl3DDkShadow", 0xFF000015 },
            { "cl3DLight", 0xFF000016 },
            { "clInfoText", 0xFF000017 },
            { "clInfoBk", 0xFF000018 },
            { "clHotLight", 0xFF00001A },
            { "clGradientActiveCaption", 0xFF00001B },
            { "clGradientInactiveCaption", 0xFF00001C },
            { "clMenuHighlight", 0xFF00001D },
            { "clMenuBar", 0xFF00001E },
            { "clNone", 0x1FFFFFFF },
            { "clDefault", 0x20000000 },
        };
        for (const auto &[name, value] : names)
            QTest::newRow(name) << QString::fromLatin1(name) << value;
    }
    void colourNames()
    {
        QFETCH(QString, name);
        QFETCH(quint32, value);
        QCOMPARE(colourToText(value), name);
        QCOMPARE(colourFromText(name), std::optional<ColourValue>(value));
        QCOMPARE(colourFromText(name.toUpper()), std::optional<ColourValue>(value));
        QCOMPARE(colourFromText(name.toLower()), std::optional<ColourValue>(value));
    }

    void everyNamedColourRoundTripsByName()
    {
        QSet<ColourValue> values;
        for (const NamedColour &c : namedColours()) {
            const QString name = QString::fromLatin1(c.name);
            QVERIFY2(!values.contains(c.value), c.name); // one name per value
            values.insert(c.value);
            QCOMPARE(colourToText(c.value), name);
            QCOMPARE(colourFromText(name), std::optional<ColourValue>(c.value));
        }
        QCOMPARE(values.size(), 52);
    }

    void colourWrittenAsHex_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("scheme colour") << 0x00DBE4E6u << "$00DBE4E6";
        QTest::newRow("upper-case digits") << 0x00abcdefu << "$00ABCDEF";
        QTest::newRow("leading zeros kept") << 0x00000001u << "$00000001";
        QTest::newRow("unnamed system index") << 0xFF000019u << "$FF000019";
        QTest::newRow("all bits") << 0xFFFFFFFFu << "$FFFFFFFF";
    }
    void colourWrittenAsHex()
    {
        QFETCH(quint32, value);
        QFETCH(QString, text);
        QCOMPARE(colourToText(value), text);
        QCOMPARE(colourFromText(text), std::optional<ColourValue>(value));
    }

    void readsColourText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("value");
        QTest::newRow("hex of grey") << "$00808080" << true << 0x00808080u;
        QTest::newRow("decimal") << "14410982" << true << 0x00DBE4E6u;
        QTest::newRow("lower-case hex") << "$00dbe4e6" << true << 0x00DBE4E6u;
        QTest::newRow("short hex") << "$FF" << true << 0x000000FFu;
        QTest::newRow("negative decimal is a system colour") << "-16777201" << true << 0xFF00000Fu;
        QTest::newRow("blanks around a name") << " clRed " << true << 0x000000FFu;
        QTest::newRow("word") << "abc" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("bare dollar") << "$" << false << 0u;
        QTest::newRow("misspelt name") << "clGrey" << false << 0u;
        QTest::newRow("name without prefix") << "Gray" << false << 0u;
        QTest::newRow("hex too long") << "$100000000" << false << 0u;
        QTest::newRow("decimal beyond 32 bits") << "4294967296" << false << 0u;
        QTest::newRow("C hex") << "0x808080" << false << 0u;
        QTest::newRow("web hex") << "#808080" << false << 0u;
        QTest::newRow("number then junk") << "12abc" << false << 0u;
    }
    void readsColourText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, value);
        const auto c = ::colourFromText(text);
        QCOMPARE(c.has_value(), valid);
        if (valid)
            QCOMPARE(*c, value);
    }

    void colourToRgb_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<bool>("withResolver");
        QTest::addColumn<quint32>("rgb");
        QTest::newRow("plain: red is the low byte") << 0x00DBE4E6u << true << 0xFFE6E4DBu;
        QTest::newRow("pure red") << 0x000000FFu << true << 0xFFFF0000u;
        QTest::newRow("system colour through the resolver") << 0xFF00000Fu << true << 0xFFD4D0C8u;
        QTest::newRow("resolver's alpha is dropped") << 0xFF000005u << true << 0xFF123456u;
        QTest::newRow("system colour without resolver") << 0xFF00000Fu << false << 0xFF000000u;
        QTest::newRow("clNone draws white") << 0x1FFFFFFFu << true << 0xFFFFFFFFu;
        QTest::newRow("clDefault draws black") << 0x20000000u << true << 0xFF000000u;
    }
    void colourToRgb()
    {
        QFETCH(quint32, colour);
        QFETCH(bool, withResolver);
        QFETCH(quint32, rgb);
        SystemColourResolver resolve;
        if (withResolver) {
            resolve = [](int index) -> quint32 {
                switch (index) {
                case 15:
                    return 0xFFD4D0C8;
                case 5:
                    return 0x00123456;
                default:
                    return 0xFF0000FF;
                }
            };
        }
        QCOMPARE(::colourToRgb(colour, resolve), rgb);
    }

    void colourFromRgb()
    {
        QCOMPARE(::colourFromRgb(0xFFE6E4DB), ColourValue(0x00DBE4E6));
        QCOMPARE(::colourFromRgb(0x80FF0000), ColourValue(0x000000FF));
        for (ColourValue c : { 0x00000000u, 0x00808080u, 0x00123456u, 0x00FFFFFFu })
            QCOMPARE(::colourFromRgb(::colourToRgb(c)), c);
    }

    // ---- shortcut text --------------------------------------------------

    void shortcutToText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("prefixes in fixed order") << int(Ctrl | Shift | 'S') << "Shift+Ctrl+S";
        QTest::newRow("all three") << int(Alt | Ctrl | Shift | 0x7B) << "Shift+Ctrl+Alt+F12";
        QTest::newRow("no modifier") << int('Q') << "Q";
        QTest::newRow("digit") << int(Alt | '7') << "Alt+7";
        QTest::newRow("numeric-block digit") << int(Ctrl | 0x65) << "Ctrl+5";
        QTest::newRow("BkSp") << 0x08 << "BkSp";
        QTest::newRow("Tab") << 0x09 << "Tab";
        QTest::newRow("Enter") << 0x0D << "Enter";
        QTest::newRow("Esc") << 0x1B << "Esc";
        QTest::newRow("Space") << 0x20 << "Space";
        QTest::newRow("PgUp") << 0x21 << "PgUp";
        QTest::newRow("PgDn") << 0x22 << "PgDn";
        QTest::newRow("End") << 0x23 << "End";
        QTest::newRow("Home") << 0x24 << "Home";
        QTest::newRow("Left") << 0x25 << "Left";
        QTest::newRow("Up") << 0x26 << "Up";
        QTest::newRow("Right") << 0x27 << "Right";
        QTest::newRow("Down") << 0x28 << "Down";
        QTest::newRow("Ins") << 0x2D << "Ins";
        QTest::newRow("Del") << int(Alt | 0x2E) << "Alt+Del";
        QTest::newRow("F1") << 0x70 << "F1";
        QTest::newRow("F24") << 0x87 << "F24";
        QTest::newRow("key of our own table") << int(Ctrl | 0xBA) << "Ctrl+;";
        QTest::newRow("numeric-block operator") << 0x6B << "Num +";
        QTest::newRow("no key") << 0 << "";
        QTest::newRow("modifiers without a key") << int(Ctrl | Alt) << "";
        QTest::newRow("the Shift key itself") << int(Ctrl | 0x10) << "";
        QTest::newRow("code past F24") << 0x88 << "";
    }
    void shortcutToText()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(::shortcutToText(ShortcutValue(value)), text);
    }

    void shortcutFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("Ctrl before Shift") << "Ctrl+Shift+S" << int(Ctrl | Shift | 'S');
        QTest::newRow("Shift before Ctrl") << "Shift+Ctrl+S" << int(Ctrl | Shift | 'S');
        QTest::newRow("caret for Ctrl") << "^S" << int(Ctrl | 'S');
        QTest::newRow("caret with Shift") << "Shift+^F2" << int(Ctrl | Shift | 0x71);
        QTest::newRow("any letter case") << "cTRL+sHIFT+s" << int(Ctrl | Shift | 'S');
        QTest::newRow("key name case") << "Alt+pgdn" << int(Alt | 0x22);
        QTest::newRow("f lower case") << "f24" << 0x87;
        QTest::newRow("digit") << "Ctrl+0" << int(Ctrl | '0');
        QTest::newRow("name holding a plus") << "Ctrl+Num +" << int(Ctrl | 0x6B);
        QTest::newRow("minus key") << "Ctrl+-" << int(Ctrl | 0xBD);
        QTest::newRow("name with a blank") << "caps lock" << 0x14;
        QTest::newRow("blanks around") << " Alt+Enter " << int(Alt | 0x0D);
        QTest::newRow("unknown key name") << "Ctrl+Nothing" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("prefix only") << "Shift+" << 0;
        QTest::newRow("caret only") << "^" << 0;
        QTest::newRow("prefix after the key") << "S+Ctrl" << 0;
        QTest::newRow("F0") << "F0" << 0;
        QTest::newRow("F25") << "F25" << 0;
        QTest::newRow("F with leading zero") << "F01" << 0;
        QTest::newRow("F with sign") << "F+1" << 0;
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("Ctrl+ä") << 0;
        QTest::newRow("blank before the key name") << "Ctrl+ S" << 0;
    }
    void shortcutFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(int(::shortcutFromText(text)), value);
    }

    // Every key that has a name reads back to the same value, with every set
    // of modifiers; only the numeric-block digits come back as the main digits.
    void everyNamedShortcutRoundTrips()
    {
        int named = 0;
        for (int vk = 0; vk < 256; ++vk) {
            for (ShortcutValue mods : { 0, 0x2000, 0x4000, 0x8000, 0x6000, 0xE000 }) {
                const ShortcutValue value = ShortcutValue(mods | vk);
                const QString text = ::shortcutToText(value);
                if (text.isEmpty())
                    continue;
                ++named;
                const bool numpadDigit = vk >= 0x60 && vk <= 0x69;
                const ShortcutValue expected = numpadDigit ? ShortcutValue(mods | (vk - 0x60 + '0')) : value;
                QVERIFY2(::shortcutFromText(text) == expected, qPrintable(text));
                QVERIFY2(::shortcutFromText(text.toLower()) == expected, qPrintable(text));
            }
        }
        QVERIFY(named > 100 * 6);
    }

    void keyCombinations_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QKeyCombination>("combination");
        QTest::newRow("Shift+Ctrl+S")
            << int(Shift | Ctrl | 'S') << QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_S);
        QTest::newRow("Alt+F13") << int(Alt | 0x7C) << QKeyCombination(Qt::AltModifier, Qt::Key_F13);
        QTest::newRow("digit") << int('3') << QKeyCombination(Qt::Key_3);
        QTest::newRow("numeric-block digit") << 0x65 << QKeyCombination(Qt::KeypadModifier, Qt::Key_5);
        QTest::newRow("numeric-block minus")
            << int(Ctrl | 0x6D) << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus);
        QTest::newRow("main minus") << int(Ctrl | 0xBD)
                                    << QKeyCombination(Qt::ControlModifier, Qt::Key_Minus);
        QTest::newRow("Enter") << 0x0D << QKeyCombination(Qt::Key_Return);
        QTest::newRow("BkSp") << 0x08 << QKeyCombination(Qt::Key_Backspace);
        QTest::newRow("PgDn") << 0x22 << QKeyCombination(Qt::Key_PageDown);
        QTest::newRow("Del") << 0x2E << QKeyCombination(Qt::Key_Delete);
        QTest::newRow("Pause") << 0x13 << QKeyCombination(Qt::Key_Pause);
    }
    void keyCombinations()
    {
        QFETCH(int, value);
        QFETCH(QKeyCombination, combination);
        QCOMPARE(shortcutToKeyCombination(ShortcutValue(value)), combination);
        QCOMPARE(int(shortcutFromKeyCombination(combination)), value);
    }

    void keyCombinationsFromQtOnly_data()
    {
        QTest::addColumn<QKeyCombination>("combination");
        QTest::addColumn<int>("value");
        QTest::newRow("keypad Enter") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter) << 0x0D;
        QTest::newRow("Shift+Tab reported as Backtab")
            << QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab) << int(Shift | 0x09);
        QTest::newRow("keypad Home with Num Lock off")
            << QKeyCombination(Qt::KeypadModifier, Qt::Key_Home) << 0x24;
        QTest::newRow("Meta cannot be held") << QKeyCombination(Qt::MetaModifier, Qt::Key_S) << 0;
        QTest::newRow("a modifier key alone") << QKeyCombination(Qt::ControlModifier, Qt::Key_Shift) << 0;
        QTest::newRow("shifted symbol") << QKeyCombination(Qt::ShiftModifier, Qt::Key_Exclam) << 0;
        QTest::newRow("unknown") << QKeyCombination(Qt::Key_unknown) << 0;
    }
    void keyCombinationsFromQtOnly()
    {
        QFETCH(QKeyCombination, combination);
        QFETCH(int, value);
        QCOMPARE(int(shortcutFromKeyCombination(combination)), value);
    }

    void everyMappedShortcutComesBackFromQt()
    {
        for (int vk = 1; vk < 256; ++vk) {
            const ShortcutValue value = ShortcutValue(Shift | Alt | vk);
            const QKeyCombination c = shortcutToKeyCombination(value);
            if (c.key() == Qt::Key_unknown)
                continue;
            QVERIFY2(shortcutFromKeyCombination(c) == value, qPrintable(QString::number(vk, 16)));
        }
        QCOMPARE(shortcutToKeyCombination(0x88).key(), Qt::Key_unknown);
    }

    // ---- font style, ranges ---------------------------------------------

    void fontStyleBits_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<FontStyle>("style");
        QTest::addColumn<int>("written");
        QTest::newRow("none") << 0 << FontStyle {} << 0;
        QTest::newRow("bold") << 1 << FontStyle { true, false, false, false } << 1;
        QTest::newRow("italic") << 2 << FontStyle { false, true, false, false } << 2;
        QTest::newRow("underline") << 4 << FontStyle { false, false, true, false } << 4;
        QTest::newRow("strikeout") << 8 << FontStyle { false, false, false, true } << 8;
        QTest::newRow("bold and underline") << 5 << FontStyle { true, false, true, false } << 5;
        QTest::newRow("higher bits ignored") << 0x30 << FontStyle {} << 0;
        QTest::newRow("all bits set") << -1 << FontStyle { true, true, true, true } << 15;
    }
    void fontStyleBits()
    {
        QFETCH(int, bits);
        QFETCH(FontStyle, style);
        QFETCH(int, written);
        QVERIFY(FontStyle::fromBits(bits) == style);
        QCOMPARE(style.bits(), written);
    }

    void fontStylesOnlyAdd()
    {
        const FontStyle bold = FontStyle::fromBits(1);
        QVERIFY((bold | FontStyle {}) == bold);
        QCOMPARE((bold | FontStyle::fromBits(8)).bits(), 9);
    }

    void opacityForLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("opacity");
        const int table[] = { 255, 230, 204, 179, 153, 128, 102, 77, 51 };
        for (int level = 0; level <= 8; ++level)
            QTest::addRow("%d%%", 100 - 10 * level) << level << table[level];
        QTest::newRow("nothing chosen") << -1 << 255;
        QTest::newRow("far below") << INT_MIN << 255;
        QTest::newRow("above the list") << 9 << 255;
        QTest::newRow("far above") << INT_MAX << 255;
    }
    void opacityForLevel()
    {
        QFETCH(int, level);
        QFETCH(int, opacity);
        QCOMPARE(::opacityForLevel(level), opacity);
    }

    void clamps_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("opacity below") << "alpha" << 10 << 64;
        QTest::newRow("opacity above") << "alpha" << 300 << 255;
        QTest::newRow("opacity inside") << "alpha" << 200 << 200;
        QTest::newRow("opacity lowest") << "alpha" << 64 << 64;
        QTest::newRow("delay above") << "delay" << 7 << 3;
        QTest::newRow("delay below") << "delay" << -1 << 0;
        QTest::newRow("delay inside") << "delay" << 2 << 2;
        QTest::newRow("tab stops above") << "tabs" << 91 << 90;
        QTest::newRow("tab stops below") << "tabs" << -5 << 0;
        QTest::newRow("tab stops inside") << "tabs" << 30 << 30;
    }
    void clamps()
    {
        QFETCH(QString, what);
        QFETCH(int, in);
        QFETCH(int, out);
        const int got = what == "alpha" ? clampAlphaValue(in)
            : what == "delay"           ? clampHotSpotDelay(in)
                                        : clampTabStops(in);
        QCOMPARE(got, out);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
