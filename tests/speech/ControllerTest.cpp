#include "TestSupport.h"

#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/Sapi5Unit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/audio/ClipPlayer.h"
#include "platform/audio/WaveFileWriter.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

bool haveAudio() { return qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO"); }

// A short tone as a wave file.
void writeTone(const QString &path, double seconds)
{
    audio::WaveFileWriter w;
    ASSERT_TRUE(w.open(path, 1, 22050, 16));
    std::vector<int16_t> s(static_cast<size_t>(22050 * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / 22050));
    ASSERT_TRUE(w.write(s.data(), s.size() * 2));
    ASSERT_TRUE(w.close());
}

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::GetDataFolder();
        QFile::remove(reg::CurrentUser().FilePath());
        reg::CurrentUser().Reload();
        QFile::remove(UtilsClass::ResellerFileName());
        QDir(UtilsClass::ProgramFolder() + QStringLiteral("Sounds")).removeRecursively();
        previousPresenter = QuillonTools::SetMessagePresenter([this](const QuillonTools::MessageRequest &r) {
            shown << r.text;
            return int(QuillonTools::mrOk);
        });
    }
    void TearDown() override
    {
        tts.reset();
        prefs.reset();
        QuillonTools::SetMessagePresenter(previousPresenter);
        QFile::remove(UtilsClass::ResellerFileName());
    }
    void start(const QByteArray &switches = QByteArray())
    {
        if (!switches.isEmpty())
            testsupport::writeFile(UtilsClass::ResellerFileName(), switches);
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
        tts = std::make_unique<TLectavoxTTS>();
        tts->Initialize(true);
        tts->LoadVoiceSettings();
        tts->OnTextDataDone = [this](TSpeechAPI *) { ++done; };
        tts->SetWordPositionExHandler([this](TSpeechAPI *, int pos, int total, int len) {
            if (total != -1)
                words << qMakePair(pos, len);
        });
    }
    QStringList spoken(const QString &article) const
    {
        QStringList out;
        for (const auto &[p, l] : words)
            out << article.mid(p, l);
        return out;
    }

    QuillonTools::MessagePresenter previousPresenter;
    QStringList shown;
    std::unique_ptr<TPreferences> prefs;
    std::unique_ptr<TLectavoxTTS> tts;
    int done = 0;
    QList<QPair<int, int>> words;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ControllerTest, StartsWithEveryEngineVoiceAndFindsVoices)
{
    start();
    EXPECT_TRUE(tts->HasSpeechInterface());
    EXPECT_EQ(tts->Voices->Count(), tts->Engines->Count() > 0 ? tts->Voices->Count() : 0);
    EXPECT_GT(tts->Voices->Count(), 100);
    TVoiceEntry *english = tts->FindEnglishVoice();
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->Engine->Language & 0xFF, 9);
    EXPECT_EQ(tts->GetVoiceNamesArray().size(), tts->Voices->Count());
    QStringList german;
    tts->GetVoiceNames(1031, QStringLiteral("*"), german);
    EXPECT_TRUE(german.contains(QStringLiteral("German (German)")));

    EXPECT_FALSE(tts->Play(QStringLiteral("x"), QStringLiteral("Nobody")));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Voice Nobody does not exist")});
    EXPECT_NO_THROW(tts->TestCreateAdapter(QStringLiteral("Sapi5")));
    EXPECT_NO_THROW(tts->TestCreateAdapter(QStringLiteral("Sapi4")));
    // A build without the older interface says so.
    const auto factory = TLectavoxTTS::Sapi4Factory;
    TLectavoxTTS::Sapi4Factory = nullptr;
    EXPECT_THROW(tts->TestCreateAdapter(QStringLiteral("Sapi4")), ESpeechAPICreateException);
    TLectavoxTTS::Sapi4Factory = factory;

    // Settings of voices round-trip through the settings store.
    TVoiceEntry *v = tts->Voices->FindVoice(QStringLiteral("English (America)"));
    v->Speed = 4;
    v->Favorite = false;
    tts->SaveVoiceSettings();
    v->Speed = 0;
    v->Favorite = true;
    tts->LoadVoiceSettings();
    EXPECT_EQ(v->Speed, 4);
    EXPECT_FALSE(v->Favorite);

    // Setting one word handler clears the other.
    tts->SetWordPositionHandler([](TSpeechAPI *, int, int) {});
    EXPECT_FALSE(tts->WordPositionExHandler);
    tts->SetWordPositionExHandler([](TSpeechAPI *, int, int, int) {});
    EXPECT_FALSE(tts->WordPositionHandler);
}

TEST_F(ControllerTest, TheSapiVersionChoosesTheEnginesInTheCatalogue)
{
    struct Case {
        int version;
        int fliteVoices;
        bool espeak;
    } cases[] = {{0, 5, false}, {1, 0, true}, {2, 5, true}};
    for (const Case &c : cases) {
        tts.reset();
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
        prefs->SetSapiVersion(c.version);
        prefs->Save();
        start();
        int flite = 0, espeak = 0;
        for (int i = 0; i < tts->Voices->Count(); ++i) {
            const TVoiceEntry *v = tts->Voices->Item(i);
            const bool older = v->Engine->Interface == QLatin1String("Sapi4");
            EXPECT_EQ(v->SpeechAPI, older ? tts->Sapi4API.get() : static_cast<TSpeechAPI *>(tts->Sapi5API.get()));
            ++(older ? flite : espeak);
        }
        EXPECT_EQ(flite, c.fliteVoices) << c.version;
        EXPECT_EQ(espeak > 0, c.espeak) << c.version;
        EXPECT_EQ(tts->Sapi4API != nullptr, c.fliteVoices > 0) << c.version;
    }
    // Speaking to a file through each engine's voice, one after the other.
    for (const char *name : {"Flite Rms", "English (America)"}) {
        const QString file = dir.filePath(QLatin1String(name) + QStringLiteral(".wav"));
        done = 0;
        tts->PlayToFileInit(QLatin1String(name), file);
        ASSERT_TRUE(tts->PlayToFile(QLatin1String(name), QStringLiteral("Both engines speak."))) << name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return done > 0; }, 20000)) << name;
        tts->SetActive(false);
        EXPECT_GT(QFileInfo(file).size(), 20000) << name;
    }
}

TEST_F(ControllerTest, BothInterfacesOffStopsStartUp)
{
    testsupport::writeFile(UtilsClass::ResellerFileName(), "<InitSapi4>false</InitSapi4><InitSapi5>false</InitSapi5>");
    prefs = std::make_unique<TPreferences>();
    prefs->Load();
    try {
        TLectavoxTTS t;
        FAIL() << "started";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Sapi interfaces disabled"));
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("Lectavox has detected that both Sapi4 and Sapi5 initialization")));
}

TEST_F(ControllerTest, AHangMarkerOfTheLastStartIsRemovedAndLogged)
{
    const QString key = QStringLiteral("Software\\QuillonTech\\Lectavox");
    reg::CurrentUser().WriteValue(key, QStringLiteral("Sapi4Initializing"), reg::Value::DWord(1));
    start();
    EXPECT_FALSE(reg::CurrentUser().ValueExists(key, QStringLiteral("Sapi4Initializing")));
    EXPECT_EQ(prefs->SapiVersion(), 1);
    EXPECT_TRUE(tts->HasSpeechInterface());
    UtilsClass::CloseLog();
    EXPECT_TRUE(testsupport::readFile(UtilsClass::LogFileName())
                    .contains("Detected Sapi4 Create hang on previous execution. Forcing Sapi5 Only"));
}

TEST_F(ControllerTest, AFileRunOfAStreamWritesAPlayableWave)
{
    start();
    QString text;
    for (int i = 0; text.size() < 12000; ++i)
        text += QStringLiteral("Line %1 of a text file to render. ").arg(i);
    const QString source = dir.filePath(QStringLiteral("in.txt"));
    testsupport::writeFile(source, text.toUtf8());
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    tts->PlayToFileInit(QStringLiteral("English (America)"), out);
    tts->PlayStreamToFile(QStringLiteral("English (America)"), source, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 60000));
    tts->SetActive(false);
    EXPECT_EQ(tts->ErrorCode(), 0);
    const QByteArray wav = testsupport::readFile(out);
    ASSERT_GT(wav.size(), 44);
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(quint32(quint8(wav[40]) | quint8(wav[41]) << 8 | quint8(wav[42]) << 16 | quint32(quint8(wav[43])) << 24),
              quint32(wav.size() - 44));
    EXPECT_GT(wav.size(), 22050 * 2 * 60); // minutes of speech
    EXPECT_EQ(text.mid(words.last().first, words.last().second), QStringLiteral("render."));

    // Missing and empty input files.
    EXPECT_THROW(tts->PlayStreamToFile(QStringLiteral("x"), dir.filePath(QStringLiteral("none.txt")), 0), Exception);
    testsupport::writeFile(dir.filePath(QStringLiteral("empty.txt")), "");
    try {
        tts->PlayStreamToFile(QStringLiteral("x"), dir.filePath(QStringLiteral("empty.txt")), 0);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The input file \"%1\" is empty").arg(dir.filePath(QStringLiteral("empty.txt"))));
    }
}

TEST_F(ControllerTest, SpeakingATextEndsOnce)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    start();
    const QString text = QStringLiteral("One short sentence.");
    ASSERT_TRUE(tts->Play(text, QStringLiteral("English (America)")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 20000));
    QTest::qWait(800);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(spoken(text), (QStringList{QStringLiteral("One"), QStringLiteral("short"), QStringLiteral("sentence.")}));
}

TEST_F(ControllerTest, AudioClipsPlayBetweenSentencesAndBadTagsAreSkipped)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    start();
    const QString sounds = UtilsClass::ProgramFolder() + QStringLiteral("Sounds");
    QDir().mkpath(sounds);
    writeTone(sounds + QStringLiteral("/ding.wav"), 0.6);
    const QString text = QStringLiteral("First sentence. {{audio=ding.wav}} Second sentence. {{audio=}}{{audio=x.mp3}}");
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(tts->Play(text, QStringLiteral("English (America)")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 30000));
    QTest::qWait(600);
    EXPECT_EQ(done, 1);
    EXPECT_GT(t.elapsed(), 600); // the clip was heard
    EXPECT_EQ(spoken(text), (QStringList{QStringLiteral("First"), QStringLiteral("sentence."), QStringLiteral("Second"),
                                         QStringLiteral("sentence.")}));
    UtilsClass::CloseLog();
    const QByteArray log = testsupport::readFile(UtilsClass::LogFileName());
    EXPECT_TRUE(log.contains("PlayTTSListEntry Exception: Invalid audio tag, Filename is missing"));
    EXPECT_TRUE(log.contains("PlayTTSListEntry Exception: Audio clips must have .wav extension"));
}

TEST_F(ControllerTest, StopDuringAClipEndsSilently)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    start();
    writeTone(dir.filePath(QStringLiteral("long.wav")), 5);
    ASSERT_TRUE(tts->Play(QStringLiteral("{{audio=") + dir.filePath(QStringLiteral("long.wav")) +
                              QStringLiteral("}} Never spoken."),
                          QStringLiteral("English (America)")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tts->ClipPlayer && tts->ClipPlayer->IsPlaying(); }, 5000));
    tts->Pause();
    EXPECT_TRUE(tts->ClipPlayer->IsPaused());
    tts->Resume();
    tts->Stop();
    EXPECT_EQ(tts->ClipPlayer, nullptr);
    EXPECT_TRUE(tts->ClipSegments.isEmpty());
    QTest::qWait(1500);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(words.isEmpty());
}

TEST_F(ControllerTest, LongAttTextsAreSpokenInPiecesOnOldSystems)
{
    if (!haveAudio())
        GTEST_SKIP() << "needs the test run's sound server";
    start("<IsWindows98>true</IsWindows98>");
    // An AT&T engine entry over an installed voice.
    TVoiceEntry *base = tts->Voices->FindVoice(QStringLiteral("English (America)"));
    TEngineEntry att = *base->Engine;
    att.Vendor = QStringLiteral("AT&T Labs");
    TVoiceEntry v = *base;
    v.Engine = &att;
    QString text = QString(1030, u'a').replace(100, 1, u' ') + QStringLiteral(". Next part! And more. ");
    text.replace(u'a', u'x');
    ASSERT_TRUE(tts->Play(text, &v));
    EXPECT_EQ(tts->BufferedStart, 1);
    EXPECT_EQ(tts->BufferedEnd, 1032); // the piece ends with the first ". " at or past 1026
    tts->Stop();
    EXPECT_TRUE(tts->BufferedText.isEmpty());

    // Terminators only in the first 1026 characters: one piece, the whole text.
    QString early = QStringLiteral("Start here. ") + QString(1100, u'y');
    ASSERT_TRUE(tts->Play(early, &v));
    EXPECT_EQ(tts->BufferedEnd, early.size() + 1);
    tts->Stop();
}

// The piece size a text is read in: the switch's, unless the engine must see the text whole.
TEST(PieceLimit, TextsTheEngineMustSeeWholeGoInOnePiece)
{
    TEngineEntry arabic, english;
    arabic.LanguageName = QStringLiteral("Arabic (Egypt)");
    english.LanguageName = QStringLiteral("English (America)");
    TVoiceEntry arabicVoice, englishVoice;
    arabicVoice.Engine = &arabic;
    englishVoice.Engine = &english;
    const QString twoSwitches = QStringLiteral("<voice name=Kate VW Kate>One. <voice name=Paul VW Paul>Two.");
    const struct {
        QString text;
        const TVoiceEntry *voice;
        int limit;
    } cases[] = {
        {QStringLiteral("Plain text."), &englishVoice, 5120},
        {QStringLiteral("Plain text."), nullptr, 5120},
        {QStringLiteral("Plain text."), &arabicVoice, 1000000},
        {twoSwitches, &englishVoice, 1000000},
        {QStringLiteral("<voice name=Kate VW Kate>Only one switch."), &englishVoice, 5120},
        {QStringLiteral("A clip {{Audio=/tmp/bell.wav}} here."), &englishVoice, 1000000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TLectavoxTTS::PieceLimit(c.text, c.voice, 5120), c.limit) << c.text.toStdString();
}
