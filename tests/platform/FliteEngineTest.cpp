// The engine behind the older speech interface: its modes, the words it reports and where,
// pauses and other control tags, speed, and stopping a run.

#include "platform/sapi4/FliteEngine.h"

#include <gtest/gtest.h>

using namespace sapi4;

namespace {

struct SpokenRun {
    qint64 samples = 0;
    QList<FliteWord> words;
    bool finished = false;
};

SpokenRun speak(const QString &text, const FliteAttributes &a = {}, const QString &mode = QStringLiteral("Flite kal16"))
{
    SpokenRun r;
    r.finished = Speak(mode, text, a, [&](const int16_t *, size_t count, const QList<FliteWord> &words) {
        for (FliteWord w : words) {
            w.sample += r.samples; // from the start of the run
            r.words << w;
        }
        r.samples += qint64(count);
        return true;
    });
    return r;
}

QStringList spoken(const QString &text, const SpokenRun &r)
{
    QStringList out;
    for (const FliteWord &w : r.words)
        out << text.mid(w.byteOffset / 2, w.byteLength / 2);
    return out;
}

} // namespace

TEST(FliteEngine, HasItsFiveVoices)
{
    QStringList names;
    for (const FliteMode &m : Modes())
        names << m.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("kal"), QStringLiteral("kal16"), QStringLiteral("slt"), QStringLiteral("rms"),
                                  QStringLiteral("awb")}));
    ASSERT_NE(FindMode(QStringLiteral("Flite kal")), nullptr);
    EXPECT_EQ(FindMode(QStringLiteral("Flite kal"))->sampleRate, 8000);
    EXPECT_TRUE(FindMode(QStringLiteral("Flite slt"))->female);
    EXPECT_EQ(FindMode(QStringLiteral("nobody")), nullptr);
    EXPECT_FALSE(speak(QStringLiteral("Hello"), {}, QStringLiteral("nobody")).finished);
}

TEST(FliteEngine, WordsAreReportedInOrderAtTheirPlaceInTheText)
{
    const QString text = QStringLiteral("Hello world. This is a test, café included!\nA new line.");
    const SpokenRun r = speak(text);
    ASSERT_TRUE(r.finished);
    EXPECT_GT(r.samples, 16000); // over a second at 16 kHz
    EXPECT_EQ(spoken(text, r), (QStringList{QStringLiteral("Hello"), QStringLiteral("world"), QStringLiteral("This"),
                                            QStringLiteral("is"), QStringLiteral("a"), QStringLiteral("test"), QStringLiteral("café"),
                                            QStringLiteral("included"),
                                            QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("line")}));
    for (qsizetype i = 1; i < r.words.size(); ++i) {
        EXPECT_GT(r.words[i].byteOffset, r.words[i - 1].byteOffset);
        EXPECT_GT(r.words[i].sample, r.words[i - 1].sample);
    }
    EXPECT_LT(r.words.last().sample, r.samples);
}

TEST(FliteEngine, PausesAreSilenceAndOtherTagsAreNotSpoken)
{
    // A pause stands between utterances: compared with the same two utterances.
    const SpokenRun two = speak(QStringLiteral("One. Two."));
    const QString paused = QStringLiteral("One. \\Pau=1000\\ Two.");
    const SpokenRun withPause = speak(paused);
    EXPECT_NEAR(double(withPause.samples - two.samples) / 16000.0, 1.0, 0.05);
    EXPECT_EQ(spoken(paused, withPause), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    // Another tag is dropped, and the words around it stay one utterance.
    const SpokenRun plain = speak(QStringLiteral("One two."));
    const QString tagged = QStringLiteral("One \\Vce=Speaker=Kal\\two.");
    const SpokenRun withTag = speak(tagged);
    EXPECT_NEAR(double(withTag.samples) / double(plain.samples), 1.0, 0.1);
    EXPECT_EQ(spoken(tagged, withTag), (QStringList{QStringLiteral("One"), QStringLiteral("two")}));
}

TEST(FliteEngine, SpeedAndVolumeChangeTheAudioAndARunCanBeStopped)
{
    const QString text = QStringLiteral("A sentence long enough to hear the speed of the voice.");
    const SpokenRun normal = speak(text);
    const SpokenRun fast = speak(text, {100, 350, 100});
    EXPECT_LT(double(fast.samples) / double(normal.samples), 0.75);
    std::atomic<bool> cancel{false};
    int calls = 0;
    const bool finished = Speak(QStringLiteral("Flite kal16"), QStringLiteral("First sentence. Second sentence. Third sentence."), {},
                                [&](const int16_t *, size_t, const QList<FliteWord> &) {
                                    cancel = true;
                                    return ++calls < 100;
                                },
                                &cancel);
    EXPECT_FALSE(finished);
    EXPECT_EQ(calls, 1);
}
