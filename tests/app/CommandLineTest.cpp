#include "TestSupport.h"

#include "platform/sapi5/UserLexicon.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Result {
    int code = -1;
    QByteArray out, err;
};

class CommandLineTest : public ::testing::Test {
protected:
    Result run(const QStringList &args, const QString &tmp = QString(), const QString &folder = QString(),
               const QString &pathFirst = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!pathFirst.isEmpty())
            env.insert(QStringLiteral("PATH"), pathFirst + u':' + env.value(QStringLiteral("PATH")));
        if (!folder.isEmpty())
            p.setWorkingDirectory(folder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("TMPDIR"), tmp.isEmpty() ? home.filePath(QStringLiteral("tmp")) : tmp);
        env.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
        QDir().mkpath(home.filePath(QStringLiteral("tmp")));
        p.setProcessEnvironment(env);
        if (wrapper.isEmpty())
            p.start(testsupport::buildDir() + QStringLiteral("/lectavox"), args);
        else
            p.start(wrapper.first(), wrapper.mid(1) + QStringList{testsupport::buildDir() + QStringLiteral("/lectavox")} + args);
        p.waitForFinished(120000);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    QString text(const QString &name, const QByteArray &content)
    {
        const QString path = in.filePath(name);
        testsupport::writeFile(path, content);
        return path;
    }
    QTemporaryDir home, in, out;
    QStringList wrapper; // a program the next runs start through (with its arguments)
};

struct Span {
    double start = 0, end = 0;
};

// The cues of a subtitle file as ffprobe reads them (a cue is a packet).
QList<Span> cuesOf(const QString &file)
{
    QList<Span> cues;
    for (const QString &line : testsupport::probe(file, "packet=pts_time,duration_time").split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u',', Qt::SkipEmptyParts);
        if (f.size() >= 2)
            cues.append({f[0].toDouble(), f[0].toDouble() + f[1].toDouble()});
    }
    return cues;
}

// Where the silences of an audio file end (seconds): stretches of at least 80 ms whose
// 10 ms windows stay below 1 % of full scale. The start of the file counts as one.
QList<double> silenceEnds(const QString &file)
{
    QProcess decode;
    decode.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file, QStringLiteral("-f"),
                                            QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
                                            QStringLiteral("16000"), QStringLiteral("-")});
    decode.waitForFinished(60000);
    const QByteArray pcm = decode.readAllStandardOutput();
    const auto *samples = reinterpret_cast<const int16_t *>(pcm.constData());
    const qsizetype count = pcm.size() / 2, window = 160;
    QList<double> ends{0.0};
    int quiet = 0;
    for (qsizetype w = 0; (w + 1) * window <= count; ++w) {
        double energy = 0;
        for (qsizetype i = w * window; i < (w + 1) * window; ++i)
            energy += double(samples[i]) * samples[i];
        const bool silent = std::sqrt(energy / window) < 327.0;
        if (!silent && quiet >= 8)
            ends << w * 0.01;
        quiet = silent ? quiet + 1 : 0;
    }
    return ends;
}

} // namespace

TEST_F(CommandLineTest, ListsTheVoices)
{
    // Each run starts a new log and keeps the last few, as the window does.
    const QString log = home.filePath(QStringLiteral("data/QuillonTech/Lectavox/LectavoxMP3.dbg"));
    testsupport::writeFile(log, QByteArray(1 << 20, 'x'));
    const Result r = run({QStringLiteral("--list-voices")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_LT(QFileInfo(log).size(), 1 << 20);
    EXPECT_EQ(QFileInfo(home.filePath(QStringLiteral("data/QuillonTech/Lectavox/LectavoxMP31.dbg"))).size(), 1 << 20);
    EXPECT_GT(r.out.count('\n'), 100);
    EXPECT_TRUE(r.out.contains("English (America)\teSpeak NG - US English\tUS English\n"));
    // Both engines' voices.
    EXPECT_TRUE(r.out.contains("Flite Slt\tFlite - US English\tUS English\n"));
}

TEST_F(CommandLineTest, AFliteVoiceConvertsToEveryFormat)
{
    const QString a = text(QStringLiteral("story.txt"), "A short story to hear. It has two sentences.");
    struct Case {
        const char *voice, *format, *quality, *probe;
    } cases[] = {{"Flite Kal", "wav", nullptr, "pcm_s16le,8000,1"}, // the engine's own format
                 {"Flite Slt", "wav", nullptr, "pcm_s16le,16000,1"},
                 // The resampling table's rate for 64 kbps stereo from a 16 kHz engine.
                 {"Flite Slt", "mp3", "64 kbps 22.05 kHz Stereo", "mp3,32000,2"},
                 {"Flite Awb", "wma", "48 kbps   32.00 kHz   Stereo", "wmav2,32000,2"},
                 // Written as a wave first, then encoded.
                 {"Flite Slt", "opus", "32 kbps 48.00 kHz Mono", "opus,48000,1"},
                 {"Flite Kal", "flac", "22.05 kHz 16 Bit Mono", "flac,22050,1"}};
    for (const Case &c : cases) {
        QStringList args{QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                         QLatin1String(c.format), QStringLiteral("--voice"), QLatin1String(c.voice)};
        if (c.quality)
            args << QStringLiteral("--quality") << QLatin1String(c.quality);
        const Result r = run(args);
        ASSERT_EQ(r.code, 0) << c.voice << " " << c.format << r.err.toStdString();
        const QString file = out.filePath(QStringLiteral("story.") + QLatin1String(c.format));
        EXPECT_EQ(testsupport::probe(file), QLatin1String(c.probe)) << c.voice << " " << c.format;
        // About three seconds of speech.
        const double seconds = testsupport::probe(file, "format=duration").toDouble();
        EXPECT_GT(seconds, 2.0) << c.voice << " " << c.format;
        EXPECT_LT(seconds, 6.0) << c.voice << " " << c.format;
    }
    // The wave the engine rendered for an encoded file goes with the run.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("story.flac"), QStringLiteral("story.mp3"), QStringLiteral("story.opus"),
                           QStringLiteral("story.wav"), QStringLiteral("story.wma")}));
}

TEST_F(CommandLineTest, ConvertsToEveryFormat)
{
    const QString a = text(QStringLiteral("chapter.txt"), "A short chapter to hear. It has two sentences.");
    struct Case {
        const char *format, *quality, *probe;
    } cases[] = {{"mp3", "64 kbps 22.05 kHz Stereo", "mp3,22050,2"},
                 {"wav", "16.00 kHz 16 Bit Mono", "pcm_s16le,16000,1"},
                 {"wma", "48 kbps   32.00 kHz   Stereo", "wmav2,32000,2"},
                 {"opus", "64 kbps 48.00 kHz Stereo", "opus,48000,2"},
                 {"ogg", "48 kbps 22.05 kHz Mono", "vorbis,22050,1"},
                 {"flac", "44.10 kHz 16 Bit Mono", "flac,44100,1"},
                 {"m4b", "64 kbps 22.05 kHz Stereo", "aac,22050,2"}};
    for (const Case &c : cases) {
        const Result r = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                              QLatin1String(c.format), QStringLiteral("--quality"), QLatin1String(c.quality),
                              QStringLiteral("--voice"), QStringLiteral("english (great britain) (uk english)")});
        ASSERT_EQ(r.code, 0) << c.format << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("encoded at")) << c.format;
        const QString file = out.filePath(QStringLiteral("chapter.") + QLatin1String(c.format));
        EXPECT_EQ(r.out.trimmed(), file.toUtf8());
        EXPECT_EQ(testsupport::probe(file), QLatin1String(c.probe)) << c.format;
        // The formats with tags of their own carry the title and the voice (Ogg keeps them with the stream).
        if (QByteArray("opus ogg flac m4b").contains(c.format)) {
            const QString tags = testsupport::probe(file, "format_tags=title,artist:stream_tags=title,artist");
            EXPECT_TRUE(tags.contains(QStringLiteral("Lectavox: English (Great Britain)"))) << c.format << tags.toStdString();
            // The title is the name without its extension ("chapter", not "chapter.m4b").
            EXPECT_TRUE(tags.contains(QStringLiteral("chapter"))) << c.format << tags.toStdString();
            EXPECT_FALSE(tags.contains(QStringLiteral("chapter.") + QLatin1String(c.format))) << c.format << tags.toStdString();
        }
        if (QByteArray(c.format) == "m4b") // an audiobook by its brand, not music ("M4A ")
            EXPECT_EQ(testsupport::probe(file, "format_tags=major_brand").trimmed(), QStringLiteral("M4B")) << c.format;
    }
    QProcess tags;
    tags.start(QStringLiteral("id3v2"), {QStringLiteral("-l"), out.filePath(QStringLiteral("chapter.mp3"))});
    tags.waitForFinished();
    // ID3v1 fields hold 30 characters: the voice name is cut, not dropped.
    EXPECT_TRUE(tags.readAllStandardOutput().contains("Artist: Lectavox: English (Great Brita\n"));
    // A WMA quality below what the codec takes: converted, and the user is told at what rate.
    const Result low = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                            QStringLiteral("wma"), QStringLiteral("--quality"), QStringLiteral("6 kbps 8.00 kHz Mono")});
    ASSERT_EQ(low.code, 0) << low.err.toStdString();
    EXPECT_TRUE(low.err.contains("\"6 kbps 8.00 kHz Mono\" is encoded at 24 kbps")) << low.err.toStdString();
    // Nothing but the results, and no work files left behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 7);
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("tmp"))).entryList({QStringLiteral("lectavox-*")}, QDir::Dirs).size() <= 1);
    for (const QString &d : QDir(home.filePath(QStringLiteral("tmp"))).entryList({QStringLiteral("lectavox-*")}, QDir::Dirs))
        EXPECT_TRUE(QDir(home.filePath(QStringLiteral("tmp/")) + d).entryList(QDir::Files).isEmpty());
}

// An audiobook's rate is near the one chosen, also in mono on dense speech (where the AAC
// encoder's own bandwidth gave "32 kbps" files of 47 kbps and more). The encoder holds the
// average only roughly: up to a fifth above is let pass.
TEST_F(CommandLineTest, AudiobooksKeepTheirRate)
{
    const QString a = text(QStringLiteral("dense.txt"),
                           "Opus, Ogg Vorbis, FLAC and M4B are written through the encoder library, tagged with title "
                           "and artist. Each stretch is cut at a pause and joined, so that the file plays exactly as one "
                           "encoding of the whole; a book of any length converts with flat memory. Synchronized text "
                           "writes a cue per sentence, with a time for each word, beside every result.");
    for (const char *quality : {"32 kbps 22.05 kHz Mono", "48 kbps 22.05 kHz Mono", "64 kbps 44.10 kHz Mono",
                                "64 kbps 22.05 kHz Stereo", "96 kbps 44.10 kHz Stereo"}) {
        const Result r = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                              QStringLiteral("m4b"), QStringLiteral("--quality"), QLatin1String(quality)});
        ASSERT_EQ(r.code, 0) << quality << r.err.toStdString();
        const double kbps = testsupport::probe(out.filePath(QStringLiteral("dense.m4b")), "stream=bit_rate").trimmed().toDouble() / 1000;
        const double asked = QString::fromLatin1(quality).section(u' ', 0, 0).toDouble();
        EXPECT_GT(kbps, asked * 0.7) << quality;
        EXPECT_LT(kbps, asked * 1.2) << quality;
    }
}

// Every format ends where the speech does: decoded, FLAC has the WAV's samples exactly, Ogg
// Vorbis, Opus and M4B lose nothing and add at most a frame of their codec, and an MP3 at
// another rate than the engine's (resampled on the way) is the WAV plus the encoder's lead-in
// and at most a frame.
TEST_F(CommandLineTest, EveryFormatEndsWithTheAudio)
{
    const QString a = text(QStringLiteral("ending.txt"), "A short chapter to hear. It has two sentences, and it ends here.");
    // Samples and rate of a file as ffmpeg decodes it.
    auto decoded = [](const QString &file) {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file, QStringLiteral("-f"),
                                           QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-")});
        p.waitForFinished(60000);
        return std::pair<qint64, int>{p.readAllStandardOutput().size() / 2, testsupport::probe(file, "stream=sample_rate").toInt()};
    };
    struct Case {
        const char *format, *quality;
        double leadIn;    // samples a decoder plays before the audio (MP3 without a gapless header)
        double frame;     // samples the codec may add at the end
    } cases[] = {{"wav", "22.05 kHz 16 Bit Mono", 0, 0},     {"flac", "22.05 kHz 16 Bit Mono", 0, 0},
                 {"ogg", "48 kbps 22.05 kHz Mono", 0, 2048}, {"m4b", "32 kbps 22.05 kHz Mono", 0, 1024},
                 {"opus", "32 kbps 48.00 kHz Mono", 0, 960}, {"mp3", "24 kbps 16.00 kHz Mono", 1105, 576}};
    double wavSeconds = 0;
    for (const Case &c : cases) {
        const Result r = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                              QLatin1String(c.format), QStringLiteral("--quality"), QLatin1String(c.quality), QStringLiteral("--voice"),
                              QStringLiteral("English (America)")});
        ASSERT_EQ(r.code, 0) << c.format << r.err.toStdString();
        const auto [samples, rate] = decoded(out.filePath(QStringLiteral("ending.") + QLatin1String(c.format)));
        ASSERT_GT(rate, 0) << c.format;
        const double seconds = samples / double(rate);
        if (wavSeconds == 0) {
            wavSeconds = seconds;
            ASSERT_GT(wavSeconds, 2.0);
            continue;
        }
        const double extra = seconds - c.leadIn / rate - wavSeconds;
        EXPECT_GE(extra, -0.5 / rate) << c.format << ": the end of the audio is lost";
        EXPECT_LE(extra, (c.frame + 0.5) / rate) << c.format << ": more than a frame added";
    }
}

// A scripted conversion reads the settings but never writes them: not on a first run (no
// settings file appears), not later (the file stays byte for byte).
TEST_F(CommandLineTest, AConversionLeavesTheSettingsAsTheyAre)
{
    const QString a = text(QStringLiteral("note.txt"), "Short.");
    const QString settings = home.filePath(QStringLiteral("config/QuillonTech/user.reg"));
    const QStringList args{QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                           QStringLiteral("wav"), QStringLiteral("--overwrite")};
    Result r = run(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(settings));
    const QByteArray stored = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n"
                              "\"OUT_Format\"=\"0\"\r\n\"DefaultArticleTitle\"=\"Mine\"\r\n";
    testsupport::writeFile(settings, stored);
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    const QDateTime before = QFileInfo(settings).lastModified();
    r = run(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(testsupport::readFile(settings), stored);
    EXPECT_EQ(QFileInfo(settings).lastModified(), before);
    EXPECT_TRUE(QDir(QFileInfo(settings).absolutePath()).entryList({QStringLiteral("user.reg.*")}, QDir::Files).isEmpty());
}

// A stereo wave file's header: byte rate and block align count both channels (read by the
// test from the bytes, and the byte rate also by FFmpeg).
TEST_F(CommandLineTest, AStereoWaveHeaderCountsBothChannels)
{
    const QString a = text(QStringLiteral("duet.txt"), "Two channels.");
    const Result r = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                          QStringLiteral("wav"), QStringLiteral("--quality"), QStringLiteral("48.00 kHz 16 Bit Stereo")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString file = out.filePath(QStringLiteral("duet.wav"));
    const QByteArray d = testsupport::readFile(file);
    ASSERT_GE(d.size(), 44);
    auto u16 = [&](int o) { return quint32(quint8(d[o]) | quint8(d[o + 1]) << 8); };
    auto u32 = [&](int o) { return u16(o) | u16(o + 2) << 16; };
    EXPECT_EQ(u16(22), 2u);               // channels
    EXPECT_EQ(u32(24), 48000u);           // samples per second
    EXPECT_EQ(u32(28), 48000u * 2 * 2);   // bytes per second
    EXPECT_EQ(u16(32), 4u);               // block align: one sample of each channel
    EXPECT_EQ(u16(34), 16u);              // bits per sample
    EXPECT_EQ(u32(40) % 4, 0u);           // whole frames
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=channels,bit_rate"), QStringLiteral("-of"),
                                        QStringLiteral("csv=p=0"), file});
    p.waitForFinished();
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("2,1536000"));
}

// Two inputs of the same name in one run give two results; neither replaces the other.
TEST_F(CommandLineTest, TwoInputsOfTheSameNameGiveTwoResults)
{
    QDir(in.path()).mkpath(QStringLiteral("one"));
    QDir(in.path()).mkpath(QStringLiteral("two"));
    const QString first = text(QStringLiteral("one/chapter.txt"), "One.");
    const QString second = text(QStringLiteral("two/chapter.txt"), "The second chapter is a good deal longer than the first.");
    const Result r = run({QStringLiteral("--convert"), first, second, QStringLiteral("--output"), out.path(),
                          QStringLiteral("--format"), QStringLiteral("wav")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList written = QString::fromUtf8(r.out).trimmed().split(u'\n');
    ASSERT_EQ(written.size(), 2) << r.out.toStdString();
    EXPECT_NE(written[0], written[1]);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
    // Each result is its own input's: the longer text gives the longer file.
    EXPECT_LT(QFileInfo(written[0]).size(), QFileInfo(written[1]).size());
}

// Without --output the results go where people look for audio: the music folder of the
// user's folder settings, else ~/Music, made when missing; never a hidden folder.
TEST_F(CommandLineTest, ResultsGoToTheMusicFolderUnlessToldOtherwise)
{
    const struct {
        const char *userDirs; // user-dirs.dirs, or none
        const char *folder;   // where the result is expected, under the home folder
    } cases[] = {{nullptr, "Music"},
                 {"XDG_MUSIC_DIR=\"$HOME/Audio books\"\n", "Audio books"},
                 {"XDG_MUSIC_DIR=\"$HOME/\"\n", "Music"}}; // switched off: not the home folder itself
    const QString homeDir = home.filePath(QStringLiteral("home"));
    for (const auto &c : cases) {
        QDir(homeDir).removeRecursively();
        QDir(home.filePath(QStringLiteral("config"))).removeRecursively();
        QDir().mkpath(homeDir);
        if (c.userDirs)
            testsupport::writeFile(home.filePath(QStringLiteral("config/user-dirs.dirs")), c.userDirs);
        const QString input = text(QStringLiteral("note.txt"), "A short note.");
        const Result r = run({QStringLiteral("--convert"), input, QStringLiteral("--format"), QStringLiteral("wav")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QString expected = QDir(homeDir).filePath(QLatin1String(c.folder)) + QStringLiteral("/note.wav");
        EXPECT_EQ(QString::fromUtf8(r.out).trimmed(), expected) << (c.userDirs ? c.userDirs : "no folder settings");
        EXPECT_TRUE(QFileInfo(expected).size() > 44) << expected.toStdString();
    }
}

// --beside-input puts each result in its document's folder (the desktop's "Convert to MP3"),
// and cannot be combined with another place.
TEST_F(CommandLineTest, ResultsBesideTheirInputs)
{
    QDir(in.path()).mkpath(QStringLiteral("one"));
    QDir(in.path()).mkpath(QStringLiteral("two"));
    const QString first = text(QStringLiteral("one/chapter.txt"), "One.");
    const QString second = text(QStringLiteral("two/letter.txt"), "Two.");
    Result r = run({QStringLiteral("--convert"), QStringLiteral("--beside-input"), QStringLiteral("--format"), QStringLiteral("wav"), first, second});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out).trimmed().split(u'\n'),
              (QStringList{in.filePath(QStringLiteral("one/chapter.wav")), in.filePath(QStringLiteral("two/letter.wav"))}));
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("home/Music"))).exists()) << "the default folder was made for nothing";

    // A folder that cannot be written fails that file, with its reason; the other still converts.
    ASSERT_EQ(::chmod(QFile::encodeName(in.filePath(QStringLiteral("one"))).constData(), 0555), 0);
    r = run({QStringLiteral("--convert"), QStringLiteral("--beside-input"), QStringLiteral("--keep-going"), QStringLiteral("--format"),
             QStringLiteral("wav"), first, second});
    ::chmod(QFile::encodeName(in.filePath(QStringLiteral("one"))).constData(), 0755);
    if (::geteuid() != 0) {
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("cannot be written")) << r.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.out).trimmed(), in.filePath(QStringLiteral("two/letter.wav")));
    }

    r = run({QStringLiteral("--convert"), QStringLiteral("--beside-input"), QStringLiteral("--output"), out.path(), first});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("--beside-input and --output")) << r.err.toStdString();
}

TEST_F(CommandLineTest, EachFailureIsOneLineAndTheOtherFilesStillConvert)
{
    const QString good = text(QStringLiteral("good.txt"), "This one works.");
    const QString pdf = text(QStringLiteral("paper.pdf"), "%PDF-1.4");
    const QString pipe = in.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QDir(in.path()).mkdir(QStringLiteral("folder.txt"));
    const QString sheet = text(QStringLiteral("sheet.xyz"), "1,2,3");
    const Result r = run({QStringLiteral("--convert"), good, in.filePath(QStringLiteral("missing.txt")), pdf, pipe,
                          in.filePath(QStringLiteral("folder.txt")), sheet, QStringLiteral("--output"), out.path(),
                          QStringLiteral("--format"), QStringLiteral("mp3"), QStringLiteral("--keep-going")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("good.mp3"))));
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6) << r.err.toStdString();
    EXPECT_TRUE(lines[0].contains("folder.txt: the folder holds no documents to convert")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("missing.txt: file not found"));
    EXPECT_TRUE(lines[2].contains("paper.pdf: PDFToText: Error opening PDF Document")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains("pipe.txt: is not a regular file"));
    EXPECT_TRUE(lines[4].contains("sheet.xyz: Document extension .xyz is not supported")) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].contains("1 converted, 5 failed, 0:00:0")) << lines[5].toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("good.mp3")});

    // A read-only result is replaced only when asked to.
    QFile::setPermissions(out.filePath(QStringLiteral("good.mp3")), QFileDevice::ReadOwner);
    const QByteArray before = testsupport::readFile(out.filePath(QStringLiteral("good.mp3")));
    const QStringList again = {QStringLiteral("--convert"), good, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                               QStringLiteral("mp3"), QStringLiteral("--quality"), QStringLiteral("16 kbps 11.02 kHz Mono")};
    const Result kept = run(again);
    EXPECT_EQ(kept.code, 1);
    EXPECT_TRUE(kept.err.contains("good.mp3 exists and is read-only (--overwrite replaces it)")) << kept.err.toStdString();
    EXPECT_EQ(testsupport::readFile(out.filePath(QStringLiteral("good.mp3"))), before);
    EXPECT_EQ(run(again + QStringList{QStringLiteral("--overwrite")}).code, 0);
    EXPECT_NE(testsupport::readFile(out.filePath(QStringLiteral("good.mp3"))), before);

    // Unknown voices, formats and qualities are usage errors.
    const Result voice = run({QStringLiteral("--convert"), good, QStringLiteral("--voice"), QStringLiteral("Englsh America")});
    EXPECT_EQ(voice.code, 2);
    EXPECT_TRUE(voice.err.contains("there is no voice \"Englsh America\"; close: English (America)")) << voice.err.toStdString();

    const Result quality = run({QStringLiteral("--convert"), good, QStringLiteral("--format"), QStringLiteral("mp3"),
                                QStringLiteral("--quality"), QStringLiteral("999 kbps")});
    EXPECT_EQ(quality.code, 2);
    EXPECT_TRUE(quality.err.contains("16 kbps   11.02 kHz   Mono | 24 kbps")) << quality.err.toStdString();

    // A missing output folder is made with its parents, and said; one that cannot be made fails.
    const QString made = in.filePath(QStringLiteral("new/deeper"));
    const Result folder = run({QStringLiteral("--convert"), good, QStringLiteral("--output"), made});
    EXPECT_EQ(folder.code, 0) << folder.err.toStdString();
    EXPECT_TRUE(folder.err.contains(QByteArray(made.toUtf8() + ": the output folder was made"))) << folder.err.toStdString();
    EXPECT_TRUE(QFile::exists(made + QStringLiteral("/good.wav")));
    const Result blocked = run({QStringLiteral("--convert"), good, QStringLiteral("--output"), out.filePath(QStringLiteral("good.mp3/sub"))});
    EXPECT_EQ(blocked.code, 1);
    EXPECT_TRUE(blocked.err.contains("good.mp3/sub: the output folder cannot be made")) << blocked.err.toStdString();
}

// A split stopped by Ctrl-C, or killed, leaves no half-written piece once the program has run
// again: the stopped run removes its work file itself, the next run a killed one's.
TEST_F(CommandLineTest, AStoppedSplitLeavesNoPartOfAPiece)
{
    const QString big = text(QStringLiteral("big.txt"), QByteArray("A sentence of a long book, and then another one. ").repeated(400000));
    for (const int signal : {SIGINT, SIGKILL}) {
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
        p.setProcessEnvironment(env);
        p.start(testsupport::buildDir() + QStringLiteral("/lectavox"),
                {QStringLiteral("--split"), big, QStringLiteral("--size"), QStringLiteral("1"), QStringLiteral("--output"), out.path()});
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(out.path()).entryList(QDir::Files).size() >= 20; }, 30000));
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(20000));
        // The next run clears what a killed one left (and what a stopped one could not: a
        // piece begun by another thread as the signal came).
        run({QStringLiteral("--split"), text(QStringLiteral("small.txt"), "Short."), QStringLiteral("--size"), QStringLiteral("1"),
             QStringLiteral("--output"), in.path()});
        EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.part*")}, QDir::Files | QDir::Hidden), QStringList())
            << signal << " exit " << p.exitCode() << " " << p.exitStatus();
    }
}

// A failure line names the file once, also when the reader's message begins with its name.
TEST_F(CommandLineTest, AFailureLineNamesTheFileOnce)
{
    const QString book = text(QStringLiteral("broken.epub"), "plain text, not a book");
    const Result r = run({QStringLiteral("--convert"), book, QStringLiteral("--output"), out.path()});
    EXPECT_EQ(r.code, 1);
    const QString line = QString::fromUtf8(r.err.trimmed().split('\n').value(0));
    EXPECT_TRUE(line.startsWith(QStringLiteral("lectavox: ") + book)) << line.toStdString();
    EXPECT_EQ(line.count(book), 1) << line.toStdString();
}

// A file the program may not read is called so, not "not found" (the run gives up the right
// to read past permissions, which root has).
TEST_F(CommandLineTest, AnUnreadableFileIsCalledUnreadable)
{
    const QString locked = text(QStringLiteral("locked.txt"), "Not for this program's eyes.");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    wrapper = {QStringLiteral("setpriv"), QStringLiteral("--bounding-set=-dac_override,-dac_read_search")};
    const Result r = run({QStringLiteral("--convert"), locked, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                          QStringLiteral("wav")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("cannot be read: Permission denied")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("not found")) << r.err.toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Files that hold no text, with or without a byte-order mark, are empty inputs: each is
// reported, the run ends, and nothing is left in the output folder.
TEST_F(CommandLineTest, TextsHoldingOnlyAByteOrderMarkAreEmpty)
{
    const QStringList inputs{text(QStringLiteral("a-none.txt"), QByteArray()), text(QStringLiteral("b-utf8.txt"), "\xEF\xBB\xBF"),
                             text(QStringLiteral("c-utf16le.txt"), "\xFF\xFE"), text(QStringLiteral("d-utf16be.txt"), "\xFE\xFF")};
    for (const char *format : {"wav", "mp3"}) {
        const Result r = run(QStringList{QStringLiteral("--convert")} + inputs +
                             QStringList{QStringLiteral("--output"), out.path(), QStringLiteral("--format"), QLatin1String(format),
                                         QStringLiteral("--keep-going")});
        EXPECT_EQ(r.code, 1) << format << r.err.toStdString();
        const QList<QByteArray> lines = r.err.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 5) << r.err.toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(lines[i].contains(QByteArray(QFileInfo(inputs[i]).fileName().toUtf8() + ": the file is empty"))) << lines[i].toStdString();
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << format;
    }
}

TEST_F(CommandLineTest, AFullDiskIsCalledFull)
{
    const QString small = home.filePath(QStringLiteral("small"));
    if (!testsupport::mountSmallDisk(small, "2m"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    const QString book = text(QStringLiteral("book.txt"), QByteArray("A sentence that goes on for a while. ").repeated(2000));
    // A wave file is rendered beside its result and stops at the disk guard; MP3 and WMA are
    // encoded beside their result as they are rendered: a disk there too small for the text
    // is refused before the run, with what the file needs.
    const struct {
        const char *format;
        QString tmp, output;
        const char *message;
    } cases[] = {{"wav", QString(), small, "book.txt: the disk is full: less than 10 MB free"},
                 {"mp3", QString(), small, "book.txt: the disk is full: Not enough disk space in"},
                 {"wma", QString(), small, "book.txt: the disk is full: Not enough disk space in"}};
    for (const auto &c : cases) {
        const Result r = run({QStringLiteral("--convert"), book, QStringLiteral("--output"), c.output, QStringLiteral("--format"),
                              QLatin1String(c.format)},
                             c.tmp);
        EXPECT_EQ(r.code, 1) << c.format;
        EXPECT_TRUE(r.err.contains(c.message)) << c.format << ": " << r.err.toStdString();
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.format;
        EXPECT_TRUE(QDir(small).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.format;
    }
    testsupport::unmountSmallDisk(small);
}

TEST_F(CommandLineTest, APlantedTemporaryFolderIsRefusedAndTheRunUsesItsOwn)
{
    const QString tmp = home.filePath(QStringLiteral("planted"));
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(tmp);
    QDir().mkpath(elsewhere);
    const QString ours = tmp + QStringLiteral("/lectavox-") + QString::number(::getuid());
    ASSERT_TRUE(QFile::link(elsewhere, ours));
    const QString a = text(QStringLiteral("note.txt"), "A short note.");
    const Result r = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                          QStringLiteral("wma")},
                         tmp);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("The temporary folder %1 cannot be used (it is a link)").arg(ours).toUtf8()))
        << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("note.wma"))));
    // Nothing went through the link, and the run's own folder is gone with it.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QFileInfo(ours).fileName()});
}

TEST_F(CommandLineTest, AStoppedRunLeavesNoWorkFilesAndAKilledRunsAreRemovedLater)
{
    const QString tmp = home.filePath(QStringLiteral("tmp"));
    const QString book = text(QStringLiteral("book.txt"), QByteArray("A sentence that goes on for quite a while. ").repeated(3000));
    // Every work file of a run, wherever it is: the private temp folder and beside the targets.
    auto workFiles = [&] {
        QStringList found;
        for (const QString &folder : QStringList{tmp + QStringLiteral("/lectavox-") + QString::number(::getuid()), out.path()})
            for (const QString &f : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (f != QLatin1String("WorkFiles.lst")) // the journal a full data folder sends there
                    found << f;
        return found;
    };
    auto startRun = [&](QProcess &p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("TMPDIR"), tmp);
        QDir().mkpath(tmp);
        const qsizetype before = workFiles().size();
        p.setProcessEnvironment(env);
        p.start(testsupport::buildDir() + QStringLiteral("/lectavox"),
                {QStringLiteral("--convert"), book, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                 QStringLiteral("mp3")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return workFiles().size() > before; }, 20000));
    };
    for (const auto &[sig, code] : {std::pair{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 129}}) {
        QProcess p;
        startRun(p);
        ::kill(pid_t(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), code) << sig;
        EXPECT_EQ(workFiles(), QStringList()) << sig;
    }
    // Killed outright, a run cannot clean up; the next start removes what it left.
    QProcess killed;
    startRun(killed);
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(20000));
    const QStringList left = workFiles();
    EXPECT_FALSE(left.isEmpty());
    // Something of another program's beside it is never touched.
    testsupport::writeFile(out.filePath(QStringLiteral("render-1-keep.wav")), "not ours");
    EXPECT_EQ(run({QStringLiteral("--list-voices")}, tmp).code, 0);
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("render-1-keep.wav")});

    // With the data folder full, the work files are noted in the temporary folder instead, and
    // a start finds them there, the data folder still full.
    const QString data = home.filePath(QStringLiteral("data"));
    if (!testsupport::mountSmallDisk(data, "64k"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    QDir().mkpath(data + QStringLiteral("/QuillonTech/Lectavox"));
    {
        QFile fill(data + QStringLiteral("/fill"));
        EXPECT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (fill.write(QByteArray(4096, 'x')) > 0) {
        }
    }
    QProcess killedWhenFull;
    startRun(killedWhenFull);
    killedWhenFull.kill();
    EXPECT_TRUE(killedWhenFull.waitForFinished(20000));
    EXPECT_GT(workFiles().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(tmp + QStringLiteral("/lectavox-") + QString::number(::getuid()) + QStringLiteral("/WorkFiles.lst")));
    EXPECT_EQ(run({QStringLiteral("--list-voices")}, tmp).code, 0);
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("render-1-keep.wav")});
    testsupport::unmountSmallDisk(data);
}

// The text of any supported file on standard output, or one clear line and exit code 1.
TEST_F(CommandLineTest, PrintsTheTextOfADocument)
{
    const QString source = QString::fromUtf8(testsupport::readFile(testsupport::fixture("documents/source.txt")));
    const QString odd = QStringLiteral("-odd \"name\" 'x'.docx");
    QFile::copy(testsupport::fixture("documents/sample.docx"), in.filePath(odd));
    Result r = run({QStringLiteral("--print-text"), odd}, QString(), in.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out).simplified(), source.simplified());

    // A text file is read as an article holds it: by its byte-order mark, line ends as LF.
    text(QStringLiteral("notes.txt"), QByteArray("\xFF\xFEG\0r\0\xFC\0\xDF\0e\0\r\0\n\0x\0", 18));
    r = run({QStringLiteral("--print-text"), in.filePath(QStringLiteral("notes.txt"))});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QByteArray("Gr\xC3\xBC\xC3\x9F" "e\nx\n"));

    // A pdftotext that crashes on every document.
    QTemporaryDir fake;
    testsupport::writeFile(fake.filePath(QStringLiteral("pdftotext")), "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(fake.filePath(QStringLiteral("pdftotext")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::copy(testsupport::fixture("documents/sample.pdf"), in.filePath(QStringLiteral("report.pdf")));
    r = run({QStringLiteral("--print-text"), in.filePath(QStringLiteral("report.pdf"))}, QString(), QString(), fake.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "lectavox: " + in.filePath(QStringLiteral("report.pdf")).toUtf8() +
                         ": PDFToText: Unknown error (pdftotext crashed)\n");

    const struct {
        const char *name;
        QByteArray content;
        const char *message;
    } refused[] = {
        {"page.xhtml", "<p>x</p>", "Document extension .xhtml is not supported"},
        {"deep.rtf", "{\\rtf1 " + QByteArray(100000, '{') + "x", "nested too deeply"},
        {"bomb.docx", testsupport::readFile(testsupport::fixture("documents/bomb.docx")), "unpacks to more than 256 MB"},
        {"letter.docx", "%PDF-1.4 not a Word file", "is no Word document"},
        {"book.epub", "PK\x03\x04", "cannot be read as a zip archive"},
    };
    for (const auto &c : refused) {
        r = run({QStringLiteral("--print-text"), text(QLatin1String(c.name), c.content)});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    r = run({QStringLiteral("--print-text"), in.filePath(QStringLiteral("missing.pdf"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("missing.pdf: file not found")) << r.err.toStdString();
    // Nothing left behind in the temporary folder.
    for (const QString &d : QDir(home.filePath(QStringLiteral("tmp"))).entryList({QStringLiteral("lectavox-*")}, QDir::Dirs))
        EXPECT_EQ(QDir(home.filePath(QStringLiteral("tmp/")) + d).entryList(QDir::Files), QStringList());
}

// An HTML page of one 50 MB line is read through, not refused or stalled on.
TEST_F(CommandLineTest, PrintsAHugeOneLinePage)
{
    QByteArray page = "<html><body>";
    const QByteArray unit = "<b>word</b> &amp; <i>more</i> ";
    page.reserve(50 << 20);
    while (page.size() < (50 << 20))
        page += unit;
    const Result r = run({QStringLiteral("--print-text"), text(QStringLiteral("huge.html"), page)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const qsizetype units = ((50 << 20) - 12) / unit.size() + 1;
    EXPECT_EQ(r.out.count("word & more"), units);
}

TEST_F(CommandLineTest, ConvertsADocumentToMp3)
{
    const QString pdf = in.filePath(QStringLiteral("report.pdf"));
    QFile::copy(testsupport::fixture("documents/sample.pdf"), pdf);
    const Result r = run({QStringLiteral("--convert"), pdf, QStringLiteral("--format"), QStringLiteral("mp3"),
                          QStringLiteral("--output"), out.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString mp3 = out.filePath(QStringLiteral("report.mp3"));
    EXPECT_EQ(r.out.trimmed(), mp3.toUtf8());
    EXPECT_TRUE(testsupport::probe(mp3).startsWith(QLatin1String("mp3,"))) << testsupport::probe(mp3).toStdString();
    // The whole text was spoken: as long as the same text converted from a text file.
    auto seconds = [](const QString &file) {
        QProcess p;
        p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
        p.waitForFinished();
        return p.readAllStandardOutput().trimmed().toDouble();
    };
    const QString source = in.filePath(QStringLiteral("source.txt"));
    QFile::copy(testsupport::fixture("documents/source.txt"), source);
    const Result plain = run({QStringLiteral("--convert"), source, QStringLiteral("--format"), QStringLiteral("mp3"),
                              QStringLiteral("--output"), out.path()});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    const double expected = seconds(out.filePath(QStringLiteral("source.mp3")));
    EXPECT_GT(expected, 20.0);
    EXPECT_NEAR(seconds(mp3), expected, expected * 0.1);
    QFile::remove(out.filePath(QStringLiteral("source.mp3")));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.mp3")});
}

// Folders give their documents (with --recursive, their subfolders' too), never the run's
// own output folder; without --keep-going the first failure stops the run.
TEST_F(CommandLineTest, FoldersAndTheFirstFailure)
{
    QDir(in.path()).mkpath(QStringLiteral("book/part two"));
    QDir(in.path()).mkpath(QStringLiteral("book/audio"));
    text(QStringLiteral("book/one.txt"), "Chapter one is short.");
    text(QStringLiteral("book/notes.xyz"), "not a document");
    text(QStringLiteral("book/.hidden.txt"), "hidden");
    text(QStringLiteral("book/part two/two.html"), "<p>Chapter two is a page.</p>");
    text(QStringLiteral("book/audio/old.txt"), "An output of an earlier run.");
    QFile::copy(testsupport::fixture("documents/sample.rtf"), in.filePath(QStringLiteral("book/three.rtf")));
    const QString book = in.filePath(QStringLiteral("book"));
    const QString output = in.filePath(QStringLiteral("book/audio"));
    const QStringList args{QStringLiteral("--convert"), book, QStringLiteral("--output"), output, QStringLiteral("--format"),
                           QStringLiteral("wav"), QStringLiteral("--voice-selection"), QStringLiteral("round-robin")};
    Result r = run(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(output).entryList(QDir::Files), (QStringList{QStringLiteral("old.txt"), QStringLiteral("one.wav"),
                                                                QStringLiteral("three.wav")}));
    EXPECT_TRUE(r.err.contains("2 converted, 0 failed, 0:00:")) << r.err.toStdString();
    r = run(args + QStringList{QStringLiteral("--recursive"), QStringLiteral("--overwrite")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(output).filePath(QStringLiteral("two.wav"))));
    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("old.wav"))));

    // The first failure ends the run unless --keep-going is given.
    text(QStringLiteral("book/a broken.rtf"), "not RTF at all");
    const QStringList again{QStringLiteral("--convert"), book, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                            QStringLiteral("wav")};
    r = run(again);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("a broken.rtf: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("stopped at the first failure")) << r.err.toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    r = run(again + QStringList{QStringLiteral("--keep-going")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), (QStringList{QStringLiteral("one.wav"), QStringLiteral("three.wav")}));
    EXPECT_TRUE(r.err.contains("2 converted, 1 failed")) << r.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("--convert"), book, QStringLiteral("--voice-selection"), QStringLiteral("sometimes")}).code, 2);
}

// A run stopped by a signal while an extractor works ends the extractor too, and leaves no
// work file.
TEST_F(CommandLineTest, AStoppedRunEndsItsExtractor)
{
    QTemporaryDir fake;
    const QString pidFile = testsupport::writeStuckExtractor(fake.path());
    QFile::copy(testsupport::fixture("documents/sample.pdf"), in.filePath(QStringLiteral("report.pdf")));
    const QString tmp = home.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    // Stopped (it cleans up), or killed (the extractor still dies with it).
    for (const int signal : {SIGTERM, SIGKILL}) {
        QFile::remove(pidFile);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.insert(QStringLiteral("PATH"), fake.path() + u':' + env.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(env);
        p.start(testsupport::buildDir() + QStringLiteral("/lectavox"),
                {QStringLiteral("--convert"), in.filePath(QStringLiteral("report.pdf")), QStringLiteral("--output"), out.path()});
        ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::pidIn(pidFile) > 0; }, 20000));
        const pid_t child = pid_t(testsupport::pidIn(pidFile));
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(20000));
        // Gone, or a zombie that nobody reaps any more (whoever adopted it).
        const auto running = [child] {
            QFile proc(QStringLiteral("/proc/%1/stat").arg(child));
            const QByteArray stat = proc.open(QIODevice::ReadOnly) ? proc.readAll() : QByteArray();
            return !stat.isEmpty() && !stat.mid(stat.lastIndexOf(')') + 2, 1).startsWith('Z');
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return !running(); }, 10000)) << "the extractor still runs after " << signal;
        if (signal == SIGKILL)
            continue;
        EXPECT_EQ(p.exitCode(), 143);
        const QString ours = tmp + QStringLiteral("/lectavox-") + QString::number(::getuid());
        EXPECT_EQ(QDir(ours).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A text file named without ".txt" (no extension, or ".text") is read as text.
TEST_F(CommandLineTest, TextFilesWithoutTxtConvert)
{
    const Result r = run({QStringLiteral("--convert"), text(QStringLiteral("notes"), "A short note."),
                          text(QStringLiteral("draft.text"), "Another one."), QStringLiteral("--output"), out.path(),
                          QStringLiteral("--format"), QStringLiteral("wav")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), (QStringList{QStringLiteral("draft.wav"), QStringLiteral("notes.wav")}));
}

// A word of the user lexicon is spoken with its pronunciation in a conversion too.
TEST_F(CommandLineTest, ConvertingSpeaksTheLexiconsWords)
{
    const QString a = text(QStringLiteral("word.txt"), "Say tomato now, tomato.");
    auto samples = [&] {
        const Result r = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                              QStringLiteral("wav"), QStringLiteral("--voice"), QStringLiteral("English (America)")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return double(QFileInfo(out.filePath(QStringLiteral("word.wav"))).size());
    };
    const double plain = samples();
    const QString folder = home.filePath(QStringLiteral("data/QuillonTech/Lectavox"));
    ASSERT_TRUE(QDir().mkpath(folder));
    sapi5::UserLexicon(folder + QStringLiteral("/UserLexicon.json"))
        .AddPronunciation(QStringLiteral("tomato"), 1033, QStringLiteral("t ax m aa 1 t ow t ax m aa 1 t ow"), 0);
    // Said twice over each time: the file is clearly longer.
    EXPECT_GT(samples() / plain, 1.2);
}

// Synchronized text beside the audio, for both engines: a cue per sentence that starts where
// the audio comes out of a silence (within 50 ms), cues that never overlap, and the last
// ending with the audio (within 100 ms). WebVTT and SubRip are read by ffprobe; enhanced LRC
// has a line per sentence and a time before every word.
TEST_F(CommandLineTest, SynchronizedTextFollowsTheAudio)
{
    const QString a = text(QStringLiteral("talk.txt"), "The morning was cold. We walked to the river!\n\n"
                                                       "Was the water high? It was, \"very high.\" Then we went home.\n");
    const int sentences = 5;
    struct Case {
        const char *voice, *format, *sync;
    } cases[] = {{"English (America)", "opus", "vtt"}, {"English (America)", "wav", "srt"}, {"Flite Slt", "ogg", "vtt"},
                 {"English (America)", "m4b", "lrc"}, {"English (America)", "mp3", "srt"}, {"Flite Slt", "mp3", "vtt"}};
    for (const Case &c : cases) {
        const std::string what = std::string(c.voice) + " " + c.format + " " + c.sync;
        const Result r = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--format"),
                              QLatin1String(c.format), QStringLiteral("--voice"), QLatin1String(c.voice), QStringLiteral("--sync"),
                              QLatin1String(c.sync), QStringLiteral("--overwrite")});
        ASSERT_EQ(r.code, 0) << what << r.err.toStdString();
        const QString audio = out.filePath(QStringLiteral("talk.") + QLatin1String(c.format));
        const QString sync = out.filePath(QStringLiteral("talk.") + QLatin1String(c.sync));
        ASSERT_TRUE(QFileInfo::exists(sync)) << what;
        const double duration = testsupport::probe(audio, "format=duration").toDouble();
        ASSERT_GT(duration, 2.0) << what;
        const QList<double> silences = silenceEnds(audio);
        QList<Span> cues = cuesOf(sync);
        if (QByteArray(c.sync) == "lrc") {
            // A line per sentence, each word after a time, the times in order.
            const QStringList lines = QString::fromUtf8(testsupport::readFile(sync)).split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^\\[\\d")));
            ASSERT_EQ(lines.size(), sentences) << what;
            double last = -1;
            for (const QString &line : lines) {
                const QString words = QString(line).remove(QRegularExpression(QStringLiteral("^\\[[0-9:.]+\\]")));
                EXPECT_EQ(words.split(u' ', Qt::SkipEmptyParts).size(), words.count(u'<')) << what << " " << line.toStdString();
                for (auto m = QRegularExpression(QStringLiteral("<(\\d+):(\\d+\\.\\d+)>")).globalMatch(line); m.hasNext();) {
                    const auto t = m.next();
                    const double at = t.captured(1).toInt() * 60 + t.captured(2).toDouble();
                    EXPECT_GE(at, last) << what << " " << line.toStdString();
                    last = at;
                }
            }
            // The cue times, as a player reads them (a line lasts until the next).
            cues.clear();
            for (const QString &line : lines) {
                const auto m = QRegularExpression(QStringLiteral("^\\[(\\d+):(\\d+\\.\\d+)\\]")).match(line);
                cues.append({m.captured(1).toInt() * 60 + m.captured(2).toDouble(), 0});
            }
            for (qsizetype i = 0; i < cues.size(); ++i)
                cues[i].end = i + 1 < cues.size() ? cues[i + 1].start : duration;
        }
        ASSERT_EQ(cues.size(), sentences) << what;
        for (qsizetype i = 0; i < cues.size(); ++i) {
            const auto near = std::min_element(silences.begin(), silences.end(), [&](double x, double y) {
                return std::abs(x - cues[i].start) < std::abs(y - cues[i].start);
            });
            EXPECT_LE(std::abs(*near - cues[i].start), 0.05) << what << " cue " << i << " starts at " << cues[i].start;
            EXPECT_GT(cues[i].end, cues[i].start) << what << " cue " << i;
            if (i + 1 < cues.size())
                EXPECT_LE(cues[i].end, cues[i + 1].start + 1e-6) << what << " cue " << i << " overlaps the next";
        }
        EXPECT_NEAR(cues.last().end, duration, 0.1) << what;
    }
    // A kind that does not exist is a usage error.
    const Result bad = run({QStringLiteral("--convert"), a, QStringLiteral("--output"), out.path(), QStringLiteral("--sync"),
                            QStringLiteral("ass")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains("unknown synchronized text \"ass\"")) << bad.err.toStdString();
}
