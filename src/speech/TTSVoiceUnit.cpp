#include "speech/TTSVoiceUnit.h"

#include "speech/TTSEngineUnit.h"
#include "settings/PreferenceUnit.h"
#include "util/CommonConstants.h"
#include "util/UtilsClass.h"

#include <algorithm>

namespace {

const QString kAcapelaNoPitchClass = QStringLiteral("{E058AB86-0552-4798-BC3D-F47B44F0AEEB}");

QString upperFirst(const QString &s)
{
    if (s.isEmpty())
        return s;
    return s.left(1).toUpper() + s.mid(1);
}

bool isSapi5(const TEngineEntry *e) { return e && e->Interface == QLatin1String("Sapi5"); }

// Favourite unless a voice of the two built-in engine families that is not
// one of the well-known voices.
bool defaultFavorite(const TVoiceEntry &v)
{
    const QString &display = v.Engine->DisplayName;
    if (display != QLatin1String("Microsoft") && display != QLatin1String("L & H TruVoice"))
        return true;
    const QString known = isSapi5(v.Engine) ? QStringLiteral("AnnaMaryMikeSamPeterSidneyEddie")
                                            : QStringLiteral("MaryMikeSamPeterSidneyEddie");
    return known.contains(v.Name);
}

QString languageSuffix(const TVoiceEntry &v)
{
    if (v.Engine->Vendor == QLatin1String("AT&T Labs") && v.Name.contains(QLatin1String("Anjali")))
        return QStringLiteral(" (Indian Accent)");
    const QString &L = v.Engine->LanguageName;
    if (L != QLatin1String("US English") && !L.trimmed().isEmpty())
        return QStringLiteral(" (") + L + QLatin1Char(')');
    return QString();
}

// Acapela token names carry the voice after the last "(": blanks go, and
// anything after the last digit (a rate such as "22k").
QString acapelaName(const QString &tokenName)
{
    const qsizetype paren = tokenName.lastIndexOf(u'(');
    QString t = paren >= 0 ? tokenName.mid(paren + 1) : tokenName;
    t.remove(u' ');
    qsizetype lastDigit = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].isDigit())
            lastDigit = i;
    if (lastDigit >= 0)
        t.truncate(lastDigit + 1);
    return QStringLiteral("Acapela ") + t;
}

QByteArray sortKey(const QString &s) { return s.toUtf8(); }

} // namespace

// ---- TVoiceEntry ------------------------------------------------------------------

bool TVoiceEntry::IsAcapelaHQVoice() const
{
    static const QStringList hq{QStringLiteral("Claire"), QStringLiteral("Lucy"),  QStringLiteral("Graham"),
                                QStringLiteral("Laura"),  QStringLiteral("Aaron"), QStringLiteral("Lea"),
                                QStringLiteral("Sarah"),  QStringLiteral("Chiara"), QStringLiteral("Maria"),
                                QStringLiteral("Magda")};
    if (!Engine || Engine->EngineName != QLatin1String("Acapela"))
        return false;
    for (QString word : Name.split(u' ', Qt::SkipEmptyParts)) {
        word.erase(std::remove_if(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }), word.end());
        if (hq.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString TVoiceEntry::SettingsPrefix() const { return isSapi5(Engine) ? QStringLiteral("5") : QString(); }

void TVoiceEntry::ResetRanges(int undetermined)
{
    PitchMin = PitchMax = PitchDefault = Pitch = undetermined;
    SpeedMin = SpeedMax = SpeedDefault = Speed = undetermined;
    VolumeMin = VolumeMax = VolumeDefault = Volume = undetermined;
}

bool TVoiceEntry::RangesUndetermined() const
{
    const int undetermined = isSapi5(Engine) ? -999 : -1;
    return SpeedMin == undetermined || PitchMin == undetermined || VolumeMin == undetermined;
}

void RegisterVoiceDefaults(const TVoiceEntry &voice)
{
    TPreferences *p = TPreferences::Instance();
    if (!p)
        return;
    const QString prefix = voice.SettingsPrefix();
    const int unset = isSapi5(voice.Engine) ? -999 : 0;
    auto reg = [&](const QString &key, const QVariant &def, int type) {
        if (!p->IsRegistered(key))
            p->Register(key, def, type);
    };
    reg(prefix + QStringLiteral("FAV_") + voice.KeyName, defaultFavorite(voice), rtBool);
    reg(prefix + QStringLiteral("SPD_") + voice.KeyName, unset, rtInteger);
    reg(prefix + QStringLiteral("PIT_") + voice.KeyName, unset, rtInteger);
    reg(prefix + QStringLiteral("VOL_") + voice.KeyName, unset, rtInteger);
}

// ---- TVoiceList -------------------------------------------------------------------

TVoiceList::TVoiceList() = default;
TVoiceList::~TVoiceList() = default;

TVoiceEntry *TVoiceList::Add(std::unique_ptr<TVoiceEntry> voice)
{
    m_voices.push_back(std::move(voice));
    return m_voices.back().get();
}

void TVoiceList::RemoveVoicesOf(const TEngineEntry *engine)
{
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [engine](const auto &v) { return v->Engine == engine; }),
                   m_voices.end());
}

bool TVoiceList::engineHasName(const TEngineEntry *engine, const QString &name) const
{
    for (const auto &v : m_voices)
        if (v->Engine && v->Engine->EngineName == engine->EngineName && v->Name == name)
            return true;
    return false;
}

TVoiceEntry *TVoiceList::AddSapi4Voice(const TSapi4ModeRecord &mode, TEngineEntry *engine)
{
    if (!engine)
        return nullptr;
    if (mode.Product == QLatin1String("DanTTS") && mode.ModeName.contains(QLatin1String("telefon")))
        return nullptr;
    if (mode.ModeName.contains(QLatin1String("Telephone")) && engine->EngineName != QLatin1String("Microsoft"))
        return nullptr;

    auto v = std::make_unique<TVoiceEntry>();
    v->Engine = engine;
    v->ResetRanges(-1);
    v->ModeId = mode.ModeId;
    v->TokenId = mode.ModeName;
    QString keyPart = mode.Speaker;
    bool plainKey = false;
    if (engine->DisplayName == QLatin1String("Microsoft")) {
        v->Name = mode.ModeName;
        if (mode.ModeName.contains(QLatin1String("Telephone")))
            v->Name = mode.ModeName.section(u' ', 0, 0, QString::SectionSkipEmpty) + QLatin1Char('8');
        plainKey = true;
    } else if (engine->DisplayName == QLatin1String("Digalo - US English")) {
        v->Name = QStringLiteral("Digalo ") + mode.Speaker;
    } else if (mode.Product.contains(QLatin1String("RealSpeak"))) {
        v->Name = QStringLiteral("RealSpeak ") + mode.Speaker;
    } else if (engine->EngineName == QLatin1String("Loquendo")) {
        v->Name = QStringLiteral("Loquendo ") + mode.ModeName;
        v->PitchSupported = false;
        keyPart = mode.ModeName;
    } else if (engine->Vendor == QLatin1String("AT&T Labs")) {
        v->Name = QStringLiteral("AT&T ") + upperFirst(mode.Speaker);
        v->PitchSupported = false;
    } else if (engine->EngineName == QLatin1String("Acapela")) {
        v->Name = QStringLiteral("Acapela ") + mode.Speaker;
        v->PitchSupported = v->IsAcapelaHQVoice();
    } else if (engine->EngineName.contains(QLatin1String("Infovox"))) {
        v->Name = QStringLiteral("Infovox ") + mode.Speaker;
    } else {
        v->Name = mode.Speaker;
    }
    v->KeyName = plainKey ? v->Name : engine->KeyPrefix + keyPart + QString::number(engine->Language);
    v->Name += languageSuffix(*v);
    if (engineHasName(engine, v->Name))
        return nullptr;
    v->Favorite = defaultFavorite(*v);
    RegisterVoiceDefaults(*v);
    return Add(std::move(v));
}

TVoiceEntry *TVoiceList::AddSapi5Voice(const TSapi5VoiceRecord &token, TEngineEntry *engine)
{
    if (!engine)
        return nullptr;
    auto v = std::make_unique<TVoiceEntry>();
    v->Engine = engine;
    v->Token = token.Token;
    v->ResetRanges(-999);
    QString name = upperFirst(token.Name);

    if (engine->IsMicrosoft) {
        if (name.startsWith(QLatin1String("Microsoft")))
            name = name.mid(10);
        v->KeyName = name;
    } else {
        v->KeyName = engine->KeyPrefix + token.Name + QString::number(engine->Language);
        if (engine->Vendor == QLatin1String("AT&T Labs")) {
            name = QStringLiteral("AT&T ") + name;
            v->PitchSupported = false;
            if (engine->Version == QLatin1String("1.1")) {
                if (token.ChosenKHz == 16)
                    name += QStringLiteral(" 16KHz");
                else if (token.ChosenKHz == 22)
                    name += QStringLiteral(" 22KHz");
            }
        }
    }
    if (engine->EngineName == QLatin1String("NeoSpeech")) {
        if (name.startsWith(QLatin1String("vw "), Qt::CaseInsensitive))
            name = QStringLiteral("NeoSpeech ") + name.mid(3);
        if (!name.contains(QLatin1String("16")) && !name.contains(QLatin1Char('8')))
            name += engine->LanguageName == QLatin1String("US English") ? QStringLiteral(" 16k") : QStringLiteral("16");
    }
    if (engine->EngineName == QLatin1String("Loquendo"))
        name = QStringLiteral("Loquendo ") + name;
    const bool acapela = engine->EngineName == QLatin1String("Acapela");
    if (acapela)
        name = acapelaName(name);
    v->Name = name;
    if (acapela)
        v->PitchSupported = token.Clsid.compare(kAcapelaNoPitchClass, Qt::CaseInsensitive) == 0 ? false
                                                                                               : v->IsAcapelaHQVoice();
    v->Name += languageSuffix(*v);
    if (engine->EngineName == QLatin1String("NeoSpeech") && v->Name.startsWith(QLatin1String("VW")))
        v->Name.replace(0, 2, QStringLiteral("NeoSpeech"));
    if (engine->EngineName == QLatin1String("ScanSoft")) {
        const qsizetype full = v->Name.indexOf(QLatin1String("_Full_"));
        if (full >= 0)
            v->Name.remove(full, 6);
        const qsizetype khz = v->Name.indexOf(QLatin1String("khz"), 0, Qt::CaseInsensitive);
        if (khz >= 0)
            v->Name.remove(khz, 3);
        v->PitchSupported = false;
    }
    if (engineHasName(engine, v->Name))
        return nullptr;
    v->Favorite = defaultFavorite(*v);
    RegisterVoiceDefaults(*v);
    return Add(std::move(v));
}

TVoiceEntry *TVoiceList::FindVoice(const QString &engineName, const QString &name, bool dumpOnFailure) const
{
    UtilsClass::LogMessageW(QStringLiteral("Entered FindVoice - Voice = [") + name + QLatin1Char(']'));
    const bool anyEngine = engineName == QLatin1String("*");
    const bool anyName = name == QLatin1String("*");
    for (const auto &v : m_voices) {
        const bool engineOk = anyEngine || (v->Engine && (v->Engine->EngineName == engineName ||
                                                          v->Engine->Vendor == engineName));
        if (engineOk && (anyName || v->Name.compare(name, Qt::CaseInsensitive) == 0))
            return v.get();
    }
    UtilsClass::LogMessage("FindVoice Failed");
    if (dumpOnFailure)
        Dump();
    return nullptr;
}

TVoiceEntry *TVoiceList::FindVoiceExact(const QString &name) const
{
    for (const auto &v : m_voices)
        if (v->Name == name)
            return v.get();
    return nullptr;
}

TVoiceEntry *TVoiceList::FindVoiceByTokenId(const QString &tokenId) const
{
    for (const auto &v : m_voices)
        if (v->TokenId == tokenId || (v->Token && v->Token->Id() == tokenId))
            return v.get();
    return nullptr;
}

QString TVoiceList::CanonicalName(const QString &name) const
{
    for (const auto &v : m_voices)
        if (v->Name.compare(name, Qt::CaseInsensitive) == 0)
            return v->Name;
    return QString();
}

void TVoiceList::GetVoiceNames(int languageId, const QString &interface, QStringList &strings) const
{
    strings.clear();
    for (const auto &v : m_voices) {
        if (!v->Engine)
            continue;
        if (languageId != 0 && v->Engine->Language != languageId)
            continue;
        if (interface != QLatin1String("*") && v->Engine->Interface != interface)
            continue;
        strings << v->Name;
    }
}

void TVoiceList::SetEngineFavorite(const QString &engineName, bool value, TEngineList &engines)
{
    for (const auto &v : m_voices)
        if (v->Engine && v->Engine->EngineName == engineName)
            v->Favorite = value;
    engines.SetEnabled(engineName, value);
}

void TVoiceList::Sort()
{
    std::stable_sort(m_voices.begin(), m_voices.end(), [](const auto &a, const auto &b) {
        const QByteArray ea = a->Engine ? sortKey(a->Engine->EngineName) : QByteArray();
        const QByteArray eb = b->Engine ? sortKey(b->Engine->EngineName) : QByteArray();
        if (ea != eb)
            return ea < eb;
        return sortKey(a->Name) < sortKey(b->Name);
    });
}

void TVoiceList::ResetDefaultVoice(const QString &name, QString &result) const
{
    if (m_voices.empty())
        throw EQuillonException(QStringLiteral("ResetDefaultVoice: Voice List is not loaded"));
    auto favourite = [this](const QString &n) -> const TVoiceEntry * {
        for (const auto &v : m_voices)
            if (v->Name.compare(n, Qt::CaseInsensitive) == 0)
                return v->Favorite ? v.get() : nullptr;
        return nullptr;
    };
    const TVoiceEntry *chosen = favourite(name.trimmed());
    if (!chosen)
        chosen = favourite(QStringLiteral("Anna"));
    if (!chosen)
        chosen = favourite(QStringLiteral("Mary"));
    if (!chosen)
        for (const auto &v : m_voices)
            if (v->Favorite && v->Engine && v->Engine->Vendor == QLatin1String("Microsoft")) {
                chosen = v.get();
                break;
            }
    if (!chosen)
        for (const auto &v : m_voices)
            if (v->Favorite) {
                chosen = v.get();
                break;
            }
    if (!chosen)
        chosen = m_voices.front().get();
    result = chosen->Name;
}

void TVoiceList::Dump() const
{
    UtilsClass::LogMessage("Starting dump of loaded voices");
    for (const auto &v : m_voices)
        UtilsClass::LogMessageW(QStringLiteral("Voice: [%1]  [%2]  [%3]  [%4]  [%5]")
                                    .arg(v->Name, v->Engine ? v->Engine->ProductName : QString(),
                                         v->Engine ? v->Engine->Vendor : QString(),
                                         v->Favorite ? QStringLiteral("True") : QStringLiteral("False"),
                                         v->Engine ? v->Engine->Interface : QString()));
    UtilsClass::LogMessage("Finished dump of loaded voices");
}

std::unique_ptr<TVoiceList> TVoiceList::Copy() const
{
    auto copy = std::make_unique<TVoiceList>();
    for (const auto &v : m_voices)
        copy->m_voices.push_back(std::make_unique<TVoiceEntry>(*v));
    return copy;
}
