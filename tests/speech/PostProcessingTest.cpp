#include "TestSupport.h"

#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/WavePostProcessing.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/audio/WaveFileWriter.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class PostProcessingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = testsupport::freshPreferences();
        tts = std::make_unique<TLectavoxTTS>();
        previous = QuillonTools::SetMessagePresenter([this](const QuillonTools::MessageRequest &r) {
            shown << r.text;
            return int(QuillonTools::mrOk);
        });
    }
    void TearDown() override
    {
        QuillonTools::SetMessagePresenter(previous);
        tts.reset();
    }
    QByteArray log()
    {
        UtilsClass::CloseLog();
        return testsupport::readFile(UtilsClass::LogFileName());
    }
    std::unique_ptr<TPreferences> prefs;
    std::unique_ptr<TLectavoxTTS> tts;
    QuillonTools::MessagePresenter previous;
    QStringList shown;
    QTemporaryDir dir;
};
} // namespace

TEST_F(PostProcessingTest, EveryErrorCodeHasItsLogLineAndMessage)
{
    const QString support = QStringLiteral("\n\nPlease contact Lectavox support for help.");
    struct Case {
        int code;
        const char *logLine;
        QString message;
        bool withException;
    } cases[] = {
        {1, "Ctx: Wav File Exceeded", LXConstants::FileSizeExceededText(), false},
        {2, "Ctx: Disk Full", LXConstants::DiskFullText(), false},
        {4, "Ctx: Invalid Wav File", QStringLiteral("The wav file created is not valid"), false},
        {5, "Ctx: Resampled wav file size exceeded", LXConstants::FileSizeExceededAdviceText(), false},
        {int(0x80040154), "Ctx: engine says no", QStringLiteral("A Sapi or Engine component required by Lectavox is not installed correctly"), true},
        {int(0x80045042), "Ctx: engine says no", QStringLiteral("The xml parser failed due to bad syntax."), true},
        {int(0x80045043), "Ctx: engine says no", QStringLiteral("The xml parser failed to load a required resource (e.g., voice, phoneconverter, etc.)."), true},
        {77, "Ctx: engine says no", QStringLiteral("engine says no"), true},
        {77, "Ctx: Unknown error", QStringLiteral("An unknown speech error occurred"), false},
    };
    for (const Case &c : cases) {
        shown.clear();
        const EOleSysError e(QStringLiteral("engine says no"), c.code);
        tts->ShowSpeechErrorCode(c.code, QStringLiteral("Ctx"), c.withException ? &e : nullptr);
        ASSERT_EQ(shown.size(), 1) << c.code;
        EXPECT_EQ(shown[0], c.message + support) << c.code;
        EXPECT_TRUE(log().contains(QByteArray(QByteArray(" - ") + c.logLine + "\n"))) << c.logLine;
    }
    // A help key missing from the switch file is logged and the default used.
    EXPECT_TRUE(log().contains("LaunchWebURL Tag: URL_SAPI_NOT_REGISTERED not found in reseller file"));
    // An engine exception goes through its code; any other shows its message.
    shown.clear();
    tts->ShowSpeechError(EOleSysError(QStringLiteral("x"), int(0x80045042)), QStringLiteral("Play"));
    EXPECT_EQ(shown.value(0), QStringLiteral("The xml parser failed due to bad syntax.") + support);
    shown.clear();
    tts->ShowSpeechError(EQuillonException(QStringLiteral("plain failure")), QStringLiteral("Play"));
    EXPECT_EQ(shown.value(0), QStringLiteral("plain failure") + support);
    EXPECT_TRUE(log().contains(" - Play: plain failure\n"));
}

TEST_F(PostProcessingTest, ConversionsEstimateTheirSpaceAndLeaveNothingOnFailure)
{
    EXPECT_EQ(TLectavoxTTS::ConversionSpace(1000000, 16000, 44100, 1), 3000000 + 1048576);
    EXPECT_EQ(TLectavoxTTS::ConversionSpace(1000000, 22050, 11025, 1), 1048576);
    EXPECT_EQ(TLectavoxTTS::ConversionSpace(1000000, 22050, 44100, 2), 4000000 + 1048576);

    const QString wav = dir.filePath(QStringLiteral("in.wav"));
    audio::WaveFileWriter w;
    ASSERT_TRUE(w.open(wav, 1, 22050, 16));
    std::vector<int16_t> s(22050, 1000);
    ASSERT_TRUE(w.write(s.data(), s.size() * 2));
    ASSERT_TRUE(w.close());
    const QString stereo = dir.filePath(QStringLiteral("s.wav"));
    WaveConversion::Convert(wav, stereo, 44100, 2, 16, {}, {});
    EXPECT_EQ(WaveConversion::SampleRate(stereo), 44100);
    const QString wma = dir.filePath(QStringLiteral("o.wma"));
    WaveConversion::ToWma(stereo, wma, 1, 22050, 32, {}, {});
    EXPECT_TRUE(QFile::exists(wma));
    EXPECT_THROW(WaveConversion::ToWma(stereo, dir.filePath(QStringLiteral("z.wma")), 1, 0, 32, {}, {}), EInvalidWaveCode);

    testsupport::writeFile(dir.filePath(QStringLiteral("bad.wav")), "not a wave at all");
    EXPECT_THROW(WaveConversion::Convert(dir.filePath(QStringLiteral("bad.wav")), dir.filePath(QStringLiteral("out.wav")), 44100,
                                         2, 16, {}, {}),
                 Exception);
    EXPECT_THROW(WaveConversion::SampleRate(dir.filePath(QStringLiteral("bad.wav"))), Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.wav"))));
    const auto stop = [] { return true; };
    EXPECT_THROW(WaveConversion::Convert(wav, dir.filePath(QStringLiteral("c.wav")), 44100, 2, 16, {}, stop), Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c.wav"))));
    // A cancelled WMA conversion raises, so that nothing takes it for a result.
    EXPECT_THROW(WaveConversion::ToWma(stereo, dir.filePath(QStringLiteral("c.wma")), 1, 22050, 32, {}, stop), Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c.wma"))));
}

TEST(QualityLists, ListsAndSelections)
{
    EXPECT_EQ(QualityLists::Mp3().size(), 21);
    EXPECT_EQ(QualityLists::Wma().size(), 18);
    EXPECT_EQ(QualityLists::Wav().size(), 11);
    EXPECT_EQ(QualityLists::Mp3()[16], QStringLiteral("112 kbps  44.10 kHz   Stereo"));
    QStringList l;
    QualityLists::GetQualityList(l, 0, 0);
    EXPECT_EQ(l, QStringList{QStringLiteral("Not available with Flite")});
    QualityLists::GetQualityList(l, 1, 0);
    EXPECT_EQ(l.first(), QStringLiteral("Default for voice"));
    EXPECT_EQ(QualityLists::SelectedIndex(QualityLists::Mp3(), QStringLiteral("32 KBPS   22.05 kHz   Mono"), 1), 2);
    EXPECT_EQ(QualityLists::SelectedIndex(QualityLists::Mp3(), QStringLiteral("nothing"), 1), 1);
    EXPECT_EQ(QualityLists::SelectedIndex(QualityLists::Wav(), QStringLiteral("nothing"), 0), 0);
    // Files rendered unpaced first, then the 21 multiples of real time; item and value both ways.
    const QStringList rates = QualityLists::ConversionRates();
    EXPECT_EQ(rates.size(), 22);
    EXPECT_EQ(rates.first(), QStringLiteral("As fast as possible"));
    for (const auto &[value, item] : {std::pair{0, "As fast as possible"}, std::pair{256, "1x"}, std::pair{2560, "10x"},
                                      std::pair{150 * 256, "150x"}}) {
        EXPECT_EQ(QualityLists::ConversionRateItem(value), QLatin1String(item));
        EXPECT_EQ(QualityLists::ConversionRateOfItem(QLatin1String(item)), value) << item;
        EXPECT_TRUE(rates.contains(QLatin1String(item))) << item;
    }
}
