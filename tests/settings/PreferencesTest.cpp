#include "TestSupport.h"

#include "settings/PreferenceUnit.h"
#include "settings/QuillonRegistryUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/audio/WaveOutDevices.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

using testsupport::writeFile;

namespace {

const QString kProgramKey = QStringLiteral("Software\\QuillonTech\\Lectavox");

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::GetDataFolder();
        QFile::remove(reg::CurrentUser().FilePath());
        reg::CurrentUser().Reload();
        QFile::remove(UtilsClass::ResellerFileName());
    }
    void TearDown() override
    {
        QFile::remove(UtilsClass::ResellerFileName());
        QLocale::setDefault(QLocale::c());
    }
    static void reseller(const QByteArray &text) { writeFile(UtilsClass::ResellerFileName(), text); }
    static QString stored(const QString &name)
    {
        const auto v = reg::CurrentUser().ReadValue(kProgramKey, name);
        return v ? v->AsText() : QStringLiteral("<missing>");
    }
};

} // namespace

TEST_F(PreferencesTest, FirstStartWritesEveryDefaultAndASecondStartReadsThemBack)
{
    QStringList firstTexts;
    {
        TPreferences prefs;
        prefs.Load();
        prefs.Save();
        ASSERT_EQ(prefs.ItemCount(), 110); // the table, the braille caret option, the screen-reader news and the synchronized text
        for (int i = 0; i < prefs.ItemCount(); ++i) {
            BaseRegClass *item = prefs.Item(i);
            firstTexts << item->AsText();
            if (item->IsList())
                continue;
            EXPECT_EQ(stored(item->Name), item->AsText()) << item->Name.toStdString();
        }
        // Spot checks of the table's defaults.
        EXPECT_EQ(stored(QStringLiteral("ShowOptions")), QStringLiteral("true"));
        EXPECT_EQ(stored(QStringLiteral("TTS_AudioDeviceID")), QStringLiteral("-1"));
        EXPECT_EQ(stored(QStringLiteral("DefaultArticleTitle")), QStringLiteral("Default_Title"));
        EXPECT_EQ(stored(QStringLiteral("BackgroundColor")), QStringLiteral("16777215"));
        EXPECT_EQ(stored(QStringLiteral("CloseWindowAction")), QStringLiteral("Tray"));
        EXPECT_EQ(prefs.Item(0)->Name, QStringLiteral("ShowOptions"));
        EXPECT_EQ(prefs.Item(107)->Name, QStringLiteral("AutoCheckForUpdates"));
    }
    reg::CurrentUser().Reload();
    TPreferences again;
    again.Load();
    for (int i = 0; i < again.ItemCount(); ++i)
        EXPECT_EQ(again.Item(i)->AsText(), firstTexts[i]) << again.Item(i)->Name.toStdString();
}

TEST_F(PreferencesTest, EveryTypeRoundTripsUnderACommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList written;
    {
        TPreferences prefs;
        prefs.Load();
        prefs.Register(QStringLiteral("VoiceRatio"), 0.5, rtReal);
        for (int i = 0; i < prefs.ItemCount(); ++i) {
            BaseRegClass *item = prefs.Item(i);
            if (auto *b = dynamic_cast<regBool *>(item))
                b->Value = !b->Default;
            else if (auto *n = dynamic_cast<regInt *>(item))
                n->Value = n->Default + 17 + i;
            else if (auto *r = dynamic_cast<regReal *>(item))
                r->Value = 1234.5678;
            else if (auto *s = dynamic_cast<regString *>(item))
                s->Value = QStringLiteral("v%1 \u00e9\"\\ end").arg(i);
            else if (auto *l = dynamic_cast<regList *>(item))
                l->List = {QStringLiteral("a"), QString(), QStringLiteral("c\nd")};
            written << item->AsText();
        }
        // Storing a SapiVersion outside 0..2 stores 2.
        prefs.SetSapiVersion(7);
        EXPECT_EQ(prefs.SapiVersion(), 2);
        written[prefs.ItemCount() - 1] = prefs.Item(prefs.ItemCount() - 1)->AsText();
        for (int i = 0; i < prefs.ItemCount(); ++i)
            written[i] = prefs.Item(i)->AsText();
        prefs.Save();
    }
    reg::CurrentUser().Reload();
    TPreferences again;
    again.Register(QStringLiteral("VoiceRatio"), 0.5, rtReal);
    again.TBaseRegistryClass::Load();
    for (int i = 0; i < again.ItemCount(); ++i)
        EXPECT_EQ(again.Item(i)->AsText(), written[i]) << again.Item(i)->Name.toStdString();
    EXPECT_DOUBLE_EQ(again.GetValue(QStringLiteral("voiceratio")).toDouble(), 1234.5678);
    EXPECT_EQ(again.HiddenToolbarButtons(), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c\nd")}));
    // A real stored by an older version with a comma still reads.
    reg::CurrentUser().WriteValue(kProgramKey, QStringLiteral("VoiceRatio"), reg::Value::String(QStringLiteral("0,75")));
    again.TBaseRegistryClass::Load();
    EXPECT_DOUBLE_EQ(again.GetValue(QStringLiteral("VoiceRatio")).toDouble(), 0.75);
}

TEST_F(PreferencesTest, SwitchesPresetSettingsUntilTheUserSavesAnother)
{
    reseller("  <MaxCaps>8</MaxCaps>\r\n  <TTS_FilterSymbols>false</TTS_FilterSymbols>\r\n"
             "<InitialVoice>English (America)</InitialVoice>\r\n");
    {
        TPreferences prefs;
        prefs.Load();
        EXPECT_EQ(prefs.Switches.MaxCaps, 8);
        EXPECT_FALSE(prefs.TTS_FilterSymbols());
        EXPECT_EQ(prefs.TTS_DefaultVoiceName(), QStringLiteral("English (America)"));
        prefs.SetTTS_FilterSymbols(true);
        prefs.Save();
    }
    TPreferences later;
    later.Load();
    EXPECT_TRUE(later.TTS_FilterSymbols());

    QFile::remove(UtilsClass::ResellerFileName());
    TPreferences plain;
    plain.Load();
    EXPECT_EQ(plain.Switches.MaxCaps, 5);
    EXPECT_EQ(plain.Switches.MaxBufferSize, 5120);
    EXPECT_EQ(plain.Switches.SentenceTerminators, QStringLiteral(".?!;"));
}

TEST_F(PreferencesTest, BooleanSwitchesAndNameMatching)
{
    struct Case {
        const char *value;
        bool expected; // with default false
    } cases[] = {{"TRUE", true}, {" true ", true}, {"yes", false}, {"e", false}, {"false", false}, {"", false}};
    for (const auto &c : cases) {
        reseller(QByteArray("<AllowInterrupt>") + c.value + "</AllowInterrupt>");
        EXPECT_EQ(UtilsClass::GetResellerBool(QStringLiteral("AllowInterrupt"), false), c.expected) << c.value;
    }
    // «yes» leaves the default, whatever it is.
    reseller("<AllowInterrupt>yes</AllowInterrupt>");
    EXPECT_TRUE(UtilsClass::GetResellerBool(QStringLiteral("AllowInterrupt"), true));

    reseller("<MaxCaps>3</MaxCaps>\n<maxcaps>9</maxcaps>\n<Bad>x1</Bad>\n<Pad>  padded  </Pad>");
    EXPECT_EQ(UtilsClass::GetResellerInt(QStringLiteral("MAXCAPS"), 5), 9);
    EXPECT_EQ(UtilsClass::GetResellerInt(QStringLiteral("Bad"), 5), 5);
    EXPECT_EQ(UtilsClass::GetResellerFloat(QStringLiteral("Bad"), 2.5), 2.5);
    EXPECT_EQ(UtilsClass::GetResellerString(QStringLiteral("Pad"), QString()), QStringLiteral("padded"));
    EXPECT_EQ(UtilsClass::GetResellerRaw(QStringLiteral("Pad")), QStringLiteral("  padded  "));
    EXPECT_EQ(UtilsClass::GetResellerString(QStringLiteral("Nothing"), QStringLiteral("dflt")), QStringLiteral("dflt"));
}

// The tray icon shown or hidden for this run (by an automation client) stays so when the
// settings are loaded again, as every options dialog does; the switch file is not touched.
TEST_F(PreferencesTest, TheTrayIconChosenForThisRunSurvivesAReload)
{
    for (const bool suppressed : {false, true}) {
        reseller(suppressed ? "<SuppressTrayIcon>true</SuppressTrayIcon>" : "");
        TPreferences prefs;
        prefs.Load();
        ASSERT_EQ(prefs.Switches.SuppressTrayIcon, suppressed);
        prefs.SetTrayIconVisibleForThisRun(suppressed);
        prefs.Load();
        EXPECT_EQ(prefs.Switches.SuppressTrayIcon, !suppressed) << suppressed;
        EXPECT_EQ(UtilsClass::GetResellerBool(QStringLiteral("SuppressTrayIcon"), false), suppressed);
    }
}

TEST_F(PreferencesTest, InterfaceSwitchesSetSapiVersion)
{
    struct Case {
        const char *file;
        int version;
        const char *api;
    } cases[] = {{"", 2, "Sapi5"},
                 {"<InitSapi4>false</InitSapi4>", 1, "Sapi5"},
                 {"<InitSapi5>false</InitSapi5>", 0, "Sapi4"},
                 {"<InitSapi4>false</InitSapi4><InitSapi5>false</InitSapi5>", 0, "Sapi4"},
                 {"<ATTSpeechAPI>SAPI4</ATTSpeechAPI>", 2, "Sapi4"}};
    for (const auto &c : cases) {
        reseller(c.file);
        TPreferences prefs;
        prefs.Load();
        EXPECT_EQ(prefs.SapiVersion(), c.version) << c.file;
        EXPECT_EQ(prefs.PreferredSpeechAPI(), QLatin1String(c.api)) << c.file;
    }
}

TEST_F(PreferencesTest, SapiVersionKeepsItsThreeValuesOnEveryPath)
{
    // The typed setter, the setter by name and the stored text: anything but 0, 1, 2 is 2.
    TPreferences prefs;
    prefs.Load();
    for (const auto &[given, kept] : {std::pair{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 2}, {4, 2}}) {
        prefs.SetSapiVersion(given);
        EXPECT_EQ(prefs.SapiVersion(), kept) << given;
        prefs.SetSapiVersion(1);
        prefs.SetValue(QStringLiteral("SapiVersion"), given);
        EXPECT_EQ(prefs.SapiVersion(), kept) << given;
        EXPECT_EQ(prefs.GetValue(QStringLiteral("SapiVersion")).toInt(), kept) << given;
    }
    reg::CurrentUser().WriteValue(kProgramKey, QStringLiteral("SapiVersion"), reg::Value::String(QStringLiteral("7")));
    TPreferences stored;
    stored.Load();
    EXPECT_EQ(stored.SapiVersion(), 2);
}

TEST_F(PreferencesTest, ResultsGoToTheMusicFolderMadeWhenARunWrites)
{
    const QString music = qEnvironmentVariable("HOME") + QStringLiteral("/Music");
    QDir(music).removeRecursively();
    TPreferences prefs;
    EXPECT_EQ(prefs.OUT_Directory(), music);
    EXPECT_FALSE(QFileInfo::exists(music)) << "reading the settings made a folder";
    EXPECT_EQ(prefs.ResultFolder(), music);
    EXPECT_TRUE(QFileInfo(music).isDir());
    // A folder the user chose is theirs to make: a missing one stays missing (the run says so).
    const QString chosen = qEnvironmentVariable("HOME") + QStringLiteral("/Audio/Books");
    prefs.SetOUT_Directory(chosen + QStringLiteral("  "));
    EXPECT_EQ(prefs.ResultFolder(), chosen);
    EXPECT_FALSE(QFileInfo::exists(chosen));
    // An empty setting means the default.
    prefs.SetOUT_Directory(QString());
    EXPECT_EQ(prefs.ResultFolder(), music);
    QDir(music).removeRecursively();
}

TEST_F(PreferencesTest, ListValuesAreReadInOrderAndRenumbered)
{
    const QString key = kProgramKey + QStringLiteral("\\ListHiddenToolbarButtons");
    for (const auto &[n, v] : {std::pair{"10", "ten"}, {"0", "zero"}, {"3", "three"}, {"1", "one"}})
        reg::CurrentUser().WriteValue(key, QLatin1String(n), reg::Value::String(QLatin1String(v)));
    TPreferences prefs;
    prefs.Load();
    EXPECT_EQ(prefs.HiddenToolbarButtons(), (QStringList{QStringLiteral("zero"), QStringLiteral("one"),
                                                        QStringLiteral("three"), QStringLiteral("ten")}));
    prefs.Save();
    QStringList names = reg::CurrentUser().ValueNames(key);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(reg::CurrentUser().ReadValue(key, QStringLiteral("3"))->text, QStringLiteral("ten"));
    // A shorter list drops the numbered values past its end, also after a restart.
    prefs.SetHiddenToolbarButtons({QStringLiteral("only")});
    prefs.Save();
    EXPECT_EQ(reg::CurrentUser().ValueNames(key), QStringList{QStringLiteral("0")});
    reg::CurrentUser().Reload();
    TPreferences again;
    again.Load();
    EXPECT_EQ(again.HiddenToolbarButtons(), QStringList{QStringLiteral("only")});
}

TEST_F(PreferencesTest, UnknownNamesAreReportedNotCrashed)
{
    QStringList shown;
    auto previous = QuillonTools::SetMessagePresenter([&shown](const QuillonTools::MessageRequest &r) {
        shown << r.text;
        return int(QuillonTools::mrOk);
    });
    TPreferences prefs;
    EXPECT_FALSE(prefs.GetValue(QStringLiteral("NoSuchThing")).isValid());
    EXPECT_TRUE(prefs.GetList(QStringLiteral("ShowOptions")).isEmpty());
    QuillonTools::SetMessagePresenter(previous);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("No such registry item as name between equals =NoSuchThing="),
                                  QStringLiteral("ShowOptions is not a StringList Item.")}));
}

TEST_F(PreferencesTest, DerivedValuesOfLoad)
{
    struct Case {
        const char *quality;
        int bitRate, sampleRate;
        bool stereo;
    } cases[] = {{"32 kbps   22.05 kHz   Mono", 32, 22050, false},
                 {"128 kbps   44.1 kHz   Stereo", 128, 44100, true},
                 {"8 kbps   11.02 kHz   Mono", 8, 11025, false},
                 {"16 kHz   16 Bit   Mono", 16, 16000, false}};
    for (const auto &c : cases) {
        int b = 0, r = 0;
        bool s = true;
        TPreferences::ParseAudioQuality(QLatin1String(c.quality), b, r, s);
        EXPECT_EQ(b, c.bitRate) << c.quality;
        EXPECT_EQ(r, c.sampleRate) << c.quality;
        EXPECT_EQ(s, c.stereo) << c.quality;
    }

    TPreferences prefs;
    prefs.Load();
    // WAV output without a bit depth gets "16 Bit" after "Hz", saved at once.
    EXPECT_EQ(prefs.AudioQuality(), QStringLiteral("32 kbps   22.05 kHz   16 Bit   Mono"));
    EXPECT_EQ(stored(QStringLiteral("AudioQuality")), prefs.AudioQuality());
    // No device name yet: the name of the stored device, saved at once.
    EXPECT_EQ(prefs.TTS_AudioDeviceName(), QuillonTools::WavDeviceIDToDeviceName(-1));
    EXPECT_EQ(stored(QStringLiteral("TTS_AudioDeviceName")), prefs.TTS_AudioDeviceName());

    EXPECT_EQ(prefs.VisibleEntries(), 1);
    prefs.SetML_ListMode(1);
    EXPECT_EQ(prefs.VisibleEntries(), 3);
}

TEST_F(PreferencesTest, SentenceExpressionsFollowTheLanguage)
{
    TPreferences prefs;
    prefs.Load();
    EXPECT_EQ(prefs.EndSentenceExpression(), QStringLiteral("\\w{1,}[\"']{0,1}[.?!;][\"']{0,1}(\\s{1,}[A-Z]|$)"));
    EXPECT_EQ(prefs.EndSentenceExpressionW(1033), QStringLiteral("\\S[\\x{2e}\\x{3f}\\x{21}\\x{3b}]\\s"));
    EXPECT_EQ(prefs.EndSentenceExpressionW(1041), QStringLiteral("\\S[\\x{3002}\\x{ff1f}\\x{ff01}]\\s"));
    EXPECT_EQ(prefs.EndSentenceExpressionW(1049),
              QStringLiteral("[\\w\\x{0400}-\\x{04FF}]{1,}[\"']{0,1}[\\x{2e}\\x{3f}\\x{21}\\x{3b}][\"']{0,1}"
                             "(\\s{1,}[A-Z\\x{0400}-\\x{04FF}]|$)"));
    EXPECT_EQ(prefs.Switches.EndParagraphRegularExpression, kEndParagraphExpression);
    EXPECT_EQ(prefs.RomanNumerals(1033), QStringLiteral("translate"));
    EXPECT_EQ(prefs.RomanNumerals(1031), QString());
    EXPECT_FALSE(prefs.FilterExtendedAscii(1045));
    EXPECT_TRUE(prefs.FilterExtendedAscii(1033));

    reseller("<EndSentenceRegularExpression_411>X</EndSentenceRegularExpression_411>"
             "<EndSentenceREPart1_409>A</EndSentenceREPart1_409>"
             "<EndParagraphRegularExpression>\\x0d\\x0a\\s*(\\x0d\\x0a\\s*){1,}</EndParagraphRegularExpression>"
             "<SentenceTerminators>.]</SentenceTerminators>");
    prefs.Load();
    EXPECT_EQ(prefs.EndSentenceExpressionW(1041), QStringLiteral("X"));
    EXPECT_EQ(prefs.EndSentenceExpressionW(1033), QStringLiteral("A[\\x{2e}\\x{5d}]\\s"));
    EXPECT_EQ(prefs.EndSentenceExpression(), QStringLiteral("\\w{1,}[\"']{0,1}[.\\]][\"']{0,1}(\\s{1,}[A-Z]|$)"));
    // The old CR LF default reads as the new one.
    EXPECT_EQ(prefs.Switches.EndParagraphRegularExpression, kEndParagraphExpression);
}

TEST_F(PreferencesTest, ChangedSwitchFileIsReadAgain)
{
    reseller("<MaxCaps>1</MaxCaps>");
    EXPECT_EQ(UtilsClass::GetResellerInt(QStringLiteral("MaxCaps"), 5), 1);
    reseller("<MaxCaps>22</MaxCaps>");
    EXPECT_EQ(UtilsClass::GetResellerInt(QStringLiteral("MaxCaps"), 5), 22);
    QFile::remove(UtilsClass::ResellerFileName());
    EXPECT_EQ(UtilsClass::GetResellerInt(QStringLiteral("MaxCaps"), 5), 5);
}

TEST_F(PreferencesTest, WindowPlacementIsKeptOnScreen)
{
    QuillonRegistry::SaveWindowPlacement(QStringLiteral("TForm1"), {100, 3000, 800, 600, false});
    EXPECT_EQ(reg::CurrentUser()
                  .ReadValue(QStringLiteral("Software\\QuillonTech\\Windows\\LectavoxMP3.exe\\TForm1"),
                             QStringLiteral("Left"))
                  ->text,
              QStringLiteral("3000"));
    TWindowPlacement p = QuillonRegistry::ReadWindowPlacement(QStringLiteral("TForm1"));
    EXPECT_EQ(p.Left, 3000);
    TWindowPlacement single = p;
    QuillonRegistry::ClampToScreen(single, 1920, 1080, false);
    EXPECT_EQ(single.Left, 1920 - 800);
    EXPECT_EQ(single.Top, 100);
    TWindowPlacement dual = p;
    QuillonRegistry::ClampToScreen(dual, 1920, 1080, true);
    EXPECT_EQ(dual.Left, 3000);
    TWindowPlacement negative{-50, -10, 800, 600, false};
    QuillonRegistry::ClampToScreen(negative, 1920, 1080, false);
    EXPECT_EQ(negative.Left, 0);
    EXPECT_EQ(negative.Top, 0);

    // Maximised: only the flag is written, the old place stays.
    QuillonRegistry::SaveWindowPlacement(QStringLiteral("TForm1"), {0, 0, 0, 0, true});
    p = QuillonRegistry::ReadWindowPlacement(QStringLiteral("TForm1"));
    EXPECT_TRUE(p.Maximized);
    EXPECT_EQ(p.Width, 800);
}

TEST_F(PreferencesTest, SelfPersistingValues)
{
    {
        TPrefInteger n(QStringLiteral("Lectavox\\FileSplitter"), QStringLiteral("PieceSize"), 100);
        TPrefString s(QStringLiteral("Lectavox\\FileSplitter"), QStringLiteral("Marker"), QStringLiteral("---"));
        TPrefStringList l(QStringLiteral("Lectavox"), QStringLiteral("CleanUpList"), {QStringLiteral("a")});
        EXPECT_EQ(n.Value, 100);
        EXPECT_EQ(s.Value, QStringLiteral("---"));
        EXPECT_EQ(l.Count(), 1);
        n.Value = 250;
        s.Value = QStringLiteral("\u00a7\u00a7");
        l.Add(QStringLiteral("b"));
        l.Add(QStringLiteral("c"));
        l.Delete(0);
    }
    reg::CurrentUser().Reload();
    TPrefInteger n(QStringLiteral("Lectavox\\FileSplitter"), QStringLiteral("PieceSize"), 100);
    TPrefString s(QStringLiteral("Lectavox\\FileSplitter"), QStringLiteral("Marker"), QStringLiteral("---"));
    TPrefStringList l(QStringLiteral("Lectavox"), QStringLiteral("CleanUpList"), {QStringLiteral("a")});
    EXPECT_EQ(n.Value, 250);
    EXPECT_EQ(s.Value, QStringLiteral("\u00a7\u00a7"));
    EXPECT_EQ(l.Items(), (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    QuillonRegistry::WriteAppValue(QStringLiteral("NextTip"), QStringLiteral("4"));
    EXPECT_EQ(QuillonRegistry::ReadAppValue(QStringLiteral("NextTip")), QStringLiteral("4"));
}

TEST_F(PreferencesTest, DataFilesAreCopiedOnceForTheUser)
{
    const QString program = UtilsClass::ProgramFolder();
    const QString data = UtilsClass::GetDataFolder();
    writeFile(program + QStringLiteral("UserTranslations.chl"), "shipped");
    writeFile(program + QStringLiteral("KeyMapping.chl"), "keys");
    writeFile(data + QStringLiteral("KeyMapping.chl"), "user's own");
    QFile::remove(data + QStringLiteral("UserTranslations.chl"));

    QuillonRegistry::CopyLocalDataOnce();
    EXPECT_EQ(testsupport::readFile(data + QStringLiteral("UserTranslations.chl")), "shipped");
    EXPECT_EQ(testsupport::readFile(data + QStringLiteral("KeyMapping.chl")), "user's own");
    EXPECT_EQ(reg::CurrentUser().ReadValue(kProgramKey, QStringLiteral("LocalDataCopied"))->dword, 1u);

    QFile::remove(data + QStringLiteral("UserTranslations.chl"));
    QuillonRegistry::CopyLocalDataOnce();
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("UserTranslations.chl")));
}
