#pragma once
// The speech markup handed to a voice, turned into what the engine speaks:
// runs of plain text with their rate, pitch, volume and voice, silences,
// bookmarks, spelled text and phonemes. Every run remembers where its text
// stands in the markup, so that word positions can be reported in the text
// that was handed in.

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace sapi5 {

// The rate and pitch steps the runtime honours, in the markup (<rate absspeed>,
// <pitch absmiddle>) and in SpVoice::SetRate: every whole step in between is heard.
constexpr int kMinRate = -10, kMaxRate = 10;
constexpr int kMinPitch = -10, kMaxPitch = 10;

// What the markup sets; rate and pitch are on the runtime's kMinRate..kMaxRate scale,
// volume in percent of the voice's volume.
struct SpeechState {
    int rate = 0;
    int pitch = 0;
    int volume = 100;
    QString voice; // engine voice identifier; empty = the voice's own
    bool operator==(const SpeechState &o) const
    {
        return rate == o.rate && pitch == o.pitch && volume == o.volume && voice == o.voice;
    }
};

struct SpeechItem {
    enum Kind { Text, Silence, Bookmark, Phonemes };
    Kind kind = Text;
    SpeechState state;
    bool spell = false;  // Text: say each character by itself
    QString text;        // Text: the decoded text; Phonemes: engine phonemes; Bookmark: the name
    int msec = 0;        // Silence
    qsizetype sourceStart = 0;  // where the text (or the pronounced word) starts in the markup
    qsizetype sourceLength = 0; // Phonemes: length of the pronounced word in the markup
    // Text: (index in text, index in markup) wherever the two stop running
    // in step (an entity, a removed tag); the first pair is (0, sourceStart).
    QList<QPair<qsizetype, qsizetype>> breaks;

    // Text: (index in text, end in markup) of characters written as entities.
    QList<QPair<qsizetype, qsizetype>> entities;

    // The position in the markup of index i of text.
    qsizetype SourceIndex(qsizetype i) const;
    // The position in the markup just past index i of text.
    qsizetype SourceEnd(qsizetype i) const;
};

struct ParsedSpeech {
    QList<SpeechItem> items;
    // The state left by top-level settings (kept across texts when markup
    // is persistent).
    SpeechState finalState;
};

// Finds the engine voice for the attributes of a voice element
// ("Name=English (America);Gender=Female"); empty when none matches.
using VoiceResolver = std::function<QString(const QString &required, const QString &optional)>;

// Thrown for markup that is not well formed.
struct XmlSyntaxError {
    QString message;
    qsizetype position = 0;
};

// Parses markup (isXml) or takes plain text as one run.
ParsedSpeech ParseSpeech(const QString &text, bool isXml, const SpeechState &initial,
                         const VoiceResolver &resolveVoice);

// SAPI phone symbols ("h eh 1 l ow") as engine phonemes ("h'El@U").
QString SapiPhonesToEngine(const QString &sym);

} // namespace sapi5
