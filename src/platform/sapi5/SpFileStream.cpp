#include "platform/sapi5/SpFileStream.h"

#include "platform/audio/Resampler.h"
#include "platform/audio/StreamEncoder.h"
#include "platform/audio/WaveFileWriter.h"
#include "platform/os/Exception.h"
#include "platform/sapi5/AudioSink.h"

#include <QElapsedTimer>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sapi5 {

namespace {
// Results of the runtime's stream calls.
constexpr int32_t kStgMediumFull = static_cast<int32_t>(0x80030070);
constexpr int32_t kStgCantSave = static_cast<int32_t>(0x80030103);
constexpr int32_t kEFail = static_cast<int32_t>(0x80004005);
} // namespace

// What a file stream writes to: a wave file, or an encoder. Positions are bytes of the
// stream's wave format in both cases, so that word events keep their meaning.
class OutputSink : public AudioSink {
public:
    virtual bool failed() = 0;
    virtual int errorNumber() = 0;
    virtual QString errorText() = 0;
    virtual bool close(QString *error) = 0;
    virtual void setLimit(quint64 bytes) = 0;
    virtual bool encoded() const = 0;

    void beginStream(StreamJob &job) override
    {
        StreamEvent e;
        e.type = StreamEvent::StartStream;
        e.stream = job.stream;
        e.streamPosition = position();
        job.channel->post(e);
    }

    void endStream(StreamJob &job) override
    {
        {
            std::lock_guard<std::mutex> lock(m_batchMutex);
            job.channel->post(m_batch);
            m_batch.clear();
        }
        StreamEvent e;
        e.type = StreamEvent::EndStream;
        e.stream = job.stream;
        e.streamPosition = position();
        job.channel->markComplete(job.stream);
        job.channel->post(e);
    }

protected:
    // Events are reported as the audio is written, handed over in small batches: a file
    // renders far faster than real time.
    void report(StreamJob &job, uint64_t before, uint64_t after, size_t count, std::vector<PendingEvent> &events)
    {
        std::lock_guard<std::mutex> lock(m_batchMutex);
        for (PendingEvent &p : events) {
            p.event.streamPosition =
                static_cast<qint64>(count == 0 ? after : before + (after - before) * static_cast<uint64_t>(p.frame) / count);
            m_batch.push_back(p.event);
        }
        if (!m_batch.empty() && (!m_batchClock.isValid() || m_batchClock.elapsed() >= 20)) {
            job.channel->post(m_batch);
            m_batch.clear();
            m_batchClock.start();
        }
    }

private:
    std::mutex m_batchMutex;
    std::vector<StreamEvent> m_batch;
    QElapsedTimer m_batchClock;
};

class FileSink : public OutputSink {
public:
    FileSink(const WaveFormat &format, int engineRate) : m_format(format)
    {
        if (format.samplesPerSec != engineRate)
            m_resampler = std::make_unique<audio::Resampler>(engineRate, format.samplesPerSec);
    }

    bool open(const QString &path, QString *error)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_writer.open(path, m_format.channels, m_format.samplesPerSec, m_format.bitsPerSample)) {
            *error = m_writer.error();
            return false;
        }
        m_open = true;
        return true;
    }

    bool write(StreamJob &job, const int16_t *frames, size_t count, std::vector<PendingEvent> &events) override
    {
        uint64_t before, after;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_open || m_writer.failed())
                return false;
            before = m_writer.dataBytes();
            if (count > 0 && !writeFramesLocked(frames, count))
                return false;
            after = m_writer.dataBytes();
        }
        report(job, before, after, count, events);
        return true;
    }

    qint64 position() const override { return static_cast<qint64>(m_written.load()); }

    bool failed() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writer.failed();
    }
    int errorNumber() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writer.errorNumber();
    }
    QString errorText() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writer.error();
    }
    bool encoded() const override { return false; }

    bool close(QString *error) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open)
            return true;
        if (m_resampler && !m_writer.failed()) {
            std::vector<int16_t> tail;
            m_resampler->flush(tail);
            if (!tail.empty())
                writeConvertedLocked(tail.data(), tail.size());
        }
        m_open = false;
        const bool ok = m_writer.close();
        if (!ok)
            *error = m_writer.error();
        return ok;
    }

    void setLimit(quint64 bytes) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_writer.setDataLimit(bytes);
    }

private:
    bool writeFramesLocked(const int16_t *frames, size_t count)
    {
        if (m_resampler) {
            m_resampler->process(frames, count, m_converted);
            return m_converted.empty() || writeConvertedLocked(m_converted.data(), m_converted.size());
        }
        return writeConvertedLocked(frames, count);
    }

    // Mono 16-bit frames at the file's rate, into the file's layout.
    bool writeConvertedLocked(const int16_t *frames, size_t count)
    {
        const bool stereo = m_format.channels == 2;
        bool ok;
        if (m_format.bitsPerSample == 8) {
            m_bytes.resize(count * (stereo ? 2 : 1));
            uint8_t *d = reinterpret_cast<uint8_t *>(m_bytes.data());
            for (size_t i = 0; i < count; ++i) {
                const uint8_t b = static_cast<uint8_t>((frames[i] >> 8) + 128);
                *d++ = b;
                if (stereo)
                    *d++ = b;
            }
            ok = m_writer.write(m_bytes.data(), m_bytes.size());
        } else if (stereo) {
            m_stereo.resize(count * 2);
            for (size_t i = 0; i < count; ++i)
                m_stereo[2 * i] = m_stereo[2 * i + 1] = frames[i];
            ok = m_writer.write(m_stereo.data(), m_stereo.size() * 2);
        } else {
            ok = m_writer.write(frames, count * 2);
        }
        m_written = m_writer.dataBytes();
        return ok;
    }

    WaveFormat m_format;
    std::mutex m_mutex;
    audio::WaveFileWriter m_writer;
    std::unique_ptr<audio::Resampler> m_resampler;
    std::vector<int16_t> m_converted, m_stereo;
    std::vector<char> m_bytes;
    std::atomic<uint64_t> m_written{0};
    bool m_open = false;
};

// The audio goes to an encoder on a thread of its own, through a bounded queue: rendering
// and encoding run at once, and memory stays flat however long the text. Positions count
// the bytes the stream's wave format would hold.
class EncoderSink : public OutputSink {
public:
    EncoderSink(const WaveFormat &format, const audio::EncodeTarget &target, int engineRate)
        : m_format(format), m_target(target), m_engineRate(engineRate)
    {
        if (target.inputRate != engineRate)
            m_resampler = std::make_unique<audio::Resampler>(engineRate, target.inputRate);
    }

    ~EncoderSink() override { stopThread(); }

    bool open(const QString &path, QString *error)
    {
        m_encoder = audio::StreamEncoder::Create(m_target, path, error);
        if (!m_encoder)
            return false;
        m_thread = std::thread([this] { encodeLoop(); });
        return true;
    }

    bool write(StreamJob &job, const int16_t *frames, size_t count, std::vector<PendingEvent> &events) override
    {
        // A stop can close the file while the engine still writes: one at a time.
        std::lock_guard<std::mutex> writing(m_writeMutex);
        if (m_failed.load() || m_closed)
            return false;
        const uint64_t before = static_cast<uint64_t>(position());
        if (count > 0) {
            std::vector<int16_t> chunk = convert(frames, count);
            if (!chunk.empty() && !push(std::move(chunk)))
                return false;
            m_engineFrames += count;
        }
        report(job, before, static_cast<uint64_t>(position()), count, events);
        return true;
    }

    qint64 position() const override
    {
        const uint64_t frames = m_engineFrames.load() * static_cast<uint64_t>(m_format.samplesPerSec) / uint64_t(m_engineRate);
        return static_cast<qint64>(frames * static_cast<uint64_t>(m_format.channels * m_format.bitsPerSample / 8));
    }

    bool failed() override { return m_failed.load(); }
    int errorNumber() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errno;
    }
    QString errorText() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_error;
    }
    bool encoded() const override { return true; }
    void setLimit(quint64) override {}

    bool close(QString *error) override
    {
        std::lock_guard<std::mutex> writing(m_writeMutex);
        if (m_closed)
            return !m_failed.load();
        if (m_resampler && !m_failed.load()) {
            std::vector<int16_t> tail;
            m_resampler->flush(tail);
            if (!tail.empty())
                push(widen(std::move(tail)));
        }
        stopThread();
        m_closed = true;
        if (!m_failed.load() && !m_encoder->finish())
            setFailed();
        if (m_failed.load())
            *error = errorText();
        return !m_failed.load();
    }

private:
    static constexpr size_t kMaxQueued = 64;

    std::vector<int16_t> convert(const int16_t *frames, size_t count)
    {
        if (!m_resampler)
            return widen(std::vector<int16_t>(frames, frames + count));
        std::vector<int16_t> converted;
        m_resampler->process(frames, count, converted);
        return widen(std::move(converted));
    }

    // Mono frames into the encoder's channels.
    std::vector<int16_t> widen(std::vector<int16_t> mono) const
    {
        if (m_target.channels != 2)
            return mono;
        std::vector<int16_t> stereo(mono.size() * 2);
        for (size_t i = 0; i < mono.size(); ++i)
            stereo[2 * i] = stereo[2 * i + 1] = mono[i];
        return stereo;
    }

    bool push(std::vector<int16_t> chunk)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_space.wait(lock, [this] { return m_queue.size() < kMaxQueued || m_failed.load(); });
        if (m_failed.load())
            return false;
        m_queue.push_back(std::move(chunk));
        m_ready.notify_one();
        return true;
    }

    void encodeLoop()
    {
        for (;;) {
            std::vector<int16_t> chunk;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
                if (m_queue.empty())
                    return;
                chunk = std::move(m_queue.front());
                m_queue.pop_front();
                m_space.notify_one();
            }
            if (!m_encoder->write(chunk.data(), chunk.size() / static_cast<size_t>(m_target.channels))) {
                setFailed();
                return;
            }
        }
    }

    void setFailed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_failed.load()) {
            m_error = m_encoder->error();
            m_errno = m_encoder->errorNumber();
        }
        m_failed = true;
        m_space.notify_all();
    }

    // Lets the encoder take what is queued, then ends its thread.
    void stopThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_ready.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

    WaveFormat m_format;
    audio::EncodeTarget m_target;
    int m_engineRate;
    std::unique_ptr<audio::Resampler> m_resampler;
    std::unique_ptr<audio::StreamEncoder> m_encoder;
    std::thread m_thread;
    std::mutex m_writeMutex; // write() against close()
    std::mutex m_mutex;      // the queue and the error
    std::condition_variable m_ready, m_space;
    std::deque<std::vector<int16_t>> m_queue;
    std::atomic<uint64_t> m_engineFrames{0};
    std::atomic<bool> m_failed{false};
    bool m_stopping = false;
    std::atomic<bool> m_closed{false};
    QString m_error;
    int m_errno = 0;
};

SpFileStream::SpFileStream() = default;

SpFileStream::~SpFileStream()
{
    if (m_sink) {
        QString ignored;
        m_sink->close(&ignored);
    }
}

void SpFileStream::SetFormatType(int type) { m_type = type; }

WaveFormat SpFileStream::Format() const { return IsPcmFormatType(m_type) ? FormatOfType(m_type) : WaveFormat{1, m_engineRate, 16}; }

void SpFileStream::Open(const QString &fileName, int mode, bool)
{
    if (mode != SSFMCreateForWrite && mode != SSFMCreate)
        throw EOleSysError(QStringLiteral("Only writing to a wave file is supported"), kEFail);
    if (m_sink) {
        QString ignored;
        m_sink->close(&ignored);
    }
    auto sink = std::make_shared<FileSink>(Format(), m_engineRate);
    QString error;
    if (!sink->open(fileName, &error))
        throw EOleSysError(QStringLiteral("Cannot create %1: %2").arg(fileName, error), kStgCantSave);
    m_sink = sink;
}

void SpFileStream::OpenEncoded(const QString &fileName, const audio::EncodeTarget &target)
{
    if (m_sink) {
        QString ignored;
        m_sink->close(&ignored);
    }
    auto sink = std::make_shared<EncoderSink>(Format(), target, m_engineRate);
    QString error;
    if (!sink->open(fileName, &error))
        throw EOleSysError(QStringLiteral("Cannot create %1: %2").arg(fileName, error), kStgCantSave);
    m_sink = sink;
}

bool SpFileStream::Encoded() const { return m_sink && m_sink->encoded(); }

void SpFileStream::Close()
{
    if (!m_sink)
        return;
    QString error;
    const bool ok = m_sink->close(&error);
    if (!ok)
        throw EOleSysError(QStringLiteral("%1 is incomplete: %2")
                               .arg(m_sink->encoded() ? QStringLiteral("The audio file") : QStringLiteral("The wave file"), error),
                           m_sink->errorNumber() == ENOSPC ? kStgMediumFull : kStgCantSave);
}

qint64 SpFileStream::Seek(qint64, int)
{
    if (!m_sink)
        return 0;
    if (m_sink->failed())
        throw EOleSysError(QStringLiteral("Writing the %1 failed: %2")
                               .arg(m_sink->encoded() ? QStringLiteral("audio file") : QStringLiteral("wave file"), m_sink->errorText()),
                           m_sink->errorNumber() == ENOSPC ? kStgMediumFull : kStgCantSave);
    return m_sink->position();
}

qint64 SpFileStream::BytesWritten() const { return m_sink ? m_sink->position() : 0; }

std::shared_ptr<AudioSink> SpFileStream::Sink() const { return m_sink; }

void SpFileStream::SetDataLimitForTest(quint64 bytes)
{
    if (m_sink)
        m_sink->setLimit(bytes);
}

} // namespace sapi5
