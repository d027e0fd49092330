#pragma once
// Blocking playback of 16-bit PCM on an output of the sound server, with the
// position actually heard. Used from one thread at a time, except interrupt(), which
// another thread calls to end the waits of a player the server no longer takes audio from.

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

namespace audio {

// The program's own output volume: low 16 bits left, high 16 bits right
// (0xFFFF each = full). Applies to everything the program plays.
void SetOutputVolume(uint32_t volume);
uint32_t OutputVolume();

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
    bool isOpen() const { return m_stream != nullptr; }
    // Blocks while the server's buffer is full (about 100 ms ahead); false when the output
    // failed or was interrupted.
    bool write(const int16_t *frames, size_t count);
    // Ends a wait in write, flush or drain (from any thread, while the player is open), and
    // every later one: the player is then only closed.
    void interrupt();
    // Frames heard so far (written minus what is still buffered).
    int64_t playedFrames();
    int64_t writtenFrames() const { return m_written; }
    // Drops what is buffered.
    void flush();
    // Waits until everything written was heard.
    void drain();

private:
    // Waits, with the loop locked, for an operation of the stream; unrefs it.
    void await(pa_operation *op);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    std::atomic<bool> m_interrupted{false};
    int m_rate = 22050;
    int m_channels = 1;
    int64_t m_written = 0;
    std::vector<int16_t> m_scaled;
};

} // namespace audio
