#pragma once
// Streaming conversion of 16-bit mono PCM to another rate (high quality,
// no dither, so that the same input always gives the same output).

#include <cstdint>
#include <vector>

struct soxr;

namespace audio {

class Resampler {
public:
    Resampler(double inRate, double outRate);
    ~Resampler();
    Resampler(const Resampler &) = delete;
    Resampler &operator=(const Resampler &) = delete;

    bool ok() const { return m_soxr != nullptr; }
    // Converts a piece; the output may lag the input by the filter's delay.
    void process(const int16_t *in, size_t frames, std::vector<int16_t> &out);
    // Drains what the filter still holds.
    void flush(std::vector<int16_t> &out);

private:
    soxr *m_soxr = nullptr;
    double m_ratio;
};

} // namespace audio
