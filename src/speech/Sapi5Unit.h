#pragma once
// The speech adapter for the SAPI 5 runtime: voices from its token category,
// speaking aloud and to wave files, progress from its events.

#include "speech/SpeechAPIUnit.h"

#include "platform/sapi5/SpObjectToken.h"
#include "platform/sapi5/SpVoice.h"

#include <QHash>
#include <QSet>

namespace sapi5 {
class SpFileStream;
class SpMMAudioOut;
} // namespace sapi5

class QTimer;

class TSapi5 : public TSpeechAPI {
    Q_OBJECT
public:
    explicit TSapi5(QObject *owner = nullptr);
    ~TSapi5() override;

    // ---- fields ---------------------------------------------------------------------
    QString MarkupPrefix;
    int DeviceIndex = -1;
    QString OutputKind; // "Speakers" or "File"
    bool IgnoreNextEndStream = false;
    bool AudioStarted = false;
    QTimer *RunTimer = nullptr;
    bool WordEventsDisabled = false;
    qint64 LastGoodPosition = 0;

    // ---- operations -----------------------------------------------------------------
    void SetActive(bool active) override;
    void LoadVoices(TVoiceList &voices, TEngineList &engines) override;
    void SetVoiceDefaultValues(TVoiceEntry *voice) override;
    void SetAudioDevice(int deviceIndex) override;
    void Activate(TVoiceEntry *voice) override;
    void Play(const QString &text, TVoiceEntry *voice) override;
    void PlayText(const QString &text) override;
    void PlayToFileInit(TVoiceEntry *voice, const QString &fileName) override;
    void PlayToFile(TVoiceEntry *voice, const QString &text) override;
    void PlayStreamToFile(TVoiceEntry *voice, const QString &fileName, int startOffset) override;
    void Skip() override;
    void AudioReset() override;
    void Pause() override;
    void Resume() override;
    void IncreaseSpeed(TVoiceEntry *voice) override;
    void DecreaseSpeed(TVoiceEntry *voice) override;
    void IncreasePitch(TVoiceEntry *voice) override;
    void DecreasePitch(TVoiceEntry *voice) override;
    void ValidateVoiceChangeTags(const QString &text, TVoiceList &voices) override;

    static bool IsSapi5Installed();
    // The runtime's format number chosen for a voice of a vendor.
    static int SetOutputStreamFormat(const QString &voiceName, const QString &vendor, const QString &version,
                                     const SpObjectTokenPtr &token);
    // The format number of a run for a voice (the "AudioQuality" setting).
    // The engine's wave format for `voice` when the run writes `fileFormat` at `quality` (a
    // WAV quality picks the rate and sample size; anything else: the voice's own format).
    static int RunFormat(const TVoiceEntry *voice, int fileFormat, const QString &quality);
    int FileRunRate(const TVoiceEntry *voice) const override;
    bool EncodesToFile() const override;
    double FileSecondsWritten() const override;
    bool WritesFile() const override { return OutputKind == QLatin1String("File"); }
    static QString GetATTNV_Version(const QString &description);
    QString GetEndOfWavFileString() const;
    // The speed and pitch markup spoken before a text.
    static QString ActivationMarkup(const TVoiceEntry *voice);

    // Where the voice tokens come from (tests add tokens of other vendors).
    static std::function<QList<SpObjectTokenPtr>()> TokenSource;
    // Texts longer than this (characters) are spoken in buffers.
    static constexpr int kLongText = 20000;
    // The wave-file size beyond which a failed file run reports code 1.
    static qint64 WaveSizeLimit;
    // For tests: the data limit of the wave files this adapter opens (0 = none).
    static quint64 FileDataLimitForTest;

    sapi5::SpVoice *VoiceObject() const { return m_voice.get(); }
    // Bytes output so far: heard (speaking) or written (to a file).
    qint64 OutputPosition() const { return outputPosition(); }

private:
    void createVoice();
    void assignAudioDevice();
    void releaseVoice();
    void xmlActivate(TVoiceEntry *voice);
    bool needsRanges(const TVoiceEntry *voice) const;
    // The speed and pitch ranges of the switches, within what the runtime honours.
    void speedRange(int &lo, int &hi) const;
    void pitchRange(int &lo, int &hi) const;
    // The range a step moves in (filled first when not yet known).
    void range(TVoiceEntry *v, bool speed, int &lo, int &hi);
    void applyVolume(TVoiceEntry *voice);
    void logFormat(int format);
    quint32 speak(const QString &text, int flags);
    void playText1(const QString &text);
    QString filtered(const QString &text, bool always);
    qint64 outputPosition() const;
    void timer2Timer();
    // Reads the file run's position; a failed file ends the run with its
    // error code. False when the run ended.
    bool checkFileStream();
    void finishedHandler();
    void onEndStream(quint32 stream);
    void onWord(quint32 stream, qsizetype charPos, qsizetype length, qint64 audioBytes);
    // Seconds of the file run's audio in `bytes` of its stream; -1 outside a file run.
    double fileSeconds(qint64 bytes) const;

    std::unique_ptr<sapi5::SpVoice> m_voice;
    std::unique_ptr<sapi5::SpMMAudioOut> m_audioOut;
    std::unique_ptr<sapi5::SpFileStream> m_fileStream;
    sapi5::SpWaitHandle m_speakComplete;
    bool m_haveSpeakComplete = false;
    quint32 m_settingsStream = 0;      // its end is not the end of a run
    quint32 m_ignoreEndsUpTo = 0;      // ends of streams skipped away
    QSet<quint32> m_bufferStreams;     // stream buffers not yet counted finished
    QHash<quint32, int> m_prefixLength; // markup put before each stream's text
};
