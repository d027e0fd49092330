#include "TestSupport.h"

#include "articles/MemoEntryUnit.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(MemoEntry, MakeTitle)
{
    struct Case {
        QString text;
        int length, maxLength;
        QString title;
    } cases[] = {
        // The colon becomes a space, the run of spaces collapses, the cut word
        // is finished and the slash ends it.
        {QStringLiteral("Hello:   World/ Foo"), 8, 45, QStringLiteral("Hello World")},
        {QStringLiteral("  \tShort\x01 text  "), 30, 45, QStringLiteral("Short text")},
        {QStringLiteral("Extraordinarily long words"), 5, 45, QStringLiteral("Extraordinarily")},
        // The word is finished only up to the limit (45 below the length: length + 15).
        {QStringLiteral("Abcdefghijklmnopqrstuvwxyz"), 5, 3, QStringLiteral("Abcdefghijklmnopqrst")},
        {QStringLiteral("Abcdefghij klm"), 5, -1, QStringLiteral("Abcde")},
        {QStringLiteral("a*b?c"), -1, 45, QStringLiteral("a b c")},
        {QStringLiteral("Stop, here"), 2, 45, QStringLiteral("Stop")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TMemoEntry::MakeTitle(c.text, c.length, c.maxLength), c.title) << c.text.toStdString();
}

TEST(MemoEntry, TextPositionsNumberTitleAndCounts)
{
    TMemoEntry e;
    e.NumberTitle(0);
    EXPECT_TRUE(e.Title.isEmpty());
    EXPECT_EQ(e.TextLength(), 0);
    e.SetText(QStringLiteral("  \n "));
    EXPECT_EQ(e.TextLength(), 0);
    // Positions are UTF-16 offsets, paragraphs end in LF, no-break spaces survive.
    e.SetText(QStringLiteral("One \U0001F600 two\nthree\u00a0four two\n"));
    EXPECT_EQ(e.Text(), QStringLiteral("One \U0001F600 two\nthree\u00a0four two\n"));
    EXPECT_EQ(e.TextLength(), e.Text().size());
    e.Editor()->Select(7, 3);
    EXPECT_EQ(e.Editor()->SelText(), QStringLiteral("two"));
    EXPECT_EQ(e.CountOccurrences(QStringLiteral("two")), 2);
    EXPECT_TRUE(e.ContainsText(QStringLiteral("THREE"), false));
    EXPECT_FALSE(e.ContainsText(QStringLiteral("THREE"), true));
    e.CaretToEnd();
    EXPECT_TRUE(e.AtEnd());
    EXPECT_EQ(e.Editor()->SelStart(), e.Text().size() - 1); // the trimmed text's end
    e.CaretToStart();
    EXPECT_FALSE(e.AtEnd());
    e.ExternalFileName = QStringLiteral("/tmp/x.pdf");
    EXPECT_FALSE(e.ContainsText(QStringLiteral("three"), false));
}

TEST(MemoEntry, LoadFromFileDecodesMarksAndCodePages)
{
    QTemporaryDir dir;
    const QString expected = QStringLiteral("Caf\u00e9 \u20ac\nline two");
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf16le", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(expected.utf16()), expected.size() * 2)},
        {"utf8bom", QByteArray("\xEF\xBB\xBF") + expected.toUtf8()},
        {"utf8", QByteArray("Caf\xC3\xA9 \xE2\x82\xAC\r\nline two")},
        {"cp1252", QByteArray("Caf\xE9 \x80\rline two")},
    };
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : expected) {
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    TMemoEntry e;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        testsupport::writeFile(path, c.bytes);
        ASSERT_TRUE(e.LoadFromFile(path));
        EXPECT_EQ(e.Text(), expected) << c.name;
    }
    testsupport::writeFile(dir.filePath(QStringLiteral("be")), be);
    ASSERT_TRUE(e.LoadFromFile(dir.filePath(QStringLiteral("be"))));
    EXPECT_EQ(e.Text(), expected);
    EXPECT_THROW(e.LoadFromFile(dir.filePath(QStringLiteral("missing"))), Exception);
    // A NUL is a blank; what follows it stays.
    testsupport::writeFile(dir.filePath(QStringLiteral("nul")), QByteArray("Caf\xC3\xA9\0after", 11));
    ASSERT_TRUE(e.LoadFromFile(dir.filePath(QStringLiteral("nul"))));
    EXPECT_EQ(e.Text(), QStringLiteral("Caf\u00e9 after"));
}

TEST(MemoEntry, ScrollToTextMovesToTheLineOfTheNextOrPreviousPageBreak)
{
    TMemoEntry e;
    const QString text = QStringLiteral("intro\nsee [Page 2] two\nmore\nand [Page 3] three\nend");
    e.SetText(text);
    const QString mark = QStringLiteral("[Page");
    const int line2 = int(text.indexOf(QStringLiteral("see"))), line4 = int(text.indexOf(QStringLiteral("and")));
    e.CaretToStart();
    e.ScrollToText(false, mark);
    EXPECT_EQ(e.Editor()->SelStart(), line2); // the start of the marker's line
    // The reader moves past the line's text before looking for the next page.
    e.Editor()->SetSelStart(line4 - 1);
    e.ScrollToText(false, mark);
    EXPECT_EQ(e.Editor()->SelStart(), line4);
    e.Editor()->SetSelStart(int(text.indexOf(QStringLiteral("three"))));
    EXPECT_THROW(e.ScrollToText(false, mark), EScrollTextNotFound);
    // Back from the last page skips the marker that begins it.
    e.Editor()->SetSelStart(int(text.indexOf(QStringLiteral("end"))));
    e.ScrollToText(true, mark);
    EXPECT_EQ(e.Editor()->SelStart(), line2);
    // From the first page there is no earlier marker.
    e.Editor()->SetSelStart(int(text.indexOf(QStringLiteral("two"))));
    try {
        e.ScrollToText(true, mark);
        ADD_FAILURE() << "no exception";
    } catch (const ETopOfArticleReached &x) {
        EXPECT_EQ(x.Message(), QStringLiteral("Reached top of Article"));
    }
    // Before any marker there is nothing to go back to.
    e.Editor()->SetSelStart(2);
    EXPECT_THROW(e.ScrollToText(true, mark), EScrollTextNotFound);
}

TEST(MemoEntry, LocateUnit)
{
    const QString t = QStringLiteral("Hello, big world.\nNext line here");
    using E = TMemoEntry;
    struct Case {
        int pos;
        E::Direction dir;
        E::Unit unit;
        int offset, length;
    } cases[] = {
        {0, E::Next, E::Letter, 1, 1},      // 'e'
        {5, E::Next, E::Letter, 7, 1},      // from ',' to 'b'
        {3, E::Previous, E::Letter, 2, 1},
        {0, E::Next, E::Word, 7, 3},        // "big"
        {8, E::Next, E::Word, 11, 5},       // "world"
        {20, E::Next, E::Word, 23, 4},      // "line"
        {28, E::Next, E::Word, -1, -1},     // "here" has no word after it... starts at 28
        {0, E::Next, E::LineUnit, 18, 14},  // the second line, to the end of the text
        {12, E::Previous, E::Word, 7, 3},   // back from inside "world" to "big"
        {8, E::Previous, E::Word, 0, 5},    // back to the first word
        {2, E::Previous, E::Word, -1, -1},  // nothing before the first word
        {-1, E::Next, E::Word, -1, -1},
    };
    for (const Case &c : cases) {
        const auto r = E::LocateUnit(t, c.pos, c.dir, c.unit);
        EXPECT_EQ(r.first, c.offset) << c.pos << " " << c.dir << " " << c.unit;
        EXPECT_EQ(r.second, c.length) << c.pos << " " << c.dir << " " << c.unit;
    }
}

TEST(MemoEntry, ShiftTabAndTheSpokenWord)
{
    TMemoEntry e;
    int shiftTabs = 0;
    e.Wrapper()->OnShiftTab = [&] { ++shiftTabs; };
    e.resize(300, 200);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.SetText(QStringLiteral("Speak this text"));
    e.Editor()->setFocus();
    QTest::keyClick(e.Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(shiftTabs, 1);
    EXPECT_EQ(e.Text(), QStringLiteral("Speak this text")); // consumed, nothing typed
    e.Editor()->SetSelStart(2);
    e.Editor()->HighlightWord(6, 4);
    ASSERT_EQ(e.Editor()->extraSelections().size(), 1);
    EXPECT_EQ(e.Editor()->extraSelections()[0].cursor.selectedText(), QStringLiteral("this"));
    EXPECT_EQ(e.Editor()->SelStart(), 2); // the caret stays
    e.Editor()->HighlightWord(0, -1);
    EXPECT_TRUE(e.Editor()->extraSelections().isEmpty());
    // HalfPage follows the editor's height.
    EXPECT_GT(e.Editor()->HalfPage, 0);
}
