// The automation interface on the session bus: other programs of the same user speak texts,
// add articles, read and change settings and follow the reading. Each member runs one of the
// window's server routines, which check the window's state and use the ordinary speaking and
// article machinery.

#include "app/ReaderUnit.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ClipboardWatcher.h"
#include "integration/DBusObject.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("com.quillontech.Lectavox");
const QString kPath = QStringLiteral("/com/quillontech/Lectavox");
const QString kInterface = QStringLiteral("com.quillontech.Lectavox.ILectavoxIntf");
const QString kEvents = QStringLiteral("com.quillontech.Lectavox.ILectavoxIntfEvents");
const QString kError = QStringLiteral("com.quillontech.Lectavox.Error.Unexpected");

[[noreturn]] void fail(const QString &message)
{
    throw DBusObject::Failure(message.toStdString());
}

// A VARIANT argument as the plain member's text: strings as they are, booleans as -1 / 0,
// numbers in their usual form.
QString variantText(const QVariant &v)
{
    const QVariant inner = v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
    if (inner.metaType().id() == QMetaType::Bool)
        return inner.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return inner.toString();
}

} // namespace

void TForm1::serverGuard(bool idle) const
{
    if (!Initialized)
        fail(QStringLiteral("Lectavox is not initialized"));
    if (idle && State != stIdle)
        fail(QStringLiteral("Lectavox is currently busy"));
}

QString TForm1::serverVoice(const QString &argument) const
{
    QString voice = argument.trimmed();
    if (!voice.isEmpty() && voice != QLatin1String("Lectavox Voices")) {
        const TVoiceEntry *v = m_tts->Voices->FindVoice(QStringLiteral("*"), voice, false);
        if (!v)
            fail(QStringLiteral("Voice (") + voice + QStringLiteral(") is invalid"));
        return v->Name;
    }
    voice = m_prefs->TTS_DefaultVoiceName().trimmed();
    if (voice.isEmpty())
        fail(QStringLiteral("Voice argument is missing and could not be assigned"));
    return voice;
}

void TForm1::ServerPlayText(const QString &text, const QString &voice)
{
    serverGuard(true);
    const QString name = serverVoice(voice);
    if (!PlayText(text, name, true, 2))
        fail(QStringLiteral("The text could not be spoken"));
}

void TForm1::ServerAddArticle(const QString &text, const QString &title, const QString &voice)
{
    const QString name = voice.trimmed().isEmpty() ? ChooseNewArticleVoice() : serverVoice(voice);
    TMemoEntry *e = AddMemo(text, title.trimmed(), false, m_prefs->Switches.DefaultFileNameLength, name);
    if (!e)
        fail(QStringLiteral("The article could not be added"));
    if (m_prefs->SI_AutoSpeak() && State == stIdle) {
        ShowStatus(QStringLiteral("Reading input string "));
        speakImported();
    }
}

void TForm1::serverCommand(const char *command, const char *actionName)
{
    serverGuard(false);
    QAction *a = action(QLatin1String(actionName));
    if (!a->isEnabled())
        fail(QLatin1String(command) + QStringLiteral(" is not enabled"));
    a->trigger();
}

void TForm1::ServerSetOutputDirectory(const QString &folder)
{
    serverGuard(false);
    if (!QFileInfo(folder).isDir()) {
        UtilsClass::LogMessageW(QStringLiteral("ServerSetOutputDirectory: ") + folder + QStringLiteral(" does not exist"));
        fail(QStringLiteral("Output Directory ") + folder + QStringLiteral(" does not exist"));
    }
    m_prefs->SetOUT_Directory(folder);
    m_prefs->Save();
    UtilsClass::LogMessageW(QStringLiteral("ServerSetOutputDirectory: ") + folder);
}

void TForm1::TriggerServerEvent(int kind)
{
    if (kind == 0 && !m_prefs->Switches.ServerInitializedEventEnabled) {
        UtilsClass::LogMessage("TriggerServerEvent: Initialized Event Disabled");
        return;
    }
    if (kind != 0 && !Initialized)
        return;
    if (!m_automation)
        return;
    UtilsClass::LogMessageW(QStringLiteral("TriggerServerEvent: %1").arg(kind));
    static const char *const names[] = {"OnServerInitialized", "OnServerIdle", "OnVoiceConfigurationChange"};
    if (kind == 2 && !m_prefs->Switches.APIVoiceEvents)
        return;
    if (kind >= 0 && kind <= 2)
        m_automation->Emit(kEvents, QLatin1String(names[kind]));
}

void TForm1::setupAutomation()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        UtilsClass::LogMessage("Automation: there is no session bus");
        return;
    }
    auto *server = new DBusObject(kInterface, kError, this);
    using M = DBusObject::Method;
    using P = DBusObject::Property;
    const auto none = [](auto f) { return [f](const QVariantList &) { f(); return QVariantList{}; }; };
    server->AddMethod(M{QStringLiteral("PlayText"), QStringLiteral("ss"), {QStringLiteral("TextString"), QStringLiteral("Voice")}, {}, {},
                        [this](const QVariantList &a) { ServerPlayText(a[0].toString(), a[1].toString()); return QVariantList{}; }});
    server->AddMethod(M{QStringLiteral("V_PlayText"), QStringLiteral("vv"), {QStringLiteral("TextString"), QStringLiteral("Voice")}, {}, {},
                        [this](const QVariantList &a) { ServerPlayText(variantText(a[0]), variantText(a[1])); return QVariantList{}; }});
    server->AddMethod(M{QStringLiteral("AddArticle"), QStringLiteral("s"), {QStringLiteral("TextString")}, {}, {},
                        [this](const QVariantList &a) { ServerAddArticle(a[0].toString(), QString(), QString()); return QVariantList{}; }});
    server->AddMethod(M{QStringLiteral("AddArticle_1"), QStringLiteral("sss"),
                        {QStringLiteral("TextString"), QStringLiteral("Title"), QStringLiteral("Voice")}, {}, {},
                        [this](const QVariantList &a) {
                            ServerAddArticle(a[0].toString(), a[1].toString(), a[2].toString());
                            return QVariantList{};
                        }});
    server->AddMethod(M{QStringLiteral("V_AddArticle_1"), QStringLiteral("vvv"),
                        {QStringLiteral("TextString"), QStringLiteral("Title"), QStringLiteral("Voice")}, {}, {},
                        [this](const QVariantList &a) {
                            ServerAddArticle(variantText(a[0]), variantText(a[1]), variantText(a[2]));
                            return QVariantList{};
                        }});
    server->AddMethod(M{QStringLiteral("Stop"), {}, {}, {}, {}, none([this] { serverCommand("Stop", "Stop1"); })});
    server->AddMethod(M{QStringLiteral("Pause"), {}, {}, {}, {}, none([this] {
                            // Already paused: nothing changes.
                            if (State == stPause || State == stSimPause) {
                                serverGuard(false);
                                return;
                            }
                            serverCommand("Pause", "Pause1");
                        })});
    server->AddMethod(M{QStringLiteral("Resume"), {}, {}, {}, {}, none([this] {
                            serverGuard(false);
                            // Only a paused reading can be resumed.
                            if (!action(QStringLiteral("Pause1"))->isEnabled() || (State != stPause && State != stSimPause))
                                fail(QStringLiteral("Resume is not enabled"));
                            PauseBtnClick();
                        })});
    server->AddMethod(M{QStringLiteral("Skip"), {}, {}, {}, {}, none([this] { serverCommand("Skip", "SkipNext1"); })});
    server->AddMethod(M{QStringLiteral("Shutdown"), {}, {}, {}, {}, none([this] {
                            // The caller has its answer before the window goes.
                            QTimer::singleShot(0, this, &TForm1::ExitLectavoxClick);
                        })});
    server->AddMethod(M{QStringLiteral("DoEventServerInitialized"), {}, {}, {}, {},
                        none([server] { server->Emit(kEvents, QStringLiteral("OnServerInitialized")); })});
    server->AddMethod(M{QStringLiteral("DoEventServerIdle"), {}, {}, {}, {},
                        none([server] { server->Emit(kEvents, QStringLiteral("OnServerIdle")); })});
    server->AddMethod(M{QStringLiteral("DoEventVoiceConfigurationChange"), {}, {}, {}, {},
                        none([server] { server->Emit(kEvents, QStringLiteral("OnVoiceConfigurationChange")); })});

    server->AddProperty(P{QStringLiteral("ServerInitialized"), QStringLiteral("b"), [this] { return QVariant(Initialized); }, {}});
    server->AddProperty(P{QStringLiteral("ServerIdle"), QStringLiteral("b"), [this] { return QVariant(State == stIdle); }, {}});
    server->AddProperty(P{QStringLiteral("CurrentState"), QStringLiteral("i"),
                          [this] { return QVariant(int(State == stSimPause ? stPause : State)); }, {}});
    server->AddProperty(P{QStringLiteral("OutputDirectory"), QStringLiteral("s"),
                          [this] {
                              serverGuard(false);
                              return QVariant(m_prefs->OUT_Directory());
                          },
                          [this](const QVariant &v) { ServerSetOutputDirectory(v.toString()); }});
    server->AddProperty(P{QStringLiteral("V_OutputDirectory"), QStringLiteral("v"),
                          [this] {
                              serverGuard(false);
                              return QVariant(m_prefs->OUT_Directory());
                          },
                          [this](const QVariant &v) { ServerSetOutputDirectory(variantText(v)); }});
    server->AddProperty(P{QStringLiteral("PauseAtWavEOF"), QStringLiteral("i"),
                          [this] {
                              serverGuard(false);
                              return QVariant(m_prefs->PauseAtWavEOF());
                          },
                          [this](const QVariant &v) {
                              serverGuard(false);
                              UtilsClass::LogMessageW(QStringLiteral("ServerSetPauseAtWavEOF received value: %1").arg(v.toInt()));
                              m_prefs->SetPauseAtWavEOF(v.toInt());
                              m_prefs->Save();
                          }});
    server->AddProperty(P{QStringLiteral("ArticleMode"), QStringLiteral("i"),
                          [this] {
                              serverGuard(false);
                              return QVariant(m_list->MultiArticle ? 1 : 0);
                          },
                          [this](const QVariant &) {
                              serverGuard(false);
                              fail(QStringLiteral("Not Implemented"));
                          }});
    server->AddProperty(P{QStringLiteral("MonitorClipboard"), QStringLiteral("b"), [this] { return QVariant(m_prefs->CB_Monitor()); },
                          [this](const QVariant &v) {
                              if (v.toBool() != m_prefs->CB_Monitor())
                                  MonitorCBClick();
                          }});
    for (const char *event : {"OnServerInitialized", "OnServerIdle", "OnVoiceConfigurationChange"})
        server->AddSignal(kEvents, QLatin1String(event));

    if (!server->Register(bus, kPath)) {
        UtilsClass::LogMessageW(QStringLiteral("Automation: the object path is taken: ") + bus.lastError().message());
        delete server;
        return;
    }
    m_automation = server;
    // Clients find the program by its name only now that the window can serve them.
    if (!bus.registerService(kService))
        UtilsClass::LogMessageW(QStringLiteral("Automation: the bus name is taken: ") + bus.lastError().message());
    OnServerInitialized = [this] { TriggerServerEvent(0); };
}

void TForm1::stopAutomation()
{
    if (!m_automation)
        return;
    // Clients see the program go at once, not when the process ends.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kPath);
    bus.unregisterService(kService);
    delete std::exchange(m_automation, nullptr);
}
