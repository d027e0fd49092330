#include "platform/sapi5/SpMMAudioOut.h"

#include "platform/audio/PulsePlayer.h"
#include "platform/audio/WaveOutDevices.h"
#include "platform/os/Exception.h"
#include "platform/sapi5/AudioSink.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sapi5 {

namespace {
constexpr int32_t kDeviceBusy = static_cast<int32_t>(0x80045013);   // the device is allocated
constexpr int32_t kDeviceMissing = static_cast<int32_t>(0x80045014); // no such device
} // namespace

class PlayerSink : public AudioSink {
public:
    ~PlayerSink() override { stop(); }

    // Audio comes at `rate` (the rate of the output's first opening; each voice run makes an
    // output of its own).
    bool open(const QString &sink, int rate, QString *error, bool *busy)
    {
        if (m_player.isOpen())
            return true;
        if (!m_player.open(sink, rate, 1, error, busy))
            return false;
        m_rate = rate;
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable()) {
            // A write the server does not take audio from ends too.
            m_player.interrupt();
            m_thread.join();
        }
        m_player.close();
    }

    void beginStream(StreamJob &job) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back({Chunk::Begin, job.stream, job.channel, {}, {}});
            if (job.leadMs > 0) {
                // Silence first: its words come after it, as the frames of their own pieces.
                std::vector<int16_t> quiet(size_t(m_rate) * size_t(job.leadMs) / 1000, 0);
                m_queuedFrames += static_cast<int64_t>(quiet.size());
                m_queue.push_back({Chunk::Audio, job.stream, job.channel, std::move(quiet), {}});
            }
        }
        m_cv.notify_all();
    }

    bool write(StreamJob &job, const int16_t *frames, size_t count, std::vector<PendingEvent> &events) override
    {
        Chunk c{Chunk::Audio, job.stream, job.channel, std::vector<int16_t>(frames, frames + count), events};
        // Hold the engine back while two seconds are waiting to be heard.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] {
            return m_stop || job.cancelled.load() || m_queuedFrames < 2 * int64_t(m_rate); // 2 s ahead at most
        });
        if (m_stop || job.cancelled.load())
            return !m_stop;
        m_queuedFrames += static_cast<int64_t>(count);
        m_queue.push_back(std::move(c));
        lock.unlock();
        m_cv.notify_all();
        return true;
    }

    void endStream(StreamJob &job) override { enqueue({Chunk::End, job.stream, job.channel, {}, {}}, job); }

    void purge(quint32 upTo) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (upTo > m_purgedUpTo)
                m_purgedUpTo = upTo;
            m_flushRequested = true;
        }
        m_cv.notify_all();
    }

    qint64 position() const override { return m_played.load() * 2; }

    // Wakes the player when a voice pauses or resumes.
    void wake() override { m_cv.notify_all(); }

private:
    struct Chunk {
        enum Kind { Begin, Audio, End };
        Kind kind;
        quint32 stream;
        std::shared_ptr<VoiceChannel> channel;
        std::vector<int16_t> frames;
        std::vector<PendingEvent> events;
    };
    struct Scheduled {
        int64_t frame;
        std::shared_ptr<VoiceChannel> channel;
        StreamEvent event;
    };

    void enqueue(Chunk c, StreamJob &)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(c));
        }
        m_cv.notify_all();
    }

    bool purged(quint32 stream)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return stream <= m_purgedUpTo;
    }

    void dispatch(int64_t played, bool all)
    {
        while (!m_scheduled.empty() && (all || m_scheduled.front().frame <= played)) {
            Scheduled s = std::move(m_scheduled.front());
            m_scheduled.pop_front();
            if (!purged(s.event.stream)) {
                s.event.streamPosition = std::max<int64_t>(0, s.frame) * 2;
                s.channel->post(s.event);
            }
        }
    }

    void handleFlush()
    {
        bool flush = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            flush = m_flushRequested;
            m_flushRequested = false;
        }
        if (flush) {
            m_player.flush();
            std::deque<Scheduled> keep;
            for (Scheduled &s : m_scheduled)
                if (!purged(s.event.stream))
                    keep.push_back(std::move(s));
            m_scheduled.swap(keep);
        }
    }

    void run()
    {
        for (;;) {
            Chunk c;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [this] { return m_stop || !m_queue.empty() || m_flushRequested; });
                if (m_stop)
                    return;
                if (m_queue.empty()) {
                    lock.unlock();
                    handleFlush();
                    continue;
                }
                c = std::move(m_queue.front());
                m_queue.pop_front();
                m_queuedFrames -= static_cast<int64_t>(c.frames.size());
            }
            m_cv.notify_all();
            handleFlush();
            if (purged(c.stream))
                continue;
            switch (c.kind) {
            case Chunk::Begin: {
                StreamEvent e;
                e.type = StreamEvent::StartStream;
                e.stream = c.stream;
                e.streamPosition = position();
                c.channel->post(e);
                break;
            }
            case Chunk::Audio:
                play(c);
                break;
            case Chunk::End: {
                m_player.drain();
                m_played = m_player.playedFrames();
                dispatch(0, true);
                if (purged(c.stream))
                    break;
                c.channel->markComplete(c.stream);
                StreamEvent e;
                e.type = StreamEvent::EndStream;
                e.stream = c.stream;
                e.streamPosition = position();
                c.channel->post(e);
                break;
            }
            }
        }
    }

    void play(Chunk &c)
    {
        const int64_t base = m_player.writtenFrames();
        for (const PendingEvent &p : c.events)
            m_scheduled.push_back({base + p.frame, c.channel, p.event});
        size_t done = 0;
        while (done < c.frames.size() || c.frames.empty()) {
            // A paused voice holds its audio.
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [&] {
                    return m_stop || m_flushRequested || !c.channel->paused() || c.stream <= m_purgedUpTo;
                });
                if (m_stop)
                    return;
            }
            handleFlush();
            if (purged(c.stream))
                return;
            if (c.frames.empty())
                break;
            const size_t n = std::min(size_t(m_rate / 50), c.frames.size() - done); // 20 ms
            if (!m_player.write(c.frames.data() + done, n))
                return;
            done += n;
            m_played = m_player.playedFrames();
            dispatch(m_played, false);
        }
        m_played = m_player.playedFrames();
        dispatch(m_played, false);
    }

    audio::PulsePlayer m_player;
    int m_rate = kEngineRate;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Chunk> m_queue;
    int64_t m_queuedFrames = 0;
    quint32 m_purgedUpTo = 0;
    bool m_flushRequested = false;
    bool m_stop = false;
    std::deque<Scheduled> m_scheduled;
    std::atomic<int64_t> m_played{0};
};

SpMMAudioOut::SpMMAudioOut() : m_sink(std::make_shared<PlayerSink>()) {}

SpMMAudioOut::~SpMMAudioOut()
{
    if (m_sink)
        m_sink->stop();
}

void SpMMAudioOut::SetDeviceId(int id) { m_deviceId = id; }

void SpMMAudioOut::Open()
{
    QString sinkName;
    if (m_deviceId >= 0) {
        const QList<audio::WaveOutDevice> devices = audio::waveOutDevices();
        if (m_deviceId >= devices.size())
            throw EOleSysError(QStringLiteral("The sound output %1 does not exist").arg(m_deviceId), kDeviceMissing);
        sinkName = devices[m_deviceId].sinkName;
    }
    QString error;
    bool busy = false;
    if (!m_sink->open(sinkName, m_engineRate, &error, &busy))
        throw EOleSysError(QStringLiteral("The sound output cannot be opened: %1").arg(error),
                           busy ? kDeviceBusy : kDeviceMissing);
}

qint64 SpMMAudioOut::Seek(qint64, int) { return m_sink->position(); }

std::shared_ptr<AudioSink> SpMMAudioOut::Sink() { return m_sink; }

} // namespace sapi5
