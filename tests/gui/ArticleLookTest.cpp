// The articles' font and colours on the real window: chosen in the font dialog, given to every
// article, kept after a restart; Cancel changes nothing.

#include "SpeakingFixture.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/FontColorsDialog.h"
#include "settings/PreferenceUnit.h"

#include <QAction>
#include <QDir>
#include <QSpinBox>

namespace {

class ArticleLookTest : public SpeakingFixture {};

TEST_F(ArticleLookTest, FontAndColoursReachEveryArticleAndStay)
{
    TMemoEntry *first = article(QStringLiteral("The first article."));
    TMemoEntry *second = article(QStringLiteral("The second article."));
    const QColor highlight(0x20, 0x80, 0x40);
    whenShown("LXFontDialog", [&](QDialog *d) {
        static_cast<TLXFontDialog *>(d)->SetHighlightBackground(highlight);
        d->findChild<QSpinBox *>(QStringLiteral("SizeSpin"))->setValue(19);
        d->accept();
    });
    form->actions.articleFont->trigger();
    for (TMemoEntry *e : {first, second}) {
        EXPECT_EQ(e->Editor()->HighlightColours().second, highlight);
        EXPECT_EQ(e->Editor()->font().pointSize(), 19);
    }
    EXPECT_EQ(form->Preferences()->HL_BackgroundColor(), textlook::ToColorRef(highlight));

    // Cancel leaves everything as it is.
    whenShown("LXFontDialog", [&](QDialog *d) {
        static_cast<TLXFontDialog *>(d)->SetNormalBackground(Qt::yellow);
        d->findChild<QSpinBox *>(QStringLiteral("SizeSpin"))->setValue(7);
        d->reject();
    });
    form->actions.articleFont->trigger();
    EXPECT_EQ(first->Editor()->font().pointSize(), 19);
    EXPECT_EQ(form->Preferences()->ArticleFontSize(), 19);

    restart();
    ASSERT_GT(form->MemoList()->Count(), 0);
    for (int i = 0; i < form->MemoList()->Count(); ++i) {
        EXPECT_EQ(form->MemoList()->Entry(i)->Editor()->HighlightColours().second, highlight);
        EXPECT_EQ(form->MemoList()->Entry(i)->Editor()->font().pointSize(), 19);
    }
    QDir().mkpath(testsupport::buildDir() + QStringLiteral("/test-artifacts"));
    EXPECT_TRUE(form->grab().save(testsupport::buildDir() + QStringLiteral("/test-artifacts/article-font.png")));
}

} // namespace
