#pragma once
// Encoders that turn a rendered wave file into MP3 or WMA: work files,
// resampling for the chosen quality, encoding, moving into place, tagging.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>


class TBaseAudioEncoder : public QObject {
    Q_OBJECT
public:
    TBaseAudioEncoder();
    ~TBaseAudioEncoder() override;

    bool Cancelled = false;
    int SourceRate = 0;
    int BitrateKbps = 0;
    int Channels = 1;
    int TargetRate = 0;
    quint8 Kind = 0; // 0 WAV, 1 MP3, 2 WMA
    int ResampleRate = 0;
    QString Quality;
    QString VoiceName;
    std::function<void(TBaseAudioEncoder *)> OnConvertStart;
    std::function<void(TBaseAudioEncoder *)> OnEncodeStart;
    std::function<void(TBaseAudioEncoder *)> OnFinish;
    std::function<void(TBaseAudioEncoder *, int)> OnProgress;
    int State = 0; // 0 idle or finished, 1 converting, 2 encoding
    QString WavFile, Wav44File, TempOutFile, OutputFile;

    static std::unique_ptr<TBaseAudioEncoder> CreateEncoder(int kind);
    QString KindName() const;
    void SetQuality(const QString &quality);
    void PrepareFiles(const QString &outputDir, const QString &tempDir, const QString &baseName);
    int GetSampleRate(const QString &wavPath);
    // The rate to resample the engine's wave to before MP3 encoding, by the
    // engine's rate and the quality; 0 when the table has no rule. May change
    // the encoder's output rate `targetRate`.
    static int ResampleRule(int sourceRate, int kbps, int channels, int &targetRate);
    void ChooseResampleRate();
    void ConvertWaveFile(const QString &in, const QString &out, int bits, int channels, int rate);
    void NotifyEncodeStart();
    void DeleteWorkFiles();

    virtual void FinishEncoding();
    virtual void Encode();
    virtual void Cancel();

protected:
    // Raises EDiskFull when the temp or target folder lacks need bytes.
    void checkSpace(qint64 need);
    QString m_extension;
};

class TMP3Encoder : public TBaseAudioEncoder {
    Q_OBJECT
public:
    TMP3Encoder();
    void FinishEncoding() override;
    void Encode() override;
};

class TWMAEncoder : public TBaseAudioEncoder {
    Q_OBJECT
public:
    TWMAEncoder();
    ~TWMAEncoder() override;
    void Encode() override;
};
