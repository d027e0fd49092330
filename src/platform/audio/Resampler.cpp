#include "platform/audio/Resampler.h"

#include <soxr.h>

namespace audio {

Resampler::Resampler(double inRate, double outRate) : m_ratio(outRate / inRate)
{
    soxr_error_t err = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    soxr_io_spec_t ioNoDither = io;
    ioNoDither.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t q = soxr_quality_spec(SOXR_HQ, 0);
    m_soxr = soxr_create(inRate, outRate, 1, &err, &ioNoDither, &q, nullptr);
    if (err)
        m_soxr = nullptr;
}

Resampler::~Resampler()
{
    if (m_soxr)
        soxr_delete(m_soxr);
}

void Resampler::process(const int16_t *in, size_t frames, std::vector<int16_t> &out)
{
    out.clear();
    if (!m_soxr || frames == 0)
        return;
    out.resize(static_cast<size_t>(frames * m_ratio) + 64);
    size_t done = 0, produced = 0;
    soxr_process(m_soxr, in, frames, &done, out.data(), out.size(), &produced);
    out.resize(produced);
}

void Resampler::flush(std::vector<int16_t> &out)
{
    out.clear();
    if (!m_soxr)
        return;
    std::vector<int16_t> piece(4096);
    for (;;) {
        size_t produced = 0;
        soxr_process(m_soxr, nullptr, 0, nullptr, piece.data(), piece.size(), &produced);
        if (produced == 0)
            break;
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<long>(produced));
    }
}

} // namespace audio
