#pragma once
// A sound output (a wave-out device) as the output of a voice. Audio plays
// through the sound server; word and bookmark events fire when their audio
// is heard.

#include "platform/sapi5/SpAudioFormat.h"

#include <QString>

#include <memory>

namespace sapi5 {

class AudioSink;
class PlayerSink;

class SpMMAudioOut {
public:
    SpMMAudioOut();
    ~SpMMAudioOut();
    SpMMAudioOut(const SpMMAudioOut &) = delete;
    SpMMAudioOut &operator=(const SpMMAudioOut &) = delete;

    // The wave-out device index; -1 = the default output.
    void SetDeviceId(int id);
    int DeviceId() const { return m_deviceId; }
    void SetFormatType(int type) { m_type = type; }
    int FormatType() const { return m_type; }
    WaveFormat Format() const { return FormatOfType(m_type); }
    // The rate of the 16-bit mono audio the engine writes (the output plays it at that rate);
    // set before Open.
    void SetEngineRate(int rate) { m_engineRate = rate; }
    int EngineRate() const { return m_engineRate; }

    // Opens the output if it is not open yet; raises EOleSysError when the
    // device is busy or missing.
    void Open();
    // Bytes heard so far (in the engine's format).
    qint64 Seek(qint64 offset = 0, int origin = 1);
    std::shared_ptr<AudioSink> Sink();

private:
    int m_deviceId = -1;
    int m_type = -1;
    int m_engineRate = kEngineRate;
    std::shared_ptr<PlayerSink> m_sink;
};

} // namespace sapi5
