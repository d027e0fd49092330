#pragma once
// The program's settings object: every setting of the registry with its
// default, and the startup switches of "Reseller.chl" read at Load.

#include "settings/PreferenceBaseUnit.h"

#include <QMap>

#include <optional>

// The startup switches as read by the last Load.
struct TResellerSwitches {
#define LX_BoolS bool
#define LX_IntS int
#define LX_FloatS double
#define LX_StrS QString
#define LX_RawS QString
#define LX_SWITCH(kind, name, def) LX_##kind##S name = def;
#include "settings/ResellerSwitches.def"
#undef LX_SWITCH

    // Switches whose defaults come from elsewhere.
    QString ATTSpeechAPI;            // "Sapi5" or "Sapi4"
    int BalloonHintTimeout = 5000;   // milliseconds (the switch is in seconds)
    bool CB_Prompt = true;           // default: the registry value
    QStringList CustomFileMenus;     // CustomFileMenu1, 2, … up to the first empty one
    int DefaultFileNameLength = 30;
    QString DirScanSortOption = QStringLiteral("time");
    QString EndParagraphRegularExpression;
    QString ID3Title, ID3Artist, ID3Album, ID3Year, ID3Comment;
    bool InitSapi4 = true;
    bool InitSapi5 = true;
    QString KBMappingFile;           // absolute path, or empty
    int MaxArticleSize = 0;          // bytes, 0 = no limit
    int MaxArticleTitleLength = 45;
    int MaxVisibleArticles = 3;
    bool ML_AutoDelete = false;      // default: the registry value (multiple mode only)
    int PauseAtWavEOF = 0;           // default: the registry value
    // Translated sound switches (file path or sound-theme name; empty = none).
    QMap<QString, QString> Sounds;
};

class TPreferences : public TPreferenceBase {
    Q_DECLARE_TR_FUNCTIONS(TPreferences)
public:
    TPreferences();
    ~TPreferences() override;

    // The one settings object of the process (null before it is created).
    static TPreferences *Instance();

    QString GetVersion() const override;
    virtual QString GetParagraphPause() const { return PauseBetweenParagraphs(); }
    virtual QString GetSentencePause() const { return PauseBetweenSentences(); }
    void Load() override;
    // Writes the settings unless this session only reads them.
    void Save() override;
    // A session that never writes the settings (the command line).
    bool ReadOnlySession = false;

#define LX_PREF(kind, name, def)                                                                                       \
    LX_##kind##T name() const { return getter(m_##name); }                                                          \
    void Set##name(const LX_##kind##T &v) { setter(m_##name, v); }
#include "settings/PreferenceSettings.def"
#undef LX_PREF

    TResellerSwitches Switches;
    // The tray icon shown or hidden for this run only (an automation client's choice): the
    // switch keeps its stored value, and a reload of the settings keeps this choice.
    void SetTrayIconVisibleForThisRun(bool visible);

    // ---- values derived from the settings ------------------------------------
    // From an audio quality text such as "32 kbps   22.05 kHz   Mono".
    static void ParseAudioQuality(const QString &text, int &bitRate, int &sampleRate, bool &stereo);
    int AudioBitRate() const;
    int AudioSampleRate() const;
    bool AudioStereo() const;
    bool MultipleArticleMode() const { return ML_ListMode() == 1; }
    int VisibleEntries() const { return MultipleArticleMode() ? ML_VisibleEntries() : 1; }
    int VoiceSelection() const { return MultipleArticleMode() ? MI_Voice() : SI_Voice(); }
    bool AutoSpeak() const { return MultipleArticleMode() ? Switches.ML_AutoSpeak : SI_AutoSpeak(); }
    bool AutoDelete() const { return MultipleArticleMode() && Switches.ML_AutoDelete; }
    bool DefaultTitles() const { return MultipleArticleMode() || SI_DefaultTitles(); }
    int FileDestination() const { return MultipleArticleMode() ? OUT_FileDest() : 0; }
    // "Sapi5" or "Sapi4".
    QString PreferredSpeechAPI() const { return Switches.ATTSpeechAPI; }

    // ---- switches that depend on a language or an engine -----------------------
    // The 8-bit end-of-sentence expression.
    QString EndSentenceExpression() const;
    // The wide end-of-sentence expression of a language identifier.
    QString EndSentenceExpressionW(int languageId) const;
    QString SentenceTerminatorsFor(int languageId) const;
    bool FilterExtendedAscii(int languageId) const;
    QString RomanNumerals(int languageId) const;
    QString EngineWavFormat(const QString &vendor) const;

private:
    std::optional<bool> m_trayIconVisibleThisRun;
    void readSwitches();
    void translateSounds();
    void logSummary();

#define LX_PREF(kind, name, def) LX_##kind##I *m_##name = nullptr;
#include "settings/PreferenceSettings.def"
#undef LX_PREF
};

// The old built-in paragraph expression (CR LF only) and the one used now.
extern const QString kOldEndParagraphExpression;
extern const QString kEndParagraphExpression;
