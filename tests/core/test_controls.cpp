// The band computation of the gradient panel and the recolouring of glyphs.
#include "core/controls/change_color.h"
#include "core/controls/gradient_bands.h"

#include <QtTest>

namespace {

GradientRgb rgb(quint32 value)
{
    return GradientRgb::fromColorValue(value);
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void colorValueIsBlueGreenRed()
    {
        QCOMPARE(rgb(0x00DBE4E6), (GradientRgb { 0xE6, 0xE4, 0xDB }));
        QCOMPARE(rgb(0xFF0000FF), (GradientRgb { 0xFF, 0, 0 }));
    }

    void paintsNothing_data()
    {
        QTest::addColumn<quint32>("from");
        QTest::addColumn<quint32>("to");
        QTest::addColumn<int>("length");
        QTest::newRow("equal colours") << quint32(0x00DBE4E6) << quint32(0x00DBE4E6) << 309;
        QTest::newRow("same RGB from different values") << quint32(0xFF123456) << quint32(0x00123456) << 50;
        QTest::newRow("length 0") << quint32(0) << quint32(0xFFFFFF) << 0;
        QTest::newRow("negative length") << quint32(0) << quint32(0xFFFFFF) << -4;
    }
    void paintsNothing()
    {
        QFETCH(quint32, from);
        QFETCH(quint32, to);
        QFETCH(int, length);
        QVERIFY(gradientBands(rgb(from), rgb(to), length).isEmpty());
    }

    // A vertical panel 309 pixels high whose largest channel difference is 67.
    void bandsOfAKnownPanel()
    {
        const auto bands = gradientBands(rgb(0x00DBE4E6), rgb(0x0098ACB1), 309);
        QCOMPARE(bands.size(), 62);
        for (int i = 0; i < 61; ++i) {
            QCOMPARE(bands[i].offset, i * 5);
            QCOMPARE(bands[i].size, 5);
        }
        QCOMPARE(bands[61].offset, 305);
        QCOMPARE(bands[61].size, 4);
        QCOMPARE(bands.first().color, rgb(0x00DBE4E6));
        // Steps of (difference * 100 div 61) * i div 100 from the start.
        QCOMPARE(bands[1].color, (GradientRgb { 0xE6 - 0, 0xE4 - 0, 0xDB - 1 }));
        QCOMPARE(bands[10].color, (GradientRgb { 0xE6 - 8, 0xE4 - 9, 0xDB - 10 }));
        QCOMPARE(bands[61].color, (GradientRgb { 0xE6 - 52, 0xE4 - 55, 0xDB - 66 }));
    }

    void bandSizes_data()
    {
        QTest::addColumn<quint32>("from");
        QTest::addColumn<quint32>("to");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstSize");
        QTest::addColumn<int>("lastSize");
        QTest::addColumn<quint32>("lastColor");
        QTest::newRow("more steps than pixels: one pixel each")
            << quint32(0x000000) << quint32(0x0000FF) << 10 << 10 << 1 << 1 << quint32(0x0000E5);
        QTest::newRow("one pixel") << quint32(0x000000) << quint32(0x0000FF) << 1 << 1 << 1 << 1
                                   << quint32(0);
        QTest::newRow("one step over many pixels")
            << quint32(0x000010) << quint32(0x000011) << 100 << 1 << 100 << 100 << quint32(0x000010);
        QTest::newRow("length a multiple of the band size")
            << quint32(0x000000) << quint32(0x00000A) << 100 << 10 << 10 << 10 << quint32(0x000009);
        QTest::newRow("falling channel")
            << quint32(0x0000FF) << quint32(0x000000) << 255 << 255 << 1 << 1 << quint32(0x000001);
        QTest::newRow("largest difference in blue")
            << quint32(0x00000000) << quint32(0x00640A05) << 50 << 50 << 1 << 1 << quint32(0x00620904);
    }
    void bandSizes()
    {
        QFETCH(quint32, from);
        QFETCH(quint32, to);
        QFETCH(int, length);
        QFETCH(int, count);
        QFETCH(int, firstSize);
        QFETCH(int, lastSize);
        QFETCH(quint32, lastColor);
        const auto bands = gradientBands(rgb(from), rgb(to), length);
        QCOMPARE(bands.size(), count);
        QCOMPARE(bands.first().size, firstSize);
        QCOMPARE(bands.last().size, lastSize);
        QCOMPARE(bands.first().color, rgb(from));
        QCOMPARE(bands.last().color, rgb(lastColor));
    }

    // Whatever the colours and length, the bands tile the length exactly and
    // every channel stays between the two colours' values.
    void bandsTileTheLength_data()
    {
        QTest::addColumn<quint32>("from");
        QTest::addColumn<quint32>("to");
        QTest::addColumn<int>("length");
        const quint32 colours[] = { 0x000000, 0xFFFFFF, 0x00DBE4E6, 0x0098ACB1, 0x00010203, 0x00808080 };
        const int lengths[] = { 1, 2, 3, 7, 64, 255, 256, 309, 1000, 4099 };
        for (quint32 from : colours)
            for (quint32 to : colours)
                if (from != to)
                    for (int length : lengths)
                        QTest::addRow("%06x-%06x-%d", from, to, length) << from << to << length;
    }
    void bandsTileTheLength()
    {
        QFETCH(quint32, from);
        QFETCH(quint32, to);
        QFETCH(int, length);
        const GradientRgb a = rgb(from), b = rgb(to);
        const auto bands = gradientBands(a, b, length);
        QVERIFY(!bands.isEmpty());
        int next = 0;
        for (const GradientBand &band : bands) {
            QCOMPARE(band.offset, next);
            QVERIFY(band.size > 0);
            next += band.size;
            const auto within
                = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
            QVERIFY(within(band.color.red, a.red, b.red));
            QVERIFY(within(band.color.green, a.green, b.green));
            QVERIFY(within(band.color.blue, a.blue, b.blue));
        }
        QCOMPARE(next, length);
    }

    void percentIsClamped_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("stored");
        QTest::newRow("0 stores 1") << 0 << 1;
        QTest::newRow("negative stores 1") << -20 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("50") << 50 << 50;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("101 stores 100") << 101 << 100;
        QTest::newRow("250 stores 100") << 250 << 100;
    }
    void percentIsClamped()
    {
        QFETCH(int, set);
        QFETCH(int, stored);
        QCOMPARE(clampGradientPercent(set), stored);
    }

    void split_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("split");
        QTest::newRow("half") << 200 << 50 << 100;
        QTest::newRow("truncated") << 199 << 50 << 99;
        QTest::newRow("zero becomes one") << 1 << 50 << 1;
        QTest::newRow("one percent of little") << 50 << 1 << 1;
        QTest::newRow("no overflow on long panels") << 30000000 << 99 << 29700000;
    }
    void split()
    {
        QFETCH(int, length);
        QFETCH(int, percent);
        QFETCH(int, split);
        QCOMPARE(gradientSplit(length, percent), split);
    }

    void panelWithTwoGradients()
    {
        const GradientRgb c1 = rgb(0x000000), c2 = rgb(0x0000FF), c3 = rgb(0x00FF00);
        const auto bands = panelGradientBands(c1, c2, c3, 200, 50);
        const auto first = gradientBands(c1, c2, 100);
        auto second = gradientBands(c2, c3, 100);
        for (GradientBand &band : second)
            band.offset += 100;
        QCOMPARE(bands, first + second);
        QCOMPARE(bands.first().color, c1);
        QCOMPARE(second.first().color, c2);
    }

    void panelCases_data()
    {
        QTest::addColumn<quint32>("c1");
        QTest::addColumn<quint32>("c2");
        QTest::addColumn<quint32>("c3");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("firstOffset");
        QTest::newRow("100 percent ignores the third colour")
            << quint32(0) << quint32(0x0A) << quint32(0xFF00FF) << 100 << 100 << 10 << 0;
        QTest::newRow("equal first colours, 100 percent")
            << quint32(0x55) << quint32(0x55) << quint32(0) << 100 << 100 << 0 << 0;
        QTest::newRow("equal first colours paint only the second part")
            << quint32(0x55) << quint32(0x55) << quint32(0x5F) << 100 << 50 << 10 << 50;
        QTest::newRow("above 100 acts as 100")
            << quint32(0) << quint32(0x0A) << quint32(0xFF) << 100 << 250 << 10 << 0;
        QTest::newRow("0 acts as 1") << quint32(0) << quint32(0x0A) << quint32(0) << 100 << 0 << 11 << 0;
        QTest::newRow("no length") << quint32(0) << quint32(0x0A) << quint32(0xFF) << 0 << 50 << 0 << 0;
    }
    void panelCases()
    {
        QFETCH(quint32, c1);
        QFETCH(quint32, c2);
        QFETCH(quint32, c3);
        QFETCH(int, length);
        QFETCH(int, percent);
        QFETCH(int, bands);
        QFETCH(int, firstOffset);
        const auto got = panelGradientBands(rgb(c1), rgb(c2), rgb(c3), length, percent);
        QCOMPARE(got.size(), bands);
        if (!got.isEmpty())
            QCOMPARE(got.first().offset, firstOffset);
    }
    void changeColor_data()
    {
        // Two pixels a row, bytes blue, green, red, rows padded to 8 bytes.
        QTest::addColumn<int>("bitsPerPixel");
        QTest::addColumn<quint32>("oldColour");
        QTest::addColumn<QByteArray>("after");
        const QByteArray before("\x00\x00\x00\xff\xff\xff__\x10\x20\x30\x00\x00\x00__", 16);
        QTest::newRow("black becomes the new colour")
            << 24 << quint32(0) << QByteArray("\x12\x34\x56\xff\xff\xff__\x10\x20\x30\x12\x34\x56__", 16);
        QTest::newRow("colour value is red + green*256 + blue*65536")
            << 24 << quint32(0x102030)
            << QByteArray("\x00\x00\x00\xff\xff\xff__\x12\x34\x56\x00\x00\x00__", 16);
        QTest::newRow("a system colour never matches") << 24 << quint32(0xFF000000) << before;
        QTest::newRow("32-bit picture unchanged") << 32 << quint32(0) << before;
        QTest::newRow("8-bit picture unchanged") << 8 << quint32(0) << before;
    }
    void changeColor()
    {
        QFETCH(int, bitsPerPixel);
        QFETCH(quint32, oldColour);
        QFETCH(QByteArray, after);
        QByteArray bits("\x00\x00\x00\xff\xff\xff__\x10\x20\x30\x00\x00\x00__", 16);
        changeColour(
            reinterpret_cast<std::uint8_t *>(bits.data()), 2, 2, 8, bitsPerPixel, oldColour, 0x00123456);
        QCOMPARE(bits.toHex(' '), after.toHex(' '));
    }

    void changeColorIgnoresImpossibleSizes()
    {
        QByteArray bits(6, '\0');
        // A stride shorter than a row would read past the row's end.
        changeColour(reinterpret_cast<std::uint8_t *>(bits.data()), 2, 1, 4, 24, 0, 0xFFFFFF);
        changeColour(nullptr, 2, 1, 6, 24, 0, 0xFFFFFF);
        QCOMPARE(bits, QByteArray(6, '\0'));
    }
};

QTEST_GUILESS_MAIN(TestControls)
#include "test_controls.moc"
