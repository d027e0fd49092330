#pragma once
// The engine component of the older speech interface: one mode (voice) of the engine opened
// with an audio destination (a sound output, a wave file, the caller, or a destination the
// caller makes), texts spoken into it in order, and the engine's notifications raised as
// events on the thread the component lives on.

#include "platform/os/Exception.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace sapi5 {
class AudioSink;
class SpFileStream;
class SpMMAudioOut;
class VoiceChannel;
struct StreamEvent;
struct StreamJob;
} // namespace sapi5

// An engine failure: the message, a line break and "OLE error" with the result code.
class ESpeechError : public EOleSysError {
public:
    // An empty text takes the component's own text for the code.
    ESpeechError(const QString &text, int32_t code);
    const char *ClassName() const override { return "ESpeechError"; }
    static QString TextOf(int32_t code);
};

// A property or method used in the wrong state of the component.
LECTAVOX_DECLARE_EXCEPTION(ETTSComponentError, Exception)

enum TOutputDest { odAudioDevice, odFile, odDirect, odOther };
enum TCharacterSet { csText, csIPAPhonetic, csEnginePhonetic };
enum TControlTags { ctNone, ctTagged };

class TTTS : public QObject {
    Q_OBJECT
public:
    explicit TTTS(QObject *owner = nullptr);
    ~TTTS() override;

    // ---- properties; all but Active can be set only while inactive -------------------
    QString ModeName() const { return m_modeName; }
    // Raises ESpeechError when no mode has the name.
    void SetModeName(const QString &name);
    int AudioDeviceID() const { return m_deviceId; }
    // -1 = the default output.
    void SetAudioDeviceID(int id);
    TOutputDest OutputDest() const { return m_dest; }
    // A file destination: the milliseconds of audio written to it so far; -1 for others.
    qint64 FileMsWritten() const;
    void SetOutputDest(TOutputDest dest);
    QString OutputFile() const { return m_outputFile; }
    void SetOutputFile(const QString &file);
    TCharacterSet CharacterSet() const { return m_charset; }
    void SetCharacterSet(TCharacterSet set);
    TControlTags ControlTags() const { return m_tags; }
    void SetControlTags(TControlTags tags);
    bool Active() const { return m_active; }
    // Opens the mode with its destination, or closes both (a file is completed first).
    void SetActive(bool active);

    // ---- methods; only while active ------------------------------------------------------
    // Queues a text (16-bit); it is spoken after those before it.
    void Speak(const QString &text);
    int Pitch() const;
    void SetPitch(int hz);
    int MinPitch();
    int MaxPitch();
    int Speed() const;
    void SetSpeed(int wordsPerMinute);
    int MinSpeed();
    int MaxSpeed();
    int LeftVolume() const;
    int RightVolume() const;
    void SetLeftVolume(int volume);
    void SetRightVolume(int volume);
    int MinVolume();
    int MaxVolume();
    void AudioPause();
    void AudioResume();
    // Drops every text not yet heard or written; no stop is reported for them.
    void AudioReset();
    // A file destination: the speed it is written at, as a multiple of real time × 256
    // (0 = as fast as the engine goes).
    int RealTime() const;
    void SetRealTime(int factor);

    // Blocks until everything spoken so far has been output; false when the time ran out.
    bool WaitUntilDone(int timeoutMs);
    // Raises ESpeechError when writing the file destination failed.
    void CheckOutput() const;

    // The rate of the active mode's audio (16-bit mono).
    int SampleRate() const { return m_rate; }
    // True from a Speak until the stop of everything spoken.
    bool Speaking() const { return !m_pending.isEmpty(); }

    // ---- events (time stamps: milliseconds of audio output before the event) ---------------
    std::function<void(TTTS *, qint64 time)> OnAudioStart;
    std::function<void(TTTS *, qint64 time)> OnAudioStop;
    std::function<void(TTTS *, qint64 time, int byteOffset)> OnWordPosition;
    std::function<void(TTTS *)> OnTextDataStarted;
    std::function<void(TTTS *)> OnTextDataDone;
    // odOther: must assign the destination.
    std::function<void(TTTS *, std::shared_ptr<sapi5::AudioSink> &dest)> OnMakeOtherDest;
    // odDirect: the audio, on the engine's thread (dropped when not set); false stops the text.
    std::function<bool(const int16_t *samples, size_t count)> OnDirectAudio;

private:
    struct Job;
    void requireInactive(const char *property) const;
    void requireActive(const char *method) const;
    void open();
    void close();
    void deliver(const sapi5::StreamEvent &e);
    void run();
    void speakJob(Job &job);
    qint64 timeOf(qint64 bytes) const;
    // Reads a range by setting the extreme and reading back, then restores the value.
    int probe(int &value, int extreme, int lo, int hi);

    QString m_modeName;
    int m_deviceId = -1;
    TOutputDest m_dest = odAudioDevice;
    QString m_outputFile;
    TCharacterSet m_charset = csText;
    TControlTags m_tags = ctTagged;
    bool m_active = false;
    int m_rate = 16000;
    int m_pitch = 100, m_speed = 175, m_left = 0xFFFF, m_right = 0xFFFF;
    int m_realTime = 0;

    std::unique_ptr<sapi5::SpMMAudioOut> m_audioOut;
    std::unique_ptr<sapi5::SpFileStream> m_file;
    std::shared_ptr<sapi5::AudioSink> m_sink;
    std::shared_ptr<sapi5::VoiceChannel> m_channel;
    quint32 m_streamCounter = 0;
    QSet<quint32> m_pending; // spoken, stop not reported yet
    bool m_audioOn = false;  // a start was reported and no stop since

    // The engine's thread and its queue.
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_running;
    bool m_stop = false;
};
