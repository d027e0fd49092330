#include "speech/LectavoxTTSUnit.h"

#include <QRegularExpression>

#include "settings/PreferenceUnit.h"
#include "speech/LanguageTable.h"
#include "speech/Sapi4Unit.h"
#include "speech/Sapi5Unit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/TTSFilter.h"
#include "util/LXConstants.h"
#include "util/FileUtils.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/audio/ClipPlayer.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <dlfcn.h>

namespace {

const QString kProgramKey = QStringLiteral("Software\\QuillonTech\\Lectavox");
constexpr uint32_t kClassNotRegistered = 0x80040154u;

TPreferences *prefs() { return TPreferences::Instance(); }

void errorBox(const QString &text)
{
    QuillonTools::MessageDialog(text, QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
}

} // namespace

std::function<void(const std::exception &, const QString &)> TLectavoxTTS::SpeechErrorReporter;
std::function<std::unique_ptr<TSpeechAPI>(QObject *)> TLectavoxTTS::Sapi4Factory = [](QObject *owner) {
    return std::unique_ptr<TSpeechAPI>(std::make_unique<TSapi4>(owner));
};
std::function<bool()> TLectavoxTTS::IsLameLoaded = [] {
    // The encoder library is loaded at run time; its presence is what counts.
    void *h = ::dlopen("libmp3lame.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!h)
        return false;
    ::dlclose(h);
    return true;
};

// ---- start-up ---------------------------------------------------------------------

TLectavoxTTS::TLectavoxTTS(QObject *parent) : QObject(parent)
{
    UtilsClass::LogMessage("Entered TLectavoxTTS Create");
    TPreferences *p = prefs();
    if (!p)
        throw Exception(QStringLiteral("The settings must be loaded before the speech controller starts"));

    // The Acapela multimedia engine is not loaded from a path in the settings
    // on this platform.
    const QString acapela = UtilsClass::GetResellerString(QStringLiteral("AcapelaDllPath"), QString());
    if (!acapela.isEmpty())
        UtilsClass::LogMessageW(QStringLiteral("Acapela Multimedia Exception: not loaded from ") + acapela);

    Filter = std::make_unique<TTTSFilter>();

    if (!p->Switches.InitSapi4 && !p->Switches.InitSapi5) {
        QuillonTools::MessageDialog(
            QCoreApplication::translate("TLectavoxTTS", "Lectavox has detected that both Sapi4 and Sapi5 initialization ") +
                QStringLiteral("\n\r") +
                QCoreApplication::translate("TLectavoxTTS", "has been disabled in the startup file reseller.chl. ") +
                QStringLiteral("\n\r\n\r") + LXConstants::SupportContactText(),
            QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
        UtilsClass::LogMessage("Sapi4 and Sapi5 interfaces are disabled");
        throw Exception(QStringLiteral("Sapi interfaces disabled"));
    }

    reg::Hive &hive = reg::CurrentUser();
    if (hive.ValueExists(kProgramKey, QStringLiteral("Sapi4Initializing"))) {
        UtilsClass::LogMessage("Detected Sapi4 Create hang on previous execution. Forcing Sapi5 Only");
        writeSapiVersion(1);
        p->Switches.InitSapi4 = false;
        hive.DeleteValue(kProgramKey, QStringLiteral("Sapi4Initializing"));
    }

    if (p->Switches.InitSapi4) {
        if (!Sapi4Factory) {
            UtilsClass::LogMessage("Sapi4 interface is not available on this platform");
        } else {
            // The mark of a start that hangs in the adapter's creation; a session that must
            // not write the settings (a scripted conversion) goes without it.
            const bool mark = !p->ReadOnlySession;
            if (mark)
                hive.WriteValue(kProgramKey, QStringLiteral("Sapi4Initializing"), reg::Value::DWord(1));
            try {
                Sapi4API = Sapi4Factory(QCoreApplication::instance());
                if (mark)
                    hive.DeleteValue(kProgramKey, QStringLiteral("Sapi4Initializing"));
                Sapi4API->Filter = Filter.get();
            } catch (const std::exception &e) {
                if (mark)
                    hive.DeleteValue(kProgramKey, QStringLiteral("Sapi4Initializing"));
                UtilsClass::LogMessageW(QStringLiteral("Sapi4 Create Failed: ") + ExceptionText(e));
                Sapi4API.reset();
                writeSapiVersion(1);
            }
        }
    }
    if (p->Switches.InitSapi5) {
        try {
            Sapi5API = std::make_unique<TSapi5>(QCoreApplication::instance());
            Sapi5API->Filter = Filter.get();
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("Sapi5 Create Failed: ") + ExceptionText(e));
            Sapi5API.reset();
            if (Sapi4API)
                writeSapiVersion(0);
        }
    }
    Voices = std::make_unique<TVoiceList>();
    Engines = std::make_unique<TEngineList>();
    if (!Sapi4API && !Sapi5API) {
        if (p->SapiVersion() == 0)
            writeSapiVersion(1);
        return;
    }
    const int device = TSpeechAPI::WavDeviceNameToDeviceID(p->TTS_AudioDeviceName());
    if (Sapi4API) {
        try {
            Sapi4API->SetAudioDevice(device);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS Sapi4.SetAudioDevice Failed: ") + ExceptionText(e));
            Sapi4API.reset();
            writeSapiVersion(1);
        }
    }
    if (Sapi5API) {
        try {
            Sapi5API->SetAudioDevice(device);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS Sapi5.SetAudioDevice Failed: ") + ExceptionText(e));
            Sapi5API.reset();
            if (Sapi4API)
                writeSapiVersion(0);
        }
    }
    UseFilter = true;
    UtilsClass::LogMessage("Exitted LectavoxTTS Create");
}

TLectavoxTTS::~TLectavoxTTS()
{
    UtilsClass::LogMessage("LectavoxTTS Destroy");
    ClipPlayer.reset();
    // Voices point at engines and adapters: the adapters go last.
    Voices.reset();
    Engines.reset();
    Filter.reset();
    Sapi5API.reset();
    Sapi4API.reset();
}

void TLectavoxTTS::writeSapiVersion(int version)
{
    prefs()->SetSapiVersion(version);
    prefs()->Save();
}

// ---- catalogue ----------------------------------------------------------------------

void TLectavoxTTS::Initialize(TVoiceList &voices, TEngineList &engines, bool showErrors)
{
    UtilsClass::LogMessage("Entering TLectavoxTTS.Initialize");
    if (!HasSpeechInterface()) {
        UtilsClass::LogMessage("LectavoxTTS.Initialize Failed: Sapi not initialized");
        return;
    }
    TPreferences *p = prefs();
    if (p->Switches.InitSapi4 && Sapi4API) {
        try {
            Sapi4API->LoadVoices(voices, engines);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS - Sapi4 LoadVocies: ") + ExceptionText(e));
            if (showErrors)
                reportSpeechError(e, QStringLiteral("LectavoxTTS - Sapi4 LoadVoices"));
            Sapi4API.reset();
        }
    } else if (Sapi4API) {
        UtilsClass::LogMessage("Sapi4 LoadVoices Bypassed.  Freeing Sapi4 Object");
        Sapi4API.reset();
    }
    const bool attAndCepstral = engines.HasEngine(QStringLiteral("AT&T Labs")) && engines.HasEngine(QStringLiteral("Cepstral"));
    if (p->Switches.InitSapi5 && Sapi5API && (!attAndCepstral || p->Switches.LoadAllEngines)) {
        try {
            Sapi5API->LoadVoices(voices, engines);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS - Sapi5 LoadVoices: ") + ExceptionText(e));
            if (showErrors)
                reportSpeechError(e, QStringLiteral("LectavoxTTS - Sapi5 LoadVoices"));
        }
    }
    if (!engines.HasEngine(QStringLiteral("*"), QStringLiteral("Sapi5")) && Sapi5API) {
        UtilsClass::LogMessage("No sapi5 voices were loaded.  Freeing Sapi5 object");
        // Voices of a freed adapter leave the catalogue with it.
        for (int i = voices.Count() - 1; i >= 0; --i)
            if (voices.Item(i)->SpeechAPI == Sapi5API.get())
                voices.RemoveVoicesOf(voices.Item(i)->Engine);
        Sapi5API.reset();
    }
    if (voices.Count() > 0)
        voices.Sort();
}

void TLectavoxTTS::LoadVoiceSettings()
{
    TPreferences *p = prefs();
    Engines->LoadEnabledFlags();
    for (int i = 0; i < Voices->Count(); ++i) {
        TVoiceEntry *v = Voices->Item(i);
        const QString prefix = v->SettingsPrefix();
        RegisterVoiceDefaults(*v);
        v->Favorite = p->GetValue(prefix + QStringLiteral("FAV_") + v->KeyName).toBool();
        v->Speed = p->GetValue(prefix + QStringLiteral("SPD_") + v->KeyName).toInt();
        v->Pitch = p->GetValue(prefix + QStringLiteral("PIT_") + v->KeyName).toInt();
        v->Volume = p->GetValue(prefix + QStringLiteral("VOL_") + v->KeyName).toInt();
    }
}

void TLectavoxTTS::SaveVoiceSetting(TVoiceEntry *v, bool flush)
{
    TPreferences *p = prefs();
    const QString prefix = v->SettingsPrefix();
    RegisterVoiceDefaults(*v);
    p->SetValue(prefix + QStringLiteral("FAV_") + v->KeyName, v->Favorite);
    p->SetValue(prefix + QStringLiteral("SPD_") + v->KeyName, v->Speed);
    p->SetValue(prefix + QStringLiteral("PIT_") + v->KeyName, v->Pitch);
    p->SetValue(prefix + QStringLiteral("VOL_") + v->KeyName, v->Volume);
    if (flush)
        p->Save();
}

void TLectavoxTTS::SaveVoiceSettings(bool flush)
{
    Engines->SaveEnabledFlags();
    for (int i = 0; i < Voices->Count(); ++i)
        SaveVoiceSetting(Voices->Item(i), false);
    if (flush)
        prefs()->Save();
}

TVoiceEntry *TLectavoxTTS::FindEnglishVoice() const
{
    const QString known = QStringLiteral("MaryMikeSam");
    for (int i = 0; i < Voices->Count(); ++i)
        if (known.contains(Voices->Item(i)->Name))
            return Voices->Item(i);
    return FirstVoice([](const TVoiceEntry &v) { return LanguageTable::LanguageCode(v.Engine->Language) == QLatin1String("eng"); });
}

TVoiceEntry *TLectavoxTTS::FirstVoice(const std::function<bool(const TVoiceEntry &)> &matches) const
{
    for (const bool newer : {true, false})
        for (int i = 0; i < Voices->Count(); ++i) {
            TVoiceEntry *v = Voices->Item(i);
            if (v->Engine && (!newer || v->Engine->Interface == QLatin1String("Sapi5")) && matches(*v))
                return v;
        }
    return nullptr;
}

bool TLectavoxTTS::HasATTVoices() const
{
    for (int i = 0; i < Engines->Count(); ++i)
        if (Engines->Item(i)->Vendor == QLatin1String("AT&T Labs"))
            return true;
    return false;
}

void TLectavoxTTS::GetVoiceNames(int languageId, const QString &interface, QStringList &strings) const
{
    Voices->GetVoiceNames(languageId, interface, strings);
}

QStringList TLectavoxTTS::GetVoiceNamesArray() const
{
    QStringList names;
    for (int i = 0; i < Voices->Count(); ++i) {
        const TVoiceEntry *v = Voices->Item(i);
        if (v->Favorite && v->Engine && v->Engine->Enabled)
            names << v->Name;
    }
    return names;
}

void TLectavoxTTS::TestCreateAdapter(const QString &interface)
{
    try {
        if (interface == QLatin1String("Sapi5")) {
            TSapi5 probe;
            probe.SetAudioDevice(prefs()->TTS_AudioDeviceID());
        } else {
            if (!Sapi4Factory)
                throw Exception(QStringLiteral("The Sapi4 interface is not available on this platform"));
            Sapi4Factory(nullptr);
        }
    } catch (const EOleSysError &e) {
        if (static_cast<uint32_t>(e.ErrorCode()) == kClassNotRegistered)
            throw ESpeechAPICreateException(
                QCoreApplication::translate("TLectavoxTTS",
                                            "A Sapi or Engine component required by Lectavox is not installed correctly") +
                QStringLiteral("\n\r\n\r") + LXConstants::SupportContactText());
        throw ESpeechAPICreateException(interface + QStringLiteral(" Create Error: ") + e.Message());
    } catch (const std::exception &e) {
        throw ESpeechAPICreateException(interface + QStringLiteral(" Create Error: ") + ExceptionText(e));
    }
}

void TLectavoxTTS::ReleaseSapi5Voice()
{
    if (Sapi5API)
        Sapi5API->SetActive(false);
}

void TLectavoxTTS::RecreateSapi5Adapter()
{
    TSapi5 *old = Sapi5API.get();
    auto fresh = std::make_unique<TSapi5>(QCoreApplication::instance());
    fresh->Filter = Filter.get();
    fresh->SetAudioDevice(TSpeechAPI::WavDeviceNameToDeviceID(prefs()->TTS_AudioDeviceName()));
    for (int i = 0; i < Voices->Count(); ++i) {
        TVoiceEntry *v = Voices->Item(i);
        if (v->Engine && v->Engine->Interface == QLatin1String("Sapi5"))
            v->SpeechAPI = fresh.get();
    }
    if (SpeechAPI == old)
        SpeechAPI = fresh.get();
    Sapi5API = std::move(fresh);
}

void TLectavoxTTS::AdoptCatalogue(std::unique_ptr<TEngineList> engines, std::unique_ptr<TVoiceList> voices,
                                  std::unique_ptr<TSapi5> sapi5, std::unique_ptr<TSpeechAPI> sapi4)
{
    if (IsActive()) {
        Stop();
        SetActive(false);
    }
    RunVoice = nullptr;
    ToFileVoice = nullptr;
    SpeechAPI = nullptr;
    for (TSpeechAPI *api : {static_cast<TSpeechAPI *>(sapi5.get()), sapi4.get()})
        if (api)
            api->Filter = Filter.get();
    // The old voices point at the old engines and adapters: they go first.
    Voices = std::move(voices);
    Engines = std::move(engines);
    Sapi5API = std::move(sapi5);
    Sapi4API = std::move(sapi4);
    if (Voices->Count() > 0)
        Voices->Sort();
}

// ---- running ------------------------------------------------------------------------

TVoiceEntry *TLectavoxTTS::findVoice(const QString &name) const { return Voices->FindVoice(QStringLiteral("*"), name, true); }

void TLectavoxTTS::reportSpeechError(const std::exception &e, const QString &context)
{
    if (SpeechErrorReporter)
        SpeechErrorReporter(e, context);
    else
        ShowSpeechError(e, context);
}

void TLectavoxTTS::prepare(TVoiceEntry *voice)
{
    RunVoice = voice;
    SpeechAPI = voice->SpeechAPI;
    if (!SpeechAPI)
        throw Exception(
            QCoreApplication::translate("TLectavoxTTS", "Voice %1 has no speech interface").arg(voice->Name));
    SpeechAPI->UseFilter = UseFilter;
    SpeechAPI->OnAudioStart = [this](TSpeechAPI *api) {
        if (AudioStartHandler)
            AudioStartHandler(api);
    };
}

void TLectavoxTTS::routeEvents(TSpeechAPI *api)
{
    api->OnWordPosition = [this](TSpeechAPI *a, int pos, int total) {
        if (WordPositionHandler)
            WordPositionHandler(a, pos, total);
    };
    api->OnWordPositionEx = [this](TSpeechAPI *a, int pos, int total, int len) {
        if (WordPositionExHandler)
            WordPositionExHandler(a, pos, total, len);
    };
    api->OnTTSFinished = [this](TSpeechAPI *a) { textDataDone(a); };
    api->OnStreamBuffer = [this](int start, const QString &text) {
        if (StreamBufferHandler)
            StreamBufferHandler(start, text);
    };
}

void TLectavoxTTS::textDataDone(TSpeechAPI *api)
{
    UtilsClass::LogMessage("LectavoxTTS TextDataDone");
    if (OnTextDataDone)
        OnTextDataDone(api);
}

bool TLectavoxTTS::Play(const QString &text, const QString &voiceName)
{
    TVoiceEntry *voice = findVoice(voiceName);
    if (!voice) {
        errorBox(QCoreApplication::translate("TLectavoxTTS", "Voice %1 does not exist").arg(voiceName));
        return false;
    }
    return Play(text, voice);
}

bool TLectavoxTTS::Play(const QString &text, TVoiceEntry *voice)
{
    try {
        prepare(voice);
        const int lead = std::exchange(LeadingSilenceMs, 0);
        QString t = text;
        if (!UseFilter)
            t = TTTSFilter::TranslatePauseTags(t, voice);
        if (t.contains(QLatin1String("{{audio="), Qt::CaseInsensitive)) {
            startClips(t);
        } else if (voice->Engine && voice->Engine->Vendor == QLatin1String("AT&T Labs") && prefs()->Switches.IsWindows98 &&
                   t.size() > 1024) {
            UtilsClass::LogMessage("LectavoxTTS: Buffering TTS Output");
            startBuffered(t);
        } else {
            routeEvents(SpeechAPI);
            SpeechAPI->ValidateVoiceChangeTags(t, *Voices);
            SpeechAPI->LeadingSilenceMs = lead;
            SpeechAPI->Play(t, voice);
        }
        return true;
    } catch (const EOleSysError &e) {
        reportSpeechError(e, QStringLiteral("LectavoxTTS Play"));
        return false;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS Play: ") + ExceptionText(e));
        if (!dynamic_cast<const ETTSCancelException *>(&e))
            errorBox(QStringLiteral("LectavoxTTS Play: ") + ExceptionText(e));
        return false;
    }
}

// ---- clips --------------------------------------------------------------------------

void TLectavoxTTS::startClips(const QString &text)
{
    ClipSegments.clear();
    ClipSegmentStarts.clear();
    ClipTextLength = 0;
    auto add = [this](const QString &piece, qsizetype start0) {
        if (piece.trimmed().isEmpty())
            return;
        ClipSegments << piece;
        ClipSegmentStarts << static_cast<int>(start0 + 1);
        ClipTextLength += static_cast<int>(piece.size());
    };
    qsizetype p = 0;
    for (;;) {
        const qsizetype tag = text.indexOf(QLatin1String("{{audio="), p, Qt::CaseInsensitive);
        const qsizetype close = tag >= 0 ? text.indexOf(QLatin1String("}}"), tag) : -1;
        if (tag < 0 || close < 0) {
            add(text.mid(p), p);
            break;
        }
        if (p < tag)
            add(text.mid(p, tag - p), p);
        add(text.mid(tag, close + 2 - tag), tag);
        p = close + 2;
    }
    TSpeechAPI *api = SpeechAPI;
    api->OnWordPosition = [this](TSpeechAPI *a, int pos, int) {
        if (WordPositionHandler && !ClipSegmentStarts.isEmpty())
            WordPositionHandler(a, pos + ClipSegmentStarts.first() - 1, ClipTextLength);
    };
    api->OnWordPositionEx = [this](TSpeechAPI *a, int pos, int, int len) {
        if (WordPositionExHandler && !ClipSegmentStarts.isEmpty())
            WordPositionExHandler(a, pos + ClipSegmentStarts.first() - 1, ClipTextLength, len);
    };
    api->OnTTSFinished = [this](TSpeechAPI *) { nextClipSegment(); };
    if (ClipSegments.isEmpty()) {
        QTimer::singleShot(0, this, [this] { textDataDone(SpeechAPI); });
        return;
    }
    playTTSListEntry();
}

void TLectavoxTTS::playTTSListEntry()
{
    if (ClipSegments.isEmpty())
        return;
    const QString segment = ClipSegments.first();
    // A piece is a clip only when it is a whole tag.
    const bool isTag = segment.startsWith(QLatin1String("{{audio="), Qt::CaseInsensitive) &&
                       segment.endsWith(QLatin1String("}}"));
    if (!isTag) {
        SpeechAPI->ValidateVoiceChangeTags(segment, *Voices);
        SpeechAPI->Play(segment, RunVoice);
        return;
    }
    try {
        UtilsClass::LogMessageW(QStringLiteral("PlayTTSListEntry Audio Tag: ") + segment);
        const qsizetype eq = segment.indexOf(u'=');
        const qsizetype close = segment.indexOf(QLatin1String("}}"), eq);
        const QString name = (eq >= 0 && close >= 0) ? segment.mid(eq + 1, close - eq - 1).trimmed() : QString();
        if (name.isEmpty())
            throw Exception(QCoreApplication::translate("TLectavoxTTS", "Invalid audio tag, Filename is missing"));
        if (QFileInfo(name).suffix().toLower() != QLatin1String("wav"))
            throw Exception(QCoreApplication::translate("TLectavoxTTS", "Audio clips must have .wav extension"));
        QString path = name;
        if (!name.contains(u'/')) {
            QString folder = prefs()->Switches.DefaultSoundDirectory;
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                folder = UtilsClass::ProgramFolder() + QStringLiteral("Sounds");
            if (!QFileInfo(folder).isDir())
                throw Exception(QCoreApplication::translate(
                    "TLectavoxTTS", "Full path name is required if default directory not specified"));
            path = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + name;
        }
        if (!QFileInfo(path).isFile())
            throw Exception(QCoreApplication::translate("TLectavoxTTS", "File %1 does not exist").arg(path));
        ClipPlayer = std::make_unique<audio::ClipPlayer>();
        ClipPlayer->OnDone = [this] { clipDone(); };
        QString error;
        if (!ClipPlayer->Play(path, &error))
            throw Exception(QCoreApplication::translate("TLectavoxTTS", "Cannot play %1: %2").arg(path, error));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayTTSListEntry Exception: ") + ExceptionText(e));
        // The clip is skipped; the run goes on from the event loop.
        QTimer::singleShot(0, this, [this] { clipDone(); });
    }
}

void TLectavoxTTS::clipDone()
{
    ClipPlayer.reset();
    nextClipSegment();
}

void TLectavoxTTS::nextClipSegment()
{
    if (ClipSegments.isEmpty())
        return; // stopped
    ClipSegments.removeFirst();
    ClipSegmentStarts.removeFirst();
    if (!ClipSegments.isEmpty()) {
        // From the event loop, never from inside the adapter's own call.
        QTimer::singleShot(0, this, [this] {
            try {
                playTTSListEntry();
            } catch (const std::exception &e) {
                UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS Play: ") + ExceptionText(e));
                ClipSegments.clear();
                ClipSegmentStarts.clear();
                textDataDone(SpeechAPI);
            }
        });
        return;
    }
    ClipSegmentStarts.clear();
    textDataDone(SpeechAPI);
}

// ---- buffered AT&T texts -----------------------------------------------------------------

void TLectavoxTTS::startBuffered(const QString &text)
{
    BufferedText = text;
    BufferedStart = 1;
    BufferedEnd = 0;
    TSpeechAPI *api = SpeechAPI;
    api->OnWordPosition = [this](TSpeechAPI *a, int pos, int) {
        if (WordPositionHandler)
            WordPositionHandler(a, pos + BufferedStart - 1, static_cast<int>(BufferedText.size()));
    };
    api->OnWordPositionEx = [this](TSpeechAPI *a, int pos, int, int len) {
        if (WordPositionExHandler)
            WordPositionExHandler(a, pos + BufferedStart - 1, static_cast<int>(BufferedText.size()), len);
    };
    api->OnTTSFinished = [this](TSpeechAPI *) { QTimer::singleShot(0, this, [this] { playBufferedPiece(); }); };
    playBufferedPiece();
}

void TLectavoxTTS::playBufferedPiece()
{
    BufferedStart = BufferedEnd + 1;
    const int length = static_cast<int>(BufferedText.size());
    if (BufferedStart >= length) {
        BufferedText.clear();
        textDataDone(SpeechAPI);
        return;
    }
    BufferedEnd = BufferedStart + 1024;
    if (BufferedEnd > length) {
        BufferedEnd = length + 1;
    } else {
        BufferedEnd = length + 1;
        for (int i = BufferedStart - 1 + 1026; i + 1 < length; ++i) {
            const QChar c = BufferedText[i];
            if ((c == u'!' || c == u'.' || c == u';' || c == u'?') && BufferedText[i + 1] == u' ') {
                BufferedEnd = i + 2; // 1-based position of the character, plus one
                break;
            }
        }
    }
    SpeechAPI->Play(BufferedText.mid(BufferedStart - 1, BufferedEnd - BufferedStart), RunVoice);
}

// ---- files --------------------------------------------------------------------------------

void TLectavoxTTS::PlayToFileInit(const QString &voiceName, const QString &fileName)
{
    UtilsClass::LogMessageW(QStringLiteral("TLectavoxTTS.PlayToFileInit: Voice: ") + voiceName +
                            QStringLiteral(" File: ") + fileName);
    try {
        if (FileRun.format == 1 && !(IsLameLoaded && IsLameLoaded()))
            throw Exception(QCoreApplication::translate("TLectavoxTTS", "Lame Encoder DLL is not installed on your system") +
                            QStringLiteral("\n\n") + LXConstants::SupportContactText());
        const QString folder = QFileInfo(fileName).absolutePath();
        const qint64 free = TFileUtils::DiskFreeBytes(folder);
        UtilsClass::LogMessageW(QStringLiteral("Free space on drive %1 is %2.")
                                    .arg(folder, free >= 0 ? UtilsClass::FormatFileSize(free) : QStringLiteral("unknown")));
        TVoiceEntry *voice = findVoice(voiceName);
        if (!voice)
            throw Exception(QCoreApplication::translate("TLectavoxTTS", "Voice %1 does not exist").arg(voiceName));
        ToFileVoice = RunVoice = voice;
        prepare(voice);
        SpeechAPI->FileEncoding = FileEncoding;
        SpeechAPI->FileRun = FileRun;
        StreamText.clear();
        SpeechAPI->StreamTranscript = KeepStreamText ? &StreamText : nullptr;
        SpeechAPI->PlayToFileInit(voice, fileName);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS PlayToFileInit: ") + ExceptionText(e));
        throw;
    }
}

bool TLectavoxTTS::EncodesToFile() const { return SpeechAPI && SpeechAPI->EncodesToFile(); }

double TLectavoxTTS::FileSecondsWritten() const { return SpeechAPI ? SpeechAPI->FileSecondsWritten() : -1; }

int TLectavoxTTS::FileRunRate(const QString &voiceName)
{
    const TVoiceEntry *voice = findVoice(voiceName);
    if (!voice || !voice->SpeechAPI)
        return 0;
    voice->SpeechAPI->FileRun = FileRun;
    return voice->SpeechAPI->FileRunRate(voice);
}

bool TLectavoxTTS::PlayToFile(const QString &, const QString &text)
{
    try {
        prepare(ToFileVoice);
        routeEvents(SpeechAPI);
        SpeechAPI->ValidateVoiceChangeTags(text, *Voices);
        SpeechAPI->PlayToFile(ToFileVoice, text);
        return true;
    } catch (const EOleSysError &e) {
        reportSpeechError(e, QStringLiteral("LectavoxTTS PlayToFile"));
        return false;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS PlayToFile: ") + ExceptionText(e));
        errorBox(QStringLiteral("LectavoxTTS PlayToFile: ") + ExceptionText(e));
        return false;
    }
}

bool TLectavoxTTS::PlayStream(const QString &fileName, const QString &voiceName, int startOffset)
{
    if (!QFileInfo(fileName).isFile()) {
        errorBox(QCoreApplication::translate("TLectavoxTTS", "The input file %1 was not found").arg(fileName));
        return false;
    }
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        errorBox(QCoreApplication::translate("TLectavoxTTS", "The input file %1 was not found").arg(fileName));
        return false;
    }
    return PlayStream(std::move(file), voiceName, startOffset);
}

bool TLectavoxTTS::PlayStream(std::unique_ptr<QIODevice> stream, const QString &voiceName, int startOffset)
{
    TVoiceEntry *voice = findVoice(voiceName);
    if (!voice) {
        errorBox(QCoreApplication::translate("TLectavoxTTS", "Voice %1 does not exist").arg(voiceName));
        return false;
    }
    try {
        prepare(voice);
        routeEvents(SpeechAPI);
        SpeechAPI->LeadingSilenceMs = std::exchange(LeadingSilenceMs, 0);
        const bool ok = SpeechAPI->PlayStream(std::move(stream), voice, startOffset);
        if (ok)
            RunVoice = voice;
        return ok;
    } catch (const std::exception &e) {
        reportSpeechError(e, QStringLiteral("LectavoxTTS PlayStream"));
        return false;
    }
}

void TLectavoxTTS::PlayStreamToFile(const QString &voiceName, const QString &fileName, int startOffset, bool showErrors)
{
    if (!QFileInfo(fileName).isFile())
        throw Exception(
            QCoreApplication::translate("TLectavoxTTS", "The input file \"%1\" was not found").arg(fileName));
    if (TFileUtils::HoldsNoText(fileName))
        throw Exception(QCoreApplication::translate("TLectavoxTTS", "The input file \"%1\" is empty").arg(fileName));
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw Exception(QCoreApplication::translate("TLectavoxTTS", "The input file \"%1\" cannot be read: %2")
                            .arg(fileName, file->errorString()));
    PlayStreamToFile(voiceName, std::move(file), startOffset, showErrors);
}

bool TLectavoxTTS::PlayStreamToFile(const QString &, std::unique_ptr<QIODevice> stream, int startOffset, bool showErrors)
{
    try {
        RunVoice = ToFileVoice;
        prepare(ToFileVoice);
        routeEvents(SpeechAPI);
        SpeechAPI->TSpeechAPI::PlayStreamToFile(ToFileVoice, std::move(stream), startOffset);
        return true;
    } catch (const EOleSysError &e) {
        if (showErrors) {
            reportSpeechError(e, QStringLiteral("LectavoxTTS PlayStreamToFile"));
            return false;
        }
        const uint32_t code = static_cast<uint32_t>(e.ErrorCode());
        if (code == kClassNotRegistered)
            throw Exception(QCoreApplication::translate(
                "TLectavoxTTS", "A Sapi or Engine component required by Lectavox is not installed correctly"));
        if (code == 0x80045042u)
            throw Exception(QCoreApplication::translate("TSpeechAPI", "The xml parser failed due to bad syntax."));
        if (code == 0x80045043u)
            throw Exception(QCoreApplication::translate(
                "TSpeechAPI", "The xml parser failed to load a required resource (e.g., voice, phoneconverter, etc.)."));
        throw;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("LectavoxTTS PlayStreamToFile: ") + ExceptionText(e));
        if (showErrors) {
            errorBox(QStringLiteral("LectavoxTTS PlayStreamToFile: ") + ExceptionText(e));
            return false;
        }
        throw;
    }
}

// ---- control ------------------------------------------------------------------------------

void TLectavoxTTS::Pause()
{
    if (ClipPlayer && ClipPlayer->IsPlaying())
        ClipPlayer->Pause();
    else if (SpeechAPI)
        SpeechAPI->Pause();
}

void TLectavoxTTS::Resume()
{
    if (ClipPlayer && ClipPlayer->IsPlaying())
        ClipPlayer->Resume();
    else if (SpeechAPI)
        SpeechAPI->Resume();
}

void TLectavoxTTS::Stop()
{
    if (ClipPlayer) {
        ClipPlayer->Stop();
        ClipPlayer.reset();
    } else if (SpeechAPI) {
        SpeechAPI->AudioReset();
        SpeechAPI->SetActive(false);
    }
    ClipSegments.clear();
    ClipSegmentStarts.clear();
    BufferedText.clear();
}

void TLectavoxTTS::Skip()
{
    BufferedEnd = static_cast<int>(BufferedText.size());
    if (SpeechAPI)
        SpeechAPI->Skip();
}

void TLectavoxTTS::SetActive(bool active)
{
    if (!SpeechAPI)
        return;
    SpeechAPI->SetActive(active);
    // The run is over: other runs keep no text.
    if (!active)
        SpeechAPI->StreamTranscript = nullptr;
}

bool TLectavoxTTS::IsActive() const { return SpeechAPI && SpeechAPI->Active; }

void TLectavoxTTS::SetAudioDevice(int index)
{
    if (Sapi4API)
        Sapi4API->SetAudioDevice(index);
    if (Sapi5API)
        Sapi5API->SetAudioDevice(index);
}

bool TLectavoxTTS::TestAudioDevice(int index)
{
    auto *sapi4 = dynamic_cast<TSapi4 *>(Sapi4API.get());
    return !sapi4 || sapi4->TestAudioDevice(index);
}

void TLectavoxTTS::SetKeepEngineActive(bool keep)
{
    if (Sapi4API)
        Sapi4API->KeepEngineActive = keep;
    if (Sapi5API)
        Sapi5API->KeepEngineActive = keep;
}

void TLectavoxTTS::SetWordPositionHandler(std::function<void(TSpeechAPI *, int, int)> handler)
{
    WordPositionHandler = std::move(handler);
    WordPositionExHandler = nullptr;
}

void TLectavoxTTS::SetWordPositionExHandler(std::function<void(TSpeechAPI *, int, int, int)> handler)
{
    WordPositionExHandler = std::move(handler);
    WordPositionHandler = nullptr;
}

int TLectavoxTTS::ErrorCode() const { return SpeechAPI ? SpeechAPI->ErrorCode : 0; }

bool TLectavoxTTS::HasError() const { return SpeechAPI && SpeechAPI->ErrorCode != 0; }

int TLectavoxTTS::PieceLimit(const QString &piece, const TVoiceEntry *voice, int usual)
{
    static const QRegularExpression neoSwitch(QStringLiteral("<voice.{0,35}VW "),
                                              QRegularExpression::DotMatchesEverythingOption);
    // The plain search finds most texts without a switch at all far faster than the pattern.
    auto it = neoSwitch.globalMatch(piece.contains(QLatin1String("<voice")) ? QStringView(piece) : QStringView());
    if (it.hasNext() && (it.next(), it.hasNext())) {
        UtilsClass::LogMessage("Multiple NeoSpeech voice switch calls detected.  Forcing large maxbuffersize.");
        return 1000000;
    }
    if (voice && voice->Engine && voice->Engine->LanguageName.startsWith(QLatin1String("Arabic"))) {
        UtilsClass::LogMessage("Arabic voice - sending all text to engine in one call");
        return 1000000;
    }
    if (piece.contains(QLatin1String("{{audio="), Qt::CaseInsensitive))
        return 1000000;
    return usual;
}
