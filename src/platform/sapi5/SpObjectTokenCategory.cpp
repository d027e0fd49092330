#include "platform/sapi5/SpObjectTokenCategory.h"

#include "platform/audio/WaveOutDevices.h"
#include "platform/os/Exception.h"
#include "platform/os/LanguageTags.h"
#include "platform/registry/Registry.h"
#include "platform/sapi5/EspeakEngine.h"

namespace sapi5 {

const QString kVoicesCategory = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices");
const QString kAudioOutputCategory = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\AudioOutput");
const QString kEspeakClsid = QStringLiteral("{8F6D3B52-6E1C-4A71-9C4E-2B7D5E0A1C93}");

namespace {

QString tokenKeyName(const EngineVoice &v)
{
    QString id = QString::fromUtf8(v.identifier);
    id.replace(u'/', u'_');
    return QStringLiteral("eSpeakNG_") + id;
}

QList<SpObjectTokenPtr> makeVoiceTokens()
{
    QList<SpObjectTokenPtr> tokens;
    EspeakEngine &engine = EspeakEngine::instance();
    if (!engine.ok())
        return tokens;
    reg::Hive &machine = reg::LocalMachine();
    for (const EngineVoice &v : engine.voices()) {
        const QString keyName = tokenKeyName(v);
        const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\") + keyName;
        auto t = std::make_shared<SpObjectToken>(QStringLiteral("HKEY_LOCAL_MACHINE\\") + key);
        QStringList ids;
        for (const QString &tag : v.languages) {
            const int id = os::languageIdFromTag(tag);
            const QString hex = QString::number(id, 16).toUpper();
            if (id != 0 && !ids.contains(hex))
                ids << hex;
        }
        t->SetAttribute(QStringLiteral("Name"), v.name);
        t->SetAttribute(QStringLiteral("Vendor"), QStringLiteral("eSpeak NG"));
        t->SetAttribute(QStringLiteral("Language"), ids.join(u';'));
        t->SetAttribute(QStringLiteral("Gender"), v.gender == 2 ? QStringLiteral("Female") : QStringLiteral("Male"));
        t->SetAttribute(QStringLiteral("Age"), v.age > 0 && v.age < 18 ? QStringLiteral("Child") : QStringLiteral("Adult"));
        t->SetStringValue(QString(), QStringLiteral("eSpeak NG - ") + v.name);
        t->SetStringValue(QStringLiteral("CLSID"), kEspeakClsid);
        t->SetStringValue(QStringLiteral("Identifier"), QString::fromUtf8(v.identifier));
        machine.Populate(key, QString(), reg::Value::String(t->Description()));
        machine.Populate(key, QStringLiteral("CLSID"), reg::Value::String(kEspeakClsid));
        for (const char *a : {"Name", "Vendor", "Language", "Gender", "Age"})
            machine.Populate(key + QStringLiteral("\\Attributes"), QLatin1String(a),
                             reg::Value::String(t->GetAttribute(QLatin1String(a))));
        tokens << t;
    }
    return tokens;
}

} // namespace

const QList<SpObjectTokenPtr> &VoiceTokens()
{
    static const QList<SpObjectTokenPtr> tokens = makeVoiceTokens();
    return tokens;
}

SpObjectTokenPtr VoiceTokenByIdentifier(const QString &identifier)
{
    for (const SpObjectTokenPtr &t : VoiceTokens())
        if (t->GetStringValue(QStringLiteral("Identifier")) == identifier)
            return t;
    return nullptr;
}

void SpObjectTokenCategory::SetId(const QString &categoryId)
{
    if (categoryId.compare(kVoicesCategory, Qt::CaseInsensitive) != 0 &&
        categoryId.compare(kAudioOutputCategory, Qt::CaseInsensitive) != 0)
        throw EOleSysError(QStringLiteral("Unknown token category %1").arg(categoryId),
                           static_cast<int32_t>(0x8004503A));
    m_id = categoryId;
}

QList<SpObjectTokenPtr> SpObjectTokenCategory::EnumerateTokens() const
{
    if (m_id.compare(kVoicesCategory, Qt::CaseInsensitive) == 0)
        return VoiceTokens();
    QList<SpObjectTokenPtr> tokens;
    if (m_id.compare(kAudioOutputCategory, Qt::CaseInsensitive) != 0)
        return tokens;
    const QList<audio::WaveOutDevice> devices = audio::waveOutDevices();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        auto t = std::make_shared<SpObjectToken>(kAudioOutputCategory + QStringLiteral("\\TokenEnums\\MMAudioOut\\") +
                                                 QString::number(i));
        t->SetStringValue(QString(), devices[i].name);
        t->SetStringValue(QStringLiteral("DeviceId"), QString::number(i));
        t->SetStringValue(QStringLiteral("SinkName"), devices[i].sinkName);
        tokens << t;
    }
    return tokens;
}

} // namespace sapi5
