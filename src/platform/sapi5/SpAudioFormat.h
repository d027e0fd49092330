#pragma once
// The speech runtime's audio format numbers: 4..39 are the PCM formats from
// 8 kHz 8-bit mono to 48 kHz 16-bit stereo; -1 (or 1, "default") lets the
// engine choose its own format.

namespace sapi5 {

struct WaveFormat {
    int channels = 1;
    int samplesPerSec = 22050;
    int bitsPerSample = 16;
    int blockAlign() const { return channels * bitsPerSample / 8; }
    int avgBytesPerSec() const { return samplesPerSec * blockAlign(); }
    bool operator==(const WaveFormat &o) const
    {
        return channels == o.channels && samplesPerSec == o.samplesPerSec && bitsPerSample == o.bitsPerSample;
    }
};

// The engine's own output: 22050 Hz, 16 bit, mono.
constexpr int kEngineRate = 22050;
inline WaveFormat EngineFormat() { return WaveFormat{1, kEngineRate, 16}; }

// The PCM format of a format number; the engine's format for -1, 1 and
// numbers outside 4..39.
WaveFormat FormatOfType(int type);
// True for the numbers 4..39.
bool IsPcmFormatType(int type);

} // namespace sapi5
