// Opening documents as articles without the main window: real files, a list of articles and a
// program that records what it is told.

#include "TestSupport.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ArticleOpening.h"
#include "settings/PreferenceUnit.h"
#include "util/QuillonTools.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ListHost : public OpeningHost {
public:
    explicit ListHost(TMemoListBox_2 &l) : list(l) {}
    TMemoEntry *AddArticle(const QString &text, const QString &title, int, const QString &voice) override
    {
        TMemoEntry *e = list.AddEx(text, voice, true);
        if (e && !title.isEmpty())
            e->Title = title;
        return e;
    }
    QString VoiceFor(const QString &named) const override { return named.isEmpty() ? QStringLiteral("Default") : named; }
    void ShowError(const QString &message) override { errors << message; }
    void ListChanged() override { ++saves; }
    TMemoListBox_2 &list;
    QStringList errors;
    int saves = 0;
};

class ArticleOpeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.MultiArticle = true;
        previous = QuillonTools::SetMessagePresenter([this](const QuillonTools::MessageRequest &r) {
            notices << r.caption;
            if (r.checkBoxValue)
                *r.checkBoxValue = true; // "Do not display this message in the future"
            return int(QuillonTools::mrOk);
        });
    }
    void TearDown() override { QuillonTools::SetMessagePresenter(previous); }
    QString file(const char *name, const QByteArray &text)
    {
        const QString path = dir.filePath(QLatin1String(name));
        testsupport::writeFile(path, text);
        return path;
    }
    bool settled() { return QTest::qWaitFor([&] { return !opening.Busy(); }, 20000); }

    QTemporaryDir dir;
    TPreferences prefs;
    QWidget window;
    TMemoListBox_2 list{&window};
    ListHost host{list};
    ArticleOpening opening{prefs, host, &window};
    QStringList notices;
    QuillonTools::MessagePresenter previous;
};

} // namespace

// Files become articles, from the last named, so that the first ends on top, and the opening's
// end names the last one made; a file that cannot be read is reported and ends that opening;
// files asked for while an opening runs wait their turn and keep their wish to be read.
TEST_F(ArticleOpeningTest, FilesBecomeArticlesAndLaterOnesWait)
{
    QSignalSpy ended(&opening, &ArticleOpening::openingEnded);
    const QString one = file("one.txt", "The first text."), two = file("two.txt", "The second text.");
    opening.Open({dir.filePath(QStringLiteral("missing.txt")), one, two}, false);
    EXPECT_TRUE(opening.Busy());
    opening.OpenArgumentFiles({file("three.txt", "The third text.")}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 2; }, 20000));
    ASSERT_TRUE(settled());

    QStringList texts;
    for (const TMemoEntry *e : list.Entries())
        texts << e->Text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("The second text."), QStringLiteral("The first text."),
                                  QStringLiteral("The third text.")}));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].startsWith(QStringLiteral("File Open Exception: "))) << host.errors[0].toStdString();
    EXPECT_EQ(host.saves, 2);

    const auto first = ended.at(0), second = ended.at(1);
    EXPECT_EQ(first.at(0).value<TMemoEntry *>()->Text(), QStringLiteral("The first text."));
    EXPECT_FALSE(first.at(1).toBool());
    EXPECT_FALSE(first.at(2).toBool()) << "not asked to be read";
    EXPECT_EQ(second.at(0).value<TMemoEntry *>()->Text(), QStringLiteral("The third text."));
    EXPECT_TRUE(second.at(2).toBool()) << "the waiting files keep their wish to be read";
}

// A text above the article limit is spoken from its file: the article refers to it and stays
// read-only; the notice about it is shown until the user turns it off.
TEST_F(ArticleOpeningTest, ALargeTextIsSpokenFromItsFile)
{
    prefs.Switches.MaxArticleSize = 100;
    prefs.SetShowExternalFileDialog(true);
    const QString large = file("large.txt", QByteArray("A sentence of the large text. ").repeated(20));
    opening.Open({large}, false);
    ASSERT_TRUE(settled());
    ASSERT_EQ(list.Count(), 1);
    const TMemoEntry *e = list.Entry(0);
    EXPECT_EQ(e->ExternalFileName, large);
    EXPECT_TRUE(e->ReadOnly);
    EXPECT_EQ(notices, QStringList{QStringLiteral("External File Information")});
    EXPECT_FALSE(prefs.ShowExternalFileDialog());

    opening.Open({file("large2.txt", QByteArray("Another large text. ").repeated(20))}, false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(notices.size(), 1) << "turned off";
}
