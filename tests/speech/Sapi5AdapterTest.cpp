#include "TestSupport.h"

#include "settings/PreferenceUnit.h"
#include "speech/Sapi5Unit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/TTSFilter.h"
#include "util/FileUtils.h"
#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"
#include "platform/sapi5/SpObjectTokenCategory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Wav {
    int rate = 0, bits = 0, channels = 0;
    quint32 data = 0;
    double seconds() const { return rate ? double(data) / (rate * bits / 8 * channels) : 0; }
};

Wav readWav(const QString &path)
{
    const QByteArray d = testsupport::readFile(path);
    Wav w;
    if (d.size() < 44 || !d.startsWith("RIFF"))
        return w;
    auto u16 = [&](int o) { return quint8(d[o]) | quint8(d[o + 1]) << 8; };
    w.channels = u16(22);
    w.rate = u16(24) | u16(26) << 16;
    w.bits = u16(34);
    w.data = quint32(u16(40)) | quint32(u16(42)) << 16;
    return w;
}

bool haveAudio() { return qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO"); }

class Sapi5AdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::GetDataFolder();
        QFile::remove(reg::CurrentUser().FilePath());
        reg::CurrentUser().Reload();
        QFile::remove(UtilsClass::ResellerFileName());
        QFile::remove(UtilsClass::GetDataFolder() + QStringLiteral("UserTranslations.chl"));
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
        filter = std::make_unique<TTTSFilter>();
        adapter = std::make_unique<TSapi5>();
        adapter->Filter = filter.get();
        adapter->LoadVoices(voices, engines);
        adapter->OnTTSFinished = [this](TSpeechAPI *) { ++finished; };
        adapter->OnWordPositionEx = [this](TSpeechAPI *, int pos, int total, int len) {
            if (total == -1)
                progress << pos;
            else
                words << qMakePair(pos, len);
        };
        voice = voices.FindVoice(QStringLiteral("English (America)"));
        ASSERT_NE(voice, nullptr);
    }
    void TearDown() override
    {
        TSpeechAPI::FreeSpaceProbe = [](const QString &p) { return TFileUtils::DiskFreeBytes(p); };
        TSapi5::FileDataLimitForTest = 0;
        TSapi5::WaveSizeLimit = 2000000000LL;
        adapter.reset();
    }
    bool waitFinished(int n = 1, int ms = 60000) { return QTest::qWaitFor([&] { return finished >= n; }, ms); }
    // Renders a text through PlayToFileInit + PlayToFile; returns the file.
    QString renderText(const QString &text, const QString &name)
    {
        const QString path = dir.filePath(name);
        adapter->PlayToFileInit(voice, path);
        adapter->PlayToFile(voice, text);
        EXPECT_TRUE(waitFinished(finished + 1));
        adapter->SetActive(false);
        return path;
    }
    QStringList spokenWords(const QString &article) const
    {
        QStringList out;
        for (const auto &[pos, len] : words)
            out << article.mid(pos, len);
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<TPreferences> prefs;
    std::unique_ptr<TTTSFilter> filter;
    std::unique_ptr<TSapi5> adapter;
    TEngineList engines;
    TVoiceList voices;
    TVoiceEntry *voice = nullptr;
    int finished = 0;
    QList<QPair<int, int>> words;
    QList<int> progress;
};

} // namespace

TEST_F(Sapi5AdapterTest, EveryEngineVoiceReachesTheCatalogue)
{
    EXPECT_EQ(voices.Count(), sapi5::VoiceTokens().size());
    for (int i = 0; i < voices.Count(); ++i) {
        EXPECT_EQ(voices.Item(i)->SpeechAPI, adapter.get());
        EXPECT_EQ(voices.Item(i)->Engine->Vendor, QStringLiteral("eSpeak NG"));
        EXPECT_EQ(voices.Item(i)->OutputFormat, -1);
    }
    EXPECT_NE(voices.FindVoice(QStringLiteral("English (Great Britain) (UK English)")), nullptr);
}

TEST_F(Sapi5AdapterTest, AFileRunEndsOnceAndMapsWordsToTheArticle)
{
    filter->UserTable().Add(QStringLiteral("Dr"), QStringLiteral("Doctor"), false);
    const QString article = QStringLiteral("{{Bookmark=top}}Hello Dr Smith.{{Pause=0.5}} Goodbye now.");
    const QString path = renderText(article, QStringLiteral("a.wav"));
    QTest::qWait(700); // a second end would come within the finish delay
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(spokenWords(article), (QStringList{QStringLiteral("Hello"), QStringLiteral("Dr"), QStringLiteral("Smith."),
                                                 QStringLiteral("Goodbye"), QStringLiteral("now.")}));
    const Wav w = readWav(path);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_GT(w.seconds(), 2.0);
}

// A run that encodes as it renders maps its words as a wave run does, and its file holds
// the same audio: as many samples as the wave's, plus the encoder's delay and last frame.
TEST_F(Sapi5AdapterTest, AnEncodedFileRunKeepsItsWordsAndLength)
{
    // Two renderings of one text are compared sample for sample: the engine's prosody
    // follows the speech before them, which is the same only first in a process.
    if (!testsupport::RunsAlone())
        return;
    const QString article = QStringLiteral("Hello Dr Smith.{{Pause=0.5}} Goodbye now, and thank you for listening.");
    const QString wav = renderText(article, QStringLiteral("a.wav"));
    const QStringList wavWords = spokenWords(article);
    words.clear();
    audio::EncodeTarget mp3;
    mp3.inputRate = mp3.outRate = 22050;
    mp3.kbps = 32;
    adapter->FileEncoding = mp3;
    const QString encoded = renderText(article, QStringLiteral("a.mp3"));
    adapter->FileEncoding.reset();
    EXPECT_EQ(spokenWords(article), wavWords);
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), encoded,
                                       QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    p.waitForFinished(30000);
    const qint64 samples = p.readAllStandardOutput().size() / 2;
    const qint64 wavSamples = readWav(wav).data / 2;
    ASSERT_GT(wavSamples, 22050);
    EXPECT_EQ(samples, (wavSamples + 1152 + 575) / 576 * 576);
}

TEST_F(Sapi5AdapterTest, PauseAtEndOfFileAddsItsSilence)
{
    const QString text = QStringLiteral("A short sentence to render.");
    const double plain = readWav(renderText(text, QStringLiteral("p0.wav"))).seconds();
    prefs->SetPauseAtWavEOF(1000);
    const double padded = readWav(renderText(text, QStringLiteral("p1.wav"))).seconds();
    EXPECT_NEAR(padded - plain, 1.0, 0.1);
}

// A file run's wave format is the run's own quality (handed down with the run, whatever the
// settings say); the speakers follow the window's.
TEST_F(Sapi5AdapterTest, RunFormatsFollowTheRunsQuality)
{
    struct Case {
        int fileFormat;
        const char *quality;
        int format;
    } cases[] = {{0, "8.00 kHz   8 Bit   Mono", 4},   {0, "16.00 kHz   16 Bit   Mono", 18},
                 {0, "11.02 kHz   16 Bit   Mono", 10}, {0, "48.00 kHz   16 Bit   Stereo", 39},
                 {0, "48.00 kHz   8 Bit   Mono", 36},  {0, "Default for voice", -1},
                 {1, "16.00 kHz   16 Bit   Mono", -1}, {0, "44.10 kHz   16 Bit   Mono", 34}};
    for (const Case &c : cases)
        EXPECT_EQ(TSapi5::RunFormat(voice, c.fileFormat, QLatin1String(c.quality)), c.format) << c.quality;
    prefs->SetOUT_FileFormat(1);
    prefs->SetAudioQuality(QStringLiteral("64 kbps   44.10 kHz   Stereo"));
    adapter->FileRun = {0, QStringLiteral("8.00 kHz   8 Bit   Mono")};
    const Wav w = readWav(renderText(QStringLiteral("Eight bit."), QStringLiteral("f.wav")));
    EXPECT_EQ(w.rate, 8000);
    EXPECT_EQ(w.bits, 8);
}

TEST_F(Sapi5AdapterTest, OutputFormatsOfOtherVendorsTokens)
{
    QTemporaryDir vendorDir;
    testsupport::writeFile(vendorDir.filePath(QStringLiteral("Settings.txt")), "define voxsps 8000\n");
    auto cepstral = std::make_shared<SpObjectToken>(QStringLiteral("c"));
    cepstral->SetStringValue(QStringLiteral("voxdir"), vendorDir.path());
    auto att = std::make_shared<SpObjectToken>(QStringLiteral("a"));
    att->SetAttribute(QStringLiteral("TTSData"), vendorDir.path());
    testsupport::writeFile(vendorDir.filePath(QStringLiteral("english/Mike/dbpcmbec")), "x");
    struct Case {
        const char *name, *vendor, *version;
        SpObjectTokenPtr token;
        int format;
    } cases[] = {{"Mike", "AT&T Labs", "1.1", att, 18},      {"Crystal", "AT&T Labs", "1.1", att, 6},
                 {"Crystal16", "AT&T Labs", "1.4", nullptr, 18}, {"Crystal", "AT&T Labs", "1.4", nullptr, 6},
                 {"David", "Cepstral", "", cepstral, 6},       {"Paola", "Loquendo", "", nullptr, 18},
                 {"Kate8k", "NeoSpeech", "", nullptr, 6},      {"Kate", "NeoSpeech", "", nullptr, 18},
                 {"Anna", "Microsoft", "", nullptr, 18},       {"Voice22", "Other", "", nullptr, 22},
                 {"English", "eSpeak NG", "", nullptr, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(TSapi5::SetOutputStreamFormat(QLatin1String(c.name), QLatin1String(c.vendor), QLatin1String(c.version),
                                                c.token),
                  c.format)
            << c.name << " " << c.vendor;
    EXPECT_EQ(TSapi5::GetATTNV_Version(QStringLiteral("ATT DTNV 1.4 Mike")), QStringLiteral("1.4"));
    EXPECT_EQ(TSapi5::GetATTNV_Version(QStringLiteral("no digits")), QStringLiteral("1.1"));
    testsupport::writeFile(UtilsClass::ResellerFileName(), "<eSpeak NGWavFormat>16</eSpeak NGWavFormat>");
    EXPECT_EQ(TSapi5::SetOutputStreamFormat(QStringLiteral("English"), QStringLiteral("eSpeak NG"), QString(), nullptr), 18);
    QFile::remove(UtilsClass::ResellerFileName());

    // AT&T voices get no pitch markup; NeoSpeech voices get it before every text.
    TEngineEntry attEngine;
    attEngine.Vendor = QStringLiteral("AT&T Labs");
    TVoiceEntry v;
    v.Engine = &attEngine;
    v.Speed = 3;
    v.Pitch = 2;
    EXPECT_EQ(TSapi5::ActivationMarkup(&v), QStringLiteral("<RATE ABSSPEED=\"3\"/>"));
    attEngine.Vendor = QStringLiteral("eSpeak NG");
    EXPECT_EQ(TSapi5::ActivationMarkup(&v), QStringLiteral("<PITCH ABSMIDDLE=\"2\"/><RATE ABSSPEED=\"3\"/>"));
}

TEST_F(Sapi5AdapterTest, NeoSpeechMarkupIsSpokenBeforeEveryTextAndPositionsAllowForIt)
{
    // A NeoSpeech engine entry over an installed voice's token.
    TEngineEntry neo = *voice->Engine;
    neo.EngineName = neo.Vendor = QStringLiteral("NeoSpeech");
    TVoiceEntry v = *voice;
    v.Engine = &neo;
    v.Speed = 2;
    const QString text = QStringLiteral("Alpha beta gamma.");
    const QString path = dir.filePath(QStringLiteral("neo.wav"));
    adapter->PlayToFileInit(&v, path);
    EXPECT_EQ(adapter->MarkupPrefix, TSapi5::ActivationMarkup(&v));
    adapter->PlayToFile(&v, text);
    ASSERT_TRUE(waitFinished());
    adapter->SetActive(false);
    EXPECT_EQ(spokenWords(text), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma.")}));
}

TEST_F(Sapi5AdapterTest, InvalidVoiceTagsAreRefusedBeforeSpeaking)
{
    EXPECT_NO_THROW(adapter->ValidateVoiceChangeTags(
        QStringLiteral("<voice required=\"name=English (America)\">x</voice>"), voices));
    try {
        adapter->ValidateVoiceChangeTags(QStringLiteral("a <voice required=\"name=Nobody Here\">x</voice>"), voices);
        FAIL() << "no error";
    } catch (const ETTSInvalidVoiceTagException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The voice change tag that specifies \"name=Nobody Here\" is invalid.\n\r\n\r"
                                              "Either the voice is not installed on your system, or Nobody Here is not "
                                              "a valid SAPI5 name."));
    }
}

TEST_F(Sapi5AdapterTest, SpeedAndPitchStepWithinTheirRange)
{
    // Stored values (as after a restart) do not make the range known: the first step fills it.
    voice->Speed = 9;
    adapter->IncreaseSpeed(voice);
    EXPECT_EQ(voice->SpeedMin, -10);
    EXPECT_EQ(voice->SpeedMax, 10);
    EXPECT_EQ(voice->VolumeDefault, 100);
    EXPECT_EQ(voice->Speed, 10);
    EXPECT_THROW(adapter->IncreaseSpeed(voice), ESpeechAPIException);
    EXPECT_EQ(voice->Speed, 10);
    voice->Pitch = -40; // below the range: the first step up lands on its minimum
    adapter->IncreasePitch(voice);
    EXPECT_EQ(voice->Pitch, -10);
    EXPECT_THROW(adapter->DecreasePitch(voice), ESpeechAPIException);
    // Switches narrow the range; wider ones stop at what the voice honours.
    prefs->Switches.Sapi5MinVoiceSpeed = -5;
    prefs->Switches.Sapi5MaxVoicePitch = 30;
    adapter->SetVoiceDefaultValues(voice);
    EXPECT_EQ(voice->SpeedMin, -5);
    EXPECT_EQ(voice->PitchMax, 10);
}

namespace {
// The fundamental frequency (Hz) of each 40 ms frame of a 16-bit mono wave, 0 where the frame
// is not voiced: normalised autocorrelation between 50 and 500 Hz, the peak's lag interpolated.
std::vector<double> framePitches(const QString &path)
{
    const QByteArray d = testsupport::readFile(path);
    const Wav w = readWav(path);
    const auto *pcm = reinterpret_cast<const qint16 *>(d.constData() + 44);
    const qsizetype count = (d.size() - 44) / 2;
    const int frame = w.rate / 25, minLag = w.rate / 500, maxLag = w.rate / 50;
    std::vector<double> pitches, c(maxLag + 2);
    for (qsizetype start = 0; start + frame + maxLag + 1 < count; start += frame / 2) {
        for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
            double xy = 0, xx = 0, yy = 0;
            for (int i = 0; i < frame; ++i) {
                const double x = pcm[start + i], y = pcm[start + i + lag];
                xy += x * y;
                xx += x * x;
                yy += y * y;
            }
            c[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
        }
        int best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag)
            if (c[lag] > 0.8 && (!best || c[lag] > c[best]))
                best = lag;
        double f0 = 0;
        if (best) {
            const double a = c[best - 1], b = c[best], e = c[best + 1];
            const double shift = (a - 2 * b + e) != 0 ? 0.5 * (a - e) / (a - 2 * b + e) : 0;
            f0 = w.rate / (best + shift);
        }
        pitches.push_back(f0);
    }
    return pitches;
}

// How much higher the voice of `higher` is than that of `lower` (same text): the median
// ratio of their frames' pitches where both are voiced.
double pitchRatio(const std::vector<double> &lower, const std::vector<double> &higher)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(lower.size(), higher.size()); ++i)
        if (lower[i] > 0 && higher[i] > 0)
            ratios.push_back(higher[i] / lower[i]);
    if (ratios.empty())
        return 0;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}
} // namespace

TEST_F(Sapi5AdapterTest, EveryStepOfTheSpeedAndPitchRangesIsHeard)
{
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog, and then it runs far away.");
    adapter->SetVoiceDefaultValues(voice);
    double previousLength = 1e9;
    for (int speed = voice->SpeedMin; speed <= voice->SpeedMax; ++speed) {
        voice->Speed = speed;
        const double length = readWav(renderText(text, QStringLiteral("speed%1.wav").arg(speed))).seconds();
        // Each step at least 3 % shorter than the slower one.
        EXPECT_LT(length, previousLength * 0.97) << "speed " << speed;
        previousLength = length;
    }
    voice->Speed = 0;
    std::vector<double> previous;
    for (int pitch = voice->PitchMin; pitch <= voice->PitchMax; ++pitch) {
        voice->Pitch = pitch;
        const std::vector<double> f0 = framePitches(renderText(text, QStringLiteral("pitch%1.wav").arg(pitch)));
        if (!previous.empty()) {
            // Each step at least 1.5 % higher than the one below it.
            EXPECT_GT(pitchRatio(previous, f0), 1.015) << "pitch " << pitch;
        }
        previous = f0;
    }
}

TEST_F(Sapi5AdapterTest, AStreamRunRendersAFileInBuffers)
{
    QString text;
    for (int i = 0; text.size() < 16000; ++i)
        text += QStringLiteral("This is sentence number %1 of a long text file. ").arg(i);
    const QString source = dir.filePath(QStringLiteral("long.txt"));
    testsupport::writeFile(source, text.toUtf8());

    const double whole = readWav(renderText(text, QStringLiteral("whole.wav"))).seconds();
    words.clear();
    const int before = finished;
    const QString path = dir.filePath(QStringLiteral("stream.wav"));
    adapter->PlayToFileInit(voice, path);
    adapter->PlayStreamToFile(voice, source, 0);
    ASSERT_TRUE(waitFinished(before + 1));
    adapter->SetActive(false);
    EXPECT_GE(adapter->BuffersStarted, 3);
    EXPECT_EQ(adapter->BuffersStarted, adapter->BuffersFinished);
    const double streamed = readWav(path).seconds();
    EXPECT_NEAR(streamed / whole, 1.0, 0.04);
    // Article positions grow through the buffers and reach the end.
    int last = -1;
    for (const auto &[pos, len] : words) {
        EXPECT_GE(pos, last);
        last = pos;
    }
    EXPECT_GT(last, text.size() - 100);
    EXPECT_EQ(text.mid(words.last().first, words.last().second), QStringLiteral("file."));
    QTest::qWait(600);
    EXPECT_EQ(finished, before + 1);
}

TEST_F(Sapi5AdapterTest, FileRunsStopOnAFullDiskOrAnOversizedFile)
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("A sentence to fill the file with sound. ");
    // Free space that drops below 10 MB while the file is written: progress
    // in bytes first, then code 2.
    int probes = 0;
    TSpeechAPI::FreeSpaceProbe = [&probes](const QString &) {
        return ++probes == 1 ? qint64(1) << 40 : qint64(5 * 1048576);
    };
    adapter->PlayToFileInit(voice, dir.filePath(QStringLiteral("full.wav")));
    adapter->PlayToFile(voice, text);
    ASSERT_TRUE(waitFinished(1, 30000));
    EXPECT_EQ(adapter->ErrorCode, 2);
    adapter->SetActive(false);
    ASSERT_EQ(progress.size(), 1);
    EXPECT_GT(progress.first(), 0);

    // A wave file past its size limit: code 1.
    TSpeechAPI::FreeSpaceProbe = [](const QString &p) { return TFileUtils::DiskFreeBytes(p); };
    TSapi5::FileDataLimitForTest = 200000;
    TSapi5::WaveSizeLimit = 100000;
    adapter->PlayToFileInit(voice, dir.filePath(QStringLiteral("big.wav")));
    adapter->PlayToFile(voice, text);
    ASSERT_TRUE(waitFinished(2, 20000));
    EXPECT_EQ(adapter->ErrorCode, 1);
    adapter->SetActive(false);
    EXPECT_EQ(readWav(dir.filePath(QStringLiteral("big.wav"))).data, 200000u);
}

TEST_F(Sapi5AdapterTest, ASpokenRunEndsOnceWithWordsInPlace)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    filter->UserTable().Add(QStringLiteral("Dr"), QStringLiteral("Doctor"), false);
    const QString article = QStringLiteral("Hello Dr Who.{{Pause=0.3}} Bye.");
    int audioStarts = 0;
    adapter->OnAudioStart = [&](TSpeechAPI *) { ++audioStarts; };
    adapter->Play(article, voice);
    ASSERT_TRUE(waitFinished());
    QTest::qWait(700);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(audioStarts, 1);
    EXPECT_EQ(spokenWords(article),
              (QStringList{QStringLiteral("Hello"), QStringLiteral("Dr"), QStringLiteral("Who."), QStringLiteral("Bye.")}));
}

// A stop (a stream run, then a plain one) ends the run at once and silently, and a reading
// started right after it is not ended by the stopped run's ends still on their way: it is
// heard to its last word, and ends once.
TEST_F(Sapi5AdapterTest, AudioResetEndsARunSilentlyAndANewReadingGoesOn)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    QString text;
    for (int i = 0; text.size() < 12000; ++i)
        text += QStringLiteral("Sentence %1 goes on for a while. ").arg(i);
    const QString source = dir.filePath(QStringLiteral("s.txt"));
    testsupport::writeFile(source, text.toUtf8());
    const QString next = QStringLiteral("A new reading starts at once and is heard to its last word.");
    for (const bool stream : {true, false}) {
        finished = 0;
        words.clear();
        if (stream)
            ASSERT_TRUE(adapter->PlayStream(source, voice, 0));
        else
            adapter->Play(text.left(2000), voice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 2; }, 10000)) << stream;
        adapter->AudioReset();
        EXPECT_TRUE(adapter->EngineFinished) << stream;
        EXPECT_EQ(finished, 0) << stream;
        adapter->SetActive(false);
        words.clear();
        adapter->Play(next, voice);
        ASSERT_TRUE(waitFinished(1, 20000)) << stream;
        const QStringList heard = spokenWords(next);
        ASSERT_GE(heard.size(), 10) << stream << heard.join(u' ').toStdString();
        EXPECT_EQ(heard.first(), QStringLiteral("A")) << stream;
        EXPECT_TRUE(heard.last().startsWith(QStringLiteral("word"))) << stream << heard.join(u' ').toStdString();
        QTest::qWait(1000);
        EXPECT_EQ(finished, 1) << stream;
        EXPECT_EQ(adapter->ErrorCode, 0) << stream;
        adapter->SetActive(false);
    }
}

TEST_F(Sapi5AdapterTest, ALongArticleIsSpokenInBuffersFromTheFirstWord)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    QString article;
    for (int i = 0; article.size() <= TSapi5::kLongText; ++i)
        article += QStringLiteral("Words of sentence %1 follow here. ").arg(i);
    adapter->Play(article, voice);
    EXPECT_NE(adapter->StreamObject, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 4; }, 10000));
    EXPECT_EQ(spokenWords(article).mid(0, 4), (QStringList{QStringLiteral("Words"), QStringLiteral("of"),
                                                            QStringLiteral("sentence"), QStringLiteral("0")}));
    EXPECT_EQ(adapter->TextLength, article.size());
    adapter->AudioReset();
    QTest::qWait(700);
    EXPECT_EQ(finished, 0);
}
