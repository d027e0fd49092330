#pragma once
// Voice entries of the catalogue: display names, settings keys, ranges and
// the user's values, and the list operations the program looks voices up by.

#include "platform/sapi5/SpObjectToken.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

class TEngineEntry;
class TEngineList;
class TSpeechAPI;

class TVoiceEntry {
public:
    QString Name;
    QString KeyName;
    bool Favorite = true;
    QUuid ModeId;
    QString TokenId;
    TEngineEntry *Engine = nullptr; // not owned
    int PitchMin = -999, PitchMax = -999, PitchDefault = -999, Pitch = -999;
    int SpeedMin = -999, SpeedMax = -999, SpeedDefault = -999, Speed = -999;
    int VolumeMin = -999, VolumeMax = -999, VolumeDefault = -999, Volume = -999;
    SpObjectTokenPtr Token;
    int OutputFormat = 0;
    TSpeechAPI *SpeechAPI = nullptr; // not owned
    bool PitchSupported = true;
    bool SpeedSupported = true;
    bool VolumeSupported = true;

    bool IsAcapelaHQVoice() const;
    // "5" for SAPI 5 voices, empty for SAPI 4 voices: the prefix of the
    // voice's setting keys.
    QString SettingsPrefix() const;
    // Sets every range and value to "not determined yet": -1 (SAPI 4) or
    // -999 (SAPI 5).
    void ResetRanges(int undetermined);
    // True until the adapter's SetVoiceDefaultValues has filled the ranges; stored
    // speed and pitch values say nothing about it.
    bool RangesUndetermined() const;
};

// What the runtime tells about a SAPI 4 mode.
struct TSapi4ModeRecord {
    QString Manufacturer;
    QString Product;
    QString ModeName;
    QString Speaker;
    int LanguageId = 0;
    QUuid ModeId;
};

// What a SAPI 5 voice token tells, plus the sample rate the adapter chose
// for it (16 or 22 kHz; 0 when neither).
struct TSapi5VoiceRecord {
    QString Name;  // the token's "Name" attribute
    QString Clsid; // the engine class of the token's key
    int ChosenKHz = 0;
    SpObjectTokenPtr Token;
};

class TVoiceList {
public:
    TVoiceList();
    ~TVoiceList();
    TVoiceList(const TVoiceList &) = delete;
    TVoiceList &operator=(const TVoiceList &) = delete;

    int Count() const { return static_cast<int>(m_voices.size()); }
    TVoiceEntry *Item(int i) const { return m_voices.at(i).get(); }
    void Clear() { m_voices.clear(); }
    // Takes a voice into the list.
    TVoiceEntry *Add(std::unique_ptr<TVoiceEntry> voice);
    // Removes (and frees) the voices of an engine.
    void RemoveVoicesOf(const TEngineEntry *engine);

    // A SAPI 4 mode of an engine as a voice, named by its rules; null for
    // modes that are skipped or whose name the engine already has.
    TVoiceEntry *AddSapi4Voice(const TSapi4ModeRecord &mode, TEngineEntry *engine);
    // A SAPI 5 token of an engine as a voice, named by its rules; null when
    // the engine already has a voice of that name.
    TVoiceEntry *AddSapi5Voice(const TSapi5VoiceRecord &token, TEngineEntry *engine);

    // The first voice whose engine's EngineName or Vendor equals engineName
    // ("*" = any) and whose Name equals name ignoring case ("*" = any).
    TVoiceEntry *FindVoice(const QString &engineName, const QString &name, bool dumpOnFailure) const;
    TVoiceEntry *FindVoice(const QString &name) const { return FindVoice(QStringLiteral("*"), name, true); }
    TVoiceEntry *FindVoiceExact(const QString &name) const;
    TVoiceEntry *FindVoiceByTokenId(const QString &tokenId) const;
    // The stored form of a name (case-insensitive lookup); empty if absent.
    QString CanonicalName(const QString &name) const;
    // Names of the voices of a language (0 = any) and interface ("*" = any).
    void GetVoiceNames(int languageId, const QString &interface, QStringList &strings) const;
    void SetEngineFavorite(const QString &engineName, bool value, TEngineList &engines);
    // By engine name, then name, both in byte order.
    void Sort();
    // The voice the program falls back to; raises on an empty list.
    void ResetDefaultVoice(const QString &name, QString &result) const;
    void Dump() const;
    // Independent copies of the entries (tokens shared).
    std::unique_ptr<TVoiceList> Copy() const;

private:
    bool engineHasName(const TEngineEntry *engine, const QString &name) const;
    std::vector<std::unique_ptr<TVoiceEntry>> m_voices;
};

// Registers the four per-voice settings with their defaults (favourite,
// speed, pitch, volume) unless they are registered already.
void RegisterVoiceDefaults(const TVoiceEntry &voice);
