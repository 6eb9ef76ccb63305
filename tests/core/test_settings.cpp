// Settings: colour text, shortcut text, font style, value ranges, the key
// table with its typed reads and writes, the windows' state objects and the
// close's one save.
#include "core/ini/ini_file.h"
#include "core/settings/colour_schemes.h"
#include "core/settings/colour_text.h"
#include "core/settings/exchange_settings.h"
#include "core/settings/font_style.h"
#include "core/settings/launch_panel_settings.h"
#include "core/settings/notes_window_settings.h"
#include "core/settings/setting_ranges.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_keys.h"
#include "core/settings/shortcut_text.h"
#include "core/settings/shortcut_trigger.h"
#include "core/text/lines.h"
#include "core/text/text_codec.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "test_files.h"

#include <climits>
#include <functional>

// Registering these types lets the data tables use them as column types, and QFETCH reads each one
// back by the same type.
Q_DECLARE_METATYPE(AnySettingKey)
Q_DECLARE_METATYPE(QKeyCombination)
Q_DECLARE_METATYPE(FontStyle)
using NotesChange = std::function<void(NotesWindowSettings &)>;
// A change function edits the default notes state into the one a row's file should read as.
Q_DECLARE_METATYPE(NotesChange)

namespace {

// Short names for the modifier bits, or-ed with a virtual key code to build a shortcut value such
// as Ctrl | 'S'.
constexpr ShortcutValue Shift = ShortcutBits::Shift;
constexpr ShortcutValue Ctrl = ShortcutBits::Ctrl;
constexpr ShortcutValue Alt = ShortcutBits::Alt;

// Work area and window size used for every position read: the window centred in it lands at 512 -
// 164 = 348 across and 370 - 57 = 313 down, the values the default rows expect.
const QRect kWorkArea(0, 0, 1024, 740);
const QSize kWindow(329, 114);

// Each alternative of the key variant has a section and a name held as UTF-8 text; the visit
// returns them whatever the key's type.
QString sectionOf(const AnySettingKey &key)
{
    return std::visit([](const auto &k) { return QString::fromUtf8(k.section); }, key);
}

QString nameOf(const AnySettingKey &key)
{
    return std::visit([](const auto &k) { return QString::fromUtf8(k.name); }, key);
}

// Gives the section/name label used as a row name and in failure messages.
QByteArray labelOf(const AnySettingKey &key)
{
    return (sectionOf(key) + '/' + nameOf(key)).toUtf8();
}

// The key's value as the file would hold it after reading it from ini and
// writing it back: the read and the write of the key's type in one string.
QString readAndWriteBack(const IniFile &ini, const AnySettingKey &key)
{
    // Starts from an empty file so the written line is the only one there; if the write adds
    // nothing, readString returns the marker text instead of a value.
    IniFile out = IniFile::fromBytes({});
    std::visit(
        [&](const auto &k) {
            using K = std::decay_t<decltype(k)>;
            // A position key's default depends on the area and the window size, so its read takes
            // both; every other key reads from the file alone.
            if constexpr (std::is_same_v<K, PositionKey>)
                writeSetting(out, k, readSetting(ini, k, kWorkArea, kWindow));
            else
                writeSetting(out, k, readSetting(ini, k));
        },
        key);
    return out.readString(sectionOf(key), nameOf(key), "<not written>");
}

// The notes window's smallest size, as the window has it.
const QSize kMinimum(75, 77);
// Size of the launch panel, passed with its first place when the panel's keys are read.
const QSize kPanel(54, 20);
// The launch panel's place when its file has no coordinates; a damaged coordinate takes this
// point's value on that axis alone.
const QPoint kPanelFirstPlace(970, 720);

// Reads a notes window state from file bytes; readNotes({}) gives the default state that many
// tests then change.
NotesWindowSettings readNotes(const QByteArray &bytes)
{
    return NotesWindowSettings::read(IniFile::fromBytes(bytes), kWorkArea, kMinimum);
}

QString fontText(const FontSetting &f)
{
    // Colour, name, size and style bits on one line, used by fieldsOf.
    return QStringLiteral("%1 %2 %3 %4").arg(colourToText(f.colour), f.name).arg(f.size).arg(f.style.bits());
}

// Every field by name, so that a failure shows which one differs.
QStringList fieldsOf(const NotesWindowSettings &s)
{
    // QCOMPARE on these lists names the first differing field, which a plain == check on the
    // structs cannot; the tests do both.
    return { "LanguageFile " + s.LanguageFile, "C1 " + colourToText(s.C1), "C2 " + colourToText(s.C2),
        "C3 " + colourToText(s.C3), QString("ColorSchemeIndex %1").arg(s.ColorSchemeIndex),
        QString("ShowSidePanel %1").arg(s.ShowSidePanel), QString("Width %1").arg(s.Width),
        QString("Height %1").arg(s.Height), QString("XPos %1").arg(s.XPos), QString("YPos %1").arg(s.YPos),
        QString("StayVisible %1").arg(s.StayVisible), QString("AlwaysOnTop %1").arg(s.AlwaysOnTop),
        QString("LockPosition %1").arg(s.LockPosition), QString("WordWrapOn %1").arg(s.WordWrapOn),
        "EditorColor " + colourToText(s.EditorColor), QString("FirstLaunch %1").arg(s.FirstLaunch),
        "EditorFont " + fontText(s.EditorFont), "TabFont " + fontText(s.TabFont),
        QString("UrlOn %1").arg(s.UrlOn), QString("HideScrollbars %1").arg(s.HideScrollbars),
        QString("VisOnStart %1").arg(s.VisOnStart), QString("ShowCompleted %1").arg(s.ShowCompleted),
        QString("LaunchPanelVisible %1").arg(s.LaunchPanelVisible), QString("TabSize %1").arg(s.TabSize) };
}

// The close's writes in the order they were made before the windows kept
// their keys in state objects: the launch panel's place before TabStops.
QByteArray writtenTheEarlierWay(
    const QByteArray &file, const NotesWindowSettings &s, const std::optional<LaunchPanelSettings> &panel)
{
    namespace W = SettingKeys::WindowsProps;
    namespace S = SettingKeys::Settings;
    namespace L = SettingKeys::LaunchPanel;
    // The writes go into the given file's bytes, so lines already there stay, and a key already
    // present is replaced where it stands.
    IniFile ini = IniFile::fromBytes(file);
    writeSetting(ini, W::Language, s.LanguageFile);
    writeSetting(ini, W::ColorScheme, s.ColorSchemeIndex);
    writeSetting(ini, W::Width, s.Width);
    writeSetting(ini, W::Height, s.Height);
    writeSetting(ini, W::XPos, s.XPos);
    writeSetting(ini, W::YPos, s.YPos);
    writeSetting(ini, W::StayVisible, s.StayVisible);
    writeSetting(ini, W::AlwaysOnTop, s.AlwaysOnTop);
    writeSetting(ini, W::LockPosition, s.LockPosition);
    writeSetting(ini, W::WordWrap, s.WordWrapOn);
    writeSetting(ini, W::ShowSidePanel, s.ShowSidePanel);
    writeSetting(ini, W::Color, s.EditorColor);
    writeSetting(ini, W::FirstLaunch_100, s.FirstLaunch);
    // Each font goes into its own section, [Font] for the editor and [TabFont] for the tabs.
    writeFont(ini, SettingKeys::EditorFont, s.EditorFont);
    writeFont(ini, SettingKeys::TabFont, s.TabFont);
    writeSetting(ini, S::Url, s.UrlOn);
    writeSetting(ini, S::VisOnStart, s.VisOnStart);
    writeSetting(ini, S::ShowCompleted, s.ShowCompleted);
    // Visible belongs to the notes window's state and is written whether a launch panel place is
    // given or not.
    writeSetting(ini, L::Visible, s.LaunchPanelVisible);
    // Without a launch panel place no coordinates are written.
    if (panel) {
        writeSetting(ini, L::XPos, panel->XPos);
        writeSetting(ini, L::YPos, panel->YPos);
    }
    // TabStops comes last, after the panel's place.
    writeSetting(ini, S::TabStops, s.TabSize);
    return ini.toBytes();
}

} // namespace

// Tests of colour and shortcut text, font styles, value ranges, the key table, and the settings
// objects of the notes window, the launch panel, exchange and Preferences, read from and written
// to ini bytes or files.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // ---- colour text ----------------------------------------------------

    void colourNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("value");
        // Every name with its value: plain colours below 0xFF000000, with red in the low byte as
        // clRed 0x000000FF shows; system colours as 0xFF000000 plus an index, 0x19 having no name;
        // and the two special values clNone and clDefault.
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
        // Each row is named after its colour.
        for (const auto &[name, value] : names)
            QTest::newRow(name) << QString::fromLatin1(name) << value;
    }
    void colourNames()
    {
        QFETCH(QString, name);
        QFETCH(quint32, value);
        // Writing gives the name's exact spelling, while reading accepts it in upper or lower case
        // too.
        QCOMPARE(colourToText(value), name);
        QCOMPARE(colourFromText(name), std::optional<ColourValue>(value));
        QCOMPARE(colourFromText(name.toUpper()), std::optional<ColourValue>(value));
        QCOMPARE(colourFromText(name.toLower()), std::optional<ColourValue>(value));
    }

    // Walks the library's own table: each value must appear under one name only, so text to value
    // and value to text stay one-to-one, and the count matches the 52 rows above.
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
        // A value with no name is written as a dollar sign and eight upper-case hex digits,
        // leading zeros included.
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

    // A colour is read from a name, decimal digits, or a dollar sign with hex digits, with blanks
    // around it allowed; anything else gives no value.
    void readsColourText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("value");
        QTest::newRow("hex of grey") << "$00808080" << true << 0x00808080u;
        // 14410982 is 219 * 65536 + 228 * 256 + 230, the same value as $00DBE4E6.
        QTest::newRow("decimal") << "14410982" << true << 0x00DBE4E6u;
        QTest::newRow("lower-case hex") << "$00dbe4e6" << true << 0x00DBE4E6u;
        QTest::newRow("short hex") << "$FF" << true << 0x000000FFu;
        // The decimal is taken as a signed 32-bit number: 2^32 - 16777201 = 4278190095 =
        // 0xFF00000F, system colour 15.
        QTest::newRow("negative decimal is a system colour") << "-16777201" << true << 0xFF00000Fu;
        QTest::newRow("blanks around a name") << " clRed " << true << 0x000000FFu;
        QTest::newRow("word") << "abc" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("bare dollar") << "$" << false << 0u;
        QTest::newRow("misspelt name") << "clGrey" << false << 0u;
        QTest::newRow("name without prefix") << "Gray" << false << 0u;
        // Values past 32 bits are refused rather than cut down: nine hex digits, or 2^32 in
        // decimal.
        QTest::newRow("hex too long") << "$100000000" << false << 0u;
        QTest::newRow("decimal beyond 32 bits") << "4294967296" << false << 0u;
        QTest::newRow("C hex") << "0x808080" << false << 0u;
        QTest::newRow("web hex") << "#808080" << false << 0u;
        // The whole text must be a number; digits with letters after them are refused.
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

    // A colour value keeps red in its low byte, while the drawn RGB has red in bits 16 to 23 and
    // alpha 0xFF on top: 0x00DBE4E6 becomes 0xFFE6E4DB.
    void colourToRgb_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<bool>("withResolver");
        QTest::addColumn<quint32>("rgb");
        QTest::newRow("plain: red is the low byte") << 0x00DBE4E6u << true << 0xFFE6E4DBu;
        QTest::newRow("pure red") << 0x000000FFu << true << 0xFFFF0000u;
        // System colour 15 comes from the resolver.
        QTest::newRow("system colour through the resolver") << 0xFF00000Fu << true << 0xFFD4D0C8u;
        // The resolver answers 0x00123456 for index 5; the result carries 0xFF as alpha whatever
        // the resolver gave.
        QTest::newRow("resolver's alpha is dropped") << 0xFF000005u << true << 0xFF123456u;
        // With no resolver a system colour is drawn as opaque black.
        QTest::newRow("system colour without resolver") << 0xFF00000Fu << false << 0xFF000000u;
        // The two special values draw as fixed colours, white and black, without asking the
        // resolver.
        QTest::newRow("clNone draws white") << 0x1FFFFFFFu << true << 0xFFFFFFFFu;
        QTest::newRow("clDefault draws black") << 0x20000000u << true << 0xFF000000u;
    }
    void colourToRgb()
    {
        QFETCH(quint32, colour);
        QFETCH(bool, withResolver);
        QFETCH(quint32, rgb);
        // A default-constructed resolver is empty, which is how the no-resolver rows call
        // colourToRgb.
        SystemColourResolver resolve;
        if (withResolver) {
            // Answers indexes 15 and 5 with known colours and any other index with a third, so a
            // wrong index shows up as a wrong colour.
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
        // The reverse turns the RGB bytes round and drops the alpha: 0x80FF0000 loses its 0x80 and
        // its red byte moves to the bottom.
        QCOMPARE(::colourFromRgb(0xFFE6E4DB), ColourValue(0x00DBE4E6));
        QCOMPARE(::colourFromRgb(0x80FF0000), ColourValue(0x000000FF));
        // For plain colours, drawing and then reading back gives the same value.
        for (ColourValue c : { 0x00000000u, 0x00808080u, 0x00123456u, 0x00FFFFFFu })
            QCOMPARE(::colourFromRgb(::colourToRgb(c)), c);
    }

    // ---- shortcut text --------------------------------------------------

    void shortcutToText_data()
    {
        // Prefixes are written in the fixed order Shift, Ctrl, Alt whatever bits are set; a code
        // with no name gives empty text for the whole shortcut, as do modifiers without a key, the
        // Shift key itself and 0x88, one past F24.
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("prefixes in fixed order") << int(Ctrl | Shift | 'S') << "Shift+Ctrl+S";
        // 0x7B is F12, eleven past F1 at 0x70.
        QTest::newRow("all three") << int(Alt | Ctrl | Shift | 0x7B) << "Shift+Ctrl+Alt+F12";
        QTest::newRow("no modifier") << int('Q') << "Q";
        QTest::newRow("digit") << int(Alt | '7') << "Alt+7";
        // The numeric-block digit 0x65 is shown as plain 5, the same text as the main 5, so
        // reading it back gives the main digit.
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
        // A code whose text comes from the library's own table rather than being a letter or
        // digit.
        QTest::newRow("key of our own table") << int(Ctrl | 0xBA) << "Ctrl+;";
        // Numeric-block operators keep a Num prefix, and the name holds a blank and a plus sign.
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

    // The trigger a desktop's shortcut service is offered: modifiers in
    // capitals, the key by its keysym name.
    void shortcutToPortalTrigger_data()
    {
        // Modifiers are upper-case words in the same Shift, Ctrl, Alt order; letters become
        // lower-case keysym names and other keys their keysym names, such as Return, Prior and
        // semicolon.
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("the default hot key") << int(Ctrl | Shift | 'S') << "SHIFT+CTRL+s";
        QTest::newRow("all three") << int(Alt | Ctrl | Shift | 0x7B) << "SHIFT+CTRL+ALT+F12";
        QTest::newRow("no modifier") << int('Q') << "q";
        QTest::newRow("digit") << int(Alt | '7') << "ALT+7";
        // A numeric-block digit keeps its block here, as KP_5, unlike the shortcut text.
        QTest::newRow("numeric-block digit") << int(Ctrl | 0x65) << "CTRL+KP_5";
        QTest::newRow("Enter") << int(Ctrl | 0x0D) << "CTRL+Return";
        QTest::newRow("PgUp") << int(Alt | 0x21) << "ALT+Prior";
        QTest::newRow("Del") << int(Ctrl | Alt | 0x2E) << "CTRL+ALT+Delete";
        QTest::newRow("Space") << int(Ctrl | 0x20) << "CTRL+space";
        QTest::newRow("punctuation") << int(Ctrl | 0xBA) << "CTRL+semicolon";
        QTest::newRow("numeric-block operator") << 0x6B << "KP_Add";
        QTest::newRow("no key") << 0 << "";
        QTest::newRow("modifiers without a key") << int(Ctrl | Alt) << "";
        // When the key has no keysym name in the mapping, the whole trigger is empty rather than
        // the modifiers alone.
        QTest::newRow("a key without a keysym name here") << int(Ctrl | 0xA6) << "";
    }
    void shortcutToPortalTrigger()
    {
        QFETCH(int, value);
        QFETCH(QString, trigger);
        QCOMPARE(::shortcutToPortalTrigger(ShortcutValue(value)), trigger);
    }

    void shortcutFromText_data()
    {
        // Reading is looser than writing: prefixes in either order and any case, a caret for Ctrl,
        // key names in any case and blanks around the whole text; any text that does not read as a
        // whole gives 0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("Ctrl before Shift") << "Ctrl+Shift+S" << int(Ctrl | Shift | 'S');
        QTest::newRow("Shift before Ctrl") << "Shift+Ctrl+S" << int(Ctrl | Shift | 'S');
        QTest::newRow("caret for Ctrl") << "^S" << int(Ctrl | 'S');
        // The caret can follow another prefix; F2 is 0x71, one past F1.
        QTest::newRow("caret with Shift") << "Shift+^F2" << int(Ctrl | Shift | 0x71);
        QTest::newRow("any letter case") << "cTRL+sHIFT+s" << int(Ctrl | Shift | 'S');
        QTest::newRow("key name case") << "Alt+pgdn" << int(Alt | 0x22);
        QTest::newRow("f lower case") << "f24" << 0x87;
        QTest::newRow("digit") << "Ctrl+0" << int(Ctrl | '0');
        // Num + holds a plus sign itself, so the text cannot be cut at every plus; the key name
        // after the prefixes is matched whole.
        QTest::newRow("name holding a plus") << "Ctrl+Num +" << int(Ctrl | 0x6B);
        // A bare minus after the prefix is the main minus key, 0xBD, not the numeric-block one.
        QTest::newRow("minus key") << "Ctrl+-" << int(Ctrl | 0xBD);
        // A key name with a blank inside reads; only the blanks around the whole text are trimmed.
        QTest::newRow("name with a blank") << "caps lock" << 0x14;
        QTest::newRow("blanks around") << " Alt+Enter " << int(Alt | 0x0D);
        QTest::newRow("unknown key name") << "Ctrl+Nothing" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("prefix only") << "Shift+" << 0;
        QTest::newRow("caret only") << "^" << 0;
        // Prefixes must come before the key.
        QTest::newRow("prefix after the key") << "S+Ctrl" << 0;
        // Function keys run from F1 to F24 only, written with plain digits: no zero, no leading
        // zero and no sign.
        QTest::newRow("F0") << "F0" << 0;
        QTest::newRow("F25") << "F25" << 0;
        QTest::newRow("F with leading zero") << "F01" << 0;
        QTest::newRow("F with sign") << "F+1" << 0;
        // Letter keys are ASCII only.
        QTest::newRow("non-ASCII letter") << QString::fromUtf8("Ctrl+ä") << 0;
        // The blank between prefix and key is not trimmed, so the key name with its blank is
        // unknown.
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
        // Counts the key and modifier pairs that have text; more than 600 over six modifier sets
        // means more than a hundred named keys on average, so an emptied name table fails.
        int named = 0;
        for (int vk = 0; vk < 256; ++vk) {
            // No modifiers, each one alone, two together and all three.
            for (ShortcutValue mods : { 0, 0x2000, 0x4000, 0x8000, 0x6000, 0xE000 }) {
                const ShortcutValue value = ShortcutValue(mods | vk);
                const QString text = ::shortcutToText(value);
                if (text.isEmpty())
                    continue;
                ++named;
                // Numeric-block digits 0x60 to 0x69 read back as '0' to '9': 0x65 comes back as
                // 0x35 with the same modifiers.
                const bool numpadDigit = vk >= 0x60 && vk <= 0x69;
                const ShortcutValue expected = numpadDigit ? ShortcutValue(mods | (vk - 0x60 + '0')) : value;
                QVERIFY2(::shortcutFromText(text) == expected, qPrintable(text));
                // Reading must not depend on the letter case of the text.
                QVERIFY2(::shortcutFromText(text.toLower()) == expected, qPrintable(text));
            }
        }
        QVERIFY(named > 100 * 6);
    }

    void keyCombinations_data()
    {
        // Pairs that map both ways between the stored value and Qt's key combination.
        QTest::addColumn<int>("value");
        QTest::addColumn<QKeyCombination>("combination");
        QTest::newRow("Shift+Ctrl+S")
            << int(Shift | Ctrl | 'S') << QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_S);
        QTest::newRow("Alt+F13") << int(Alt | 0x7C) << QKeyCombination(Qt::AltModifier, Qt::Key_F13);
        QTest::newRow("digit") << int('3') << QKeyCombination(Qt::Key_3);
        // The numeric-block digit becomes the digit key with KeypadModifier, so it comes back as
        // 0x65 rather than as the main '5'.
        QTest::newRow("numeric-block digit") << 0x65 << QKeyCombination(Qt::KeypadModifier, Qt::Key_5);
        // The two minus keys share Qt::Key_Minus and differ only by KeypadModifier: 0x6D with it,
        // 0xBD without.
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
        // Combinations Qt can report that map to a value but are not what that value maps back to,
        // or that map to nothing (0).
        QTest::addColumn<QKeyCombination>("combination");
        QTest::addColumn<int>("value");
        // Keypad Enter is taken as the main Enter, 0x0D.
        QTest::newRow("keypad Enter") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter) << 0x0D;
        // Qt reports Shift+Tab as Backtab; it is stored as Shift plus Tab, 0x09.
        QTest::newRow("Shift+Tab reported as Backtab")
            << QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab) << int(Shift | 0x09);
        QTest::newRow("keypad Home with Num Lock off")
            << QKeyCombination(Qt::KeypadModifier, Qt::Key_Home) << 0x24;
        // The value has no bit for Meta, so a combination holding it gives no shortcut.
        QTest::newRow("Meta cannot be held") << QKeyCombination(Qt::MetaModifier, Qt::Key_S) << 0;
        QTest::newRow("a modifier key alone") << QKeyCombination(Qt::ControlModifier, Qt::Key_Shift) << 0;
        // A symbol reached through Shift has no key code of its own here, so it gives 0.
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
        // Every code with Shift and Alt held, skipping codes Qt has no key for, must come back
        // unchanged from its combination.
        for (int vk = 1; vk < 256; ++vk) {
            const ShortcutValue value = ShortcutValue(Shift | Alt | vk);
            const QKeyCombination c = shortcutToKeyCombination(value);
            if (c.key() == Qt::Key_unknown)
                continue;
            QVERIFY2(shortcutFromKeyCombination(c) == value, qPrintable(QString::number(vk, 16)));
        }
        // 0x88, one past F24, has no Qt key.
        QCOMPARE(shortcutToKeyCombination(0x88).key(), Qt::Key_unknown);
    }

    // ---- font style, ranges ---------------------------------------------

    void fontStyleBits_data()
    {
        // Bits 1, 2, 4 and 8 are bold, italic, underline and strikeout; reading ignores any other
        // bit and writing gives only those four, so -1 reads as all four and writes as 15.
        QTest::addColumn<int>("bits");
        QTest::addColumn<FontStyle>("style");
        QTest::addColumn<int>("written");
        QTest::newRow("none") << 0 << FontStyle {} << 0;
        QTest::newRow("bold") << 1 << FontStyle { true, false, false, false } << 1;
        QTest::newRow("italic") << 2 << FontStyle { false, true, false, false } << 2;
        QTest::newRow("underline") << 4 << FontStyle { false, false, true, false } << 4;
        QTest::newRow("strikeout") << 8 << FontStyle { false, false, false, true } << 8;
        // 5 is bold 1 plus underline 4.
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
        // The | operator adds styles and never takes one away: bold with strikeout is 1 + 8 = 9.
        const FontStyle bold = FontStyle::fromBits(1);
        QVERIFY((bold | FontStyle {}) == bold);
        QCOMPARE((bold | FontStyle::fromBits(8)).bits(), 9);
    }

    void opacityForLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("opacity");
        // Level n stands for 100 - 10n percent of 255, rounded half up: level 1 is 229.5, giving
        // 230, and level 8 is exactly 51.
        const int table[] = { 255, 230, 204, 179, 153, 128, 102, 77, 51 };
        // Row names come out as 100%, 90% and so on down to 20%.
        for (int level = 0; level <= 8; ++level)
            QTest::addRow("%d%%", 100 - 10 * level) << level << table[level];
        // Any level outside 0 to 8, down to INT_MIN and up to INT_MAX, gives full opacity.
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
        // Each row names its clamp through what: alpha keeps 64 to 255, the hot spot delay 0 to 3
        // and tab stops 0 to 90; the bounds themselves pass unchanged.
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
        // Picks the clamp the row names; anything other than alpha or delay uses the tab stops
        // clamp.
        const int got = what == "alpha" ? clampAlphaValue(in)
            : what == "delay"           ? clampHotSpotDelay(in)
                                        : clampTabStops(in);
        QCOMPARE(got, out);
    }

    // ---- the key table and the settings file ----------------------------

    void keysAreUnique()
    {
        QSet<QString> seen;
        for (const AnySettingKey &key : allSettingKeys()) {
            // Section and name are joined lower-cased, since the file is read without regard to
            // case (the WIDTH row shows it); two keys differing only in case would share one line.
            const QString id = (sectionOf(key) + '\n' + nameOf(key)).toLower();
            // The failing key's label is printed.
            QVERIFY2(!seen.contains(id), labelOf(key).constData());
            seen.insert(id);
        }
    }

    void everyKey_data()
    {
        // One row per key in the table, named by its label; everyKeySurvivesGarbage uses the same
        // rows.
        QTest::addColumn<AnySettingKey>("key");
        for (const AnySettingKey &key : allSettingKeys())
            QTest::newRow(labelOf(key).constData()) << key;
    }
    // From an empty file every key reads its default; a written value reads
    // back, and the write adds only that key.
    void everyKey()
    {
        QFETCH(AnySettingKey, key);
        // The empty file gives each key's default; a second empty file takes the write, so reading
        // the default is not disturbed by it.
        const IniFile empty = IniFile::fromBytes({});
        std::visit(
            [&](const auto &k) {
                using K = std::decay_t<decltype(k)>;
                IniFile ini = IniFile::fromBytes({});
                if constexpr (std::is_same_v<K, PositionKey>) {
                    // A position key's default is the window centred in the work area on its axis:
                    // 348 for X, 313 for Y.
                    const QPoint centred = centredPosition(kWorkArea, kWindow);
                    QCOMPARE(readSetting(empty, k, kWorkArea, kWindow),
                        k.axis == Qt::Horizontal ? centred.x() : centred.y());
                    // A negative place is kept, so a window can sit partly off the left or top
                    // edge.
                    writeSetting(ini, k, -20);
                    QCOMPARE(readSetting(ini, k, kWorkArea, kWindow), -20);
                } else {
                    // def is read as the key's value type, and it must equal the key's declared
                    // default.
                    auto def = readSetting(empty, k);
                    QVERIFY(def == decltype(def)(k.def));
                    // other is a value of the same type: the bool negated, the integer moved by
                    // 12345, a string with backslashes and non-ASCII letters, the colour with bits
                    // flipped by an XOR, and Alt+F5 for a shortcut, F1 being 0x70.
                    decltype(def) other;
                    if constexpr (std::is_same_v<K, BoolKey>)
                        other = !k.def;
                    else if constexpr (std::is_same_v<K, IntKey>)
                        other = k.def - 12345;
                    else if constexpr (std::is_same_v<K, StringKey>)
                        other = QString::fromUtf8("C:\\Notes\\Grüße.qmx");
                    else if constexpr (std::is_same_v<K, ColourKey>)
                        other = k.def ^ 0x00123456;
                    else
                        other = ShortcutValue(Alt | 0x74);
                    writeSetting(ini, k, other);
                    QVERIFY(readSetting(ini, k) == other);
                }
                // The write adds exactly one section and one key to the empty file, so no key
                // writes a companion line.
                QCOMPARE(ini.sections(), QStringList { QString::fromUtf8(k.section) });
                QCOMPARE(ini.keys(QString::fromUtf8(k.section)), QStringList { QString::fromUtf8(k.name) });
            },
            key);
    }

    // A value that is no value of the key's type gives the default, never a
    // failure; a shortcut gives no key.
    void everyKeySurvivesGarbage_data() { everyKey_data(); }
    void everyKeySurvivesGarbage()
    {
        QFETCH(AnySettingKey, key);
        // Bytes that are not valid UTF-8, then blanks, punctuation including $ and letters, which
        // no colour, number, bool or shortcut reading accepts.
        const QByteArray garbage("\xff\xfe #?$ zz");
        const IniFile ini = IniFile::fromBytes(
            '[' + sectionOf(key).toUtf8() + "]\r\n" + nameOf(key).toUtf8() + '=' + garbage + "\r\n");
        const IniFile empty = IniFile::fromBytes({});
        const QString fromGarbage = readAndWriteBack(ini, key);
        // A string key keeps the text as decoded from the file's encoding; a shortcut key gives
        // empty text, meaning no key, rather than its default; every other key gives the same text
        // as a file without the line.
        if (std::holds_alternative<StringKey>(key))
            QCOMPARE(fromGarbage, decodeSystemText(garbage));
        else if (std::holds_alternative<ShortcutKey>(key))
            QCOMPARE(fromGarbage, QString());
        else
            QCOMPARE(fromGarbage, readAndWriteBack(empty, key));
    }

    void fileValuesReadAndWrittenBack_data()
    {
        using namespace SettingKeys;
        // Each row puts one line under the key's section, reads it with the key's type and writes
        // it back; written is the text that write leaves.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<AnySettingKey>("key");
        QTest::addColumn<QString>("written");
        // A hex value that has a name is written by the name.
        QTest::newRow("hex grey written by name")
            << QByteArray("C3=$00808080") << AnySettingKey(WindowsProps::C3) << "clGray";
        QTest::newRow("decimal colour written as hex")
            << QByteArray("C1=14410982") << AnySettingKey(WindowsProps::C1) << "$00DBE4E6";
        QTest::newRow("colour name any case")
            << QByteArray("Color=CLCREAM") << AnySettingKey(WindowsProps::Color) << "clCream";
        // The C1 default is $00DBE4E6, written in hex since it has no name; C2's is $0098ACB1.
        QTest::newRow("bad colour gives the default")
            << QByteArray("C1=abc") << AnySettingKey(WindowsProps::C1) << "$00DBE4E6";
        QTest::newRow("empty colour gives the default")
            << QByteArray("C2=") << AnySettingKey(WindowsProps::C2) << "$0098ACB1";
        QTest::newRow("hot key prefixes reordered")
            << QByteArray("HotKey=Ctrl+Shift+S") << AnySettingKey(Settings::HotKey) << "Shift+Ctrl+S";
        QTest::newRow("hot key with caret")
            << QByteArray("HotKey=^S") << AnySettingKey(Settings::HotKey) << "Ctrl+S";
        // An unknown or empty hot key is no hot key at all, written as empty text, not as the
        // default.
        QTest::newRow("unknown hot key is no hot key")
            << QByteArray("HotKey=Ctrl+Nothing") << AnySettingKey(Settings::HotKey) << "";
        QTest::newRow("empty hot key is no hot key")
            << QByteArray("HotKey=") << AnySettingKey(Settings::HotKey) << "";
        QTest::newRow("bad width gives the default")
            << QByteArray("Width=abc") << AnySettingKey(WindowsProps::Width) << "329";
        // A dollar sign marks hex for integers too: $200 is 512.
        QTest::newRow("hex integer") << QByteArray("Width=$200") << AnySettingKey(WindowsProps::Width)
                                     << "512";
        // Any non-zero integer reads as true and is written back as 1; a word is no integer, so
        // AlwaysOnTop falls back to its default of 1.
        QTest::newRow("bool any non-zero")
            << QByteArray("WordWrap=-2") << AnySettingKey(WindowsProps::WordWrap) << "1";
        QTest::newRow("bool word gives the default")
            << QByteArray("AlwaysOnTop=no") << AnySettingKey(WindowsProps::AlwaysOnTop) << "1";
        // A position that does not read falls back to the centre, 348 across.
        QTest::newRow("bad position gives the centre")
            << QByteArray("XPos=left") << AnySettingKey(WindowsProps::XPos) << "348";
        // Key names match in any case.
        QTest::newRow("key name in any case")
            << QByteArray("WIDTH=400") << AnySettingKey(WindowsProps::Width) << "400";
    }
    void fileValuesReadAndWrittenBack()
    {
        QFETCH(QByteArray, line);
        QFETCH(AnySettingKey, key);
        QFETCH(QString, written);
        const IniFile ini = IniFile::fromBytes('[' + sectionOf(key).toUtf8() + "]\r\n" + line + "\r\n");
        QCOMPARE(readAndWriteBack(ini, key), written);
    }

    // A DataFileKey that is no data file key is not used: the built-in one
    // is, and the reason is given for the error stream.
    void dataFileKeySetting_data()
    {
        // A stored key is used only when it is exactly 29 ASCII letters or digits; a missing or
        // empty line gives the built-in key without a problem, and any other value gives the
        // built-in key plus a non-empty problem text.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("refused");
        const QByteArray builtIn(BuiltInDataFileKey);
        // 26 letters and 3 digits, 29 characters.
        const QByteArray other("abcdefghijklmnopqrstuvwxyz012");
        QTest::newRow("none") << QByteArray() << builtIn << false;
        QTest::newRow("empty means the built-in one") << QByteArray("DataFileKey=") << builtIn << false;
        QTest::newRow("29 letters and digits") << "DataFileKey=" + other << other << false;
        QTest::newRow("too short") << QByteArray("DataFileKey=abc") << builtIn << true;
        // One character more, 30 in all.
        QTest::newRow("too long") << "DataFileKey=" + other + "3" << builtIn << true;
        QTest::newRow("a dash") << QByteArray("DataFileKey=abcdefghijklmnopqrstuvwxyz01-") << builtIn << true;
        QTest::newRow("a blank") << QByteArray("DataFileKey=abcdefghijklmnopqrstuvwxyz01 ") << builtIn
                                 << true;
        // After 28 ASCII characters, the last two bytes are the row's one letter beyond ASCII: 30
        // bytes but 29 characters, so only the character rule refuses it.
        QTest::newRow("a letter beyond ASCII")
            << QByteArray("DataFileKey=abcdefghijklmnopqrstuvwxyz01\xc3\xa9") << builtIn << true;
    }
    void dataFileKeySetting()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, key);
        QFETCH(bool, refused);
        // The key is read from [Settings].
        const IniFile ini = IniFile::fromBytes("[Settings]\r\n" + line + "\r\n");
        const ExchangeSettings s = ExchangeSettings::read(ini);
        QCOMPARE(s.dataFileKey(), key);
        QCOMPARE(!s.dataFileKeyProblem().isEmpty(), refused);
    }

    // What a finished export or import writes at once, and nothing else.
    void exchangeKeysWrittenAfterATransfer()
    {
        ExchangeSettings s;
        s.LastQMX = "/x/y.qmx";
        s.ImportOverwrite = false;
        // The existing section and hot key line stay; the transfer's keys are added after them.
        const QByteArray start("[Settings]\r\nHotKey=Ctrl+S\r\n");
        IniFile exported = IniFile::fromBytes(start);
        // After an export only the last file is written.
        s.writeAfterExport(exported);
        QCOMPARE(exported.toBytes(), start + "LastQMX=/x/y.qmx\r\n");
        IniFile imported = IniFile::fromBytes(start);
        // After an import the overwrite choice is written as well, ahead of the last file.
        s.writeAfterImport(imported);
        QCOMPARE(imported.toBytes(), start + "ImportOverwrite=0\r\nLastQMX=/x/y.qmx\r\n");
    }

    void writeReplacesOnlyItsLine()
    {
        IniFile ini = IniFile::fromBytes("[WindowsProps]\r\nC3=$00808080\r\nOther=x\r\n"
                                         "[Settings]\r\nHotKey=Ctrl+Shift+S\r\n");
        // Each value is read and written straight back; the lines change to their written form,
        // hex grey to clGray and the prefixes reordered, but stay where they were, and Other is
        // untouched.
        writeSetting(ini, SettingKeys::WindowsProps::C3, readSetting(ini, SettingKeys::WindowsProps::C3));
        writeSetting(ini, SettingKeys::Settings::HotKey, readSetting(ini, SettingKeys::Settings::HotKey));
        QCOMPARE(ini.toBytes(),
            QByteArray("[WindowsProps]\r\nC3=clGray\r\nOther=x\r\n"
                       "[Settings]\r\nHotKey=Shift+Ctrl+S\r\n"));
    }

    void floatingOpacityFromFile_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("opacity");
        // TLevel holds the opacity level, not the opacity: -1, 0 and a missing line all give full
        // opacity, and 8 gives 51.
        QTest::newRow("nothing chosen") << QByteArray("TLevel=-1") << 255;
        QTest::newRow("100%") << QByteArray("TLevel=0") << 255;
        QTest::newRow("20%") << QByteArray("TLevel=8") << 51;
        QTest::newRow("missing") << QByteArray("Other=1") << 255;
    }
    void floatingOpacityFromFile()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, opacity);
        const IniFile ini = IniFile::fromBytes("[FloatDefault]\r\n" + line + "\r\n");
        QCOMPARE(::opacityForLevel(readSetting(ini, SettingKeys::FloatDefault::TLevel)), opacity);
    }

    void alphaValueHasTwoDefaults()
    {
        const IniFile empty = IniFile::fromBytes({});
        // Without the line the two keys differ, 224 and 200.
        QCOMPARE(readSetting(empty, SettingKeys::Settings::AlphaValue), 224);
        QCOMPARE(readSetting(empty, SettingKeys::Settings::AlphaValueAtTrayStart), 200);
        // With AlphaValue set, both reads return 150, so AlphaValueAtTrayStart takes its value
        // from that same line and only its default differs.
        const IniFile set = IniFile::fromBytes("[Settings]\r\nAlphaValue=150\r\n");
        QCOMPARE(readSetting(set, SettingKeys::Settings::AlphaValue), 150);
        QCOMPARE(readSetting(set, SettingKeys::Settings::AlphaValueAtTrayStart), 150);
    }

    void centresInWorkArea_data()
    {
        // The place is the area's left plus half its width minus half the window's width, each
        // half rounded toward zero, and the same downward: 960 - 164 = 796 and 520 - 57 = 463;
        // (1920 - 329) / 2 would give 795, so the halves are taken apart.
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("plain screen") << QRect(0, 0, 1920, 1040) << QSize(329, 114) << QPoint(796, 463);
        // 512 - 164 = 348 across and 384 - 57 = 327 down.
        QTest::newRow("odd sizes round toward zero")
            << QRect(0, 0, 1025, 769) << QSize(329, 115) << QPoint(348, 327);
        // The area's left edge is added: 48 + 936 - 164 = 820.
        QTest::newRow("panel on the left") << QRect(48, 0, 1872, 1080) << QSize(329, 114) << QPoint(820, 483);
        QTest::newRow("panel on top") << QRect(0, 30, 1280, 994) << QSize(200, 100) << QPoint(540, 477);
        QTest::newRow("primary screen on the right")
            << QRect(1920, 0, 1920, 1080) << QSize(329, 114) << QPoint(2716, 483);
        // A window larger than the area gets a negative place, 150 - 164 = -14 and 50 - 57 = -7,
        // rather than being held at the area's edge.
        QTest::newRow("window larger than the area")
            << QRect(0, 0, 300, 100) << QSize(329, 114) << QPoint(-14, -7);
    }
    void centresInWorkArea()
    {
        QFETCH(QRect, workArea);
        QFETCH(QSize, window);
        QFETCH(QPoint, position);
        QCOMPARE(::centredPosition(workArea, window), position);
    }

    void fontDefaults()
    {
        const IniFile empty = IniFile::fromBytes({});
        // The editor font's colour is the system's window text colour, a system colour value
        // rather than a fixed RGB.
        const FontSetting editor { systemColour(SystemColour::WindowText), "Tahoma", 7, {} };
        const FontSetting tabs { Colours::Black, "Small Fonts", 6, {} };
        QVERIFY(readFont(empty, SettingKeys::EditorFont) == editor);
        QVERIFY(readFont(empty, SettingKeys::TabFont) == tabs);
    }

    void fontSectionsAreSeparate()
    {
        // [Font] feeds only the editor font and [TabFont] only the tab font; keys missing from a
        // section keep that font's default, so the editor stays Tahoma and the tab font size 6.
        const IniFile ini = IniFile::fromBytes("[Font]\r\nBold=1\r\nColor=clRed\r\nSize=10\r\n"
                                               "[TabFont]\r\nStrikeout=1\r\n");
        const FontSetting editor = readFont(ini, SettingKeys::EditorFont);
        QCOMPARE(editor.colour, ColourValue(0x000000FF));
        QCOMPARE(editor.name, QString("Tahoma"));
        QCOMPARE(editor.size, 10);
        // Bold=1 alone gives the bold bit and no other.
        QCOMPARE(editor.style.bits(), int(FontStyle::BoldBit));
        const FontSetting tabs = readFont(ini, SettingKeys::TabFont);
        QCOMPARE(tabs.size, 6);
        QCOMPARE(tabs.style.bits(), int(FontStyle::StrikeoutBit));
    }

    void fontWrittenInOrder()
    {
        IniFile ini = IniFile::fromBytes({});
        // Style bits 6 are italic 2 plus underline 4; the colour has no name and is written in
        // hex, and the keys follow in the order Color, Name, Size, then the four style flags.
        writeFont(ini, SettingKeys::TabFont, { 0x00DBE4E6, "Small Fonts", 6, FontStyle::fromBits(6) });
        QCOMPARE(ini.toBytes(),
            QByteArray("[TabFont]\r\nColor=$00DBE4E6\r\nName=Small Fonts\r\nSize=6\r\n"
                       "Bold=0\r\nItalic=1\r\nUnderline=1\r\nStrikeout=0\r\n"));
    }

    void builtInDataFileKey()
    {
        // The built-in key meets the rule applied to stored keys: 29 ASCII letters or digits.
        const QString key = readSetting(IniFile::fromBytes({}), SettingKeys::Settings::DataFileKey);
        QCOMPARE(key.size(), 29);
        for (QChar c : key)
            QVERIFY((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    }

    // The export and import keys: what is read, and what a save writes back
    // (the data file key only read).
    void exchangeKeys_data()
    {
        // Each row: the file, the last file and overwrite choice read from it, the data file key
        // in use, and the bytes after write.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("lastFile");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("written");
        // Missing keys are added in the order LastQMX, ImportOverwrite.
        QTest::newRow("no keys: the defaults")
            << QByteArray() << "" << true << QByteArray(BuiltInDataFileKey)
            << QByteArray("[Settings]\r\nLastQMX=\r\nImportOverwrite=1\r\n");
        QTest::newRow("stored choices come back")
            << QByteArray("[Settings]\r\nLastQMX=/home/u/notes.qmx\r\nImportOverwrite=0\r\n")
            << "/home/u/notes.qmx" << false << QByteArray(BuiltInDataFileKey)
            << QByteArray("[Settings]\r\nLastQMX=/home/u/notes.qmx\r\nImportOverwrite=0\r\n");
        // A key already in the file is replaced where it stands, so here ImportOverwrite comes
        // before the added LastQMX.
        QTest::newRow("damaged flag: the default")
            << QByteArray("[Settings]\r\nImportOverwrite=maybe\r\n") << "" << true
            << QByteArray(BuiltInDataFileKey)
            << QByteArray("[Settings]\r\nImportOverwrite=1\r\nLastQMX=\r\n");
        // The data file key is never written: its line stays as it was, whether used, refused or
        // empty.
        QTest::newRow("own key read, left as it is")
            << QByteArray("[Settings]\r\nDataFileKey=abcdefghijklmnopqrstuvwxyz012\r\n") << "" << true
            << QByteArray("abcdefghijklmnopqrstuvwxyz012")
            << QByteArray("[Settings]\r\nDataFileKey=abcdefghijklmnopqrstuvwxyz012\r\nLastQMX=\r\n"
                          "ImportOverwrite=1\r\n");
        QTest::newRow("no data file key: the built-in one, the line left as it is")
            << QByteArray("[Settings]\r\nDataFileKey=abc\r\n") << "" << true << QByteArray(BuiltInDataFileKey)
            << QByteArray("[Settings]\r\nDataFileKey=abc\r\nLastQMX=\r\nImportOverwrite=1\r\n");
        QTest::newRow("empty key: the built-in one")
            << QByteArray("[Settings]\r\nDataFileKey=\r\n") << "" << true << QByteArray(BuiltInDataFileKey)
            << QByteArray("[Settings]\r\nDataFileKey=\r\nLastQMX=\r\nImportOverwrite=1\r\n");
    }
    void exchangeKeys()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, lastFile);
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, written);
        IniFile ini = IniFile::fromBytes(file);
        const ExchangeSettings s = ExchangeSettings::read(ini);
        QCOMPARE(s.LastQMX, lastFile);
        QCOMPARE(s.ImportOverwrite, overwrite);
        QCOMPARE(s.dataFileKey(), key);
        // write is called on a const state, so it changes only the file.
        s.write(ini);
        QCOMPARE(ini.toBytes(), written);
    }

    // The close writes the exchange keys only when it is given them.
    void oneSaveWritesExchangeKeysWhenGiven()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(SettingsFileName);
        const NotesWindowSettings notes = readNotes({});
        // Without an exchange state the save writes no exchange key.
        QVERIFY(saveSettingsFile(path, notes, nullptr, std::nullopt));
        QVERIFY(!readFile(path).contains("LastQMX"));
        ExchangeSettings exchange;
        exchange.LastQMX = "/tmp/x.qmx";
        exchange.ImportOverwrite = false;
        // The sixth argument passes the exchange state, with no Preferences, no panel place and no
        // error text.
        QVERIFY(saveSettingsFile(path, notes, nullptr, std::nullopt, nullptr, &exchange));
        const IniFile back(path);
        QCOMPARE(ExchangeSettings::read(back).LastQMX, QString("/tmp/x.qmx"));
        QCOMPARE(ExchangeSettings::read(back).ImportOverwrite, false);
    }

    void settingsFileOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(SettingsFileName);
        {
            // The path does not exist yet, so the file reads as empty and FirstLaunch_100 gives
            // its default, true.
            IniFile ini(path);
            QCOMPARE(readSetting(ini, SettingKeys::WindowsProps::FirstLaunch_100), true);
            writeSetting(ini, SettingKeys::WindowsProps::FirstLaunch_100, false);
            writeSetting(ini, SettingKeys::HotSpot::Delay, 2);
            // save creates the file; the block then ends, so the second IniFile reads only what is
            // on disk.
            QVERIFY(ini.save());
        }
        const IniFile ini(path);
        QCOMPARE(readSetting(ini, SettingKeys::WindowsProps::FirstLaunch_100), false);
        QCOMPARE(readSetting(ini, SettingKeys::HotSpot::Delay), 2);
        // Sections appear in the order first written, and the section name Hot Spot keeps its
        // blank.
        QCOMPARE(
            ini.toBytes(), QByteArray("[WindowsProps]\r\nFirstLaunch_100=0\r\n[Hot Spot]\r\nDelay=2\r\n"));
    }

    // ---- the notes window's and the launch panel's state --------------

    // One key in the file: the state read from it (the empty file's state
    // with that change), and the key's text after the state is written back
    // into the same file.
    void notesWindowKeys_data()
    {
        // Each row: a file with one key, the change that turns the default state into what reading
        // it should give, the key as section/name, and that key's text once the state is written
        // into a copy of the same file.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<NotesChange>("change");
        QTest::addColumn<QString>("key"); // section/name
        QTest::addColumn<QString>("written");
        // row adds one data row; none leaves the default state as it is.
        const auto row = [](const char *name, const QByteArray &file, NotesChange change, const char *key,
                             const char *written) {
            QTest::newRow(name) << file << change << QString(key) << QString(written);
        };
        const NotesChange none = [](NotesWindowSettings &) {};
        row(
            "language", "[WindowsProps]\r\nLanguage=Deutsch.lng\r\n",
            [](auto &s) { s.LanguageFile = "Deutsch.lng"; }, "WindowsProps/Language", "Deutsch.lng");
        // C1 is read into the state but not written by the window, so the line keeps the file's
        // hex text although the value has a name.
        row(
            "a scheme colour is read, its line left to Preferences", "[WindowsProps]\r\nC1=$00808080\r\n",
            [](auto &s) { s.C1 = Colours::Gray; }, "WindowsProps/C1", "$00808080");
        // A damaged C2 reads as the default, and since the window does not write C2 the damaged
        // text stays.
        row("damaged scheme colour: the default, the line kept", "[WindowsProps]\r\nC2=abc\r\n", none,
            "WindowsProps/C2", "abc");
        row(
            "colour scheme", "[WindowsProps]\r\nColorScheme=6\r\n", [](auto &s) { s.ColorSchemeIndex = 6; },
            "WindowsProps/ColorScheme", "6");
        row(
            "side panel hidden", "[WindowsProps]\r\nShowSidePanel=0\r\n",
            [](auto &s) { s.ShowSidePanel = false; }, "WindowsProps/ShowSidePanel", "0");
        row("damaged width: the default", "[WindowsProps]\r\nWidth=abc\r\n", none, "WindowsProps/Width",
            "329");
        // The default place follows the size read: X is centred for 512, 512 - 256 = 256.
        row(
            "hex width, the default place centres it", "[WindowsProps]\r\nWidth=$200\r\n",
            [](auto &s) {
                s.Width = 512;
                s.XPos = 256;
            },
            "WindowsProps/Width", "512");
        // The height stays 40 but the centre uses the minimum 77: 370 - 77 / 2 = 332 in integers.
        row(
            "height under the minimum: centred at the minimum", "[WindowsProps]\r\nHeight=40\r\n",
            [](auto &s) {
                s.Height = 40;
                s.YPos = 370 - 77 / 2;
            },
            "WindowsProps/Height", "40");
        row(
            "place off the left edge", "[WindowsProps]\r\nXPos=-20\r\n", [](auto &s) { s.XPos = -20; },
            "WindowsProps/XPos", "-20");
        // The damaged place falls back to the centre, 370 - 57 = 313.
        row("damaged place: centred", "[WindowsProps]\r\nYPos=top\r\n", none, "WindowsProps/YPos", "313");
        row(
            "stay visible", "[WindowsProps]\r\nStayVisible=1\r\n", [](auto &s) { s.StayVisible = true; },
            "WindowsProps/StayVisible", "1");
        row(
            "lock position", "[WindowsProps]\r\nLockPosition=1\r\n", [](auto &s) { s.LockPosition = true; },
            "WindowsProps/LockPosition", "1");
        row(
            "not on top", "[WindowsProps]\r\nAlwaysOnTop=0\r\n", [](auto &s) { s.AlwaysOnTop = false; },
            "WindowsProps/AlwaysOnTop", "0");
        // A word is no flag, so AlwaysOnTop keeps its default, true, and is written as 1.
        row("damaged flag: the default", "[WindowsProps]\r\nAlwaysOnTop=no\r\n", none,
            "WindowsProps/AlwaysOnTop", "1");
        row(
            "no word wrap", "[WindowsProps]\r\nWordWrap=0\r\n", [](auto &s) { s.WordWrapOn = false; },
            "WindowsProps/WordWrap", "0");
        // A value with a name is written back by name.
        row(
            "editor colour", "[WindowsProps]\r\nColor=$000000FF\r\n",
            [](auto &s) { s.EditorColor = 0x000000FF; }, "WindowsProps/Color", "clRed");
        row(
            "introduction shown", "[WindowsProps]\r\nFirstLaunch_100=0\r\n",
            [](auto &s) { s.FirstLaunch = false; }, "WindowsProps/FirstLaunch_100", "0");
        row(
            "editor font bold", "[Font]\r\nBold=1\r\n", [](auto &s) { s.EditorFont.style.bold = true; },
            "Font/Bold", "1");
        // The editor font size keeps to 6 to 72; a damaged one gives the default 7.
        row("damaged font size: the default", "[Font]\r\nSize=abc\r\n", none, "Font/Size", "7");
        row(
            "font size above the range", "[Font]\r\nSize=500\r\n", [](auto &s) { s.EditorFont.size = 72; },
            "Font/Size", "72");
        row(
            "font size below the range", "[Font]\r\nSize=-3\r\n", [](auto &s) { s.EditorFont.size = 6; },
            "Font/Size", "6");
        // The tab font size is held to the same lower bound, so 0 becomes 6.
        row(
            "tab font size below the range", "[TabFont]\r\nSize=0\r\n", [](auto &s) { s.TabFont.size = 6; },
            "TabFont/Size", "6");
        row(
            "tab font colour", "[TabFont]\r\nColor=clNavy\r\n",
            [](auto &s) { s.TabFont.colour = 0x00800000; }, "TabFont/Color", "clNavy");
        row(
            "links", "[Settings]\r\nUrl=1\r\n", [](auto &s) { s.UrlOn = true; }, "Settings/Url", "1");
        // HideScrollbars is read but not written, like the scheme colours.
        row(
            "scroll bars hidden, the line left to Preferences", "[Settings]\r\nHideScrollbars=1\r\n",
            [](auto &s) { s.HideScrollbars = true; }, "Settings/HideScrollbars", "1");
        row("damaged scroll bar flag: the default, the line kept", "[Settings]\r\nHideScrollbars=yes\r\n",
            none, "Settings/HideScrollbars", "yes");
        row(
            "visible on start", "[Settings]\r\nVisOnStart=1\r\n", [](auto &s) { s.VisOnStart = true; },
            "Settings/VisOnStart", "1");
        row(
            "completed tasks hidden", "[Settings]\r\nShowCompleted=0\r\n",
            [](auto &s) { s.ShowCompleted = false; }, "Settings/ShowCompleted", "0");
        // Tab stops are held to 0 to 90, and a damaged value gives 30.
        row(
            "tab stops above the range", "[Settings]\r\nTabStops=120\r\n", [](auto &s) { s.TabSize = 90; },
            "Settings/TabStops", "90");
        row(
            "tab stops below the range", "[Settings]\r\nTabStops=-5\r\n", [](auto &s) { s.TabSize = 0; },
            "Settings/TabStops", "0");
        row("damaged tab stops: the default", "[Settings]\r\nTabStops=x\r\n", none, "Settings/TabStops",
            "30");
        row(
            "launch panel shown", "[LaunchPanel]\r\nVisible=1\r\n",
            [](auto &s) { s.LaunchPanelVisible = true; }, "LaunchPanel/Visible", "1");
        // Section and key names are matched without regard to case.
        row(
            "names in any case", "[windowsprops]\r\nalwaysontop=0\r\n",
            [](auto &s) { s.AlwaysOnTop = false; }, "WindowsProps/AlwaysOnTop", "0");
    }
    void notesWindowKeys()
    {
        QFETCH(QByteArray, file);
        QFETCH(NotesChange, change);
        QFETCH(QString, key);
        QFETCH(QString, written);
        // expected is the default state with the row's change.
        NotesWindowSettings expected = readNotes({});
        change(expected);
        const IniFile ini = IniFile::fromBytes(file);
        const NotesWindowSettings s = NotesWindowSettings::read(ini, kWorkArea, kMinimum);
        QCOMPARE(fieldsOf(s), fieldsOf(expected));
        QVERIFY(s == expected);
        // The state is written into a copy of the file it came from, so keys the window only reads
        // keep the file's text.
        IniFile out = ini;
        s.write(out);
        // key.section splits the section/name label at the slash.
        QCOMPARE(out.readString(key.section('/', 0, 0), key.section('/', 1), "<not written>"), written);
    }

    // Every key the window owns, in the order of the writes, and none of
    // the keys it only reads.
    void notesWindowWritesItsKeysInOrder()
    {
        IniFile ini = IniFile::fromBytes({});
        // The default state written into an empty file: C1 to C3 and HideScrollbars are absent, as
        // the window only reads them, and XPos and YPos are the centred 348 and 313.
        readNotes({}).write(ini);
        QCOMPARE(ini.toBytes(),
            QByteArray("[WindowsProps]\r\nLanguage=\r\nColorScheme=0\r\nWidth=329\r\nHeight=114\r\n"
                       "XPos=348\r\nYPos=313\r\nStayVisible=0\r\nAlwaysOnTop=1\r\nLockPosition=0\r\n"
                       "WordWrap=1\r\nShowSidePanel=1\r\nColor=clCream\r\nFirstLaunch_100=1\r\n"
                       "[Font]\r\nColor=clWindowText\r\nName=Tahoma\r\nSize=7\r\nBold=0\r\nItalic=0\r\n"
                       "Underline=0\r\nStrikeout=0\r\n"
                       "[TabFont]\r\nColor=clBlack\r\nName=Small Fonts\r\nSize=6\r\nBold=0\r\nItalic=0\r\n"
                       "Underline=0\r\nStrikeout=0\r\n"
                       "[Settings]\r\nUrl=0\r\nVisOnStart=0\r\nShowCompleted=1\r\nTabStops=30\r\n"
                       "[LaunchPanel]\r\nVisible=0\r\n"));
    }

    void launchPanelKeys_data()
    {
        // The panel writes only its place; Visible is the notes window's key and its line stays as
        // it was.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QByteArray>("written");
        // The first place is decided by the screens (launchPanelFirstPlace).
        QTest::newRow("no keys: the first place")
            << QByteArray() << kPanelFirstPlace << QByteArray("[LaunchPanel]\r\nXPos=970\r\nYPos=720\r\n");
        QTest::newRow("stored place, Visible left to the notes window")
            << QByteArray("[LaunchPanel]\r\nVisible=1\r\nXPos=3\r\nYPos=-200\r\n") << QPoint(3, -200)
            << QByteArray("[LaunchPanel]\r\nVisible=1\r\nXPos=3\r\nYPos=-200\r\n");
        // Each axis falls back on its own: the bad X takes the first place's 970, while $10 is
        // read as hex 16.
        QTest::newRow("damaged coordinate: the first place's")
            << QByteArray("[LaunchPanel]\r\nXPos=far\r\nYPos=$10\r\n") << QPoint(970, 16)
            << QByteArray("[LaunchPanel]\r\nXPos=970\r\nYPos=16\r\n");
    }
    void launchPanelKeys()
    {
        QFETCH(QByteArray, file);
        QFETCH(QPoint, place);
        QFETCH(QByteArray, written);
        IniFile ini = IniFile::fromBytes(file);
        // kPanel is passed beside the first place.
        const LaunchPanelSettings s = LaunchPanelSettings::read(ini, kPanelFirstPlace, kPanel);
        QCOMPARE(QPoint(s.XPos, s.YPos), place);
        s.write(ini);
        QCOMPARE(ini.toBytes(), written);
    }

    // The one save writes the bytes the close always wrote, whatever order
    // and case the file's sections are in and whichever of them it lacks.
    void oneSaveWritesTheEarlierBytes_data()
    {
        // Each row: the file on disk before the save, and whether a launch panel place is passed;
        // the rows cover blank lines after the last section, comment lines, sections repeated in
        // another case, and keys already there in another order.
        QTest::addColumn<QByteArray>("file"); // "<none>": no file
        QTest::addColumn<bool>("panel");
        QTest::newRow("no file") << QByteArray("<none>") << true;
        QTest::newRow("no file, no launch panel") << QByteArray("<none>") << false;
        QTest::newRow("[Settings] last, blank lines after it")
            << QByteArray("[WindowsProps]\r\nWidth=400\r\n[Settings]\r\nAlphaValue=99\r\n\r\n\r\n") << true;
        QTest::newRow("[LaunchPanel] before [Settings]")
            << QByteArray("[LaunchPanel]\r\nXPos=1\r\n; mine\r\n[Settings]\r\nAlphaValue=99\r\n") << true;
        QTest::newRow("[LaunchPanel] but no [Settings]")
            << QByteArray("[LaunchPanel]\r\nVisible=1\r\n") << true;
        QTest::newRow("sections twice, in other cases") << QByteArray(
            "[Settings]\r\nA=1\r\n[LaunchPanel]\r\nB=2\r\n[settings]\r\nTabStops=3\r\n"
            "[launchpanel]\r\nYPos=4\r\n") << true;
        QTest::newRow("every key there, another order") << QByteArray(
            "[Settings]\r\nTabStops=1\r\nShowCompleted=0\r\n[LaunchPanel]\r\nYPos=1\r\nXPos=2\r\n"
            "Visible=1\r\n[TabFont]\r\nName=x\r\n[WindowsProps]\r\nWidth=1\r\n")
                                                        << true;
    }
    void oneSaveWritesTheEarlierBytes()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, panel);
        QTemporaryDir dir;
        const QString path = dir.filePath(SettingsFileName);
        // For no file, the expected bytes are the writes made into empty bytes.
        const bool noFile = file == "<none>";
        if (!noFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // Several fields differ from the defaults, so the save has values to replace.
        NotesWindowSettings notes = readNotes({});
        notes.LanguageFile = "Deutsch.lng";
        notes.Width = 500;
        notes.TabSize = 45;
        notes.LaunchPanelVisible = true;
        const std::optional<LaunchPanelSettings> place
            = panel ? std::optional(LaunchPanelSettings { 10, 20 }) : std::nullopt;
        QString error;
        // A save that succeeds leaves the error text empty.
        QVERIFY(saveSettingsFile(path, notes, nullptr, place, &error));
        QCOMPARE(error, QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes on disk must equal the writes made one by one into the same starting bytes.
        QCOMPARE(f.readAll(), writtenTheEarlierWay(noFile ? QByteArray() : file, notes, place));
    }

    // A save that fails says why and leaves what is on disk as it was.
    void oneSaveThatFails_data()
    {
        // unreadable picks the failing case, a path under a folder that does not exist or a link
        // to a file whose read fails; message holds %1 for the path.
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder to write to") << false << "Unable to write to %1";
        // Read with the file's other keys unknown, the file would lose them.
        QTest::newRow("a file that cannot be read") << true << "Unable to read %1";
    }
    void oneSaveThatFails()
    {
        QFETCH(bool, unreadable);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The missing folder is never created, so the save cannot write there.
        const QString path = dir.filePath(unreadable ? "Settings.ini" : "missing/Settings.ini");
        // Reading a process's memory at offset 0 fails with an I/O error,
        // also for root.
        if (unreadable)
            QVERIFY(QFile::link("/proc/self/mem", path));
        QString error;
        // The save returns false and puts the reason into error.
        QVERIFY(!saveSettingsFile(path, readNotes({}), nullptr, LaunchPanelSettings {}, &error));
        // The path in the message uses the platform's separators.
        QCOMPARE(error, message.arg(QDir::toNativeSeparators(path)));
        // After the failure the link still points where it did, and in the missing folder no file
        // appears.
        if (unreadable)
            QCOMPARE(QFileInfo(path).symLinkTarget(), QString("/proc/self/mem"));
        else
            QVERIFY(!QFileInfo::exists(path));
    }

    // The close writes the Preferences values back between the fonts and
    // Url, in their order, into a file that has none of them.
    void closeWritesPreferencesInOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings.ini");
        PreferencesState prefs;
        prefs.AutoStart = false;
        prefs.HideScrollbars = true;
        QString error;
        QVERIFY(saveSettingsFile(path, readNotes({}), &prefs, std::nullopt, &error));
        QStringList keys;
        // Collects each section header and each key name, skipping lines that are neither; a
        // header is kept whole, as it holds no '='.
        for (const QString &line : splitTextLines(readFile(path)))
            if (line.startsWith('[') || line.contains('='))
                keys << line.section('=', 0, 0);
        // [Settings] comes after [TabFont], and the eight entries from its header are the
        // Preferences keys, then Url.
        const qsizetype at = keys.indexOf("[Settings]");
        QVERIFY(at > keys.indexOf("[TabFont]"));
        QCOMPARE(keys.mid(at, 8),
            (QStringList { "[Settings]", "AutoStart", "ShowSplash", "AlphaBlend", "AlphaFade", "HotKey",
                "HideScrollbars", "Url" }));
        const IniFile back(path);
        // AutoStart false is written as 0 and HideScrollbars true as 1.
        QCOMPARE(back.readString("Settings", "AutoStart"), QString("0"));
        QCOMPARE(back.readString("Settings", "HideScrollbars"), QString("1"));
    }

    // An Apply that could not write its keys leaves them to the close, with
    // the scheme's colours the window shows; otherwise the close writes its
    // own keys only.
    void closeWritesWhatApplyCouldNot_data()
    {
        QTest::addColumn<bool>("applyUnsaved");
        QTest::newRow("Apply's keys not written") << true;
        QTest::newRow("Apply's keys on disk") << false;
    }
    void closeWritesWhatApplyCouldNot()
    {
        QFETCH(bool, applyUnsaved);
        QTemporaryDir dir;
        const QString path = dir.filePath("Settings.ini");
        // The file starts with Delay=1, so a kept line and a rewritten one can be told apart.
        writeFile(path, "[Hot Spot]\r\nDelay=1\r\n");
        PreferencesState prefs;
        // With ApplyKeysUnsaved set, the close also writes the Apply keys: Delay 3,
        // AutoDeleteExpired 1 and the scheme colours the notes window holds; without it those stay
        // as on disk, where only Delay exists, and readString gives empty text for the rest.
        prefs.ApplyKeysUnsaved = applyUnsaved;
        prefs.HotSpotDelay = 3;
        prefs.AutoDeleteExpired = true;
        prefs.AutoStart = false;
        NotesWindowSettings notes = readNotes({});
        // C1 and C2 come from the notes window state, not from prefs.
        notes.C1 = Colours::Gray;
        notes.C2 = 0x00123456;
        notes.UrlOn = true;
        QVERIFY(saveSettingsFile(path, notes, &prefs, std::nullopt));
        const IniFile back(path);
        QCOMPARE(back.readString("Hot Spot", "Delay"), QString(applyUnsaved ? "3" : "1"));
        QCOMPARE(back.readString("Settings", "AutoDeleteExpired"), QString(applyUnsaved ? "1" : ""));
        QCOMPARE(back.readString("WindowsProps", "C1"), QString(applyUnsaved ? "clGray" : ""));
        QCOMPARE(back.readString("WindowsProps", "C2"), QString(applyUnsaved ? "$00123456" : ""));
        // AutoStart is one of the close's own Preferences keys and is written either way.
        QCOMPARE(back.readString("Settings", "AutoStart"), QString("0"));
        // The window's live link state, not the one last applied.
        QCOMPARE(back.readString("Settings", "Url"), QString("1"));
    }

    // What a triggering reminder does is read into the Preferences state,
    // where the alerts and the scheduler find it.
    void reminderPreferences_data()
    {
        // Each row: the file, and the reminder fields of the state read from it, joined on one
        // line.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << QByteArray()
                                  << "window 0 popup 1 min 0 flash 0 play 0 loop 0 snd ... del 0 catch 0";
        QTest::newRow("all on")
            << QByteArray("[Settings]\r\nShowReminderWindow=1\r\nNotifyViaPopup=0\r\nAutoMinimize=1\r\n"
                          "FlashButton=1\r\nPlaySound=1\r\nLoopSound=1\r\nSndFile=/s/beep.wav\r\n"
                          "AutoDeleteExpired=1\r\nCatchUpMissed=1\r\n")
            << "window 1 popup 0 min 1 flash 1 play 1 loop 1 snd /s/beep.wav del 1 catch 1";
        // A value that is no integer, or an empty one, gives the default.
        QTest::newRow("garbage gives defaults")
            << QByteArray("[Settings]\r\nCatchUpMissed=yes please\r\nPlaySound=\r\n")
            << "window 0 popup 1 min 0 flash 0 play 0 loop 0 snd ... del 0 catch 0";
    }
    void reminderPreferences()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        const PreferencesState p = PreferencesState::read(IniFile::fromBytes(ini));
        // The nine fields fill %1 to %9 in order.
        const QString got
            = QString("window %1 popup %2 min %3 flash %4 play %5 loop %6 snd %7 del %8 catch %9")
                  .arg(p.ShowReminderWindow)
                  .arg(p.NotifyViaPopup)
                  .arg(p.AutoMinimize)
                  .arg(p.FlashButton)
                  .arg(p.PlaySound)
                  .arg(p.LoopSound)
                  .arg(p.SndFile)
                  .arg(p.AutoDeleteExpired)
                  .arg(p.CatchUpMissed);
        QCOMPARE(got, expected);
    }

    // Every built-in scheme with its exact values as Settings.ini writes
    // them, both fonts included; the separator and Custom decide nothing.
    void schemeLooks_data()
    {
        // Indexes 0 to 4 are the built-in schemes; 5 is the separator line, 6 Custom, and anything
        // else has no look.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        // Every scheme uses Small Fonts at size 7 for the editor, in black, and size 6 for the
        // tabs; only the tab font colour differs.
        const QString fonts = " font Small Fonts/7/clBlack tab Small Fonts/6/";
        QTest::newRow("Sand") << 0 << "$00DBE4E6 $0098ACB1 clGray clCream" + fonts + "clBlack";
        QTest::newRow("Ocean") << 1 << "$00E5E7DD $00A68963 clBlack $00F1E2DA" + fonts + "clBlack";
        QTest::newRow("XP Blue") << 2 << "$00E6AA82 $00E15500 $00282828 clWhite" + fonts + "clWhite";
        QTest::newRow("XP Silver") << 3 << "$00E3D7D7 $00F4F4F4 $00927777 clWhite" + fonts + "clGray";
        QTest::newRow("XP Olive Green") << 4 << "$0096CDC3 $0082B9AA $0069A08C clWhite" + fonts + "clWhite";
        QTest::newRow("separator") << 5 << "none";
        QTest::newRow("Custom") << 6 << "none";
        QTest::newRow("out of the list") << 9 << "none";
        QTest::newRow("negative") << -1 << "none";
    }
    void schemeLooks()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        const std::optional<SchemeLook> look = schemeLook(index);
        QString got = "none";
        // A look exists only for the five built-in schemes, and its fonts never carry a style.
        if (look) {
            QVERIFY(look->editorFont.style == FontStyle {});
            QVERIFY(look->tabFont.style == FontStyle {});
            // A font as name/size/colour, the colour in the settings file's text form.
            auto font = [](const FontSetting &f) -> QString {
                return QString("%1/%2/%3").arg(f.name).arg(f.size).arg(colourToText(f.colour));
            };
            got = QStringList { colourToText(look->c1), colourToText(look->c2), colourToText(look->c3),
                colourToText(look->editorColor), "font", font(look->editorFont), "tab", font(look->tabFont) }
                      .join(' ');
        }
        QCOMPARE(got, expected);
    }

    // Sand is the look of a missing Settings.ini.
    void sandIsTheDefault()
    {
        // Sand's four colours equal the defaults of C1, C2, C3 and Color.
        const SchemeLook sand = *schemeLook(SchemeIndex::Sand);
        QCOMPARE(sand.c1, SettingKeys::WindowsProps::C1.def);
        QCOMPARE(sand.c2, SettingKeys::WindowsProps::C2.def);
        QCOMPARE(sand.c3, SettingKeys::WindowsProps::C3.def);
        QCOMPARE(sand.editorColor, SettingKeys::WindowsProps::Color.def);
    }

    void schemeChoices_data()
    {
        // schemeChoice maps a chosen or stored index to the one kept: 5 takes the scheme above it,
        // 4; indexes outside 0 to 6 give Sand, 0.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("kept");
        QTest::newRow("Sand") << 0 << 0;
        QTest::newRow("XP Olive Green") << 4 << 4;
        QTest::newRow("the separator gives the scheme above it") << 5 << 4;
        // Custom is a choice of its own and is kept.
        QTest::newRow("Custom") << 6 << 6;
        QTest::newRow("a stored index past the list") << 7 << 0;
        QTest::newRow("negative") << -3 << 0;
    }
    void schemeChoices()
    {
        QFETCH(int, chosen);
        QFETCH(int, kept);
        QCOMPARE(schemeChoice(chosen), kept);
    }

    void schemeListEntries()
    {
        // The label passed in is added in parentheses to the first entry only.
        QCOMPARE(::schemeListEntries("Standard"),
            (QStringList { "Sand (Standard)", "Ocean", "XP Blue", "XP Silver", "XP Olive Green",
                "==============", "Custom" }));
        // Without a label the list still has SchemeIndex::Count entries.
        QCOMPARE(::schemeListEntries().size(), SchemeIndex::Count);
    }

    // Apply writes its keys in its order, into a file that has none of
    // them, and they read back as written.
    void applyWritesItsKeysInOrder()
    {
        // A state with a few values set away from the defaults, then written into an empty file.
        PreferencesState p;
        p.HotSpotSide = HotSpotEdge::Right;
        p.FloatLevel = 3;
        p.Float.FStyle = FontStyle::BoldBit | FontStyle::UnderlineBit;
        p.Float.FColor = 0x00123456;
        // A sound file with blanks and an equals sign must read back whole.
        p.SndFile = "/s/beep = loud.wav";
        p.ClipNoteName = "Inbox";
        IniFile ini = IniFile::fromBytes({});
        // The three colours passed are written as C1, C2 and C3; clGray shows a named one written
        // by name.
        p.writeApplyKeys(ini, 0x00E6AA82, 0x00E15500, Colours::Gray);
        QStringList keys;
        // For a header, section() returns the whole line, so the list holds headers and key names
        // in file order.
        for (const QString &line : splitTextLines(ini.toBytes()))
            keys << line.section('=', 0, 0);
        QCOMPARE(keys.join(' '),
            QString(
                "[WindowsProps] C1 C2 C3 [Settings] AutoStart ShowSplash AlphaBlend AlphaFade HotKey "
                "HideScrollbars Url AlphaValue HideFromAltTab CustomIcon IconTransparent ShowReminderWindow "
                "AutoMinimize FlashButton NotifyViaPopup AutoDeleteExpired PlaySound LoopSound SndFile "
                "DropShadow LPDropShadow HideSysIcon ClipCapture_Enabled ClipCapture_Ask "
                "ClipCapture_InsertText ClipCapture_Note StrongLock NotesFolder [Hot Spot] Enabled Top "
                "Bottom Left "
                "Right "
                "Delay "
                "[FloatDefault] AlwaysOnTop ShowTitle AutoHeight HideFromAltTab LockPosition URL DropShadow "
                "TLevel BackColor1 BackColor2 TitleColor BorderColor FName FColor FSize FStyle"));
        // The capture keys come after the hot spot's, into [Settings], which is there by then.
        QCOMPARE(ini.readString("Settings", "ClipCapture_Note"), QString("Inbox"));
        QCOMPARE(ini.readString("WindowsProps", "C3"), QString("clGray"));
        QCOMPARE(ini.readString("Settings", "HotKey"), QString("Shift+Ctrl+S"));
        // FColor is written as a decimal number, not as colour text.
        QCOMPARE(ini.readString("FloatDefault", "FColor"), QString::number(0x00123456));
        // FStyle holds the style bits, bold 1 plus underline 4.
        QCOMPARE(ini.readString("FloatDefault", "FStyle"), QString("5"));
        // The chosen side is 1 and each other side 0.
        QCOMPARE(ini.readString("Hot Spot", "Right"), QString("1"));
        QCOMPARE(ini.readString("Hot Spot", "Left"), QString("0"));
        // Read back, the state is the same.
        const PreferencesState back = PreferencesState::read(ini);
        QCOMPARE(back.HotSpotSide, HotSpotEdge::Right);
        QCOMPARE(back.FloatLevel, 3);
        // Level 3 reads back as alpha 179, 70 percent of 255 rounded half up, as in the opacity
        // table.
        QCOMPARE(back.Float.Alpha, 179);
        QCOMPARE(back.Float.FStyle, 5);
        QCOMPARE(back.Float.FColor, ColourValue(0x00123456));
        QCOMPARE(back.SndFile, p.SndFile);
    }

    // Apply changes only its own keys: another owner's lines stay as they are.
    void applyKeepsOtherKeys()
    {
        IniFile ini = IniFile::fromBytes("[WindowsProps]\r\nWidth=500\r\nC1=$00808080\r\n; mine\r\n"
                                         "[Settings]\r\nTabStops=40\r\nLastQMX=/x.qmx\r\n");
        // Colours 1, 2 and 3 have no names, so they are written as $00000001 and so on.
        PreferencesState().writeApplyKeys(ini, 1, 2, 3);
        const QByteArray bytes = ini.toBytes();
        // C1 is replaced in its line, C2 is added after the comment line at the end of
        // [WindowsProps], and Width stays first.
        QVERIFY(
            bytes.startsWith("[WindowsProps]\r\nWidth=500\r\nC1=$00000001\r\n; mine\r\nC2=$00000002\r\n"));
        // Keys of other owners in [Settings] keep their values.
        QCOMPARE(ini.readString("Settings", "TabStops"), QString("40"));
        QCOMPARE(ini.readString("Settings", "LastQMX"), QString("/x.qmx"));
    }

    // The "Default" button's table, and what it leaves alone: what the
    // system cannot show keeps its stored value.
    void defaultsTable_data()
    {
        // canAlpha and canShadow tell the reset whether the system can show opacity and drop
        // shadows.
        QTest::addColumn<bool>("canAlpha");
        QTest::addColumn<bool>("canShadow");
        QTest::newRow("with opacity and shadows") << true << true;
        QTest::newRow("with opacity, without shadows") << true << false;
        QTest::newRow("without either") << false << false;
    }
    void defaultsTable()
    {
        QFETCH(bool, canAlpha);
        QFETCH(bool, canShadow);
        // Everything away from its default first.
        PreferencesState p;
        p.Url = p.HideScrollbars = p.HideFromAltTab = p.CustomIcon = p.IconTransparent = true;
        p.AlphaBlend = p.AlphaFade = false;
        p.AlphaValue = 100;
        p.AutoStart = p.ShowSplash = false;
        p.HotKey = ShortcutBits::Alt | 'Q';
        p.Float.AlwaysOnTop = p.Float.ShowTitle = p.Float.HideFromAltTab = p.Float.Url = false;
        p.Float.AutoHeight = p.Float.LockPosition = true;
        p.FloatLevel = 5;
        p.Float.Alpha = 128;
        p.Float.BackColor1 = 0x00010203;
        p.Float.FName = "Serif";
        p.ShowReminderWindow = true;
        p.NotifyViaPopup = false;
        p.AutoMinimize = p.FlashButton = p.AutoDeleteExpired = p.PlaySound = p.LoopSound = true;
        p.SndFile = "/s/a.wav";
        p.DropShadow = p.FloatDropShadow = p.LPDropShadow = p.HideSysIcon = p.HotSpotEnabled = true;
        p.HotSpotSide = HotSpotEdge::Left;
        p.HotSpotDelay = 3;
        p.ClipCaptureEnabled = p.ClipCaptureAsk = false;
        p.ClipNoteName = "Inbox";
        p.ClipCaptureInsertText = true;

        // When canAlpha is false the opacity fields keep what was set above.
        p.resetToDefaults(canAlpha, canShadow);
        QCOMPARE(p.Url, false);
        QCOMPARE(p.HideScrollbars, false);
        QCOMPARE(p.AlphaBlend, canAlpha);
        QCOMPARE(p.AlphaFade, canAlpha);
        // 224 is AlphaValue's default; without opacity the 100 set above stays.
        QCOMPARE(p.AlphaValue, canAlpha ? 224 : 100);
        QCOMPARE(p.AutoStart, true);
        QCOMPARE(p.ShowSplash, true);
        QCOMPARE(p.HideFromAltTab, false);
        QCOMPARE(p.CustomIcon, false);
        // The hot key goes back to Shift+Ctrl+S, the value a fresh state writes.
        QCOMPARE(::shortcutToText(p.HotKey), QString("Shift+Ctrl+S"));
        QCOMPARE(p.Float.AlwaysOnTop, true);
        QCOMPARE(p.Float.ShowTitle, true);
        QCOMPARE(p.Float.HideFromAltTab, true);
        QCOMPARE(p.Float.Url, true); // unlike a missing key
        QCOMPARE(p.Float.AutoHeight, false);
        QCOMPARE(p.Float.LockPosition, false);
        // Level 0 and alpha 255 are full opacity, as in the opacity table.
        QCOMPARE(p.FloatLevel, canAlpha ? 0 : 5);
        QCOMPARE(p.Float.Alpha, canAlpha ? 255 : 128);
        QCOMPARE(p.ShowReminderWindow, false);
        QCOMPARE(p.NotifyViaPopup, true);
        QCOMPARE(p.AutoMinimize || p.FlashButton || p.AutoDeleteExpired || p.PlaySound || p.LoopSound, false);
        // The three shadow flags end up set only when shadows cannot be shown.
        QCOMPARE(p.DropShadow, !canShadow);
        QCOMPARE(p.FloatDropShadow, !canShadow);
        QCOMPARE(p.LPDropShadow, !canShadow);
        QCOMPARE(p.HideSysIcon, false);
        QCOMPARE(p.HotSpotEnabled, false);
        QCOMPARE(p.HotSpotSide, HotSpotEdge::Top); // unlike a missing key
        QCOMPARE(p.HotSpotDelay, 0);
        QCOMPARE(p.ClipCaptureEnabled, true);
        QCOMPARE(p.ClipCaptureAsk, true);
        // Not reset.
        QCOMPARE(p.IconTransparent, true);
        QCOMPARE(p.Float.BackColor1, ColourValue(0x00010203));
        QCOMPARE(p.Float.FName, QString("Serif"));
        QCOMPARE(p.SndFile, QString("/s/a.wav"));
        QCOMPARE(p.ClipNoteName, QString("Inbox"));
        QCOMPARE(p.ClipCaptureInsertText, true);
    }

    // The opacity level as the list shows it: out of its range it shows 100%.
    void floatLevelFromFile_data()
    {
        // Each row: the TLevel text, or none for no line, with the level the list shows and the
        // alpha read.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("alpha");
        QTest::newRow("missing") << QByteArray() << 0 << 255;
        QTest::newRow("-1") << QByteArray("-1") << 0 << 255;
        QTest::newRow("8") << QByteArray("8") << 8 << 51;
        // 12 is past the list's last level, so the list shows level 0, yet the alpha read is 51,
        // the same as level 8's.
        QTest::newRow("12") << QByteArray("12") << 0 << 51;
        QTest::newRow("garbage") << QByteArray("x") << 0 << 255;
    }
    void floatLevelFromFile()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, level);
        QFETCH(int, alpha);
        // An empty value means no [FloatDefault] section at all.
        const PreferencesState p = PreferencesState::read(IniFile::fromBytes(
            value.isEmpty() ? QByteArray() : "[FloatDefault]\r\nTLevel=" + value + "\r\n"));
        QCOMPARE(p.FloatLevel, level);
        QCOMPARE(p.Float.Alpha, alpha);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
