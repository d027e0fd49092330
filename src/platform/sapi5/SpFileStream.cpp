#include "platform/sapi5/SpFileStream.h"

#include "platform/audio/Resampler.h"
#include "platform/audio/WaveFileWriter.h"
#include "platform/os/Exception.h"
#include "platform/sapi5/AudioSink.h"

#include <QElapsedTimer>

#include <cerrno>
#include <mutex>

namespace sapi5 {

namespace {
// Results of the runtime's stream calls.
constexpr int32_t kStgMediumFull = static_cast<int32_t>(0x80030070);
constexpr int32_t kStgCantSave = static_cast<int32_t>(0x80030103);
constexpr int32_t kEFail = static_cast<int32_t>(0x80004005);
} // namespace

class FileSink : public AudioSink {
public:
    explicit FileSink(const WaveFormat &format) : m_format(format)
    {
        if (format.samplesPerSec != kEngineRate)
            m_resampler = std::make_unique<audio::Resampler>(kEngineRate, format.samplesPerSec);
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

    void beginStream(StreamJob &job) override
    {
        StreamEvent e;
        e.type = StreamEvent::StartStream;
        e.stream = job.stream;
        e.streamPosition = position();
        job.channel->post(e);
    }

    bool write(StreamJob &job, const int16_t *frames, size_t count, std::vector<PendingEvent> &events) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open || m_writer.failed())
            return false;
        const uint64_t before = m_writer.dataBytes();
        if (count > 0 && !writeFramesLocked(frames, count))
            return false;
        // Events are reported as the file is written, handed over in small
        // batches: a file renders far faster than real time.
        const uint64_t after = m_writer.dataBytes();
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
        return true;
    }

    void endStream(StreamJob &job) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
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

    qint64 position() const override { return static_cast<qint64>(m_written.load()); }

    bool failed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writer.failed();
    }
    int errorNumber()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writer.errorNumber();
    }
    QString errorText()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_writer.error();
    }

    bool close(QString *error)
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

    void setLimit(quint64 bytes)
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
    std::vector<StreamEvent> m_batch;
    QElapsedTimer m_batchClock;
    std::atomic<uint64_t> m_written{0};
    bool m_open = false;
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

WaveFormat SpFileStream::Format() const { return FormatOfType(m_type); }

void SpFileStream::Open(const QString &fileName, int mode, bool)
{
    if (mode != SSFMCreateForWrite && mode != SSFMCreate)
        throw EOleSysError(QStringLiteral("Only writing to a wave file is supported"), kEFail);
    if (m_sink) {
        QString ignored;
        m_sink->close(&ignored);
    }
    auto sink = std::make_shared<FileSink>(Format());
    QString error;
    if (!sink->open(fileName, &error))
        throw EOleSysError(QStringLiteral("Cannot create %1: %2").arg(fileName, error), kStgCantSave);
    m_sink = sink;
}

void SpFileStream::Close()
{
    if (!m_sink)
        return;
    QString error;
    const bool ok = m_sink->close(&error);
    if (!ok)
        throw EOleSysError(QStringLiteral("The wave file is incomplete: %1").arg(error), kStgMediumFull);
}

qint64 SpFileStream::Seek(qint64, int)
{
    if (!m_sink)
        return 0;
    if (m_sink->failed())
        throw EOleSysError(QStringLiteral("Writing the wave file failed: %1").arg(m_sink->errorText()),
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
