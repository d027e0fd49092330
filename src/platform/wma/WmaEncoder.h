#pragma once
// The WMA encoder control: WMA (version 2) in an ASF file, encoded in the
// background from a PCM wave file, with status events on the owner's thread.

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace wma {

enum EncodingStatus { esStarted = 0, esComplete = 1, esCanceled = 2, esError = 3 };

// Sample-rate indexes of the control.
int RateOfIndex(int index); // -1 for an unknown index
int IndexOfRate(int rate);  // -1 for a rate not in the table

class WMAEncoderX : public QObject {
    Q_OBJECT
public:
    explicit WMAEncoderX(QObject *parent = nullptr);
    ~WMAEncoderX() override;

    int SampleRate = 3; // index: 8000, 11025, 16000, 22050, 32000, 44100, 48000
    int BitRate = 32;   // kbit/s
    bool EncodeStereo = false;

    // Starts encoding in the background; the result arrives as status events.
    int EncodeFile(const QString &wavPath, const QString &wmaPath);
    void Stop(bool wait);
    bool ValidateSettings(int sampleRateIndex, int bitRate, bool stereo) const;
    bool IsEncoding() const { return m_running.load(); }
    const QString &LastError() const { return m_error; }

    // (percent complete, status).
    std::function<void(int, int)> OnEncodingStatus;

    // The lowest bit rate the codec takes; lower ones are encoded at it.
    static constexpr int kMinCodecBitRate = 24;

private:
    void run(QString in, QString out, int rate, int kbps, int channels);
    void post(int percent, int status);

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    QString m_error;
};

// Encodes a PCM wave into a WMA file at `rate` Hz (one of the control's rates), mono or
// stereo, and waits for the end while the caller's events go on in a nested event loop.
// `progress` gets the percent done; `stop` is asked at every report and ends the run when
// it answers true. Raises Exception for settings the control refuses, an encoding error
// ("WMA encoding error: ...") and a stopped run ("WMA encoding canceled"); the output
// exists only after a complete run.
void EncodeAndWait(const QString &wavPath, const QString &wmaPath, int kbps, int rate, bool stereo,
                   const std::function<void(int)> &progress, const std::function<bool()> &stop);

} // namespace wma
