#include "platform/sapi5/SpAudioFormat.h"

namespace sapi5 {

bool IsPcmFormatType(int type) { return type >= 4 && type <= 39; }

WaveFormat FormatOfType(int type)
{
    if (!IsPcmFormatType(type))
        return EngineFormat();
    static const int rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    const int i = type - 4;
    WaveFormat f;
    f.samplesPerSec = rates[i / 4];
    f.bitsPerSample = (i % 4) < 2 ? 8 : 16;
    f.channels = i % 2 + 1;
    return f;
}

} // namespace sapi5
