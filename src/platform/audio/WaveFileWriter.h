#pragma once
// Writes a PCM WAV file with the canonical 44-byte header. The header is
// brought up to date when the file is closed (and after a failure), so the
// file is valid up to the data written. RIFF sizes are 32-bit: a file stops
// with an error before its data would pass 4 GiB.

#include <QString>

#include <cstdint>

namespace audio {

class WaveFileWriter {
public:
    WaveFileWriter() = default;
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter &) = delete;
    WaveFileWriter &operator=(const WaveFileWriter &) = delete;

    // Creates (or truncates) the file. False with error() on failure.
    bool open(const QString &path, int channels, int sampleRate, int bitsPerSample);
    // Appends PCM data; false (and nothing more is written) on failure.
    bool write(const void *data, size_t bytes);
    // Writes the final header and closes; false when that fails.
    bool close();
    bool isOpen() const { return m_fd >= 0; }
    bool failed() const { return m_failed; }
    uint64_t dataBytes() const { return m_dataBytes; }
    const QString &error() const { return m_error; }
    int errorNumber() const { return m_errno; }

    // The largest data size a RIFF file can describe.
    static constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;
    // For tests: the data limit (defaults to kMaxDataBytes).
    void setDataLimit(uint64_t bytes) { m_limit = bytes; }

private:
    bool writeHeader();
    void setFailed(int err, const QString &message);

    int m_fd = -1;
    int m_channels = 1, m_rate = 22050, m_bits = 16;
    uint64_t m_dataBytes = 0;
    uint64_t m_limit = kMaxDataBytes;
    bool m_failed = false;
    int m_errno = 0;
    QString m_error;
};

} // namespace audio
