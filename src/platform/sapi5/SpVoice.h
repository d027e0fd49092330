#pragma once
// A voice of the speech runtime: speaks texts (plain or with speech markup)
// to a sound output or a wave file and reports its progress through events,
// delivered on the thread the voice lives on, in order.

#include "platform/sapi5/SapiXml.h"
#include "platform/sapi5/SpObjectToken.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace sapi5 {

class AudioSink;
class SpFileStream;
class SpMMAudioOut;
class VoiceChannel;
struct SpeechState;
struct StreamEvent;

// Speak flags.
enum SpeechVoiceSpeakFlags {
    SVSFDefault = 0,
    SVSFlagsAsync = 1,
    SVSFPurgeBeforeSpeak = 2,
    SVSFIsFilename = 4,
    SVSFIsXML = 8,
    SVSFIsNotXML = 16,
    SVSFPersistXML = 32,
};

// Event interests.
enum SpeechVoiceEvents {
    SVEStartInputStream = 2,
    SVEEndInputStream = 4,
    SVEBookmark = 16,
    SVEWordBoundary = 32,
    SVEAllEvents = 33790,
};

// Running states.
enum SpeechRunState { SRSEDone = 1, SRSEIsSpeaking = 2 };

// The markup could not be read.
constexpr int32_t SPERR_XML_BAD_SYNTAX = static_cast<int32_t>(0x80045042);

class SpVoice;

// Signalled when everything spoken so far has been output.
class SpWaitHandle {
public:
    SpWaitHandle() = default;
    SpWaitHandle(std::shared_ptr<VoiceChannel> channel, quint32 stream) : m_channel(std::move(channel)), m_stream(stream) {}
    // True when signalled within the time (0 = just test).
    bool Wait(int timeoutMs) const;

private:
    std::shared_ptr<VoiceChannel> m_channel;
    quint32 m_stream = 0;
};

class SpVoice : public QObject {
    Q_OBJECT
public:
    explicit SpVoice(QObject *parent = nullptr);
    ~SpVoice() override;

    // The voice token (null = the first installed voice).
    void SetVoice(const SpObjectTokenPtr &token);
    SpObjectTokenPtr Voice() const { return m_token; }
    // kMinRate..kMaxRate
    void SetRate(int rate);
    int Rate() const { return m_rate; }
    // 0..100
    void SetVolume(int volume);
    int Volume() const { return m_volume; }
    // The audio output token used when no output stream is set (null = the
    // default output).
    void SetAudioOutput(const SpObjectTokenPtr &token);
    SpObjectTokenPtr AudioOutput() const { return m_audioOutputToken; }
    // Where speech goes: a sound output or a wave file (not owned; the voice
    // keeps what it needs while speaking).
    void SetAudioOutputStream(SpMMAudioOut *out);
    void SetAudioOutputStream(SpFileStream *file);
    void SetAllowAudioOutputFormatChangesOnNextSet(bool allow) { m_allowFormatChanges = allow; }
    bool AllowAudioOutputFormatChangesOnNextSet() const { return m_allowFormatChanges; }
    void SetEventInterests(int interests) { m_interests = interests; }
    int EventInterests() const { return m_interests; }

    // Speaks a text; returns its stream number. Raises EOleSysError
    // (SPERR_XML_BAD_SYNTAX) for bad markup and when the output cannot be
    // opened. Without SVSFlagsAsync, returns once the text was output.
    quint32 Speak(const QString &text, int flags = SVSFDefault);
    // The next Speak to a sound output starts after `ms` of silence.
    void SetLeadingSilence(int ms) { m_leadMs = ms; }
    void Pause();
    void Resume();
    bool IsPaused() const { return m_paused; }
    // The number of the last stream spoken (0 before the first).
    quint32 LastStreamNumber() const { return m_streamCounter; }
    SpeechRunState RunningState() const { return m_pending.isEmpty() ? SRSEDone : SRSEIsSpeaking; }
    // Signalled once everything spoken so far has been output.
    SpWaitHandle SpeakCompleteEvent() const;
    bool WaitUntilDone(int timeoutMs) const { return SpeakCompleteEvent().Wait(timeoutMs); }

    // Events.
    std::function<void(quint32 stream, qint64 position)> OnStartStream;
    std::function<void(quint32 stream, qint64 position)> OnEndStream;
    std::function<void(quint32 stream, qint64 position, qsizetype charPos, qsizetype length)> OnWord;
    std::function<void(quint32 stream, qint64 position, const QString &bookmark, int id)> OnBookmark;

    // True when the engine of this platform is there.
    static bool EngineAvailable();

private:
    void deliver(const StreamEvent &e);
    void purge();
    std::shared_ptr<AudioSink> currentSink();
    QString resolveVoice(const QString &required, const QString &optional) const;

    SpObjectTokenPtr m_token;
    SpObjectTokenPtr m_audioOutputToken;
    int m_rate = 0;
    int m_volume = 100;
    int m_interests = SVEAllEvents;
    bool m_allowFormatChanges = false;
    bool m_paused = false;
    int m_leadMs = 0;
    std::shared_ptr<AudioSink> m_sink;
    std::unique_ptr<SpMMAudioOut> m_defaultOut;
    SpMMAudioOut *m_audioOut = nullptr;
    std::shared_ptr<VoiceChannel> m_channel;
    std::unique_ptr<SpeechState> m_persistent;
    quint32 m_streamCounter = 0;
    QSet<quint32> m_pending; // spoken, end not delivered yet
    QList<std::shared_ptr<struct StreamJob>> m_jobs;
};

} // namespace sapi5
