#pragma once
// The WMA encoder: WMA (version 2) in an ASF file, encoded from a PCM wave file.

#include <QString>

#include <functional>

namespace wma {

enum EncodingStatus { esStarted = 0, esComplete = 1, esCanceled = 2, esError = 3 };

// Sample-rate indexes of the control.
int RateOfIndex(int index); // -1 for an unknown index
int IndexOfRate(int rate);  // -1 for a rate not in the table

// The settings the encoder takes, and their check.
class WMAEncoderX {
public:
    int SampleRate = 3; // index: 8000, 11025, 16000, 22050, 32000, 44100, 48000
    int BitRate = 32;   // kbit/s
    bool EncodeStereo = false;

    bool ValidateSettings(int sampleRateIndex, int bitRate, bool stereo) const;

    // The lowest bit rate the codec takes; lower ones are encoded at it.
    static constexpr int kMinCodecBitRate = 24;
};

// Encodes a PCM wave into a WMA file at `rate` Hz (one of the control's rates), mono or
// stereo, on the calling thread, which it blocks until the end. `progress` gets the
// percent done (on that thread); `stop` is asked at every report and ends the run when
// it answers true. Raises Exception for settings the control refuses, an encoding error
// ("WMA encoding error: ...") and a stopped run ("WMA encoding canceled"); the output
// exists only after a complete run.
void EncodeAndWait(const QString &wavPath, const QString &wmaPath, int kbps, int rate, bool stereo,
                   const std::function<void(int)> &progress, const std::function<bool()> &stop);

} // namespace wma
