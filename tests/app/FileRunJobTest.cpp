// The one file run of every front end, without a window, on the real engines and encoders:
// each format with each kind of synchronized text, driven directly and through the batch
// converter; the rules of the finishing step (an oversized wave, cancel, going away).

#include "TestSupport.h"
#include "app/SpeechControllerTest.h"

#include "app/BatchConverter.h"
#include "app/FileRunJob.h"
#include "audio/AudioFormats.h"
#include "platform/os/OsServices.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "speech/WavePostProcessing.h"
#include "text/SyncText.h"
#include "util/UtilsClass.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What a file run ended with.
struct Ending {
    QString target, warning;
    std::optional<FileRunFailure> failure;
};

// A batch front end that only waits for the end.
class Quiet : public BatchProgress {
public:
    explicit Quiet(QEventLoop &loop) : m_loop(loop) {}
    bool AskContinue(const BatchFailure &f) override
    {
        failures << f.message;
        return true;
    }
    void RunEnded(End) override { m_loop.quit(); }
    QStringList failures;

private:
    QEventLoop &m_loop;
};

class FileRunJobTest : public SpeechControllerTest {
protected:

    static QString quality(int format)
    {
        QStringList list;
        QualityLists::GetQualityList(list, 1, format);
        return list.value(format == audioformats::Wav ? 0 : 1);
    }

    FileRunPlan plan(const QString &voice, int format, int sync, const QString &name = QStringLiteral("Result"))
    {
        FileRunPlan p;
        p.voice = voice;
        p.format = format;
        p.quality = quality(format);
        p.sync = sync;
        p.target = out.filePath(name + audioformats::Extension(format));
        p.waveFolder = out.path();
        p.characters = 100;
        return p;
    }

    static Ending waitForEnd(FileRunJob &job)
    {
        Ending ending;
        QEventLoop loop;
        QObject::connect(&job, &FileRunJob::finished, &loop, [&](const QString &target, const QString &warning) {
            ending.target = target;
            ending.warning = warning;
            loop.quit();
        });
        QObject::connect(&job, &FileRunJob::failed, &loop, [&](const FileRunFailure &f) {
            ending.failure = f;
            loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        return ending;
    }

    // The run as a front end drives it: prepare, one text rendered with its words, finish.
    Ending speak(FileRunJob &job, const FileRunPlan &p, const QString &text)
    {
        job.Prepare(p);
        job.BeginText(QStringLiteral("Title"), &text);
        tts->SetWordPositionExHandler([&job](TSpeechAPI *api, int position, int total, int length) {
            if (total >= 0)
                job.AddWord(position, length, api ? api->WordSeconds : -1);
        });
        tts->OnTextDataDone = [&job](TSpeechAPI *) { QTimer::singleShot(0, &job, [&job] { job.Finish(); }); };
        EXPECT_TRUE(tts->PlayToFile(p.voice, text));
        const Ending ending = waitForEnd(job);
        tts->OnTextDataDone = nullptr;
        tts->SetWordPositionExHandler(nullptr);
        return ending;
    }

    // The files of the output folder, and of the program's temporary folder.
    QStringList left() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QStringList temporary()
    {
        return QDir(os::tempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A wave header at `rate` Hz, mono, 16 bit, that announces `bytes` of samples.
    static void writeWave(const QString &path, int rate, qint64 bytes)
    {
        QByteArray h(44, '\0');
        auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, h.data() + at); };
        auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, h.data() + at); };
        memcpy(h.data(), "RIFF", 4);
        put32(4, quint32(36 + bytes));
        memcpy(h.data() + 8, "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);
        put16(22, 1);
        put32(24, quint32(rate));
        put32(28, quint32(rate * 2));
        put16(32, 2);
        put16(34, 16);
        memcpy(h.data() + 36, "data", 4);
        put32(40, quint32(bytes));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(h);
        ASSERT_TRUE(f.resize(44 + bytes));
    }

    QString espeakVoice() const
    {
        for (int i = 0; i < tts->Voices->Count(); ++i)
            if (tts->Voices->Item(i)->Name.startsWith(QLatin1String("English")))
                return tts->Voices->Item(i)->Name;
        return {};
    }

    QTemporaryDir in, out;
};

// Each format with a kind of synchronized text, from the job alone and from the batch converter:
// the result decodes as its format, the synchronized text is beside it when asked for, and
// nothing else is left, here or in the temporary folder. Flite rows take the path of a wave
// rendered first and converted afterwards.
TEST_F(FileRunJobTest, EveryFormatAndSynchronizedTextFromEveryFrontEnd)
{
    const QString english = espeakVoice();
    ASSERT_FALSE(english.isEmpty());
    const struct {
        const char *voice; // null: the eSpeak NG voice
        int format;
        int sync;
        const char *codec;
    } cases[] = {{nullptr, audioformats::Wav, synctext::SubRip, "pcm_s16le"},
                 {nullptr, audioformats::Mp3, synctext::WebVtt, "mp3"},
                 {nullptr, audioformats::Wma, synctext::Lrc, "wmav2"},
                 {nullptr, audioformats::Opus, synctext::None, "opus"},
                 {nullptr, audioformats::Vorbis, synctext::SubRip, "vorbis"},
                 {nullptr, audioformats::Flac, synctext::WebVtt, "flac"},
                 {nullptr, audioformats::M4b, synctext::Lrc, "aac"},
                 {"Flite Slt", audioformats::Mp3, synctext::SubRip, "mp3"},
                 {"Flite Kal", audioformats::Wma, synctext::None, "wmav2"},
                 {"Flite Slt", audioformats::M4b, synctext::WebVtt, "aac"}};
    const QString text = QStringLiteral("Every word of this line is written to the file.");
    for (const auto &c : cases) {
        const QString voice = c.voice ? QString::fromLatin1(c.voice) : english;
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 sync %3 %4")
                             .arg(voice, audioformats::Label(c.format))
                             .arg(c.sync)
                             .arg(batch ? QStringLiteral("batch") : QStringLiteral("job"))
                             .toStdString());
            for (const QString &f : left())
                QFile::remove(out.filePath(f));
            const FileRunPlan p = plan(voice, c.format, c.sync);
            if (batch) {
                testsupport::writeFile(in.filePath(QStringLiteral("Result.txt")), text.toUtf8());
                QEventLoop loop;
                Quiet front(loop);
                BatchConverter converter(*tts, front);
                BatchOptions o;
                o.OutputDir = out.path();
                o.Format = c.format;
                o.Quality = p.quality;
                o.Sync = c.sync;
                o.Voice = voice;
                converter.Start({in.filePath(QStringLiteral("Result.txt"))}, o);
                loop.exec();
                EXPECT_EQ(front.failures, QStringList());
                EXPECT_EQ(converter.Outputs(), QStringList{p.target});
            } else {
                FileRunJob job(*tts);
                const Ending ending = speak(job, p, text);
                ASSERT_FALSE(ending.failure) << ending.failure->message.toStdString();
                EXPECT_EQ(ending.target, p.target);
                EXPECT_EQ(ending.warning, QString());
                EXPECT_FALSE(job.Running());
            }
            EXPECT_EQ(testsupport::probe(p.target).section(u',', 0, 0), QLatin1String(c.codec));
            QStringList expected{QFileInfo(p.target).fileName()};
            if (c.sync != synctext::None) {
                expected << QStringLiteral("Result") + synctext::Extension(c.sync);
                const QByteArray cues = testsupport::readFile(out.filePath(expected.last()));
                EXPECT_TRUE(cues.contains("written")) << cues.toStdString();
            }
            expected.sort();
            EXPECT_EQ(left(), expected);
            EXPECT_EQ(temporary(), QStringList());
        }
    }
}

// A run that cannot start (no such voice) raises, leaves no work file, and the next run of the
// same job starts and writes its file.
TEST_F(FileRunJobTest, ARunThatCannotStartLeavesNothingAndTheNextOneRuns)
{
    FileRunJob job(*tts);
    EXPECT_THROW(job.Prepare(plan(QStringLiteral("No Such Voice"), audioformats::Wav, synctext::None)), Exception);
    EXPECT_FALSE(job.Running());
    EXPECT_EQ(left(), QStringList());
    const FileRunPlan p = plan(espeakVoice(), audioformats::Wav, synctext::None);
    const Ending ending = speak(job, p, QStringLiteral("The next run is written."));
    ASSERT_FALSE(ending.failure) << ending.failure->message.toStdString();
    EXPECT_TRUE(testsupport::readFile(p.target).startsWith("RIFF"));
    EXPECT_EQ(left(), QStringList{QFileInfo(p.target).fileName()});
}

// The finishing step on a wave rendered first (Flite to MP3): a wave past what the encoders
// take is not converted; a cancel ends the conversion and so does going away; each time the
// older result stays as it was and no work file is left.
TEST_F(FileRunJobTest, AFinishingRunThatCannotEndKeepsTheOlderResult)
{
    const FileRunPlan p = plan(QStringLiteral("Flite Slt"), audioformats::Mp3, synctext::None);
    enum How { TooBig, Cancelled, GoneAway };
    for (const How how : {TooBig, Cancelled, GoneAway}) {
        SCOPED_TRACE(int(how));
        testsupport::writeFile(p.target, "the older result");
        {
            FileRunJob job(*tts);
            job.Prepare(p);
            ASSERT_FALSE(job.Encoded()); // the engine renders a wave, converted afterwards
            ASSERT_TRUE(job.WorkFile().startsWith(out.path()));
            // The rendered wave: 2.1 GB, or about an hour and a half of sound to convert.
            writeWave(job.WorkFile(), 16000, how == TooBig ? 2100000000LL : 180000000LL);
            job.Finish();
            if (how == GoneAway)
                continue; // the job cancels and waits for its work as it goes
            if (how == Cancelled)
                job.Cancel();
            const Ending ending = waitForEnd(job);
            ASSERT_TRUE(ending.failure);
            EXPECT_EQ(ending.failure->kind, how == TooBig ? FileRunFailure::Kind::FileSize : FileRunFailure::Kind::Cancelled);
            EXPECT_FALSE(job.Running());
        }
        EXPECT_EQ(testsupport::readFile(p.target), QByteArray("the older result"));
        EXPECT_EQ(left(), QStringList{QFileInfo(p.target).fileName()});
        EXPECT_EQ(temporary(), QStringList());
        tts->SetActive(false);
    }
}

} // namespace
