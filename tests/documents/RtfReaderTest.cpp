#include "TestSupport.h"

#include "documents/RtfReader.h"

#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RtfReader, TextOfTheDocument)
{
    const struct {
        const char *rtf, *text;
    } cases[] = {
        {"{\\rtf1\\ansi Hello world\\par Second}", "Hello world\nSecond"},
        {"{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},
        {"{\\rtf1 {\\b bold} and {\\i italic}}", "bold and italic"},
        {"{\\rtf1 caf\\'e9 \\'93q\\'94}", "caf\u00e9 \u201cq\u201d"},             // Windows-1252 by default
        {"{\\rtf1 \\u8220?quoted\\u8221?}", "\u201cquoted\u201d"},                // \uN and its stand-in
        {"{\\rtf1 \\u-3913?}", "\uf0b7"},                                           // negative: 16-bit two's complement
        {"{\\rtf1 \\uc2\\u946\\'e2\\'e2 x\\uc0\\u947 y}", "\u03b2 x\u03b3y"},     // \ucN stand-ins, counted as characters
        {"{\\rtf1 \\u55357?\\u56832?}", "\U0001F600"},                             // a surrogate pair
        {"{\\rtf1 a\\u65536?b\\u2147483648?c\\u99999999?d\\u0?e\\u-40000?f}", "abcdef"}, // no such characters: dropped
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}Text}", "Text"},
        {"{\\rtf1{\\*\\generator Writer;}{\\*\\unknown dest}Body}", "Body"},     // optional destinations skipped
        {"{\\rtf1{\\info{\\title T}{\\author A}}Body}", "Body"},
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}}", "Link"},
        {"{\\rtf1 a\\bin4 }{}xbc}", "abc"},                                          // binary data skipped by count
        {"{\\rtf1 \\{braces\\} and \\\\ back}", "{braces} and \\ back"},
        {"{\\rtf1 no\\~break non\\_breaking op\\-tional}", "no\u00a0break non-breaking optional"},
        {"{\\rtf1 split\r\nline}", "splitline"},                                    // source line ends are no text
        {"{\\rtf1 \\emdash \\endash \\lquote \\rquote \\bullet}", "\u2014\u2013\u2018\u2019\u2022"},
        {"{\\rtf1 unclosed {group", "unclosed group"},
        {"{\\rtf1 extra}} closes}", "extra closes"},        // a stray closing brace closes nothing
    };
    for (const auto &c : cases)
        EXPECT_EQ(TRTFDocParser::RtfText(QByteArray(c.rtf)), QString::fromUtf8(c.text)) << c.rtf;
}

TEST(RtfReader, CodePagesAndRefusals)
{
    if (QStringDecoder("windows-1251").isValid()) {
        EXPECT_EQ(TRTFDocParser::RtfText("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}"), QStringLiteral("\u041f\u0440\u0438"));
    }
    // A deeply nested document ends with a clear error, never a crash.
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    try {
        TRTFDocParser::RtfText(deep);
        FAIL() << "no error";
    } catch (const ERtfError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The RTF document is nested too deeply (more than 1000 groups)"));
    }
    EXPECT_EQ(TRTFDocParser::RtfText("{\\rtf1 " + QByteArray(900, '{') + "x" + QByteArray(900, '}') + "}"), QStringLiteral("x"));
    EXPECT_THROW(TRTFDocParser::RtfText("plain text"), ERtfError);
    // A \bin longer than the file and a cut \' end the text quietly.
    EXPECT_EQ(TRTFDocParser::RtfText("{\\rtf1 a\\bin999999 xyz"), QStringLiteral("a"));
    EXPECT_EQ(TRTFDocParser::RtfText("{\\rtf1 a\\'e"), QStringLiteral("a"));
}

TEST(RtfReader, SavesUtf8)
{
    QTemporaryDir dir;
    TRTFDocParser parser;
    parser.FileName = dir.filePath(QStringLiteral("note.rtf"));
    testsupport::writeFile(parser.FileName, "{\\rtf1 caf\\'e9\\par two}");
    const QString out = dir.filePath(QStringLiteral("note.txt"));
    parser.SaveAsText(out);
    EXPECT_EQ(testsupport::readFile(out), QByteArray("caf\xC3\xA9\ntwo"));
    parser.FileName = dir.filePath(QStringLiteral("missing.rtf"));
    EXPECT_THROW(parser.SaveAsText(out), EDocumentError);
    // An output that cannot be written is an error.
    parser.FileName = dir.filePath(QStringLiteral("note.rtf"));
    const QString nowhere = dir.filePath(QStringLiteral("no folder/out.txt"));
    EXPECT_THROW(parser.SaveAsText(nowhere), EDocumentError);
}
