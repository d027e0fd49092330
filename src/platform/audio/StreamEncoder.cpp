#include "platform/audio/StreamEncoder.h"

#include "platform/lame/LameBinding.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace audio {

StreamEncoder::~StreamEncoder() = default;

bool StreamEncoder::fail(const QString &message, int errorNumber)
{
    if (m_error.isEmpty()) {
        m_error = message;
        m_errno = errorNumber;
    }
    return false;
}

namespace {

// MP3 through the encoder library's stream calls; the encoded bytes go straight to the file.
class Mp3Encoder final : public StreamEncoder {
public:
    bool open(const EncodeTarget &t, const QString &path)
    {
        if (!lame::Load())
            return fail(QStringLiteral("The MP3 encoder (libmp3lame) is not installed"));
        m_channels = t.channels;
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return fail(QStringLiteral("Cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))), errno);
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
        if (::fsync(m_fd) != 0)
            return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(errno)), errno);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(errno)), errno);
        return true;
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
        while (bytes > 0) {
            const ssize_t n = ::write(m_fd, data, bytes);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC)),
                            n < 0 ? errno : ENOSPC);
            data += n;
            bytes -= static_cast<size_t>(n);
        }
        return true;
    }

    int m_fd = -1;
    int m_channels = 1;
    lame::HBE_STREAM m_stream = 0;
    bool m_open = false;
    size_t m_chunk = 0;
    std::vector<int16_t> m_pending;
    std::vector<uint8_t> m_out;
};

// WMA (version 2) in an ASF file through FFmpeg.
class WmaEncoder final : public StreamEncoder {
public:
    bool open(const EncodeTarget &t, const QString &path)
    {
        m_channels = t.channels;
        const QByteArray file = QFile::encodeName(path);
        const AVCodec *codec = avcodec_find_encoder_by_name("wmav2");
        if (!codec)
            return fail(QStringLiteral("The WMA encoder is not available"));
        if (avformat_alloc_output_context2(&m_fmt, nullptr, "asf", file.constData()) < 0 || !m_fmt)
            return fail(QStringLiteral("Cannot make an ASF file"));
        m_stream = avformat_new_stream(m_fmt, nullptr);
        m_ctx = avcodec_alloc_context3(codec);
        if (!m_stream || !m_ctx)
            return fail(QStringLiteral("Cannot make an ASF file"));
        m_ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m_ctx->sample_rate = t.inputRate;
        av_channel_layout_default(&m_ctx->ch_layout, t.channels);
        m_ctx->bit_rate = static_cast<int64_t>(t.kbps) * 1000;
        m_ctx->time_base = AVRational{1, t.inputRate};
        if (m_fmt->oformat->flags & AVFMT_GLOBALHEADER)
            m_ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(m_ctx, codec, nullptr) < 0)
            return fail(QStringLiteral("The WMA encoder refused %1 Hz, %2 kbps").arg(t.inputRate).arg(t.kbps));
        avcodec_parameters_from_context(m_stream->codecpar, m_ctx);
        m_stream->time_base = m_ctx->time_base;
        if (avio_open(&m_fmt->pb, file.constData(), AVIO_FLAG_WRITE) < 0)
            return fail(QStringLiteral("Cannot create %1").arg(path), errno);
        if (avformat_write_header(m_fmt, nullptr) < 0)
            return fail(QStringLiteral("Cannot write %1").arg(path));
        m_frame = av_frame_alloc();
        m_packet = av_packet_alloc();
        m_frame->nb_samples = m_ctx->frame_size;
        m_frame->format = m_ctx->sample_fmt;
        av_channel_layout_copy(&m_frame->ch_layout, &m_ctx->ch_layout);
        m_frame->sample_rate = t.inputRate;
        if (av_frame_get_buffer(m_frame, 0) < 0)
            return fail(QStringLiteral("Out of memory"));
        m_planes.assign(static_cast<size_t>(t.channels), {});
        return true;
    }

    ~WmaEncoder() override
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
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < m_channels; ++c)
                m_planes[static_cast<size_t>(c)].push_back(frames[i * static_cast<size_t>(m_channels) + static_cast<size_t>(c)] /
                                                           32768.0f);
        return sendFrames(false);
    }

    bool finish() override
    {
        if (!m_error.isEmpty())
            return false;
        // One frame of silence keeps the end from coming out short.
        for (auto &plane : m_planes)
            plane.resize(plane.size() + static_cast<size_t>(m_ctx->frame_size), 0.0f);
        if (!sendFrames(true) || avcodec_send_frame(m_ctx, nullptr) < 0 || !drain())
            return fail(QStringLiteral("WMA encoding failed"));
        if (av_write_trailer(m_fmt) < 0)
            return fail(QStringLiteral("Cannot complete the WMA file"), ENOSPC);
        if (m_fmt->pb->error < 0)
            return fail(QStringLiteral("Write error: ") + QString::fromLocal8Bit(std::strerror(-m_fmt->pb->error)),
                        -m_fmt->pb->error);
        if (avio_closep(&m_fmt->pb) < 0)
            return fail(QStringLiteral("Cannot complete the WMA file"), ENOSPC);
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

    bool sendFrames(bool all)
    {
        const size_t fs = static_cast<size_t>(m_ctx->frame_size);
        size_t used = 0;
        const size_t have = m_planes[0].size();
        while (have - used >= fs || (all && used < have)) {
            if (av_frame_make_writable(m_frame) < 0)
                return fail(QStringLiteral("Out of memory"));
            const size_t n = std::min(fs, have - used);
            for (int c = 0; c < m_channels; ++c) {
                float *d = reinterpret_cast<float *>(m_frame->data[c]);
                const float *s = m_planes[static_cast<size_t>(c)].data() + used;
                std::copy(s, s + n, d);
                std::fill(d + n, d + fs, 0.0f);
            }
            used += n;
            m_frame->pts = m_pts;
            m_pts += static_cast<int64_t>(fs);
            if (avcodec_send_frame(m_ctx, m_frame) < 0)
                return fail(QStringLiteral("WMA encoding failed"));
            if (!drain())
                return false;
        }
        for (auto &plane : m_planes)
            plane.erase(plane.begin(), plane.begin() + static_cast<long>(used));
        return true;
    }

    int m_channels = 1;
    AVFormatContext *m_fmt = nullptr;
    AVStream *m_stream = nullptr;
    AVCodecContext *m_ctx = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    std::vector<std::vector<float>> m_planes;
    int64_t m_pts = 0;
};

} // namespace

std::unique_ptr<StreamEncoder> StreamEncoder::Create(const EncodeTarget &target, const QString &path, QString *error)
{
    if (target.codec == EncodeTarget::Mp3) {
        auto e = std::make_unique<Mp3Encoder>();
        if (!e->open(target, path)) {
            *error = e->error();
            return nullptr;
        }
        return e;
    }
    auto e = std::make_unique<WmaEncoder>();
    if (!e->open(target, path)) {
        *error = e->error();
        return nullptr;
    }
    return e;
}

} // namespace audio
