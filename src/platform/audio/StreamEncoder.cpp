#include "platform/audio/StreamEncoder.h"

#include "platform/audio/Resampler.h"
#include "platform/lame/LameBinding.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include <sndfile.h>

namespace audio {

StreamEncoder::~StreamEncoder() = default;

bool StreamEncoder::s_parallel = true;

bool StreamEncoder::closeFile(int &fd)
{
    const int closing = fd;
    fd = -1;
    if (::fsync(closing) != 0) {
        const int err = errno;
        ::close(closing);
        return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(err)), err);
    }
    if (::close(closing) != 0)
        return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(errno)), errno);
    return true;
}

bool StreamEncoder::fail(const QString &message, int errorNumber)
{
    if (m_error.isEmpty()) {
        m_error = message;
        m_errno = errorNumber;
    }
    return false;
}

namespace {

// Writes all of `bytes` to `fd`; false with errno set (ENOSPC for a write that took nothing).
bool writeAll(int fd, const uint8_t *data, size_t bytes)
{
    while (bytes > 0) {
        const ssize_t n = ::write(fd, data, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

// MP3 through the encoder library's stream calls; the encoded bytes go straight to the file
// (or, with no path, into memory: see take()).
class Mp3Encoder final : public StreamEncoder {
public:
    bool open(const EncodeTarget &t, const QString &path)
    {
        if (!lame::Load())
            return fail(QStringLiteral("The MP3 encoder (libmp3lame) is not installed"));
        m_channels = t.channels;
        if (!path.isEmpty()) {
            m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (m_fd < 0)
                return fail(QStringLiteral("Cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                            errno);
        }
        lame::BE_CONFIG cfg;
        cfg.dwSampleRate = static_cast<uint32_t>(t.inputRate);
        cfg.dwReSampleRate = static_cast<uint32_t>(t.outRate);
        cfg.nMode = t.channels == 2 ? 0 : 3;
        cfg.dwBitrate = cfg.dwMaxBitrate = static_cast<uint32_t>(t.kbps);
        uint32_t samples = 0, bufferSize = 0;
        const uint32_t rc = lame::beInitStream(&cfg, &samples, &bufferSize, &m_stream);
        if (rc != 0)
            return fail(QStringLiteral("Error opening encoding stream %1").arg(rc));
        m_open = true;
        m_chunk = samples;
        m_out.resize(bufferSize);
        m_pending.reserve(samples);
        return true;
    }

    ~Mp3Encoder() override
    {
        if (m_open)
            lame::beCloseStream(m_stream);
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool write(const int16_t *frames, size_t count) override
    {
        if (!m_error.isEmpty())
            return false;
        size_t samples = count * static_cast<size_t>(m_channels);
        while (samples > 0) {
            const size_t take = std::min<size_t>(samples, m_chunk - m_pending.size());
            m_pending.insert(m_pending.end(), frames, frames + take);
            frames += take;
            samples -= take;
            if (m_pending.size() == m_chunk && !encodePending())
                return false;
        }
        return true;
    }

    bool finish() override
    {
        if (!m_error.isEmpty() || (!m_pending.empty() && !encodePending()))
            return false;
        uint32_t produced = 0;
        const uint32_t e = lame::beDeinitStream(m_stream, m_out.data(), &produced);
        if (e != 0)
            return fail(QStringLiteral("beExitStream failed %1").arg(e));
        if (!put(m_out.data(), produced))
            return false;
        if (m_fd < 0)
            return true;
        return closeFile(m_fd);
    }

private:
    bool encodePending()
    {
        uint32_t produced = 0;
        const uint32_t e = lame::beEncodeChunk(m_stream, static_cast<uint32_t>(m_pending.size()), m_pending.data(),
                                               m_out.data(), &produced);
        m_pending.clear();
        if (e != 0)
            return fail(QStringLiteral("beEncodeChunk failed %1").arg(e));
        return put(m_out.data(), produced);
    }

    bool put(const uint8_t *data, size_t bytes)
    {
        if (m_fd < 0) {
            m_memory.insert(m_memory.end(), data, data + bytes);
            return true;
        }
        if (!writeAll(m_fd, data, bytes))
            return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(errno)), errno);
        return true;
    }

public:
    // The bytes encoded into memory so far.
    std::vector<uint8_t> take() { return std::move(m_memory); }

private:
    std::vector<uint8_t> m_memory;

    int m_fd = -1;
    int m_channels = 1;
    lame::HBE_STREAM m_stream = 0;
    bool m_open = false;
    size_t m_chunk = 0;
    std::vector<int16_t> m_pending;
    std::vector<uint8_t> m_out;
};

// MP3 on several cores. The audio is cut into stretches at pauses, each stretch is encoded
// on its own by a worker, and the stretches' frames are written one after another: an MP3
// stream may be joined at any frame. A stretch's encoding decodes to its samples plus 1152
// (the encoder's delay and its last frame) when its length is a whole number of frames;
// so each cut lies where a stretch ends on a frame boundary and the next 1152 samples are
// silent, and those silent samples are left out. The joined file then decodes sample for
// sample in the same places as one encoding of the whole would.
class ParallelMp3Encoder final : public StreamEncoder {
public:
    ~ParallelMp3Encoder() override
    {
        stopWorkers();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool open(const EncodeTarget &t, const QString &path, int workers)
    {
        m_target = t;
        m_frameSize = t.outRate <= 24000 ? 576 : 1152;
        m_minStretch = static_cast<size_t>(t.inputRate) * (s_minSecondsForTest > 0 ? s_minSecondsForTest : 20);
        m_maxStretch = static_cast<size_t>(t.inputRate) * 300;
        Mp3Encoder probe; // the library is there and takes the target
        if (!probe.open(t, QString()))
            return fail(probe.error());
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return fail(QStringLiteral("Cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))), errno);
        for (int i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
        return true;
    }

    bool write(const int16_t *frames, size_t count) override
    {
        if (failed())
            return false;
        const size_t ch = static_cast<size_t>(m_target.channels);
        qsizetype i = static_cast<qsizetype>(m_stretch.size() / ch);
        m_stretch.insert(m_stretch.end(), frames, frames + count * ch);
        for (; i < static_cast<qsizetype>(m_stretch.size() / ch); ++i) {
            const int16_t *f = m_stretch.data() + static_cast<size_t>(i) * ch;
            bool silent = true;
            for (size_t c = 0; c < ch; ++c)
                silent = silent && std::abs(int(f[c])) < kSilence;
            m_run = silent ? m_run + 1 : 0;
            const size_t length = static_cast<size_t>(i) + 1;
            if (length < m_minStretch)
                continue;
            if (const size_t cut = pauseCut(length)) {
                // The kGap silent samples after the cut stand for the next stretch's encoder
                // delay and are left out; the rest begins the next stretch.
                split(cut, cut + kGap);
                i -= static_cast<qsizetype>(cut + kGap);
            } else if (length >= m_maxStretch) {
                split(length, length); // no pause for minutes: cut anyway (a short gap in the sound)
                i = -1;
            }
            if (failed())
                return false;
        }
        return true;
    }

    bool finish() override
    {
        if (!m_stretch.empty() || m_submitted == 0)
            submit();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_done.wait(lock, [this] { return m_written == m_submitted || !m_error.isEmpty(); });
        }
        stopWorkers();
        if (failed())
            return false;
        return closeFile(m_fd);
    }

    // For tests: shorter stretches (seconds), so that a short sound is cut several times.
    static int s_minSecondsForTest;

private:
    static constexpr int kSilence = 64;
    static constexpr size_t kGap = 1152; // samples the encoder adds at a join
    static constexpr size_t kGuard = 128;
    static constexpr size_t kMaxInFlight = 4;

    // The last frame boundary in the current pause that has kGap silent samples (and a
    // guard) after it and a guard before it, the silent run ending at `length`; 0 for none.
    size_t pauseCut(size_t length) const
    {
        if (m_run < kGap + 2 * kGuard + m_frameSize)
            return 0;
        const size_t cut = (length - kGap - kGuard) / m_frameSize * m_frameSize;
        return cut >= length - m_run + kGuard ? cut : 0;
    }

    // Sends the first `end` samples on as a stretch and keeps those from `next` on.
    void split(size_t end, size_t next)
    {
        const size_t ch = static_cast<size_t>(m_target.channels);
        std::vector<int16_t> rest(m_stretch.begin() + static_cast<long>(next * ch), m_stretch.end());
        m_stretch.resize(end * ch);
        submit();
        m_stretch = std::move(rest);
    }

    void submit()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_space.wait(lock, [this] { return m_jobs.size() + m_busy < kMaxInFlight || !m_error.isEmpty(); });
        if (!m_error.isEmpty())
            return;
        m_jobs.push_back({m_submitted++, std::move(m_stretch)});
        m_stretch.clear();
        m_ready.notify_one();
    }

    void work()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                ++m_busy;
            }
            Mp3Encoder encoder;
            std::vector<uint8_t> bytes;
            QString error;
            if (encoder.open(m_target, QString()) &&
                encoder.write(job.pcm.data(), job.pcm.size() / static_cast<size_t>(m_target.channels)) && encoder.finish())
                bytes = encoder.take();
            else
                error = encoder.error();
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_busy;
            if (!error.isEmpty())
                failLocked(error, 0);
            m_results[job.index] = std::move(bytes);
            // The stretches go to the file in order, by whichever worker finishes the next one.
            for (auto it = m_results.find(m_written); m_error.isEmpty() && it != m_results.end();
                 it = m_results.find(m_written)) {
                if (!writeAll(m_fd, it->second.data(), it->second.size()))
                    failLocked(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(errno)), errno);
                m_results.erase(it);
                ++m_written;
            }
            m_space.notify_all();
            m_done.notify_all();
        }
    }

    void failLocked(const QString &message, int errorNumber)
    {
        if (m_error.isEmpty()) {
            m_error = message;
            m_errno = errorNumber;
        }
        m_failed = true;
        m_space.notify_all();
        m_done.notify_all();
    }

    bool failed() const { return m_failed.load(); }

    void stopWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_ready.notify_all();
        }
        for (std::thread &t : m_workers)
            if (t.joinable())
                t.join();
        m_workers.clear();
    }

    struct Job {
        size_t index = 0;
        std::vector<int16_t> pcm;
    };
    EncodeTarget m_target;
    size_t m_frameSize = 576, m_minStretch = 0, m_maxStretch = 0;
    size_t m_run = 0;
    std::atomic<bool> m_failed{false};
    std::vector<int16_t> m_stretch;
    int m_fd = -1;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_ready, m_space, m_done;
    std::deque<Job> m_jobs;
    std::map<size_t, std::vector<uint8_t>> m_results;
    size_t m_submitted = 0, m_written = 0, m_busy = 0;
    bool m_stopping = false;
};

int ParallelMp3Encoder::s_minSecondsForTest = 0;

// WMA (version 2) in an ASF file through FFmpeg.
// The formats written through the encoder library: the codec, its container and the sample
// layout it takes.
struct LibraryCodec {
    const char *encoder, *muxer, *label;
    AVSampleFormat sampleFormat;
    bool lossy;           // has a bit rate
    bool silenceAtEnd;    // one frame of silence keeps the end from coming out short
};

const LibraryCodec *libraryCodec(EncodeTarget::Codec c)
{
    static const LibraryCodec wma{"wmav2", "asf", "WMA", AV_SAMPLE_FMT_FLTP, true, true};
    static const LibraryCodec opus{"libopus", "ogg", "Opus", AV_SAMPLE_FMT_S16, true, false};
    static const LibraryCodec vorbis{"libvorbis", "ogg", "Vorbis", AV_SAMPLE_FMT_FLTP, true, false};
    static const LibraryCodec flac{"flac", "flac", "FLAC", AV_SAMPLE_FMT_S16, false, false};
    static const LibraryCodec aac{"aac", "ipod", "AAC", AV_SAMPLE_FMT_FLTP, true, false};
    switch (c) {
    case EncodeTarget::Wma: return &wma;
    case EncodeTarget::Opus: return &opus;
    case EncodeTarget::Vorbis: return &vorbis;
    case EncodeTarget::Flac: return &flac;
    case EncodeTarget::Aac: return &aac;
    default: return nullptr;
    }
}

// WMA, Opus, Vorbis, FLAC and AAC through the encoder library, in their containers.
class LibraryEncoder final : public StreamEncoder {
public:
    bool open(const EncodeTarget &t, const QString &path)
    {
        // The library's own reports (encoder statistics) are not for the user.
        static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
        Q_UNUSED(quiet)
        m_codec = libraryCodec(t.codec);
        m_channels = t.channels;
        const QByteArray file = QFile::encodeName(path);
        const AVCodec *codec = m_codec ? avcodec_find_encoder_by_name(m_codec->encoder) : nullptr;
        if (!codec)
            return fail(QStringLiteral("The %1 encoder is not available").arg(QLatin1String(m_codec ? m_codec->label : "?")));
        if (avformat_alloc_output_context2(&m_fmt, nullptr, m_codec->muxer, file.constData()) < 0 || !m_fmt)
            return fail(QStringLiteral("Cannot make a %1 file").arg(QLatin1String(m_codec->label)));
        m_stream = avformat_new_stream(m_fmt, nullptr);
        m_ctx = avcodec_alloc_context3(codec);
        if (!m_stream || !m_ctx)
            return fail(QStringLiteral("Cannot make a %1 file").arg(QLatin1String(m_codec->label)));
        m_ctx->sample_fmt = m_codec->sampleFormat;
        m_ctx->sample_rate = t.inputRate;
        av_channel_layout_default(&m_ctx->ch_layout, t.channels);
        if (m_codec->lossy)
            m_ctx->bit_rate = static_cast<int64_t>(t.kbps) * 1000;
        // The library's AAC encoder cannot hold a low mono rate on speech with the bandwidth it
        // picks itself (on dense text "32 kbps" came out at 47, "48 kbps" at 61): a narrower
        // band for mono, 125 Hz per kbit/s (4 kHz at 32 kbps), keeps it near the rate asked for.
        // Stereo from a mono voice costs the second channel next to nothing and keeps its band.
        if (t.codec == EncodeTarget::Aac && t.channels == 1)
            m_ctx->cutoff = t.kbps * 125;
        m_ctx->time_base = AVRational{1, t.inputRate};
        if (m_fmt->oformat->flags & AVFMT_GLOBALHEADER)
            m_ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(m_ctx, codec, nullptr) < 0)
            return fail(QStringLiteral("The %1 encoder refused %2 Hz, %3 kbps").arg(QLatin1String(m_codec->label)).arg(t.inputRate).arg(t.kbps));
        avcodec_parameters_from_context(m_stream->codecpar, m_ctx);
        m_stream->time_base = m_ctx->time_base;
        if (avio_open(&m_fmt->pb, file.constData(), AVIO_FLAG_WRITE) < 0)
            return fail(QStringLiteral("Cannot create %1").arg(path), errno);
        // An audiobook says so in its brand (players file "M4B " files as books, "M4A " as music).
        AVDictionary *header = nullptr;
        if (qstrcmp(m_codec->muxer, "ipod") == 0)
            av_dict_set(&header, "brand", "M4B ", 0);
        const bool written = avformat_write_header(m_fmt, &header) >= 0;
        av_dict_free(&header);
        if (!written)
            return fail(QStringLiteral("Cannot write %1").arg(path));
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        // Encoders that take frames of any length get a frame of 1024 samples at a time.
        m_frameSize = m_ctx->frame_size > 0 ? static_cast<size_t>(m_ctx->frame_size) : 1024;
        m_frame->nb_samples = static_cast<int>(m_frameSize);
        m_frame->format = m_ctx->sample_fmt;
        av_channel_layout_copy(&m_frame->ch_layout, &m_ctx->ch_layout);
        m_frame->sample_rate = t.inputRate;
        if (av_frame_get_buffer(m_frame, 0) < 0)
            return fail(QStringLiteral("Out of memory"));
        return true;
    }

    ~LibraryEncoder() override
    {
        if (m_packet)
            av_packet_free(&m_packet);
        if (m_frame)
            av_frame_free(&m_frame);
        if (m_ctx)
            avcodec_free_context(&m_ctx);
        if (m_fmt) {
            if (m_fmt->pb)
                avio_closep(&m_fmt->pb);
            avformat_free_context(m_fmt);
        }
    }

    bool write(const int16_t *frames, size_t count) override
    {
        if (!m_error.isEmpty())
            return false;
        m_pending.insert(m_pending.end(), frames, frames + count * static_cast<size_t>(m_channels));
        return sendFrames(false);
    }

    bool finish() override
    {
        if (!m_error.isEmpty())
            return false;
        if (m_codec->silenceAtEnd)
            m_pending.resize(m_pending.size() + m_frameSize * static_cast<size_t>(m_channels), 0);
        const QString label = QLatin1String(m_codec->label);
        if (!sendFrames(true) || avcodec_send_frame(m_ctx, nullptr) < 0 || !drain())
            return fail(QStringLiteral("%1 encoding failed").arg(label));
        if (av_write_trailer(m_fmt) < 0)
            return fail(QStringLiteral("Cannot complete the %1 file").arg(label), ENOSPC);
        if (m_fmt->pb->error < 0)
            return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(-m_fmt->pb->error)),
                        -m_fmt->pb->error);
        if (avio_closep(&m_fmt->pb) < 0)
            return fail(QStringLiteral("Cannot complete the %1 file").arg(label), ENOSPC);
        return true;
    }

private:
    bool drain()
    {
        while (avcodec_receive_packet(m_ctx, m_packet) == 0) {
            av_packet_rescale_ts(m_packet, m_ctx->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            if (av_interleaved_write_frame(m_fmt, m_packet) < 0) {
                const int err = m_fmt->pb && m_fmt->pb->error < 0 ? -m_fmt->pb->error : ENOSPC;
                return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(err)), err);
            }
        }
        return true;
    }

    // Copies n frames from the pending interleaved samples into the frame, in the codec's
    // layout; the rest of the frame is silence.
    void fill(size_t from, size_t n)
    {
        const size_t ch = static_cast<size_t>(m_channels);
        const int16_t *src = m_pending.data() + from * ch;
        switch (m_codec->sampleFormat) {
        case AV_SAMPLE_FMT_S16: {
            auto *d = reinterpret_cast<int16_t *>(m_frame->data[0]);
            std::copy(src, src + n * ch, d);
            std::fill(d + n * ch, d + m_frameSize * ch, int16_t(0));
            break;
        }
        default: // planar float
            for (size_t c = 0; c < ch; ++c) {
                float *d = reinterpret_cast<float *>(m_frame->data[c]);
                for (size_t i = 0; i < n; ++i)
                    d[i] = src[i * ch + c] / 32768.0f;
                std::fill(d + n, d + m_frameSize, 0.0f);
            }
        }
    }

    bool sendFrames(bool all)
    {
        const size_t ch = static_cast<size_t>(m_channels);
        const size_t have = m_pending.size() / ch;
        size_t used = 0;
        while (have - used >= m_frameSize || (all && used < have)) {
            if (av_frame_make_writable(m_frame) < 0)
                return fail(QStringLiteral("Out of memory"));
            const size_t n = std::min(m_frameSize, have - used);
            fill(used, n);
            // The last frame is as long as what is left where the encoder takes that.
            const bool shortLast = m_ctx->codec->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME);
            m_frame->nb_samples = shortLast ? static_cast<int>(n) : static_cast<int>(m_frameSize);
            used += n;
            m_frame->pts = m_pts;
            m_pts += m_frame->nb_samples;
            if (avcodec_send_frame(m_ctx, m_frame) < 0)
                return fail(QStringLiteral("%1 encoding failed").arg(QLatin1String(m_codec->label)));
            if (!drain())
                return false;
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(used * ch));
        return true;
    }

    const LibraryCodec *m_codec = nullptr;
    int m_channels = 1;
    size_t m_frameSize = 1024;
    AVFormatContext *m_fmt = nullptr;
    AVStream *m_stream = nullptr;
    AVCodecContext *m_ctx = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    std::vector<int16_t> m_pending;
    int64_t m_pts = 0;
};

} // namespace

std::unique_ptr<StreamEncoder> StreamEncoder::Create(const EncodeTarget &target, const QString &path, QString *error)
{
    // MP3 at the rate it is written at goes on every core there is (a resampling encoder
    // would not keep the samples in place at the joins).
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    if (target.codec == EncodeTarget::Mp3 && target.inputRate == target.outRate && cores >= 2 && s_parallel) {
        auto e = std::make_unique<ParallelMp3Encoder>();
        if (!e->open(target, path, std::min(cores, 4))) {
            *error = e->error();
            return nullptr;
        }
        return e;
    }
    if (target.codec == EncodeTarget::Mp3) {
        auto e = std::make_unique<Mp3Encoder>();
        if (!e->open(target, path)) {
            *error = e->error();
            return nullptr;
        }
        return e;
    }
    auto e = std::make_unique<LibraryEncoder>();
    if (!e->open(target, path)) {
        *error = e->error();
        return nullptr;
    }
    return e;
}

bool EncodeWaveFile(const QString &wav, const EncodeTarget &target, const QString &out, const std::function<bool(int)> &progress,
                    QString *error)
{
    SF_INFO info{};
    SNDFILE *in = sf_open(QFile::encodeName(wav).constData(), SFM_READ, &info);
    if (!in) {
        *error = QStringLiteral("Cannot read %1: %2").arg(wav, QString::fromUtf8(sf_strerror(nullptr)));
        return false;
    }
    struct Closer {
        SNDFILE *f;
        ~Closer() { sf_close(f); }
    } closer{in};
    std::unique_ptr<StreamEncoder> encoder = StreamEncoder::Create(target, out, error);
    if (!encoder)
        return false;
    const int inCh = std::max(1, info.channels), outCh = target.channels;
    // Each channel converted on its own, then interleaved for the encoder.
    std::vector<std::unique_ptr<Resampler>> resamplers;
    if (info.samplerate != target.inputRate)
        for (int c = 0; c < outCh; ++c)
            resamplers.push_back(std::make_unique<Resampler>(info.samplerate, target.inputRate));
    std::vector<std::vector<int16_t>> converted(static_cast<size_t>(outCh));
    auto put = [&] {
        const size_t n = converted[0].size();
        std::vector<int16_t> frames(n * static_cast<size_t>(outCh));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < outCh; ++c)
                frames[i * static_cast<size_t>(outCh) + static_cast<size_t>(c)] = converted[static_cast<size_t>(c)][i];
        return encoder->write(frames.data(), n);
    };
    const sf_count_t block = 16384;
    std::vector<int16_t> buf(static_cast<size_t>(block * inCh)), plane;
    sf_count_t done = 0;
    bool ok = true, cancelled = false;
    while (ok) {
        const sf_count_t got = sf_readf_short(in, buf.data(), block);
        if (got <= 0)
            break;
        for (int c = 0; c < outCh; ++c) {
            // The same channel; a mono target takes the mean of the first and last; a wider
            // target repeats the first.
            plane.resize(static_cast<size_t>(got));
            for (sf_count_t i = 0; i < got; ++i) {
                const int16_t *frame = buf.data() + i * inCh;
                plane[static_cast<size_t>(i)] = inCh == outCh ? frame[c]
                                                : outCh == 1 ? static_cast<int16_t>((frame[0] + frame[inCh - 1]) / 2)
                                                             : frame[0];
            }
            if (!resamplers.empty())
                resamplers[static_cast<size_t>(c)]->process(plane.data(), plane.size(), converted[static_cast<size_t>(c)]);
            else
                converted[static_cast<size_t>(c)] = plane;
        }
        ok = put();
        done += got;
        if (ok && progress && !progress(info.frames > 0 ? static_cast<int>(done * 100 / info.frames) : 100))
            cancelled = true;
        if (cancelled)
            break;
    }
    // A wave that cannot be read to its end is no complete conversion.
    if (ok && !cancelled && sf_error(in) != SF_ERR_NO_ERROR) {
        encoder.reset();
        QFile::remove(out);
        *error = QStringLiteral("Cannot read %1: %2").arg(wav, QString::fromUtf8(sf_strerror(in)));
        return false;
    }
    if (ok && !cancelled && !resamplers.empty()) {
        for (int c = 0; c < outCh; ++c)
            resamplers[static_cast<size_t>(c)]->flush(converted[static_cast<size_t>(c)]);
        ok = put();
    }
    if (ok && !cancelled)
        ok = encoder->finish();
    if (!ok || cancelled) {
        *error = cancelled ? QString() : encoder->error().isEmpty() ? QStringLiteral("Encoding failed") : encoder->error();
        encoder.reset();
        QFile::remove(out);
        return false;
    }
    return true;
}

} // namespace audio

namespace audio {
void StreamEncoder::SetParallelStretchForTest(int seconds) { ParallelMp3Encoder::s_minSecondsForTest = seconds; }
} // namespace audio
