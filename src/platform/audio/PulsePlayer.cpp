#include "platform/audio/PulsePlayer.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>

namespace audio {

namespace {
std::atomic<uint32_t> g_volume{0xFFFFFFFFu};
} // namespace

void SetOutputVolume(uint32_t volume) { g_volume = volume; }
uint32_t OutputVolume() { return g_volume.load(); }

PulsePlayer::~PulsePlayer() { close(); }

bool PulsePlayer::open(const QString &sinkName, int sampleRate, int channels, QString *error, bool *busy)
{
    close();
    m_rate = sampleRate;
    m_channels = channels;
    m_written = 0;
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
    int err = 0;
    const QByteArray dev = sinkName.toUtf8();
    m_pa = pa_simple_new(nullptr, "Lectavox", PA_STREAM_PLAYBACK, sinkName.isEmpty() ? nullptr : dev.constData(),
                         "speech", &sampleFormat, nullptr, &attr, &err);
    if (!m_pa) {
        if (error)
            *error = QString::fromUtf8(pa_strerror(err));
        if (busy)
            *busy = err == PA_ERR_BUSY;
        return false;
    }
    return true;
}

void PulsePlayer::close()
{
    if (m_pa) {
        pa_simple_free(m_pa);
        m_pa = nullptr;
    }
}

bool PulsePlayer::write(const int16_t *frames, size_t count)
{
    if (!m_pa || count == 0)
        return m_pa != nullptr;
    int err = 0;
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
    if (pa_simple_write(m_pa, data, count * static_cast<size_t>(m_channels) * 2, &err) < 0)
        return false;
    m_written += static_cast<int64_t>(count);
    return true;
}

int64_t PulsePlayer::playedFrames()
{
    if (!m_pa)
        return m_written;
    int err = 0;
    const pa_usec_t latency = pa_simple_get_latency(m_pa, &err);
    if (latency == static_cast<pa_usec_t>(-1))
        return m_written;
    const int64_t buffered = static_cast<int64_t>(latency) * m_rate / 1000000;
    return m_written > buffered ? m_written - buffered : 0;
}

void PulsePlayer::flush()
{
    if (m_pa) {
        int err = 0;
        pa_simple_flush(m_pa, &err);
    }
}

void PulsePlayer::drain()
{
    if (m_pa) {
        int err = 0;
        pa_simple_drain(m_pa, &err);
    }
}

} // namespace audio
