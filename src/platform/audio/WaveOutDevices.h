#pragma once
// The wave-out devices of the program: the outputs (sinks) of the desktop's
// sound server, in the server's order. A device's name is its description,
// cut to 31 characters as device names always were.

#include <QList>
#include <QString>

namespace audio {

struct WaveOutDevice {
    QString name;     // description, at most 31 characters
    QString sinkName; // the server's own name of the output
};

constexpr int kMaxDeviceNameLength = 31;

// The outputs of the sound server; empty when no server answers.
QList<WaveOutDevice> waveOutDevices();

// The server's name of the default output; empty when no server answers.
QString defaultSinkName();

// Opens the output (empty = the default one) for 16-bit mono PCM at
// 22050 samples/s and closes it again: 0 usable, 1 busy, -1 other failure.
int testWaveOut(const QString &sinkName);

} // namespace audio
