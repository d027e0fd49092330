#include "SpeakingFixture.h"

#include "app/ReaderUnit.h"
#include "app/Reading.h"
#include "gui/StatusLine.h"
#include "platform/audio/WaveFileWriter.h"
#include "articles/ArticleListFile.h"
#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/Sapi5Unit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "audio/AudioFormats.h"
#include "text/SyncText.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/os/OsServices.h"
#include "gui/SavedFileNotice.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class SpeakingTest : public SpeakingFixture {};


} // namespace

TEST_F(SpeakingTest, TheHighlightFollowsEveryWordToTheLast)
{
    const QString text = QStringLiteral("The river runs past the mill.\n\nChildren wave from the bridge, "
                                        "and the baker plays MP3 files early.\n\nEvening comes slowly over the hills.");
    TMemoEntry *e = article(text);
    QList<int> starts;
    QStringList words;
    QObject guard; // the connection ends with this test's locals
    QObject::connect(e->Editor(), &QPlainTextEdit::selectionChanged, &guard, [&] {
        if (form->State == TAppState::stPlay && e->Editor()->SelLength() > 0 &&
            (starts.isEmpty() || starts.last() != e->Editor()->SelStart())) {
            starts << e->Editor()->SelStart();
            words << e->Editor()->SelText();
        }
    });
    form->Speaking()->ReadButtonClick();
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
    // A word of letters and digits, said in parts, is highlighted whole.
    EXPECT_TRUE(words.contains(QStringLiteral("MP3")));
    EXPECT_FALSE(words.contains(QStringLiteral("3")));
    EXPECT_EQ(form->StatusPanel0->text(), QStringLiteral("1 article"));
    // When the reading ends, no word stays highlighted; the caret is at the last one.
    EXPECT_EQ(e->Editor()->SelLength(), 0);
    EXPECT_EQ(e->Editor()->SelStart(), expected.last());
}

TEST_F(SpeakingTest, KeysPressedWhileReadingNeverChangeTheText)
{
    const QString typed = QStringLiteral("Keys pressed while this is read aloud must leave every word of it in place. ");
    TMemoEntry *e = article(typed.repeated(3).chopped(typed.size()));
    // An edit before the reading, and one undone: both Undo and Redo have something to do.
    e->Editor()->SetSelStart(e->TextLength());
    e->Editor()->SetSelText(typed);
    e->Editor()->SetSelStart(0); // apart from the first, so that it is an undo step of its own
    e->Editor()->SetSelText(QStringLiteral("Undone."));
    e->Editor()->Undo();
    const QString text = e->Text();
    ASSERT_TRUE(e->Editor()->CanUndo() && e->Editor()->CanRedo());
    ASSERT_EQ(text.count(typed.trimmed()), 3);
    const QString title = e->Title;
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->Editor()->SelLength() > 0; }, 10000)); // a word is highlighted
    e->Editor()->setFocus();
    QTest::keyClick(e->Editor(), Qt::Key_Space);
    QTest::keyClick(e->Editor(), Qt::Key_Tab);
    QTest::keyClicks(e->Editor(), QStringLiteral("xyz"));
    QTest::keyClick(e->Editor(), Qt::Key_Backspace);
    QTest::keyClick(e->Editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->Text(), text);
    // Nor Undo and Redo from the menu, nor typing over the title.
    // (The Edit menu's items are made current as it opens.)
    QMenu *editMenu = nullptr;
    for (QMenu *m : form->findChildren<QMenu *>())
        if (m->actions().contains(form->actions.undo))
            editMenu = m;
    ASSERT_NE(editMenu, nullptr);
    Q_EMIT editMenu->aboutToShow();
    EXPECT_FALSE(form->actions.undo->isEnabled());
    form->actions.undo->trigger();
    e->Editor()->Undo();
    EXPECT_EQ(e->Text(), text);
    form->actions.redo->trigger();
    e->Editor()->Redo();
    EXPECT_EQ(e->Text(), text);
    auto *titleEdit = form->findChild<QLineEdit *>(QStringLiteral("TitleEdit"));
    titleEdit->setFocus();
    titleEdit->selectAll();
    QTest::keyClicks(titleEdit, QStringLiteral("Typed over"));
    EXPECT_EQ(titleEdit->text(), title);
    EXPECT_EQ(e->Title, title);
    form->Speaking()->StopBtnClick();
    ASSERT_TRUE(waitFor(stIdle, 10000));
    // Editable again once the reading ends.
    EXPECT_FALSE(e->Editor()->isReadOnly());
    e->Editor()->setFocus();
    e->Editor()->SetSelStart(0);
    QTest::keyClicks(e->Editor(), QStringLiteral("New "));
    EXPECT_EQ(e->Text(), QStringLiteral("New ") + text);
    titleEdit->setFocus();
    titleEdit->selectAll();
    QTest::keyClicks(titleEdit, QStringLiteral("Renamed"));
    EXPECT_EQ(e->Title, QStringLiteral("Renamed"));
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
    form->actions.pause->trigger(); // resume from the menu
    EXPECT_EQ(form->State, stPlay);
    EXPECT_EQ(form->actions.pause->text(), QStringLiteral("&Pause"));
    form->actions.stop->trigger();
    EXPECT_EQ(form->State, stIdle);
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("SpeakToolButton"))->isEnabled());
    EXPECT_FALSE(form->MemoList()->CurrentEntry->Locked);
    // Speaking again after a stop works; the small toolbar of the hidden window stops it too.
    click("SpeakToolButton");
    ASSERT_TRUE(waitFor(stPlay, 10000));
    QToolButton *floatingStop = nullptr;
    for (QToolButton *b : form->FloatingToolbar->findChildren<QToolButton *>())
        if (b->text() == QLatin1String("Stop"))
            floatingStop = b;
    ASSERT_TRUE(floatingStop && floatingStop->isEnabled());
    floatingStop->click();
    EXPECT_EQ(form->State, stIdle);
    EXPECT_FALSE(floatingStop->isEnabled());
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
    form->Speaking()->PlayAllBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2 && form->State == stIdle; }, 60000));
    EXPECT_EQ(order, (QList<TMemoEntry *>{first, second}));
    order.clear();
    form->Speaking()->mnuReverseOrderClick();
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

    // One article: the name stays inside the output folder; the status line shows the encoding.
    QStringList statuses;
    auto record = [&] {
        if (statuses.isEmpty() || statuses.last() != form->StatusPanel0->text())
            statuses << form->StatusPanel0->text();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, record);
    poll.start(1);
    QObject::connect(form->ProgressGauge, &QProgressBar::valueChanged, &poll, record);
    form->findChild<QPushButton *>(QStringLiteral("ReadToFileButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 60000));
    poll.stop();
    EXPECT_TRUE(statuses.contains(QStringLiteral("Converting to MP3 format: __Evening news.mp3"))) << statuses.join(u'|').toStdString();
    const QString file = out.filePath(QStringLiteral("__Evening news.mp3"));
    ASSERT_TRUE(QFile::exists(file)) << QDir(out.path()).entryList(QDir::Files).join(u',').toStdString();
    EXPECT_EQ(testsupport::probe(file), QStringLiteral("mp3,22050,2"));
    QProcess tags;
    tags.start(QStringLiteral("id3v2"), {QStringLiteral("-l"), file});
    tags.waitForFinished();
    EXPECT_TRUE(tags.readAllStandardOutput().contains("Artist: Lectavox: English (America)"));
    EXPECT_FALSE(e->Locked);
    EXPECT_FALSE(e->ReadOnly);

    // Again: the overwrite prompt; Cancel renders nothing and keeps the file.
    const QDateTime before = QFileInfo(file).lastModified();
    answer = QuillonTools::mrCancel;
    form->Speaking()->ReadToFileButtonClick();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QStringLiteral("already exists.  Do you want to overwrite the file ?")));
    EXPECT_EQ(form->State, stIdle);
    EXPECT_EQ(QFileInfo(file).lastModified(), before);

    // All articles, one file each; at 16 kbps mono the files are written at 16 kHz.
    answer = QuillonTools::mrYes;
    prefs->SetOUT_FileDest(1);
    prefs->SetAudioQuality(QStringLiteral("16 kbps   11.02 kHz   Mono"));
    TMemoEntry *second = article(QStringLiteral("A second story."));
    second->Title = QStringLiteral("Second story");
    form->Speaking()->PlayFileBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive() &&
                                             QFile::exists(out.filePath(QStringLiteral("Second story.mp3"))); },
                                90000));
    EXPECT_EQ(testsupport::probe(out.filePath(QStringLiteral("Second story.mp3"))), QStringLiteral("mp3,16000,1"));
    EXPECT_EQ(testsupport::probe(file), QStringLiteral("mp3,16000,1"));
    // Nothing but the results in the output folder.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(SpeakingTest, WithTheDefaultSettingsFilesLandInTheMusicFolderWithTheUsersMode)
{
    // No music folder in this profile yet: the first file run makes ~/Music.
    TPreferences *prefs = form->Preferences();
    const QString files = qEnvironmentVariable("HOME") + QStringLiteral("/Music");
    EXPECT_EQ(prefs->OUT_Directory(), files);
    EXPECT_FALSE(QFileInfo::exists(files));
    prefs->SetShowOutputDirectoryConfirmation(false);
    struct Umask {
        mode_t previous = ::umask(027);
        ~Umask() { ::umask(previous); } // also when an assertion ends the test early
    } umask027;
    TMemoEntry *e = article(QStringLiteral("Saved in the default folder."));
    const struct {
        int format;
        const char *quality, *name;
    } runs[] = {{0, "Default for voice", "Wave.wav"}, {1, "64 kbps   22.05 kHz   Stereo", "Mp3.mp3"},
                {2, "32 kbps   22.05 kHz   Mono", "Wma.wma"}};
    for (const auto &r : runs) {
        prefs->SetOUT_FileFormat(r.format);
        prefs->SetAudioQuality(QLatin1String(r.quality));
        e->Title = QFileInfo(QLatin1String(r.name)).completeBaseName();
        form->Speaking()->ReadToFileButtonClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 60000));
        const QString path = files + u'/' + QLatin1String(r.name);
        ASSERT_TRUE(QFile::exists(path)) << r.name << " " << shown.join(u'|').toStdString();
        // The user's own file: readable by the group as the umask says, not a private work file.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << r.name;
        // The status bar says where it went and offers the folder.
        EXPECT_TRUE(form->SavedNotice->isVisible());
        EXPECT_EQ(form->SavedNotice->Text(), QStringLiteral("Saved %1 in %2").arg(QLatin1String(r.name), files));
        EXPECT_EQ(form->SavedNotice->Folder(), files);
    }
}

TEST_F(SpeakingTest, AnExitDuringTheConversionCancelsItAndLeavesNothing)
{
    QTemporaryDir out;
    toFiles(out.path(), 1, QStringLiteral("64 kbps   44.10 kHz   Stereo")); // resampled and encoded as it renders
    TMemoEntry *e = article(QStringLiteral("A long article that takes a while to convert. ").repeated(150));
    e->Title = QStringLiteral("Long");
    // The exit arrives as a timer would bring it, while the encoder is writing the file.
    bool asked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QStringList writing = QDir(out.path()).entryList({QStringLiteral(".Long.mp3*")}, QDir::Files | QDir::Hidden);
        if (!asked && form->State == stPlay && !writing.isEmpty() && QFileInfo(out.filePath(writing[0])).size() > 0) {
            asked = true;
            form->ExitLectavoxClick();
        }
    });
    poll.start(1);
    form->Speaking()->ReadToFileButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ShuttingDown; }, 120000));
    poll.stop();
    EXPECT_TRUE(asked);
    // No result and no partial encoding anywhere.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(os::tempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    form.reset();
}

// A voice that renders a wave first (Flite) has it converted after the reading, off the window's
// thread: the window shows the conversion, and an exit meanwhile cancels it and closes once it
// has ended, with no result and no work file left.
TEST_F(SpeakingTest, AnExitDuringTheConversionOfARenderedWaveWaitsForItsEnd)
{
    QTemporaryDir out;
    toFiles(out.path(), 1, QStringLiteral("64 kbps   44.10 kHz   Stereo"));
    form->Preferences()->SetTTS_WaveConvRate(150 * 256);
    TMemoEntry *e = article(QStringLiteral("A long article that takes a while to convert. ").repeated(60));
    e->Title = QStringLiteral("Rendered");
    e->VoiceName = QStringLiteral("Flite Slt");
    bool asked = false;
    TAppState seen = stIdle;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!asked && (form->State == stMP3Prep || form->State == stMP3)) {
            asked = true;
            seen = form->State;
            form->ExitLectavoxClick();
            // The exit waits for the conversion, which it has cancelled.
            EXPECT_FALSE(form->ShuttingDown);
        }
    });
    poll.start(1);
    form->Speaking()->ReadToFileButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ShuttingDown; }, 120000));
    poll.stop();
    EXPECT_TRUE(asked) << "the window was never seen converting";
    EXPECT_NE(seen, stIdle);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(out.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    EXPECT_TRUE(QDir(os::tempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    form.reset();
}

// MP3 and WMA are encoded as they are rendered: a text whose wave would pass the wave
// file's size limit (made small for the test) converts, while a WAV of it still stops at
// the limit with its message.
TEST_F(SpeakingTest, EncodedFilesHaveNoWaveSizeLimit)
{
    struct RestoreLimits {
        ~RestoreLimits()
        {
            TSapi5::FileDataLimitForTest = 0;
            TSapi5::WaveSizeLimit = 2000000000LL;
        }
    } restore;
    TSapi5::FileDataLimitForTest = 200000; // about 4.5 s of the engine's wave
    TSapi5::WaveSizeLimit = 100000;
    QTemporaryDir out;
    TMemoEntry *e = article(QStringLiteral("A text that speaks for longer than the small limit allows a wave file. ").repeated(6));
    e->Title = QStringLiteral("Long");
    const struct {
        int format;
        const char *quality, *file, *probe;
    } cases[] = {{1, "32 kbps   22.05 kHz   Mono", "Long.mp3", "mp3,22050,1"},
                 {2, "48 kbps   32.00 kHz   Stereo", "Long.wma", "wmav2,32000,2"}};
    for (const auto &c : cases) {
        toFiles(out.path(), c.format, QLatin1String(c.quality));
        shown.clear();
        form->Speaking()->ReadToFileButtonClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 90000));
        EXPECT_TRUE(shown.isEmpty()) << c.file << ": " << shown.join(u'|').toStdString();
        const QString file = out.filePath(QLatin1String(c.file));
        EXPECT_EQ(testsupport::probe(file), QLatin1String(c.probe));
        EXPECT_GT(testsupport::probe(file, "format=duration").toDouble(), 20.0) << c.file;
    }
    toFiles(out.path(), 0, QStringLiteral("Default for voice"));
    shown.clear();
    form->Speaking()->ReadToFileButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 90000));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(LXConstants::FileSizeExceededText())) << shown.last().toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Long.mp3"), QStringLiteral("Long.wma")}));
}

TEST_F(SpeakingTest, AllArticlesIntoOneWaveFile)
{
    QTemporaryDir out;
    toFiles(out.path(), 0, QStringLiteral("Default for voice"));
    article(QStringLiteral("The first article is short."))->Title = QStringLiteral("Collection");
    article(QStringLiteral("The second article follows it in the same file, and it is longer than the first."))->Title =
        QStringLiteral("Other");
    form->Speaking()->PlayFileBtnClick();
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

TEST_F(SpeakingTest, AFliteVoiceReadsAnArticleWithTheHighlightWordByWord)
{
    // The voices of both engines are in the voice box.
    EXPECT_GE(form->VoiceComboBox->findText(QStringLiteral("Flite Slt")), 0);
    EXPECT_GE(form->VoiceComboBox->findText(QStringLiteral("English (America)")), 0);
    const QString text = QStringLiteral("The river runs past the mill.\n\nChildren wave from the bridge at noon.");
    TMemoEntry *e = article(text);
    e->VoiceName = QStringLiteral("Flite Slt");
    form->DisplayArticleHandler(e);
    QList<int> *starts = recordHighlights(e);
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay, 10000));
    ASSERT_TRUE(waitFor(stIdle, 60000));
    QList<int> expected;
    for (auto it = QRegularExpression(QStringLiteral("\\S+")).globalMatch(text); it.hasNext();)
        expected << int(it.next().capturedStart());
    QList<int> distinct;
    for (int s : *starts)
        if (distinct.isEmpty() || distinct.last() != s)
            distinct << s;
    // Flite reports every word: each is highlighted at its own place, in order.
    EXPECT_EQ(distinct, expected);
    EXPECT_EQ(e->VoiceName, QStringLiteral("Flite Slt"));
}

// An exit that cannot save the list says so and lets the user stay; the end of a session
// cannot ask, so the list is kept in the temporary folder, and the next start brings it back.
TEST_F(SpeakingTest, AnExitThatCannotSaveTheListLosesNothing)
{
    const QString data = QDir::cleanPath(UtilsClass::GetDataFolder());
    const QString keptCopy = ArticleListFile::KeptPlaces(form->ExportFileName).value(0);
    ASSERT_FALSE(keptCopy.isEmpty());
    ASSERT_TRUE(form->MemoList()->ExportList(form->ExportFileName));
    if (!testsupport::mountSmallDisk(data, "64k"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    {
        QFile fill(data + QStringLiteral("/fill"));
        EXPECT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (fill.write(QByteArray(4096, 'x')) > 0) {
        }
    }
    const QString added = QStringLiteral("Added while the data folder is full.");
    article(added);

    answer = QuillonTools::mrNo; // stay
    form->ExitLectavoxClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->State, stShutdown);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("The article list cannot be saved: No space left on device")))
        << shown.last().toStdString();

    const qsizetype questions = shown.size();
    form->SessionEnding = true;
    form->ExitLectavoxClick();
    EXPECT_EQ(shown.size(), questions) << "the end of a session asked";
    EXPECT_TRUE(QFile::exists(keptCopy));
    form.reset();
    testsupport::unmountSmallDisk(data);

    SpeakingFixture::SetUp();
    QStringList texts;
    for (TMemoEntry *e : form->MemoList()->Entries())
        texts << e->Text();
    EXPECT_TRUE(texts.contains(added)) << texts.join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(keptCopy)) << "the kept copy stays once the list is back in its folder";
    QStringList stored;
    for (const ArticleListFile::StoredArticle &a : ArticleListFile::Read(form->ExportFileName).articles)
        stored << a.text;
    EXPECT_TRUE(stored.contains(added)) << stored.join(u'|').toStdString();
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
    form->Speaking()->ReadToFileButtonClick();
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
    form->Speaking()->PlayAllBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay && form->SpokenArticle() == first; }, 10000));
    EXPECT_TRUE(form->findChild<QToolButton *>(QStringLiteral("SkipToolButton"))->isEnabled());
    click("SkipToolButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->SpokenArticle() == second && form->State == stPlay; }, 10000));
    EXPECT_FALSE(first->Locked);
    form->actions.stop->trigger();
    EXPECT_EQ(form->State, stIdle);
}

TEST_F(SpeakingTest, APauseBetweenArticlesWaitsForResume)
{
    form->Preferences()->Switches.PauseBetweenArticles = true;
    TMemoEntry *first = article(QStringLiteral("First."));
    TMemoEntry *second = article(QStringLiteral("Second."));
    form->Speaking()->PlayAllBtnClick();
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
    QList<int> &starts = *recordHighlights(e);
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts.size() >= 6; }, 20000));
    auto *speed = form->findChild<QSlider *>(QStringLiteral("SpeedTrackBar"));
    auto runsStarted = [] { return logged("Entered PlayMemoEntry"); };
    const qsizetype runs = runsStarted();
    const int before = starts.size();
    speed->setValue(speed->value() + 2);
    // Within a few seconds the speech starts again where it was, not from the top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts.size() >= before + 4; }, 20000));
    EXPECT_EQ(runsStarted(), runs + 1); // the run was started again, once
    const int restartedAt = form->Speaking()->LastPosition;
    EXPECT_EQ(form->State, stPlay);
    EXPECT_GT(restartedAt, 0);
    for (qsizetype i = before; i < starts.size(); ++i)
        EXPECT_GT(starts[i], 20) << "speech went back to the start";
    EXPECT_EQ(form->CurrentVoice->Speed, speed->value());
    form->Speaking()->StopBtnClick();
}

TEST_F(SpeakingTest, SkippingByParagraphInsideTheSpokenArticle)
{
    const QString text = QStringLiteral("First paragraph is here and it is long enough to be skipped over.\n\n"
                                        "Second paragraph starts the middle part.\n\n"
                                        "Third paragraph ends it.");
    TMemoEntry *e = article(text);
    QList<int> &starts = *recordHighlights(e);
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 10000));
    EXPECT_TRUE(form->actions.skipForwardBy->isEnabled());
    const int second = int(text.indexOf(QStringLiteral("Second")));
    const int third = int(text.indexOf(QStringLiteral("Third")));
    starts.clear();
    form->Speaking()->SkipSpeakingForward(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 10000));
    EXPECT_EQ(starts.first(), second);
    starts.clear();
    form->Speaking()->SkipSpeakingForward(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 10000));
    EXPECT_EQ(starts.first(), third);
    // Back from the third paragraph goes to the start of the second.
    starts.clear();
    form->Speaking()->SkipSpeakingBack(-1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 10000));
    EXPECT_EQ(starts.first(), second);
    form->Speaking()->StopBtnClick();
    EXPECT_EQ(form->State, stIdle);
}

TEST_F(SpeakingTest, AVoiceWithoutPausesWarnsUntilTheWarningIsTurnedOff)
{
    TVoiceEntry *voice = form->SpeechController()->Voices->FindVoiceExact(QStringLiteral("English (America)"));
    ASSERT_TRUE(voice && voice->Engine);
    voice->Engine->SupportsPauses = false; // as engines that ignore pause tags report themselves
    QStringList windows;
    auto watch = [&] {
        whenShown("PauseSupportForm", [&](QDialog *d) {
            windows << d->windowTitle();
            d->findChild<QCheckBox *>(QStringLiteral("DisableCheckBox"))->click();
            d->findChild<QPushButton *>(QStringLiteral("ContinueButton"))->click();
        });
    };
    // No pauses asked for: no warning.
    article(QStringLiteral("Plain words only."));
    watch();
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stIdle, 20000));
    EXPECT_TRUE(windows.isEmpty());
    // A pause tag: the warning, then the article is read all the same.
    article(QStringLiteral("Wait {{Pause=1}} here."));
    form->Speaking()->ReadButtonClick();
    EXPECT_EQ(windows, QStringList{QStringLiteral("Automatic Pauses Not Supported")});
    EXPECT_NE(form->State, stIdle);
    ASSERT_TRUE(waitFor(stIdle, 20000));
    EXPECT_FALSE(form->Preferences()->ShowATTPauseBugWarning());
    // Turned off: speaking starts without it.
    watch();
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stIdle, 20000));
    EXPECT_EQ(windows.size(), 1);
    voice->Engine->SupportsPauses = true;
}

TEST_F(SpeakingTest, LongTextsAreReadAsAStreamAndSelectionsNever)
{
    form->Preferences()->Switches.MaxBufferSize = 5120;
    QString text;
    for (int i = 0; text.size() < 10000; ++i)
        text += QStringLiteral("Sentence number %1 goes here. ").arg(i);
    TMemoEntry *e = article(text);
    QList<int> *words = recordHighlights(e);
    struct Case {
        const char *what;
        int caret, selection;
        bool streamed;
    } cases[] = {{"whole article", 0, -1, true},
                 {"from a cursor with 8000 characters after it", int(text.indexOf(QStringLiteral("Sentence"), text.size() - 8000)), -1, true},
                 {"from a cursor with 3000 characters after it", int(text.indexOf(QStringLiteral("Sentence"), text.size() - 3000)), -1, false},
                 {"a selection of 6000 characters", int(text.indexOf(QStringLiteral("Sentence"), 1000)), 6000, false}};
    for (const Case &c : cases) {
        const qsizetype streams = logged("Entered TSpeechAPI PlayStream");
        words->clear();
        if (c.selection > 0) {
            e->Editor()->Select(c.caret, c.selection);
            form->Speaking()->mnuReadSelectedTextClick();
        } else {
            e->Editor()->SetSelStart(c.caret);
            c.caret == 0 ? form->Speaking()->ReadButtonClick() : form->Speaking()->ReadfromCursor1Click();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return words->size() >= 2; }, 10000)) << c.what;
        // Either way the highlight starts where the reading started.
        EXPECT_EQ(words->first(), c.caret) << c.what;
        EXPECT_EQ(logged("Entered TSpeechAPI PlayStream") > streams, c.streamed) << c.what;
        form->Speaking()->StopBtnClick();
    }
}

TEST_F(SpeakingTest, ATextFileArticleIsReadFromItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    testsupport::writeFile(path, "The notes are read straight from the file.\n");
    TMemoEntry *e = article(QStringLiteral("notes.txt"));
    e->ExternalFileName = path;
    const qsizetype streams = logged("Entered TSpeechAPI PlayStream");
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay, 10000));
    EXPECT_EQ(logged("Entered TSpeechAPI PlayStream"), streams + 1);
    ASSERT_TRUE(waitFor(stIdle, 30000));
    // A file that went away is reported and nothing is left running.
    QFile::remove(path);
    form->Speaking()->ReadButtonClick();
    EXPECT_EQ(shown.last(), QStringLiteral("File ") + path + QStringLiteral(" not found"));
    EXPECT_EQ(form->State, stIdle);
    EXPECT_FALSE(e->Locked);
    // Also to a file: nothing is left in the output folder.
    QTemporaryDir out;
    toFiles(out.path(), 0, QStringLiteral("Default for voice"));
    e->Title = QStringLiteral("Notes");
    shown.clear();
    form->Speaking()->ReadToFileButtonClick();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("File ") + path + QStringLiteral(" not found"));
    EXPECT_EQ(form->State, stIdle);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SpeakingTest, YesToAllReplacesEveryExistingFileAfterOneQuestion)
{
    QTemporaryDir out;
    toFiles(out.path(), 0, QStringLiteral("Default for voice"), 1);
    article(QStringLiteral("One."))->Title = QStringLiteral("One");
    article(QStringLiteral("Two."))->Title = QStringLiteral("Two");
    for (const char *name : {"One.wav", "Two.wav"})
        testsupport::writeFile(out.filePath(QLatin1String(name)), "old");
    // Cancel: nothing is spoken and both files stay.
    answer = QuillonTools::mrCancel;
    form->Speaking()->PlayFileBtnClick();
    EXPECT_EQ(form->State, stIdle);
    EXPECT_EQ(testsupport::readFile(out.filePath(QStringLiteral("One.wav"))), QByteArray("old"));
    shown.clear();
    answer = QuillonTools::mrYesToAll;
    form->Speaking()->PlayFileBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 60000));
    EXPECT_EQ(shown.size(), 1);
    for (const char *name : {"One.wav", "Two.wav"})
        EXPECT_TRUE(testsupport::readFile(out.filePath(QLatin1String(name))).startsWith("RIFF")) << name;
}

// All articles into one audiobook: a chapter for each, starting where its audio starts, and
// the synchronized text of the whole file beside it.
TEST_F(SpeakingTest, AnAudiobookOfSeveralArticlesHasAChapterEach)
{
    QTemporaryDir out;
    toFiles(out.path(), audioformats::M4b, QStringLiteral("48 kbps   22.05 kHz   Mono"), 0);
    form->Preferences()->SetOUT_SyncText(synctext::WebVtt);
    const char *const titles[] = {"Dawn", "Noon", "Dusk"};
    for (const char *title : titles)
        article(QStringLiteral("The %1 part begins. It ends here.").arg(QLatin1String(title)))->Title = QLatin1String(title);
    ASSERT_EQ(form->MemoList()->Count(), 3);
    form->Speaking()->PlayFileBtnClick();
    const QString book = out.filePath(QStringLiteral("Dawn.m4b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive() && QFile::exists(book); },
                                90000))
        << shown.join(u'|').toStdString();
    // The audio, and the chapters' own text track.
    EXPECT_EQ(testsupport::probe(book).split(u'\n').first(), QStringLiteral("aac,22050,1"));
    // start_time,end_time,title per chapter.
    const QStringList chapters = testsupport::probe(book, "chapter=start_time,end_time:chapter_tags=title").split(u'\n');
    ASSERT_EQ(chapters.size(), 3) << chapters.join(u'|').toStdString();
    EXPECT_EQ(testsupport::probe(book, "format_tags=major_brand").trimmed(), QStringLiteral("M4B")); // a book, with its chapters
    // The synchronized text: two sentences an article; each chapter starts just before its first cue.
    const QString vtt = out.filePath(QStringLiteral("Dawn.vtt"));
    const QStringList cues = testsupport::probe(vtt, "packet=pts_time").split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(cues.size(), 6) << testsupport::readFile(vtt).toStdString();
    const double duration = testsupport::probe(book, "format=duration").toDouble();
    double previousEnd = 0;
    for (int i = 0; i < 3; ++i) {
        const QStringList f = chapters[i].split(u',');
        ASSERT_EQ(f.size(), 3) << chapters[i].toStdString();
        EXPECT_EQ(f[2], QLatin1String(titles[i]));
        const double start = f[0].toDouble(), end = f[1].toDouble(), firstCue = cues[2 * i].split(u',').first().toDouble();
        EXPECT_NEAR(start, previousEnd, 0.001) << titles[i];
        EXPECT_LE(start, firstCue + 0.001) << titles[i];
        EXPECT_LT(firstCue - start, 1.0) << titles[i];
        previousEnd = end;
    }
    EXPECT_NEAR(previousEnd, duration, 0.1);
    EXPECT_TRUE(testsupport::readFile(vtt).contains("The Noon ")) << testsupport::readFile(vtt).toStdString();

    // Articles read as streams in small pieces give the same sentences at about the same times.
    QTemporaryDir streamed;
    form->Preferences()->SetOUT_Directory(streamed.path());
    form->Preferences()->Switches.MaxBufferSize = 12;
    const qsizetype streamRuns = logged("ReachedEOF");
    form->Speaking()->PlayFileBtnClick();
    const QString again = streamed.filePath(QStringLiteral("Dawn.vtt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive() && QFile::exists(again); },
                                90000));
    const QStringList streamedCues = testsupport::probe(again, "packet=pts_time").split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GE(logged("ReachedEOF"), streamRuns + 3) << "each article read as a stream";
    ASSERT_EQ(streamedCues.size(), 6) << testsupport::readFile(again).toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(streamedCues[i].split(u',').first().toDouble(), cues[i].split(u',').first().toDouble(), 0.3) << i;
    const auto sentences = [](const QString &file) {
        return QString::fromUtf8(testsupport::readFile(file)).remove(QRegularExpression(QStringLiteral("<[0-9:.]+>|[0-9:.]+ --> [0-9:.]+")));
    };
    EXPECT_EQ(sentences(again), sentences(vtt));
}
