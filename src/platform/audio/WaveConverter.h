#pragma once
// Converts a PCM wave file to another rate, channel count and sample size,
// in blocks, with progress and cancel.

#include <QString>

#include <functional>

namespace audio {

struct WaveFileInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    qint64 frames = 0;
};

// False with *error when the file is no readable wave file.
bool ReadWaveFileInfo(const QString &path, WaveFileInfo *info, QString *error);

// progress(percent) returns false to cancel. Returns true when done; false
// with *error (empty when cancelled). A failed or cancelled conversion
// leaves no output file.
bool ConvertPcmWave(const QString &in, const QString &out, int bits, int channels, int rate,
                    const std::function<bool(int)> &progress, QString *error);

} // namespace audio
