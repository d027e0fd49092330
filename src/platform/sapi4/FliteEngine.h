#pragma once
// The speech engine behind the older speech interface: Flite's built-in US English voices,
// each a mode. Text may hold the interface's control tags: "\Pau=N\" is N ms of silence, other
// tags are dropped. Word positions are byte offsets of 16-bit text: 2 × the UTF-16 index in the
// text given, tags included.

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace sapi4 {

struct FliteMode {
    QString name;       // the voice's own name: "kal", "kal16", "slt", "rms", "awb"
    QString modeName;   // the mode name the catalogue shows
    QString speaker;    // who speaks, as the mode describes it (the voice's name in the catalogue)
    bool female = false;
    int sampleRate = 16000;
    int defaultPitchHz = 100; // the voice's own mean pitch
};

// Every mode the engine library holds.
const QList<FliteMode> &Modes();
const FliteMode *FindMode(const QString &modeName);

// The attributes of a run; each is clamped to its range.
struct FliteAttributes {
    int pitchHz = 100;           // mean pitch, 50..400 Hz
    int wordsPerMinute = 175;    // 50..500
    double gain = 1.0;           // 0..1
    bool controlTags = true;     // false: backslashes are text like any other
};
constexpr int kMinPitchHz = 50, kMaxPitchHz = 400;
constexpr int kMinWpm = 50, kMaxWpm = 500;

struct FliteWord {
    qint64 sample = 0;  // where the word starts in the run's audio
    int byteOffset = 0; // 2 × its UTF-16 index in the text
    int byteLength = 0;
};

// Receives audio (16-bit mono at the mode's rate) with the words that start in it; false stops
// the run.
using FliteOutput = std::function<bool(const int16_t *samples, size_t count, const QList<FliteWord> &words)>;

// Speaks `text` with the mode, utterance by utterance (sentences of long texts one at a time),
// in the calling thread; runs are serialised. False when the mode is unknown or the output or
// `cancel` stopped it.
bool Speak(const QString &modeName, const QString &text, const FliteAttributes &attributes, const FliteOutput &output,
           const std::atomic<bool> *cancel = nullptr);

} // namespace sapi4
