#include "TestSupport.h"

#include "util/CommonConstants.h"
#include "util/UtilsClass.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {
// Runs a test body under a user locale and restores the default.
struct LocaleScope {
    explicit LocaleScope(const QLocale &l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};
} // namespace

TEST(Numbers, MyStrToFloatReadsPointAndUserSeparator)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(UtilsClass::MyStrToFloat(QStringLiteral("1.5")), 1.5);
    EXPECT_DOUBLE_EQ(UtilsClass::MyStrToFloat(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(UtilsClass::MyStrToFloat(QStringLiteral(" 44.10 ")), 44.1);
    // A point is never taken for the German grouping separator.
    EXPECT_DOUBLE_EQ(UtilsClass::MyStrToFloat(QStringLiteral("1.500")), 1.5);
}

TEST(Numbers, MyStrToFloatRejectsTextAndNonFiniteValuesInTheOlderLog)
{
    const QString oldLog = UtilsClass::ProgramFolder() + QStringLiteral("LectavoxMP3.dbg");
    QFile::remove(oldLog);
    for (const char *bad : {"abc", "nan", "inf", ""})
        EXPECT_THROW(UtilsClass::MyStrToFloat(QString::fromLatin1(bad)), EConvertError) << bad;
    const QByteArray log = testsupport::readFile(oldLog);
    EXPECT_TRUE(log.contains(" MyStrToFloat Exception: 'abc' is not a valid floating point value\n"));
    // The older log's lines start with the six-digit time.
    EXPECT_TRUE(QByteArray("0123456789").contains(log.at(5)));
    EXPECT_EQ(log.at(6), ' ');
}

TEST(Numbers, SafeStrToFloatGivesZeroAndLogs)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    UtilsClass::GetDataFolder();
    EXPECT_DOUBLE_EQ(UtilsClass::SafeStrToFloat(QStringLiteral("2.25")), 2.25);
    EXPECT_DOUBLE_EQ(UtilsClass::SafeStrToFloat(QStringLiteral("abc")), 0.0);
    UtilsClass::CloseLog();
    EXPECT_TRUE(testsupport::readFile(UtilsClass::LogFileName()).contains("SafeStrToFloat Exception: 'abc'"));
}

TEST(Numbers, RomanNumerals)
{
    struct Case {
        const char *text;
        int value;
        bool canonical;
    } cases[] = {{"MCMXCIX", 1999, true}, {"IV", 4, true},  {"IIII", 4, false}, {"XLII", 42, true},
                 {"MMXXVI", 2026, true},   {"IC", 99, false}, {"VV", 10, false}, {"I", 1, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(UtilsClass::RomanToInt(QString::fromLatin1(c.text)), c.value) << c.text;
        EXPECT_EQ(UtilsClass::IsRomanNumeral(QString::fromLatin1(c.text)), c.canonical) << c.text;
    }
    EXPECT_EQ(UtilsClass::IntToRoman(1999), QStringLiteral("MCMXCIX"));
    EXPECT_EQ(UtilsClass::IntToRoman(3888), QStringLiteral("MMMDCCCLXXXVIII"));
    EXPECT_THROW(UtilsClass::RomanToInt(QStringLiteral("XIZ")), EQuillonException);
    EXPECT_FALSE(UtilsClass::IsRomanNumeral(QStringLiteral("XIZ")));
    EXPECT_FALSE(UtilsClass::IsRomanNumeral(QString()));
    EXPECT_FALSE(UtilsClass::IsRomanNumeral(QStringLiteral("iv")));
}

TEST(Numbers, FormatFileSize)
{
    struct Case {
        qint64 bytes;
        const char *text;
    } cases[] = {{1536, "1.50 K"},        {5242880, "5.00 M"},      {0, "0.00 K"},
                 {1048575, "1024.00 K"},  {1048576, "1.00 M"},      {1073741824LL, "1.00 G"},
                 {5368709120LL * 3, "15.00 G"}};
    for (const auto &c : cases)
        EXPECT_EQ(UtilsClass::FormatFileSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(UtilsClass::FormatFileSize(1536), QStringLiteral("1,50 K"));
}

TEST(Numbers, CompareVersions)
{
    struct Case {
        const char *a, *b;
        int result;
    } cases[] = {{"1.2", "1.10", -1}, {"1.702", "1.702", 0}, {"2.0", "1.9.9", 1},
                 {"1.2", "1.2.0", -1}, {"1.x", "1.2", 0},     {"10", "9", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(UtilsClass::CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.result)
            << c.a << " vs " << c.b;
}

TEST(Text, NextTokenSkipsLeadingDelimitersAndConsumes)
{
    QString s = QStringLiteral(",,one,two;three");
    EXPECT_EQ(UtilsClass::NextToken(s, QStringLiteral(",;")), QStringLiteral("one"));
    EXPECT_EQ(s, QStringLiteral("two;three"));
    EXPECT_EQ(UtilsClass::NextToken(s, QStringLiteral(",;")), QStringLiteral("two"));
    EXPECT_EQ(UtilsClass::NextToken(s, QStringLiteral(",;")), QStringLiteral("three"));
    EXPECT_EQ(s, QString());
    QByteArray b = "a b";
    EXPECT_EQ(UtilsClass::NextToken(b, " "), QByteArray("a"));
    EXPECT_EQ(b, QByteArray("b"));
}

TEST(Text, SplittingAndCharacterTests)
{
    EXPECT_EQ(UtilsClass::SplitAtChar(QStringLiteral("a,,b,"), QLatin1Char(',')),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(UtilsClass::SplitAtText(QStringLiteral("a--b----c--"), QStringLiteral("--")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(UtilsClass::RemoveSpaces(QStringLiteral(" a b ")), QStringLiteral("ab"));
    EXPECT_EQ(UtilsClass::ReplaceAll(QStringLiteral("aXbX"), QStringLiteral("X"), QStringLiteral("yy")),
              QStringLiteral("ayybyy"));
    EXPECT_TRUE(UtilsClass::IsLatin1(QStringLiteral("caf\u00e9\u00ff")));
    EXPECT_FALSE(UtilsClass::IsLatin1(QStringLiteral("\u20ac")));
    EXPECT_TRUE(UtilsClass::IsWesternLanguage(0x409));
    EXPECT_TRUE(UtilsClass::IsWesternLanguage(0x40C));
    EXPECT_FALSE(UtilsClass::IsWesternLanguage(0x411));
    EXPECT_EQ(UtilsClass::UTF16ToUTF8(QStringLiteral("\u00e9\U0001F600")), QByteArray("\xC3\xA9\xF0\x9F\x98\x80"));
}
