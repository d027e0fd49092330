#pragma once
// The speech controller: the one object the program speaks through. It makes
// the speech adapters, owns the catalogue and the filter, starts every run on
// the adapter of the chosen voice, routes the adapter's events to the client
// of the run, and plays the audio clips a text names.

#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace audio {
class ClipPlayer;
}
class TEngineList;
class TSapi5;
class TSpeechAPI;
class TTTSFilter;
class TVoiceEntry;
class TVoiceList;

#include "platform/audio/StreamEncoder.h"
#include "speech/FileRunFormat.h"
#include "platform/os/Exception.h"
// A rendered wave file that cannot be used (error code 4).
LECTAVOX_DECLARE_EXCEPTION(EInvalidWaveCode, Exception)

class TLectavoxTTS : public QObject {
    Q_OBJECT
public:
    // Start-up; raises "Sapi interfaces disabled" when both interfaces are off.
    explicit TLectavoxTTS(QObject *parent = nullptr);
    ~TLectavoxTTS() override;

    // ---- fields ---------------------------------------------------------------------
    TSpeechAPI *SpeechAPI = nullptr;
    std::function<void(TSpeechAPI *)> OnTextDataDone;
    std::function<void(TSpeechAPI *, int position, int total)> WordPositionHandler;
    std::function<void(TSpeechAPI *, int position, int total, int length)> WordPositionExHandler;
    // How many characters of `piece` the engine gets at a time (`usual`, the "MaxBufferSize"
    // switch): texts it must see whole go in one piece (several NeoSpeech voice switches, an
    // Arabic voice, sound clips).
    static int PieceLimit(const QString &piece, const TVoiceEntry *voice, int usual);
    // The pieces of text a stream run takes, as they are taken (TSpeechAPI::OnStreamBuffer).
    std::function<void(int start, const QString &text)> StreamBufferHandler;
    std::function<void(TSpeechAPI *)> AudioStartHandler;
    int ClipTextLength = 0;
    TVoiceEntry *RunVoice = nullptr;
    TVoiceEntry *ToFileVoice = nullptr;
    QString BufferedText;
    int BufferedStart = 0;
    int BufferedEnd = 0;
    QStringList ClipSegments;
    QList<int> ClipSegmentStarts; // 1-based article offsets
    std::unique_ptr<audio::ClipPlayer> ClipPlayer;
    std::unique_ptr<TSapi5> Sapi5API;
    std::unique_ptr<TSpeechAPI> Sapi4API;
    std::unique_ptr<TTTSFilter> Filter;
    std::unique_ptr<TVoiceList> Voices;
    std::unique_ptr<TEngineList> Engines;
    quint8 PlayMode = 0;
    bool Closing = false;
    void *CurrentArticle = nullptr;
    bool UseFilter = true;

    // ---- catalogue ------------------------------------------------------------------
    void Initialize(TVoiceList &voices, TEngineList &engines, bool showErrors = true);
    void Initialize(bool showErrors) { Initialize(*Voices, *Engines, showErrors); }
    bool HasSpeechInterface() const { return Sapi5API || Sapi4API; }
    void LoadVoiceSettings();
    void SaveVoiceSettings(bool flush = true);
    void SaveVoiceSetting(TVoiceEntry *voice, bool flush);
    TVoiceEntry *FindEnglishVoice() const;
    // The first voice that `matches`, the newer interface's voices first: they know the
    // regional variants of a language.
    TVoiceEntry *FirstVoice(const std::function<bool(const TVoiceEntry &)> &matches) const;
    bool HasATTVoices() const;
    void GetVoiceNames(int languageId, const QString &interface, QStringList &strings) const;
    // The names of the favourite voices whose engine is enabled.
    QStringList GetVoiceNamesArray() const;
    void TestCreateAdapter(const QString &interface);
    void ReleaseSapi5Voice();
    // A new SAPI 5 adapter in place of the old one (after the lexicon
    // changed): every SAPI 5 voice points at it.
    void RecreateSapi5Adapter();
    // Replaces the catalogue with one another controller loaded, and our adapters with its
    // (a null adapter leaves that interface off). A run still going is stopped first; no
    // pointer into the old catalogue or adapters is kept.
    void AdoptCatalogue(std::unique_ptr<TEngineList> engines, std::unique_ptr<TVoiceList> voices, std::unique_ptr<TSapi5> sapi5,
                        std::unique_ptr<TSpeechAPI> sapi4);

    // ---- runs -------------------------------------------------------------------------
    // Silence before the next text read aloud (Play, PlayStream): time for what a screen
    // reader says of the reading's start.
    int LeadingSilenceMs = 0;
    bool Play(const QString &text, const QString &voiceName);
    bool Play(const QString &text, TVoiceEntry *voice);
    void PlayToFileInit(const QString &voiceName, const QString &fileName);
    // Set before FileRunRate and PlayToFileInit: the format and quality of the next file run
    // (RenderedAudio::PrepareFileRun sets it), handed to the voice's engine.
    FileRunFormat FileRun;
    // Set before PlayToFileInit: the run encodes into this target as it renders (see
    // TSpeechAPI::FileEncoding); EncodesToFile tells whether the run took it.
    std::optional<audio::EncodeTarget> FileEncoding;
    bool EncodesToFile() const;
    // Set before PlayToFileInit: the stream runs of the file run keep the text they take in
    // StreamText (the text their word positions count in), until the next file run.
    bool KeepStreamText = false;
    QString StreamText;
    // In a file run: the seconds of audio written so far; -1 otherwise.
    double FileSecondsWritten() const;
    // The sample rate of the wave stream a file run of the voice renders; 0 for no voice.
    int FileRunRate(const QString &voiceName);
    bool PlayToFile(const QString &voiceName, const QString &text);
    bool PlayStream(const QString &fileName, const QString &voiceName, int startOffset);
    bool PlayStream(std::unique_ptr<QIODevice> stream, const QString &voiceName, int startOffset);
    void PlayStreamToFile(const QString &voiceName, const QString &fileName, int startOffset, bool showErrors = true);
    bool PlayStreamToFile(const QString &voiceName, std::unique_ptr<QIODevice> stream, int startOffset, bool showErrors);
    void Pause();
    void Resume();
    void Stop();
    void Skip();
    void SetActive(bool active);
    bool IsActive() const;
    void SetAudioDevice(int index);
    void SetKeepEngineActive(bool keep);
    // Tries a sound output with the older interface's engine (true without that interface).
    bool TestAudioDevice(int index);
    void SetWordPositionHandler(std::function<void(TSpeechAPI *, int, int)> handler);
    void SetWordPositionExHandler(std::function<void(TSpeechAPI *, int, int, int)> handler);
    int ErrorCode() const;
    bool HasError() const;

    // ---- wave post-processing and error reporting ---------------------------------
    // The conversions of a rendered wave: WaveConversion (WavePostProcessing.h).
    static bool CanCreateWMAEncoder();
    // The space a conversion needs: the input size times the rounded rate
    // ratio (halves to even), doubled for stereo, plus 1 MB.
    static qint64 ConversionSpace(qint64 inputSize, int inputRate, int rate, int channels);

    // Reports a speech failure: a log line, a help page, a message box.
    void ShowSpeechError(const std::exception &e, const QString &context);
    void ShowSpeechErrorCode(int code, const QString &context, const std::exception *e);
    // Another reporter (tests); when empty the one above reports.
    static std::function<void(const std::exception &, const QString &context)> SpeechErrorReporter;
    // The page about speech interfaces that cannot be started, when no switch names one.
    static QString SapiHelpUrl();
    // True when MP3 files can be made (the encoder library is there).
    static std::function<bool()> IsLameLoaded;
    // Makes the SAPI 4 adapter; empty until this platform has one.
    static std::function<std::unique_ptr<TSpeechAPI>(QObject *)> Sapi4Factory;

private:
    void reportSpeechError(const std::exception &e, const QString &context);
    TVoiceEntry *findVoice(const QString &name) const;
    void prepare(TVoiceEntry *voice);
    void routeEvents(TSpeechAPI *api);
    void textDataDone(TSpeechAPI *api);
    void writeSapiVersion(int version);
    // Clip mode.
    void startClips(const QString &text);
    void playTTSListEntry();
    void clipDone();
    void nextClipSegment();
    // Buffered mode.
    void startBuffered(const QString &text);
    void playBufferedPiece();
};
