#include "platform/wma/WmaEncoder.h"

#include "platform/os/Exception.h"
#include "platform/os/OsServices.h"
#include "platform/os/WorkFiles.h"
#include "platform/audio/Resampler.h"
#include "platform/os/PlatformLog.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace wma {

namespace {
const int kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
}

int RateOfIndex(int index) { return index >= 0 && index < 7 ? kRates[index] : -1; }

int IndexOfRate(int rate)
{
    for (int i = 0; i < 7; ++i)
        if (kRates[i] == rate)
            return i;
    return -1;
}

WMAEncoderX::WMAEncoderX(QObject *parent) : QObject(parent) {}

WMAEncoderX::~WMAEncoderX() { Stop(true); }

bool WMAEncoderX::ValidateSettings(int sampleRateIndex, int bitRate, bool stereo) const
{
    // The qualities the program offers: 6 to 192 kbit/s at the seven rates.
    Q_UNUSED(stereo);
    return RateOfIndex(sampleRateIndex) > 0 && bitRate >= 6 && bitRate <= 192;
}

void WMAEncoderX::post(int percent, int status)
{
    QPointer<WMAEncoderX> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, percent, status] {
            if (self && self->OnEncodingStatus)
                self->OnEncodingStatus(percent, status);
        },
        Qt::QueuedConnection);
}

int WMAEncoderX::EncodeFile(const QString &wavPath, const QString &wmaPath)
{
    Stop(true);
    const int rate = RateOfIndex(SampleRate);
    int kbps = BitRate;
    if (kbps < kMinCodecBitRate) {
        os::log(QStringLiteral("WMA: %1 kbps is below what the codec takes; encoding at %2 kbps")
                    .arg(kbps)
                    .arg(kMinCodecBitRate));
        kbps = kMinCodecBitRate;
    }
    m_stop = false;
    m_running = true;
    m_error.clear();
    m_thread = std::thread([this, wavPath, wmaPath, rate, kbps] { run(wavPath, wmaPath, rate, kbps, EncodeStereo ? 2 : 1); });
    return 0;
}

void WMAEncoderX::Stop(bool)
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
}

void WMAEncoderX::run(QString in, QString out, int rate, int kbps, int channels)
{
    post(0, esStarted);
    // Written beside the target and renamed into place when complete.
    const QFileInfo target(out);
    QString workError;
    const QByteArray temp =
        QFile::encodeName(os::createWorkFile(target.absolutePath(), u'.' + target.fileName(), QString(), &workError));
    SF_INFO sf{};
    SNDFILE *src = nullptr;
    AVFormatContext *fmt = nullptr;
    AVCodecContext *ctx = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *pkt = nullptr;
    QString error;
    bool cancelled = false;
    auto fail = [&](const QString &why) {
        if (error.isEmpty())
            error = why;
    };
    do {
        if (temp.isEmpty()) {
            fail(workError);
            break;
        }
        src = sf_open(QFile::encodeName(in).constData(), SFM_READ, &sf);
        if (!src) {
            fail(QStringLiteral("Cannot read %1: %2").arg(in, QString::fromUtf8(sf_strerror(nullptr))));
            break;
        }
        const AVCodec *codec = avcodec_find_encoder_by_name("wmav2");
        if (!codec) {
            fail(QStringLiteral("The WMA encoder is not available"));
            break;
        }
        if (avformat_alloc_output_context2(&fmt, nullptr, "asf", temp.constData()) < 0 || !fmt) {
            fail(QStringLiteral("Cannot make an ASF file"));
            break;
        }
        AVStream *st = avformat_new_stream(fmt, nullptr);
        ctx = avcodec_alloc_context3(codec);
        ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
        ctx->sample_rate = rate;
        av_channel_layout_default(&ctx->ch_layout, channels);
        ctx->bit_rate = static_cast<int64_t>(kbps) * 1000;
        ctx->time_base = AVRational{1, rate};
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER)
            ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(ctx, codec, nullptr) < 0) {
            fail(QStringLiteral("The WMA encoder refused %1 Hz, %2 kbps").arg(rate).arg(kbps));
            break;
        }
        avcodec_parameters_from_context(st->codecpar, ctx);
        st->time_base = ctx->time_base;
        if (avio_open(&fmt->pb, temp.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(fmt, nullptr) < 0) {
            fail(QStringLiteral("Cannot write %1").arg(out));
            break;
        }
        frame = av_frame_alloc();
        pkt = av_packet_alloc();
        frame->nb_samples = ctx->frame_size;
        frame->format = ctx->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
        frame->sample_rate = rate;
        av_frame_get_buffer(frame, 0);

        std::vector<std::unique_ptr<audio::Resampler>> rs;
        if (sf.samplerate != rate)
            for (int c = 0; c < channels; ++c)
                rs.push_back(std::make_unique<audio::Resampler>(sf.samplerate, rate));
        std::vector<std::vector<float>> pending(static_cast<size_t>(channels));
        int64_t pts = 0;
        auto drain = [&]() -> bool {
            while (avcodec_receive_packet(ctx, pkt) == 0) {
                av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
                pkt->stream_index = st->index;
                if (av_interleaved_write_frame(fmt, pkt) < 0)
                    return false;
            }
            return true;
        };
        auto sendFrames = [&](bool all) -> bool {
            const size_t fs = static_cast<size_t>(ctx->frame_size);
            while (pending[0].size() >= fs || (all && !pending[0].empty())) {
                av_frame_make_writable(frame);
                const size_t n = std::min(fs, pending[0].size());
                for (int c = 0; c < channels; ++c) {
                    float *d = reinterpret_cast<float *>(frame->data[c]);
                    std::copy(pending[c].begin(), pending[c].begin() + static_cast<long>(n), d);
                    std::fill(d + n, d + fs, 0.0f);
                    pending[c].erase(pending[c].begin(), pending[c].begin() + static_cast<long>(n));
                }
                frame->pts = pts;
                pts += static_cast<int64_t>(fs);
                if (avcodec_send_frame(ctx, frame) < 0 || !drain())
                    return false;
            }
            return true;
        };
        const int inCh = sf.channels;
        std::vector<int16_t> buf(static_cast<size_t>(4096 * inCh));
        std::vector<int16_t> plane, conv;
        sf_count_t done = 0;
        int lastPercent = -1;
        bool ok = true;
        while (ok) {
            if (m_stop.load()) {
                cancelled = true;
                break;
            }
            const sf_count_t got = sf_readf_short(src, buf.data(), 4096);
            if (got <= 0)
                break;
            for (int c = 0; c < channels; ++c) {
                plane.resize(static_cast<size_t>(got));
                for (sf_count_t i = 0; i < got; ++i) {
                    int v;
                    if (inCh == channels)
                        v = buf[static_cast<size_t>(i * inCh + c)];
                    else if (channels == 1)
                        v = (buf[static_cast<size_t>(i * inCh)] + buf[static_cast<size_t>(i * inCh + inCh - 1)]) / 2;
                    else
                        v = buf[static_cast<size_t>(i * inCh)];
                    plane[static_cast<size_t>(i)] = static_cast<int16_t>(v);
                }
                if (!rs.empty())
                    rs[c]->process(plane.data(), plane.size(), conv);
                else
                    conv = plane;
                for (int16_t s : conv)
                    pending[c].push_back(s / 32768.0f);
            }
            ok = sendFrames(false);
            done += got;
            const int percent = sf.frames > 0 ? static_cast<int>(done * 100 / sf.frames) : 100;
            if (percent != lastPercent) {
                lastPercent = percent;
                post(percent, esStarted);
            }
        }
        if (!ok) {
            fail(QStringLiteral("WMA encoding failed"));
            break;
        }
        if (cancelled)
            break;
        for (int c = 0; c < channels && !rs.empty(); ++c) {
            rs[c]->flush(conv);
            for (int16_t s : conv)
                pending[c].push_back(s / 32768.0f);
        }
        // One frame of silence keeps the end from coming out short.
        for (int c = 0; c < channels; ++c)
            pending[c].resize(pending[c].size() + static_cast<size_t>(ctx->frame_size), 0.0f);
        if (!sendFrames(true) || avcodec_send_frame(ctx, nullptr) < 0 || !drain()) {
            fail(QStringLiteral("WMA encoding failed"));
            break;
        }
        if (av_write_trailer(fmt) < 0)
            fail(QStringLiteral("Cannot complete %1").arg(out));
    } while (false);

    if (pkt)
        av_packet_free(&pkt);
    if (frame)
        av_frame_free(&frame);
    if (ctx)
        avcodec_free_context(&ctx);
    if (fmt) {
        if (fmt->pb)
            avio_closep(&fmt->pb);
        avformat_free_context(fmt);
    }
    if (src)
        sf_close(src);
    if (error.isEmpty() && !cancelled)
        os::setUserFileMode(QFile::decodeName(temp));
    if (error.isEmpty() && !cancelled &&
        std::rename(temp.constData(), QFile::encodeName(out).constData()) != 0)
        fail(QStringLiteral("Cannot write %1").arg(out));
    if ((!error.isEmpty() || cancelled) && !temp.isEmpty())
        ::unlink(temp.constData());
    m_error = error;
    m_running = false;
    post(100, cancelled ? esCanceled : (error.isEmpty() ? esComplete : esError));
}

void EncodeAndWait(const QString &wavPath, const QString &wmaPath, int kbps, int rate, bool stereo,
                   const std::function<void(int)> &progress, const std::function<bool()> &stop)
{
    WMAEncoderX control;
    control.BitRate = kbps;
    control.SampleRate = IndexOfRate(rate);
    control.EncodeStereo = stereo;
    if (!control.ValidateSettings(control.SampleRate, control.BitRate, control.EncodeStereo))
        throw Exception(QStringLiteral("Sample rate is invalid"));
    QEventLoop loop;
    int status = -1;
    control.OnEncodingStatus = [&](int percent, int s) {
        if (progress)
            progress(percent);
        static const char *const texts[] = {"WMA encoding started", "WMA encoding complete", "WMA encoding canceled",
                                            "WMA encoding error"};
        if (s >= 0 && s <= 3 && (s != esStarted || percent == 0))
            os::log(QString::fromLatin1(texts[s]));
        if (s == esStarted && stop && stop() && control.IsEncoding())
            control.Stop(false);
        if (s != esStarted) {
            status = s;
            loop.quit();
        }
    };
    if (stop && stop())
        throw Exception(QStringLiteral("WMA encoding canceled"));
    control.EncodeFile(wavPath, wmaPath);
    if (status < 0)
        loop.exec();
    if (status == esCanceled)
        throw Exception(QStringLiteral("WMA encoding canceled"));
    if (status == esError)
        throw Exception(QStringLiteral("WMA encoding error: ") + control.LastError());
}

} // namespace wma
