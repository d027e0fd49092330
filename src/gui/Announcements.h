#pragma once
// What the program tells screen-reader users of its own accord: a reading started, paused,
// resumed, stopped or finished, a new speed, a written file, a finished batch, an opened
// document, an error. Polite: news that comes up while the voice speaks waits for the pause
// at the end of the sentence being heard; errors are said at once. The user can turn it off.

#include <QObject>
#include <QStringList>

class Announcer;
class QTimer;

class Announcements : public QObject {
    Q_OBJECT
public:
    explicit Announcements(Announcer *out, QObject *parent = nullptr);

    void SetEnabled(bool on);

    // Said at once while the voice is silent, else in the pause after the sentence being heard.
    void Tell(const QString &text);
    // Said at once, over the voice if need be.
    void Alert(const QString &text);
    // Said now, ahead of the voice that is about to start or go on.
    void Lead(const QString &text);

    // A reading of `what` begins: `text` is said ahead of the voice, once for each thing read
    // until the reading ends (a restart at a new speed is no new reading). Returns how long the
    // voice should wait for it to be heard (0: nothing said).
    int ReadingStarted(const void *what, const QString &text);
    // About how long a screen reader takes to say `text` at its usual rate.
    static int SayingMs(const QString &text);
    static constexpr int kLongestLeadMs = 2500;
    // The reading stopped or came to its end.
    void ReadingEnded(const QString &text);

    // The voice speaks, or it is silent (paused, stopped, finished): news that waited is said then.
    void SetVoiceSpeaking(bool on);
    // A word is being heard; `lastOfSentence`: news that waits is said in the pause after it.
    void WordHeard(bool lastOfSentence);
    // Whether `word`, as the text has it (with its punctuation), ends its sentence; `after` is
    // what follows it (empty at the end of the text).
    static bool EndsSentence(QStringView word, QStringView after);

    QStringList Waiting() const { return m_waiting; }
    bool HasWaiting() const { return !m_waiting.isEmpty(); }
    // A sentence without an end holds news no longer than this.
    static constexpr int kLongestWaitMs = 8000;
    // From the start of a sentence's last word to the pause after it.
    static constexpr int kLastWordMs = 350;

private:
    void sayWaiting(int delayMs);

    Announcer *m_out;
    bool m_enabled = true;
    bool m_speaking = false;
    const void *m_reading = nullptr;
    QStringList m_waiting;
    QTimer *m_deadline;
};
