// Which speaking commands each state of the program allows.

#include "app/CommandEnabling.h"

#include <gtest/gtest.h>

namespace {

SpeakingFacts readingAloudShown()
{
    SpeakingFacts f;
    f.multiArticle = true;
    f.speakers = true;
    f.spokenShown = true;
    f.editorText = true;
    f.skipAllowed = true;
    return f;
}

std::string show(const SpeakingEnabling &e)
{
    std::string s;
    for (const auto &[name, on] : {std::pair{"speak", e.speak}, std::pair{"toFile", e.toFile},
                                   std::pair{"loopAll", e.loopAll}, std::pair{"pause", e.pause},
                                   std::pair{"skip", e.skip}, std::pair{"stop", e.stop},
                                   std::pair{"skipInside", e.skipInside}, std::pair{"navigation", e.navigation},
                                   std::pair{"idleOnly", e.idleOnly}})
        if (on)
            s += std::string(name) + ' ';
    s += e.voice ? (*e.voice ? "voice" : "no-voice") : "voice-unchanged";
    return s;
}

} // namespace

// Idle offers speaking and nothing that acts on a reading; a reading offers pause, skip and
// stop but no second reading; the voice controls act on what is heard, so they are offered
// only while the shown article is read aloud; a stopping reading leaves them as they are.
TEST(CommandEnablingTest, EachStateOffersItsCommands)
{
    SpeakingFacts single = readingAloudShown();
    single.multiArticle = false;
    SpeakingFacts toFile = readingAloudShown();
    toFile.speakers = false;
    SpeakingFacts otherArticle = readingAloudShown();
    otherArticle.spokenShown = false;
    SpeakingFacts external = readingAloudShown();
    external.editorText = false;
    SpeakingFacts navigatingWord = readingAloudShown();
    navigatingWord.navigationMode = true;
    navigatingWord.navigationUnit = 1;
    SpeakingFacts navigatingLine = navigatingWord;
    navigatingLine.navigationUnit = 2;
    SpeakingFacts noSkip = readingAloudShown();
    noSkip.skipAllowed = false;

    const struct {
        const char *what;
        TAppState state;
        SpeakingFacts facts;
        const char *expected;
    } cases[] = {
        {"idle, several articles", stIdle, readingAloudShown(), "speak toFile loopAll navigation idleOnly voice"},
        {"idle, one article", stIdle, single, "speak toFile navigation idleOnly voice"},
        {"reading aloud", stPlay, readingAloudShown(), "pause skip stop skipInside navigation voice"},
        {"reading one article", stPlay, single, "pause stop skipInside navigation voice"},
        {"reading, skipping not allowed", stPlay, noSkip, "pause stop skipInside navigation voice"},
        {"reading another article", stPlay, otherArticle, "pause skip stop skipInside navigation no-voice"},
        {"reading an external file", stPlay, external, "pause skip stop voice"},
        {"writing a file", stPlay, toFile, "pause skip stop no-voice"},
        {"a word read by navigation", stPlay, navigatingWord, "stop skipInside navigation voice"},
        {"a line read by navigation", stPlay, navigatingLine, "pause stop skipInside navigation voice"},
        {"paused", stPause, readingAloudShown(), "pause skip stop skipInside navigation voice"},
        {"paused on another article", stPause, otherArticle, "pause skip stop skipInside navigation no-voice"},
        {"paused, going on from the caret", stSimPause, otherArticle, "pause skip stop skipInside navigation voice"},
        {"the title is read", stTitle, readingAloudShown(), "stop skipInside no-voice"},
        {"a page break is read", stPageBreak, toFile, "stop no-voice"},
        {"the voice starts", stVoiceInit, readingAloudShown(), "no-voice"},
        {"stopping", stStopping, readingAloudShown(), "voice-unchanged"},
        {"encoding MP3", stMP3, readingAloudShown(), "no-voice"},
        {"encoding WMA", stWMA, readingAloudShown(), "no-voice"},
    };
    for (const auto &c : cases) {
        const std::optional<SpeakingEnabling> e = EnablingFor(c.state, c.facts);
        ASSERT_TRUE(e.has_value()) << c.what;
        EXPECT_EQ(show(*e), c.expected) << c.what;
    }
}

// Preparing a file's encoder and shutting down change no command.
TEST(CommandEnablingTest, PreparingAndShuttingDownChangeNothing)
{
    for (TAppState s : {stMP3Prep, stWMAPrep, stShutdown})
        EXPECT_FALSE(EnablingFor(s, readingAloudShown()).has_value()) << AppStateName(s);
}
