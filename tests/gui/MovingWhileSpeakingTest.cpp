// Moving around while speaking: letter, word and line navigation, page
// breaks, titles heard when skipping, and skipping past the last article.

#include "SpeakingFixture.h"
#include "app/Reading.h"

#include "gui/StatusLine.h"
#include "platform/audio/WaveFileWriter.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace {

class MovingWhileSpeaking : public SpeakingFixture {
protected:
    // Runs a navigation item and waits until its unit has been read (or refused).
    void navigate(QAction *item)
    {
        item->trigger();
        ASSERT_TRUE(waitFor(stSimPause, 20000)) << item->objectName().toStdString();
    }
    QString selected() const { return form->MemoList()->CurrentEntry->Editor()->SelText(); }
};

TEST_F(MovingWhileSpeaking, LettersWordsAndLinesAreReadOneByOne)
{
    form->Preferences()->Switches.VOVNavigationsEnabled = true;
    const QString text = QStringLiteral("Hello, big world.\nNext line here\n\nLast line.");
    TMemoEntry *e = article(text);
    e->Editor()->SetSelStart(0);
    const qsizetype runs = logged("Entered PlayMemoEntry");

    navigate(form->actions.nextWord);
    EXPECT_EQ(selected(), QStringLiteral("big"));
    navigate(form->actions.nextWord);
    EXPECT_EQ(selected(), QStringLiteral("world."));
    navigate(form->actions.previousWord);
    EXPECT_EQ(selected(), QStringLiteral("big"));
    navigate(form->actions.nextLetter);
    EXPECT_EQ(selected(), QStringLiteral("i"));
    EXPECT_EQ(logged("Entered PlayMemoEntry"), runs + 4); // each unit was spoken

    // A punctuation mark is shown, not spoken.
    e->Editor()->SetSelStart(4);
    navigate(form->actions.nextLetter);
    EXPECT_EQ(selected(), QStringLiteral(","));
    EXPECT_EQ(logged("Entered PlayMemoEntry"), runs + 4);

    // Lines: the next non-blank line is read with its words highlighted.
    e->Editor()->SetSelStart(0);
    QList<int> *words = recordHighlights(e);
    navigate(form->actions.nextLine);
    ASSERT_FALSE(words->isEmpty());
    EXPECT_EQ(words->first(), text.indexOf(QStringLiteral("Next")));
    EXPECT_LT(words->last(), text.indexOf(QStringLiteral("Last")));
    words->clear();
    navigate(form->actions.nextLine); // over the blank line
    ASSERT_FALSE(words->isEmpty());
    EXPECT_EQ(words->first(), text.indexOf(QStringLiteral("Last")));
    // Nothing after the last line: the run stays paused where it is.
    const qsizetype before = logged("Entered PlayMemoEntry");
    navigate(form->actions.nextLine);
    EXPECT_EQ(logged("Entered PlayMemoEntry"), before);

    // Resume leaves navigation and reads on from the caret; Stop ends it all.
    click("StopToolButton");
    EXPECT_EQ(form->State, stIdle);
    EXPECT_FALSE(form->Speaking()->NavigationMode);
    EXPECT_FALSE(e->Locked);
}

TEST_F(MovingWhileSpeaking, PageBreaksAreFoundAndTheirNumbersHeard)
{
    TResellerSwitches &sw = form->Preferences()->Switches;
    sw.ArticlePageBreakString1 = QStringLiteral("[Page ");
    sw.ArticlePageBreakString2 = QStringLiteral("]");
    sw.SpeakPageBreaks = true;
    const QString text = QStringLiteral("Apples grow on the first page of this long story about an orchard.\n"
                                        "[Page 2]\n"
                                        "Bananas fill the second page.\n"
                                        "[Page 3]\n"
                                        "Cherries end it.");
    TMemoEntry *e = article(text);
    QList<int> *words = recordHighlights(e);
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !words->isEmpty(); }, 10000));

    // Forward by screen goes to the next page break and reads its number first.
    form->actions.skipForwardBy->menu()->actions()[1]->trigger(); // "By Screen"
    EXPECT_EQ(form->State, stPageBreak);
    EXPECT_EQ(form->StatusPanel0->text(), QStringLiteral("Reading Page Break ..."));
    ASSERT_TRUE(waitFor(stSimPause, 20000));
    words->clear();
    click("PauseToolButton"); // Resume: the page's text, not the break line
    ASSERT_TRUE(QTest::qWaitFor([&] { return !words->isEmpty(); }, 10000));
    EXPECT_EQ(words->first(), text.indexOf(QStringLiteral("Bananas")));

    // Back from the second page: before the first break lies page 1, the top.
    form->Speaking()->SkipSpeakingBack(0);
    ASSERT_TRUE(waitFor(stSimPause, 20000));
    words->clear();
    click("PauseToolButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !words->isEmpty(); }, 10000));
    EXPECT_EQ(words->first(), 0);

    // On to the last page, paused or not; its reading ends the run as reading the article would.
    form->Speaking()->SkipSpeakingForward(0);
    ASSERT_TRUE(waitFor(stSimPause, 20000));
    form->Speaking()->SkipSpeakingForward(0);
    ASSERT_TRUE(waitFor(stSimPause, 20000));
    words->clear();
    click("PauseToolButton");
    ASSERT_TRUE(waitFor(stIdle, 20000));
    ASSERT_FALSE(words->isEmpty());
    EXPECT_EQ(words->first(), text.indexOf(QStringLiteral("Cherries")));

    // Without the page numbers, back from the second page reads on at once from the top.
    sw.SpeakPageBreaks = false;
    e->Editor()->SetSelStart(int(text.indexOf(QStringLiteral("Bananas"))));
    form->Speaking()->ReadfromCursor1Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !words->isEmpty(); }, 10000));
    words->clear();
    form->Speaking()->SkipSpeakingBack(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !words->isEmpty(); }, 10000));
    EXPECT_EQ(words->first(), 0);
    EXPECT_EQ(form->State, stPlay);
    form->Speaking()->StopBtnClick();

    // Without a break after the caret nothing moves.
    e->Editor()->SetSelStart(int(text.indexOf(QStringLiteral("Cherries"))));
    form->Speaking()->ReadfromCursor1Click();
    ASSERT_TRUE(waitFor(stPlay, 10000));
    form->Speaking()->SkipSpeakingForward(0);
    EXPECT_EQ(form->State, stPlay);
    form->Speaking()->StopBtnClick();
}

TEST_F(MovingWhileSpeaking, SkippingReadsTheTitleFirstAndLoopsBackToTheStart)
{
    TMemoEntry *first = article(QStringLiteral("The first article is long enough to still be speaking when skipped. ").repeated(4));
    first->Title = QStringLiteral("Morning");
    TMemoEntry *second = article(QStringLiteral("Second article."));
    second->Title = QStringLiteral("Evening");
    form->Preferences()->Switches.SpeakArticleTitlesOnSkip = true;

    form->Speaking()->PlayAllBtnClick();
    ASSERT_TRUE(waitFor(stPlay, 10000));
    bool titleSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { titleSeen = titleSeen || form->State == stTitle; });
    poll.start(2);
    click("SkipToolButton");
    // The title is heard, then the run waits for Resume to read the article.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stSimPause; }, 20000));
    EXPECT_TRUE(titleSeen);
    EXPECT_EQ(form->SpokenArticle(), second);
    EXPECT_EQ(second->Editor()->SelStart(), 0);
    click("PauseToolButton");
    ASSERT_TRUE(waitFor(stPlay, 10000));
    EXPECT_EQ(form->SpokenArticle(), second);
    form->Speaking()->StopBtnClick();

    // Looping over all articles, Skip on the last one goes on with the first.
    form->Preferences()->Switches.SpeakArticleTitlesOnSkip = false;
    first->SetText(QStringLiteral("Short one."));
    second->SetText(QStringLiteral("The last article is long enough to still be speaking when skipped. ").repeated(4));
    form->Speaking()->mnuLoopAllClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay && form->SpokenArticle() == second; }, 20000));
    click("SkipToolButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay && form->SpokenArticle() == first; }, 20000));
    EXPECT_EQ(form->Speaking()->LoopMode, 2);
    form->Speaking()->StopBtnClick();
    EXPECT_EQ(form->State, stIdle);
}

TEST_F(MovingWhileSpeaking, SkipPastTheLastArticleSoundsOnlyWhenNotSpeaking)
{
    // The skip-failed sound: first a file, then a name of the desktop's sound theme.
    auto halfSecond = [](const QString &path) {
        audio::WaveFileWriter w;
        const std::vector<int16_t> silence(11025);
        return w.open(path, 1, 22050, 16) && w.write(silence.data(), silence.size() * 2) && w.close();
    };
    const QString file = testsupport::root() + QStringLiteral("/skip-failed.wav");
    ASSERT_TRUE(halfSecond(file));
    const QString theme = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/sounds/freedesktop/stereo");
    QDir().mkpath(theme);
    ASSERT_TRUE(halfSecond(theme + QStringLiteral("/bell.wav")));
    article(QStringLiteral("Only article, long enough to be speaking when Skip is pressed. ").repeated(3));
    for (const QString &sound : {file, QStringLiteral("bell")}) {
        form->Preferences()->Switches.Sounds[QStringLiteral("SoundSkipAheadFailed")] = sound;
        form->Speaking()->SkipForward(); // idle, on the last article
        EXPECT_TRUE(form->SoundPlaying()) << sound.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->SoundPlaying(); }, 5000));
    }
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay, 10000));
    form->Speaking()->SkipForward(); // speaking the last article: nothing happens
    EXPECT_FALSE(form->SoundPlaying());
    EXPECT_EQ(form->State, stPlay);
    form->Speaking()->StopBtnClick();
}

} // namespace
