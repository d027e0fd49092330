#pragma once
// MP3 files from rendered wave files through the encoder library.

#include "util/CommonConstants.h"

#include <QString>

#include <functional>

// A wave file this program cannot read (not RIFF/WAVE PCM with its data at byte 36).
LECTAVOX_DECLARE_EXCEPTION(EInvalidWaveFile, EQuillonException)

namespace LameUnit {

// Progress in percent; return false to cancel.
using Progress = std::function<bool(int percent)>;

bool IsLameLoaded();
void DebugLameVersion();

// The sample rate, channels and data size of a canonical PCM wave file;
// raises EInvalidWaveFile otherwise.
struct WaveInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    qint64 dataBytes = 0;
};
WaveInfo ReadWaveInfo(const QString &wavPath);

// Encodes wavPath into mp3Path (written beside it and renamed into place, so
// a failure leaves nothing behind). Raises EDiskFull before writing when the
// disk is too full, EInvalidWaveFile for bad input, EQuillonException with the
// encoder's message for other failures; returns false when cancelled.
bool LameRun(const QString &wavPath, const QString &mp3Path, int bitrateKbps, int sampleRate, int channels,
             const Progress &progress = {});

// The speak-to-file conversion: as LameRun, with the disk check first.
// Raises EDiskFull; other failures are logged and raised; false when cancelled.
bool ConvertWavToMp3(const QString &wavPath, const QString &mp3Path, int bitrateKbps, int sampleRate, int channels,
                     const Progress &progress = {});

} // namespace LameUnit
