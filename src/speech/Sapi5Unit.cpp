#include "speech/Sapi5Unit.h"

#include "settings/PreferenceUnit.h"
#include "speech/Sapi4Steps.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/TTSFilter.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/sapi5/SpFileStream.h"
#include "platform/sapi5/SpMMAudioOut.h"
#include "platform/sapi5/SpObjectTokenCategory.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cmath>


std::function<QList<SpObjectTokenPtr>()> TSapi5::TokenSource = [] {
    sapi5::SpObjectTokenCategory cat;
    cat.SetId(sapi5::kVoicesCategory);
    return cat.EnumerateTokens();
};
qint64 TSapi5::WaveSizeLimit = 2000000000LL;
quint64 TSapi5::FileDataLimitForTest = 0;

namespace {

constexpr int32_t kNotFound = static_cast<int32_t>(0x8004503A);
const QString kLHClsid = QStringLiteral("{D5EC42C0-E523-11D3-9C0C-00A0C967A2D1}");
const QString kAcapelaClsid = QStringLiteral("{20A3BC3E-7813-41ab-90E4-09956F120ABF}");

TPreferences *prefs() { return TPreferences::Instance(); }

bool isNeoSpeech(const TVoiceEntry *v) { return v && v->Engine && v->Engine->EngineName == QLatin1String("NeoSpeech"); }

// The wave-out device the settings name.
int settingsDevice()
{
    return prefs() ? TSpeechAPI::WavDeviceNameToDeviceID(prefs()->TTS_AudioDeviceName()) : -1;
}

} // namespace

TSapi5::TSapi5(QObject *owner) : TSpeechAPI(owner)
{
    UtilsClass::LogMessage("Entered TSapi5 Create");
    try {
        if (!IsSapi5Installed())
            throw Exception(QStringLiteral("Test for Sapi5 installed failed"));
        // A connection test: make a voice object and let it go again.
        { sapi5::SpVoice probe; }
        DeviceIndex = -1;
        RunTimer = new QTimer(this);
        RunTimer->setInterval(500);
        connect(RunTimer, &QTimer::timeout, this, [this] { timer2Timer(); });
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Sapi5 Create Error: ") + ExceptionText(e));
        throw;
    }
    UtilsClass::LogMessage("Exit TSapi5 Create");
}

TSapi5::~TSapi5()
{
    UtilsClass::LogMessage("Entered TSapi5 Destroy");
    UtilsClass::LogMessage("Releasing SpVoice");
    m_voice.reset();
    m_audioOut.reset();
    m_fileStream.reset();
}

bool TSapi5::IsSapi5Installed()
{
    UtilsClass::LogMessage("Entered TSapi5 IsSapi5Installed");
    int count = 0;
    try {
        for (const SpObjectTokenPtr &t : TokenSource()) {
            try {
                if (!t->GetAttribute(QStringLiteral("Name")).trimmed().isEmpty())
                    ++count;
            } catch (const std::exception &e) {
                UtilsClass::LogMessageW(ExceptionText(e));
            }
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Voice Token Category Error:") + ExceptionText(e));
        return false;
    }
    if (count == 0)
        UtilsClass::LogMessage("No Sapi5 voices found during enumeration");
    UtilsClass::LogMessage("Exit TSapi5 IsSapi5Installed");
    return count > 0;
}

// ---- voice object -------------------------------------------------------------------

void TSapi5::createVoice()
{
    if (m_voice)
        return;
    try {
        UtilsClass::LogMessage("Creating SpVoice");
        m_voice = std::make_unique<sapi5::SpVoice>();
        UtilsClass::LogMessage("Sapi5 Connecting");
        m_voice->OnEndStream = [this](quint32 stream, qint64) { onEndStream(stream); };
        m_voice->OnWord = [this](quint32 stream, qint64 at, qsizetype pos, qsizetype len) { onWord(stream, pos, len, at); };
        UtilsClass::LogMessage("Sapi5 Connected");
        if (DeviceIndex != -1)
            assignAudioDevice();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Sapi5 Create Error: ") + ExceptionText(e));
        m_voice.reset();
        throw;
    }
}

void TSapi5::releaseVoice()
{
    m_voice.reset();
    m_prefixLength.clear();
    // A new voice object numbers its streams from 1 again.
    m_ignoreEndsUpTo = 0;
    m_settingsStream = 0;
}

void TSapi5::assignAudioDevice()
{
    UtilsClass::LogMessage("Entered TSapi5 AssignAudioDevice");
    UtilsClass::LogMessageW(QStringLiteral("Device number is %1").arg(DeviceIndex));
    if (DeviceIndex == -1) {
        try {
            m_voice->SetAudioOutput(nullptr);
            UtilsClass::LogMessage("AudioOutput was set to default");
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("SetAudioDevice Exception: ") + ExceptionText(e));
        }
    } else {
        const QString name = QuillonTools::WavDeviceIDToDeviceName(DeviceIndex).left(32);
        if (name == QuillonTools::WaveMapperName())
            UtilsClass::LogMessage("waveOutGetDevCaps detected error");
        try {
            sapi5::SpObjectTokenCategory cat;
            cat.SetId(sapi5::kAudioOutputCategory);
            for (const SpObjectTokenPtr &t : cat.EnumerateTokens()) {
                if (t->Description() == name) {
                    m_voice->SetAudioOutput(t);
                    break;
                }
            }
        } catch (const std::exception &e) {
            UtilsClass::LogMessage("Error creating Speech Object Token Category");
            UtilsClass::LogMessageW(ExceptionText(e));
            throw;
        }
    }
    UtilsClass::LogMessage("Exit AssignAudioDevice");
}

void TSapi5::SetAudioDevice(int deviceIndex)
{
    if (deviceIndex == DeviceIndex)
        return;
    DeviceIndex = deviceIndex;
    if (m_voice) {
        releaseVoice();
        createVoice();
    }
}

void TSapi5::SetActive(bool active)
{
    TSpeechAPI::SetActive(active);
    if (active)
        return;
    if (RunTimer)
        RunTimer->stop();
    m_audioOut.reset();
    if (m_fileStream) {
        try {
            m_fileStream->Close();
        } catch (const EOleSysError &e) {
            UtilsClass::LogMessageW(QStringLiteral("SpOutputStream Close Exception: ") + ExceptionText(e));
            // The file is completed here (a wave's header, an encoder's last bytes): a failure
            // is the run's, never a success.
            if (ErrorCode == 0 && !ResetRequested)
                ErrorCode = uint32_t(e.ErrorCode()) == 0x80030070u ? 2 : 3;
        }
        m_fileStream.reset();
    }
    freeStreamObject();
    try {
        releaseVoice();
    } catch (...) {
    }
}

// ---- enumeration ------------------------------------------------------------------

QString TSapi5::GetATTNV_Version(const QString &description)
{
    UtilsClass::LogMessageW(QStringLiteral("TSapi5.GetATTNV_Version: Token Description: ") + description);
    QString version = sapi4steps::NaturalVoicesVersion(description);
    if (version.isEmpty())
        version = QStringLiteral("1.1");
    UtilsClass::LogMessageW(QStringLiteral("GetATTNV_Version: ") + version);
    return version;
}

int TSapi5::SetOutputStreamFormat(const QString &name, const QString &vendor, const QString &version,
                                  const SpObjectTokenPtr &token)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered Sapi5 SetOuputStreamFormat for Voice: ") + name);
    UtilsClass::LogMessageW(QStringLiteral("Engine Version: ") + version);
    int format = -1;
    try {
        const QString sw = UtilsClass::GetResellerString(vendor + QStringLiteral("WavFormat"), QStringLiteral("0"));
        if (sw == QLatin1String("8"))
            format = 6;
        else if (sw == QLatin1String("11"))
            format = 10;
        else if (sw == QLatin1String("16"))
            format = 18;
        else if (sw == QLatin1String("22"))
            format = 22;
        else if (sw != QLatin1String("0"))
            UtilsClass::LogMessageW(QStringLiteral("Invalid reseller wav format, ") + vendor + QStringLiteral(", value=") + sw);
        if (format != -1) {
            UtilsClass::LogMessageW(QStringLiteral("SetOutputStreamFormat: Setting output format to %1khz").arg(sw));
        } else if (vendor == QLatin1String("AT&T Labs") && version != QLatin1String("1.1")) {
            format = 6;
            if (name.contains(QLatin1String("16")))
                format = 18;
            else if (name.contains(QLatin1String("22")))
                format = 22;
            UtilsClass::LogMessageW(QStringLiteral("SetOutputStreamFormat: Setting output format to %1khz")
                                        .arg(format == 6 ? 8 : (format == 18 ? 16 : 22)));
        } else if (vendor == QLatin1String("AT&T Labs")) {
            // The broadband driver of the voice decides between 8 and 16 kHz.
            const QString data = token ? token->GetAttribute(QStringLiteral("TTSData")) : QString();
            QString driver;
            QFile cfg(data + QStringLiteral("/tts.cfg"));
            try {
                if (!data.isEmpty() && cfg.open(QIODevice::ReadOnly)) {
                    for (const QString &line : QString::fromLatin1(cfg.readAll()).split(u'\n')) {
                        const QStringList w = line.simplified().split(u' ');
                        if (w.size() >= 3 && w[0] == QLatin1String("Voice") && w[1] == name) {
                            driver = data + u'/' + w[2] + u'/' + name + QStringLiteral("/dbpcmbec");
                            break;
                        }
                        if (line.contains(QLatin1String("VoiceAudio")) && line.contains(name) &&
                            line.contains(QLatin1String("dbpcmbec"))) {
                            driver = data + u'/' + line.section(u'=', 1).trimmed();
                            break;
                        }
                    }
                }
            } catch (const std::exception &e) {
                UtilsClass::LogMessageW(QStringLiteral("Error reading AT&T tts.cfg: ") + ExceptionText(e));
                UtilsClass::LogMessageW(QStringLiteral("ATTBroadBandDriver: ") + driver);
            }
            if (driver.isEmpty())
                driver = data + QStringLiteral("/english/") + name + QStringLiteral("/dbpcmbec");
            if (!data.isEmpty() && QFileInfo::exists(driver)) {
                UtilsClass::LogMessage("driver dbpcmbec found - setting format to 16khz");
                format = 18;
            } else {
                UtilsClass::LogMessage("driver dbpcmbec not found - setting format to 8khz");
                format = 6;
            }
        } else if (vendor == QLatin1String("Cepstral")) {
            QString folder;
            try {
                folder = token ? token->GetStringValue(QStringLiteral("voxdir")) : QString();
            } catch (const std::exception &e) {
                UtilsClass::LogMessageW(QStringLiteral("GetStringValueForToken Exception: ") + ExceptionText(e));
            }
            try {
                const int rate = GetCepstralFrequencySetting(folder + QStringLiteral("/Settings.txt"));
                switch (rate) {
                case 8000: format = 6; break;
                case 11025: format = 10; break;
                case 16000: format = 18; break;
                case 22050: format = 22; break;
                default: throw Exception(QStringLiteral("Unrecognized frequency: %1").arg(rate));
                }
                UtilsClass::LogMessageW(QStringLiteral("SetOutputStreamFormat: Setting output format to %1khz").arg(rate / 1000));
            } catch (const std::exception &e) {
                UtilsClass::LogMessageW(QStringLiteral("Exception getting Cepstral frequency: ") + ExceptionText(e));
                format = 18;
            }
        } else if (vendor == QLatin1String("Loquendo")) {
            format = 18;
        } else if (vendor == QLatin1String("NeoSpeech")) {
            format = name.contains(QLatin1String("8k")) ? 6 : 18;
        } else {
            if (vendor == QLatin1String("Microsoft") && name.contains(QLatin1String("Anna")))
                format = 18;
            if (name.contains(QLatin1String("11")))
                format = 10;
            else if (name.contains(QLatin1String("16")))
                format = 18;
            else if (name.contains(QLatin1String("22")))
                format = 22;
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("SetOutputStreamFormat Error: ") + ExceptionText(e));
    }
    UtilsClass::LogMessage("Exit Sapi5 SetOuputStreamFormat");
    return format;
}

void TSapi5::LoadVoices(TVoiceList &voices, TEngineList &engines)
{
    UtilsClass::LogMessage("Entered TSapi5 LoadVoices");
    bool failed = false;
    for (const SpObjectTokenPtr &token : TokenSource()) {
        QString name;
        try {
            name = token->GetAttribute(QStringLiteral("Name"));
            UtilsClass::LogMessageW(QStringLiteral("Voice Attribute Name: ") + name);
            if (name == QLatin1String("SampleTTSVoice"))
                continue;
            QString vendor;
            const QString description = token->Description();
            if (token->HasAttribute(QStringLiteral("Vendor"))) {
                vendor = token->GetAttribute(QStringLiteral("Vendor"));
                if (vendor.trimmed().isEmpty()) {
                    if (!description.contains(QLatin1String("ATT DTNV"))) {
                        UtilsClass::LogMessage("Ignoring voice token with blank vendor attribute");
                        continue;
                    }
                    vendor = QStringLiteral("AT&T Labs");
                    UtilsClass::LogMessage("Blank vendor attribute found, setting to \"AT&T Labs\"");
                }
            } else if (token->GetStringValue(QStringLiteral("CLSID")) == kLHClsid) {
                vendor = QStringLiteral("L&H");
            } else if (description.contains(QLatin1String("ATT DTNV"))) {
                vendor = QStringLiteral("AT&T Labs");
            } else {
                throw EOleSysError(QStringLiteral("Attribute not found"), kNotFound);
            }
            UtilsClass::LogMessageW(QStringLiteral("Vendor: ") + vendor);
            const QString language = token->GetAttribute(QStringLiteral("Language"));
            UtilsClass::LogMessageW(QStringLiteral("Language: ") + language);
            const QString version = vendor == QLatin1String("AT&T Labs") ? GetATTNV_Version(description) : QString();
            if (vendor.compare(QLatin1String("Voiceware"), Qt::CaseInsensitive) == 0)
                vendor = QStringLiteral("NeoSpeech");
            else if (vendor.contains(QLatin1String("Acapela")))
                vendor = QStringLiteral("Acapela");
            TEngineEntry *engine = engines.AddSapi5Entry(vendor, language, version);
            if (!engine)
                continue;
            const QString display = name.left(1).toUpper() + name.mid(1);
            const int format = SetOutputStreamFormat(display, vendor, version, token);
            const int khz = format == 18 ? 16 : (format == 22 ? 22 : 0);
            TVoiceEntry *v = voices.AddSapi5Voice({name, token->GetStringValue(QStringLiteral("CLSID")), khz, token}, engine);
            if (!v)
                continue;
            v->OutputFormat = format;
            v->SpeechAPI = this;
            UtilsClass::LogMessageW(QStringLiteral("Loaded voice ") + v->Name);
        } catch (const EOleSysError &e) {
            if (e.ErrorCode() == kNotFound) {
                UtilsClass::LogMessageW(QStringLiteral("SPERR_NOT_FOUND: ") + name);
            } else {
                UtilsClass::LogMessageW(QStringLiteral("Ole Error: ") + name + QStringLiteral(" - ") + e.Message());
                failed = true;
            }
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("Sapi5 Load Voice Loop Error: ") + name);
            UtilsClass::LogMessageW(ExceptionText(e));
            failed = true;
        }
    }
    UtilsClass::LogMessage("Exit TSapi5 LoadVoices");
    if (failed)
        throw Exception(QCoreApplication::translate("TSapi5", "Sapi5 Voice Enumeration Error.") + u' ' +
                        QCoreApplication::translate("TSapi5", "Please contact Lectavox support and send the "
                                                              "diagnostic log."));
}

// ---- ranges, formats, activation -------------------------------------------------------

void TSapi5::SetVoiceDefaultValues(TVoiceEntry *voice)
{
    speedRange(voice->SpeedMin, voice->SpeedMax);
    pitchRange(voice->PitchMin, voice->PitchMax);
    voice->PitchDefault = voice->SpeedDefault = 0;
    voice->VolumeMin = 0;
    voice->VolumeMax = 100;
    int volume = 100;
    try {
        sapi5::SpVoice probe;
        probe.SetVoice(voice->Token);
        volume = probe.Volume();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Sapi5 SetVoiceDefaultValues Exception: ") + ExceptionText(e));
        UtilsClass::LogMessageW(QStringLiteral("Setting default volume for voice ") + voice->Name + QStringLiteral(" to 100"));
        volume = 100;
    }
    if (voice->Engine && voice->Engine->Vendor.contains(QLatin1String("scansoft"), Qt::CaseInsensitive))
        volume = static_cast<int>(std::lround(volume * 0.75));
    voice->VolumeDefault = volume;
    if (voice->Pitch < voice->PitchMin || voice->Pitch > voice->PitchMax)
        voice->Pitch = voice->PitchDefault;
    if (voice->Speed < voice->SpeedMin || voice->Speed > voice->SpeedMax)
        voice->Speed = voice->SpeedDefault;
    if (voice->Volume < voice->VolumeMin || voice->Volume > voice->VolumeMax)
        voice->Volume = voice->VolumeDefault;
}

void TSapi5::speedRange(int &lo, int &hi) const
{
    // The switches may narrow what the runtime honours, never widen it: a step outside it
    // would sound like its neighbour.
    const TPreferences *p = prefs();
    lo = std::max(p ? p->Switches.Sapi5MinVoiceSpeed : -30, sapi5::kMinRate);
    hi = std::min(p ? p->Switches.Sapi5MaxVoiceSpeed : 30, sapi5::kMaxRate);
}

void TSapi5::pitchRange(int &lo, int &hi) const
{
    const TPreferences *p = prefs();
    lo = std::max(p ? p->Switches.Sapi5MinVoicePitch : -30, sapi5::kMinPitch);
    hi = std::min(p ? p->Switches.Sapi5MaxVoicePitch : 30, sapi5::kMaxPitch);
}

bool TSapi5::needsRanges(const TVoiceEntry *voice) const
{
    if (voice->RangesUndetermined())
        return true;
    int lo, hi;
    speedRange(lo, hi);
    const bool speedLoaded = isNeoSpeech(voice) ? (voice->Speed >= -10 && voice->Speed < 10)
                                                : (voice->Speed >= lo && voice->Speed <= hi);
    return !speedLoaded || voice->Volume < 0 || voice->Volume > 100;
}

int TSapi5::RunFormat(const TVoiceEntry *voice, int fileFormat, const QString &quality)
{
    if (fileFormat != 0)
        return voice->OutputFormat;
    if (!quality.contains(QLatin1String("kHz"))) {
        UtilsClass::LogMessage("Defaulting wav format");
        return voice->OutputFormat;
    }
    UtilsClass::LogMessageW(QStringLiteral("AudioQuality Preference: ") + quality);
    const QStringList w = quality.split(u' ', Qt::SkipEmptyParts);
    if (w.size() != 5)
        return voice->OutputFormat;
    UtilsClass::LogMessageW(QStringLiteral("Setting wav sample rate:") + w[0] + QStringLiteral(", sample size: ") + w[2]);
    const bool eight = w[2] == QLatin1String("8");
    const QString &rate = w[0];
    if (rate == QLatin1String("8.00"))
        return eight ? 4 : 6;
    if (rate == QLatin1String("11.02"))
        return eight ? 8 : 10;
    if (rate == QLatin1String("16.00"))
        return eight ? 16 : 18;
    if (rate == QLatin1String("22.05"))
        return eight ? 20 : 22;
    if (rate == QLatin1String("44.10"))
        return eight ? 32 : 34;
    if (rate == QLatin1String("48.00"))
        return w[4].compare(QLatin1String("mono"), Qt::CaseInsensitive) == 0 ? (eight ? 36 : 38) : (eight ? 37 : 39);
    return voice->OutputFormat;
}

QString TSapi5::ActivationMarkup(const TVoiceEntry *voice)
{
    QString markup;
    if (!(voice->Engine && voice->Engine->Vendor == QLatin1String("AT&T Labs")))
        markup = QStringLiteral("<PITCH ABSMIDDLE=\"%1\"/>").arg(voice->Pitch);
    markup += QStringLiteral("<RATE ABSSPEED=\"%1\"/>").arg(voice->Speed);
    return markup;
}

void TSapi5::xmlActivate(TVoiceEntry *voice)
{
    UtilsClass::LogMessage("Entered TSapi5 XMLActivate");
    try {
        const QString markup = ActivationMarkup(voice);
        if (isNeoSpeech(voice)) {
            MarkupPrefix = markup;
            UtilsClass::LogMessageW(QStringLiteral("XMLActivationString: ") + markup);
            IgnoreNextEndStream = false;
        } else {
            UtilsClass::LogMessageW(markup);
            // Its end of stream is never the end of a run.
            m_settingsStream = m_voice->Speak(markup, sapi5::SVSFIsXML | sapi5::SVSFPersistXML);
            IgnoreNextEndStream = true;
            UtilsClass::LogMessage("after set speed");
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("XMLActivate Exception: ") + ExceptionText(e));
        throw;
    }
    UtilsClass::LogMessage("Exit XMLActivate");
}

void TSapi5::applyVolume(TVoiceEntry *voice)
{
    if (voice->Volume < 0 || voice->Volume > 100)
        SetVoiceDefaultValues(voice);
    UtilsClass::LogMessageW(QStringLiteral("Setting volume to %1").arg(voice->Volume));
    try {
        m_voice->SetVolume(voice->Volume);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Volume Assignment Exception(1): ") + ExceptionText(e));
        try {
            m_voice->SetVolume(100);
        } catch (const std::exception &e2) {
            UtilsClass::LogMessageW(QStringLiteral("Volume Assignment Exception(2): ") + ExceptionText(e2));
        }
    }
}

void TSapi5::logFormat(int format)
{
    try {
        const sapi5::WaveFormat f = sapi5::FormatOfType(format);
        UtilsClass::LogMessage("Audio Format:");
        UtilsClass::LogMessageW(QStringLiteral("  Channels      : %1").arg(f.channels));
        UtilsClass::LogMessageW(QStringLiteral("  SamplesPerSec : %1").arg(f.samplesPerSec));
        UtilsClass::LogMessageW(QStringLiteral("  BitsPerSample : %1").arg(f.bitsPerSample));
        UtilsClass::LogMessageW(QStringLiteral("  AvgBytesPerSec: %1").arg(f.avgBytesPerSec()));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("DebugAudioFormat Exception: ") + ExceptionText(e));
    }
}

void TSapi5::Activate(TVoiceEntry *voice)
{
    createVoice();
    TSpeechAPI::Activate(voice);
    UtilsClass::LogMessageW(QStringLiteral("Entered TSapi5 Activate - ") + voice->Name);
    OutputKind = QStringLiteral("Speakers");
    AudioStarted = false;
    if (voice->Token && voice->Token->GetStringValue(QStringLiteral("CLSID")) == kAcapelaClsid)
        UtilsClass::LogMessage("Acapela engine initialisation (nothing to do on this platform)");
    soundCardCheck(QStringLiteral("TSapi5"));
    if (needsRanges(voice))
        SetVoiceDefaultValues(voice);
    UtilsClass::LogMessageW(QStringLiteral("Activate Voice ID: ") + (voice->Token ? voice->Token->Id() : QString()));
    m_voice->SetVoice(voice->Token);
    try {
        applyVolume(voice);
        UtilsClass::LogMessage("Creating SpMMAudioOut object");
        m_audioOut = std::make_unique<sapi5::SpMMAudioOut>();
        m_audioOut->SetDeviceId(settingsDevice());
        // The speakers take the format of the window's file settings (a WAV quality sets it).
        const TPreferences *p = prefs();
        const int format = p ? RunFormat(voice, p->OUT_FileFormat(), p->AudioQuality()) : voice->OutputFormat;
        m_voice->SetAllowAudioOutputFormatChangesOnNextSet(format == -1);
        m_audioOut->SetFormatType(format);
        m_audioOut->Open();
        m_voice->SetAudioOutputStream(m_audioOut.get());
        UtilsClass::LogMessage("AudioOutputStream assigned");
        xmlActivate(voice);
        ActiveVoice = voice;
        logFormat(format);
        SetActive(true);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi5.Activate: ") + ExceptionText(e));
        if (m_voice)
            m_voice->SetAudioOutputStream(static_cast<sapi5::SpMMAudioOut *>(nullptr));
        m_audioOut.reset();
        throw;
    }
    UtilsClass::LogMessageW(QStringLiteral("Exitting Activate - Voice = ") + voice->Name);
    UtilsClass::LogMessageW(QStringLiteral("         Speed = %1").arg(voice->Speed));
    UtilsClass::LogMessageW(QStringLiteral("         Pitch = %1").arg(voice->Pitch));
}

// ---- speaking -------------------------------------------------------------------------

QString TSapi5::filtered(const QString &text, bool always)
{
    if ((always || UseFilter) && Filter && ActiveVoice && ActiveVoice->Engine)
        return Filter->ApplyFilter(ActiveVoice->Engine, text);
    return text;
}

quint32 TSapi5::speak(const QString &text, int flags)
{
    const int lead = std::exchange(LeadingSilenceMs, 0);
    if (OutputKind != QLatin1String("File"))
        m_voice->SetLeadingSilence(lead);
    const quint32 stream = m_voice->Speak(MarkupPrefix + text, flags);
    m_prefixLength.insert(stream, static_cast<int>(MarkupPrefix.size()));
    if (StreamObject)
        m_bufferStreams.insert(stream);
    return stream;
}

void TSapi5::Play(const QString &text, TVoiceEntry *voice)
{
    TSpeechAPI::Play(text, voice);
    UtilsClass::LogMessage("Entered TSapi5.Play");
    if (text.size() > kLongText) {
        // A long article is spoken in buffers from memory: the first words
        // are heard at once instead of after filtering all of it.
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
        buffer->open(QIODevice::ReadOnly);
        if (!PlayStream(std::move(buffer), voice, 0))
            throw Exception(QStringLiteral("The text could not be spoken"));
        return;
    }
    try {
        Activate(voice);
        WordEventsDisabled = false;
        const QString t = filtered(text, false);
        try {
            speak(t, sapi5::SVSFlagsAsync | sapi5::SVSFIsXML | sapi5::SVSFPersistXML);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("TTS Speak Exception:") + ExceptionText(e));
            throw;
        }
        RunTimer->start(500);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi5.Play Exception: ") + ExceptionText(e));
        throw;
    }
}

void TSapi5::PlayText(const QString &text)
{
    TSpeechAPI::PlayText(text);
    if (OutputKind == QLatin1String("File") && StreamObject) {
        // A buffer of a file run: the file's end gets its silence.
        playText1(text);
        return;
    }
    UtilsClass::LogMessage("Entered TSapi5 PlayText");
    WordEventsDisabled = false;
    const QString t = filtered(text, true);
    speak(t, sapi5::SVSFlagsAsync | sapi5::SVSFIsXML | sapi5::SVSFPersistXML);
    RunTimer->start(500);
}

void TSapi5::playText1(const QString &text)
{
    UtilsClass::LogMessage("Entered TSapi5 PlayText_1");
    QString t = filtered(text, true);
    if (StreamObject && StreamObject->EndOfStream)
        t += GetEndOfWavFileString();
    speak(t, sapi5::SVSFlagsAsync | sapi5::SVSFIsXML | sapi5::SVSFPersistXML);
    m_speakComplete = m_voice->SpeakCompleteEvent();
    m_haveSpeakComplete = true;
}

QString TSapi5::GetEndOfWavFileString() const
{
    UtilsClass::LogMessage("TSapi5 - Entered GetEndOfWavFileString");
    QString s;
    try {
        const int n = prefs() ? prefs()->PauseAtWavEOF() : 0;
        UtilsClass::LogMessageW(QStringLiteral("Pause At Wav EOF value: %1").arg(n));
        if (n > 0) {
            s = QStringLiteral("<SILENCE MSEC=\"%1\"/>").arg(n);
            if (isNeoSpeech(ActiveVoice) && ActiveVoice->Token &&
                ActiveVoice->Token->Description().contains(QLatin1String("VW ")))
                s = QStringLiteral("<VOLUME LEVEL=\"0\"> Done. ") + s + QStringLiteral(" Done. </VOLUME>");
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(ExceptionText(e));
        s.clear();
    }
    UtilsClass::LogMessageW(QStringLiteral("EndOfText String: ") + s);
    return s;
}

void TSapi5::PlayToFileInit(TVoiceEntry *voice, const QString &fileName)
{
    UtilsClass::LogMessage("Entered TSapi5 PlayToFileInit");
    createVoice();
    TSpeechAPI::PlayToFileInit(voice, fileName);
    if (voice->Token && voice->Token->GetStringValue(QStringLiteral("CLSID")) == kAcapelaClsid)
        UtilsClass::LogMessage("Acapela engine initialisation (nothing to do on this platform)");
    LastGoodPosition = 0;
    OutputKind = QStringLiteral("File");
    AudioStarted = false;
    try {
        if (needsRanges(voice))
            SetVoiceDefaultValues(voice);
        m_voice->SetVoice(voice->Token);
        applyVolume(voice);
        m_fileStream = std::make_unique<sapi5::SpFileStream>();
        const int format = RunFormat(voice, FileRun.format, FileRun.quality);
        m_voice->SetAllowAudioOutputFormatChangesOnNextSet(format == -1);
        m_fileStream->SetFormatType(format);
        if (FileEncoding)
            m_fileStream->OpenEncoded(fileName, *FileEncoding);
        else
            m_fileStream->Open(fileName, sapi5::SSFMCreateForWrite, false);
        if (FileDataLimitForTest > 0)
            m_fileStream->SetDataLimitForTest(FileDataLimitForTest);
        m_voice->SetAudioOutputStream(m_fileStream.get());
        xmlActivate(voice);
        ActiveVoice = voice;
        logFormat(format);
        SetActive(true);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi5.PlayToFileInit: ") + ExceptionText(e));
        if (m_fileStream) {
            try {
                m_fileStream->Close();
            } catch (...) {
            }
            m_fileStream.reset();
        }
        throw;
    }
    UtilsClass::LogMessageW(QStringLiteral("Exitting PlayToFileInit - Voice = ") + voice->Name);
    UtilsClass::LogMessageW(QStringLiteral("         Speed = %1").arg(voice->Speed));
    UtilsClass::LogMessageW(QStringLiteral("         Pitch = %1").arg(voice->Pitch));
}

void TSapi5::PlayToFile(TVoiceEntry *voice, const QString &text)
{
    TSpeechAPI::PlayToFile(voice, text);
    UtilsClass::LogMessage("Entered TSapi5 PlayToFile");
    try {
        WordEventsDisabled = false;
        QString t = filtered(text, true);
        if (!StreamObject || StreamObject->EndOfStream)
            t += GetEndOfWavFileString();
        UtilsClass::LogMessageW(QStringLiteral("PlayToFile: Text Length: %1").arg(text.trimmed().size()));
        speak(t, sapi5::SVSFlagsAsync | sapi5::SVSFIsXML | sapi5::SVSFPersistXML);
        MarkupPrefix.clear();
        m_speakComplete = m_voice->SpeakCompleteEvent();
        m_haveSpeakComplete = true;
        if (m_speakComplete.Wait(0))
            UtilsClass::LogMessage("PlayToFile: SpeakCompleteEvent raised early");
        RunTimer->start(1000);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi5.PlayToFile: ") + ExceptionText(e));
        throw;
    }
}

void TSapi5::PlayStreamToFile(TVoiceEntry *voice, const QString &fileName, int startOffset)
{
    UtilsClass::LogMessage("Entered TSapi5 PlayStreamToFile");
    TextLength = CompletedBuffersLength = LastEnginePosition = 0;
    BufferLengths.clear();
    try {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file->errorString()));
        const qint64 size = file->size();
        StreamObject = std::make_unique<TTTSStreamObject>(std::move(file), true, voice);
        StreamObject->Transcript = StreamTranscript;
        if (startOffset > 0) {
            StreamObject->Source()->seek(startOffset);
            StreamObject->ReadByteOrderMark();
        }
        BuffersStarted = BuffersFinished = 0;
        TextLength = static_cast<int>(size);
        QString buffer;
        if (StreamObject->ReadTTSBuf_2(buffer) <= 0)
            throw EEmptyFileException(QCoreApplication::translate("TSpeechAPI", "Text string is empty or blank"));
        BuffersStarted = 1;
        BufferLengths.append(static_cast<int>(buffer.size()));
        PlayToFile(voice, buffer);
        RunTimer->setProperty("voice", QVariant::fromValue(static_cast<void *>(voice)));
        RunTimer->start(5000);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi5.PlayStreamToFile: ") + ExceptionText(e));
        freeStreamObject();
        throw;
    }
}

int TSapi5::FileRunRate(const TVoiceEntry *voice) const
{
    return sapi5::FormatOfType(RunFormat(voice, FileRun.format, FileRun.quality)).samplesPerSec;
}

bool TSapi5::EncodesToFile() const { return m_fileStream && m_fileStream->Encoded(); }

qint64 TSapi5::outputPosition() const
{
    if (m_fileStream)
        return m_fileStream->Seek();
    if (m_audioOut)
        return m_audioOut->Seek();
    return 0;
}

void TSapi5::timer2Timer()
{
    RunTimer->stop();
    if (ResetRequested)
        return;
    if (!AudioStarted) {
        qint64 pos = 0;
        try {
            pos = outputPosition();
        } catch (const std::exception &) {
            pos = 0;
        }
        UtilsClass::LogMessageW(QStringLiteral("Seek Output Stream: %1").arg(pos));
        if (pos > 0) {
            if (OnAudioStart)
                OnAudioStart(this);
            AudioStarted = true;
            if (OutputKind == QLatin1String("Speakers"))
                return;
            RunTimer->setInterval(m_fileStream ? 5000 : 1000);
        }
    }
    if (OutputKind == QLatin1String("File") && !ResetRequested) {
        if (!checkFileStream())
            return;
        if (OnWordPosition)
            OnWordPosition(this, static_cast<int>(std::min<qint64>(LastGoodPosition, INT_MAX)), -1);
        if (OnWordPositionEx)
            OnWordPositionEx(this, static_cast<int>(std::min<qint64>(LastGoodPosition, INT_MAX)), -1, -1);
    }
    if (m_haveSpeakComplete && m_speakComplete.Wait(10)) {
        if (!StreamObject) {
            finishedHandler();
            return;
        }
        try {
            // The buffers in the engine are done; each is counted once.
            if (!m_bufferStreams.isEmpty()) {
                BuffersFinished += m_bufferStreams.size();
                m_bufferStreams.clear();
                checkDiskSpace();
                QString buffer;
                if (StreamObject->ReadTTSBuf_2(buffer) == 0) {
                    EngineFinished = true;
                    finishedHandler();
                    return;
                }
                ++BuffersStarted;
                BufferLengths.append(static_cast<int>(buffer.size()));
                playText1(buffer);
            }
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(ExceptionText(e));
            ResetRequested = true;
            if (const auto *ole = dynamic_cast<const EOleSysError *>(&e))
                ErrorCode = ole->ErrorCode();
            else if (ErrorCode == 0)
                ErrorCode = 3;
            finishedHandler();
            return;
        }
    }
    RunTimer->start();
}

bool TSapi5::checkFileStream()
{
    try {
        if (m_fileStream)
            LastGoodPosition = m_fileStream->Seek();
        const qint64 free = FreeSpaceProbe(OutputFileName);
        if (free >= 0 && free < kMinFreeSpace) {
            ErrorCode = 2;
            throw EDiskFull(QStringLiteral("Disk Free space is less than 10MB"));
        }
        return true;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Timer2Timer OutputStream Seek Exception: ") + ExceptionText(e));
        // What reached the file before it failed.
        if (m_fileStream)
            LastGoodPosition = std::max(LastGoodPosition, m_fileStream->BytesWritten());
        UtilsClass::LogMessageW(QStringLiteral("Last good stream position was: %1").arg(LastGoodPosition));
        if (ErrorCode == 0) {
            // A write that failed on a disk that is (nearly) full is the full disk's fault.
            const qint64 free = FreeSpaceProbe(OutputFileName);
            // Only a wave file has a size limit; an encoder's failure is the disk's or its own.
            const bool tooLarge = !EncodesToFile() && LastGoodPosition > WaveSizeLimit;
            ErrorCode = tooLarge ? 1 : (free >= 0 && free < kMinFreeSpace ? 2 : 3);
        }
        ResetRequested = true;
        RunTimer->stop();
        if (m_voice)
            m_voice->Speak(QString(), sapi5::SVSFPurgeBeforeSpeak);
        finishedHandler();
        return false;
    }
}

void TSapi5::finishedHandler()
{
    UtilsClass::LogMessage("Entered TSapi5 FinishedHandler");
    if (m_voice)
        m_voice->SetEventInterests(m_voice->EventInterests() | sapi5::SVEWordBoundary);
    m_haveSpeakComplete = false;
    TTSFinishedHandler();
}

void TSapi5::onEndStream(quint32 stream)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered SpVoice1EndStream, StreamNumber: %1").arg(stream));
    MarkupPrefix.clear();
    m_prefixLength.remove(stream);
    if (stream == m_settingsStream) {
        m_settingsStream = 0;
        IgnoreNextEndStream = false;
        return;
    }
    if (stream <= m_ignoreEndsUpTo)
        return;
    // A file that could not be written ends the run with an error, not as done.
    if (OutputKind == QLatin1String("File") && !ResetRequested && m_fileStream && !checkFileStream())
        return;
    if (StreamObject || !m_bufferStreams.isEmpty()) {
        if (!m_bufferStreams.remove(stream))
            return; // counted already, when the engine reported everything done
        BufferFinishedHandler();
        if (BuffersStarted == BuffersFinished || ResetRequested) {
            RunTimer->stop();
            finishedHandler();
        }
        return;
    }
    RunTimer->stop();
    finishedHandler();
}

double TSapi5::fileSeconds(qint64 bytes) const
{
    if (!m_fileStream)
        return -1;
    const sapi5::WaveFormat f = m_fileStream->Format();
    const qint64 perSecond = qint64(f.samplesPerSec) * f.channels * (f.bitsPerSample / 8);
    return perSecond > 0 ? double(bytes) / double(perSecond) : -1;
}

double TSapi5::FileSecondsWritten() const { return m_fileStream ? fileSeconds(m_fileStream->BytesWritten()) : -1; }

void TSapi5::onWord(quint32 stream, qsizetype charPos, qsizetype length, qint64 audioBytes)
{
    if (!m_voice)
        return;
    const int interests = m_voice->EventInterests();
    m_voice->SetEventInterests(interests & ~sapi5::SVEWordBoundary);
    if (!WordEventsDisabled) {
        try {
            const int prefix = m_prefixLength.value(stream, static_cast<int>(MarkupPrefix.size()));
            reportWord(static_cast<int>(charPos) - prefix, static_cast<int>(charPos), static_cast<int>(length), true,
                       fileSeconds(audioBytes));
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("WordPosnHandler Exception: ") + ExceptionText(e));
            WordEventsDisabled = true;
        }
    }
    if (m_voice)
        m_voice->SetEventInterests(interests);
}

// ---- control -------------------------------------------------------------------------

void TSapi5::Skip()
{
    UtilsClass::LogMessage("Entered TSapi5 Skip");
    if (!m_voice)
        return;
    // The ends of the purged streams are not further ends of the run.
    m_ignoreEndsUpTo = m_voice->LastStreamNumber();
    m_voice->Speak(QString(), sapi5::SVSFPurgeBeforeSpeak);
    BuffersStarted = BuffersFinished;
    m_bufferStreams.clear();
    finishedHandler();
}

void TSapi5::AudioReset()
{
    UtilsClass::LogMessage("Entered TSapi5 AudioReset");
    if (!m_voice || m_voice->RunningState() == sapi5::SRSEDone) {
        TSpeechAPI::AudioReset();
        UtilsClass::LogMessage("Sapi5 RunningState is SRSEDone");
        return;
    }
    TSpeechAPI::AudioReset();
    if (Paused) {
        m_voice->Resume();
        Paused = false;
    }
    // The purged streams end here and now: their ends, still on their way to this thread, are
    // no ends of a run that starts after this one (a stop and a new reading back to back).
    m_ignoreEndsUpTo = m_voice->LastStreamNumber();
    UtilsClass::LogMessage("before Purge request");
    m_voice->Speak(QString(), sapi5::SVSFPurgeBeforeSpeak);
    UtilsClass::LogMessage("after Purge request");
    RunTimer->stop();
    BuffersStarted = BuffersFinished;
    m_bufferStreams.clear();
    finishedHandler();
}

void TSapi5::Pause()
{
    UtilsClass::LogMessage("Entered TSapi5 Pause");
    if (!m_voice || m_voice->RunningState() == sapi5::SRSEDone)
        throw ETTSEngineIdle();
    Paused = true;
    try {
        m_voice->Pause();
    } catch (const std::exception &) {
        UtilsClass::LogMessage("Pause Exception");
        Paused = false;
    }
}

void TSapi5::Resume()
{
    UtilsClass::LogMessage("Entered TSapi5 Resume");
    Paused = false;
    try {
        if (m_voice)
            m_voice->Resume();
    } catch (const std::exception &) {
        UtilsClass::LogMessage("Resume Exception");
        Paused = true;
        return;
    }
    if (m_finishPending)
        TTSFinishedHandler();
}

void TSapi5::range(TVoiceEntry *v, bool speed, int &lo, int &hi)
{
    if (TPreferences::Instance() && TPreferences::Instance()->Switches.VOVNavigationsEnabled) {
        lo = -5;
        hi = 5;
        return;
    }
    if (v->RangesUndetermined())
        SetVoiceDefaultValues(v);
    lo = speed ? v->SpeedMin : v->PitchMin;
    hi = speed ? v->SpeedMax : v->PitchMax;
}

void TSapi5::IncreaseSpeed(TVoiceEntry *voice)
{
    int lo, hi;
    range(voice, true, lo, hi);
    voice->Speed = stepUp(voice->Speed, lo, hi);
}

void TSapi5::DecreaseSpeed(TVoiceEntry *voice)
{
    int lo, hi;
    range(voice, true, lo, hi);
    voice->Speed = stepDown(voice->Speed, lo, hi);
}

void TSapi5::IncreasePitch(TVoiceEntry *voice)
{
    int lo, hi;
    range(voice, false, lo, hi);
    voice->Pitch = stepUp(voice->Pitch, lo, hi);
}

void TSapi5::DecreasePitch(TVoiceEntry *voice)
{
    int lo, hi;
    range(voice, false, lo, hi);
    voice->Pitch = stepDown(voice->Pitch, lo, hi);
}

void TSapi5::ValidateVoiceChangeTags(const QString &text, TVoiceList &voices)
{
    if (text.trimmed().isEmpty())
        return;
    try {
        QStringList names;
        for (int i = 0; i < voices.Count(); ++i) {
            const TVoiceEntry *v = voices.Item(i);
            if (v->Token && v->Engine && v->Engine->Interface == QLatin1String("Sapi5"))
                names << v->Token->GetAttribute(QStringLiteral("Name"));
        }
        for (qsizetype at = text.indexOf(QLatin1String("<voice "), 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(QLatin1String("<voice "), at + 1, Qt::CaseInsensitive)) {
            const qsizetype n = text.indexOf(QLatin1String("\"name="), at, Qt::CaseInsensitive);
            if (n < 0)
                break;
            const qsizetype end = text.indexOf(u'"', n + 6);
            if (end < 0)
                break;
            const QString name = text.mid(n + 6, end - n - 6);
            if (!names.contains(name, Qt::CaseInsensitive))
                throw ETTSInvalidVoiceTagException(
                    QStringLiteral("The voice change tag that specifies \"name=") + name +
                    QStringLiteral("\" is invalid.\n\r\n\rEither the voice is not installed on your system, or ") + name +
                    QStringLiteral(" is not a valid SAPI5 name."));
            at = end;
        }
    } catch (const ETTSInvalidVoiceTagException &) {
        throw;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TSapi5.ValidateVoiceChangeTags Exception: ") + ExceptionText(e));
    }
}
