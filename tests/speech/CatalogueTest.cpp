#include "TestSupport.h"

#include "settings/PreferenceUnit.h"
#include "speech/LanguageTable.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/CommonConstants.h"
#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::GetDataFolder();
        QFile::remove(reg::CurrentUser().FilePath());
        reg::CurrentUser().Reload();
        setSwitches("");
    }
    void TearDown() override
    {
        QFile::remove(UtilsClass::ResellerFileName());
        QLocale::setDefault(QLocale::c());
    }
    // A fresh settings object loaded with these startup switches.
    void setSwitches(const QByteArray &reseller)
    {
        prefs.reset();
        if (reseller.isEmpty())
            QFile::remove(UtilsClass::ResellerFileName());
        else
            testsupport::writeFile(UtilsClass::ResellerFileName(), reseller);
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
    }
    std::unique_ptr<TPreferences> prefs;
};

struct EngineExpect {
    const char *engineName; // null: not offered
    const char *displayName;
    const char *keyPrefix;
    const char *vendor;
    int charSize;
    bool pitch, pauses, endPause, microsoft;
};

void expectEngine(const TEngineEntry *e, const EngineExpect &x, const std::string &what)
{
    if (!x.engineName) {
        EXPECT_EQ(e, nullptr) << what;
        return;
    }
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(e->EngineName, QString::fromUtf8(x.engineName)) << what;
    EXPECT_EQ(e->DisplayName, QString::fromUtf8(x.displayName)) << what;
    EXPECT_EQ(e->KeyPrefix, QString::fromUtf8(x.keyPrefix)) << what;
    EXPECT_EQ(e->Vendor, QString::fromUtf8(x.vendor)) << what;
    EXPECT_EQ(e->CharSize, x.charSize) << what;
    EXPECT_EQ(e->SupportsPitch, x.pitch) << what;
    EXPECT_EQ(e->SupportsPauses, x.pauses) << what;
    EXPECT_EQ(e->AppendsEndPause, x.endPause) << what;
    EXPECT_EQ(e->IsMicrosoft, x.microsoft) << what;
}

} // namespace

TEST_F(CatalogueTest, LanguageNamesCodesAndTags)
{
    struct Case {
        int id;
        const char *name;
        const char *code;
    } cases[] = {{1033, "US English", "eng"}, {2057, "UK English", "eng"},   {2060, "French", "fre"},
                 {3084, "French", "fre"},     {1031, "German", "deu"},       {1035, "Finish", "fin"},
                 {20490, "Spanish [Puerto Rico]", "spa"},                    {1046, "Brazilian Portuguese", "por"},
                 {2070, "Portuguese", "por"}, {5146, "Bosnian", "bos"},      {2074, "Serbian", "srp"},
                 {0x603, "Esperanto", "epo"}, {127, "", ""},                 {0x47F, "", ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(LanguageTable::LanguageName(c.id), QString::fromUtf8(c.name)) << c.id;
        EXPECT_EQ(LanguageTable::LanguageCode(c.id), QString::fromUtf8(c.code)) << c.id;
    }
    struct Tag {
        const char *tag;
        int id;
    } tags[] = {{"en-gb", 2057}, {"pt-br", 1046}, {"fr-be", 2060}, {"EN_us", 1033}, {"en-gb-x-rp", 2057},
                {"en-gb-scotland", 2057}, {"es-419", 22538}, {"cmn-latn-pinyin", 2052}, {"es", 3082},
                {"xx-unknown", 0}, {"", 0}};
    for (const auto &t : tags)
        EXPECT_EQ(LanguageTable::LanguageIdFromTag(QLatin1String(t.tag)), t.id) << t.tag;
    EXPECT_EQ(LanguageTable::ParseLanguageAttribute(QStringLiteral("409;9")), (QList<int>{0x409, 9}));
}

TEST_F(CatalogueTest, EveryInstalledEspeakLanguageHasAnIdAndAName)
{
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), {QStringLiteral("--voices")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    int checked = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cols = lines[i].simplified().split(' ');
        if (cols.size() < 2)
            continue;
        const QString tag = QString::fromLatin1(cols[1]);
        const int id = LanguageTable::LanguageIdFromTag(tag);
        EXPECT_NE(id, 0) << tag.toStdString();
        EXPECT_FALSE(LanguageTable::LanguageName(id).isEmpty()) << tag.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(CatalogueTest, Sapi4RecognitionTable)
{
    struct Case {
        const char *manufacturer, *product;
        int lang;
        const char *version;
        const char *switches;
        const char *existing; // a SAPI 4 manufacturer|product already listed (same language), or SAPI 5 "5:vendor"
        EngineExpect x;
    } cases[] = {
        {"Microsoft", "Microsoft Voice Text", 1033, "", "", nullptr, {"Microsoft", "Microsoft", "", "Microsoft", 2, true, true, true, true}},
        {"Microsoft", "Other Product", 1033, "", "", "Microsoft|Microsoft Voice Text", {nullptr}},
        {"Microsoft", "Microsoft Voice Text", 1033, "", "", "5:Microsoft", {nullptr}},
        {"Lernout && Hauspie Speech Products", "TruVoice", 1031, "", "", nullptr, {"Lernout & Hauspie", "L & H TruVoice", "Lrn1", "Lernout && Hauspie Speech Products", 2, true, true, true, false}},
        {"Lernout & Hauspie", "RealSpeak Solo", 1036, "", "", nullptr, {"Lernout & Hauspie", "RealSpeak - French", "RealSpeak", "Lernout & Hauspie", 2, true, true, true, false}},
        {"Lernout & Hauspie", "TTS3000", 1036, "", "", nullptr, {"Lernout & Hauspie", "L & H - French", "Lrn2", "Lernout & Hauspie", 2, true, true, true, false}},
        {"Eloquent Technology, Inc.", "ETI-Eloquence", 1033, "", "", nullptr, {"Eloquent Technology, Inc.", "Eloquent - US English", "Eloq", "Eloquent Technology, Inc.", 2, true, false, false, false}},
        {"Eloquent Technology, Inc.", "ETI-Eloquence", 1033, "", "", "IBM|ViaVoice", {nullptr}},
        {"IBM", "ViaVoice", 1033, "", "", nullptr, {"IBM", "IBM - US English", "IBM", "IBM", 2, true, false, false, false}},
        {"IBM", "ViaVoice", 1033, "", "", "Eloquent Technology, Inc.|ETI-Eloquence", {nullptr}},
        {"ELAN Informatique", "Digalo", 1033, "", "", nullptr, {"Digalo", "Digalo - US English", "Diga", "ELAN Informatique", 2, true, true, false, false}},
        {"ELAN Informatique", "Digalo", 1033, "", "<DigaloByteOffsets>false</DigaloByteOffsets>", nullptr, {"Digalo", "Digalo - US English", "Diga", "ELAN Informatique", 1, true, true, false, false}},
        {"AT&T", "AT&T Natural Voices", 1033, "1.2", "<ATTSpeechAPI>Sapi4</ATTSpeechAPI>", nullptr, {"AT&T Natural Voices 1.2", "AT&T Natural Voices - US English", "ATTNV1.2", "AT&T Labs", 2, false, false, true, false}},
        {"AT&T", "AT&T Natural Voices", 1033, "1.4", "<ATTSpeechAPI>Sapi4</ATTSpeechAPI>", nullptr, {"AT&T Natural Voices 1.4", "AT&T Natural Voices - US English", "ATTNV1.4", "AT&T Labs", 2, false, true, true, false}},
        {"AT&T", "AT&T Natural Voices", 1033, "1.4", "", nullptr, {nullptr}},
        {"Acapela Group", "Acapela TTS", 1036, "", "<AcapelaSpeechAPI>Sapi4</AcapelaSpeechAPI>", nullptr, {"Acapela", "Acapela - French", "Acapela", "Acapela Group", 2, false, true, true, false}},
        {"Acapela Group", "Acapela TTS", 1036, "", "", nullptr, {nullptr}},
        {"Speech-Ware A/S", "DanTTS", 1030, "", "", nullptr, {"Speech-Ware A/S", "DanTTS - Danish", "DanTTS", "Speech-Ware A/S", 2, true, true, false, false}},
        {"First Byte", "ProVoice", 1033, "", "", nullptr, {"First Byte", "First Byte - US English", "ZFirst Byte", "First Byte", 1, true, true, true, false}},
        {"Telia", "Infovox 230", 1053, "", "", nullptr, {"Infovox 230", "Infovox 230 - Swedish", "I230", "Telia", 1, true, true, true, false}},
        {"Telia", "Infovox 330", 1053, "", "", nullptr, {"Infovox 330", "Infovox 330 - Swedish", "I330", "Telia", 1, true, true, true, false}},
        {"Digital Equipment Corporation", "DECtalk", 1033, "", "", nullptr, {"MindMaker", "MindMaker - US English", "Mind", "Digital Equipment Corporation", 2, true, true, true, false}},
        {"Loquendo S.p.A.", "Loquendo TTS", 1040, "", "<LoquendoSpeechAPI>Sapi4</LoquendoSpeechAPI>", nullptr, {"Loquendo", "Loquendo - Italian", "Loquendo", "Loquendo S.p.A.", 1, false, true, true, false}},
        {"Loquendo S.p.A.", "Loquendo TTS", 1040, "", "", nullptr, {nullptr}},
        {"VOICEWARE", "VoiceText", 1042, "", "", nullptr, {"NeoSpeech", "NeoSpeech - Korean", "VOICEWARE", "VOICEWARE", 1, true, true, true, false}},
        {"Some Vendor ", "Thing", 1043, "", "", nullptr, {"Some Vendor", "Some Vendor - Dutch", "ZSome Vendor", "Some Vendor ", 2, true, true, true, false}},
        {"  ", "Nameless Product ", 1043, "", "", nullptr, {"Nameless Product", "Nameless Product - Dutch", "ZNameless Product", "  ", 2, true, true, true, false}},
        {"Some Vendor", "Thing", 1043, "", "<LoadAllEngines>false</LoadAllEngines>", nullptr, {nullptr}},
        {"Telia", "Infovox 230", 1053, "", "<LoadAllEngines>false</LoadAllEngines>", nullptr, {nullptr}},
        {"Flite", "Flite", 1033, "2.2", "<LoadAllEngines>false</LoadAllEngines>", nullptr, {"Flite", "Flite - US English", "ZFlite", "Flite", 2, true, true, true, false}},
    };
    for (const auto &c : cases) {
        setSwitches(c.switches);
        TEngineList engines;
        if (c.existing) {
            const QString ex = QString::fromUtf8(c.existing);
            if (ex.startsWith(QLatin1String("5:")))
                ASSERT_NE(engines.AddSapi5Entry(ex.mid(2), QStringLiteral("409"), QString()), nullptr);
            else
                ASSERT_NE(engines.AddSapi4Entry(ex.section(u'|', 0, 0), ex.section(u'|', 1), c.lang, QString()), nullptr);
        }
        const std::string what = std::string(c.manufacturer) + " / " + c.product + " " + c.switches;
        TEngineEntry *e = engines.AddSapi4Entry(QString::fromUtf8(c.manufacturer), QString::fromUtf8(c.product),
                                                c.lang, QString::fromUtf8(c.version));
        expectEngine(e, c.x, what);
        if (e) {
            EXPECT_EQ(e->Interface, QStringLiteral("Sapi4"));
            EXPECT_TRUE(prefs->IsRegistered(QStringLiteral("ENG_") + e->DisplayName)) << what;
            // Asking again returns the same entry.
            EXPECT_EQ(engines.AddSapi4Entry(QString::fromUtf8(c.manufacturer), QString::fromUtf8(c.product), c.lang,
                                            QString::fromUtf8(c.version)),
                      e);
        }
    }
}

TEST_F(CatalogueTest, Sapi5RecognitionTable)
{
    struct Case {
        const char *vendor, *language, *version;
        const char *switches;
        const char *existing; // "4:manufacturer|product" or "5:vendor|language|version"
        EngineExpect x;
    } cases[] = {
        {"Microsoft", "409", "", "", nullptr, {"Microsoft", "Microsoft", "", "Microsoft", 1, true, true, true, true}},
        {"AT&T Labs", "409", "1.1", "", nullptr, {"AT&T Natural Voices 1.1", "AT&T Labs - US English", "ATTNV1.1", "AT&T Labs", 1, false, true, true, false}},
        {"AT&T Labs", "409", "1.4", "", "5:AT&T Labs|409|1.1", {nullptr}},
        {"AT&T Labs", "409", "1.4", "<ATTSpeechAPI>Sapi4</ATTSpeechAPI>", "4:AT&T|AT&T Natural Voices", {nullptr}},
        {"NeoSpeech", "412", "2", "", nullptr, {"NeoSpeech", "NeoSpeech - Korean", "NEO2", "NeoSpeech", 1, true, true, true, false}},
        {"NeoSpeech", "412", "3", "", "4:VOICEWARE|VoiceText", {nullptr}},
        {"Speech-Ware A/S", "406", "", "", nullptr, {"Speech-Ware A/S", "Speech-Ware A/S - Danish", "DanTTS", "Speech-Ware A/S", 1, true, false, true, false}},
        {"Cepstral", "407", "", "", nullptr, {"Cepstral", "Cepstral - German", "Cepstral", "Cepstral", 1, true, true, true, false}},
        {"Cepstral", "407", "5", "", "5:Cepstral|407|4", {nullptr}},
        {"ScanSoft, Inc", "40c", "", "", nullptr, {"ScanSoft", "Scansoft - French", "", "ScanSoft", 1, false, true, true, false}},
        {"Loquendo S.p.A.", "410", "", "", nullptr, {"Loquendo", "Loquendo - Italian", "", "Loquendo", 1, true, true, true, false}},
        {"Loquendo S.p.A.", "410", "", "<LoquendoSpeechAPI>Sapi4</LoquendoSpeechAPI>", "4:Loquendo S.p.A.|Loquendo TTS", {nullptr}},
        {"Acapela", "40c", "", "", nullptr, {"Acapela", "Acapela - French", "", "Acapela", 1, false, true, true, false}},
        {"eSpeak NG", "809", "1.51", "", nullptr, {"eSpeak NG", "eSpeak NG - UK English", "ZeSpeak NG", "eSpeak NG", 1, true, true, true, false}},
        {"eSpeak NG", "80c", "1.51", "<LoadAllEngines>false</LoadAllEngines>", nullptr, {"eSpeak NG", "eSpeak NG - French", "ZeSpeak NG", "eSpeak NG", 1, true, true, true, false}},
        {"Other Corp", "413", "", "", nullptr, {"Other Corp", "Other Corp - Dutch", "ZOther Corp", "Other Corp", 1, true, true, true, false}},
        {"Other Corp", "413", "", "<LoadAllEngines>false</LoadAllEngines>", nullptr, {nullptr}},
    };
    for (const auto &c : cases) {
        setSwitches(c.switches);
        TEngineList engines;
        if (c.existing) {
            const QStringList ex = QString::fromUtf8(c.existing).mid(2).split(u'|');
            if (QString::fromUtf8(c.existing).startsWith(QLatin1String("4:")))
                ASSERT_NE(engines.AddSapi4Entry(ex[0], ex[1], LanguageTable::ParseLanguageAttribute(QLatin1String(c.language)).first(), QStringLiteral("1.4")), nullptr) << c.existing;
            else
                ASSERT_NE(engines.AddSapi5Entry(ex[0], ex[1], ex[2]), nullptr);
        }
        const std::string what = std::string(c.vendor) + " " + c.language + " " + c.switches;
        TEngineEntry *e = engines.AddSapi5Entry(QString::fromUtf8(c.vendor), QString::fromUtf8(c.language),
                                                QString::fromUtf8(c.version));
        expectEngine(e, c.x, what);
        if (e) {
            EXPECT_EQ(e->Language, LanguageTable::ParseLanguageAttribute(QLatin1String(c.language)).first());
            EXPECT_TRUE(prefs->IsRegistered(QStringLiteral("5ENG_") + e->DisplayName)) << what;
            EXPECT_EQ(engines.AddSapi5Entry(QString::fromUtf8(c.vendor), QString::fromUtf8(c.language),
                                            QString::fromUtf8(c.version)),
                      e);
        }
    }
}

TEST_F(CatalogueTest, Sapi4VoiceNames)
{
    struct Case {
        const char *manufacturer, *product, *mode, *speaker;
        int lang;
        const char *switches;
        const char *name; // null: skipped
        const char *key;
        bool pitch;
    } cases[] = {
        {"Microsoft", "Microsoft Voice Text", "Mary", "Mary", 1033, "", "Mary", "Mary", true},
        {"Microsoft", "Microsoft Voice Text", "Mike in Telephone", "Mike", 1033, "", "Mike8", "Mike8", true},
        {"Microsoft", "Microsoft Voice Text", "Hans", "Hans", 1031, "", "Hans (German)", "Hans", true},
        {"ELAN Informatique", "Digalo", "Digalo Amy", "Amy", 1033, "", "Digalo Amy", "DigaAmy1033", true},
        {"Lernout & Hauspie", "RealSpeak Solo", "RS Tom", "Tom", 1033, "", "RealSpeak Tom", "RealSpeakTom1033", true},
        {"Loquendo S.p.A.", "Loquendo TTS", "Paola", "paola", 1040, "<LoquendoSpeechAPI>Sapi4</LoquendoSpeechAPI>", "Loquendo Paola (Italian)", "LoquendoPaola1040", false},
        {"AT&T", "AT&T Natural Voices", "Crystal", "crystal", 1033, "<ATTSpeechAPI>Sapi4</ATTSpeechAPI>", "AT&T Crystal", "ATTNV1.4crystal1033", false},
        {"AT&T", "AT&T Natural Voices", "Anjali", "anjali", 2057, "<ATTSpeechAPI>Sapi4</ATTSpeechAPI>", "AT&T Anjali (Indian Accent)", "ATTNV1.4anjali2057", false},
        {"Acapela Group", "Acapela TTS", "Claire22", "Claire22", 1036, "<AcapelaSpeechAPI>Sapi4</AcapelaSpeechAPI>", "Acapela Claire22 (French)", "AcapelaClaire221036", true},
        {"Acapela Group", "Acapela TTS", "Bruno", "Bruno", 1036, "<AcapelaSpeechAPI>Sapi4</AcapelaSpeechAPI>", "Acapela Bruno (French)", "AcapelaBruno1036", false},
        {"Telia", "Infovox 330", "Ingrid", "Ingrid", 1053, "", "Infovox Ingrid (Swedish)", "I330Ingrid1053", true},
        {"Flite", "Flite", "kal16", "kal16", 1033, "", "kal16", "ZFlitekal161033", true},
        {"Flite", "Flite", "kal", "kal", 127, "", "kal", "ZFlitekal127", true},
        {"Speech-Ware A/S", "DanTTS", "Carsten telefon", "Carsten", 1030, "", nullptr, nullptr, true},
        {"Flite", "Flite", "kal Telephone", "kal", 1033, "", nullptr, nullptr, true},
    };
    for (const auto &c : cases) {
        setSwitches(c.switches);
        TEngineList engines;
        TVoiceList voices;
        TEngineEntry *e = engines.AddSapi4Entry(QString::fromUtf8(c.manufacturer), QString::fromUtf8(c.product),
                                                c.lang, QStringLiteral("1.4"));
        ASSERT_NE(e, nullptr) << c.mode;
        TSapi4ModeRecord mode{QString::fromUtf8(c.manufacturer), QString::fromUtf8(c.product),
                              QString::fromUtf8(c.mode), QString::fromUtf8(c.speaker), c.lang, QUuid::createUuid()};
        TVoiceEntry *v = voices.AddSapi4Voice(mode, e);
        if (!c.name) {
            EXPECT_EQ(v, nullptr) << c.mode;
            continue;
        }
        ASSERT_NE(v, nullptr) << c.mode;
        EXPECT_EQ(v->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(v->KeyName, QString::fromUtf8(c.key));
        EXPECT_EQ(v->PitchSupported, c.pitch) << c.mode;
        EXPECT_EQ(v->TokenId, QString::fromUtf8(c.mode));
        EXPECT_EQ(v->Speed, -1);
        EXPECT_EQ(voices.AddSapi4Voice(mode, e), nullptr) << "a second voice of the same name is dropped";
    }
}

TEST_F(CatalogueTest, Sapi5VoiceNames)
{
    const char *noPitch = "{E058AB86-0552-4798-BC3D-F47B44F0AEEB}";
    struct Case {
        const char *vendor, *language, *version, *token;
        const char *clsid;
        int khz;
        const char *name, *key;
        bool pitch;
    } cases[] = {
        {"Microsoft", "409", "", "Microsoft Anna", "", 0, "Anna", "Anna", true},
        {"Microsoft", "809", "", "Microsoft Hazel Desktop", "", 0, "Hazel Desktop (UK English)", "Hazel Desktop", true},
        {"Microsoft", "409", "", "sam", "", 0, "Sam", "Sam", true},
        {"AT&T Labs", "409", "1.1", "Mike", "", 16, "AT&T Mike 16KHz", "ATTNV1.1Mike1033", false},
        {"AT&T Labs", "409", "1.1", "Crystal", "", 22, "AT&T Crystal 22KHz", "ATTNV1.1Crystal1033", false},
        {"AT&T Labs", "809", "1.4", "Anjali", "", 16, "AT&T Anjali (Indian Accent)", "ATTNV1.4Anjali2057", false},
        {"NeoSpeech", "409", "1", "vw Kate", "", 0, "NeoSpeech Kate 16k", "NEO1vw Kate1033", true},
        {"NeoSpeech", "412", "1", "vw Yumi", "", 0, "NeoSpeech Yumi16 (Korean)", "NEO1vw Yumi1042", true},
        {"NeoSpeech", "409", "1", "VW Paul 8", "", 0, "NeoSpeech Paul 8", "NEO1VW Paul 81033", true},
        {"NeoSpeech", "409", "1", "VWPaul16", "", 0, "NeoSpeechPaul16", "NEO1VWPaul161033", true},
        {"Loquendo S.p.A.", "410", "", "Paola", "", 0, "Loquendo Paola (Italian)", "Paola1040", true},
        {"Acapela", "40c", "", "Claire (Acapela 22k)", "", 0, "Acapela Acapela22 (French)", "Claire (Acapela 22k)1036", false},
        {"Acapela", "40c", "", "Julie (Claire 22k HQ)", "", 0, "Acapela Claire22 (French)", "Julie (Claire 22k HQ)1036", true},
        {"Acapela", "40c", "", "Julie (Claire 22k HQ)", noPitch, 0, "Acapela Claire22 (French)", "Julie (Claire 22k HQ)1036", false},
        {"ScanSoft, Inc", "409", "", "ScanSoft Jill_Full_22kHz", "", 0, "ScanSoft Jill22", "ScanSoft Jill_Full_22kHz1033", false},
        {"Cepstral", "407", "", "Matthias", "", 0, "Matthias (German)", "CepstralMatthias1031", true},
        {"eSpeak NG", "809", "1.51", "English (Great Britain)", "", 0, "English (Great Britain) (UK English)", "ZeSpeak NGEnglish (Great Britain)2057", true},
        {"eSpeak NG", "7f", "1.51", "mystery", "", 0, "Mystery", "ZeSpeak NGmystery127", true},
    };
    for (const auto &c : cases) {
        TEngineList engines;
        TVoiceList voices;
        TEngineEntry *e = engines.AddSapi5Entry(QString::fromUtf8(c.vendor), QString::fromUtf8(c.language),
                                                QString::fromUtf8(c.version));
        ASSERT_NE(e, nullptr) << c.token;
        auto token = std::make_shared<SpObjectToken>(QStringLiteral("id-") + QString::fromUtf8(c.token));
        TSapi5VoiceRecord rec{QString::fromUtf8(c.token), QString::fromUtf8(c.clsid), c.khz, token};
        TVoiceEntry *v = voices.AddSapi5Voice(rec, e);
        ASSERT_NE(v, nullptr) << c.token;
        EXPECT_EQ(v->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(v->KeyName, QString::fromUtf8(c.key));
        EXPECT_EQ(v->PitchSupported, c.pitch) << c.token;
        EXPECT_EQ(v->Token, token);
        EXPECT_EQ(v->Speed, -999);
        EXPECT_EQ(voices.AddSapi5Voice(rec, e), nullptr) << "a second voice of the same name is dropped";
        EXPECT_EQ(voices.Count(), 1);
    }
}

TEST_F(CatalogueTest, DefaultSettingsOfNewVoices)
{
    struct Case {
        bool sapi5;
        const char *vendor, *token;
        const char *key; // setting key of the favourite flag
        bool favourite;
        int unset;
    } cases[] = {{true, "Microsoft", "Microsoft Anna", "5FAV_Anna", true, -999},
                 {true, "Microsoft", "Microsoft David", "5FAV_David", false, -999},
                 {true, "Cepstral", "David", "5FAV_CepstralDavid1033", true, -999},
                 {false, "Microsoft", "Mary", "FAV_Mary", true, 0},
                 {false, "Microsoft", "Anna", "FAV_Anna", false, 0},
                 {false, "Lernout && Hauspie Speech Products", "Carl", "FAV_Lrn1Carl1033", false, 0},
                 {false, "Lernout && Hauspie Speech Products", "Sidney", "FAV_Lrn1Sidney1033", true, 0},
                 {false, "Flite", "kal", "FAV_ZFlitekal1033", true, 0}};
    for (const auto &c : cases) {
        TEngineList engines;
        TVoiceList voices;
        TVoiceEntry *v = nullptr;
        if (c.sapi5) {
            TEngineEntry *e = engines.AddSapi5Entry(QString::fromUtf8(c.vendor), QStringLiteral("409"), QString());
            v = voices.AddSapi5Voice({QString::fromUtf8(c.token), QString(), 0, nullptr}, e);
        } else {
            TEngineEntry *e = engines.AddSapi4Entry(QString::fromUtf8(c.vendor), QStringLiteral("P"), 1033, QString());
            v = voices.AddSapi4Voice({QString::fromUtf8(c.vendor), QStringLiteral("P"), QString::fromUtf8(c.token),
                                      QString::fromUtf8(c.token), 1033, {}},
                                     e);
        }
        ASSERT_NE(v, nullptr) << c.token;
        const QString key = QString::fromUtf8(c.key);
        ASSERT_TRUE(prefs->IsRegistered(key)) << c.key;
        EXPECT_EQ(prefs->GetValue(key).toBool(), c.favourite) << c.key;
        EXPECT_EQ(v->Favorite, c.favourite) << c.key;
        const QString rest = key.mid(key.indexOf(QLatin1String("FAV_")) + 4);
        const QString prefix = c.sapi5 ? QStringLiteral("5") : QString();
        for (const char *what : {"SPD_", "PIT_", "VOL_"})
            EXPECT_EQ(prefs->GetValue(prefix + QLatin1String(what) + rest).toInt(), c.unset) << what << c.key;
    }
    // A value the user stored stays: registering again keeps it.
    prefs->SetValue(QStringLiteral("5SPD_Anna"), 4);
    TEngineList engines;
    TVoiceList voices;
    voices.AddSapi5Voice({QStringLiteral("Microsoft Anna"), QString(), 0, nullptr},
                         engines.AddSapi5Entry(QStringLiteral("Microsoft"), QStringLiteral("409"), QString()));
    EXPECT_EQ(prefs->GetValue(QStringLiteral("5SPD_Anna")).toInt(), 4);
}

TEST_F(CatalogueTest, ListOperations)
{
    TEngineList engines;
    TVoiceList voices;
    TEngineEntry *ms = engines.AddSapi5Entry(QStringLiteral("Microsoft"), QStringLiteral("409"), QString());
    TEngineEntry *es = engines.AddSapi5Entry(QStringLiteral("eSpeak NG"), QStringLiteral("409"), QStringLiteral("1"));
    TEngineEntry *de = engines.AddSapi5Entry(QStringLiteral("eSpeak NG"), QStringLiteral("407"), QStringLiteral("1"));
    for (const char *n : {"zed", "Alpha", "beta"})
        voices.AddSapi5Voice({QLatin1String(n), QString(), 0, std::make_shared<SpObjectToken>(QLatin1String(n))}, es);
    voices.AddSapi5Voice({QStringLiteral("Microsoft David"), QString(), 0, nullptr}, ms);
    voices.AddSapi5Voice({QStringLiteral("Anna"), QString(), 0, nullptr}, de);

    voices.Sort();
    QStringList order;
    for (int i = 0; i < voices.Count(); ++i)
        order << voices.Item(i)->Name;
    // "Microsoft" < "eSpeak NG" in byte order; names case-sensitive.
    EXPECT_EQ(order, (QStringList{QStringLiteral("David"), QStringLiteral("Alpha"), QStringLiteral("Anna (German)"),
                                  QStringLiteral("Beta"), QStringLiteral("Zed")}));

    EXPECT_EQ(voices.FindVoice(QStringLiteral("ALPHA")), voices.FindVoiceExact(QStringLiteral("Alpha")));
    EXPECT_EQ(voices.FindVoiceExact(QStringLiteral("alpha")), nullptr);
    EXPECT_EQ(voices.FindVoice(QStringLiteral("Microsoft"), QStringLiteral("*"), false)->Name, QStringLiteral("David"));
    EXPECT_EQ(voices.FindVoice(QStringLiteral("eSpeak NG"), QStringLiteral("david"), false), nullptr);
    EXPECT_EQ(voices.FindVoice(QStringLiteral("*"), QStringLiteral("nobody"), false), nullptr);
    EXPECT_EQ(voices.CanonicalName(QStringLiteral("anna (GERMAN)")), QStringLiteral("Anna (German)"));
    EXPECT_EQ(voices.CanonicalName(QStringLiteral("nobody")), QString());
    EXPECT_EQ(voices.FindVoiceByTokenId(QStringLiteral("beta"))->Name, QStringLiteral("Beta"));
    QStringList names;
    voices.GetVoiceNames(1031, QStringLiteral("*"), names);
    EXPECT_EQ(names, QStringList{QStringLiteral("Anna (German)")});
    voices.GetVoiceNames(0, QStringLiteral("Sapi4"), names);
    EXPECT_TRUE(names.isEmpty());

    EXPECT_EQ(engines.IndexOf(de), 2);
    TEngineEntry stranger;
    EXPECT_THROW(engines.IndexOf(&stranger), EQuillonException);
    EXPECT_TRUE(engines.HasEngine(QStringLiteral("eSpeak NG"), QStringLiteral("Sapi5")));
    EXPECT_FALSE(engines.HasEngine(QStringLiteral("eSpeak NG"), QStringLiteral("Sapi4")));
    EXPECT_TRUE(engines.HasEngineForLanguage(QStringLiteral("*"), 1031));
    EXPECT_FALSE(engines.HasEngineForLanguage(QStringLiteral("Microsoft"), 1031));

    voices.SetEngineFavorite(QStringLiteral("eSpeak NG"), false, engines);
    EXPECT_FALSE(voices.FindVoice(QStringLiteral("Alpha"))->Favorite);
    EXPECT_FALSE(es->Enabled);
    EXPECT_TRUE(ms->Enabled);
    engines.SaveEnabledFlags();
    EXPECT_FALSE(prefs->GetValue(QStringLiteral("5ENG_eSpeak NG - German")).toBool());
    es->Enabled = true;
    engines.LoadEnabledFlags();
    EXPECT_FALSE(es->Enabled);

    // Copies are independent, tokens shared.
    auto copy = voices.Copy();
    ASSERT_EQ(copy->Count(), voices.Count());
    copy->Item(1)->Name = QStringLiteral("Changed");
    copy->Item(1)->Speed = 5;
    EXPECT_EQ(voices.Item(1)->Name, QStringLiteral("Alpha"));
    EXPECT_EQ(copy->Item(1)->Token, voices.Item(1)->Token);
    EXPECT_NE(copy->Item(1), voices.Item(1));
    auto engineCopy = engines.Copy();
    engineCopy->Item(0)->DisplayName = QStringLiteral("x");
    EXPECT_EQ(ms->DisplayName, QStringLiteral("Microsoft"));
}

TEST_F(CatalogueTest, DefaultVoiceOrder)
{
    TEngineList engines;
    TVoiceList voices;
    QString result;
    EXPECT_THROW(voices.ResetDefaultVoice(QStringLiteral("x"), result), EQuillonException);

    TEngineEntry *other = engines.AddSapi5Entry(QStringLiteral("eSpeak NG"), QStringLiteral("409"), QString());
    TEngineEntry *ms = engines.AddSapi5Entry(QStringLiteral("Microsoft"), QStringLiteral("409"), QString());
    auto add = [&](const char *name, TEngineEntry *e, bool fav) {
        TVoiceEntry *v = voices.AddSapi5Voice({QLatin1String(name), QString(), 0, nullptr}, e);
        v->Favorite = fav;
        return v;
    };
    TVoiceEntry *first = add("First", other, false);
    TVoiceEntry *favOther = add("Second", other, true);
    TVoiceEntry *msFav = add("Microsoft Zira", ms, true);
    TVoiceEntry *mary = add("Microsoft Mary", ms, true);
    TVoiceEntry *anna = add("Microsoft Anna", ms, true);
    TVoiceEntry *chosen = add("Chosen", other, true);

    voices.ResetDefaultVoice(QStringLiteral("  chosen "), result);
    EXPECT_EQ(result, QStringLiteral("Chosen"));
    chosen->Favorite = false;
    voices.ResetDefaultVoice(QStringLiteral("Chosen"), result);
    EXPECT_EQ(result, QStringLiteral("Anna"));
    anna->Favorite = false;
    voices.ResetDefaultVoice(QStringLiteral("Chosen"), result);
    EXPECT_EQ(result, QStringLiteral("Mary"));
    mary->Favorite = false;
    voices.ResetDefaultVoice(QStringLiteral("Chosen"), result);
    EXPECT_EQ(result, QStringLiteral("Zira"));
    msFav->Favorite = false;
    voices.ResetDefaultVoice(QStringLiteral("Chosen"), result);
    EXPECT_EQ(result, QStringLiteral("Second"));
    favOther->Favorite = false;
    voices.ResetDefaultVoice(QStringLiteral("Chosen"), result);
    EXPECT_EQ(result, first->Name);
}

TEST_F(CatalogueTest, PauseTagsAndAcapelaVoices)
{
    TEngineEntry sapi5;
    sapi5.Interface = QStringLiteral("Sapi5");
    TEngineEntry sapi4;
    sapi4.Interface = QStringLiteral("Sapi4");
    TEngineEntry none;
    EXPECT_EQ(sapi5.MakePauseTag(0.5), QStringLiteral("<silence msec=\"500\"/>"));
    EXPECT_EQ(sapi4.MakePauseTag(2.0), QStringLiteral("\\Pau=2000\\"));
    EXPECT_EQ(sapi4.MakePauseTag(0.0015), QStringLiteral("\\Pau=1.5\\"));
    EXPECT_EQ(none.MakePauseTag(1.0), QString());
    EXPECT_EQ(sapi5.MakePauseTag(QStringLiteral("abc")), QStringLiteral("<silence msec=\"0\"/>"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(sapi5.MakePauseTag(QStringLiteral("1,25")), QStringLiteral("<silence msec=\"1250\"/>"));
    EXPECT_EQ(sapi5.MakePauseTag(0.0015), QStringLiteral("<silence msec=\"1.5\"/>"));

    TEngineEntry acapela;
    acapela.EngineName = QStringLiteral("Acapela");
    TVoiceEntry v;
    v.Engine = &acapela;
    for (const auto &[name, hq] : {std::pair{"Acapela Claire22", true}, {"acapela LUCY 8k", true},
                                   {"Acapela Bruno22", false}, {"Acapela Sarah2 (French)", true}}) {
        v.Name = QLatin1String(name);
        EXPECT_EQ(v.IsAcapelaHQVoice(), hq) << name;
    }
    acapela.EngineName = QStringLiteral("Other");
    v.Name = QStringLiteral("Claire");
    EXPECT_FALSE(v.IsAcapelaHQVoice());
}

TEST_F(CatalogueTest, DumpsListEveryEntry)
{
    TEngineList engines;
    TVoiceList voices;
    TEngineEntry *e = engines.AddSapi5Entry(QStringLiteral("eSpeak NG"), QStringLiteral("409"), QString());
    voices.AddSapi5Voice({QStringLiteral("Alpha"), QString(), 0, nullptr}, e);
    engines.Dump();
    voices.Dump();
    UtilsClass::CloseLog();
    const QByteArray log = testsupport::readFile(UtilsClass::LogFileName());
    EXPECT_TRUE(log.contains("Engine: [eSpeak NG - US English]  [eSpeak NG]  [True]  [Sapi5]\n"));
    EXPECT_TRUE(log.contains("Voice: [Alpha]  [eSpeak NG]  [eSpeak NG]  [True]  [Sapi5]\n"));
    EXPECT_TRUE(log.contains("Finished dump of loaded voices"));
}
