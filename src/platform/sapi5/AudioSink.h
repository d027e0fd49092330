#pragma once
// Where a voice's audio goes (a wave file or a sound output), and the
// channel through which the engine thread reports a voice's events back to
// the thread the voice lives on.

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sapi5 {

struct StreamEvent {
    // TextDone: the engine has taken all of the stream's text (its audio may still be playing).
    enum Type { StartStream, EndStream, Word, Bookmark, TextDone };
    Type type = Word;
    quint32 stream = 0;
    qint64 streamPosition = 0; // bytes of audio output before the event
    qsizetype charPosition = 0; // Word: in the text handed to Speak
    qsizetype length = 0;       // Word
    QString bookmark;           // Bookmark
};

// An event waiting for its audio: frame = engine frames from the start of
// the piece written with it.
struct PendingEvent {
    int64_t frame = 0;
    StreamEvent event;
};

class VoiceChannel {
public:
    VoiceChannel(QObject *receiver, std::function<void(const StreamEvent &)> deliver);

    // Any thread: hands the event to the voice's thread (dropped once the
    // voice is gone).
    void post(const StreamEvent &e);
    // Several events in one hand-over, in order.
    void post(const std::vector<StreamEvent> &events);
    void detach();

    void setPaused(bool paused);
    bool paused() const { return m_paused.load(); }
    // Blocks the calling (engine) thread while paused, unless cancelled.
    void waitWhilePaused(const std::atomic<bool> &cancelled);

    // Streams up to this number have been output completely.
    void markComplete(quint32 stream);
    bool waitComplete(quint32 stream, int timeoutMs);
    quint32 completedUpTo() const { return m_completed.load(); }
    // Everything up to this number was purged.
    void purge(quint32 upTo);
    quint32 purgedUpTo() const { return m_purged.load(); }
    void wakeAll();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    QPointer<QObject> m_receiver;
    std::function<void(const StreamEvent &)> m_deliver;
    std::atomic<bool> m_paused{false};
    std::atomic<quint32> m_completed{0};
    std::atomic<quint32> m_purged{0};
};

// One Speak call on its way through the engine.
struct StreamJob;

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Engine thread. Audio is 16-bit mono at the engine rate; events lie at
    // frames within (or at the end of) the piece.
    virtual void beginStream(StreamJob &job) = 0;
    virtual bool write(StreamJob &job, const int16_t *frames, size_t count, std::vector<PendingEvent> &events) = 0;
    // After the last piece; the sink reports the end once the audio is out.
    virtual void endStream(StreamJob &job) = 0;
    // Any thread: drop what is queued for streams up to upTo.
    virtual void purge(quint32 upTo) { (void)upTo; }
    // Any thread: a voice paused or resumed.
    virtual void wake() {}
    // Bytes output so far (played, or written to the file).
    virtual qint64 position() const = 0;
};

struct StreamJob {
    quint32 stream = 0;
    std::shared_ptr<VoiceChannel> channel;
    std::shared_ptr<AudioSink> sink;
    std::atomic<bool> cancelled{false};
    int leadMs = 0; // silence a sound output plays before the stream (a file gets none)
};

} // namespace sapi5
