#include "TestSupport.h"

#include "audio/AudioEncoderUnit.h"
#include "audio/ITunesUnit.h"
#include "audio/LameUnit.h"
#include "audio/QuillonWaveUnit.h"
#include "audio/Stream64Unit.h"
#include "settings/PreferenceUnit.h"
#include "util/LXConstants.h"
#include "util/UtilsClass.h"
#include "platform/audio/StreamEncoder.h"
#include "platform/audio/WaveFileWriter.h"
#include "platform/id3/Id3v1.h"
#include "platform/lame/LameBinding.h"
#include "platform/playlist/M3uPlaylists.h"
#include "platform/registry/Registry.h"
#include "platform/wma/WmaEncoder.h"
#include "speech/WavePostProcessing.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

void writeTone(const QString &path, int rate, int channels, double seconds)
{
    audio::WaveFileWriter w;
    ASSERT_TRUE(w.open(path, channels, rate, 16));
    std::vector<int16_t> s(static_cast<size_t>(rate * seconds) * static_cast<size_t>(channels));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(6000 * std::sin((i / channels) * 2 * M_PI * 330 / rate));
    ASSERT_TRUE(w.write(s.data(), s.size() * 2));
    ASSERT_TRUE(w.close());
}

// What ffprobe tells of a file: codec, rate, channels, duration.
struct Probe {
    QString codec;
    int rate = 0, channels = 0, bitRate = 0;
    double seconds = 0;
};

Probe probe(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=codec_name,sample_rate,channels,bit_rate:format=duration"),
                                        QStringLiteral("-of"), QStringLiteral("default=nw=1"), path});
    p.waitForFinished(30000);
    Probe r;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QString l = QString::fromUtf8(line);
        if (l.startsWith(QLatin1String("codec_name=")))
            r.codec = l.mid(11);
        else if (l.startsWith(QLatin1String("sample_rate=")))
            r.rate = l.mid(12).toInt();
        else if (l.startsWith(QLatin1String("channels=")))
            r.channels = l.mid(9).toInt();
        else if (l.startsWith(QLatin1String("duration=")))
            r.seconds = l.mid(9).toDouble();
        else if (l.startsWith(QLatin1String("bit_rate=")))
            r.bitRate = l.mid(9).toInt();
    }
    return r;
}

// A decoder reads the whole file without complaint.
bool decodesCleanly(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                       QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    p.waitForFinished(60000);
    return p.exitCode() == 0 && p.readAllStandardError().trimmed().isEmpty();
}

class AudioFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = testsupport::freshPreferences();
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
    QTemporaryDir dir;
    std::unique_ptr<TPreferences> prefs;
};

} // namespace

TEST_F(AudioFilesTest, Streams64ReadBeyondFourGigabytes)
{
    const QString path = dir.filePath(QStringLiteral("big.wav"));
    {
        TFileStream64 f(path, TFileStream64::fmCreate);
        f.SetSize64(5LL << 30); // sparse
        EXPECT_EQ(f.Seek((9LL << 29) , 0), 9LL << 29); // 4.5 GiB
        EXPECT_EQ(f.Write("MARK", 4), 4);
    }
    TFileStream64 r(path, TFileStream64::fmOpenRead);
    EXPECT_EQ(r.Seek(100, 0), 100);
    EXPECT_EQ(r.GetSize(), 5LL << 30);
    EXPECT_EQ(r.Seek(0, 1), 100); // GetSize left the position
    char buf[4];
    EXPECT_EQ(r.Seek(9LL << 29, 0), 9LL << 29);
    EXPECT_EQ(r.Read(buf, 4), 4);
    EXPECT_EQ(QByteArray(buf, 4), QByteArray("MARK"));
    EXPECT_EQ(r.Seek(0, 2), 5LL << 30);
    EXPECT_EQ(r.Read(buf, 4), 0);
    QFile::remove(path);
    try {
        TFileStream64 missing(QStringLiteral("no-such-file.wav"), TFileStream64::fmOpenRead);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"") + QDir::currentPath()));
    }
}

TEST_F(AudioFilesTest, Mp3FilesReadBackAsAsked)
{
    ASSERT_TRUE(LameUnit::IsLameLoaded());
    struct Case {
        int rate, channels, kbps;
    } cases[] = {{11025, 1, 16}, {16000, 1, 24}, {22050, 1, 32}, {44100, 2, 128}, {48000, 1, 64}};
    for (const Case &c : cases) {
        const QString wav = dir.filePath(QStringLiteral("in%1.wav").arg(c.rate));
        const QString mp3 = dir.filePath(QStringLiteral("out%1.mp3").arg(c.rate));
        writeTone(wav, c.rate, c.channels, 3.0);
        int last = -1;
        LameUnit::ConvertWavToMp3(wav, mp3, c.kbps, c.rate, c.channels, [&](int p) {
            last = p;
            return true;
        });
        EXPECT_EQ(last, 100);
        const Probe p = probe(mp3);
        EXPECT_EQ(p.codec, QStringLiteral("mp3")) << c.rate;
        EXPECT_EQ(p.rate, c.rate);
        EXPECT_EQ(p.channels, c.channels);
        EXPECT_NEAR(p.seconds, 3.0, 0.15);
        EXPECT_TRUE(decodesCleanly(mp3)) << c.rate;
    }
    lame::BE_VERSION v;
    lame::beVersion(&v);
    EXPECT_EQ(v.byMajorVersion, 3);
    EXPECT_EQ(v.byMinorVersion, 100);
}

TEST_F(AudioFilesTest, BadInputLeavesNothingBehind)
{
    const QString mp3 = dir.filePath(QStringLiteral("out.mp3"));
    testsupport::writeFile(dir.filePath(QStringLiteral("text.wav")), "this is no wave file at all, just text........");
    testsupport::writeFile(dir.filePath(QStringLiteral("short.wav")), "RIFF");
    EXPECT_THROW(LameUnit::ConvertWavToMp3(dir.filePath(QStringLiteral("text.wav")), mp3, 32, 22050, 1), EInvalidWaveFile);
    EXPECT_THROW(LameUnit::ConvertWavToMp3(dir.filePath(QStringLiteral("short.wav")), mp3, 32, 22050, 1), EInvalidWaveFile);
    writeTone(dir.filePath(QStringLiteral("ok.wav")), 22050, 1, 2.0);
    EXPECT_THROW(LameUnit::ConvertWavToMp3(dir.filePath(QStringLiteral("ok.wav")), dir.filePath(QStringLiteral("no/dir/out.mp3")), 32,
                                           22050, 1),
                 Exception);
    // A cancel in the middle leaves no output.
    EXPECT_FALSE(LameUnit::LameRun(dir.filePath(QStringLiteral("ok.wav")), mp3, 32, 22050, 1, [](int p) { return p < 50; }));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("ok.wav"), QStringLiteral("short.wav"), QStringLiteral("text.wav")}));
    // Without the library the binding answers 152.
    lame::SetUnavailableForTest(true);
    lame::BE_CONFIG cfg;
    uint32_t s, b;
    lame::HBE_STREAM h;
    EXPECT_EQ(lame::beInitStream(&cfg, &s, &b, &h), 152u);
    EXPECT_FALSE(LameUnit::IsLameLoaded());
    lame::SetUnavailableForTest(false);
}

TEST_F(AudioFilesTest, AFullDiskIsRefusedBeforeWriting)
{
    const QString small = dir.filePath(QStringLiteral("small"));
    if (!testsupport::mountSmallDisk(small, "256k"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    writeTone(dir.filePath(QStringLiteral("big.wav")), 22050, 1, 30.0); // 1.3 MB: needs 660 KB of MP3 room
    EXPECT_THROW(LameUnit::ConvertWavToMp3(dir.filePath(QStringLiteral("big.wav")), small + QStringLiteral("/out.mp3"), 32, 22050, 1),
                 EDiskFull);
    EXPECT_TRUE(QDir(small).entryList(QDir::Files).isEmpty());
    testsupport::unmountSmallDisk(small);
}

TEST_F(AudioFilesTest, QualitiesAndResampleRates)
{
    TMP3Encoder e;
    e.SetQuality(QStringLiteral("16 kbps   11.02 kHz   Mono"));
    EXPECT_EQ(e.BitrateKbps, 16);
    EXPECT_EQ(e.Channels, 1);
    EXPECT_EQ(e.TargetRate, 11025);
    e.SourceRate = 22050;
    e.ChooseResampleRate();
    EXPECT_EQ(e.ResampleRate, 16000);
    EXPECT_EQ(e.TargetRate, 16000);
    struct Case {
        const char *quality;
        int source, resample, target;
    } cases[] = {{"32 kbps   22.05 kHz   Mono", 8000, 32000, 32000}, {"32 kbps   22.05 kHz   Mono", 22050, 22050, 22050},
                 {"56 kbps   44.10 kHz   Mono", 16000, 48000, 48000}, {"56 kbps   44.10 kHz   Mono", 11025, 44100, 44100},
                 {"48 kbps   32.00 kHz   Mono", 22050, 32000, 32000}, {"32 kbps   11.02 kHz   Stereo", 22050, 16000, 16000},
                 {"64 kbps   22.05 kHz   Stereo", 16000, 32000, 32000}, {"112 kbps  44.10 kHz   Stereo", 8000, 48000, 48000},
                 {"128 kbps  44.10 kHz   Stereo", 22050, 44100, 44100}, {"32 kbps   22.05 kHz   Stereo", 8000, 16000, 22050}};
    for (const Case &c : cases) {
        TMP3Encoder x;
        x.SetQuality(QLatin1String(c.quality));
        x.SourceRate = c.source;
        x.ChooseResampleRate();
        EXPECT_EQ(x.ResampleRate, c.resample) << c.quality << " from " << c.source;
        EXPECT_EQ(x.TargetRate, c.target) << c.quality << " from " << c.source;
    }
}

TEST_F(AudioFilesTest, TheMp3EncoderMakesATaggedFileAndCleansUp)
{
    TMP3Encoder e;
    e.SetQuality(QStringLiteral("16 kbps   11.02 kHz   Mono"));
    e.PrepareFiles(dir.path(), QString(), QStringLiteral("Chapter One"));
    EXPECT_NE(e.WavFile, e.Wav44File);
    writeTone(e.WavFile, 22050, 1, 2.0);
    e.VoiceName = QStringLiteral("English (America)");
    int progress = 0;
    e.OnProgress = [&](TBaseAudioEncoder *, int p) { progress = p; };
    e.Encode();
    EXPECT_EQ(e.State, 0);
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(files(), QStringList{QStringLiteral("Chapter One.mp3")});
    const Probe p = probe(dir.filePath(QStringLiteral("Chapter One.mp3")));
    EXPECT_EQ(p.rate, 16000);
    QProcess tags;
    tags.start(QStringLiteral("id3v2"), {QStringLiteral("-l"), dir.filePath(QStringLiteral("Chapter One.mp3"))});
    tags.waitForFinished();
    const QByteArray out = tags.readAllStandardOutput();
    EXPECT_TRUE(out.contains("Chapter One.mp3")) << out.toStdString();
    EXPECT_TRUE(out.contains("Lectavox: English (America)")) << out.toStdString();

    // A name outside Latin-1 is tagged too.
    TMP3Encoder u;
    u.SetQuality(QStringLiteral("16 kbps   11.02 kHz   Mono"));
    u.PrepareFiles(dir.path(), QString(), QStringLiteral("第一章"));
    writeTone(u.WavFile, 22050, 1, 1.0);
    u.Encode();
    EXPECT_TRUE(testsupport::readFile(u.OutputFile).right(128).startsWith("TAG"));
    QFile::remove(u.OutputFile);

    // A cancel leaves no result and no work file; an earlier file of the same name stays.
    testsupport::writeFile(dir.filePath(QStringLiteral("Cancelled.mp3")), "an earlier file");
    TMP3Encoder c;
    c.SetQuality(QStringLiteral("32 kbps   22.05 kHz   Stereo"));
    c.PrepareFiles(dir.path(), QString(), QStringLiteral("Cancelled"));
    writeTone(c.WavFile, 22050, 1, 2.0);
    c.OnProgress = [&](TBaseAudioEncoder *enc, int) { enc->Cancel(); };
    c.Encode();
    EXPECT_EQ(testsupport::readFile(dir.filePath(QStringLiteral("Cancelled.mp3"))), QByteArray("an earlier file"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("Cancelled.mp3"), QStringLiteral("Chapter One.mp3")}));
}

TEST_F(AudioFilesTest, EveryWmaQualityGivesItsRateAndChannels)
{
    const char *qualities[] = {"6 kbps     8.00 kHz   Mono",   "10 kbps   11.02 kHz   Mono",  "12 kbps   16.00 kHz   Mono",
                               "16 kbps   16.00 kHz   Mono",   "16 kbps   22.05 kHz   Mono",  "20 kbps   32.00 kHz   Mono",
                               "32 kbps   44.10 kHz   Mono",   "16 kbps   16.00 kHz   Stereo", "32 kbps   22.05 kHz   Stereo",
                               "40 kbps   32.00 kHz   Stereo", "48 kbps   32.00 kHz   Stereo", "48 kbps   44.10 kHz   Stereo",
                               "64 kbps   44.10 kHz   Stereo", "80 kbps   44.10 kHz   Stereo", "96 kbps   44.10 kHz   Stereo",
                               "128 kbps  44.10 kHz   Stereo", "128 kbps  48.00 kHz   Stereo", "160 kbps  44.10 kHz   Stereo"};
    int n = 0;
    for (const char *q : qualities) {
        TWMAEncoder e;
        e.SetQuality(QLatin1String(q));
        e.PrepareFiles(dir.path(), QString(), QStringLiteral("w%1").arg(n++));
        writeTone(e.WavFile, 22050, 1, 2.0);
        ASSERT_NO_THROW(e.Encode()) << q;
        const Probe p = probe(e.OutputFile);
        EXPECT_EQ(p.codec, QStringLiteral("wmav2")) << q;
        EXPECT_EQ(p.rate, e.TargetRate) << q;
        EXPECT_EQ(p.channels, e.Channels) << q;
        EXPECT_NEAR(p.seconds, 2.0, 0.2) << q;
        EXPECT_TRUE(decodesCleanly(e.OutputFile)) << q;
        // The bit rate in the file is the one the item reads, or, below what the codec takes,
        // the codec's lowest, which the user is told.
        const int nominal = QString::fromLatin1(q).section(u' ', 0, 0).toInt();
        const int encoded = QualityLists::EncodedKbps(2, QLatin1String(q));
        EXPECT_EQ(encoded, std::max(nominal, 24)) << q;
        EXPECT_EQ(p.bitRate, encoded * 1000) << q;
        EXPECT_EQ(QualityLists::EncodingNote(2, QLatin1String(q)),
                  nominal < 24 ? QStringLiteral("encoded at 24 kbps") : QString())
            << q;
    }
    EXPECT_EQ(files().size(), 18);

    // Cancelled while encoding: a quiet end that leaves neither the result nor a work file.
    TWMAEncoder cancelled;
    cancelled.SetQuality(QStringLiteral("64 kbps   44.10 kHz   Stereo"));
    cancelled.PrepareFiles(dir.path(), QString(), QStringLiteral("cancelled"));
    writeTone(cancelled.WavFile, 22050, 1, 60.0);
    cancelled.OnProgress = [](TBaseAudioEncoder *e, int) { e->Cancel(); };
    EXPECT_NO_THROW(cancelled.Encode());
    EXPECT_EQ(files().size(), 18);
}

TEST_F(AudioFilesTest, Id3v1TagsAndPlaylists)
{
    const QString wav = dir.filePath(QStringLiteral("t.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("t.mp3"));
    writeTone(wav, 22050, 1, 1.0);
    LameUnit::ConvertWavToMp3(wav, mp3, 32, 22050, 1);
    const qint64 size = QFileInfo(mp3).size();
    id3::Tag t;
    t.title = QString(40, u'T');
    t.artist = QStringLiteral("Caf\u00e9 \u65e5");
    t.year = QStringLiteral("20240");
    t.genre = 101;
    QString error;
    ASSERT_TRUE(id3::Write(mp3, t, &error)) << error.toStdString();
    ASSERT_TRUE(id3::Write(mp3, t, &error));
    EXPECT_EQ(QFileInfo(mp3).size(), size + 128);
    const QByteArray block = testsupport::readFile(mp3).right(128);
    EXPECT_TRUE(block.startsWith("TAG"));
    EXPECT_EQ(block.mid(3, 30), QByteArray(30, 'T'));
    EXPECT_EQ(block.mid(33, 6), QByteArray("Caf\xE9 ?"));
    EXPECT_EQ(block.mid(93, 4), QByteArray("2024")); // cut to the field
    EXPECT_EQ(quint8(block[127]), 101);
    // A year that is not four digits is four blanks.
    for (const auto &[year, field] : {std::pair{"1999", "1999"}, {"99", "    "}, {"abcd", "    "}, {"", "    "}}) {
        t.year = QLatin1String(year);
        ASSERT_TRUE(id3::Write(mp3, t, &error));
        EXPECT_EQ(testsupport::readFile(mp3).right(128).mid(93, 4), QByteArray(field)) << year;
    }
    EXPECT_EQ(QFileInfo(mp3).size(), size + 128);

    EXPECT_TRUE(TITunes::IsITunesInstalled());
    const QString name = QStringLiteral("Lectavox Test");
    QFile::remove(playlist::Folder() + u'/' + name + QStringLiteral(".m3u8"));
    TITunes::AddFileToPlaylist(mp3, name, QStringLiteral("Lectavox"));
    TITunes::AddFileToPlaylist(mp3, name, QStringLiteral("Lectavox"));
    EXPECT_EQ(playlist::Entries(name), QStringList{mp3});
    EXPECT_TRUE(testsupport::readFile(playlist::Folder() + u'/' + name + QStringLiteral(".m3u8")).startsWith("#EXTM3U\n"));
    TITunes::AddFileToPlaylist(mp3, QStringLiteral("../evil"), QStringLiteral("Lectavox")); // never raises
    EXPECT_FALSE(QFile::exists(playlist::Folder() + QStringLiteral("/../evil.m3u8")));
}

// The title of a spoken file's tag is the distributor's when the switch gives one, else the
// file's name without its extension; the comment names the program.
TEST_F(AudioFilesTest, TheSpokenFilesTagTitleFollowsItsSwitch)
{
    const QString wav = dir.filePath(QStringLiteral("t.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("Chapter one.mp3"));
    writeTone(wav, 22050, 1, 0.5);
    for (const auto &[switches, title] : {std::pair{"", "Chapter one"}, {"<ID3Title>Book of Days</ID3Title>", "Book of Days"}}) {
        prefs.reset();
        if (*switches)
            testsupport::writeFile(UtilsClass::ResellerFileName(), switches);
        else
            QFile::remove(UtilsClass::ResellerFileName());
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
        LameUnit::ConvertWavToMp3(wav, mp3, 32, 22050, 1);
        QString error;
        ASSERT_TRUE(Mp3Tags::WriteSpeakToFileTag(mp3, QStringLiteral("Anna"), &error)) << error.toStdString();
        QProcess p; // read back by an independent reader
        p.start(QStringLiteral("id3v2"), {QStringLiteral("-l"), mp3});
        p.waitForFinished();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("Title  : ") + QLatin1String(title))) << switches << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("Title  : Chapter one.mp3"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Spoken by Lectavox"))) << out.toStdString();
    }
    QFile::remove(UtilsClass::ResellerFileName());
}

TEST_F(AudioFilesTest, WaveOutVolumeScale)
{
    EXPECT_EQ(QuillonWave::VolumeOfPercentage(100), 0xFF00FF00u);
    EXPECT_EQ(QuillonWave::VolumeOfPercentage(0), 0u);
    EXPECT_DOUBLE_EQ(QuillonWave::PercentageOfVolume(0xFF00FF00u), 100.0);
    EXPECT_NEAR(QuillonWave::PercentageOfVolume(0x80008000u), 50.2, 0.05);
    QuillonWave::SetWaveOutVolume(40);
    EXPECT_NEAR(QuillonWave::GetWaveOutVolume(), 40.0, 0.5);
    QuillonWave::SetWaveOutVolume(100);
}

// MP3 encoded on several cores in stretches (speech with pauses) onto a disk that fills up on
// the way: the run fails as a full disk, whichever worker met it, and leaves no file.
TEST_F(AudioFilesTest, AParallelMp3OntoAFullDiskIsCalledFullAndLeavesNothing)
{
    const QString small = dir.filePath(QStringLiteral("small"));
    if (!testsupport::mountSmallDisk(small, "256k"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    struct Restore {
        ~Restore() { audio::StreamEncoder::SetParallelStretchForTest(0); }
    } restore;
    audio::StreamEncoder::SetParallelStretchForTest(3);
    // Two minutes of bursts and pauses: about 480 KB of MP3 at 32 kbps.
    const int rate = 22050;
    {
        audio::WaveFileWriter w;
        ASSERT_TRUE(w.open(dir.filePath(QStringLiteral("speech.wav")), 1, rate, 16));
        std::vector<int16_t> s;
        for (int k = 0; k < 160; ++k) {
            for (int i = 0; i < rate / 2; ++i)
                s.push_back(int16_t(8000 * std::sin(2 * M_PI * (220 + 13 * k) * i / rate)));
            s.insert(s.end(), size_t(rate / 4), 0);
        }
        ASSERT_TRUE(w.write(s.data(), s.size() * 2));
        ASSERT_TRUE(w.close());
    }
    EXPECT_THROW(LameUnit::LameRun(dir.filePath(QStringLiteral("speech.wav")), small + QStringLiteral("/speech.mp3"), 32, rate, 1, {}),
                 EDiskFull);
    EXPECT_TRUE(QDir(small).entryList(QDir::Files | QDir::Hidden).isEmpty());
    testsupport::unmountSmallDisk(small);
}

// MP3 encoded on several cores in stretches cut at pauses decodes to the same number of
// samples, each in the same place, as one encoding of the whole (read back by FFmpeg and
// compared with the source at the decoder's delay), for both frame sizes of MP3.
TEST_F(AudioFilesTest, Mp3EncodedInStretchesDecodesInPlace)
{
    struct Restore {
        ~Restore()
        {
            audio::StreamEncoder::s_parallel = true;
            audio::StreamEncoder::SetParallelStretchForTest(0);
        }
    } restore;
    audio::StreamEncoder::SetParallelStretchForTest(3);
    auto decode = [](const QString &file) {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                           QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
        p.waitForFinished(60000);
        const QByteArray b = p.readAllStandardOutput();
        return std::vector<int16_t>(reinterpret_cast<const int16_t *>(b.constData()),
                                    reinterpret_cast<const int16_t *>(b.constData()) + b.size() / 2);
    };
    const struct {
        int rate, kbps;
    } cases[] = {{22050, 32}, {44100, 64}};
    for (const auto &c : cases) {
        // Tone bursts of changing pitch and loudness with pauses between them, as speech has.
        std::vector<int16_t> pcm;
        for (int k = 0; k < 40; ++k) {
            const int on = c.rate * (5 + k % 4) / 10, off = c.rate * (3 + k % 3) / 10;
            for (int i = 0; i < on; ++i) {
                const double t = double(i) / c.rate, envelope = std::sin(M_PI * i / on);
                pcm.push_back(int16_t(9000 * envelope * (std::sin(2 * M_PI * (200 + 37 * k) * t) + 0.5 * std::sin(2 * M_PI * 1500 * t))));
            }
            pcm.insert(pcm.end(), size_t(off), 0);
        }
        audio::EncodeTarget target;
        target.inputRate = target.outRate = c.rate;
        target.kbps = c.kbps;
        std::vector<std::vector<int16_t>> decoded;
        QByteArray files[2];
        for (const bool parallel : {false, true}) {
            audio::StreamEncoder::s_parallel = parallel;
            const QString file = dir.filePath(QStringLiteral("%1-%2.mp3").arg(c.rate).arg(parallel));
            QString error;
            auto encoder = audio::StreamEncoder::Create(target, file, &error);
            ASSERT_TRUE(encoder) << error.toStdString();
            for (size_t at = 0; at < pcm.size(); at += 4000)
                ASSERT_TRUE(encoder->write(pcm.data() + at, std::min<size_t>(4000, pcm.size() - at)));
            ASSERT_TRUE(encoder->finish()) << encoder->error().toStdString();
            decoded.push_back(decode(file));
            files[parallel] = testsupport::readFile(file);
        }
        // The stretches were encoded apart (the bytes differ), and play the same.
        EXPECT_NE(files[0], files[1]) << c.rate;
        ASSERT_EQ(decoded[0].size(), decoded[1].size()) << c.rate;
        const size_t delay = 1105;
        double error[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            for (size_t i = 0; i < pcm.size(); ++i) {
                const double d = decoded[size_t(k)][i + delay] - pcm[i];
                error[k] += d * d;
            }
            error[k] = std::sqrt(error[k] / pcm.size());
        }
        EXPECT_LT(error[1], error[0] * 1.25 + 20) << c.rate << " Hz: " << error[0] << " / " << error[1];
    }
}
