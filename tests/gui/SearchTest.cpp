// Search, replace and bookmarks on the real window with real articles.

#include "SpeakingFixture.h"

#include "articles/MemoEntryUnit.h"
#include "gui/SearchDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SearchTest : public SpeakingFixture {
protected:
    // Fills the search or replace window when it shows and presses `button`.
    void answerSearch(const char *window, const QString &find, const QString &replace, bool allArticles, bool titles,
                      const char *button = "OkButton", bool prompt = false)
    {
        whenShown(window, [=](QDialog *d) {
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
    void show(TMemoEntry *e) { form->ArticleDropDownListChange(form->MemoList()->FindEntry(e) - 1); }
};

} // namespace

// Find over all articles and their titles, Repeat Search to the next, and "not found" at the end
// (no wrap-around), which disables Repeat Search.
TEST_F(SearchTest, FindsOverArticlesAndTitlesWithoutWrapping)
{
    TMemoEntry *a = article(QStringLiteral("Alpha and beta."));
    TMemoEntry *b = article(QStringLiteral("Gamma and the DELTA river."));
    TMemoEntry *c = article(QStringLiteral("Nothing here."));
    a->Title = QStringLiteral("First");
    b->Title = QStringLiteral("Second");
    c->Title = QStringLiteral("A delta title");
    show(a);
    answerSearch("LXWideSearchDialog", QStringLiteral("delta"), {}, true, true);
    form->Search1Click();
    EXPECT_EQ(form->MemoList()->CurrentEntry, b);
    EXPECT_EQ(b->Editor()->SelStart(), 14);
    EXPECT_EQ(b->Editor()->SelText(), QStringLiteral("DELTA"));
    ASSERT_TRUE(form->actions.repeatSearch->isEnabled());

    form->actions.repeatSearch->trigger();
    EXPECT_EQ(form->MemoList()->CurrentEntry, c);
    EXPECT_EQ(form->TitleEdit->selectedText(), QStringLiteral("delta"));
    shown.clear();
    form->actions.repeatSearch->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("The string delta was not found")});
    EXPECT_FALSE(form->actions.repeatSearch->isEnabled());
    // The text found is first in the shared history next time.
    EXPECT_EQ(form->Search()->searchHistory.value(0), QStringLiteral("delta"));
}

// Replace All over every article: one undo step per article; an article being read (locked) and
// one spoken from its file are left alone; the text found first is replaced too.
TEST_F(SearchTest, ReplaceAllSkipsLockedArticlesAndUndoesInOneStep)
{
    TMemoEntry *a = article(QStringLiteral("cat, Cat and CAT; bobcat."));
    TMemoEntry *b = article(QStringLiteral("A cat in a hat."));
    TMemoEntry *locked = article(QStringLiteral("The cat is being read."));
    locked->Locked = true;
    show(a);
    answerSearch("LXWideReplaceDialog", QStringLiteral("cat"), QStringLiteral("dog"), true, false, "ReplaceAllButton");
    form->Replace1Click();
    EXPECT_EQ(a->Text(), QStringLiteral("dog, dog and dog; bobdog."));
    EXPECT_EQ(b->Text(), QStringLiteral("A dog in a hat."));
    EXPECT_EQ(locked->Text(), QStringLiteral("The cat is being read."));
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
    form->Replace1Click();
    EXPECT_EQ(a->Text(), QStringLiteral("dog, Cat and CAT; bobcat."));
    EXPECT_EQ(b->Text(), QStringLiteral("A dog in a hat."));
}

// A long article: searched off the GUI thread and replaced over several turns of the event
// loop, read-only meanwhile, and still one step for Undo.
TEST_F(SearchTest, ReplaceAllInALongArticle)
{
    const QString line = QStringLiteral("The cat sat on the mat with another cat.\n");
    TMemoEntry *a = article(line.repeated(60000)); // 2.5 million characters
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a->Editor()->Loading(); }, 60000));
    show(a);
    answerSearch("LXWideReplaceDialog", QStringLiteral("cat"), QStringLiteral("dog"), false, false, "ReplaceAllButton");
    form->Replace1Click();
    EXPECT_TRUE(form->ReplacingAll());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->ReplacingAll(); }, 120000));
    EXPECT_FALSE(a->ReadOnly);
    EXPECT_EQ(a->Text(), QStringLiteral("The dog sat on the mat with another dog.\n").repeated(60000));
    a->Editor()->document()->undo();
    EXPECT_EQ(a->Text(), line.repeated(60000));
}

// Inside a selected range only: replacing shrinks the range, and nothing outside it changes.
TEST_F(SearchTest, ReplaceAllInASelectionStaysInside)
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
    form->Replace1Click();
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
TEST_F(SearchTest, ReplaceAllFollowsTheDirectionAndTheOrigin)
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
        form->Replace1Click();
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
TEST_F(SearchTest, ReplaceWithConfirmationAndABlankSearch)
{
    TMemoEntry *a = article(QStringLiteral("one two one two one"));
    show(a);
    answer = QuillonTools::mrYes;
    answerSearch("LXWideReplaceDialog", QStringLiteral("one"), QStringLiteral("1"), false, false, "ReplaceAllButton", true);
    shown.clear();
    form->Replace1Click();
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
    form->Search1Click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("The search string cannot be blank")});
}

// Bookmarks: added at the caret with a checked name, listed in the Edit menu (also one typed by
// hand in lower case), jumped to while idle (selected) and while reading (reading goes on there).
TEST_F(SearchTest, BookmarksAreAddedListedAndJumpedTo)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("Sentence number %1 of the story. ").arg(i);
    text += QStringLiteral("{{bookmark=Ending}}The end is near.");
    TMemoEntry *a = article(text);
    show(a);
    a->Editor()->SetSelStart(0);
    whenShown("AddBookmarkForm", [this](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *ok = d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        edit->setText(QStringLiteral("Part-2"));
        ok->click();
        EXPECT_TRUE(d->isVisible());
        edit->setText(QStringLiteral("ending"));
        ok->click();
        EXPECT_TRUE(d->isVisible());
        edit->setText(QStringLiteral("Intro"));
        ok->click();
    });
    shown.clear();
    form->AddBookmark1Click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Bookmark strings may only contain alpha-numeric characters"),
                                  QStringLiteral("Bookmark is already in use for current article")}));
    EXPECT_TRUE(a->Text().startsWith(QStringLiteral("{{Bookmark=Intro}}Sentence number 0")));

    // The Edit menu lists the bookmarks when it opens.
    QMenu *bookmarks = form->findChild<QMenu *>(QStringLiteral("GoToBookmarkMenu"));
    for (QMenu *m : form->menuBar()->findChildren<QMenu *>())
        if (m->title() == QStringLiteral("&Edit"))
            Q_EMIT m->aboutToShow();
    EXPECT_TRUE(form->actions.goToBookmark->isEnabled());
    QStringList names;
    for (QAction *item : bookmarks->actions())
        names << item->data().toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Intro"), QStringLiteral("Ending")}));

    bookmarks->actions().value(1)->trigger();
    EXPECT_EQ(a->Editor()->SelText(), QStringLiteral("{{bookmark=Ending}}"));
    EXPECT_EQ(form->State, stIdle);

    // While reading: reading goes on from the bookmark.
    a->Editor()->SetSelStart(0);
    form->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 20000));
    form->GoToBookmark(a, QStringLiteral("Ending"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 20000));
    const int ending = int(a->Text().indexOf(QStringLiteral("{{bookmark=Ending}}")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->Editor()->SelStart() > ending; }, 20000)) << a->Editor()->SelStart();
    form->StopBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle; }, 20000));
    shown.clear();
    try {
        form->GoToBookmark(a, QStringLiteral("Missing"));
        ADD_FAILURE() << "a missing bookmark is an error";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Bookmark Missing not found in text");
    }
}
