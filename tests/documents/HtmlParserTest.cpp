#include "TestSupport.h"

#include "documents/HtmlDocParser.h"
#include "documents/HtmlParser.h"
#include "platform/os/Exception.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The elements of a document as "tag:NAME" and "text:Text" entries.
QStringList elements(const QStringList &lines)
{
    THTMLParser p;
    p.Lines = lines;
    p.Execute();
    QStringList out;
    for (const auto &e : p.Elements) {
        if (const auto *t = dynamic_cast<const THTMLTag *>(e.get()))
            out << QStringLiteral("tag:") + t->Name;
        else
            out << QStringLiteral("text:") + static_cast<const THTMLText *>(e.get())->Text;
    }
    return out;
}

} // namespace

TEST(HtmlText, ReferencesAndBlanks)
{
    const struct {
        const char *raw, *text;
    } cases[] = {
        {"&lt;b&gt;", "<b>"},
        {"&AMP;", "&AMP;"}, // names compare case-sensitively
        {"a&nbsp;b", "a b"},
        {"&#65;&#x41;&#X41;", "AAA"},
        {"&#65 B", "AB"},       // a blank ends the reference and goes with it
        {"&#9;", " "},          // control characters are blanks
        {"&#0;x", " x"},
        {"&#8217;&#x2019;&rsquo;", "\u2019\u2019\u2019"}, // beyond Latin-1: the character itself
        {"&#8230; &hellip;", "\u2026 \u2026"},
        {"&#300;", "\u012C"},
        {"&#xD800;", "&#xD800;"}, // no character: left as written
        {"&#1114112;", "&#1114112;"},
        {"&#12a;", "&#12a;"},
        {"&#;", "&#;"},
        {"&unknown; & &amp;", "&unknown; & &"},
        {"a & b &amp c", "a & b &amp c"}, // a name without its semicolon is no reference
        {"&&lt;", "&<"},                  // a later ampersand restarts the reference
        {"&amp;lt;", "&lt;"},             // decoded once
        {"x\n  y\n\nz", "x y z"},         // line breaks are blanks, blank runs fold
        {"caf&eacute; &yuml;&Yuml;", "caf\u00e9 \u00ff\u0178"},
    };
    for (const auto &c : cases) {
        THTMLText t;
        t.Parse(QString::fromUtf8(c.raw));
        EXPECT_EQ(t.Text, QString::fromUtf8(c.text)) << c.raw;
        EXPECT_EQ(t.Raw, QString::fromUtf8(c.raw));
    }
}

TEST(HtmlTag, NameAndAttributes)
{
    THTMLTag t;
    t.Parse(QStringLiteral("a  href=\"x y.html\" class=big  checked title=\"\" data='p q'"));
    EXPECT_EQ(t.Name, QStringLiteral("A"));
    ASSERT_EQ(t.Params().size(), 6);
    EXPECT_EQ(t.Params()[0].Name, QStringLiteral("HREF"));
    EXPECT_EQ(t.Params()[0].Value, QStringLiteral("x y.html")); // quotes go, blanks inside stay
    EXPECT_EQ(t.Params()[1].Value, QStringLiteral("big"));
    EXPECT_EQ(t.Params()[2].Name, QStringLiteral("CHECKED"));
    EXPECT_TRUE(t.Params()[2].Value.isEmpty());
    EXPECT_TRUE(t.Params()[3].Value.isEmpty()); // "" loses both quotes
    EXPECT_EQ(t.Params()[4].Value, QStringLiteral("'p")); // single quotes mean nothing
    EXPECT_EQ(t.Params()[5].Raw, QStringLiteral("q'"));
    // A second parse starts afresh.
    t.Parse(QStringLiteral("/p"));
    EXPECT_EQ(t.Name, QStringLiteral("/P"));
    EXPECT_TRUE(t.Params().isEmpty());
    THTMLParam p;
    p.Parse(QStringLiteral("content=\"text/html; charset=utf-8\""));
    EXPECT_EQ(p.Name, QStringLiteral("CONTENT"));
    EXPECT_EQ(p.Value, QStringLiteral("text/html; charset=utf-8"));
    p.Parse(QStringLiteral("a=\""));
    EXPECT_EQ(p.Value, QStringLiteral("\"")); // one quote alone stays
}

TEST(HtmlParser, TagsAndTextRuns)
{
    const struct {
        QStringList lines;
        QStringList expected;
    } cases[] = {
        {{QStringLiteral("<p>Hello <b>world</b></p>")},
         {"tag:P", "text:Hello ", "tag:B", "text:world", "tag:/B", "tag:/P"}},
        // A text run keeps its line ends (as blanks); a tag over several lines is joined.
        {{QStringLiteral("one"), QStringLiteral("two<a"), QStringLiteral("href=x>three")},
         {"text:one two", "tag:AHREF=X", "text:three "}},
        // An unmatched ">" is a tag without a name, before the text still pending.
        {{QStringLiteral("a > b")}, {"tag:", "text:a b "}},
        // "<" inside a tag changes nothing; an unclosed tag at the end is still a tag.
        {{QStringLiteral("<a <b>x<i")}, {"tag:A", "text:x", "tag:I"}},
        {{QStringLiteral("<>")}, {"tag:"}},
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(elements(c.lines), c.expected) << c.lines.join(u'|').toStdString();
}

TEST(HtmlParser, NameStack)
{
    TStringListStack s;
    EXPECT_TRUE(s.Pop().isEmpty());
    EXPECT_TRUE(s.Peek().isEmpty());
    s.Push(QStringLiteral("NOSCRIPT"));
    s.Push(QStringLiteral("SCRIPT"));
    EXPECT_EQ(s.Peek(), QStringLiteral("SCRIPT"));
    EXPECT_EQ(s.Pop(), QStringLiteral("SCRIPT"));
    EXPECT_EQ(s.Pop(), QStringLiteral("NOSCRIPT"));
    EXPECT_EQ(s.Count(), 0);
}

TEST(HtmlDocParser, PagesToText)
{
    const struct {
        const char *page, *text;
    } cases[] = {
        {"<p>One</p><p>Two</p>", "\r\nOne\r\n\r\nTwo\r\n"},
        {"a<br>b<br/>c<br />d<BR>e", "a\r\nb\r\nc\r\nd\r\ne "},
        {"<div>a</div><div>b</div><ul><li>c<li>d</ul>", "ab\r\nc\r\nd"}, // a list item is a line of its own
        {"<ul>\n  <li>First item</li>\n  <li>Second item</li>\n</ul>after", "First item\r\nSecond item\r\nafter "},
        {"<h2>Heading</h2>words<h3>Next</h3>", "Heading\r\nwords\r\nNext\r\n"},
        // The page's title is a line of its own, and left out when the first heading repeats it.
        {"<html><head><title>Page title</title></head><body><h1>Heading one</h1>Text</body></html>",
         "Page title\r\nHeading one\r\nText"},
        {"<title>Chapter 1</title><h1>chapter 1</h1><p>It began.</p>", "chapter 1\r\n\r\nIt began.\r\n"},
        {"<title>Book</title><h1>One</h1><h2>Book</h2>", "Book\r\nOne\r\nBook\r\n"}, // only the first heading counts
        {"<title>Book</title><svg><title>Map</title></svg><h1>Book</h1>", "Map\r\nBook\r\n"}, // a picture's title is no page title
        {"x<script>var a = 1;</script>y<style>p{}</style>z", "xyz "},
        {"a<noscript>n<script>s</script>still n</noscript>b", "ab "}, // nested sections
        {"a<select><option>o</select><xml>x</xml>b", "ab "},
        {"a<script src=x />b", "ab "},                      // ends in "/": opens nothing
        {"a<script>if (a<b) { go(); }</script>b", "ab "},   // a "<" in a script cannot swallow the page
        {"a<script>never closed", "a"},
        {"a<!-- x > y -->b<!---->c<!-->d", "abcd "},          // a comment ends at "-->" only
        {"one<br><br><br><br>two", "one\r\n\r\ntwo "},
        {"one<br> <br>\t<br>two", "one\r\n\r\ntwo "},         // white space between the breaks
        {"one<br><br>two", "one\r\n\r\ntwo "},
        {"It&#8217;s &ldquo;fine&rdquo; &#8230;", "It\u2019s \u201cfine\u201d \u2026 "},
        {"line one\nline   two", "line one line two "},
    };
    // (A page's last line end is a blank, as every line end in a text run.)
    THTMLDocParser parser;
    for (const auto &c : cases)
        EXPECT_EQ(parser.ConvertPage(QByteArray(c.page)), QString::fromUtf8(c.text)) << c.page;
}

TEST(HtmlDocParser, TheCharacterSetOfThePage)
{
    const QByteArray utf8 = "caf\xC3\xA9";
    const struct {
        QByteArray page;
        const char *text;
    } cases[] = {
        {"<meta charset=UTF-8>" + utf8, "caf\u00e9 "},
        {"<meta charset=\"utf-8\">" + utf8, "caf\u00e9 "},
        {"<meta charset=utf-8/>" + utf8, "caf\u00e9 "},
        {"<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">" + utf8, "caf\u00e9 "},
        {"<meta charset='utf-8'>" + utf8, "caf\u00c3\u00a9 "}, // not recognised: Windows-1252
        {"<meta charset=iso-8859-1>" + utf8, "caf\u00c3\u00a9 "},
        {utf8, "caf\u00e9 "},                                   // none given, and valid UTF-8
        {"caf\xE9 \x93quoted\x94", "caf\u00e9 \u201cquoted\u201d "}, // none given, not UTF-8
        {"<meta charset=utf-8>caf\xE9", "caf\u00e9 "},          // a stray byte as Windows-1252
        // Other character sets as declared, where the system knows them; Latin-1 reads as Windows-1252.
        {"<meta charset=windows-1251>\xCF\xF0\xE8\xE2\xE5\xF2", "\u041f\u0440\u0438\u0432\u0435\u0442 "},
        {"<meta http-equiv=Content-Type content=\"text/html; charset=Shift_JIS\">\x93\xFA\x96\x7B", "\u65e5\u672c "},
        {"<meta charset=iso-8859-1>\x93q\x94", "\u201cq\u201d "},
        {"<meta charset=no-such-set>caf\xE9", "caf\u00e9 "},
        {"<meta charset=utf-16>caf\xC3\xA9", "caf\u00e9 "}, // a meta tag read byte by byte: no UTF-16 page
        // A byte-order mark decides, whatever the page declares.
        {QByteArray("\xFF\xFE") + QByteArray("C\0a\0f\0\xE9\0", 8), "Caf\u00e9 "},
        {QByteArray("\xFE\xFF") + QByteArray("\0C\0a\0f\0\xE9", 8), "Caf\u00e9 "},
        {"\xEF\xBB\xBF<meta charset=iso-8859-1>" + utf8, "caf\u00e9 "},
        // UTF-16 without a mark, known by the zero bytes beside its markup.
        {QByteArray("<\0p\0>\0C\0a\0f\0\xE9\0\x3A\x04<\0/\0p\0>\0", 24), "\r\nCaf\u00e9\u043a\r\n"},
        {QByteArray("\0<\0p\0>\0C\0a\0f\0\xE9\x04\x3A\0<\0/\0p\0>", 24), "\r\nCaf\u00e9\u043a\r\n"},
        {QByteArray("C\0", 2), "C  "}, // too short to tell: a letter and a stray NUL (a blank)
    };
    THTMLDocParser parser;
    for (const auto &c : cases)
        EXPECT_EQ(parser.ConvertPage(c.page), QString::fromUtf8(c.text)) << c.page.toStdString();
}

TEST(HtmlDocParser, SavesUtf8WithLineFeeds)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("page.html"));
    testsupport::writeFile(in, "<p>caf&eacute;</p><p>two</p>");
    THTMLDocParser parser;
    parser.FileName = in;
    QString handed;
    parser.OnText = [&](TDocParser *, const QString &t) { handed = t; };
    const QString out = dir.filePath(QStringLiteral("page.txt"));
    parser.SaveAsText(out);
    EXPECT_EQ(testsupport::readFile(out), QByteArray("\ncaf\xC3\xA9\n\ntwo\n\n"));
    EXPECT_EQ(handed, QStringLiteral("\r\ncaf\u00e9\r\n\r\ntwo\r\n"));
    parser.FileName = dir.filePath(QStringLiteral("missing.html"));
    EXPECT_THROW(parser.SaveAsText(out), Exception);
    // An output that cannot be written is an error.
    parser.FileName = dir.filePath(QStringLiteral("page.html"));
    const QString nowhere = dir.filePath(QStringLiteral("no folder/out.txt"));
    EXPECT_THROW(parser.SaveAsText(nowhere), Exception);
}
