#include "settings/PreferenceUnit.h"

#include "util/CommonConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/os/OsServices.h"
#include "platform/os/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

const QString kOldEndParagraphExpression = QStringLiteral("\\x0d\\x0a\\s*(\\x0d\\x0a\\s*){1,}");
// Line breaks are LF here; a CR before it stays optional for older texts.
const QString kEndParagraphExpression = QStringLiteral("\\x0d?\\x0a\\s*(\\x0d?\\x0a\\s*){1,}");

namespace {

TPreferences *g_instance = nullptr;

constexpr int typeOf(const regBool *) { return rtBool; }
constexpr int typeOf(const regInt *) { return rtInteger; }
constexpr int typeOf(const regString *) { return rtString; }
constexpr int typeOf(const regList *) { return rtList; }

bool readBool(const char *name, bool def) { return UtilsClass::GetResellerBool(QLatin1String(name), def); }
int readInt(const char *name, int def) { return UtilsClass::GetResellerInt(QLatin1String(name), def); }
double readFloat(const char *name, double def) { return UtilsClass::GetResellerFloat(QLatin1String(name), def); }
QString readStr(const char *name, const QString &def) { return UtilsClass::GetResellerString(QLatin1String(name), def); }
QString readRaw(const char *name, const QString &def)
{
    const QString v = UtilsClass::GetResellerRaw(QLatin1String(name));
    return v.isEmpty() ? def : v;
}

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// The optional quote that may close a sentence.
const QString kQuoteClass = QStringLiteral("[\"']{0,1}");

// A character class of the terminators; class operators are escaped.
QString escapedClass(const QString &chars)
{
    QString out;
    for (QChar c : chars) {
        if (c == u'\\' || c == u']' || c == u'^' || c == u'-' || c == u'[')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

TPreferences::TPreferences()
{
#define LX_PREF(kind, name, def)                                                                                       \
    m_##name = static_cast<LX_##kind##I *>(Register(QStringLiteral(#name), QVariant(def), typeOf(m_##name)));
#include "settings/PreferenceSettings.def"
#undef LX_PREF
    g_instance = this;
}

TPreferences::~TPreferences()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TPreferences *TPreferences::Instance() { return g_instance; }

QString TPreferences::GetVersion() const { return QStringLiteral(LECTAVOX_VERSION); }

void TPreferences::Load()
{
    const QByteArray stars(33, '*');
    UtilsClass::LogMessage(stars);
    UtilsClass::LogMessage("** processing reseller.chl");
    const QString resellerPath = UtilsClass::ResellerFileName();
    QFile reseller(resellerPath);
    if (reseller.open(QIODevice::ReadOnly)) {
        UtilsClass::LogMessageW(QStringLiteral("Dumping contents of reseller file ") + resellerPath);
        for (const QString &line : os::decode8Bit(reseller.readAll()).split(u'\n'))
            if (!line.trimmed().isEmpty())
                UtilsClass::LogMessageW(line.trimmed());
    } else {
        UtilsClass::LogMessageW(QStringLiteral("Reseller file ") + resellerPath + QStringLiteral(" does not exist"));
    }

    TPreferenceBase::Load();

    bool needSave = false;
    readSwitches();
    if (Switches.DefaultFileNameLength != DefaultFileNameLength()) {
        SetDefaultFileNameLength(Switches.DefaultFileNameLength);
        needSave = true;
    }
    if (Switches.MaxArticleTitleLength != MaxArticleTitleLength()) {
        SetMaxArticleTitleLength(Switches.MaxArticleTitleLength);
        needSave = true;
    }

    if (OUT_FileFormat() == 0 && !AudioQuality().contains(QLatin1String("Bit"))) {
        QString q = AudioQuality();
        const qsizetype hz = q.indexOf(QLatin1String("Hz"));
        if (hz >= 0) {
            q.insert(hz + 2, QStringLiteral("   16 Bit"));
            SetAudioQuality(q);
            needSave = true;
        }
    }
    if (TTS_AudioDeviceName().trimmed().isEmpty()) {
        SetTTS_AudioDeviceName(QuillonTools::WavDeviceIDToDeviceName(TTS_AudioDeviceID()));
        needSave = true;
    }

    SetSapiVersion(Switches.InitSapi4 && Switches.InitSapi5 ? 2 : (Switches.InitSapi5 ? 1 : 0));

    if (needSave)
        Save();
    if (Switches.PlaySoundOnError)
        translateSounds();
    logSummary();
}

void TPreferences::Save()
{
    if (ReadOnlySession)
        return;
    TPreferenceBase::Save();
}

void TPreferences::readSwitches()
{
    TResellerSwitches s;
#define LX_SWITCH(kind, name, def) s.name = read##kind(#name, def);
#include "settings/ResellerSwitches.def"
#undef LX_SWITCH

    // Paths in switches are absolute; anything else (a drive letter from an
    // older installation) is ignored.
    auto absolutePath = [](QString &value, const char *name) {
        if (!value.isEmpty() && !value.startsWith(u'/')) {
            UtilsClass::LogMessageW(QStringLiteral("Switch %1 ignored: not an absolute path: %2")
                                        .arg(QLatin1String(name), value));
            value.clear();
        }
    };
    absolutePath(s.AppendFromFile, "AppendFromFile");
    absolutePath(s.DefaultSoundDirectory, "DefaultSoundDirectory");
    absolutePath(s.DirScanDirectory, "DirScanDirectory");
    absolutePath(s.DirScanOutputDir, "DirScanOutputDir");
    absolutePath(s.ReadFromFloppyPath, "ReadFromFloppyPath");
    absolutePath(s.SplashImageFile, "SplashImageFile");
    absolutePath(s.TempDirectory, "TempDirectory");
    absolutePath(s.AcapelaDllPath, "AcapelaDllPath");
    s.UserTranslationsDirectory = s.UserTranslationsDirectory.trimmed();
    absolutePath(s.UserTranslationsDirectory, "UserTranslationsDirectory");
    s.ShortcutMappingDirectory = s.ShortcutMappingDirectory.trimmed();
    absolutePath(s.ShortcutMappingDirectory, "ShortcutMappingDirectory");

    const int sapi = SapiVersion();
    s.InitSapi4 = readBool("InitSapi4", sapi != 1);
    s.InitSapi5 = readBool("InitSapi5", sapi != 0);
    const QString preferred = s.InitSapi5 ? QStringLiteral("Sapi5") : QStringLiteral("Sapi4");
    const QString api = readStr("ATTSpeechAPI", preferred);
    if (api.compare(QLatin1String("sapi5"), Qt::CaseInsensitive) == 0)
        s.ATTSpeechAPI = QStringLiteral("Sapi5");
    else if (api.compare(QLatin1String("sapi4"), Qt::CaseInsensitive) == 0)
        s.ATTSpeechAPI = QStringLiteral("Sapi4");
    else
        s.ATTSpeechAPI = preferred;

    s.BalloonHintTimeout = readInt("BalloonHintTimeout", 5) * 1000;
    s.CB_Prompt = readBool("CB_Prompt", CB_Prompt());
    for (int i = 1;; ++i) {
        const QString item = UtilsClass::GetResellerString(QStringLiteral("CustomFileMenu%1").arg(i), QString());
        if (item.isEmpty())
            break;
        s.CustomFileMenus << item;
    }
    // Only a switch that is there overrides what the user set.
    s.DefaultFileNameLength = UtilsClass::HasReseller(QStringLiteral("DefaultFileNameLength"))
                                  ? readInt("DefaultFileNameLength", DefaultFileNameLength())
                                  : DefaultFileNameLength();
    s.MaxArticleTitleLength = UtilsClass::HasReseller(QStringLiteral("MaxArticleTitleLength"))
                                  ? readInt("MaxArticleTitleLength", MaxArticleTitleLength())
                                  : MaxArticleTitleLength();
    s.DirScanSortOption = readStr("DirScanSortOption", QStringLiteral("time")).toLower();
    s.EndParagraphRegularExpression = readStr("EndParagraphRegularExpression", kEndParagraphExpression);
    if (s.EndParagraphRegularExpression == kOldEndParagraphExpression)
        s.EndParagraphRegularExpression = kEndParagraphExpression;
    s.ID3Title = UtilsClass::GetResellerRaw(QStringLiteral("ID3Title")).trimmed();
    s.ID3Artist = UtilsClass::GetResellerRaw(QStringLiteral("ID3Artist")).trimmed();
    s.ID3Album = UtilsClass::GetResellerRaw(QStringLiteral("ID3Album")).trimmed();
    s.ID3Year = UtilsClass::GetResellerRaw(QStringLiteral("ID3Year")).trimmed();
    s.ID3Comment = UtilsClass::GetResellerRaw(QStringLiteral("ID3Comment")).trimmed();
    s.KBMappingFile = readStr("KBMappingFile", QString());
    if (!s.KBMappingFile.isEmpty() && !s.KBMappingFile.contains(u'/'))
        s.KBMappingFile = UtilsClass::GetDataFolder() + s.KBMappingFile;
    absolutePath(s.KBMappingFile, "KBMappingFile");
    s.MaxArticleSize = readInt("MaxArticleSize", s.MaxArticleFileSize);
    s.MaxVisibleArticles = readInt("MaxVisibleArticles", 3);
    if (UtilsClass::HasReseller(QStringLiteral("MaxVisibleArticles")))
        SetML_VisibleEntries(s.MaxVisibleArticles);
    s.ML_AutoDelete = readBool("ML_AutoDelete", ML_AutoDelete());
    if (s.ML_AutoSpeak) {
        SetML_ListMode(1);
        s.ML_AutoDelete = true;
    }
    s.PauseAtWavEOF = readInt("PauseAtWavEOF", PauseAtWavEOF());

    Switches = s;
    if (m_trayIconVisibleThisRun)
        Switches.SuppressTrayIcon = !*m_trayIconVisibleThisRun;
    UtilsClass::SetLogWholeTexts(Switches.DebugVerbose);
    os::setTempParent(Switches.TempDirectory);
}

void TPreferences::SetTrayIconVisibleForThisRun(bool visible)
{
    m_trayIconVisibleThisRun = visible;
    Switches.SuppressTrayIcon = !visible;
}

void TPreferences::translateSounds()
{
    static const char *const names[] = {"SoundInvalidVoiceIncrement", "SoundArticleLimitExceeded",
                                        "SoundSkipAheadFailed",       "SoundArticleIsLocked",
                                        "SoundPunctuation",           "SoundEndOfArticle",
                                        "SoundIncreaseSpeed",         "SoundDecreaseSpeed"};
    static const QRegularExpression themeName(QStringLiteral("^[a-z0-9][a-z0-9._-]*$"));
    Switches.Sounds.clear();
    for (const char *name : names) {
        const QString value = UtilsClass::GetResellerString(QLatin1String(name), QString());
        QString result;
        try {
            if (value.contains(QLatin1String(".wav"), Qt::CaseInsensitive)) {
                const QString path = value.contains(u'/') ? value
                                                           : UtilsClass::ProgramFolder() + QStringLiteral("Sounds/") + value;
                if (QFileInfo(path).isFile())
                    result = path;
            } else if (!value.isEmpty()) {
                // Any other value names a sound of the desktop's sound theme.
                const QString theme = value.trimmed().toLower();
                if (!themeName.match(theme).hasMatch())
                    throw Exception(QStringLiteral("not a sound name: ") + value);
                result = theme;
            }
            UtilsClass::LogMessageW(QStringLiteral("Event Translation: ") + result);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("Sound Event Description Translation Failed: ") +
                                    QString::fromUtf8(e.what()));
        }
        Switches.Sounds.insert(QLatin1String(name), result);
    }
}

void TPreferences::logSummary()
{
    const QByteArray stars(33, '*');
    UtilsClass::LogMessage(stars);
    UtilsClass::LogMessageW(QStringLiteral("Preferences: SapiVersion  = ") + QString::number(SapiVersion()));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: InitSapi4    = ") + boolText(Switches.InitSapi4));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: InitSapi5    = ") + boolText(Switches.InitSapi5));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: DefaultVoice = ") + TTS_DefaultVoiceName());
    UtilsClass::LogMessageW(QStringLiteral("Preferences: Clipboard Monitor   = ") + boolText(CB_Monitor()));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: Clipboard Threshold = ") + QString::number(CB_ThreshHold()));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: Clipboard Prompt    = ") + boolText(Switches.CB_Prompt));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: Clipboard Prompt Delay = ") + QString::number(CB_PromptDelay()));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: Clipboard Default Action = ") +
                            QString::number(CB_DfltPromptAction()));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: Single(0)/Multi(1) = ") + QString::number(ML_ListMode()));
    UtilsClass::LogMessageW(QStringLiteral("Preferences: Auto Speak (Single Mode) = ") + boolText(SI_AutoSpeak()));
    UtilsClass::LogMessage(stars);
}

void TPreferences::ParseAudioQuality(const QString &text, int &bitRate, int &sampleRate, bool &stereo)
{
    bitRate = text.section(u' ', 0, 0, QString::SectionSkipEmpty).toInt();
    stereo = !text.contains(QLatin1String("Mono"));
    sampleRate = 0;
    const qsizetype khz = text.indexOf(QLatin1String("kHz"));
    if (khz < 0)
        return;
    qsizetype end = khz;
    while (end > 0 && text[end - 1].isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && (text[start - 1].isDigit() || text[start - 1] == u'.'))
        --start;
    bool ok = false;
    const double khzValue = QLocale::c().toDouble(text.mid(start, end - start), &ok);
    if (!ok)
        return;
    sampleRate = qRound(khzValue * 1000.0);
    if (sampleRate == 11020)
        sampleRate = 11025;
}

int TPreferences::AudioBitRate() const
{
    int b, r;
    bool s;
    ParseAudioQuality(AudioQuality(), b, r, s);
    return b;
}

int TPreferences::AudioSampleRate() const
{
    int b, r;
    bool s;
    ParseAudioQuality(AudioQuality(), b, r, s);
    return r;
}

bool TPreferences::AudioStereo() const
{
    int b, r;
    bool s;
    ParseAudioQuality(AudioQuality(), b, r, s);
    return s;
}

QString TPreferences::SentenceTerminatorsFor(int languageId) const
{
    if (languageId == 1041 || languageId == 2052)
        return QStringLiteral("\u3002\uFF1F\uFF01");
    return Switches.SentenceTerminators;
}

QString TPreferences::EndSentenceExpression() const
{
    const QString fromSwitch = UtilsClass::GetResellerString(QStringLiteral("EndSentenceRegularExpression"), QString());
    if (!fromSwitch.isEmpty())
        return fromSwitch;
    const QString terms = escapedClass(Switches.SentenceTerminators);
    return QStringLiteral("\\w{1,}") + kQuoteClass + QLatin1Char('[') + terms + QLatin1Char(']') + kQuoteClass +
           QStringLiteral("(\\s{1,}[A-Z]|$)");
}

QString TPreferences::EndSentenceExpressionW(int languageId) const
{
    const QString hex = QString::number(languageId, 16).toUpper();
    const QString own =
        UtilsClass::GetResellerString(QStringLiteral("EndSentenceRegularExpression_") + hex, QString());
    if (!own.isEmpty())
        return own;
    QString cls = QStringLiteral("[");
    for (QChar c : SentenceTerminatorsFor(languageId))
        cls += QStringLiteral("\\x{%1}").arg(QString::number(c.unicode(), 16));
    cls += QLatin1Char(']');
    QString part1 = QStringLiteral("\\S");
    QString part2 = QStringLiteral("\\s");
    if (languageId == 1049) {
        part1 = QStringLiteral("[\\w\\x{0400}-\\x{04FF}]{1,}") + kQuoteClass;
        part2 = kQuoteClass + QStringLiteral("(\\s{1,}[A-Z\\x{0400}-\\x{04FF}]|$)");
    }
    part1 = UtilsClass::GetResellerString(QStringLiteral("EndSentenceREPart1_") + hex, part1);
    part2 = UtilsClass::GetResellerString(QStringLiteral("EndSentenceREPart2_") + hex, part2);
    return part1 + cls + part2;
}

bool TPreferences::FilterExtendedAscii(int languageId) const
{
    return UtilsClass::GetResellerBool(QStringLiteral("FilterExtendedAscii"), languageId != 1045);
}

QString TPreferences::RomanNumerals(int languageId) const
{
    return UtilsClass::GetResellerString(QStringLiteral("RomanNumerals"),
                                         languageId == 1033 ? QStringLiteral("translate") : QString());
}

QString TPreferences::EngineWavFormat(const QString &vendor) const
{
    return UtilsClass::GetResellerString(vendor + QStringLiteral("WavFormat"), QStringLiteral("0"));
}
