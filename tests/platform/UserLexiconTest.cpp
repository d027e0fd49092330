// The user lexicon: what it keeps and refuses, how it survives a damaged file, and which
// words of a text it turns into phonemes.

#include "TestSupport.h"

#include "platform/sapi5/UserLexicon.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace sapi5;

TEST(UserLexicon, KeepsWordsLowerCasedRefusesBadOnesAndSurvivesDamage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserLexicon.json"));
    {
        UserLexicon lexicon(path);
        EXPECT_TRUE(lexicon.IsEmpty());
        lexicon.AddPronunciation(QStringLiteral("Tomato"), 1033, QStringLiteral("t ax  m aa 1 t ow "), 0);
        lexicon.AddPronunciation(QStringLiteral("Grüße"), 1031, QStringLiteral("g r uw s ax"), 0);
        const quint32 generation = lexicon.GenerationId();
        lexicon.AddPronunciation(QStringLiteral("TOMATO"), 1033, QStringLiteral("t ax m aa 1 t ow"), 0); // the same again
        EXPECT_EQ(lexicon.GenerationId(), generation);
        for (const QString &bad : {QString(), QStringLiteral("  "), QStringLiteral("<b>"), QStringLiteral("a\nb"), QStringLiteral("x>y")})
            EXPECT_THROW(lexicon.AddPronunciation(bad, 1033, QStringLiteral("t ow"), 0), std::invalid_argument) << bad.toStdString();
        EXPECT_THROW(lexicon.AddPronunciation(QStringLiteral("word"), 1033, QStringLiteral("  "), 0), std::invalid_argument);
        EXPECT_FALSE(lexicon.RemovePronunciation(QStringLiteral("potato"), 1033, QStringLiteral("t ow"), 0));
    }
    // Read back by another object, as at the next start.
    UserLexicon again(path);
    EXPECT_EQ(again.LoadProblem(), QString());
    ASSERT_EQ(again.Words().size(), 2);
    EXPECT_EQ(again.Pronunciations(QStringLiteral("tomato")),
              (QList<LexiconPronunciation>{{1033, 0, QStringLiteral("t ax m aa 1 t ow")}}));
    EXPECT_EQ(again.Pronunciations(QStringLiteral("GRÜSSE")).size(), 0) << "a different word";
    EXPECT_EQ(again.Pronunciations(QStringLiteral("GRÜßE")).size(), 1);
    EXPECT_TRUE(again.RemovePronunciation(QStringLiteral("Grüße"), 1031, QStringLiteral("g r uw s ax"), 0));
    EXPECT_EQ(UserLexicon(path).Words().size(), 1);

    // A damaged file is kept aside, reported, and not read half.
    const QByteArray damaged = testsupport::readFile(path).left(40);
    testsupport::writeFile(path, damaged);
    UserLexicon hurt(path);
    EXPECT_TRUE(hurt.IsEmpty());
    ASSERT_FALSE(hurt.LoadProblem().isEmpty());
    EXPECT_EQ(testsupport::readFile(hurt.LoadProblem()), damaged);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(UserLexicon, OnlyWholeWordsOfTheVoicesLanguageBecomePhonemes)
{
    QTemporaryDir dir;
    UserLexicon lexicon(dir.filePath(QStringLiteral("UserLexicon.json")));
    lexicon.AddPronunciation(QStringLiteral("tomato"), 1033, QStringLiteral("t ax m aa 1 t ow"), 0);
    const QString phonemes = SapiPhonesToEngine(QStringLiteral("t ax m aa 1 t ow"));
    const auto language = [](const QString &voice) { return voice == QLatin1String("de") ? 1031 : 1033; };
    struct Case {
        const char *markup;
        QStringList texts; // the runs after the lexicon; "=" marks the phonemes
        QString replaced;  // what the phonemes stand for in the markup
    };
    const Case cases[] = {
        {"I like Tomato.", {QStringLiteral("I like "), QStringLiteral("="), QStringLiteral(".")}, QStringLiteral("Tomato")},
        {"tomatoes and tomato-based", {QStringLiteral("tomatoes and tomato-based")}, {}},
        {"<bookmark mark=\"tomato\"/>x", {QStringLiteral("x")}, {}},
        {"caf&amp; tomato", {QStringLiteral("caf& "), QStringLiteral("=")}, QStringLiteral("tomato")},
        {"<voice required=\"Name=de\">tomato</voice>", {QStringLiteral("tomato")}, {}},
        {"<pron sym=\"t ow\">tomato</pron>", {QStringLiteral("=")}, QStringLiteral("tomato")},
    };
    for (const Case &c : cases) {
        const QString markup = QString::fromUtf8(c.markup);
        SCOPED_TRACE(c.markup);
        ParsedSpeech speech = ParseSpeech(markup, true, SpeechState(), [](const QString &required, const QString &) {
            return required.contains(QLatin1String("de")) ? QStringLiteral("de") : QString();
        });
        ApplyLexicon(speech, lexicon, language);
        QStringList texts;
        for (const SpeechItem &i : speech.items) {
            if (i.kind == SpeechItem::Phonemes) {
                texts << QStringLiteral("=");
                EXPECT_EQ(markup.mid(i.sourceStart, i.sourceLength), c.replaced);
                if (!c.replaced.isEmpty() && markup.startsWith(QLatin1String("<pron")) == false)
                    EXPECT_EQ(i.text, phonemes);
            } else if (i.kind == SpeechItem::Text) {
                texts << i.text;
            }
        }
        EXPECT_EQ(texts, c.texts);
    }
    // The run after a replaced word keeps its place in the markup.
    const QString markup = QStringLiteral("a tomato b&amp;c d");
    ParsedSpeech speech = ParseSpeech(markup, true, SpeechState(), nullptr);
    ApplyLexicon(speech, lexicon, language);
    ASSERT_EQ(speech.items.size(), 3);
    const SpeechItem &tail = speech.items[2];
    EXPECT_EQ(tail.text, QStringLiteral(" b&c d"));
    EXPECT_EQ(tail.SourceIndex(0), markup.indexOf(QLatin1String(" b&")));
    EXPECT_EQ(tail.SourceIndex(4), markup.indexOf(QLatin1String(" d")));
    EXPECT_EQ(tail.SourceEnd(2), markup.indexOf(QLatin1String("c d")));
}

// Of two pronunciations of a word in one language the later is spoken, by every voice of the
// language (an entry stored for American English is read by a British voice), and the other
// language's entry by its own voices only; the order survives a restart.
TEST(UserLexicon, TheLatestPronunciationOfTheLanguageIsSpoken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserLexicon.json"));
    {
        UserLexicon lexicon(path);
        lexicon.AddPronunciation(QStringLiteral("tomato"), 1033, QStringLiteral("t ax m aa 1 t ow"), 0);
        lexicon.AddPronunciation(QStringLiteral("tomato"), 1031, QStringLiteral("t ow m aa 1 t ow"), 0);
        lexicon.AddPronunciation(QStringLiteral("tomato"), 1033, QStringLiteral("t ax m ey 1 t ow"), 0);
    }
    const UserLexicon lexicon(path);
    const QString later = SapiPhonesToEngine(QStringLiteral("t ax m ey 1 t ow"));
    const struct {
        int languageId;
        QString phonemes;
    } cases[] = {{1033, later},      // en-US
                 {2057, later},      // en-GB
                 {3081, later},      // en-AU
                 {1031, SapiPhonesToEngine(QStringLiteral("t ow m aa 1 t ow"))},
                 {1036, QString()}}; // fr-FR: none of its own
    for (const auto &c : cases)
        EXPECT_EQ(lexicon.EnginePhonemes(QStringLiteral("Tomato"), c.languageId), c.phonemes) << c.languageId;
}

// A lexicon word comes out as the same runs as its phonemes written in markup.
TEST(UserLexicon, AWordBecomesWhatItsPronunciationInMarkupIs)
{
    QTemporaryDir dir;
    UserLexicon lexicon(dir.filePath(QStringLiteral("UserLexicon.json")));
    lexicon.AddPronunciation(QStringLiteral("tomato"), 1033, QStringLiteral("t ax m aa 1 t ow"), 0);
    ParsedSpeech applied = ParseSpeech(QStringLiteral("Say Tomato now."), true, SpeechState(), nullptr);
    ApplyLexicon(applied, lexicon, [](const QString &) { return 1033; });
    const ParsedSpeech written =
        ParseSpeech(QStringLiteral("Say <pron sym=\"t ax m aa 1 t ow\">Tomato</pron> now."), true, SpeechState(), nullptr);
    auto runs = [](const ParsedSpeech &p) {
        QStringList out;
        for (const SpeechItem &i : p.items)
            out << QStringLiteral("%1:%2:%3").arg(int(i.kind)).arg(i.text).arg(i.spell);
        return out;
    };
    EXPECT_EQ(runs(applied), runs(written));
}
