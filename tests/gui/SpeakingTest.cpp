#include "SpeakingFixture.h"

#include "app/ReaderUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class SpeakingTest : public SpeakingFixture {};

QString probe(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=codec_name,sample_rate,channels"), QStringLiteral("-of"),
                                        QStringLiteral("csv=p=0"), file});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST_F(SpeakingTest, TheHighlightFollowsEveryWordToTheLast)
{
    const QString text = QStringLiteral("The river runs past the mill.\n\nChildren wave from the bridge, "
                                        "and the baker opens early.\n\nEvening comes slowly over the hills.");
    TMemoEntry *e = article(text);
    QList<int> starts;
    QStringList words;
    QObject::connect(e->Editor(), &QPlainTextEdit::selectionChanged, e, [&] {
        if (form->State == TAppState::stPlay && e->Editor()->SelLength() > 0) {
            starts << e->Editor()->SelStart();
            words << e->Editor()->SelText();
        }
    });
    form->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay, 10000));
    EXPECT_TRUE(e->Locked);
    ASSERT_TRUE(waitFor(stIdle, 60000));
    EXPECT_FALSE(e->Locked);

    QList<int> expected;
    QStringList expectedWords;
    for (auto it = QRegularExpression(QStringLiteral("\\S+")).globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        expected << int(m.capturedStart());
        expectedWords << m.captured();
    }
    // Every highlight is a word of the article at its own offset, in order,
    // from the first word to the last. (The engine may voice a short word
    // together with its neighbour, "from the", and report them once.)
    ASSERT_FALSE(starts.isEmpty());
    EXPECT_EQ(starts.first(), 0);
    EXPECT_EQ(starts.last(), expected.last());
    EXPECT_EQ(words.last(), QStringLiteral("hills."));
    for (int i = 0; i < starts.size(); ++i) {
        const qsizetype k = expected.indexOf(starts[i]);
        ASSERT_GE(k, 0) << "highlight at " << starts[i] << " is not the start of a word";
        EXPECT_EQ(words[i], expectedWords[k]);
        if (i > 0) {
            EXPECT_GT(starts[i], starts[i - 1]);
        }
    }
    EXPECT_GE(starts.size(), expected.size() * 9 / 10);
    EXPECT_EQ(form->StatusPanel0->text(), QStringLiteral("1 article"));
}

TEST_F(SpeakingTest, PauseResumeAndStopFromTheToolbarAndTheMenu)
{
    article(QStringLiteral("This is a long article. ").repeated(30));
    click("SpeakToolButton");
    ASSERT_TRUE(waitFor(stPlay, 10000));
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("PauseToolButton"))->isEnabled());
    EXPECT_FALSE(form->findChild<QToolButton *>(QStringLiteral("SpeakToolButton"))->isEnabled());
    click("PauseToolButton");
    EXPECT_EQ(form->State, stPause);
    EXPECT_EQ(form->findChild<QToolButton *>(QStringLiteral("PauseToolButton"))->text(), QStringLiteral("Resume"));
    form->action(QStringLiteral("Pause1"))->trigger(); // resume from the menu
    EXPECT_EQ(form->State, stPlay);
    EXPECT_EQ(form->action(QStringLiteral("Pause1"))->text(), QStringLiteral("&Pause"));
    form->action(QStringLiteral("Stop1"))->trigger();
    EXPECT_EQ(form->State, stIdle);
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("SpeakToolButton"))->isEnabled());
    EXPECT_FALSE(form->MemoList()->CurrentEntry->Locked);
    // Speaking again after a stop works.
    click("SpeakToolButton");
    ASSERT_TRUE(waitFor(stPlay, 10000));
    click("StopToolButton");
    EXPECT_EQ(form->State, stIdle);
}

TEST_F(SpeakingTest, ArticlesInARowForwardAndInReverse)
{
    TMemoEntry *first = article(QStringLiteral("First one."));
    TMemoEntry *second = article(QStringLiteral("Second one."));
    ASSERT_EQ(form->MemoList()->Count(), 2);
    QList<TMemoEntry *> order;
    auto record = [&] {
        if (form->State == stPlay && (order.isEmpty() || order.last() != form->SpokenArticle()))
            order << form->SpokenArticle();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, record);
    poll.start(5);
    form->PlayAllBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2 && form->State == stIdle; }, 60000));
    EXPECT_EQ(order, (QList<TMemoEntry *>{first, second}));
    order.clear();
    form->mnuReverseOrderClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2 && form->State == stIdle; }, 60000));
    EXPECT_EQ(order, (QList<TMemoEntry *>{second, first}));
}

TEST_F(SpeakingTest, ArticlesToMp3FilesWithTagsAndTheOverwritePrompt)
{
    QTemporaryDir out;
    TPreferences *prefs = form->Preferences();
    toFiles(out.path(), 1, QStringLiteral("64 kbps   22.05 kHz   Stereo"));
    TMemoEntry *e = article(QStringLiteral("Evening news from the valley."));
    e->Title = QStringLiteral("../Evening news");

    // One article: the name stays inside the output folder.
    form->findChild<QPushButton *>(QStringLiteral("ReadToFileButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 60000));
    const QString file = out.filePath(QStringLiteral("__Evening news.mp3"));
    ASSERT_TRUE(QFile::exists(file)) << QDir(out.path()).entryList(QDir::Files).join(u',').toStdString();
    EXPECT_EQ(probe(file), QStringLiteral("mp3,22050,2"));
    QProcess tags;
    tags.start(QStringLiteral("id3v2"), {QStringLiteral("-l"), file});
    tags.waitForFinished();
    EXPECT_TRUE(tags.readAllStandardOutput().contains("Artist: Lectavox: English (America)"));
    EXPECT_FALSE(e->Locked);
    EXPECT_FALSE(e->ReadOnly);

    // Again: the overwrite prompt; Cancel renders nothing and keeps the file.
    const QDateTime before = QFileInfo(file).lastModified();
    answer = QuillonTools::mrCancel;
    form->ReadToFileButtonClick();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QStringLiteral("already exists.  Do you want to overwrite the file ?")));
    EXPECT_EQ(form->State, stIdle);
    EXPECT_EQ(QFileInfo(file).lastModified(), before);

    // All articles, one file each.
    answer = QuillonTools::mrYes;
    prefs->SetOUT_FileDest(1);
    TMemoEntry *second = article(QStringLiteral("A second story."));
    second->Title = QStringLiteral("Second story");
    form->PlayFileBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive() &&
                                             QFile::exists(out.filePath(QStringLiteral("Second story.mp3"))); },
                                90000));
    EXPECT_EQ(probe(out.filePath(QStringLiteral("Second story.mp3"))), QStringLiteral("mp3,22050,2"));
    EXPECT_EQ(probe(file), QStringLiteral("mp3,22050,2"));
    // Nothing but the results in the output folder.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(SpeakingTest, AllArticlesIntoOneWaveFile)
{
    QTemporaryDir out;
    toFiles(out.path(), 0, QStringLiteral("Default for voice"));
    article(QStringLiteral("The first article is short."))->Title = QStringLiteral("Collection");
    article(QStringLiteral("The second article follows it in the same file, and it is longer than the first."))->Title =
        QStringLiteral("Other");
    form->PlayFileBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 90000));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("Collection.wav")});
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                        QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                                        out.filePath(QStringLiteral("Collection.wav"))});
    p.waitForFinished(20000);
    // Both articles are in it: far longer than the first alone (about 2 s).
    EXPECT_GT(p.readAllStandardOutput().trimmed().toDouble(), 5.0);
}

TEST_F(SpeakingTest, AFullDiskEndsTheRunWithItsMessageAndNoPartialFile)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small"));
    // Below the 10 MB of free space a file run needs.
    if (!testsupport::mountSmallDisk(small, "8m"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    toFiles(small, 0, QStringLiteral("Default for voice"));
    article(QStringLiteral("A long article fills the small disk before it ends. ").repeated(40))->Title = QStringLiteral("Long");
    form->ReadToFileButtonClick();
    const bool ended = QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 90000);
    const QStringList left = QDir(small).entryList(QDir::Files | QDir::Hidden);
    testsupport::unmountSmallDisk(small);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(LXConstants::DiskFullText())) << shown.last().toStdString();
    EXPECT_FALSE(form->MemoList()->CurrentEntry->Locked);
}

TEST_F(SpeakingTest, SkipGoesToTheNextArticleWhileSpeaking)
{
    TMemoEntry *first = article(QStringLiteral("The first article goes on for a while. ").repeated(20));
    TMemoEntry *second = article(QStringLiteral("The second one is short."));
    form->PlayAllBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay && form->SpokenArticle() == first; }, 10000));
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("SkipToolButton"))->isEnabled());
    click("SkipToolButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->SpokenArticle() == second && form->State == stPlay; }, 10000));
    EXPECT_FALSE(first->Locked);
    form->action(QStringLiteral("Stop1"))->trigger();
    EXPECT_EQ(form->State, stIdle);
}

TEST_F(SpeakingTest, APauseBetweenArticlesWaitsForResume)
{
    form->Preferences()->Switches.PauseBetweenArticles = true;
    TMemoEntry *first = article(QStringLiteral("First."));
    TMemoEntry *second = article(QStringLiteral("Second."));
    form->PlayAllBtnClick();
    // After the first article the run waits, paused, at its end.
    ASSERT_TRUE(waitFor(stSimPause, 30000));
    EXPECT_EQ(form->SpokenArticle(), first);
    EXPECT_EQ(form->findChild<QToolButton *>(QStringLiteral("PauseToolButton"))->text(), QStringLiteral("Resume"));
    click("PauseToolButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->SpokenArticle() == second; }, 10000));
    // The second article ends with the same pause; Stop ends the run.
    ASSERT_TRUE(waitFor(stSimPause, 30000));
    click("StopToolButton");
    EXPECT_EQ(form->State, stIdle);
}

TEST_F(SpeakingTest, ASpeedChangeWhileSpeakingGoesOnFromTheSpokenWord)
{
    const QString text = QStringLiteral("One two three four five six seven eight nine ten. ").repeated(12);
    TMemoEntry *e = article(text);
    QList<int> starts;
    QObject::connect(e->Editor(), &QPlainTextEdit::selectionChanged, e, [&] {
        if (form->State == stPlay && e->Editor()->SelLength() > 0)
            starts << e->Editor()->SelStart();
    });
    form->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts.size() >= 6; }, 20000));
    auto *speed = form->findChild<QSlider *>(QStringLiteral("SpeedTrackBar"));
    const QString log = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/QuillonTech/Lectavox/LectavoxMP3.dbg");
    auto runsStarted = [&] { return testsupport::readFile(log).count("Entered PlayMemoEntry"); };
    const qsizetype runs = runsStarted();
    const int before = starts.size();
    speed->setValue(speed->value() + 2);
    // Within a few seconds the speech starts again where it was, not from the top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts.size() >= before + 4; }, 20000));
    EXPECT_EQ(runsStarted(), runs + 1); // the run was started again, once
    const int restartedAt = form->LastPosition;
    EXPECT_EQ(form->State, stPlay);
    EXPECT_GT(restartedAt, 0);
    for (qsizetype i = before; i < starts.size(); ++i)
        EXPECT_GT(starts[i], 20) << "speech went back to the start";
    EXPECT_EQ(form->CurrentVoice->Speed, speed->value());
    form->StopBtnClick();
}

TEST_F(SpeakingTest, SkippingByParagraphInsideTheSpokenArticle)
{
    const QString text = QStringLiteral("First paragraph is here and it is long enough to be skipped over.\n\n"
                                        "Second paragraph starts the middle part.\n\n"
                                        "Third paragraph ends it.");
    TMemoEntry *e = article(text);
    QList<int> starts;
    QObject::connect(e->Editor(), &QPlainTextEdit::selectionChanged, e, [&] {
        if (form->State == stPlay && e->Editor()->SelLength() > 0)
            starts << e->Editor()->SelStart();
    });
    form->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 10000));
    EXPECT_TRUE(form->action(QStringLiteral("SkipLineMItm"))->isEnabled());
    const int second = int(text.indexOf(QStringLiteral("Second")));
    const int third = int(text.indexOf(QStringLiteral("Third")));
    starts.clear();
    form->SkipSpeakingForward(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 10000));
    EXPECT_EQ(starts.first(), second);
    starts.clear();
    form->SkipSpeakingForward(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 10000));
    EXPECT_EQ(starts.first(), third);
    // Back from the third paragraph goes to the start of the second.
    starts.clear();
    form->SkipSpeakingBack(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 10000));
    EXPECT_EQ(starts.first(), second);
    form->StopBtnClick();
    EXPECT_EQ(form->State, stIdle);
}
