// Link markup for floating notes and the link spans the editor highlights.
#include "core/editor/link_markup.h"
#include "core/editor/link_spans.h"

#include <QtTest>

// Qt Test cases that fix how note text becomes link markup and how the editor finds the same links
// as spans. Each slot ending in _data adds columns and rows; QtTest then runs the slot of the same
// name once per row, and QFETCH reads that row's values in column order. The cases cover the
// functions one at a time: splitAtSpaces, isMailAddress, detectUrls, linkTarget and findLinkSpans.
// mixedLines feeds two cross-checks. Joining a line's tokens must give the line back, and wrapping
// each span found by findLinkSpans must give what detectUrls makes of the line.
class TestLinks : public QObject
{
    Q_OBJECT

    static QString wrap(const QString &s) { return QStringLiteral("<link>") + s + QStringLiteral("</link>"); }

    // Lines that exercise every way a token can or cannot become a link.
    static QStringList mixedLines()
    {
        // None of these lines holds a CR, LF or NUL, which splitAtSpaces and detectUrls treat as
        // line ends; that is what lets both cross-checks compare against the line as it stands.
        return {
            "",
            "plain words only",
            "see www.a.org and http://b.org/x",
            "http://www.a.org/www.b",
            "https://secure.org http://plain.org",
            "mail bob@example.com, or x@y",
            "@handle a.b@c d.e@f. g@h.",
            "two  spaces\tand\twww.tabbed.org",
            "HTTP://LOUD.ORG Www.mixed.org",
            "(http://in.brackets) \"www.quoted.org\"",
            "ftp://f.org ftp.f.org gopher.g.org irc.i.org file://c/x news://n nntp://n telnet://t wais://w "
            "gopher://g irc://i",
            "http://user@host.org www.x@y.org mailto:a@b.c",
            "<b>not markup</b> <link>www.x</link>",
            " leading and trailing ",
            "ümlaut www.ü.de grüße@mail.de",
        };
    }

private slots:
    void wordsSplitAtSpaces_data()
    {
        // The order of addColumn calls is the order in which each newRow must stream its values.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tokens");
        using L = QStringList;
        QTest::newRow("empty") << "" << L {};
        QTest::newRow("one word") << "word" << L { "word" };
        // Each U+0020 is a token of its own, so joining the tokens restores the exact spacing: "a
        // b" gives a, " ", " ", b.
        QTest::newRow("each space is a token") << "a b" << L { "a", " ", "b" };
        QTest::newRow("two spaces are two tokens") << "a  b" << L { "a", " ", " ", "b" };
        QTest::newRow("leading and trailing") << " a " << L { " ", "a", " " };
        QTest::newRow("only spaces") << "   " << L { " ", " ", " " };
        // Only the plain space splits; a tab or a no-break space stays inside its token.
        QTest::newRow("tab does not split") << "a\tb c" << L { "a\tb", " ", "c" };
        QTest::newRow("other blanks do not split")
            << QString::fromUtf8("a\u00a0b") << L { QString::fromUtf8("a\u00a0b") };
        // CR LF, lone CR and lone LF all end a token and leave no token of their own, so this line
        // joins back to "abcd", not to the input.
        QTest::newRow("line breaks split and vanish") << "a\r\nb\rc\nd" << L { "a", "b", "c", "d" };
        QTest::newRow("break next to space") << "a \r\n b" << L { "a", " ", " ", "b" };
        // fromLatin1 with a length of 7 keeps the NUL inside the QString; tokens stop at it and "c
        // d" is never seen.
        QTest::newRow("NUL ends the line") << QString::fromLatin1("a b\0c d", 7) << L { "a", " ", "b" };
    }
    void wordsSplitAtSpaces()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, tokens);
        QCOMPARE(splitAtSpaces(line), tokens);
    }

    void tokensRebuildTheLine()
    {
        // The join uses an empty separator because the spaces are tokens themselves.
        for (const QString &line : mixedLines())
            QCOMPARE(splitAtSpaces(line).join(QString()), line);
    }

    void mailAddresses_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("mail");
        QTest::newRow("plain address") << "bob@example.com" << true;
        QTest::newRow("dot before at") << "a.b@c" << true;
        QTest::newRow("two characters each side") << "ab@cd.ef" << true;
        QTest::newRow("trailing comma stays inside") << "bob@example.com," << true;
        QTest::newRow("mailto kept") << "mailto:bob@example.com" << true;
        QTest::newRow("at first") << "@example.com" << false;
        QTest::newRow("no dot") << "bob@example" << false;
        QTest::newRow("no at") << "example.com" << false;
        QTest::newRow("dot first") << ".bob@example.com" << false;
        QTest::newRow("ends in dot") << "bob@example.com." << false;
        QTest::newRow("ends in at") << "bob.x@" << false;
        QTest::newRow("only at and dot") << "@." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("space") << " " << false;
        QTest::newRow("control characters only") << "\t\x01" << false;
        // Because a tab does not split, this token starts with the tab and is still judged an
        // address.
        QTest::newRow("a tab before is no blank token") << "\tb@c.d" << true;
    }
    void mailAddresses()
    {
        QFETCH(QString, token);
        QFETCH(bool, mail);
        QCOMPARE(isMailAddress(token), mail);
    }

    void detectURLs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        // Markup expected for the two links of the "host and scheme tokens" row, built once.
        const QString w1 = wrap("www.a.org"), h1 = wrap("http://b.org/x");
        QTest::newRow("empty text") << ""
                                    << "";
        // Every line of output ends in CR LF, even a last line with no break; only empty text
        // stays empty.
        QTest::newRow("no prefix gains CR LF") << "hello world"
                                               << "hello world\r\n";
        QTest::newRow("LF becomes CR LF") << "a\nb\n"
                                          << "a\r\nb\r\n";
        QTest::newRow("CR becomes CR LF") << "a\rb"
                                          << "a\r\nb\r\n";
        // One break is one empty line and gives one CR LF, not two.
        QTest::newRow("only a break") << "\r\n"
                                      << "\r\n";
        QTest::newRow("blank lines kept") << "a\n\nb"
                                          << "a\r\n\r\nb\r\n";
        QTest::newRow("host and scheme tokens, each once") << "see www.a.org and http://b.org/x"
                                                           << "see " + w1 + " and " + h1 + "\r\n";
        // A token is wrapped at most once, even when a host prefix appears again inside it.
        QTest::newRow("scheme token holding the host prefix, once")
            << "http://www.a.org/www.b" << wrap("http://www.a.org/www.b") + "\r\n";
        QTest::newRow("https is not row 1's scheme, wrapped once")
            << "https://secure.org" << wrap("https://secure.org") + "\r\n";
        QTest::newRow("mail with trailing comma") << "mail bob@example.com, now"
                                                  << "mail " + wrap("bob@example.com,") + " now\r\n";
        QTest::newRow("not mail") << "@handle d.e@f. g@h. x@y"
                                  << "@handle d.e@f. g@h. x@y\r\n";
        QTest::newRow("two spaces stay two") << "a  www.b.org  c"
                                             << "a  " + wrap("www.b.org") + "  c\r\n";
        // The tab does not split, so the token is "go\twww.b.org", which starts with "go" and is
        // no link.
        QTest::newRow("prefix after a tab is no token start") << "go\twww.b.org"
                                                              << "go\twww.b.org\r\n";
        // Prefixes are matched case-sensitively: upper-case and mixed-case forms are left as text.
        QTest::newRow("capitals are no prefix") << "HTTP://LOUD.ORG Www.mixed.org"
                                                << "HTTP://LOUD.ORG Www.mixed.org\r\n";
        // A prefix counts only at the very start of a token, so a bracket or quote before it keeps
        // the token plain.
        QTest::newRow("prefix inside a token") << "(http://x.org) \"www.y.org\""
                                               << "(http://x.org) \"www.y.org\"\r\n";
        QTest::newRow("host prefixes of other rows")
            << "ftp.f.org gopher.g.org irc.i.org"
            << wrap("ftp.f.org") + " " + wrap("gopher.g.org") + " " + wrap("irc.i.org") + "\r\n";
        QTest::newRow("every other scheme")
            << "ftp://a file://b news://c nntp://d gopher://e telnet://f wais://g irc://h"
            << wrap("ftp://a") + " " + wrap("file://b") + " " + wrap("news://c") + " " + wrap("nntp://d")
                + " " + wrap("gopher://e") + " " + wrap("telnet://f") + " " + wrap("wais://g") + " "
                + wrap("irc://h") + "\r\n";
        QTest::newRow("scheme token that also reads as mail, once")
            << "http://user@host.org" << wrap("http://user@host.org") + "\r\n";
        // Text is copied as it is, with no escaping; a literal "<link>" in a note is
        // indistinguishable from real markup.
        QTest::newRow("angle brackets are not escaped") << "<b>x</b> <link>"
                                                        << "<b>x</b> <link>\r\n";
        QTest::newRow("bare prefix is a link") << "www." << wrap("www.") + "\r\n";
        QTest::newRow("NUL ends the text")
            << QString::fromLatin1("www.a.b\nx\0www.c.d", 17) << wrap("www.a.b") + "\r\nx\r\n";
        QTest::newRow("non-ASCII survives") << QString::fromUtf8(
            "grüße www.ü.de") << QString::fromUtf8("grüße ") + wrap(QString::fromUtf8("www.ü.de")) + "\r\n";
    }
    void detectURLs()
    {
        QFETCH(QString, text);
        QFETCH(QString, markup);
        QCOMPARE(detectUrls(text), markup);
    }

    void linkTarget_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        // Tokens that already carry a scheme come back unchanged; host-prefixed tokens gain the
        // scheme their prefix implies, and mail gains "mailto:" unless it already starts with it
        // in any case.
        QTest::newRow("scheme kept") << "https://a.org/x"
                                     << "https://a.org/x";
        QTest::newRow("www opens with http") << "www.a.org"
                                             << "http://www.a.org";
        QTest::newRow("ftp host opens with ftp") << "ftp.a.org"
                                                 << "ftp://ftp.a.org";
        QTest::newRow("gopher host") << "gopher.a.org"
                                     << "gopher://gopher.a.org";
        QTest::newRow("irc host") << "irc.a.org"
                                  << "irc://irc.a.org";
        QTest::newRow("mail gains mailto") << "bob@a.org"
                                           << "mailto:bob@a.org";
        QTest::newRow("mailto not doubled") << "mailto:bob@a.org"
                                            << "mailto:bob@a.org";
        QTest::newRow("mailto in capitals not doubled") << "MAILTO:bob@a.org"
                                                        << "MAILTO:bob@a.org";
        // The mail rule does not apply to a token with a scheme, even though it holds an @ and a
        // dot.
        QTest::newRow("scheme with user part is no mail") << "http://u@a.org"
                                                          << "http://u@a.org";
        QTest::newRow("mail rule before host prefix") << "www.x@y.org"
                                                      << "mailto:www.x@y.org";
        QTest::newRow("trailing comma kept") << "bob@a.org,"
                                             << "mailto:bob@a.org,";
        QTest::newRow("no link unchanged") << "plain"
                                           << "plain";
    }
    void linkTarget()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QCOMPARE(::linkTarget(link), target);
    }

    void findLinkSpans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<LinkSpan>>("spans");
        using S = QList<LinkSpan>;
        QTest::newRow("none") << "no links here" << S {};
        QTest::newRow("empty") << "" << S {};
        QTest::newRow("one host link") << "go www.a.org now" << S { { 3, 9, "http://www.a.org" } };
        QTest::newRow("mail and scheme")
            << "x@y.z  https://q" << S { { 0, 5, "mailto:x@y.z" }, { 7, 9, "https://q" } };
        QTest::newRow("positions across lines")
            << "a\r\nwww.b.c\nd irc.e" << S { { 3, 7, "http://www.b.c" }, { 13, 5, "irc://irc.e" } };
        QTest::newRow("tab keeps the token whole") << "a\twww.b.c" << S {};
        // 15 characters with the NUL at 7: only the span before it is reported.
        QTest::newRow("nothing after a NUL")
            << QString::fromLatin1("www.a.b\0www.c.d", 15) << S { { 0, 7, "http://www.a.b" } };
    }
    void findLinkSpans()
    {
        QFETCH(QString, text);
        QFETCH(QList<LinkSpan>, spans);
        // The global functions are named with :: because the slots share their names.
        QCOMPARE(::findLinkSpans(text), spans);
    }

    // The editor and the floating notes must agree: wrapping the spans of a
    // line gives the markup detectUrls makes of it.
    void spansAgreeWithMarkup_data()
    {
        // One row per mixed line, named by the line itself.
        QTest::addColumn<QString>("line");
        for (const QString &line : mixedLines())
            QTest::newRow(qPrintable(line.isEmpty() ? QStringLiteral("<empty>") : line)) << line;
    }
    void spansAgreeWithMarkup()
    {
        QFETCH(QString, line);
        QString rebuilt = line;
        const auto spans = ::findLinkSpans(line);
        // Spans are wrapped from the last to the first because each wrap adds 13 characters
        // ("<link>" and "</link>") after its start. Wrapping a span at 4 first would push one at
        // 18 to 31, whereas going backward leaves every earlier start valid.
        for (auto it = spans.crbegin(); it != spans.crend(); ++it)
            rebuilt.replace(it->start, it->length, wrap(line.mid(it->start, it->length)));
        // detectUrls ends the single line with CR LF, except for an empty line, which gives an
        // empty string.
        QCOMPARE(detectUrls(line), line.isEmpty() ? QString() : rebuilt + "\r\n");
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLinks)
#include "test_links.moc"
