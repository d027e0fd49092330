#pragma once
// The speech adapter for the older speech interface: its modes as voices, speaking aloud and
// to wave files through the engine component, word positions from byte offsets, speed and
// pitch on a grid of steps, and a pause at the end of a rendered file.

#include "speech/SpeechAPIUnit.h"

#include "platform/sapi4/TTSComponent.h"

#include <functional>
#include <memory>

struct TSapi4ModeRecord;

class TSapi4 : public TSpeechAPI {
    Q_OBJECT
public:
    explicit TSapi4(QObject *owner = nullptr);
    ~TSapi4() override;

    // ---- fields ---------------------------------------------------------------------
    std::unique_ptr<TTTS> Engine;
    int CharSize = 2;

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
    int FileRunRate(const TVoiceEntry *voice) const override;
    bool WritesFile() const override { return m_fileRun; }
    double FileSecondsWritten() const override;
    void Skip() override;
    void AudioReset() override;
    void Pause() override;
    void Resume() override;
    void IncreaseSpeed(TVoiceEntry *voice) override;
    void DecreaseSpeed(TVoiceEntry *voice) override;
    void IncreasePitch(TVoiceEntry *voice) override;
    void DecreasePitch(TVoiceEntry *voice) override;
    void ValidateVoiceChangeTags(const QString &text, TVoiceList &voices) override;

    // Tries the sound output `index` with the engine; shows why when it cannot be used.
    bool TestAudioDevice(int index);
    static QString GetATTNV_Version(const QString &product);

    // The mode records the enumeration reads (tests add modes of other engines).
    static std::function<QList<TSapi4ModeRecord>()> ModeSource;

private:
    void bindEvents();
    void audioStopHandler();
    void textDataDoneHandler();
    void wordPosnHandler(int byteOffset, qint64 timeMs);
    void applyAttributes(TVoiceEntry *voice);
    void step(TVoiceEntry *voice, bool speed, int direction);
    QString filtered(const QString &text, const TVoiceEntry *voice) const;
    void appendEndPause();
    void logSettings(const char *what, const TVoiceEntry *voice, int realTime = -1) const;

    bool m_fileRun = false;
    bool m_wordEventsOff = false;
    bool m_stopWhilePaused = false;
};
