#include "speech/Sapi4Unit.h"

#include "platform/sapi4/FliteEngine.h"
#include "settings/PreferenceUnit.h"
#include "speech/Sapi4Steps.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/TTSFilter.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>

#include <utility>

#include <flite/flite_version.h>

namespace {

TPreferences *prefs() { return TPreferences::Instance(); }

// How long the pause at the end of a file may take to be written beyond its own length.
constexpr int kEndPauseTimeoutMs = 30000;

// What the engine's mode enumerator reports.
QList<TSapi4ModeRecord> engineModes()
{
    QList<TSapi4ModeRecord> records;
    for (const sapi4::FliteMode &m : sapi4::Modes()) {
        TSapi4ModeRecord r;
        r.Manufacturer = QStringLiteral("Flite");
        r.Product = QStringLiteral("Flite " FLITE_PROJECT_VERSION);
        r.ModeName = m.modeName;
        r.Speaker = m.speaker;
        r.LanguageId = 1033;
        records.append(r);
    }
    return records;
}

} // namespace

std::function<QList<TSapi4ModeRecord>()> TSapi4::ModeSource = engineModes;

TSapi4::TSapi4(QObject *owner) : TSpeechAPI(owner)
{
    UtilsClass::LogMessage("Entered TSapi4 Create");
    UtilsClass::LogMessage("Creating Sapi4 object ...");
    try {
        Engine = std::make_unique<TTTS>();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Sapi4 Create Error: ") + ExceptionText(e));
        throw;
    }
    UtilsClass::LogMessage("Sapi4 object created");
    UtilsClass::LogMessage("Setting audio device ...");
    Engine->SetAudioDeviceID(prefs() ? WavDeviceNameToDeviceID(prefs()->TTS_AudioDeviceName()) : -1);
    UtilsClass::LogMessage("Audio Device Assigned");
    bindEvents();
    UtilsClass::LogMessage("Exit TSapi4 Create");
}

TSapi4::~TSapi4() = default;

void TSapi4::bindEvents()
{
    Engine->OnAudioStop = [this](TTTS *, qint64) { audioStopHandler(); };
    Engine->OnWordPosition = [this](TTTS *, qint64 time, int offset) { wordPosnHandler(offset, time); };
    Engine->OnTextDataDone = [this](TTTS *) { textDataDoneHandler(); };
    m_wordEventsOff = false;
}

// ---- enumeration and ranges -----------------------------------------------------------

QString TSapi4::GetATTNV_Version(const QString &product)
{
    UtilsClass::LogMessageW(QStringLiteral("TSapi4.GetATTNV_Version: ProductName: ") + product);
    const QString version = sapi4steps::NaturalVoicesVersion(product);
    UtilsClass::LogMessageW(QStringLiteral("GetATTNV_Version: ") + version);
    return version;
}

void TSapi4::LoadVoices(TVoiceList &voices, TEngineList &engines)
{
    UtilsClass::LogMessage("Entered TSapi4 LoadVoices");
    for (const TSapi4ModeRecord &mode : ModeSource()) {
        try {
            if (mode.Product == QLatin1String("DanTTS") && mode.ModeName.contains(QLatin1String("telefon")))
                continue;
            const QString version =
                mode.Product.contains(QLatin1String("Natural Voices")) ? GetATTNV_Version(mode.Product) : QString();
            TEngineEntry *engine = engines.AddSapi4Entry(mode.Manufacturer, mode.Product, mode.LanguageId, version);
            UtilsClass::LogMessage("Returned from AddSapi4Entry");
            if (!engine)
                continue;
            // Telephone modes other than Microsoft's are left out by the catalogue's rules.
            TVoiceEntry *v = voices.AddSapi4Voice(mode, engine);
            if (!v)
                continue;
            v->SpeechAPI = this;
            UtilsClass::LogMessageW(QStringLiteral("Loaded voice ") + v->Name);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("Sapi4 LoadVoices Exception: ") + ExceptionText(e));
        }
    }
    UtilsClass::LogMessage("Exit TSapi4 LoadVoices");
}

void TSapi4::SetVoiceDefaultValues(TVoiceEntry *voice)
{
    if (voice->PitchMin != -1)
        return;
    // The probe needs no sound output: its audio would go to the caller.
    TTTS probe;
    probe.SetOutputDest(odDirect);
    probe.SetModeName(voice->TokenId);
    probe.SetActive(true);
    voice->PitchDefault = probe.Pitch();
    if (voice->Engine && voice->Engine->SupportsPitch) {
        voice->PitchMin = probe.MinPitch();
        voice->PitchMax = probe.MaxPitch();
    } else {
        voice->PitchMin = voice->PitchMax = voice->PitchDefault;
    }
    voice->SpeedMin = probe.MinSpeed();
    voice->SpeedMax = probe.MaxSpeed();
    voice->SpeedDefault = probe.Speed();
    voice->VolumeMin = probe.MinVolume();
    voice->VolumeMax = probe.MaxVolume();
    voice->VolumeDefault = probe.LeftVolume();
    if (voice->Pitch <= 0)
        voice->Pitch = voice->PitchDefault;
    if (voice->Speed <= 0)
        voice->Speed = voice->SpeedDefault;
    if (voice->Volume <= 0)
        voice->Volume = voice->VolumeDefault;
    if (voice->Engine && voice->Engine->Vendor == QLatin1String("AT&T Labs"))
        voice->SpeedMin += 1;
    probe.SetActive(false);
}

void TSapi4::step(TVoiceEntry *voice, bool speed, int direction)
{
    SetVoiceDefaultValues(voice);
    const sapi4steps::Range range = speed ? sapi4steps::Range{voice->SpeedMin, voice->SpeedMax, voice->SpeedDefault}
                                          : sapi4steps::Range{voice->PitchMin, voice->PitchMax, voice->PitchDefault};
    int &value = speed ? voice->Speed : voice->Pitch;
    value = sapi4steps::Step(value, range, direction, prefs() && prefs()->Switches.VOVNavigationsEnabled);
}

void TSapi4::IncreaseSpeed(TVoiceEntry *voice) { step(voice, true, 1); }
void TSapi4::DecreaseSpeed(TVoiceEntry *voice) { step(voice, true, -1); }
void TSapi4::IncreasePitch(TVoiceEntry *voice) { step(voice, false, 1); }
void TSapi4::DecreasePitch(TVoiceEntry *voice) { step(voice, false, -1); }

void TSapi4::ValidateVoiceChangeTags(const QString &, TVoiceList &) {}

void TSapi4::SetAudioDevice(int deviceIndex)
{
    if (deviceIndex == Engine->AudioDeviceID())
        return;
    if (Engine->Active())
        Engine->SetActive(false);
    Engine->SetAudioDeviceID(deviceIndex);
}

int TSapi4::FileRunRate(const TVoiceEntry *voice) const
{
    const sapi4::FliteMode *mode = voice ? sapi4::FindMode(voice->TokenId) : nullptr;
    return mode ? mode->sampleRate : 16000;
}

// ---- activation --------------------------------------------------------------------------

void TSapi4::applyAttributes(TVoiceEntry *voice)
{
    try {
        if (Engine->Pitch() != voice->Pitch)
            Engine->SetPitch(voice->Pitch);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Exception setting pitch(1): ") + ExceptionText(e));
        SetVoiceDefaultValues(voice);
        voice->Pitch = voice->PitchDefault;
        try {
            Engine->SetPitch(voice->Pitch);
        } catch (const std::exception &e2) {
            UtilsClass::LogMessageW(QStringLiteral("Exception setting pitch(2): ") + ExceptionText(e2));
        }
    }
    try {
        Engine->SetSpeed(voice->Speed);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Exception setting speed: ") + ExceptionText(e));
        SetVoiceDefaultValues(voice);
        voice->Speed = voice->SpeedDefault;
        Engine->SetSpeed(voice->Speed);
    }
    try {
        Engine->SetLeftVolume(voice->Volume);
        Engine->SetRightVolume(voice->Volume);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Exception setting volume: ") + ExceptionText(e));
        voice->Volume = voice->VolumeDefault;
        try {
            Engine->SetLeftVolume(voice->Volume);
            Engine->SetRightVolume(voice->Volume);
        } catch (const std::exception &e2) {
            UtilsClass::LogMessageW(QStringLiteral("Exception setting volume(2): ") + ExceptionText(e2));
        }
    }
}

void TSapi4::logSettings(const char *what, const TVoiceEntry *voice, int realTime) const
{
    UtilsClass::LogMessageW(QLatin1String(what) + QStringLiteral(" - Voice = ") + voice->Name);
    UtilsClass::LogMessageW(QStringLiteral("         Speed = %1").arg(voice->Speed));
    UtilsClass::LogMessageW(QStringLiteral("         Pitch = %1").arg(voice->Pitch));
    if (realTime >= 0)
        UtilsClass::LogMessageW(QStringLiteral("         RealTime = %1").arg(realTime));
    const QString volume = realTime >= 0 ? QStringLiteral("         Volume = %1") : QStringLiteral("        Volume = %1");
    UtilsClass::LogMessageW(volume.arg(voice->Volume));
}

void TSapi4::Activate(TVoiceEntry *voice)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered TSapi4.Activate - ") + voice->Name);
    if (!(KeepEngineActive && Engine->Active())) {
        TSpeechAPI::Activate(voice);
        Engine->SetActive(false);
        m_fileRun = false;
        m_stopWhilePaused = false;
        Engine->SetOutputDest(odAudioDevice);
        Engine->SetOutputFile(QString());
        bindEvents();
        CharSize = voice->Engine ? voice->Engine->CharSize : 2;
        soundCardCheck(QStringLiteral("TSapi4"));
        if (voice->Speed < 1 || voice->Volume < 1)
            SetVoiceDefaultValues(voice);
        try {
            Engine->SetModeName(voice->TokenId);
            Engine->SetControlTags(ctTagged);
            UtilsClass::LogMessage("Setting Active property to true");
            Engine->SetActive(true);
            if (!Engine->Active())
                throw Exception(QStringLiteral("TTS Activation failed in Play"));
            applyAttributes(voice);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("TSapi4.Activate: ") + ExceptionText(e));
            throw;
        }
    }
    UtilsClass::LogMessage("TTS Activated");
    ActiveVoice = voice;
    SetActive(true);
    if (OnAudioStart)
        OnAudioStart(this);
    logSettings("Exitting Activate", voice);
}

void TSapi4::SetActive(bool active)
{
    if (!active && KeepEngineActive)
        return;
    TSpeechAPI::SetActive(active);
    if (!active && m_fileRun && !ResetRequested && Engine->Active()) {
        try {
            appendEndPause();
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("TSapi4.SetActive: ") + ExceptionText(e));
        }
    }
    try {
        Engine->SetActive(active);
    } catch (const std::exception &e) {
        // Closing the file completes it: a failure is the run's, never a success.
        UtilsClass::LogMessageW(QStringLiteral("TSapi4.SetActive: ") + ExceptionText(e));
        const auto *ole = dynamic_cast<const EOleSysError *>(&e);
        if (ErrorCode == 0 && !ResetRequested)
            ErrorCode = ole && uint32_t(ole->ErrorCode()) == 0x80030070u ? 2 : 3;
    }
    if (!active)
        m_fileRun = false;
}

// The silence a file ends with, written before the file is closed.
void TSapi4::appendEndPause()
{
    const TVoiceEntry *voice = nullptr;
    if (ActiveVoice && ActiveVoice->TokenId == Engine->ModeName())
        voice = ActiveVoice;
    const int n = prefs() ? prefs()->PauseAtWavEOF() : 0;
    if (!voice || !voice->Engine || !voice->Engine->AppendsEndPause)
        return;
    UtilsClass::LogMessageW(QStringLiteral("Pause At Wav EOF value: %1").arg(n));
    if (n < 2)
        return;
    UtilsClass::LogMessage("Adding pause to end of wav file");
    // Nothing of the pause is a word or the end of the run.
    Engine->OnAudioStop = nullptr;
    Engine->OnWordPosition = nullptr;
    Engine->OnTextDataDone = nullptr;
    // Silence is no engine work to spread over time: it is written at once, so the wait below
    // is as short as the write, not the pause's length at the write speed.
    Engine->SetRealTime(0);
    Engine->Speak(QStringLiteral("\\Pau=%1\\").arg(n));
    UtilsClass::LogMessage("start");
    if (!Engine->WaitUntilDone(n + kEndPauseTimeoutMs))
        UtilsClass::LogMessage("The pause at the end of the file was not written in time");
    UtilsClass::LogMessage("end");
    bindEvents();
}

// ---- speaking ------------------------------------------------------------------------------

QString TSapi4::filtered(const QString &text, const TVoiceEntry *voice) const
{
    return Filter && voice && voice->Engine ? Filter->ApplyFilter(voice->Engine, text) : text;
}

void TSapi4::Play(const QString &text, TVoiceEntry *voice)
{
    TSpeechAPI::Play(text, voice);
    UtilsClass::LogMessage("Entered TSapi4.Play");
    TextLength = 0;
    try {
        Activate(voice);
        const QString t = filtered(text, voice);
        try {
            Engine->Speak(t);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("TTS Speak Exception:") + ExceptionText(e));
            throw;
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi4.Play Exception: ") + ExceptionText(e));
        throw;
    }
}

void TSapi4::PlayText(const QString &text)
{
    TSpeechAPI::PlayText(text);
    try {
        Engine->Speak(filtered(text, ActiveVoice));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TTS Speak Exception:") + ExceptionText(e));
        throw;
    }
}

void TSapi4::PlayToFileInit(TVoiceEntry *voice, const QString &fileName)
{
    TSpeechAPI::PlayToFileInit(voice, fileName);
    CharSize = voice->Engine ? voice->Engine->CharSize : 2;
    m_stopWhilePaused = false;
    const int realTime = prefs() ? prefs()->TTS_WaveConvRate() : 0;
    try {
        if (voice->Speed < 1 || voice->Volume < 1)
            SetVoiceDefaultValues(voice);
        Engine->SetActive(false);
        Engine->SetModeName(voice->TokenId);
        Engine->SetControlTags(ctTagged);
        Engine->SetOutputDest(odFile);
        Engine->SetOutputFile(fileName);
        bindEvents();
        Engine->SetActive(true);
        if (!Engine->Active())
            throw Exception(QStringLiteral("TTS Activation failed in PlayToFileInit"));
        m_fileRun = true;
        applyAttributes(voice);
        try {
            Engine->SetRealTime(realTime);
        } catch (const std::exception &) {
            UtilsClass::LogMessageW(QStringLiteral("Exception setting real time property to %1").arg(realTime));
        }
        ActiveVoice = voice;
        SetActive(true);
        if (OnAudioStart)
            OnAudioStart(this);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi4.PlaytoFileInit: ") + ExceptionText(e));
        throw;
    }
    logSettings("Exitting PlayToFileInit", voice, realTime);
}

void TSapi4::PlayToFile(TVoiceEntry *voice, const QString &text)
{
    TSpeechAPI::PlayToFile(voice, text);
    try {
        Engine->Speak(filtered(text, voice));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi4.PlayToFile: ") + ExceptionText(e));
        throw;
    }
}

// ---- notifications ---------------------------------------------------------------------------

void TSapi4::audioStopHandler()
{
    UtilsClass::LogMessage("Sapi4 AudioStopHandler");
    if (Paused) {
        // The end of audio that ran out just as the pause came: taken up on resume.
        m_stopWhilePaused = true;
        return;
    }
    // A file that could not be written ends the run with an error, not as done.
    if (m_fileRun && !ResetRequested) {
        try {
            Engine->CheckOutput();
        } catch (const EOleSysError &e) {
            UtilsClass::LogMessageW(QStringLiteral("Sapi4 output Exception: ") + ExceptionText(e));
            ErrorCode = uint32_t(e.ErrorCode()) == 0x80030070u ? 2 : 3;
            ResetRequested = true;
            TTSFinishedHandler();
            return;
        }
    }
    if (StreamObject && !ResetRequested) {
        BufferFinishedHandler();
        return;
    }
    UtilsClass::LogMessage("Processing AudioStop");
    TTSFinishedHandler();
}

void TSapi4::textDataDoneHandler() { UtilsClass::LogMessage("Entered TSapi4.TextDataDoneHandler"); }

double TSapi4::FileSecondsWritten() const
{
    const qint64 ms = m_fileRun ? Engine->FileMsWritten() : -1;
    return ms >= 0 ? ms / 1000.0 : -1;
}

void TSapi4::wordPosnHandler(int byteOffset, qint64 timeMs)
{
    if (m_wordEventsOff)
        return;
    try {
        const int position = byteOffset / std::max(1, CharSize);
        reportWord(position, position, -1, false, m_fileRun ? timeMs / 1000.0 : -1);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Sapi4 WordPosnHandler Exception: ") + ExceptionText(e));
        UtilsClass::LogMessage("Disabling Highlighting until next request");
        m_wordEventsOff = true;
        Engine->OnWordPosition = nullptr;
    }
}

// ---- control ------------------------------------------------------------------------------------

void TSapi4::Skip()
{
    UtilsClass::LogMessage("Entered TSapi4 Skip");
    if (!Engine->Active())
        return;
    try {
        Engine->AudioReset();
    } catch (const std::exception &e) {
        if (Engine->Active())
            throw;
        UtilsClass::LogMessageW(QStringLiteral("Sapi4 Skip Exception: ") + ExceptionText(e));
    }
    // The buffers of a stream run that were dropped are not waited for: the run ends here.
    BuffersStarted = BuffersFinished;
    TTSFinishedHandler();
}

void TSapi4::AudioReset()
{
    TSpeechAPI::AudioReset();
    Paused = false;
    m_stopWhilePaused = false;
    if (!Engine->Active())
        return;
    try {
        Engine->AudioReset();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Sapi4 AudioReset Exception: ") + ExceptionText(e));
    }
    TTSFinishedHandler();
}

void TSapi4::Pause()
{
    Paused = true;
    try {
        Engine->AudioPause();
    } catch (const std::exception &) {
        UtilsClass::LogMessage("Pause Exception");
        Paused = false;
    }
}

void TSapi4::Resume()
{
    Paused = false;
    try {
        Engine->AudioResume();
    } catch (const std::exception &) {
        UtilsClass::LogMessage("Pause Exception");
        Paused = true;
        return;
    }
    // An end that came while paused.
    if (std::exchange(m_stopWhilePaused, false))
        audioStopHandler();
    else if (m_finishPending)
        TTSFinishedHandler();
}

bool TSapi4::TestAudioDevice(int index)
{
    const int was = Engine->AudioDeviceID();
    bool ok = false;
    try {
        Engine->SetActive(false);
        Engine->SetOutputDest(odAudioDevice);
        Engine->SetAudioDeviceID(index);
        Engine->SetActive(true);
        ok = Engine->Active();
    } catch (const std::exception &e) {
        QuillonTools::MessageDialog(ExceptionText(e), QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
    } catch (...) {
        QuillonTools::MessageDialog(QCoreApplication::translate("TSapi4", "Audio Device check failed"), QString(),
                                    QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
    }
    if (!ok)
        QuillonTools::MessageDialog(
            QCoreApplication::translate("TSapi4", "Audio device check failed. ") + u'\r' +
                QCoreApplication::translate("TSapi4", "Verify that the device you have selected is a valid audio device") +
                QStringLiteral("\r\r") +
                QCoreApplication::translate("TSapi4", "Please contact Quillon Support if you're having problems"),
            QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
    try {
        Engine->SetActive(false);
        Engine->SetAudioDeviceID(was);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(ExceptionText(e));
    }
    return ok;
}
