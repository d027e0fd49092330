#include "audio/QuillonWaveUnit.h"

#include "platform/audio/PulsePlayer.h"

#include <cmath>

namespace QuillonWave {

unsigned int VolumeOfPercentage(double percentage)
{
    const unsigned int v = static_cast<unsigned int>(std::lround(percentage / 100.0 * 255.0));
    const unsigned int channel = (v << 8) & 0xFFFF;
    return channel | (channel << 16);
}

double PercentageOfVolume(unsigned int volume)
{
    const unsigned int left = volume & 0xFFFF, right = volume >> 16;
    return ((left + right) >> 9) / 255.0 * 100.0;
}

double GetWaveOutVolume() { return PercentageOfVolume(audio::OutputVolume()); }

void SetWaveOutVolume(double percentage)
{
    audio::SetOutputVolume(VolumeOfPercentage(percentage));
}

} // namespace QuillonWave
