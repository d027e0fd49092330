// The automation members that read and change settings: the output format and its quality,
// the write speed, the default voice and a voice's speed and pitch.

#include "app/Automation.h"

#include "app/ReaderUnit.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "integration/DBusObject.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "speech/WavePostProcessing.h"
#include "util/UtilsClass.h"

#include <QComboBox>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw DBusObject::Failure(message.toStdString());
}

void log(const QString &line) { UtilsClass::LogMessageW(line); }

} // namespace

QString Automation::defaultWavQuality() const
{
    return m_prefs->SapiVersion() == 1 ? QStringLiteral("Default for voice") : QStringLiteral("Not available with SAPI4");
}

void Automation::ServerSetOutputFileFormat(const QString &format, const QString &bitRate, const QString &sampleRate,
                                       const QString &mode)
{
    serverGuard(false);
    log(QStringLiteral("ServerSetOutputFileFormat received:"));
    log(QStringLiteral("      Format: ") + format);
    log(QStringLiteral("     BitRate: ") + bitRate);
    log(QStringLiteral("  SampleRate: ") + sampleRate);
    log(QStringLiteral("        Mode: ") + mode);
    // The automation interface keeps to the formats it has always named.
    const int f = QualityLists::FormatOfName(format);
    if (f < 0 || f > 2)
        fail(QStringLiteral("Format %1 is invalid").arg(format));
    const bool blank = bitRate.trimmed().isEmpty() && sampleRate.trimmed().isEmpty() && mode.trimmed().isEmpty();
    const QString wanted = f == 0 && blank ? defaultWavQuality()
                                           : bitRate + QStringLiteral(" kbps   ") + sampleRate + QStringLiteral(" kHz   ") + mode;
    QStringList list;
    QualityLists::GetQualityList(list, m_prefs->SapiVersion(), f);
    const int i = QualityLists::FindItem(list, wanted, true);
    if (i < 0)
        fail(QStringLiteral("The quality string \"%1\" is invalid for %2 format").arg(wanted, format));
    m_prefs->SetOUT_FileFormat(f);
    m_prefs->SetAudioQuality(list[i]);
    m_prefs->Save();
}

void Automation::ServerSetWavFormat(const QString &sampleRate, const QString &sampleSize, const QString &mode)
{
    serverGuard(false);
    log(QStringLiteral("ServerSetWavFormat received:"));
    log(QStringLiteral("  SampleRate: ") + sampleRate);
    log(QStringLiteral("  SampleSize: ") + sampleSize);
    log(QStringLiteral("        Mode: ") + mode);
    QString wanted;
    if (sampleRate.trimmed().isEmpty() && sampleSize.trimmed().isEmpty() && mode.trimmed().isEmpty())
        wanted = defaultWavQuality();
    else
        wanted = (sampleRate.contains(u'.') ? sampleRate : sampleRate + QStringLiteral(".00")) + QStringLiteral(" kHz   ") +
                 sampleSize + QStringLiteral(" Bit   ") + mode;
    QStringList list;
    QualityLists::GetQualityList(list, m_prefs->SapiVersion(), 0);
    // Here the blanks count: "44.1" is not the list's "44.10".
    if (QualityLists::FindItem(list, wanted, false) < 0)
        fail(QStringLiteral("The quality string \"%1\" is invalid.").arg(wanted));
    m_prefs->SetOUT_FileFormat(0);
    m_prefs->SetAudioQuality(wanted);
    m_prefs->Save();
}

void Automation::ServerSetWriteSpeed(int value)
{
    serverGuard(false);
    log(QStringLiteral("ServerSetWriteSpeed received value: %1").arg(value));
    // 0 is "As fast as possible" (what the property reads then), else a multiple of real time.
    const QString item = QStringLiteral("%1x").arg(value);
    if (value != 0 && !QualityLists::ConversionRates().contains(item, Qt::CaseInsensitive))
        fail(QStringLiteral("Write speed %1 is not valid").arg(value));
    m_prefs->SetTTS_WaveConvRate(value * 256);
    m_prefs->Save();
}

void Automation::ServerSetDefaultVoice(const QString &name)
{
    serverGuard(false);
    if (name.trimmed().isEmpty())
        fail(QStringLiteral("Default voice cannot be blank"));
    TVoiceEntry *v = m_tts->Voices->FindVoice(QStringLiteral("*"), name.trimmed(), false);
    if (!v)
        fail(QStringLiteral("The voice %1 does not exist").arg(name));
    if (!v->Favorite || (v->Engine && !v->Engine->Enabled)) {
        v->Favorite = true;
        if (v->Engine)
            m_tts->Engines->SetEnabled(v->Engine->EngineName, true);
        m_tts->SaveVoiceSettings(true);
        m_window.FavoriteVoices = TVoiceChooser::FavoriteNames(*m_tts->Voices);
        m_window.m_voiceChooser.SetFavorites(m_window.FavoriteVoices);
    }
    m_prefs->SetTTS_DefaultVoiceName(v->Name);
    m_prefs->Save();
    // A list of one empty article is a fresh start: it takes the new voice.
    if (m_window.MemoList()->Count() == 1 && m_window.MemoList()->Entry(0)->Text().trimmed().isEmpty()) {
        m_window.MemoList()->Entry(0)->VoiceName = v->Name;
        m_window.DisplayArticleHandler(m_window.MemoList()->CurrentEntry);
    }
}

TVoiceEntry *Automation::serverVoiceWithRanges(const QString &name) const
{
    if (name.trimmed().isEmpty())
        fail(QStringLiteral("Required voice is missing"));
    TVoiceEntry *v = m_tts->Voices->FindVoice(QStringLiteral("*"), name.trimmed(), false);
    if (!v)
        fail(QStringLiteral("The voice ") + name + QStringLiteral(" is not valid"));
    if (v->RangesUndetermined() && v->SpeechAPI)
        v->SpeechAPI->SetVoiceDefaultValues(v);
    return v;
}

void Automation::ServerSetVoiceAttribute(const QString &voice, int value, bool pitch)
{
    serverGuard(true);
    const QString logPrefix = pitch ? QStringLiteral("ServerSetPitch error: ") : QStringLiteral("ServerSetSpeed error: ");
    try {
        TVoiceEntry *v = serverVoiceWithRanges(voice);
        const int min = pitch ? v->PitchMin : v->SpeedMin, max = pitch ? v->PitchMax : v->SpeedMax;
        if (value < min || value > max)
            fail(QStringLiteral("The %1 value(%2) is not in the valid range (%3 to %4)")
                     .arg(pitch ? QStringLiteral("pitch") : QStringLiteral("speed"))
                     .arg(value)
                     .arg(min)
                     .arg(max));
        (pitch ? v->Pitch : v->Speed) = value;
        m_tts->SaveVoiceSetting(v, true);
        m_window.DisplayArticleHandler(m_window.MemoList()->CurrentEntry); // the bars show the new value
    } catch (const std::exception &e) {
        log(logPrefix + QString::fromUtf8(e.what()));
        throw;
    }
}

QList<int> Automation::ServerGetVoiceSettings(const QString &voice, const QString &attribute) const
{
    serverGuard(true);
    log(QStringLiteral("Entered ServerGetVoiceSettings"));
    log(QStringLiteral("VoiceName: [") + voice + u']');
    log(QStringLiteral("Attribute: [") + attribute + u']');
    const TVoiceEntry *v = serverVoiceWithRanges(voice);
    const QString a = attribute.toLower();
    if (a == QLatin1String("speed"))
        return {v->Speed, v->SpeedDefault, v->SpeedMin, v->SpeedMax};
    if (a == QLatin1String("pitch"))
        return {v->Pitch, v->PitchDefault, v->PitchMin, v->PitchMax};
    if (a == QLatin1String("volume"))
        return {v->Volume, v->VolumeDefault, v->VolumeMin, v->VolumeMax};
    fail(QStringLiteral("Invalid Voice Attribute [%1]").arg(attribute));
}

QStringList Automation::ServerVoiceCaptionList() const
{
    // One element per favourite voice; those of disabled engines leave theirs empty at the end.
    int favourites = 0;
    for (int i = 0; i < m_tts->Voices->Count(); ++i)
        favourites += m_tts->Voices->Item(i)->Favorite ? 1 : 0;
    QStringList names = m_tts->GetVoiceNamesArray();
    while (names.size() < favourites)
        names << QString();
    return names;
}
