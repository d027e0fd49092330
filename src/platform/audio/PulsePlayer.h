#pragma once
// Blocking playback of 16-bit PCM on an output of the sound server, with the
// position actually heard. Used from one thread at a time.

#include <QString>

#include <cstdint>

struct pa_simple;

namespace audio {

class PulsePlayer {
public:
    PulsePlayer() = default;
    ~PulsePlayer();
    PulsePlayer(const PulsePlayer &) = delete;
    PulsePlayer &operator=(const PulsePlayer &) = delete;

    // sinkName empty = the default output. On failure returns false with the
    // reason; *busy tells a busy device from other failures.
    bool open(const QString &sinkName, int sampleRate, int channels, QString *error, bool *busy = nullptr);
    void close();
    bool isOpen() const { return m_pa != nullptr; }
    // Blocks while the server's buffer is full (about 100 ms ahead).
    bool write(const int16_t *frames, size_t count);
    // Frames heard so far (written minus what is still buffered).
    int64_t playedFrames();
    int64_t writtenFrames() const { return m_written; }
    // Drops what is buffered.
    void flush();
    // Waits until everything written was heard.
    void drain();

private:
    pa_simple *m_pa = nullptr;
    int m_rate = 22050;
    int m_channels = 1;
    int64_t m_written = 0;
};

} // namespace audio
