#pragma once
// The wave-out volume as a percentage: the program's own output volume on
// the sound server (left channel in the low 16 bits, right in the high).

namespace QuillonWave {
double GetWaveOutVolume();
// Sets both channels; raises on failure.
void SetWaveOutVolume(double percentage);
// The 32-bit device volume a percentage gives, and the percentage a device
// volume reads as.
unsigned int VolumeOfPercentage(double percentage);
double PercentageOfVolume(unsigned int volume);
} // namespace QuillonWave
