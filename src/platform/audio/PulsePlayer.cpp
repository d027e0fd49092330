#include "platform/audio/PulsePlayer.h"

#include <pulse/error.h>
#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <atomic>

namespace audio {

namespace {
std::atomic<uint32_t> g_volume{0xFFFFFFFFu};
} // namespace

void SetOutputVolume(uint32_t volume) { g_volume = volume; }
uint32_t OutputVolume() { return g_volume.load(); }

PulsePlayer::~PulsePlayer() { close(); }

namespace {

void wakeLoop(void *loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0); }

} // namespace

bool PulsePlayer::open(const QString &sinkName, int sampleRate, int channels, QString *error, bool *busy)
{
    close();
    m_rate = sampleRate;
    m_channels = channels;
    m_written = 0;
    m_interrupted = false;
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_S16LE;
    sampleFormat.rate = static_cast<uint32_t>(sampleRate);
    sampleFormat.channels = static_cast<uint8_t>(channels);
    // A short buffer keeps pause, stop and the spoken-word position close to
    // what is heard.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(sampleRate * channels * 2 / 10);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    auto fail = [&](int err) {
        if (error)
            *error = QString::fromUtf8(pa_strerror(err));
        if (busy)
            *busy = err == PA_ERR_BUSY;
        if (m_loop)
            pa_threaded_mainloop_unlock(m_loop);
        close();
        return false;
    };
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return fail(PA_ERR_INTERNAL);
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Lectavox");
    pa_threaded_mainloop_lock(m_loop);
    if (!m_context)
        return fail(PA_ERR_INTERNAL);
    pa_context_set_state_callback(m_context, [](pa_context *, void *loop) { wakeLoop(loop); }, m_loop);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 || pa_threaded_mainloop_start(m_loop) < 0)
        return fail(pa_context_errno(m_context));
    for (pa_context_state_t st; (st = pa_context_get_state(m_context)) != PA_CONTEXT_READY;) {
        if (!PA_CONTEXT_IS_GOOD(st))
            return fail(pa_context_errno(m_context));
        pa_threaded_mainloop_wait(m_loop);
    }
    m_stream = pa_stream_new(m_context, "speech", &sampleFormat, nullptr);
    if (!m_stream)
        return fail(pa_context_errno(m_context));
    pa_stream_set_state_callback(m_stream, [](pa_stream *, void *loop) { wakeLoop(loop); }, m_loop);
    pa_stream_set_write_callback(m_stream, [](pa_stream *, size_t, void *loop) { wakeLoop(loop); }, m_loop);
    const QByteArray dev = sinkName.toUtf8();
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(m_stream, sinkName.isEmpty() ? nullptr : dev.constData(), &attr, flags, nullptr, nullptr) < 0)
        return fail(pa_context_errno(m_context));
    for (pa_stream_state_t st; (st = pa_stream_get_state(m_stream)) != PA_STREAM_READY;) {
        if (!PA_STREAM_IS_GOOD(st))
            return fail(pa_context_errno(m_context));
        pa_threaded_mainloop_wait(m_loop);
    }
    pa_threaded_mainloop_unlock(m_loop);
    return true;
}

void PulsePlayer::close()
{
    // With the loop's thread ended, nothing else uses the stream or the context.
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

void PulsePlayer::interrupt()
{
    m_interrupted = true;
    if (m_loop) {
        pa_threaded_mainloop_lock(m_loop);
        pa_threaded_mainloop_signal(m_loop, 0);
        pa_threaded_mainloop_unlock(m_loop);
    }
}

bool PulsePlayer::write(const int16_t *frames, size_t count)
{
    if (!m_stream || count == 0)
        return m_stream != nullptr;
    const uint32_t volume = g_volume.load();
    const uint32_t left = volume & 0xFFFF, right = volume >> 16;
    const int16_t *data = frames;
    if (left < 0xFF00 || right < 0xFF00) {
        // The program's volume scales its own output only.
        const size_t n = count * static_cast<size_t>(m_channels);
        m_scaled.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t g = (m_channels == 2 && (i & 1)) ? right : (m_channels == 2 ? left : (left + right) / 2);
            m_scaled[i] = static_cast<int16_t>(static_cast<int32_t>(frames[i]) * static_cast<int32_t>(std::min<uint32_t>(g, 0xFF00)) / 0xFF00);
        }
        data = m_scaled.data();
    }
    const auto *bytes = reinterpret_cast<const uint8_t *>(data);
    size_t left_ = count * static_cast<size_t>(m_channels) * 2;
    bool ok = true;
    pa_threaded_mainloop_lock(m_loop);
    // What the server asks for is written; while it asks for nothing, the wait can be interrupted.
    while (left_ > 0) {
        if (m_interrupted || !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream))) {
            ok = false;
            break;
        }
        const size_t room = pa_stream_writable_size(m_stream);
        if (room == static_cast<size_t>(-1)) {
            ok = false;
            break;
        }
        if (room == 0) {
            pa_threaded_mainloop_wait(m_loop);
            continue;
        }
        const size_t n = std::min(room, left_);
        if (pa_stream_write(m_stream, bytes, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            ok = false;
            break;
        }
        bytes += n;
        left_ -= n;
    }
    pa_threaded_mainloop_unlock(m_loop);
    if (ok)
        m_written += static_cast<int64_t>(count);
    return ok;
}

int64_t PulsePlayer::playedFrames()
{
    if (!m_stream)
        return m_written;
    pa_usec_t latency = 0;
    int negative = 0;
    pa_threaded_mainloop_lock(m_loop);
    const int rc = pa_stream_get_latency(m_stream, &latency, &negative);
    pa_threaded_mainloop_unlock(m_loop);
    if (rc < 0)
        return m_written;
    if (negative)
        latency = 0;
    const int64_t buffered = static_cast<int64_t>(latency) * m_rate / 1000000;
    return m_written > buffered ? m_written - buffered : 0;
}

void PulsePlayer::await(pa_operation *op)
{
    if (!op)
        return;
    while (!m_interrupted && pa_operation_get_state(op) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_loop);
    pa_operation_unref(op);
}

void PulsePlayer::flush()
{
    if (!m_stream)
        return;
    pa_threaded_mainloop_lock(m_loop);
    await(pa_stream_flush(m_stream, [](pa_stream *, int, void *loop) { wakeLoop(loop); }, m_loop));
    pa_threaded_mainloop_unlock(m_loop);
}

void PulsePlayer::drain()
{
    if (!m_stream)
        return;
    pa_threaded_mainloop_lock(m_loop);
    await(pa_stream_drain(m_stream, [](pa_stream *, int, void *loop) { wakeLoop(loop); }, m_loop));
    pa_threaded_mainloop_unlock(m_loop);
}

} // namespace audio
