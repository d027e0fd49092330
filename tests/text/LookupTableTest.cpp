#include "TestSupport.h"

#include "text/TLookupTableUnitWide.h"
#include "util/UtilsClass.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray utf16(const QString &s)
{
    return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
}
} // namespace

TEST(LookupTable, SavesTheDocumentedBytesAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserTranslations.chl"));
    TLookupTable t;
    t.LoadFromFile(path);
    t.Add(QStringLiteral("Dr"), QStringLiteral("Doctor"), false);
    t.Add(QStringLiteral("NASA"), QStringLiteral("nasa"), true);
    t.SaveToFile();
    const QByteArray expected =
        "\xFF\xFE" + utf16(QStringLiteral("<version>1</version>\r\n0~Dr~Doctor~F\r\n0~NASA~nasa~T\r\n"));
    EXPECT_EQ(testsupport::readFile(path), expected);

    TLookupTable back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_TRUE(back.Item(1).MatchCase);
    back.SaveToFile();
    EXPECT_EQ(testsupport::readFile(path), expected);
    EXPECT_EQ(back.Lookup(QStringLiteral("dr")), QStringLiteral("Doctor"));
    EXPECT_EQ(back.Lookup(QStringLiteral("nasa")), QString()); // match case
    EXPECT_EQ(back.Lookup(QStringLiteral("NASA")), QStringLiteral("nasa"));
}

TEST(LookupTable, ReadsEightBitAndUnmarkedFilesAndSkipsBadLines)
{
    QTemporaryDir dir;
    UtilsClass::GetDataFolder();
    const QString eight = dir.filePath(QStringLiteral("a.chl"));
    testsupport::writeFile(eight, "<version>1</version>\r\n5~ok~okay~T\r\nx~bad~line~F\r\n7~caf\xE9~coffee~F\r\n");
    TLookupTable t;
    t.LoadFromFile(eight);
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.Item(0).Id, 5);
    EXPECT_TRUE(t.Item(0).MatchCase);
    EXPECT_EQ(t.Item(1).Key, QStringLiteral("caf\u00e9")); // Windows-1252
    UtilsClass::CloseLog();
    EXPECT_TRUE(testsupport::readFile(UtilsClass::LogFileName()).contains("TLookupTable Add exception for record: x~bad~line~F"));

    const QString unmarked = dir.filePath(QStringLiteral("b.chl"));
    testsupport::writeFile(unmarked, utf16(QStringLiteral("<VERSION>1</VERSION>\r\n1~a~b~F\r\n1~\u65e5~sun~F\r\n")));
    TLookupTable u;
    u.LoadFromFile(unmarked);
    ASSERT_EQ(u.Count(), 2);
    EXPECT_EQ(u.Item(1).Key, QStringLiteral("\u65e5"));

    // A bad line in a UTF-16 file is skipped; the lines after it still load.
    const QString wide = dir.filePath(QStringLiteral("c.chl"));
    testsupport::writeFile(wide, "\xFF\xFE" + utf16(QStringLiteral("<version>1</version>\r\n1~a~b~F\r\nnonsense\r\n1~c~d~T\r\n")));
    TLookupTable w;
    w.LoadFromFile(wide);
    EXPECT_EQ(w.Count(), 2);

    // A file whose lines end in a lone CR (fixture) loads every record.
    TLookupTable cr;
    cr.LoadFromFile(testsupport::fixture("lookup-cr-only-line-ends.chl"));
    ASSERT_EQ(cr.Count(), 2);
    EXPECT_EQ(cr.Item(0).Key, QStringLiteral("a"));
    EXPECT_EQ(cr.Item(1).Pronunciation, QStringLiteral("d"));
    EXPECT_TRUE(cr.Item(1).MatchCase);
}

TEST(LookupTable, RefusesDuplicatesAndBlanks)
{
    TLookupTable t;
    t.Add(QStringLiteral("Dr"), QStringLiteral("Doctor"), false);
    try {
        t.Add(QStringLiteral("Dr"), QStringLiteral("Drive"), false);
        FAIL();
    } catch (const ELookupTblException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Alternate pronunciation already exists for Dr"));
    }
    EXPECT_NO_THROW(t.Add(QStringLiteral("dr"), QStringLiteral("drive"), false));
    EXPECT_THROW(t.Add(QStringLiteral(" "), QStringLiteral("x"), false), ELookupTblException);
    EXPECT_THROW(t.Add(QStringLiteral("x"), QStringLiteral(" "), false), ELookupTblException);
    try {
        t.Remove(QStringLiteral("Mr"));
        FAIL();
    } catch (const ELookupTblException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("String Mr is not defined"));
    }
    t.Remove(QStringLiteral("Dr"));
    EXPECT_FALSE(t.Exists(QStringLiteral("Dr")));
    t.Add(QStringLiteral("abc"), QStringLiteral("x"), false);
    t.SortByKeyLength();
    EXPECT_EQ(t.Item(0).Key, QStringLiteral("abc"));
}
