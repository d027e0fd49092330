#pragma once
// The program's state: what it is doing now (reading, paused, writing a file, ...).

#include <cstdint>

enum TAppState : uint8_t {
    stIdle, stPause, stSimPause, stVoiceInit, stPlay, stStopping, stTitle, stPageBreak,
    stMP3, stWMA, stMP3Prep, stWMAPrep, stShutdown
};
const char *AppStateName(TAppState s);
