#pragma once
// The playing time of an audio file (WAV, MP3, WMA) as its headers tell it.

#include <QString>

namespace audio {
// Milliseconds; -1 when the file cannot be read as audio.
qint64 DurationMs(const QString &path);
} // namespace audio
