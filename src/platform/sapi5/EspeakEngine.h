#pragma once
// The speech engine of this platform, eSpeak NG: initialised once for the
// process, with one thread that synthesises every voice's texts in the order
// they were spoken.

#include "platform/sapi5/AudioSink.h"
#include "platform/sapi5/SapiXml.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace sapi5 {

struct EngineVoice {
    QByteArray identifier; // "gmw/en-US"
    QString name;          // "English (America)"
    QStringList languages; // language tags, most preferred first
    int gender = 0;        // 1 male, 2 female
    int age = 0;
};

struct SynthRequest {
    std::shared_ptr<StreamJob> job;
    ParsedSpeech speech;
    QByteArray baseVoice; // the voice's own engine voice
    int baseRate = 0;     // -10..10
    int baseVolume = 100; // 0..100
};

class EspeakEngine {
public:
    static EspeakEngine &instance();
    ~EspeakEngine();

    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }
    const QList<EngineVoice> &voices() const { return m_voices; }
    int sampleRate() const { return m_rate; }

    void submit(SynthRequest request);
    // The engine's words per minute for a rate step (kMinRate..kMaxRate, clamped).
    static int WordsPerMinute(int rate);
    // The engine's pitch value for a pitch step (kMinPitch..kMaxPitch, clamped).
    static int PitchValue(int pitch);

private:
    EspeakEngine();
    void run();
    void synthesize(SynthRequest &r);
    void applyParameters(const SynthRequest &r, const SpeechState &s);

    bool m_ok = false;
    QString m_error;
    int m_rate = 22050;
    QList<EngineVoice> m_voices;

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<SynthRequest> m_queue;
    bool m_stop = false;
    std::thread m_thread;

    // Engine settings last applied (engine thread only).
    QByteArray m_curVoice;
    int m_curRate = -1000, m_curPitch = -1000, m_curVolume = -1000;
};

} // namespace sapi5
