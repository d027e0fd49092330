#include "TestSupport.h"

#include "settings/PreferenceUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/TTSFilter.h"
#include "util/CommonConstants.h"
#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

TEngineEntry engine(const char *interface, int language = 1033, bool pauses = true)
{
    TEngineEntry e;
    e.Interface = QLatin1String(interface);
    e.Language = language;
    e.LanguageName = language == 1033 ? QStringLiteral("US English") : QStringLiteral("Other");
    e.EngineName = e.Vendor = QStringLiteral("eSpeak NG");
    e.SupportsPauses = pauses;
    return e;
}

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::GetDataFolder();
        QFile::remove(reg::CurrentUser().FilePath());
        reg::CurrentUser().Reload();
        QFile::remove(UtilsClass::GetDataFolder() + QStringLiteral("UserTranslations.chl"));
        QFile::remove(UtilsClass::ProgramFolder() + QStringLiteral("UserRegularExpressions.chl"));
        configure("");
    }
    void TearDown() override
    {
        QFile::remove(UtilsClass::ResellerFileName());
        QFile::remove(UtilsClass::ProgramFolder() + QStringLiteral("UserRegularExpressions.chl"));
    }
    // Settings and switches, then a new filter (it reads some at creation).
    void configure(const QByteArray &switches, const char *sentence = "0", const char *paragraph = "0")
    {
        prefs.reset();
        filter.reset();
        if (switches.isEmpty())
            QFile::remove(UtilsClass::ResellerFileName());
        else
            testsupport::writeFile(UtilsClass::ResellerFileName(), switches);
        prefs = std::make_unique<TPreferences>();
        prefs->Load();
        prefs->SetPauseBetweenSentences(QLatin1String(sentence));
        prefs->SetPauseBetweenParagraphs(QLatin1String(paragraph));
        filter = std::make_unique<TTTSFilter>();
    }
    std::unique_ptr<TPreferences> prefs;
    std::unique_ptr<TTTSFilter> filter;
};

struct Case {
    const char *input;
    const char *sapi5; // expected output (null: not checked)
    const char *sapi4;
    const char *switches = "";
    const char *sentence = "0";
    const char *paragraph = "0";
    const char *entries = nullptr; // "key=value;key=value" user entries (no match case)
    bool pauses = true;
};

} // namespace

TEST_F(FilterTest, OutputsOfTheTagLanguageAndTheSteps)
{
    const Case cases[] = {
        {"Wait{{Pause=1.5}}now", "Wait<silence msec=\"1500\"/>now ", "Wait\\Pau=1500\\now "},
        {"One. Two", "One. <silence msec=\"500\"/> Two ", "One. \\Pau=500\\ Two ", "", "0.5"},
        {"One. Two", "One.<silence msec=\"500\"/>  Two ", nullptr,
         "<LeadingSpaceInSentencePause>false</LeadingSpaceInSentencePause>", "0.5"},
        {"The end.", "The end. ", nullptr, "", "0.5"},
        {"First.\r\n\r\nSecond", "First.<silence msec=\"1000\"/>Second ", nullptr, "", "0", "1"},
        {"First.\n\nSecond", "First.<silence msec=\"1000\"/>Second ", nullptr, "", "0", "1"},
        {"One. Two{{Pause=2}}", "One. Two<silence msec=\"2000\"/> ", nullptr, "", "0.5", "1", nullptr, false},
        {"{{Bookmark=Intro}}Hello", "Hello ", "Hello "},
        {"Hi there", "Hello there ", nullptr, "", "0", "0", "Hi=Hello"},
        {"Hi Dr Who", "Hello Doctor Who ", nullptr, "", "0", "0", "Hi=Hello;Dr=Doctor"},
        {"Hello... world", "Hello.,  world ", nullptr},
        {"<voice>a</voice> b <voice>c</voice>", " b  ", nullptr},
        {"Dr. Who drives a Drive", "Doctor. Who drives a Drive ", nullptr, "", "0", "0", "Dr=Doctor"},
        {"Drive", "Doctorive ", nullptr, "", "0", "0", "Dr&=Doctor"},
        {"a IBM b", "a I B M b ", nullptr, "", "0", "0", "IBM=I<s>B<s>M"},
        {"THE QUICK brown", "the quick brown ", nullptr},
        {"NASA is", "NASA is ", nullptr},
        // Capitals are lowered past the limit, not at it (in a sentence and at the end).
        {"NASA is", "NASA is ", nullptr, "<MaxCaps>4</MaxCaps>"},
        {"NASAS is", "nasas is ", nullptr, "<MaxCaps>4</MaxCaps>"},
        {"go NASA", "go NASA ", nullptr, "<MaxCaps>4</MaxCaps>"},
        {"go NASAS", "go nasas ", nullptr, "<MaxCaps>4</MaxCaps>"},
        {"HELLO world", "hello world ", nullptr},
        {"CA", "California ", nullptr, "<StateAbbreviations>translate</StateAbbreviations>"},
        {"CA", "c A ", nullptr, "<StateAbbreviations>spell</StateAbbreviations>"},
        {"CA", "CA ", nullptr},
        {"XIV", "14 ", nullptr},
        {"DIM", "DIM ", nullptr},
        {"XIV", "x I v ", nullptr, "<RomanNumerals>spell</RomanNumerals>"},
        {"alpha.beta.gamma", "alpha dot beta dot gamma ", nullptr},
        {"alpha.beta.gamma/a/b", "alpha dot beta dot gamma web link ", nullptr},
        {"www.example.com", "w w w dot example dot com ", nullptr},
        {"a.b", "a.b ", nullptr},
        {"exam-\r\nple", "example ", nullptr},
        {"end -\r\nnext", "end ,\r\nnext ", nullptr},
        {"<emph>word</emph> a < b", "<emph>word</emph> a   b ", nullptr},
        {"TextEdit here", "Text Edit here ", "Text Edit here "},
        {"a\\b <x> c", nullptr, "a b  x  c "},
    };
    for (const Case &c : cases) {
        configure(c.switches, c.sentence, c.paragraph);
        if (c.entries)
            for (const QString &pair : QString::fromUtf8(c.entries).split(u';'))
                filter->UserTable().Add(pair.section(u'=', 0, 0), pair.section(u'=', 1), false);
        filter->UserTable().SortByKeyLength();
        if (c.sapi5) {
            const TEngineEntry e = engine("Sapi5", 1033, c.pauses);
            EXPECT_EQ(filter->ApplyFilter(&e, QString::fromUtf8(c.input)), QString::fromUtf8(c.sapi5))
                << "SAPI 5: " << c.input << " " << c.switches;
        }
        if (c.sapi4) {
            const TEngineEntry e = engine("Sapi4", 1033, c.pauses);
            EXPECT_EQ(filter->ApplyFilter(&e, QString::fromUtf8(c.input)), QString::fromUtf8(c.sapi4))
                << "SAPI 4: " << c.input;
        }
    }
}

TEST_F(FilterTest, PositionsMapBackToTheArticle)
{
    struct Map {
        const char *input;
        const char *entries;
        int outPos, article, recordLength; // recordLength -1: no record
    } maps[] = {
        {"Hi there", "Hi=Hello", 6, 3, -1},
        {"Hi there", "Hi=Hello", 0, 0, 5},
        {"Hi Dr Who", "Hi=Hello;Dr=Doctor", 6, 3, 6},
        {"Hi Dr Who", "Dr=Doctor;Hi=Hello", 13, 6, -1},
        {"{{Bookmark=Intro}}Hello", nullptr, 0, 18, -1},
        // A word inside a longer replacement maps to the word it replaced.
        {"see Dr Who", "Dr=Doctor of Medicine", 14, 4, 18},
        {"see Dr Who", "Dr=Doctor of Medicine", 23, 7, -1},
        {"Wait{{Pause=1.5}}now", nullptr, 26, 17, -1},
        {"Wait{{Pause=1.5}}now", nullptr, 28, 19, -1},
    };
    for (const Map &m : maps) {
        configure("");
        if (m.entries)
            for (const QString &pair : QString::fromUtf8(m.entries).split(u';'))
                filter->UserTable().Add(pair.section(u'=', 0, 0), pair.section(u'=', 1), false);
        filter->UserTable().SortByKeyLength();
        const TEngineEntry e = engine("Sapi5");
        filter->ApplyFilter(&e, QString::fromUtf8(m.input));
        TOffsetRecord rec;
        EXPECT_EQ(filter->GetSourcePosition(m.outPos, &rec), m.article) << m.input << " @" << m.outPos;
        EXPECT_EQ(rec.NewLength, m.recordLength < 0 ? 0 : m.recordLength) << m.input << " @" << m.outPos;
    }
}

TEST_F(FilterTest, WithoutASettingsObjectTheFilterNeverWritesSettings)
{
    // Switches that make a loading settings object store its values.
    configure("<DefaultFileNameLength>33</DefaultFileNameLength>");
    prefs.reset();
    QFile::remove(reg::CurrentUser().FilePath());
    reg::CurrentUser().Reload();
    ASSERT_EQ(TPreferences::Instance(), nullptr);
    const TEngineEntry e = engine("Sapi5");
    EXPECT_FALSE(filter->ApplyFilter(&e, QStringLiteral("Hello there.")).isEmpty());
    EXPECT_FALSE(QFile::exists(reg::CurrentUser().FilePath()));
}

TEST_F(FilterTest, ARuleThatMatchesEmptyTextNeverPartsACharacter)
{
    // Fixtures: a user rule "x*" (it matches empty text everywhere) and an article of emoji.
    testsupport::writeFile(UtilsClass::GetDataFolder() + QStringLiteral("UserTranslations.chl"),
                           testsupport::readFile(testsupport::fixture("filter-empty-match-rule.chl")));
    configure("");
    ASSERT_GT(filter->UserTable().Count(), 0);
    const QString article = QString::fromUtf8(testsupport::readFile(testsupport::fixture("filter-emoji-article.txt")));
    // A voice whose language keeps characters beyond the 8-bit set.
    for (const char *interface : {"Sapi5", "Sapi4"}) {
        const TEngineEntry e = engine(interface, 1041);
        const QString out = filter->ApplyFilter(&e, article);
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out[i].isHighSurrogate())
                EXPECT_TRUE(i + 1 < out.size() && out[i + 1].isLowSurrogate()) << interface << " at " << i;
            if (out[i].isLowSurrogate())
                EXPECT_TRUE(i > 0 && out[i - 1].isHighSurrogate()) << interface << " at " << i;
        }
        EXPECT_EQ(out.count(QStringLiteral("\U0001F600")), 3) << interface;
        // What the rule put after the article's end maps to its end, never past it.
        for (int i = 0; i < out.size(); ++i)
            EXPECT_LE(filter->GetSourcePosition(i), article.size()) << interface << " at " << i;
    }
}

TEST_F(FilterTest, WideModeForNonWesternTextSkipsNormalising)
{
    const TEngineEntry e = engine("Sapi5", 1041);
    const QString text = QStringLiteral("\u65e5\u672c THE QUICK brown \u3002");
    EXPECT_EQ(filter->ApplyFilter(&e, text), text + u' ');
    EXPECT_FALSE(filter->EightBitMode());
    const TEngineEntry en = engine("Sapi5", 1033);
    filter->ApplyFilter(&en, text);
    EXPECT_TRUE(filter->EightBitMode());
}

TEST_F(FilterTest, RuleFileRemovesMatchesAndBadRulesStopTheRun)
{
    const QString rules = UtilsClass::ProgramFolder() + QStringLiteral("UserRegularExpressions.chl");
    testsupport::writeFile(rules, "#comment\r\n\r\n\\s*\\(cont\\.\\)\r\n{{Options=+I}}\\[page \\d+\\]\r\n");
    const TEngineEntry e = engine("Sapi5");
    EXPECT_EQ(filter->ApplyFilter(&e, QStringLiteral("Go on (cont.) and [PAGE 12]on")), QStringLiteral("Go on and on "));
    testsupport::writeFile(rules, "{{Options=+X}}abc\n");
    try {
        filter->ApplyFilter(&e, QStringLiteral("abc"));
        FAIL() << "no error";
    } catch (const EQuillonException &ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("Invalid Regular Expression Options: {{Options=+X}}abc"));
    }
    testsupport::writeFile(rules, "(unclosed\n");
    EXPECT_THROW(filter->ApplyFilter(&e, QStringLiteral("abc")), Exception);
    // A comment line has no effect, even when it would match or is not a valid expression.
    for (const char *comment : {"#abc", "#(unclosed", "#", "#.*"}) {
        testsupport::writeFile(rules, QByteArray(comment) + "\r\n\\s*\\(cont\\.\\)\r\n");
        EXPECT_EQ(filter->ApplyFilter(&e, QStringLiteral("x #abc y (cont.) z")), QStringLiteral("x #abc y z ")) << comment;
    }
}

TEST_F(FilterTest, ExpressionAndMaskEntries)
{
    filter->UserTable().Add(QStringLiteral("{{re=colou?r}}"), QStringLiteral("hue"), false);
    filter->UserTable().Add(QStringLiteral("{{mask=A##}}"), QStringLiteral("model"), true);
    filter->UserTable().SortByKeyLength();
    const TEngineEntry e = engine("Sapi5");
    EXPECT_EQ(filter->ApplyFilter(&e, QStringLiteral("Colour A12 a34 color")), QStringLiteral("hue model a34 hue "));
    EXPECT_EQ(TTTSFilter::ConvertMask(QStringLiteral("{{mask=#$@?_\\#}}")),
              QStringLiteral("{{re=\\d[a-z,A-Z][0-9,a-z,A-Z][\\s\\S]\\b#}}"));
}

TEST_F(FilterTest, HelpersAndPauseTags)
{
    EXPECT_EQ(TTTSFilter::SpellOut(QStringLiteral("CA")), QStringLiteral("c A"));
    EXPECT_EQ(TTTSFilter::SpellOut(QStringLiteral("XIV")), QStringLiteral("x I v"));
    EXPECT_EQ(TTTSFilter::SpellOut(QStringLiteral(" Q ")), QStringLiteral("Q"));
    EXPECT_EQ(TTTSFilter::FoldAccent(233), QChar(u'e'));
    EXPECT_EQ(TTTSFilter::FoldAccent(146), QChar(u'\''));
    EXPECT_EQ(TTTSFilter::FoldAccent(215), QChar(u' '));

    TEngineList engines;
    TVoiceList voices;
    TVoiceEntry *v = voices.AddSapi5Voice({QStringLiteral("Anna"), QString(), 0, nullptr},
                                          engines.AddSapi5Entry(QStringLiteral("eSpeak NG"), QStringLiteral("409"), QString()));
    EXPECT_EQ(TTTSFilter::TranslatePauseTags(QStringLiteral("a{{pause=1}}b{{Pause= 0.25 }}c"), v),
              QStringLiteral("a<silence msec=\"1000\"/>b<silence msec=\"250\"/>c"));
    EXPECT_EQ(TTTSFilter::TranslatePauseTags(QStringLiteral("a{{Pause=x}}b"), v), QStringLiteral("a{{Pause=x}}b"));
}

TEST_F(FilterTest, EveryOutputPositionMapsInsideTheArticleAndInOrder)
{
    QRandomGenerator rng(1234);
    const QStringList words{QStringLiteral("Hi"),    QStringLiteral("Dr"),          QStringLiteral("Who"),
                            QStringLiteral("NASA"),  QStringLiteral("XIV"),         QStringLiteral("alpha.beta.gamma"),
                            QStringLiteral("One."),  QStringLiteral("{{Pause=1}}"), QStringLiteral("{{Bookmark=x}}"),
                            QStringLiteral("TextEdit"), QStringLiteral("caf\u00e9"),   QStringLiteral("HELLO"),
                            QStringLiteral("Two"),   QStringLiteral("\r\n\r\n"),    QStringLiteral("exam-\r\nple")};
    const QStringList entryKeys{QStringLiteral("Hi"), QStringLiteral("Dr"), QStringLiteral("Who"), QStringLiteral("Two")};
    for (int round = 0; round < 60; ++round) {
        configure("", "0.5", "1");
        for (const QString &k : entryKeys)
            if (rng.bounded(2))
                filter->UserTable().Add(k, QString(rng.bounded(1, 30), u'x') + QStringLiteral(" y"), false);
        filter->UserTable().SortByKeyLength();
        QString text;
        for (int w = 0, n = rng.bounded(1, 40); w < n; ++w)
            text += words[rng.bounded(words.size())] + (rng.bounded(3) ? QStringLiteral(" ") : QString());
        for (const char *iface : {"Sapi5", "Sapi4"}) {
            const TEngineEntry e = engine(iface);
            const QString out = filter->ApplyFilter(&e, text);
            int last = 0;
            for (int p = 0; p < out.size(); ++p) {
                const int src = filter->GetSourcePosition(p);
                ASSERT_GE(src, 0) << text.toStdString() << " @" << p;
                ASSERT_LE(src, text.size() + 1) << text.toStdString() << " @" << p;
                ASSERT_GE(src, last) << text.toStdString() << " @" << p << " out: " << out.toStdString();
                last = src;
            }
        }
    }
}
