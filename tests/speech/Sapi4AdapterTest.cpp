#include "TestSupport.h"

#include "settings/PreferenceUnit.h"
#include "speech/Sapi4Unit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/TTSFilter.h"
#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sndfile.h>

namespace {

bool haveAudio() { return qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO"); }

// Frames and rate of a wave file, read by the sound-file library.
SF_INFO waveInfo(const QString &path)
{
    SF_INFO info{};
    if (SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info))
        sf_close(f);
    return info;
}

class Sapi4AdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(UtilsClass::ResellerFileName());
        QFile::remove(UtilsClass::GetDataFolder() + QStringLiteral("UserTranslations.chl"));
        prefs = testsupport::freshPreferences();
        // Files are written as fast as the engine goes.
        prefs->SetTTS_WaveConvRate(150 * 256);
        filter = std::make_unique<TTTSFilter>();
        make();
        voice = voices.FindVoice(QStringLiteral("Flite Slt"));
        ASSERT_NE(voice, nullptr);
    }
    void TearDown() override
    {
        TSapi4::ModeSource = savedSource;
        adapter.reset();
    }
    void make()
    {
        adapter.reset();
        voices.Clear();
        engines.Clear();
        adapter = std::make_unique<TSapi4>();
        adapter->Filter = filter.get();
        adapter->LoadVoices(voices, engines);
        adapter->OnTTSFinished = [this](TSpeechAPI *) { ++finished; };
        adapter->OnWordPositionEx = [this](TSpeechAPI *, int pos, int total, int len) {
            if (total != -1)
                words << qMakePair(pos, len);
        };
    }
    bool waitFinished(int n = 1, int ms = 60000) { return QTest::qWaitFor([&] { return finished >= n; }, ms); }
    QString render(const QString &text, const QString &name, TVoiceEntry *v = nullptr)
    {
        v = v ? v : voice;
        const QString path = dir.filePath(name);
        adapter->PlayToFileInit(v, path);
        adapter->PlayToFile(v, text);
        EXPECT_TRUE(waitFinished(finished + 1));
        adapter->SetActive(false);
        return path;
    }
    // The words of the article at the positions reported.
    QStringList spokenWords(const QString &article) const
    {
        QStringList out;
        for (const auto &[pos, len] : words) {
            int end = pos;
            while (end < article.size() && article[end].isLetterOrNumber())
                ++end;
            out << article.mid(pos, end - pos);
        }
        return out;
    }

    std::function<QList<TSapi4ModeRecord>()> savedSource = TSapi4::ModeSource;
    QTemporaryDir dir;
    std::unique_ptr<TPreferences> prefs;
    std::unique_ptr<TTTSFilter> filter;
    std::unique_ptr<TSapi4> adapter;
    TEngineList engines;
    TVoiceList voices;
    TVoiceEntry *voice = nullptr;
    int finished = 0;
    QList<QPair<int, int>> words;
};

} // namespace

TEST_F(Sapi4AdapterTest, ModesBecomeVoicesByTheirRules)
{
    // The engine's own modes.
    ASSERT_EQ(voices.Count(), 5);
    for (int i = 0; i < voices.Count(); ++i) {
        const TVoiceEntry *v = voices.Item(i);
        EXPECT_EQ(v->SpeechAPI, adapter.get());
        EXPECT_EQ(v->Engine->EngineName, QStringLiteral("Flite"));
        EXPECT_EQ(v->Engine->Interface, QStringLiteral("Sapi4"));
        EXPECT_EQ(v->Engine->CharSize, 2);
        EXPECT_TRUE(v->TokenId.startsWith(QLatin1String("Flite "))) << v->TokenId.toStdString();
        EXPECT_EQ(v->PitchMin, -1);
    }
    EXPECT_EQ(voice->TokenId, QStringLiteral("Flite slt"));

    // Telephone modes stay out, except Microsoft's; Natural Voices carry their version.
    TSapi4::ModeSource = [] {
        auto mode = [](const char *maker, const char *product, const char *name, const char *speaker) {
            TSapi4ModeRecord r;
            r.Manufacturer = QString::fromUtf8(maker);
            r.Product = QString::fromUtf8(product);
            r.ModeName = QString::fromUtf8(name);
            r.Speaker = QString::fromUtf8(speaker);
            r.LanguageId = 1033;
            return r;
        };
        return QList<TSapi4ModeRecord>{mode("Dansk Tale", "DanTTS", "Carsten telefon", "Carsten"),
                                       mode("Acme", "Acme Speech", "Bob Telephone", "Bob"),
                                       mode("Acme", "Acme Speech", "Bob", "Bob"),
                                       mode("Microsoft", "Microsoft Speech", "Sam Telephone", "Sam"),
                                       mode("AT&T", "AT&T Natural Voices 1.4 US English", "Mike", "mike")};
    };
    testsupport::writeFile(UtilsClass::ResellerFileName(), "<ATTSpeechAPI>Sapi4</ATTSpeechAPI>");
    prefs = std::make_unique<TPreferences>();
    prefs->Load();
    make();
    QStringList names;
    for (int i = 0; i < voices.Count(); ++i)
        names << voices.Item(i)->Name;
    EXPECT_EQ(names, (QStringList{"Bob", "Sam8", "AT&T Mike"}));
    // A product with only telephone modes gets no engine entry either.
    for (int i = 0; i < engines.Count(); ++i)
        EXPECT_NE(engines.Item(i)->Vendor, QStringLiteral("Dansk Tale"));
    EXPECT_EQ(voices.FindVoice(QStringLiteral("AT&T Mike"))->Engine->Version, QStringLiteral("1.4"));
}

TEST_F(Sapi4AdapterTest, RangesAreProbedOnceAndStepsWalkTheGrid)
{
    adapter->SetVoiceDefaultValues(voice);
    EXPECT_EQ(voice->PitchMin, 50);
    EXPECT_EQ(voice->PitchMax, 400);
    EXPECT_EQ(voice->PitchDefault, 172); // the voice's own mean pitch
    EXPECT_EQ(voice->Pitch, 172);
    EXPECT_EQ(voice->SpeedMin, 50);
    EXPECT_EQ(voice->SpeedMax, 500);
    EXPECT_EQ(voice->Speed, 175);
    EXPECT_EQ(voice->VolumeMax, 0xFFFF);
    EXPECT_EQ(voice->Volume, 0xFFFF);
    voice->Speed = 300;
    adapter->SetVoiceDefaultValues(voice); // probed already: nothing changes
    EXPECT_EQ(voice->Speed, 300);

    // Thirty steps of 15 across 50..500.
    voice->Speed = 175;
    adapter->IncreaseSpeed(voice);
    EXPECT_EQ(voice->Speed, 185);
    adapter->DecreaseSpeed(voice);
    EXPECT_EQ(voice->Speed, 170);
    voice->Pitch = 400;
    EXPECT_THROW(adapter->IncreasePitch(voice), ESpeechAPIException);
}

TEST_F(Sapi4AdapterTest, AFileRunWritesTheModesFormatWithWordsInTheArticle)
{
    // The filter's replacements and pauses, and byte offsets halved back to characters.
    filter->UserTable().Add(QStringLiteral("Dr"), QStringLiteral("Doctor"), false);
    const QString article = QStringLiteral("Hello Dr Who.{{Pause=0.5}} Second sentence here.");
    const QString path = render(article, QStringLiteral("slt.wav"));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(adapter->ErrorCode, 0);
    EXPECT_EQ(spokenWords(article), (QStringList{"Hello", "Dr", "Who", "Second", "sentence", "here"}));
    const SF_INFO slt = waveInfo(path);
    EXPECT_EQ(slt.samplerate, 16000);
    EXPECT_EQ(slt.channels, 1);
    EXPECT_GT(slt.frames, 16000 * 2);

    words.clear();
    const SF_INFO kal = waveInfo(render(article, QStringLiteral("kal.wav"), voices.FindVoice(QStringLiteral("Flite Kal"))));
    EXPECT_EQ(kal.samplerate, 8000);
    EXPECT_EQ(spokenWords(article).size(), 6);
}

TEST_F(Sapi4AdapterTest, TheEndOfAFileGetsItsPauseFromTwoMilliseconds)
{
    const QString text = QStringLiteral("A file with a pause at its end.");
    const sf_count_t plain = waveInfo(render(text, QStringLiteral("none.wav"))).frames;
    struct Case {
        int setting;
        sf_count_t extraFrames; // at 16 kHz
    } cases[] = {{1, 0}, {2, 32}, {750, 12000}};
    for (const Case &c : cases) {
        prefs->SetPauseAtWavEOF(c.setting);
        const sf_count_t frames = waveInfo(render(text, QStringLiteral("p%1.wav").arg(c.setting))).frames;
        EXPECT_EQ(frames - plain, c.extraFrames) << c.setting;
    }
    // The pause's own end is not a second end of the run.
    QTest::qWait(200);
    EXPECT_EQ(finished, 4);

    // Written at the speed of speech (1x), three seconds of pause still do not hold the
    // program up for their length: silence is written at once, and is the same silence.
    prefs->SetPauseAtWavEOF(3000);
    const sf_count_t fast = waveInfo(render(QStringLiteral("Slow."), QStringLiteral("fast.wav"))).frames;
    prefs->SetTTS_WaveConvRate(256);
    const QString path = dir.filePath(QStringLiteral("slow.wav"));
    adapter->PlayToFileInit(voice, path);
    adapter->PlayToFile(voice, QStringLiteral("Slow."));
    ASSERT_TRUE(waitFinished(finished + 1));
    QElapsedTimer held;
    held.start();
    adapter->SetActive(false);
    EXPECT_LT(held.elapsed(), 1000);
    EXPECT_EQ(waveInfo(path).frames, fast);
}

TEST_F(Sapi4AdapterTest, AFileRunOnAFullDiskEndsWithItsError)
{
    const QString small = dir.filePath(QStringLiteral("small"));
    if (!testsupport::mountSmallDisk(small, "1m"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    adapter->PlayToFileInit(voice, small + QStringLiteral("/full.wav"));
    adapter->PlayToFile(voice, QStringLiteral("A long text fills the small disk before it ends. ").repeated(60));
    const bool ended = waitFinished(1, 60000);
    // The end of the run already says so (the controller reads it then).
    const int code = adapter->ErrorCode;
    adapter->SetActive(false);
    testsupport::unmountSmallDisk(small);
    ASSERT_TRUE(ended);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(adapter->ErrorCode, 2);
}

TEST_F(Sapi4AdapterTest, ASpokenRunPausesResumesAndEndsOnce)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    const QString article = QStringLiteral("One two three four five six seven eight nine ten eleven twelve.");
    int starts = 0;
    adapter->OnAudioStart = [&](TSpeechAPI *) { ++starts; };
    adapter->Play(article, voice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 2; }, 10000));
    adapter->Pause();
    QTest::qWait(300);
    const qsizetype heard = words.size();
    QTest::qWait(700);
    EXPECT_EQ(words.size(), heard); // nothing is heard while paused
    EXPECT_EQ(finished, 0);
    adapter->Resume();
    ASSERT_TRUE(waitFinished());
    QTest::qWait(700);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(spokenWords(article), article.chopped(1).split(u' '));
}

TEST_F(Sapi4AdapterTest, AudioResetEndsAStreamRunSilentlyAndSkipEndsItAsDone)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    QString text;
    for (int i = 0; text.size() < 6000; ++i)
        text += QStringLiteral("Sentence %1 goes on for a while. ").arg(i);
    const QString source = dir.filePath(QStringLiteral("s.txt"));
    testsupport::writeFile(source, text.toUtf8());
    ASSERT_TRUE(adapter->PlayStream(source, voice, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 2; }, 10000));
    adapter->AudioReset();
    QTest::qWait(1000);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(adapter->ErrorCode, 0);
    EXPECT_EQ(spokenWords(text).mid(0, 2), (QStringList{"Sentence", "0"}));

    // Skip ends the same run as done, once, without waiting for buffers it dropped.
    words.clear();
    ASSERT_TRUE(adapter->PlayStream(source, voice, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 2; }, 10000));
    adapter->Skip();
    ASSERT_TRUE(waitFinished(1, 5000));
    QTest::qWait(700);
    EXPECT_EQ(finished, 1);
}
