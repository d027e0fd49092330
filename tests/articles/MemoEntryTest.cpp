#include "TestSupport.h"

#include "articles/MemoEntryUnit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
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

// A long text goes in from the event loop, not from a loop of its own inside SetText; the
// caller meets the whole text at once, and what it asks of the part still to come is done
// when that part is in.
TEST(MemoEntry, ALongTextComesInFromTheEventLoop)
{
    QString text;
    for (int i = 0; text.size() < 3'000'000; ++i)
        text += QStringLiteral("Paragraph %1 of a long article, read aloud word by word.\n").arg(i);
    const QString lastWord = QStringLiteral("closing");
    text += lastWord + QStringLiteral(" words.\n");
    const int lastAt = int(text.size()) - 15;
    ASSERT_EQ(text.mid(lastAt, lastWord.size()), lastWord);

    TMyPlusMemoU editor;
    editor.resize(500, 300);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    bool eventLoopRan = false;
    QTimer::singleShot(0, &editor, [&] { eventLoopRan = true; });
    editor.SetText(text);
    EXPECT_FALSE(eventLoopRan) << "the event loop ran inside SetText";
    ASSERT_TRUE(editor.Loading());
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_EQ(editor.Text(), text);
    EXPECT_EQ(editor.TextSize(), text.size());
    EXPECT_EQ(editor.RawText().size(), text.size());
    EXPECT_LT(editor.document()->characterCount() - 1, text.size()) << "the text did not come in pieces";
    editor.Select(lastAt, int(lastWord.size()));
    editor.HighlightWord(lastAt, int(lastWord.size()));

    QSignalSpy loaded(&editor, &TMyPlusMemoU::loaded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.Loading(); }, 60000));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(editor.document()->characterCount() - 1, text.size());
    EXPECT_EQ(editor.Text(), text);
    EXPECT_FALSE(editor.isReadOnly());
    EXPECT_FALSE(editor.CanUndo()) << "loading is no edit";
    EXPECT_EQ(editor.SelText(), lastWord);
    ASSERT_EQ(editor.extraSelections().size(), 1);
    EXPECT_EQ(editor.extraSelections()[0].cursor.selectedText(), lastWord);

    // A new text while one is coming in replaces it, and nothing of the first arrives later.
    editor.SetText(text);
    ASSERT_TRUE(editor.Loading());
    editor.SetText(QStringLiteral("Short."));
    EXPECT_FALSE(editor.Loading());
    QTest::qWait(50);
    EXPECT_EQ(editor.Text(), QStringLiteral("Short."));
    EXPECT_FALSE(editor.isReadOnly());
}

// Breaking lines at word boundaries measures the rest of a word for every line it fills, which
// takes minutes for a word of a megabyte: a text with a word of no language breaks anywhere,
// whichever way the word came in.
TEST(MemoEntry, ATextWithAWordOfNoLanguageBreaksAnywhere)
{
    constexpr int L = TMyPlusMemoU::kLongWord;
    const QString prose = QStringLiteral("Words of a language, ") + QString(L - 1, u'x') + QStringLiteral(" and more.\n");
    const QString half = QString(L / 2, u'y');
    struct Case {
        const char *what;
        QString text;
        std::function<void(TMyPlusMemoU &)> edit;
        bool anywhere;
    } cases[] = {
        {"prose with a word just short of the length", prose, nullptr, false},
        {"a word of the length in the text", prose + QString(L, u'z'), nullptr, true},
        {"a long word in a later piece of a long text", prose.repeated(1'100'000 / prose.size()) + QString(L, u'z'), nullptr,
         true},
        {"a long word inserted", prose, [&](TMyPlusMemoU &e) { e.SetSelText(QString(L, u'q')); }, true},
        {"a long word pasted",
         prose,
         [&](TMyPlusMemoU &e) {
             QGuiApplication::clipboard()->setText(QString(L, u'p'));
             e.paste();
         },
         true},
        {"the word typed to the length",
         prose,
         [&](TMyPlusMemoU &e) {
             e.Select(int(prose.indexOf(u'x')), 0);
             QTest::keyClick(&e, Qt::Key_X);
         },
         true},
        {"the blank between two halves deleted",
         half + u' ' + half,
         [&](TMyPlusMemoU &e) {
             e.Select(L / 2, 0);
             QTest::keyClick(&e, Qt::Key_Delete);
         },
         true},
        {"a line added", prose, [&](TMyPlusMemoU &e) { e.AddLine(QString(L, u'l')); }, true},
    };
    for (const Case &c : cases) {
        TMyPlusMemoU editor;
        editor.resize(400, 300);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
        editor.SetText(c.text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.Loading(); }, 60000));
        if (c.edit)
            c.edit(editor);
        EXPECT_EQ(editor.wordWrapMode(),
                  c.anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere)
            << c.what;
    }
    EXPECT_TRUE(TMyPlusMemoU::HasLongWord(QString(L, u'\u00e9')));
    EXPECT_FALSE(TMyPlusMemoU::HasLongWord(QString(QString(L - 1, u'a') + u'\u2003' + QString(L - 1, u'a')))); // an em space
}
