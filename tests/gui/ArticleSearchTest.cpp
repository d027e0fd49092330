// Search and replace over the articles on their own: a list of articles, a title box and the
// search and replace windows, without the main window.

#include "TestSupport.h"
#include "gui/WhenShown.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ArticleSearch.h"
#include "gui/SearchDialogs.h"
#include "util/QuillonTools.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class ArticleSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(&titleBox);
        column->addWidget(&list);
        list.MultiArticle = true;
        window.resize(700, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        previous = QuillonTools::SetMessagePresenter([this](const QuillonTools::MessageRequest &r) {
            shown << r.text;
            return answer;
        });
        QObject::connect(&search, &ArticleSearch::problem, &window, [this](const QString &m) { shown << m; });
        QObject::connect(&search, &ArticleSearch::canRepeatChanged, &window, [this](bool can) { canRepeat = can; });
        QObject::connect(&search, &ArticleSearch::announce, &window, [this](const QString &t) { announced << t; });
    }
    void TearDown() override { QuillonTools::SetMessagePresenter(previous); }

    TMemoEntry *article(const QString &text)
    {
        return list.AddEx(text, QStringLiteral("English (America)"), true);
    }
    void show(TMemoEntry *e) { list.ScrollToTop(list.FindEntry(e)); }
    void whenShown(const char *name, std::function<void(QDialog *)> act) { testsupport::whenShown(&window, name, std::move(act)); }
    // Fills the search or replace window when it shows and presses `button`.
    void answerSearch(const char *name, const QString &find, const QString &replace, bool allArticles, bool titles,
                      const char *button = "OkButton", bool prompt = false)
    {
        whenShown(name, [=](QDialog *d) {
            auto *w = static_cast<TLXWideSearchDialog *>(d);
            w->ComboTextToFind->setEditText(find);
            if (w->ComboReplaceWith)
                w->ComboReplaceWith->setEditText(replace);
            if (w->CBoxPromptOnReplace)
                w->CBoxPromptOnReplace->setChecked(prompt);
            (allArticles ? w->RadioScopeGlobal : w->RadioScopeCurrent)->setChecked(true);
            w->RadioOriginEntireScope->setChecked(true);
            w->RadioForward->setChecked(true);
            w->CBoxIncludeTitles->setChecked(titles);
            w->findChild<QPushButton *>(QLatin1String(button))->click();
        });
    }

    QWidget window;
    QLineEdit titleBox{&window};
    TMemoListBox_2 list{&window};
    ArticleSearch search{list, titleBox, &window};
    QuillonTools::MessagePresenter previous;
    QStringList shown, announced;
    int answer = QuillonTools::mrOk;
    bool canRepeat = false;
};

} // namespace

// Find over all articles and their titles, Repeat Search to the next, and "not found" at the end
// (no wrap-around), which disables Repeat Search.
TEST_F(ArticleSearchTest, FindsOverArticlesAndTitlesWithoutWrapping)
{
    TMemoEntry *a = article(QStringLiteral("Alpha and beta."));
    TMemoEntry *b = article(QStringLiteral("Gamma and the DELTA river."));
    TMemoEntry *c = article(QStringLiteral("Nothing here."));
    a->Title = QStringLiteral("First");
    b->Title = QStringLiteral("Second");
    c->Title = QStringLiteral("A delta title");
    show(a);
    answerSearch("LXWideSearchDialog", QStringLiteral("delta"), {}, true, true);
    search.Search();
    EXPECT_EQ(list.CurrentEntry, b);
    EXPECT_EQ(b->Editor()->SelStart(), 14);
    EXPECT_EQ(b->Editor()->SelText(), QStringLiteral("DELTA"));
    ASSERT_TRUE(canRepeat);

    search.RepeatSearch();
    EXPECT_EQ(list.CurrentEntry, c);
    EXPECT_EQ(titleBox.selectedText(), QStringLiteral("delta"));
    shown.clear();
    search.RepeatSearch();
    EXPECT_EQ(shown, QStringList{QStringLiteral("The string delta was not found")});
    EXPECT_FALSE(canRepeat);
    // The text found is first in the shared history next time.
    EXPECT_EQ(search.Settings()->searchHistory.value(0), QStringLiteral("delta"));
}

// Replace All over every article: one undo step per article; an article being read (locked) and
// one spoken from its file are left alone; the text found first is replaced too; the count is told.
TEST_F(ArticleSearchTest, ReplaceAllSkipsLockedArticlesAndUndoesInOneStep)
{
    TMemoEntry *a = article(QStringLiteral("cat, Cat and CAT; bobcat."));
    TMemoEntry *b = article(QStringLiteral("A cat in a hat."));
    TMemoEntry *locked = article(QStringLiteral("The cat is being read."));
    locked->Locked = true;
    show(a);
    answerSearch("LXWideReplaceDialog", QStringLiteral("cat"), QStringLiteral("dog"), true, false, "ReplaceAllButton");
    search.Replace();
    EXPECT_EQ(a->Text(), QStringLiteral("dog, dog and dog; bobdog."));
    EXPECT_EQ(b->Text(), QStringLiteral("A dog in a hat."));
    EXPECT_EQ(locked->Text(), QStringLiteral("The cat is being read."));
    EXPECT_EQ(announced, QStringList{QStringLiteral("5 occurrences replaced")});
    a->Editor()->document()->undo();
    EXPECT_EQ(a->Text(), QStringLiteral("cat, Cat and CAT; bobcat."));

    // Whole words and case: only the separate, equally written word.
    show(a);
    whenShown("LXWideReplaceDialog", [](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Replace Text")); // what a screen reader says of it
        auto *w = static_cast<TLXWideSearchDialog *>(d);
        w->ComboTextToFind->setEditText(QStringLiteral("cat"));
        w->ComboReplaceWith->setEditText(QStringLiteral("dog"));
        w->RadioScopeCurrent->setChecked(true);
        w->CBoxWholeWords->setChecked(true);
        w->CBoxCaseSensitive->setChecked(true);
        w->ReplaceAllButton->click();
    });
    search.Replace();
    EXPECT_EQ(a->Text(), QStringLiteral("dog, Cat and CAT; bobcat."));
    EXPECT_EQ(b->Text(), QStringLiteral("A dog in a hat."));
}

// A long article: searched off the GUI thread and replaced over several turns of the event
// loop, read-only meanwhile, and still one step for Undo.
TEST_F(ArticleSearchTest, ReplaceAllInALongArticle)
{
    const QString line = QStringLiteral("The cat sat on the mat with another cat.\n");
    TMemoEntry *a = article(line.repeated(60000)); // 2.5 million characters
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a->Editor()->Loading(); }, 60000));
    show(a);
    answerSearch("LXWideReplaceDialog", QStringLiteral("cat"), QStringLiteral("dog"), false, false, "ReplaceAllButton");
    search.Replace();
    EXPECT_TRUE(search.ReplacingAll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search.ReplacingAll(); }, 120000));
    EXPECT_FALSE(a->ReadOnly);
    EXPECT_EQ(a->Text(), QStringLiteral("The dog sat on the mat with another dog.\n").repeated(60000));
    a->Editor()->document()->undo();
    EXPECT_EQ(a->Text(), line.repeated(60000));
}

// Inside a selected range only: replacing shrinks the range, and nothing outside it changes.
TEST_F(ArticleSearchTest, ReplaceAllInASelectionStaysInside)
{
    TMemoEntry *a = article(QStringLiteral("aaaa [aaaaaaaaaa] aaaa"));
    show(a);
    a->Editor()->Select(5, 12); // "[aaaaaaaaaa]"
    whenShown("LXWideReplaceDialog", [](QDialog *d) {
        auto *w = static_cast<TLXWideSearchDialog *>(d);
        EXPECT_TRUE(w->RadioScopeSelected->isChecked()) << "more than 10 characters propose the selection";
        w->ComboTextToFind->setEditText(QStringLiteral("aa"));
        w->ComboReplaceWith->setEditText(QStringLiteral("b"));
        w->ReplaceAllButton->click();
    });
    search.Replace();
    EXPECT_EQ(a->Text(), QStringLiteral("aaaa [bbbbb] aaaa"));

    SearchSettings s;
    s.scope = SearchSettings::CurrentArticle;
    s.SetRange(0, 11);
    EXPECT_EQ(s.scope, SearchSettings::SelectedText);
    s.SetRange(0, 10);
    EXPECT_EQ(s.scope, SearchSettings::SelectedText);
    s.SetRange(0, 9);
    EXPECT_EQ(s.scope, SearchSettings::CurrentArticle);
}

// Replace All goes where replacing one by one goes, asked about each or not: backward from the
// caret only before it, and over all articles from the cursor only from the article shown on.
TEST_F(ArticleSearchTest, ReplaceAllFollowsTheDirectionAndTheOrigin)
{
    auto replaceAllFromTheCursor = [this](bool prompt, bool allArticles, bool backward) {
        answer = QuillonTools::mrYes;
        whenShown("LXWideReplaceDialog", [=](QDialog *d) {
            auto *w = static_cast<TLXWideSearchDialog *>(d);
            w->ComboTextToFind->setEditText(QStringLiteral("cat"));
            w->ComboReplaceWith->setEditText(QStringLiteral("dog"));
            w->CBoxPromptOnReplace->setChecked(prompt);
            (allArticles ? w->RadioScopeGlobal : w->RadioScopeCurrent)->setChecked(true);
            w->RadioOriginCursor->setChecked(true);
            (backward ? w->RadioBackward : w->RadioForward)->setChecked(true);
            w->ReplaceAllButton->click();
        });
        search.Replace();
    };
    for (const bool prompt : {false, true}) {
        TMemoEntry *one = article(QStringLiteral("cat one cat two cat three"));
        show(one);
        one->Editor()->SetSelStart(16); // before the third "cat"
        replaceAllFromTheCursor(prompt, false, true);
        EXPECT_EQ(one->Text(), QStringLiteral("dog one dog two cat three")) << "prompt " << prompt;

        TMemoEntry *before = article(QStringLiteral("cat before"));
        TMemoEntry *here = article(QStringLiteral("one cat here cat"));
        TMemoEntry *after = article(QStringLiteral("cat after"));
        show(here);
        here->Editor()->SetSelStart(0);
        replaceAllFromTheCursor(prompt, true, false);
        EXPECT_EQ(before->Text(), QStringLiteral("cat before")) << "prompt " << prompt;
        EXPECT_EQ(here->Text(), QStringLiteral("one dog here dog")) << "prompt " << prompt;
        EXPECT_EQ(after->Text(), QStringLiteral("dog after")) << "prompt " << prompt;
        for (TMemoEntry *e : {one, before, here, after})
            e->SetText(QString()); // left for the next round's articles, found nowhere
    }
}

// With confirmation: each occurrence is asked about; a blank text to find is refused.
TEST_F(ArticleSearchTest, ReplaceWithConfirmationAndABlankSearch)
{
    TMemoEntry *a = article(QStringLiteral("one two one two one"));
    show(a);
    answer = QuillonTools::mrYes;
    answerSearch("LXWideReplaceDialog", QStringLiteral("one"), QStringLiteral("1"), false, false, "ReplaceAllButton", true);
    shown.clear();
    search.Replace();
    EXPECT_EQ(a->Text(), QStringLiteral("1 two 1 two 1"));
    EXPECT_EQ(shown.count(QStringLiteral("Replace this occurrence of one?")), 3);

    whenShown("LXWideSearchDialog", [](QDialog *d) {
        auto *w = static_cast<TLXWideSearchDialog *>(d);
        w->ComboTextToFind->setEditText(QStringLiteral("   "));
        w->OkButton->click();
        EXPECT_TRUE(w->isVisible());
        w->CancelButton->click();
    });
    shown.clear();
    search.Search();
    EXPECT_EQ(shown, QStringList{QStringLiteral("The search string cannot be blank")});
}
