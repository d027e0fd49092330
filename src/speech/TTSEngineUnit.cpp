#include "speech/TTSEngineUnit.h"

#include "speech/LanguageTable.h"
#include "settings/PreferenceUnit.h"
#include "util/CommonConstants.h"
#include "util/UtilsClass.h"

#include <QLocale>

namespace {

// The switches the recognition tables consult, from the settings object
// when there is one.
struct RecognitionSwitches {
    bool loadAllEngines = true;
    bool digaloByteOffsets = true;
    QString attSpeechAPI;
    QString acapelaSpeechAPI;
    QString loquendoSpeechAPI;
};

RecognitionSwitches switches()
{
    RecognitionSwitches s;
    if (const TPreferences *p = TPreferences::Instance()) {
        s.loadAllEngines = p->Switches.LoadAllEngines;
        s.digaloByteOffsets = p->Switches.DigaloByteOffsets;
        s.attSpeechAPI = p->Switches.ATTSpeechAPI;
        s.acapelaSpeechAPI = p->Switches.AcapelaSpeechAPI;
        s.loquendoSpeechAPI = p->Switches.LoquendoSpeechAPI;
        return s;
    }
    s.loadAllEngines = UtilsClass::GetResellerBool(QStringLiteral("LoadAllEngines"), true);
    s.digaloByteOffsets = UtilsClass::GetResellerBool(QStringLiteral("DigaloByteOffsets"), true);
    s.attSpeechAPI = UtilsClass::GetResellerString(QStringLiteral("ATTSpeechAPI"), QStringLiteral("Sapi5"));
    s.acapelaSpeechAPI = UtilsClass::GetResellerString(QStringLiteral("AcapelaSpeechAPI"), QStringLiteral("Sapi5"));
    s.loquendoSpeechAPI = UtilsClass::GetResellerString(QStringLiteral("LoquendoSpeechAPI"), QStringLiteral("Sapi5"));
    return s;
}

bool same(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool contains(const QString &a, const char *b, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return a.contains(QLatin1String(b), cs);
}

void registerEnabledFlag(const TEngineEntry &e)
{
    if (TPreferences *p = TPreferences::Instance())
        p->Register(e.EnabledKey(), true, rtBool);
}

} // namespace

bool IsPlatformEngineVendor(const QString &vendor)
{
    return vendor == QLatin1String("eSpeak NG") || vendor == QLatin1String("Flite");
}

// ---- TEngineEntry -----------------------------------------------------------------

QString TEngineEntry::MakePauseTag(double seconds) const
{
    // Always written with "." so the markup reads the same under any locale.
    const QString n = QString::number(seconds * 1000.0, 'g', 15);
    if (Interface == QLatin1String("Sapi4"))
        return QStringLiteral("\\Pau=") + n + QLatin1Char('\\');
    if (Interface == QLatin1String("Sapi5"))
        return QStringLiteral("<silence msec=\"") + n + QStringLiteral("\"/>");
    return QString();
}

QString TEngineEntry::MakePauseTag(const QString &seconds) const
{
    double v = 0.0;
    try {
        v = UtilsClass::MyStrToFloat(seconds);
    } catch (const EConvertError &) {
        v = 0.0;
    }
    return MakePauseTag(v);
}

QString TEngineEntry::EnabledKey() const
{
    return (Interface == QLatin1String("Sapi5") ? QStringLiteral("5ENG_") : QStringLiteral("ENG_")) + DisplayName;
}

// ---- TEngineList ------------------------------------------------------------------

TEngineList::TEngineList() = default;
TEngineList::~TEngineList() = default;

TEngineEntry *TEngineList::append(std::unique_ptr<TEngineEntry> entry)
{
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

bool TEngineList::HasEngine(const QString &name, const QString &interface) const
{
    for (const auto &e : m_entries) {
        const bool nameOk = name == QLatin1String("*") || e->EngineName == name || e->Vendor == name;
        const bool ifOk = interface == QLatin1String("*") || e->Interface == interface;
        if (nameOk && ifOk)
            return true;
    }
    return false;
}

bool TEngineList::HasEngineForLanguage(const QString &name, int languageId) const
{
    return HasEngineForLanguage(name, QStringLiteral("*"), languageId);
}

bool TEngineList::HasEngineForLanguage(const QString &name, const QString &interface, int languageId) const
{
    for (const auto &e : m_entries) {
        const bool nameOk = name == QLatin1String("*") || e->EngineName == name || e->Vendor == name;
        const bool ifOk = interface == QLatin1String("*") || e->Interface == interface;
        if (nameOk && ifOk && e->Language == languageId)
            return true;
    }
    return false;
}

TEngineEntry *TEngineList::AddSapi4Entry(const QString &manufacturer, const QString &product, int languageId,
                                         const QString &version)
{
    for (const auto &e : m_entries)
        if (e->Interface == QLatin1String("Sapi4") && (e->Vendor == manufacturer || e->RecognizedFrom == manufacturer) &&
            e->ProductName == product && e->Language == languageId)
            return e.get();

    const RecognitionSwitches sw = switches();
    auto e = std::make_unique<TEngineEntry>();
    e->Vendor = manufacturer;
    e->RecognizedFrom = manufacturer;
    e->ProductName = product;
    e->Version = version;
    e->Interface = QStringLiteral("Sapi4");
    e->CharSize = 2;
    e->Language = languageId;
    e->LanguageName = LanguageTable::LanguageName(languageId);
    const QString &L = e->LanguageName;

    if (manufacturer == QLatin1String("Microsoft")) {
        if (!HasEngineForLanguage(QStringLiteral("Microsoft"), languageId)) {
            e->EngineName = e->DisplayName = QStringLiteral("Microsoft");
            e->IsMicrosoft = true;
        }
    } else if (manufacturer == QLatin1String("Lernout && Hauspie Speech Products")) {
        e->EngineName = QStringLiteral("Lernout & Hauspie");
        e->DisplayName = QStringLiteral("L & H TruVoice");
        e->KeyPrefix = QStringLiteral("Lrn1");
        e->LanguageName = QStringLiteral("US English");
    } else if (manufacturer == QLatin1String("Lernout & Hauspie") && contains(product, "RealSpeak")) {
        e->EngineName = QStringLiteral("Lernout & Hauspie");
        e->DisplayName = QStringLiteral("RealSpeak - ") + L;
        e->KeyPrefix = QStringLiteral("RealSpeak");
    } else if (manufacturer == QLatin1String("Lernout & Hauspie")) {
        e->EngineName = QStringLiteral("Lernout & Hauspie");
        e->DisplayName = QStringLiteral("L & H - ") + L;
        e->KeyPrefix = QStringLiteral("Lrn2");
    } else if (manufacturer == QLatin1String("Eloquent Technology, Inc.")) {
        if (!HasEngineForLanguage(QStringLiteral("IBM"), languageId)) {
            e->EngineName = manufacturer;
            e->DisplayName = QStringLiteral("Eloquent - ") + L;
            e->KeyPrefix = QStringLiteral("Eloq");
            e->SupportsPauses = false;
            e->AppendsEndPause = false;
        }
    } else if (manufacturer == QLatin1String("IBM")) {
        if (!HasEngineForLanguage(QStringLiteral("Eloquent Technology, Inc."), languageId)) {
            e->EngineName = QStringLiteral("IBM");
            e->DisplayName = QStringLiteral("IBM - ") + L;
            e->KeyPrefix = QStringLiteral("IBM");
            e->SupportsPauses = false;
            e->AppendsEndPause = false;
        }
    } else if (manufacturer == QLatin1String("ELAN Informatique")) {
        e->EngineName = QStringLiteral("Digalo");
        e->DisplayName = QStringLiteral("Digalo - ") + L;
        e->KeyPrefix = QStringLiteral("Diga");
        if (!sw.digaloByteOffsets)
            e->CharSize = 1;
        e->AppendsEndPause = false;
    } else if (contains(product, "Natural Voices")) {
        if (!HasEngineForLanguage(QStringLiteral("AT&T Labs"), QStringLiteral("Sapi4"), languageId) &&
            same(sw.attSpeechAPI, "Sapi4")) {
            e->EngineName = QStringLiteral("AT&T Natural Voices ") + version;
            e->DisplayName = product + QStringLiteral(" - ") + L;
            e->KeyPrefix = QStringLiteral("ATTNV") + version;
            e->Vendor = QStringLiteral("AT&T Labs");
            e->SupportsPitch = false;
            bool ok = false;
            const double v = QLocale::c().toDouble(version, &ok);
            if (ok && v < 1.35) {
                e->SupportsPauses = false;
                UtilsClass::LogMessageW(QStringLiteral("AT&T Pauses not supported. Version = ") + version);
            }
        }
    } else if (contains(manufacturer, "acapela", Qt::CaseInsensitive)) {
        if (same(sw.acapelaSpeechAPI, "Sapi4") &&
            !HasEngineForLanguage(QStringLiteral("Acapela"), QStringLiteral("Sapi4"), languageId)) {
            e->EngineName = QStringLiteral("Acapela");
            e->DisplayName = QStringLiteral("Acapela - ") + L;
            e->KeyPrefix = QStringLiteral("Acapela");
            e->SupportsPitch = false;
        }
    } else if (contains(manufacturer, "Speech-Ware")) {
        e->EngineName = manufacturer;
        e->DisplayName = product + QStringLiteral(" - ") + L;
        e->KeyPrefix = product;
        e->AppendsEndPause = false;
    } else if (manufacturer == QLatin1String("First Byte")) {
        e->EngineName = manufacturer;
        e->DisplayName = manufacturer + QStringLiteral(" - ") + L;
        e->KeyPrefix = QStringLiteral("Z") + manufacturer;
        e->CharSize = 1;
    } else if (sw.loadAllEngines || IsPlatformEngineVendor(manufacturer)) {
        if (product == QLatin1String("Infovox 230")) {
            e->EngineName = QStringLiteral("Infovox 230");
            e->DisplayName = QStringLiteral("Infovox 230 - ") + L;
            e->KeyPrefix = QStringLiteral("I230");
            e->CharSize = 1;
        } else if (product == QLatin1String("Infovox 330")) {
            e->EngineName = QStringLiteral("Infovox 330");
            e->DisplayName = QStringLiteral("Infovox 330 - ") + L;
            e->KeyPrefix = QStringLiteral("I330");
            e->CharSize = 1;
        } else if (manufacturer == QLatin1String("Digital Equipment Corporation")) {
            e->EngineName = QStringLiteral("MindMaker");
            e->DisplayName = QStringLiteral("MindMaker - ") + L;
            e->KeyPrefix = QStringLiteral("Mind");
        } else if (contains(manufacturer, "loquendo", Qt::CaseInsensitive)) {
            if (same(sw.loquendoSpeechAPI, "Sapi4")) {
                e->EngineName = QStringLiteral("Loquendo");
                e->DisplayName = QStringLiteral("Loquendo - ") + L;
                e->KeyPrefix = QStringLiteral("Loquendo");
                e->CharSize = 1;
                e->SupportsPitch = false;
            }
        } else if (manufacturer == QLatin1String("VOICEWARE")) {
            if (!HasEngineForLanguage(QStringLiteral("NeoSpeech"), QStringLiteral("Sapi4"), languageId)) {
                e->EngineName = QStringLiteral("NeoSpeech");
                e->DisplayName = QStringLiteral("NeoSpeech - ") + L;
                e->KeyPrefix = QStringLiteral("VOICEWARE");
                e->CharSize = 1;
            }
        } else {
            e->EngineName = manufacturer.trimmed().isEmpty() ? product.trimmed() : manufacturer.trimmed();
            e->DisplayName = e->EngineName + QStringLiteral(" - ") + L;
            e->KeyPrefix = QStringLiteral("Z") + e->EngineName;
        }
    }

    if (e->EngineName == QLatin1String("Microsoft") && HasEngine(QStringLiteral("Microsoft"), QStringLiteral("Sapi5")))
        return nullptr;
    if (e->EngineName.isEmpty())
        return nullptr;
    UtilsClass::LogMessageW(QStringLiteral("Adding Sapi4 Engine Entry for ") + e->DisplayName +
                            QStringLiteral(", Language: ") + e->LanguageName);
    registerEnabledFlag(*e);
    return append(std::move(e));
}

TEngineEntry *TEngineList::AddSapi5Entry(const QString &vendor, const QString &languageAttribute,
                                         const QString &version)
{
    const QList<int> languages = LanguageTable::ParseLanguageAttribute(languageAttribute);
    const int languageId = languages.isEmpty() ? 0 : languages.first();
    for (const auto &e : m_entries)
        if (e->Interface == QLatin1String("Sapi5") &&
            (e->EngineName == vendor || e->Vendor == vendor || e->RecognizedFrom == vendor) &&
            e->Language == languageId && e->Version == version)
            return e.get();

    const RecognitionSwitches sw = switches();
    auto e = std::make_unique<TEngineEntry>();
    e->EngineName = vendor;
    e->RecognizedFrom = vendor;
    e->ProductName = vendor;
    e->Version = version;
    e->Interface = QStringLiteral("Sapi5");
    e->CharSize = 1;
    e->Language = languageId;
    e->LanguageName = LanguageTable::LanguageName(languageId);
    const QString &L = e->LanguageName;
    const QString sapi4 = QStringLiteral("Sapi4");

    if (vendor == QLatin1String("Microsoft")) {
        e->DisplayName = e->Vendor = QStringLiteral("Microsoft");
        e->IsMicrosoft = true;
    } else if (vendor == QLatin1String("AT&T Labs")) {
        if (!HasEngine(vendor, sapi4) && !HasEngineForLanguage(vendor, languageId)) {
            e->EngineName = QStringLiteral("AT&T Natural Voices ") + version;
            e->DisplayName = QStringLiteral("AT&T Labs - ") + L;
            e->Vendor = vendor;
            e->KeyPrefix = QStringLiteral("ATTNV") + version;
            e->SupportsPitch = false;
        }
    } else if (vendor == QLatin1String("NeoSpeech")) {
        if (!HasEngine(vendor, sapi4) && !HasEngineForLanguage(vendor, languageId)) {
            e->DisplayName = QStringLiteral("NeoSpeech - ") + L;
            e->Vendor = vendor;
            e->KeyPrefix = QStringLiteral("NEO") + version;
        }
    } else if (contains(vendor, "Speech-Ware")) {
        if (!HasEngine(QStringLiteral("Speech-Ware"), sapi4) && !HasEngineForLanguage(vendor, languageId)) {
            e->DisplayName = vendor + QStringLiteral(" - ") + L;
            e->Vendor = vendor;
            e->KeyPrefix = QStringLiteral("DanTTS");
            e->SupportsPauses = false;
        }
    } else if (vendor == QLatin1String("Cepstral")) {
        if (!HasEngineForLanguage(vendor, languageId)) {
            e->DisplayName = QStringLiteral("Cepstral - ") + L;
            e->Vendor = vendor;
            e->KeyPrefix = QStringLiteral("Cepstral");
        }
    } else if (contains(vendor, "scansoft", Qt::CaseInsensitive)) {
        e->EngineName = e->Vendor = QStringLiteral("ScanSoft");
        e->DisplayName = QStringLiteral("Scansoft - ") + L;
        e->SupportsPitch = false;
    } else if (contains(vendor, "loquendo", Qt::CaseInsensitive)) {
        if (!HasEngine(QStringLiteral("Loquendo"), sapi4) &&
            !HasEngineForLanguage(QStringLiteral("Loquendo"), languageId)) {
            e->EngineName = e->Vendor = QStringLiteral("Loquendo");
            e->DisplayName = QStringLiteral("Loquendo - ") + L;
        }
    } else if (contains(vendor, "acapela", Qt::CaseInsensitive)) {
        if (!HasEngine(QStringLiteral("Acapela"), sapi4) &&
            !HasEngineForLanguage(QStringLiteral("Acapela"), languageId)) {
            e->EngineName = e->Vendor = QStringLiteral("Acapela");
            e->DisplayName = QStringLiteral("Acapela - ") + L;
            e->SupportsPitch = false;
        }
    } else if (sw.loadAllEngines || IsPlatformEngineVendor(vendor)) {
        e->DisplayName = vendor + QStringLiteral(" - ") + L;
        e->Vendor = vendor;
        e->KeyPrefix = QStringLiteral("Z") + vendor;
    }

    if (e->Vendor.isEmpty())
        return nullptr;
    UtilsClass::LogMessageW(QStringLiteral("Adding Sapi5 Engine Entry for ") + e->DisplayName +
                            QStringLiteral(", Language: ") + e->LanguageName);
    registerEnabledFlag(*e);
    return append(std::move(e));
}

void TEngineList::SetEnabled(const QString &engineName, bool enabled)
{
    for (const auto &e : m_entries)
        if (e->EngineName == engineName)
            e->Enabled = enabled;
}

void TEngineList::LoadEnabledFlags()
{
    TPreferences *p = TPreferences::Instance();
    if (!p)
        return;
    for (const auto &e : m_entries) {
        BaseRegClass *item = p->Register(e->EnabledKey(), true, rtBool);
        e->Enabled = item->GetValue().toBool();
    }
}

void TEngineList::SaveEnabledFlags()
{
    TPreferences *p = TPreferences::Instance();
    if (!p)
        return;
    for (const auto &e : m_entries)
        p->Register(e->EnabledKey(), true, rtBool)->SetValue(e->Enabled);
}

int TEngineList::IndexOf(const TEngineEntry *entry) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].get() == entry)
            return static_cast<int>(i);
    throw EQuillonException(QStringLiteral("TEngineList GetIndex method failed"));
}

void TEngineList::Dump() const
{
    UtilsClass::LogMessage("Starting dump of loaded engines");
    for (const auto &e : m_entries)
        UtilsClass::LogMessageW(QStringLiteral("Engine: [%1]  [%2]  [%3]  [%4]")
                                    .arg(e->DisplayName, e->Vendor,
                                         e->Enabled ? QStringLiteral("True") : QStringLiteral("False"), e->Interface));
    UtilsClass::LogMessage("Finished dump of loaded engines");
}

std::unique_ptr<TEngineList> TEngineList::Copy() const
{
    auto copy = std::make_unique<TEngineList>();
    for (const auto &e : m_entries)
        copy->m_entries.push_back(std::make_unique<TEngineEntry>(*e));
    return copy;
}
