#include "TestSupport.h"

#include "platform/sapi4/FliteEngine.h"
#include "platform/sapi4/TTSComponent.h"
#include "platform/sapi5/AudioSink.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sndfile.h>

#include <mutex>
#include <vector>

namespace {

// Everything the component reports, in order.
struct Recorder {
    QStringList events;
    QList<int> offsets;
    int stops = 0;
    // Audio comes on the engine's thread.
    std::mutex audioMutex;
    std::vector<int16_t> audio;
    size_t audioSize()
    {
        std::lock_guard<std::mutex> lock(audioMutex);
        return audio.size();
    }

    void attach(TTTS &tts)
    {
        tts.OnAudioStart = [this](TTTS *, qint64) { events << QStringLiteral("start"); };
        tts.OnAudioStop = [this](TTTS *, qint64) {
            events << QStringLiteral("stop");
            ++stops;
        };
        tts.OnTextDataStarted = [this](TTTS *) { events << QStringLiteral("text"); };
        tts.OnTextDataDone = [this](TTTS *) { events << QStringLiteral("done"); };
        tts.OnWordPosition = [this](TTTS *, qint64, int offset) {
            events << QStringLiteral("word");
            offsets << offset;
        };
        tts.OnDirectAudio = [this](const int16_t *s, size_t n) {
            std::lock_guard<std::mutex> lock(audioMutex);
            audio.insert(audio.end(), s, s + n);
            return true;
        };
    }
    bool waitStops(int n) { return QTest::qWaitFor([&] { return stops >= n; }, 20000); }
};

// The words of a text at the byte offsets reported.
QStringList wordsAt(const QString &text, const QList<int> &offsets)
{
    QStringList out;
    for (int o : offsets) {
        const int i = o / 2;
        int end = i;
        while (end < text.size() && text[end].isLetterOrNumber())
            ++end;
        out << text.mid(i, end - i);
    }
    return out;
}

} // namespace

TEST(TTSComponentTest, PropertiesAndMethodsKeepToTheirState)
{
    TTTS tts;
    EXPECT_THROW(tts.SetModeName(QStringLiteral("Nobody")), ESpeechError);
    try {
        tts.SetModeName(QStringLiteral("Nobody"));
    } catch (const ESpeechError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The value assigned to the ModeName property is invalid\nOLE error 80070057"));
        EXPECT_EQ(uint32_t(e.ErrorCode()), 0x80070057u);
    }
    EXPECT_THROW(tts.SetAudioDeviceID(4096), ETTSComponentError);
    EXPECT_EQ(tts.AudioDeviceID(), -1);

    struct Case {
        std::function<void()> call;
        const char *message;
    } inactive[] = {
        {[&] { tts.Speak(QStringLiteral("x")); }, "The Active property must be TRUE before the Speak method can be called"},
        {[&] { tts.SetPitch(100); }, "The Active property must be TRUE before the Pitch method can be called"},
        {[&] { tts.MaxSpeed(); }, "The Active property must be TRUE before the MaxSpeed method can be called"},
        {[&] { tts.AudioPause(); }, "The Active property must be TRUE before the AudioPause method can be called"},
    };
    for (const Case &c : inactive) {
        try {
            c.call();
            ADD_FAILURE() << c.message;
        } catch (const ETTSComponentError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }

    // A file destination needs its file; another destination needs its maker.
    tts.SetOutputDest(odFile);
    try {
        tts.SetActive(true);
        ADD_FAILURE();
    } catch (const ETTSComponentError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("OutputDest of odFile requres a valid path and file name in the OutputFile property"));
    }
    tts.SetOutputDest(odOther);
    EXPECT_THROW(tts.SetActive(true), ETTSComponentError);
    tts.OnMakeOtherDest = [](TTTS *, std::shared_ptr<sapi5::AudioSink> &) {};
    try {
        tts.SetActive(true);
        ADD_FAILURE();
    } catch (const ETTSComponentError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("OnMakeOtherDest must assign DestInterface parameter"));
    }
    EXPECT_FALSE(tts.Active());

    tts.SetOutputDest(odDirect);
    tts.SetModeName(QStringLiteral("Flite slt"));
    tts.SetActive(true);
    try {
        tts.SetModeName(QStringLiteral("Flite kal"));
        ADD_FAILURE();
    } catch (const ETTSComponentError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The Active property must be FALSE before you can set the ModeName property"));
    }
    // Attributes clamp, so probing reads the range back and keeps the value.
    EXPECT_EQ(tts.Pitch(), sapi4::FindMode(QStringLiteral("Flite slt"))->defaultPitchHz);
    EXPECT_EQ(tts.MinPitch(), 50);
    EXPECT_EQ(tts.MaxPitch(), 400);
    EXPECT_EQ(tts.MinSpeed(), 50);
    EXPECT_EQ(tts.MaxSpeed(), 500);
    EXPECT_EQ(tts.MaxVolume(), 0xFFFF);
    EXPECT_EQ(tts.Speed(), 175);
    tts.SetSpeed(10);
    EXPECT_EQ(tts.Speed(), 50);
    EXPECT_THROW(tts.SetRealTime(256), ESpeechError); // only a file has one
}

TEST(TTSComponentTest, TextsAreSpokenInOrderWithTheirWordsAsByteOffsets)
{
    TTTS tts;
    Recorder r;
    r.attach(tts);
    tts.SetOutputDest(odDirect);
    tts.SetModeName(QStringLiteral("Flite kal"));
    tts.SetActive(true);
    const QString first = QStringLiteral("Hello there. \\Pau=200\\ Good day.");
    const QString second = QStringLiteral("Caf\u00e9 is open.");
    tts.Speak(first);
    tts.Speak(second);
    ASSERT_TRUE(r.waitStops(1));
    QTest::qWait(100);
    // One start and one stop around both texts, each text started and done.
    EXPECT_EQ(r.events.first(), QStringLiteral("start"));
    EXPECT_EQ(r.events.last(), QStringLiteral("stop"));
    EXPECT_EQ(r.events.count(QStringLiteral("start")), 1);
    EXPECT_EQ(r.events.count(QStringLiteral("text")), 2);
    EXPECT_EQ(r.events.count(QStringLiteral("done")), 2);
    EXPECT_EQ(r.stops, 1);
    const qsizetype split = r.events.indexOf(QStringLiteral("text"), 2);
    const QList<int> firstOffsets = r.offsets.mid(0, r.events.mid(0, split).count(QStringLiteral("word")));
    const QList<int> secondOffsets = r.offsets.mid(firstOffsets.size());
    EXPECT_EQ(wordsAt(first, firstOffsets), (QStringList{"Hello", "there", "Good", "day"}));
    EXPECT_EQ(wordsAt(second, secondOffsets), (QStringList{QStringLiteral("Caf\u00e9"), "is", "open"}));
    // kal speaks at 8 kHz, and the pause is in the audio.
    EXPECT_GT(r.audioSize(), size_t(8000 * 2));

    // Without control tags a backslash is text: the tag's words are spoken.
    tts.SetActive(false);
    tts.SetControlTags(ctNone);
    tts.SetActive(true);
    r.offsets.clear();
    tts.Speak(first);
    ASSERT_TRUE(r.waitStops(2));
    EXPECT_TRUE(r.offsets.contains(int(2 * first.indexOf(u'\\')))) << wordsAt(first, r.offsets).join(u',').toStdString();
}

TEST(TTSComponentTest, AudioResetDropsWhatIsQueuedWithoutAStop)
{
    TTTS tts;
    Recorder r;
    r.attach(tts);
    tts.SetOutputDest(odDirect);
    tts.SetModeName(QStringLiteral("Flite slt"));
    tts.SetActive(true);
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("This sentence number %1 is here to take a while. ").arg(i);
    tts.Speak(longText);
    tts.Speak(QStringLiteral("Never heard."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.offsets.size() >= 3; }, 10000));
    // Paused first, so that no piece of audio is on its way out when the reset comes.
    tts.AudioPause();
    QTest::qWait(200);
    tts.AudioReset();
    EXPECT_FALSE(tts.Speaking());
    const size_t heard = r.offsets.size();
    const size_t made = r.audioSize();
    QTest::qWait(800);
    EXPECT_EQ(r.stops, 0);
    EXPECT_EQ(size_t(r.offsets.size()), heard);
    // Nothing more is made: neither the rest of the long text nor the one queued after it.
    EXPECT_EQ(r.audioSize(), made);
    EXPECT_FALSE(r.events.contains(QStringLiteral("done")));

    // The component speaks again afterwards.
    tts.Speak(QStringLiteral("Again."));
    ASSERT_TRUE(r.waitStops(1));
}

TEST(TTSComponentTest, AFileDestinationIsAWaveInTheModesOwnFormat)
{
    QTemporaryDir dir;
    for (const char *mode : {"Flite kal", "Flite awb"}) {
        TTTS tts;
        Recorder r;
        r.attach(tts);
        const QString path = dir.filePath(QString::fromLatin1(mode) + QStringLiteral(".wav"));
        tts.SetOutputDest(odFile);
        tts.SetOutputFile(path);
        tts.SetModeName(QString::fromLatin1(mode));
        tts.SetActive(true);
        tts.SetRealTime(150 * 256);
        tts.Speak(QStringLiteral("A short file.\\Pau=1000\\"));
        ASSERT_TRUE(r.waitStops(1));
        tts.SetActive(false);

        SF_INFO info{};
        SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        EXPECT_EQ(info.samplerate, sapi4::FindMode(QString::fromLatin1(mode))->sampleRate) << mode;
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // Speech, then the second of silence at the end.
        std::vector<short> samples(size_t(info.frames));
        ASSERT_EQ(sf_read_short(f, samples.data(), info.frames), info.frames);
        sf_close(f);
        ASSERT_GT(info.frames, info.samplerate * 1.2);
        const auto tail = samples.end() - info.samplerate * 9 / 10;
        EXPECT_TRUE(std::all_of(tail, samples.end(), [](short s) { return s == 0; })) << mode;
        EXPECT_TRUE(std::any_of(samples.begin(), tail, [](short s) { return std::abs(s) > 1000; })) << mode;
    }
}
