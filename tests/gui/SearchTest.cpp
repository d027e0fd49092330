// Bookmarks on the real window with real articles, also while an article is read.

#include "SpeakingFixture.h"
#include "app/Reading.h"

#include "articles/MemoEntryUnit.h"
#include "gui/ArticleSearch.h"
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
    void show(TMemoEntry *e) { form->ArticleDropDownListChange(form->MemoList()->FindEntry(e) - 1); }
};

} // namespace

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
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 20000));
    form->GoToBookmark(a, QStringLiteral("Ending"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 20000));
    const int ending = int(a->Text().indexOf(QStringLiteral("{{bookmark=Ending}}")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->Editor()->SelStart() > ending; }, 20000)) << a->Editor()->SelStart();
    form->Speaking()->StopBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle; }, 20000));
    shown.clear();
    try {
        form->GoToBookmark(a, QStringLiteral("Missing"));
        ADD_FAILURE() << "a missing bookmark is an error";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Bookmark Missing not found in text");
    }
}
