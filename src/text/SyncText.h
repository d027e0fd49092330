#pragma once
// Synchronized text beside an audio file: SubRip and WebVTT with a cue per sentence
// (WebVTT also with a time stamp before each word), and enhanced LRC with a time for every
// word. The times are those of the words as the file run wrote them.

#include "platform/audio/Chapters.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace synctext {

enum Kind { None = 0, SubRip = 1, WebVtt = 2, Lrc = 3, KindCount = 4 };

// The kind of a command-line name, "none", "srt", "vtt" or "lrc" (any case); -1 for others.
int FromName(const QString &name);
// ".srt", ".vtt", ".lrc"; empty for None.
QString Extension(int kind);
// What the lists show, in the user's language.
QString Label(int kind);
QStringList Labels();
// The file beside `audioFile`: its name with the kind's extension in place of its own.
QString PathBeside(const QString &audioFile, int kind);

// A word of the text: where it is (in characters) and when it is heard (seconds from the
// start of the audio file). `length` is -1 when the engine did not tell it.
struct WordTime {
    int position = 0;
    int length = -1;
    double seconds = 0;
};

struct Cue {
    double start = 0, end = 0;
    int from = 0, to = 0;   // the sentence in the text
    QList<WordTime> words;  // its words in order: as heard, and between them those the engine did not tell
};

// One cue per sentence that has a word heard in it. A sentence ends after ".", "!", "?"
// (and closing quotes or brackets) before a blank, and at a blank line. A cue lasts until
// the next one starts; the last one until `totalSeconds`. Every word of a cue has a time:
// a word the engine did not report gets one between its neighbours'.
QList<Cue> Cues(const QString &text, QList<WordTime> words, double totalSeconds);

// The file's text for `kind` (not None).
QString Render(int kind, const QString &text, const QList<Cue> &cues, const QString &title);

// The words of one or more texts spoken into one audio file, one text after the other.
class Recorder {
public:
    // A text that follows in the file: later words are positions in it. `seconds` is where
    // its audio starts (a chapter of an audiobook).
    void BeginText(const QString &title, double seconds);
    // More of the current text (a stream run hands it over in pieces).
    void AppendText(const QString &text);
    void AddWord(int position, int length, double seconds);
    bool IsEmpty() const { return m_words.isEmpty(); }
    const QString &Text() const { return m_text; }
    const QList<WordTime> &Words() const { return m_words; }
    // The texts' titles and start times.
    using Chapter = audio::Chapter;
    const QList<Chapter> &Chapters() const { return m_chapters; }
    // Writes the kind's file beside `audioFile`, ending the last cue at the file's length and
    // moving the words by the silence a decoder puts first (audio::LeadInSeconds); false with
    // *error when it cannot be written (the audio file is kept).
    bool Write(const QString &audioFile, int kind, QString *error) const;

private:
    QString m_text;
    int m_offset = 0; // where the current text starts in m_text
    QList<WordTime> m_words;
    QList<Chapter> m_chapters;
};

} // namespace synctext
