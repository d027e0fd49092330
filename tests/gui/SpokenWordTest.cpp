// The heard word shown in its article, without the main window: which text counts as the word,
// how it is shown with and without a screen reader, what the end of a reading leaves, and the
// part of a file shown for an article read from its file.

#include "gui/SpokenWord.h"

#include "articles/MemoEntryUnit.h"

#include <gtest/gtest.h>

namespace {

struct Shown {
    QWidget window;
    TMemoEntry *article;
    explicit Shown(const QString &text) : article(new TMemoEntry(&window))
    {
        window.resize(600, 400);
        article->SetText(text);
        window.show();
    }
    TMyPlusMemoU *editor() const { return article->Editor(); }
};

} // namespace

// The word reaches from the engine's position to the next blank (or is as long as the engine
// says, for languages without blanks between words); a word of letters and digits heard in parts
// is shown whole, from any of its parts.
TEST(SpokenWord, TheWordIsWholeFromAnyOfItsParts)
{
    const QString text = QStringLiteral("Play the MP3 file. \u4E2D\u6587\u6587\u5B57");
    const struct {
        int position, length;
        bool byLength;
        int start, end;
    } cases[] = {
        {0, 4, false, 0, 4},    // "Play"
        {10, 1, false, 9, 12},  // "P" of "MP3": the whole "MP3"
        {11, 1, false, 9, 12},  // "3" of "MP3"
        {13, 4, false, 13, 18}, // "file." with its full stop
        {19, 2, true, 19, 21},  // two characters as the engine says
        {19, 2, false, 19, 23}, // up to the blank: the whole run
    };
    for (const auto &c : cases) {
        Shown s(text);
        SpokenWord word;
        word.SetWordsByLength(c.byLength);
        const SpokenWord::Word w = word.Show(*s.article, c.position, c.length, {});
        EXPECT_EQ(w.start, c.start) << c.position;
        EXPECT_EQ(w.end, c.end) << c.position;
        EXPECT_EQ(s.editor()->SelStart(), c.start) << c.position;
        EXPECT_EQ(s.editor()->SelLength(), c.end - c.start) << c.position;
    }
}

// Without a screen reader the word is selected, and the end of the reading leaves the caret at its
// start (a selection the user made since stays). With one, the word is drawn and the caret stays
// (or, for braille, goes to the word); the end of the reading takes the drawing away and puts the
// caret at the word, as a command that needs the place does meanwhile.
TEST(SpokenWord, HowItIsShownAndWhatTheEndLeaves)
{
    const QString text = QStringLiteral("One two three four.");
    {
        Shown s(text);
        SpokenWord word;
        word.Show(*s.article, 4, 3, {});
        EXPECT_EQ(s.editor()->SelLength(), 3);
        word.Clear();
        EXPECT_EQ(s.editor()->SelStart(), 4);
        EXPECT_EQ(s.editor()->SelLength(), 0);

        word.Show(*s.article, 8, 5, {});
        s.editor()->Select(0, 3); // the user's own selection
        word.Clear();
        EXPECT_EQ(s.editor()->SelStart(), 0);
        EXPECT_EQ(s.editor()->SelLength(), 3);
    }
    {
        Shown s(text);
        s.editor()->SetSelStart(0);
        SpokenWord word;
        word.Show(*s.article, 8, 5, {true, false, true});
        EXPECT_EQ(s.editor()->HighlightedWord(), qMakePair(8, 5));
        EXPECT_EQ(s.editor()->SelStart(), 0);
        EXPECT_EQ(s.editor()->SelLength(), 0);
        word.PlaceCaret();
        EXPECT_EQ(s.editor()->SelStart(), 8);
        word.Clear();
        EXPECT_TRUE(s.editor()->extraSelections().isEmpty());
        EXPECT_EQ(s.editor()->SelStart(), 8);
    }
    {
        Shown s(text);
        SpokenWord word;
        word.Show(*s.article, 14, 4, {true, true, true});
        EXPECT_EQ(s.editor()->HighlightedWord(), qMakePair(14, 5));
        EXPECT_EQ(s.editor()->SelStart(), 14);
        EXPECT_EQ(s.editor()->SelLength(), 0);
    }
    {
        // The user turned the highlight off: only the caret follows.
        Shown s(text);
        SpokenWord word;
        word.Show(*s.article, 4, 3, {false, false, false});
        EXPECT_EQ(s.editor()->SelStart(), 4);
        EXPECT_EQ(s.editor()->SelLength(), 0);
    }
}

// An article read from its file shows the piece of the file that holds the heard word; when the
// reading goes on to another article, the first shows its own text again.
TEST(SpokenWord, AFileReadArticleShowsThePartHoldingTheWord)
{
    Shown first(QStringLiteral("Shown instead of the file."));
    TMemoEntry *second = new TMemoEntry(&first.window);
    second->SetText(QStringLiteral("Second article."));
    SpokenWord word;
    word.StartFile();
    word.KeepFilePiece(0, QStringLiteral("First piece of the file. "));
    word.KeepFilePiece(25, QStringLiteral("Second piece here."));
    word.FollowFile(first.article, true, 32, 5);
    ASSERT_TRUE(first.article->FilePart());
    EXPECT_TRUE(first.article->FilePart()->isVisibleTo(first.article));
    EXPECT_EQ(first.article->FilePart()->toPlainText(), QStringLiteral("Second piece here."));
    EXPECT_EQ(first.article->FilePart()->HighlightedWord(), qMakePair(7, 5));

    word.FollowFile(second, false, 0, 6);
    EXPECT_FALSE(first.article->FilePart()->isVisibleTo(first.article));
}
