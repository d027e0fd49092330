#pragma once
// The playing time of an audio file (WAV, MP3, WMA) as its headers tell it.

#include <QString>

namespace audio {
// Milliseconds; -1 when the file cannot be read as audio.
qint64 DurationMs(const QString &path);
// Seconds of silence a decoder puts before the audio of an MP3 file the program wrote: the
// encoder's delay, which the file does not tell (LAME's 576 samples and the decoder's 529).
// 0 for other files: Opus, Vorbis and MP4 tell their own, and WMA decoders do not agree.
double LeadInSeconds(const QString &path);
} // namespace audio
