#pragma once
// The engine-neutral speech adapter: run flags, progress events, the delayed
// end of a run, speaking or rendering text files in buffers, and the
// exceptions every adapter raises.

#include "platform/os/Exception.h"
#include "platform/os/TextCodec.h"

#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringDecoder>

#include "platform/audio/StreamEncoder.h"
#include "speech/FileRunFormat.h"

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class TEngineList;
class TMyRegExpr;
class TTTSFilter;
class TVoiceEntry;
class TVoiceList;

LECTAVOX_DECLARE_EXCEPTION(ESpeechAPIException, Exception)
LECTAVOX_DECLARE_EXCEPTION(ESpeechAPICreateException, Exception)

class ETTSEngineBusy : public Exception {
public:
    ETTSEngineBusy() : Exception(QStringLiteral("Engine is not responding")) {}
    using Exception::Exception;
    const char *ClassName() const override { return "ETTSEngineBusy"; }
};

class ETTSEngineIdle : public Exception {
public:
    ETTSEngineIdle() : Exception(QStringLiteral("Pause failed. Voice is already idle")) {}
    using Exception::Exception;
    const char *ClassName() const override { return "ETTSEngineIdle"; }
};

class ETTSCancelException : public Exception {
public:
    ETTSCancelException() : Exception(QStringLiteral("TTS request cancelled")) {}
    using Exception::Exception;
    const char *ClassName() const override { return "ETTSCancelException"; }
};

LECTAVOX_DECLARE_EXCEPTION(ETTSInvalidVoiceTagException, Exception)

// Reads a text stream in buffers that end at sentence ends where possible.
class TTTSStreamObject {
public:
    // source: a file (its byte-order mark is read) or a memory buffer of
    // UTF-16 text. Takes ownership of the source.
    TTTSStreamObject(std::unique_ptr<QIODevice> source, bool isFile, const TVoiceEntry *voice);
    ~TTTSStreamObject();

    // The next buffer into text; its length, 0 at the end.
    int ReadTTSBuf_2(QString &text);
    // Reads the byte-order mark at the current position (after a seek).
    void ReadByteOrderMark();
    QIODevice *Source() const { return m_source.get(); }

    bool EndOfStream = false;
    int BufferSize = 5120;
    int FirstBufferLength = -1;
    int LastBufferLength = -1;
    QString Lookahead;
    // When set, every piece handed out is appended to it.
    QString *Transcript = nullptr;
    int LookaheadLength = 0;
    int LookaheadUsed = 0;
    bool AnsiText = true;
    const TVoiceEntry *Voice = nullptr;

    static constexpr int kLookaheadSize = 1024;

private:
    int readBuffer(QString &text);
    // Up to count characters from the source (fewer at its end).
    QString readChars(int count);
    void recordLength(int n);
    void chooseDecoder();

    std::unique_ptr<QIODevice> m_source;
    bool m_isFile = false;
    std::unique_ptr<TMyRegExpr> m_sentence;
    QString m_terminators;
    enum class Encoding { Utf8, Cp1252, Utf16LE, Utf16BE } m_encoding = Encoding::Utf8;
    QStringDecoder m_decoder; // UTF-16
    os::Utf8Decoder m_utf8;
    QString m_pending; // decoded, not yet handed out
    bool m_sourceDone = false;
};

class TSpeechAPI : public QObject {
    Q_OBJECT
public:
    explicit TSpeechAPI(QObject *owner = nullptr);
    ~TSpeechAPI() override;

    // ---- fields -------------------------------------------------------------------
    QTimer *FinishTimer = nullptr;
    bool FinishedSignalled = false;
    bool Active = false;
    std::function<void(TSpeechAPI *)> OnTTSFinished;
    std::function<void(TSpeechAPI *)> OnAudioStart;
    std::function<void(TSpeechAPI *, int position, int total)> OnWordPosition;
    std::function<void(TSpeechAPI *, int position, int total, int length)> OnWordPositionEx;
    // In a file run, where the word being reported is heard: seconds from the start of the
    // file (-1 when not known). Read in the word events.
    double WordSeconds = -1;
    // When set, a stream run appends each piece of text it takes to it (the text the word
    // positions of the run count in).
    QString *StreamTranscript = nullptr;
    // A stream run took its next piece of text: `start` counts the characters of the pieces
    // before it (the scale of the word positions of the run).
    std::function<void(int start, const QString &text)> OnStreamBuffer;
    int StreamCharacters = 0;
    int TextLength = 0;
    int CompletedBuffersLength = 0;
    int LastEnginePosition = 0;
    QList<int> BufferLengths;
    TVoiceEntry *ActiveVoice = nullptr;
    bool Paused = false;
    bool ResetRequested = false;
    bool EngineFinished = false;
    std::unique_ptr<TTTSStreamObject> StreamObject;
    int BuffersStarted = 0;
    int BuffersFinished = 0;
    QString OutputFileName;
    TTTSFilter *Filter = nullptr;
    bool UseFilter = true;
    // Silence before the next text spoken aloud (for what a screen reader says first); taken
    // by the next text, to speakers or not.
    int LeadingSilenceMs = 0;
    bool KeepEngineActive = false;
    int ErrorCode = 0;
    // Set before PlayToFileInit: the file run encodes into this target as it renders, with
    // no wave file in between. An adapter that cannot leaves it unused (EncodesToFile).
    std::optional<audio::EncodeTarget> FileEncoding;
    // Set before FileRunRate and PlayToFileInit: the format and quality of the file run.
    FileRunFormat FileRun;

    // ---- operations -----------------------------------------------------------------
    virtual void SetActive(bool active);
    virtual void LoadVoices(TVoiceList &voices, TEngineList &engines) = 0;
    virtual void SetVoiceDefaultValues(TVoiceEntry *voice) = 0;
    virtual void SetAudioDevice(int deviceIndex) = 0;
    virtual void Activate(TVoiceEntry *voice);
    virtual void Play(const QString &text, TVoiceEntry *voice);
    virtual void PlayText(const QString &text);
    virtual bool PlayStream(const QString &fileName, TVoiceEntry *voice, int startOffset);
    // A stream (QFile or QBuffer) the adapter takes over.
    bool PlayStream(std::unique_ptr<QIODevice> stream, TVoiceEntry *voice, int startOffset);
    virtual void PlayToFileInit(TVoiceEntry *voice, const QString &fileName);
    virtual void PlayToFile(TVoiceEntry *voice, const QString &text);
    virtual void PlayStreamToFile(TVoiceEntry *voice, const QString &fileName, int startOffset);
    // The sample rate of the wave stream a file run of `voice` renders.
    virtual int FileRunRate(const TVoiceEntry *voice) const;
    // True while the file run writes an encoded file (FileEncoding taken).
    virtual bool EncodesToFile() const { return false; }
    // True while the run writes a file: its end is reported without the speakers' delay.
    virtual bool WritesFile() const { return false; }
    // In a file run: the seconds of audio written so far; -1 otherwise.
    virtual double FileSecondsWritten() const { return -1; }
    void PlayStreamToFile(TVoiceEntry *voice, std::unique_ptr<QIODevice> stream, int startOffset);
    virtual void Skip() = 0;
    virtual void AudioReset();
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void IncreaseSpeed(TVoiceEntry *voice) = 0;
    virtual void DecreaseSpeed(TVoiceEntry *voice) = 0;
    virtual void IncreasePitch(TVoiceEntry *voice) = 0;
    virtual void DecreasePitch(TVoiceEntry *voice) = 0;
    virtual void ValidateVoiceChangeTags(const QString &text, TVoiceList &voices) = 0;

    void BufferFinishedHandler();
    void TTSFinishedHandler();
    static int GetCepstralFrequencySetting(const QString &fileName);
    static int WavDeviceNameToDeviceID(const QString &name);

    // Free bytes on the file system of a path; tests may replace it.
    static std::function<qint64(const QString &)> FreeSpaceProbe;
    static constexpr qint64 kMinFreeSpace = 10 * 1048576LL;

protected:
    // The next stream buffer to the engine; false when none was started.
    bool feedNextBuffer();
    // Opens and closes the sound output of the settings; a busy one raises, another failure
    // asks whether to go on (ETTSCancelException when not). `adapter` names the log's caller.
    void soundCardCheck(const QString &adapter);
    // Raises ErrorCode 2 when the output's file system is nearly full.
    void checkDiskSpace();
    // Maps an engine position to the article and raises the word events.
    // `seconds`: where a file run writes the word, -1 when not known.
    void reportWord(int enginePosition, int checkPosition, int engineLength, bool useRecordLength, double seconds = -1);
    void freeStreamObject();
    // Reports the end of the run through FinishTimer (at once for a file run).
    void startFinishTimer();
    // Makes the stream object of a stream run and reads its first buffer;
    // false when there is nothing to read.
    bool openStream(std::unique_ptr<QIODevice> stream, TVoiceEntry *voice, int startOffset, bool spoken, QString &firstBuffer);
    // Speed and pitch steps within a range.
    static int stepUp(int value, int lo, int hi);
    static int stepDown(int value, int lo, int hi);
    // An end of text that came while paused, delivered on resume.
    bool m_finishPending = false;
};
