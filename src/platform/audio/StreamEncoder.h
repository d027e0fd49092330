#pragma once
// Compressed audio files written as the audio comes: 16-bit PCM in pieces goes into the
// encoder and out to the file at once, so that no wave file of the whole is needed.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace audio {

// What to make: the codec, the PCM that goes in (rate, channels) and the file's quality.
struct EncodeTarget {
    // Aac is written as an audiobook (M4B).
    enum Codec { Mp3, Wma, Opus, Vorbis, Flac, Aac };
    Codec codec = Mp3;
    int inputRate = 22050;
    int channels = 1;
    int kbps = 32; // unused for FLAC
    // MP3: the rate the file is written at (the encoder resamples to it); the others: the input's.
    int outRate = 22050;
};

class StreamEncoder {
public:
    virtual ~StreamEncoder();
    // Makes an encoder writing to `path` (created or truncated); null with `error` set when
    // the codec refuses the target or the file cannot be made.
    static std::unique_ptr<StreamEncoder> Create(const EncodeTarget &target, const QString &path, QString *error);

    // Encodes interleaved frames (channels as the target says); false once anything failed.
    virtual bool write(const int16_t *frames, size_t count) = 0;
    // Flushes the encoder and completes the file; false when that fails.
    virtual bool finish() = 0;

    const QString &error() const { return m_error; }

    // MP3 that is written at the rate it comes in is encoded on several cores, in stretches
    // cut at pauses (true by default). Tests compare both ways.
    static bool s_parallel;
    // For tests: the shortest stretch in seconds (0: the normal length).
    static void SetParallelStretchForTest(int seconds);
    // The system's error number of a failed write (ENOSPC for a full disk), else 0.
    int errorNumber() const { return m_errno; }

protected:
    bool fail(const QString &message, int errorNumber = 0);
    // Flushes `fd` to the disk and closes it (fd becomes -1); false with the error.
    bool closeFile(int &fd);
    QString m_error;
    int m_errno = 0;
};

// Encodes a PCM wave file (resampled to the target's input rate; for a target of fewer
// channels the mean of the first and last, for more the first repeated) into `out`. `progress` gets the percent done and answers false to
// stop. False with *error (empty only when stopped); no output is left then. A wave that
// cannot be read to its end fails.
bool EncodeWaveFile(const QString &wav, const EncodeTarget &target, const QString &out, const std::function<bool(int)> &progress,
                    QString *error);

} // namespace audio
