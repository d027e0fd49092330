#include "app/CommandEnabling.h"

namespace {

// A cell of the table: when a command group is enabled in a state.
enum class When : uint8_t {
    Never,
    Always,
    MultiArticle,  // speaking all articles in a loop needs more than one
    HeardHere,     // the voice controls act on what is heard: reading aloud the shown article
    Pausable,      // a line read by navigation can be paused, a letter or word cannot
    NextArticle,   // skipping to other articles while the articles are read one after the other
    Unchanged,
};

struct Row {
    TAppState state;
    When speak, toFile, loopAll, pause, skip, stop, voice;
};

using W = When;
constexpr Row kTable[] = {
    //            speak     toFile    loopAll          pause        skip            stop      voice
    {stIdle,      W::Always, W::Always, W::MultiArticle, W::Never,    W::Never,       W::Never, W::Always},
    {stPause,     W::Never,  W::Never,  W::Never,        W::Always,   W::Always,      W::Always, W::HeardHere},
    {stSimPause,  W::Never,  W::Never,  W::Never,        W::Always,   W::Always,      W::Always, W::Always},
    {stVoiceInit, W::Never,  W::Never,  W::Never,        W::Never,    W::Never,       W::Never, W::Never},
    {stStopping,  W::Never,  W::Never,  W::Never,        W::Never,    W::Never,       W::Never, W::Unchanged},
    {stTitle,     W::Never,  W::Never,  W::Never,        W::Never,    W::Never,       W::Always, W::Never},
    {stPageBreak, W::Never,  W::Never,  W::Never,        W::Never,    W::Never,       W::Always, W::Never},
    {stMP3,       W::Never,  W::Never,  W::Never,        W::Never,    W::Never,       W::Never, W::Never},
    {stWMA,       W::Never,  W::Never,  W::Never,        W::Never,    W::Never,       W::Never, W::Never},
    {stPlay,      W::Never,  W::Never,  W::Never,        W::Pausable, W::NextArticle, W::Always, W::HeardHere},
};

bool holds(When w, const SpeakingFacts &f)
{
    switch (w) {
    case When::Never:
    case When::Unchanged:
        return false;
    case When::Always:
        return true;
    case When::MultiArticle:
        return f.multiArticle;
    case When::HeardHere:
        return f.speakers && f.spokenShown;
    case When::Pausable:
        return !f.navigationMode || f.navigationUnit == 2;
    case When::NextArticle:
        return f.multiArticle && !f.navigationMode;
    }
    return false;
}

} // namespace

const char *AppStateName(TAppState s)
{
    static const char *const names[] = {"stIdle",      "stPause", "stSimPause", "stVoiceInit", "stPlay",
                                        "stStopping",  "stTitle", "stPageBreak", "stMP3",      "stWMA",
                                        "stMP3Prep",   "stWMAPrep", "stShutdown"};
    return s <= stShutdown ? names[s] : "?";
}

std::optional<SpeakingEnabling> EnablingFor(TAppState state, const SpeakingFacts &f)
{
    const Row *row = nullptr;
    for (const Row &r : kTable)
        if (r.state == state)
            row = &r;
    if (!row)
        return std::nullopt;
    SpeakingEnabling e;
    e.speak = holds(row->speak, f);
    e.toFile = holds(row->toFile, f);
    e.loopAll = holds(row->loopAll, f);
    e.pause = holds(row->pause, f);
    e.skip = holds(row->skip, f) && f.skipAllowed;
    e.stop = holds(row->stop, f);
    e.skipInside = e.stop && f.speakers && f.editorText;
    e.navigation = state == stIdle || ((state == stPause || state == stSimPause) && f.editorText) ||
                   (state == stPlay && f.editorText && f.speakers);
    e.idleOnly = state == stIdle;
    if (row->voice != When::Unchanged)
        e.voice = holds(row->voice, f);
    return e;
}
