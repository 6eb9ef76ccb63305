// The editor's rules: page layout of printing, tab stops, searching and the
// date and time texts.
#include "core/editor/date_stamp.h"
#include "core/editor/print_layout.h"
#include "core/editor/tab_stops.h"
#include "core/editor/text_search.h"

#include <QtTest>

using Stops = std::array<int, TabStopCount>;
// QTest::addColumn needs its types declared as metatypes, so the stop array and the option struct
// are declared here.
Q_DECLARE_METATYPE(Stops)
Q_DECLARE_METATYPE(FindOptions)

class TestEditor : public QObject
{
    Q_OBJECT

    static FindOptions opts(bool down, bool matchCase = false, bool wholeWord = false)
    {
        // Aggregate initialisation fills FindOptions in field order: searching down, matching
        // case, whole words. FindOptions {} in the rows is therefore an upward, case-blind search
        // that takes matches at any position.
        return { down, matchCase, wholeWord };
    }

private slots:
    // Every row fits a top margin of ry and a bottom of the page height less ry. The left margin
    // is three quarters of rx, fraction dropped: 301 × 3 / 4 = 225.75 gives 225.
    void printMarginsFollowResolution_data()
    {
        QTest::addColumn<int>("rx");
        QTest::addColumn<int>("ry");
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("left");
        QTest::newRow("600 dpi letter") << 600 << 600 << 6600 << 600 << 6000 << 450;
        QTest::newRow("odd resolution truncates the left margin") << 301 << 300 << 3300 << 300 << 3000 << 225;
        QTest::newRow("different x and y") << 1200 << 600 << 6000 << 600 << 5400 << 900;
    }
    void printMarginsFollowResolution()
    {
        QFETCH(int, rx);
        QFETCH(int, ry);
        QFETCH(int, pageHeight);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(int, left);
        QCOMPARE(printMargins(rx, ry, pageHeight), (PrintMargins { top, bottom, left }));
    }

    void printPageCount_data()
    {
        // Pages of 100..1000 with lines of 100 hold exactly nine lines.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("pages");
        // An empty note still yields a page, so the count never reaches zero.
        QTest::newRow("empty note still prints one page") << 0 << 100 << 1;
        QTest::newRow("one line") << 1 << 100 << 1;
        QTest::newRow("exactly one full page, no blank page after") << 9 << 100 << 1;
        QTest::newRow("one line more starts page two") << 10 << 100 << 2;
        QTest::newRow("exactly two full pages") << 18 << 100 << 2;
        // With lines of 300, three lines fill 100 to 1000. The fourth would start at 1000 with no
        // room for a whole line, so it opens page two.
        QTest::newRow("a line that does not fit whole still ends the page") << 4 << 300 << 2;
        // A zero line height must not keep placing lines at the same y without end; all five land
        // on one page.
        QTest::newRow("zero line height cannot stall") << 5 << 0 << 1;
    }
    void printPageCount()
    {
        QFETCH(int, lines);
        QFETCH(int, lineHeight);
        QFETCH(int, pages);
        // The margins are top 100, bottom 1000, left 75, in the order PrintMargins is built with
        // above.
        QCOMPARE(printedPageCount(placePrintedLines(lines, lineHeight, { 100, 1000, 75 })), pages);
    }

    void printLinesRestartAtTopMargin()
    {
        // Each placed line is a page index and a y, 100 apart from the top margin. The ninth sits
        // at 900 and ends on the bottom margin; the tenth starts page 1 at the top margin of 100
        // again.
        const QList<PrintedLine> placed = placePrintedLines(11, 100, { 100, 1000, 75 });
        QCOMPARE(placed.size(), 11);
        QCOMPARE(placed.at(0), (PrintedLine { 0, 100 }));
        QCOMPARE(placed.at(8), (PrintedLine { 0, 900 }));
        QCOMPARE(placed.at(9), (PrintedLine { 1, 100 }));
        QCOMPARE(placed.at(10), (PrintedLine { 1, 200 }));
    }

    void printOnPaperTooSmallForMargins()
    {
        // Every line gets a page of its own; nothing is lost or looped on.
        const QList<PrintedLine> placed = placePrintedLines(3, 10, { 100, 50, 0 });
        // The top margin of 100 lies below the bottom of 50, so no line fits; each still moves to
        // a page of its own, giving three pages for three lines.
        QCOMPARE(printedPageCount(placed), 3);
    }

    // The rows fit stop k at k × spacing × 4 / baseUnit dialog units, truncated, and its pixels at
    // those units × baseUnit / 4, truncated again. With base 7, 30 px becomes 120 / 7 = 17 units
    // and 17 × 7 / 4 = 29.75 gives 29 px, so the pixel stops fall below the spacing.
    void tabStops_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("baseUnit");
        QTest::addColumn<Stops>("dialogUnits");
        QTest::addColumn<Stops>("pixels");
        QTest::newRow("default spacing, base 8")
            << 30 << 8 << Stops { 15, 30, 45, 60, 75 } << Stops { 30, 60, 90, 120, 150 };
        QTest::newRow("truncation toward zero")
            << 30 << 7 << Stops { 17, 34, 51, 68, 85 } << Stops { 29, 59, 89, 119, 148 };
        QTest::newRow("zero puts every stop at 0") << 0 << 8 << Stops {} << Stops {};
        // A base unit of 0 is taken as 1, so spacing 10 becomes 40 units per stop and back to 10
        // pixels, with no division by zero.
        QTest::newRow("no base unit counts as one pixel")
            << 10 << 0 << Stops { 40, 80, 120, 160, 200 } << Stops { 10, 20, 30, 40, 50 };
    }
    void tabStops()
    {
        QFETCH(int, spacing);
        QFETCH(int, baseUnit);
        QFETCH(Stops, dialogUnits);
        QFETCH(Stops, pixels);
        QCOMPARE(tabStopsInDialogUnits(spacing, baseUnit), dialogUnits);
        QCOMPARE(tabStopPixels(spacing, baseUnit), pixels);
    }

    void findText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selEnd");
        QTest::addColumn<FindOptions>("options");
        QTest::addColumn<int>("found"); // -1: not found
        // Offsets in t: "cat" at 0, "Cat" at 4, the "cat" ending "concat" at 11, and "cat" at 15;
        // t is 18 long.
        const QString t = "cat Cat concat cat";
        QTest::newRow("down from the start") << t << "cat" << 0 << 0 << opts(true) << 0;
        // A downward search starts at the selection's end, so with 0..3 selected the case-blind
        // match is "Cat" at 4; matching case, it moves on to the lowercase one at 11.
        QTest::newRow("down starts after the selection") << t << "cat" << 0 << 3 << opts(true) << 4;
        QTest::newRow("down with case") << t << "cat" << 0 << 3 << opts(true, true) << 11;
        // Whole-word search down from 7 passes the "cat" at 11, which letters precede, and lands
        // on 15.
        QTest::newRow("down whole word skips concat")
            << t << "cat" << 5 << 7 << opts(true, false, true) << 15;
        // There is no wrap-around: with nothing from 18 on, the result is -1.
        QTest::newRow("down past the last match") << t << "cat" << 15 << 18 << opts(true) << -1;
        QTest::newRow("empty set searches upward") << t << "cat" << 15 << 18 << FindOptions {} << 11;
        // An upward search takes only matches that end by the selection start, so from 4 the
        // result is 0 and from 0 there is none.
        QTest::newRow("up ends at the selection start") << t << "cat" << 4 << 7 << opts(false) << 0;
        QTest::newRow("up from the start finds nothing") << t << "cat" << 0 << 3 << opts(false) << -1;
        QTest::newRow("up whole word") << t << "cat" << 18 << 18 << opts(false, false, true) << 15;
        QTest::newRow("empty search text") << t << "" << 0 << 0 << opts(true) << -1;
        QTest::newRow("longer than the text") << "ab"
                                              << "abc" << 0 << 0 << opts(true) << -1;
        // "_" counts as a word character, so the "cat" at 2 in "a_cat" is no whole word and the
        // match is at 6.
        QTest::newRow("underscore joins words") << "a_cat cat"
                                                << "cat" << 0 << 0 << opts(true, false, true) << 6;
        // A selection beyond the end counts as the end of the text, so searching up from 99 finds
        // the last "cat" at 15.
        QTest::newRow("selection beyond the text") << t << "cat" << 99 << 99 << opts(false) << 15;
    }
    void findText()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QFETCH(FindOptions, options);
        QFETCH(int, found);
        const auto m = ::findText(text, what, selStart, selEnd, options);
        // A null result is -1 in the table; a found match spans the whole search text.
        QCOMPARE(m ? int(m->start) : -1, found);
        if (m)
            QCOMPARE(m->length, what.size());
    }

    void findAllMatchesDoNotOverlap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<FindOptions>("options");
        QTest::addColumn<QList<int>>("starts");
        // After a match the search goes on from its end, so "aa" in "aaaa" is found at 0 and 2 but
        // not at 1. Starts come in text order although the down flag is false in these rows.
        QTest::newRow("overlapping candidates") << "aaaa"
                                                << "aa" << FindOptions {} << QList<int> { 0, 2 };
        QTest::newRow("case") << "Ab ab AB"
                              << "ab" << opts(false, true) << QList<int> { 3 };
        QTest::newRow("whole words") << "ab abc ab"
                                     << "ab" << opts(false, false, true) << QList<int> { 0, 7 };
        QTest::newRow("nothing to find") << "xyz"
                                         << "" << FindOptions {} << QList<int> {};
    }
    void findAllMatchesDoNotOverlap()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(FindOptions, options);
        QFETCH(QList<int>, starts);
        QList<int> got;
        for (const TextMatch &m : findAllMatches(text, what, options))
            got << int(m.start);
        QCOMPARE(got, starts);
    }

    void selectionMatches_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "Milk" << true << true;
        QTest::newRow("other case, no case") << "MILK" << false << true;
        QTest::newRow("other case, with case") << "MILK" << true << false;
        QTest::newRow("longer") << "Milks" << false << false;
        // An empty selection never matches, even with case ignored.
        QTest::newRow("nothing selected") << "" << false << false;
    }
    void selectionMatches()
    {
        QFETCH(QString, selected);
        QFETCH(bool, matchCase);
        QFETCH(bool, matches);
        // The whole selection must equal "Milk": "Milks", which contains it, does not.
        QCOMPARE(::selectionMatches(selected, "Milk", opts(true, matchCase)), matches);
    }

    void dateStamps_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("both");
        QTest::newRow("day month year") << "en_GB"
                                        << "14/12/2026"
                                        << "14:05"
                                        << "14:05 14/12/2026";
        QTest::newRow("german") << "de_DE"
                                << "14.12.26"
                                << "14:05"
                                << "14:05 14.12.26";
        QTest::newRow("twelve hours") << "en_US"
                                      << "12/14/26"
                                      << "2:05 PM"
                                      << "2:05 PM 12/14/26";
        QTest::newRow("dots in the time") << "fi_FI"
                                          << "14.12.2026"
                                          << "14.05"
                                          << "14.05 14.12.2026";
    }
    void dateStamps()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, both);
        // The fixed time has 31 seconds and no expected text shows them. The combined text is the
        // time, one space, then the date, as each locale spells them: en_US a 12-hour clock and
        // two-digit year, fi_FI dots in the time.
        const QDateTime now(QDate(2026, 12, 14), QTime(14, 5, 31));
        const QLocale l(locale);
        QCOMPARE(currentDateText(now, l), date);
        QCOMPARE(currentTimeText(now, l), time);
        QCOMPARE(timeAndDateText(now, l), both);
    }

    // In the rows, the seconds field goes together with the separator before it, or the one after
    // it when it comes first, and milliseconds go with it. Quoted text such as 's' or 'Uhr' stays,
    // and a format without seconds comes back unchanged.
    void timeFormatsLoseTheirSeconds_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("minutes");
        QTest::newRow("no seconds") << "HH:mm"
                                    << "HH:mm";
        QTest::newRow("colons") << "HH:mm:ss"
                                << "HH:mm";
        QTest::newRow("before the day half") << "h:mm:ss AP"
                                             << "h:mm AP";
        QTest::newRow("dots and a word") << "H.mm.ss 'Uhr'"
                                         << "H.mm 'Uhr'";
        QTest::newRow("milliseconds too") << "HH:mm:ss.zzz"
                                          << "HH:mm";
        QTest::newRow("seconds first") << "ss:mm:HH"
                                       << "mm:HH";
        QTest::newRow("quoted s stays") << "'s' HH:mm"
                                        << "'s' HH:mm";
        QTest::newRow("empty") << ""
                               << "";
    }
    void timeFormatsLoseTheirSeconds()
    {
        QFETCH(QString, format);
        QFETCH(QString, minutes);
        QCOMPARE(timeFormatWithoutSeconds(format), minutes);
    }
};

// Builds a QCoreApplication, with no GUI, and runs every private slot with each of its data rows.
QTEST_GUILESS_MAIN(TestEditor)
#include "test_editor.moc"
