#pragma once
// Which speaking commands a state of the program allows: one table, read by the window.

#include "app/AppState.h"

#include <optional>

struct SpeakingFacts {
    bool multiArticle = false;
    bool speakers = true;       // reading aloud, not to a file
    bool spokenShown = false;   // the article read is the one shown
    bool editorText = false;    // the article read is the editor's text (not an external file)
    bool navigationMode = false; // a letter, word or line is read by navigation
    int navigationUnit = 3;     // 0 letter, 1 word, 2 line, 3 none
    bool skipAllowed = false;   // skipping between articles is allowed (or always enabled)
};

struct SpeakingEnabling {
    bool speak = false, toFile = false, loopAll = false, pause = false, skip = false, stop = false;
    bool skipInside = false; // the skip-by submenus inside the article read
    bool navigation = false; // letter, word and line navigation
    bool idleOnly = false;   // commands that need the program idle (delete all, batch converter)
    std::optional<bool> voice; // voice box, speed and pitch; left as they are when empty
};

// The commands of `state`, or nothing for the states that change no command (preparing a
// file's encoder, shutting down).
std::optional<SpeakingEnabling> EnablingFor(TAppState state, const SpeakingFacts &facts);
