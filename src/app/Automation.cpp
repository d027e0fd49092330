#include "app/Automation.h"

#include "app/AutomationClient.h"
#include "app/ReaderUnit.h"
#include "app/Reading.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ClipboardArticles.h"
#include "gui/ClipboardWatcher.h"
#include "integration/ClientNotifications.h"
#include "integration/DBusObject.h"
#include "gui/StatusLine.h"
#include "gui/Tray.h"
#include "gui/VoicePrefDialog.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

using automation::kInterface;
using automation::kPath;
using automation::kService;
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
    QVariant inner = v;
    while (inner.canConvert<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    if (inner.metaType().id() == QMetaType::Bool)
        return inner.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return inner.toString();
}

} // namespace

Automation::Automation(TForm1 &window)
    : QObject(&window), m_window(window), m_prefs(window.Preferences()), m_tts(window.SpeechController())
{
}

Automation::~Automation() { Stop(); }

bool Automation::ClientFollowsWords() const { return m_clientWindows && m_clientWindows->HasWordTarget(); }

void Automation::WordSpoken(int position, int length, bool toFile)
{
    if (m_clientWindows)
        m_clientWindows->Word(position, length, toFile);
}

void Automation::serverGuard(bool idle) const
{
    if (!m_window.Initialized)
        fail(QStringLiteral("Lectavox is not initialized"));
    if (idle && m_window.State != stIdle)
        fail(QStringLiteral("Lectavox is currently busy"));
}

QString Automation::serverVoice(const QString &argument) const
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

void Automation::ServerPlayText(const QString &text, const QString &voice)
{
    serverGuard(true);
    const QString name = serverVoice(voice);
    if (!m_window.Speaking()->PlayText(text, name, true, 2))
        fail(QStringLiteral("The text could not be spoken"));
}

void Automation::ServerAddArticle(const QString &text, const QString &title, const QString &voice)
{
    const QString name = voice.trimmed().isEmpty() ? m_window.ChooseNewArticleVoice() : serverVoice(voice);
    TMemoEntry *e = m_window.AddMemo(text, title.trimmed(), false, m_prefs->Switches.DefaultFileNameLength, name);
    if (!e)
        fail(QStringLiteral("The article could not be added"));
    if (m_prefs->SI_AutoSpeak() && m_window.State == stIdle) {
        m_window.ShowStatus(QStringLiteral("Reading input string "));
        m_window.speakImported();
    }
}

void Automation::serverCommand(const char *command, QAction *a)
{
    serverGuard(false);
    if (!a->isEnabled())
        fail(QLatin1String(command) + QStringLiteral(" is not enabled"));
    a->trigger();
}

void Automation::ServerSetOutputDirectory(const QString &folder)
{
    serverGuard(false);
    // Every bare file name a client gives later is put in this folder: it cannot depend on
    // the program's working folder.
    if (QDir::isRelativePath(folder))
        fail(QStringLiteral("Output Directory must be an absolute path"));
    if (!QFileInfo(folder).isDir()) {
        UtilsClass::LogMessageW(QStringLiteral("ServerSetOutputDirectory: ") + folder + QStringLiteral(" does not exist"));
        fail(QStringLiteral("Output Directory ") + folder + QStringLiteral(" does not exist"));
    }
    m_prefs->SetOUT_Directory(folder);
    m_prefs->Save();
    UtilsClass::LogMessageW(QStringLiteral("ServerSetOutputDirectory: ") + folder);
}

void Automation::TriggerServerEvent(int kind)
{
    if (kind == 0 && !m_prefs->Switches.ServerInitializedEventEnabled) {
        UtilsClass::LogMessage("TriggerServerEvent: Initialized Event Disabled");
        return;
    }
    if (kind != 0 && !m_window.Initialized)
        return;
    if (!m_server)
        return;
    UtilsClass::LogMessageW(QStringLiteral("TriggerServerEvent: %1").arg(kind));
    static const char *const names[] = {"OnServerInitialized", "OnServerIdle", "OnVoiceConfigurationChange"};
    if (kind == 2 && !m_prefs->Switches.APIVoiceEvents)
        return;
    if (kind >= 0 && kind <= 2)
        m_server->Emit(kEvents, QLatin1String(names[kind]));
}

namespace {

using Args = QVariantList;
using Run = std::function<QVariantList(const QVariantList &)>;

DBusObject::Method method(const char *name, const char *in, const char *inNames, Run run, const char *out = "",
                          const char *outNames = "")
{
    const auto list = [](const char *names) { return QString::fromLatin1(names).split(u',', Qt::SkipEmptyParts); };
    return {QString::fromLatin1(name), QString::fromLatin1(in), list(inNames), QString::fromLatin1(out), list(outNames),
            std::move(run), {}};
}

// A member without results.
template <typename F> Run none(F f)
{
    return [f](const Args &a) {
        f(a);
        return Args{};
    };
}

} // namespace

void Automation::addSpeakingMembers(DBusObject &server)
{
    server.AddMethod(method("PlayText", "ss", "TextString,Voice", none([this](const Args &a) { ServerPlayText(a[0].toString(), a[1].toString()); })));
    server.AddMethod(method("V_PlayText", "vv", "TextString,Voice",
                            none([this](const Args &a) { ServerPlayText(variantText(a[0]), variantText(a[1])); })));
    server.AddMethod(method("AddArticle", "s", "TextString", none([this](const Args &a) { ServerAddArticle(a[0].toString(), {}, {}); })));
    server.AddMethod(method("AddArticle_1", "sss", "TextString,Title,Voice",
                            none([this](const Args &a) { ServerAddArticle(a[0].toString(), a[1].toString(), a[2].toString()); })));
    server.AddMethod(method("V_AddArticle_1", "vvv", "TextString,Title,Voice", none([this](const Args &a) {
                                ServerAddArticle(variantText(a[0]), variantText(a[1]), variantText(a[2]));
                            })));
    server.AddMethod(method("Stop", "", "", none([this](const Args &) { serverCommand("Stop", m_window.actions.stop); })));
    server.AddMethod(method("Pause", "", "", none([this](const Args &) {
                                // Already paused: nothing changes.
                                if (m_window.State == stPause || m_window.State == stSimPause) {
                                    serverGuard(false);
                                    return;
                                }
                                serverCommand("Pause", m_window.actions.pause);
                            })));
    server.AddMethod(method("Resume", "", "", none([this](const Args &) {
                                serverGuard(false);
                                // Only a paused reading can be resumed.
                                if (!m_window.actions.pause->isEnabled() || (m_window.State != stPause && m_window.State != stSimPause))
                                    fail(QStringLiteral("Resume is not enabled"));
                                m_window.Speaking()->PauseBtnClick();
                            })));
    server.AddMethod(method("Skip", "", "", none([this](const Args &) { serverCommand("Skip", m_window.actions.skipNext); })));
    server.AddMethod(method("Shutdown", "", "", none([this](const Args &) {
                                // The caller has its answer before the window goes.
                                QTimer::singleShot(0, &m_window, &TForm1::ExitLectavoxClick);
                            })));
    server.AddMethod(method("V_Proofread", "v", "TextString", none([this](const Args &a) {
                                serverGuard(true);
                                const QString text = variantText(a[0]);
                                if (!text.trimmed().isEmpty())
                                    m_window.LaunchProofreaderWindow(0, text);
                                else
                                    m_window.HotKeyProofreadHandler(); // the selection of the program in front
                            })));
    server.AddProperty({QStringLiteral("ServerInitialized"), QStringLiteral("b"), [this] { return QVariant(m_window.Initialized); }, {}, {}});
    server.AddProperty({QStringLiteral("ServerIdle"), QStringLiteral("b"), [this] { return QVariant(m_window.State == stIdle); }, {}, {}});
    server.AddProperty({QStringLiteral("CurrentState"), QStringLiteral("i"),
                        [this] { return QVariant(int(m_window.State == stSimPause ? stPause : m_window.State)); }, {}, {}});
}

void Automation::addFileMembers(DBusObject &server)
{
    server.AddMethod(method("PlayTextToFile", "sss", "TextString,Voice,FileName", none([this](const Args &a) {
                                ServerPlayTextToFile(a[0].toString(), a[1].toString(), a[2].toString());
                            })));
    server.AddMethod(method("V_PlayTextToFile", "vvv", "TextString,Voice,FileName", none([this](const Args &a) {
                                ServerPlayTextToFile(variantText(a[0]), variantText(a[1]), variantText(a[2]));
                            })));
    server.AddMethod(method("PlayFile", "ss", "SourceFile,Voice",
                            none([this](const Args &a) { ServerPlayFile(a[0].toString(), a[1].toString()); })));
    server.AddMethod(method("V_PlayFile", "vv", "SourceFile,Voice",
                            none([this](const Args &a) { ServerPlayFile(variantText(a[0]), variantText(a[1])); })));
    server.AddMethod(method("PlayFileToFile", "sss", "SourceFile,Voice,TargetFile", none([this](const Args &a) {
                                ServerPlayFileToFile(a[0].toString(), a[1].toString(), a[2].toString());
                            })));
    server.AddMethod(method("V_PlayFileToFile", "vvv", "SourceFile,Voice,TargetFile", none([this](const Args &a) {
                                ServerPlayFileToFile(variantText(a[0]), variantText(a[1]), variantText(a[2]));
                            })));
    // Files given to a second start of the program (not a member of the original interface).
    server.AddMethod(method("OpenFiles", "asb", "FileNames,Speak", none([this](const Args &a) {
                                ServerOpenFiles(a[0].toStringList(), a[1].toBool());
                            })));
    server.AddMethod(method("AddArticleFromFile", "siss", "FileName,TitleOption,Title,Voice", none([this](const Args &a) {
                                ServerAddArticleFromFile(a[0].toString(), a[1].toInt(), a[2].toString(), a[3].toString());
                            })));
    const auto outputDirectory = [this] {
        serverGuard(false);
        return QVariant(m_prefs->OUT_Directory());
    };
    server.AddProperty({QStringLiteral("OutputDirectory"), QStringLiteral("s"), outputDirectory,
                        [this](const QVariant &v) { ServerSetOutputDirectory(v.toString()); }, {}});
    server.AddProperty({QStringLiteral("V_OutputDirectory"), QStringLiteral("v"), outputDirectory,
                        [this](const QVariant &v) { ServerSetOutputDirectory(variantText(v)); }, {}});
    server.AddProperty({QStringLiteral("PauseAtWavEOF"), QStringLiteral("i"),
                        [this] {
                            serverGuard(false);
                            return QVariant(m_prefs->PauseAtWavEOF());
                        },
                        [this](const QVariant &v) {
                            serverGuard(false);
                            UtilsClass::LogMessageW(QStringLiteral("ServerSetPauseAtWavEOF received value: %1").arg(v.toInt()));
                            // The range the file options take, in their words (seconds there).
                            if (const QString problem = TLXTTSPrefForm::SilenceProblem(QString::number(v.toInt() / 1000.0));
                                !problem.isEmpty())
                                fail(problem);
                            m_prefs->SetPauseAtWavEOF(v.toInt());
                            m_prefs->Save();
                        },
                        {}});
}

void Automation::addSettingsMembers(DBusObject &server)
{
    server.AddMethod(method("SetOutputFileFormat", "ssss", "Format,BitRate,SampleRate,Mode", none([this](const Args &a) {
                                ServerSetOutputFileFormat(a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString());
                            })));
    server.AddMethod(method("V_SetOutputFileFormat", "vvvv", "Format,BitRate,SampleRate,Mode", none([this](const Args &a) {
                                ServerSetOutputFileFormat(variantText(a[0]), variantText(a[1]), variantText(a[2]), variantText(a[3]));
                            })));
    server.AddMethod(method("SetWavFormat", "sss", "SampleRate,SampleSize,Mode", none([this](const Args &a) {
                                ServerSetWavFormat(a[0].toString(), a[1].toString(), a[2].toString());
                            })));
    server.AddMethod(method("V_SetWavFormat", "vvv", "SampleRate,SampleSize,Mode", none([this](const Args &a) {
                                ServerSetWavFormat(variantText(a[0]), variantText(a[1]), variantText(a[2]));
                            })));
    server.AddMethod(method("SetSpeed", "si", "Voice,SpeedValue",
                            none([this](const Args &a) { ServerSetVoiceAttribute(a[0].toString(), a[1].toInt(), false); })));
    server.AddMethod(method("SetPitch", "si", "Voice,PitchValue",
                            none([this](const Args &a) { ServerSetVoiceAttribute(a[0].toString(), a[1].toInt(), true); })));
    server.AddMethod(method(
        "GetVoiceSettings", "ss", "Voice,Attribute",
        [this](const Args &a) {
            const QList<int> v = ServerGetVoiceSettings(a[0].toString(), a[1].toString());
            return Args{v[0], v[1], v[2], v[3]};
        },
        "iiii", "Current,Default,Min,Max"));
    server.AddMethod(method(
        "V_GetVoiceSettings", "vv", "Voice,Attribute",
        [this](const Args &a) {
            const QList<int> v = ServerGetVoiceSettings(variantText(a[0]), variantText(a[1]));
            Args out;
            for (int x : v)
                out << QVariant::fromValue(QDBusVariant(x));
            return out;
        },
        "vvvv", "Current,Default,Min,Max"));
    server.AddProperty({QStringLiteral("WriteSpeed"), QStringLiteral("i"),
                        [this] {
                            serverGuard(false);
                            return QVariant(m_prefs->TTS_WaveConvRate() / 256);
                        },
                        [this](const QVariant &v) { ServerSetWriteSpeed(v.toInt()); }, {}});
    const auto defaultVoice = [this] {
        serverGuard(false);
        return QVariant(m_prefs->TTS_DefaultVoiceName());
    };
    server.AddProperty({QStringLiteral("DefaultVoice"), QStringLiteral("s"), defaultVoice,
                        [this](const QVariant &v) { ServerSetDefaultVoice(v.toString()); }, {}});
    server.AddProperty({QStringLiteral("V_DefaultVoice"), QStringLiteral("v"), defaultVoice,
                        [this](const QVariant &v) { ServerSetDefaultVoice(variantText(v)); }, {}});
    server.AddProperty({QStringLiteral("VoiceCaptionList"), QStringLiteral("as"), [this] { return QVariant(ServerVoiceCaptionList()); }, {}, {}});
    server.AddProperty({QStringLiteral("ArticleMode"), QStringLiteral("i"),
                        [this] {
                            serverGuard(false);
                            return QVariant(m_window.MemoList()->MultiArticle ? 1 : 0);
                        },
                        [this](const QVariant &) {
                            serverGuard(false);
                            fail(QStringLiteral("Not Implemented"));
                        },
                        {}});
    server.AddProperty({QStringLiteral("MonitorClipboard"), QStringLiteral("b"), [this] { return QVariant(m_prefs->CB_Monitor()); },
                        [this](const QVariant &v) {
                            if (v.toBool() != m_prefs->CB_Monitor())
                                m_window.ClipboardImport()->ToggleWatching();
                        },
                        {}});
}

void Automation::serverDialog(QAction *a)
{
    QString caption = a->text();
    caption.remove(u'&');
    if (!a->isEnabled())
        fail(caption + QStringLiteral(" is not available"));
    // The caller has its answer before the dialog waits for the user. A dialog already open
    // (asked for by an earlier call) is brought forward rather than opened a second time.
    QTimer::singleShot(0, this, [this, a] {
        if (QWidget *open = QApplication::activeModalWidget()) {
            open->raise();
            open->activateWindow();
            return;
        }
        if (m_window.isVisible() && !m_window.isMinimized())
            m_window.AppMinimize();
        a->trigger();
    });
}

void Automation::addWindowMembers(DBusObject &server)
{
    server.AddMethod(method("ShowAboutWindow", "", "", none([this](const Args &) { serverDialog(m_window.actions.about); })));
    server.AddMethod(method("LectavoxMP3Options", "", "", none([this](const Args &) { serverDialog(m_window.actions.options); })));
    server.AddMethod(method("VoiceAndFileOptions", "", "", none([this](const Args &) { serverDialog(m_window.actions.voicesFileOptions); })));
    server.AddProperty({QStringLiteral("GUIMinimized"), QStringLiteral("b"),
                        [this] {
                            serverGuard(false);
                            // Without a tray the window is minimised rather than hidden.
                            return QVariant(!m_window.isVisible() || m_window.isMinimized());
                        },
                        [this](const QVariant &v) {
                            const bool shown = m_window.isVisible() && !m_window.isMinimized();
                            if (v.toBool()) {
                                m_prefs->SetToolbarOnMinOption(0);
                                if (shown)
                                    m_window.AppMinimize();
                            } else if (!shown) {
                                m_window.AppRestore();
                            }
                        },
                        {}});
    server.AddProperty({QStringLiteral("TrayIconVisible"), QStringLiteral("b"), [this] { return QVariant(!m_prefs->Switches.SuppressTrayIcon); },
                        [this](const QVariant &v) {
                            m_prefs->SetTrayIconVisibleForThisRun(v.toBool());
                            if (!m_window.SystemTray) {
                                UtilsClass::LogMessage("ServerSetTrayIconVisible Exception: there is no tray icon");
                                return;
                            }
                            m_window.SystemTray->Icon()->setToolTip(m_window.StatusPanel0->text());
                            m_window.SystemTray->Icon()->setVisible(v.toBool());
                        },
                        {}});
    const auto target = [this, &server](int type, quint32 handle, bool enabled) {
        if (m_clientWindows)
            m_clientWindows->SetTarget(type, server.Caller(), handle, enabled);
    };
    server.AddMethod(method("SetMessageTargetWindow", "iub", "MsgType,Handle,Enabled",
                            none([target](const Args &a) { target(a[0].toInt(), a[1].toUInt(), a[2].toBool()); })));
    server.AddMethod(method("SetMessageTargetWindow_1", "iib", "MsgType,Handle,Enabled",
                            none([target](const Args &a) { target(a[0].toInt(), quint32(a[1].toInt()), a[2].toBool()); })));
}

void Automation::addEvents(DBusObject &server)
{
    server.AddMethod(method("DoEventServerInitialized", "", "",
                            none([&server](const Args &) { server.Emit(kEvents, QStringLiteral("OnServerInitialized")); })));
    server.AddMethod(method("DoEventServerIdle", "", "", none([&server](const Args &) {
                                UtilsClass::LogMessage("TLectavoxIntf.DoEventServerIdle - Sending Idle event");
                                server.Emit(kEvents, QStringLiteral("OnServerIdle"));
                                UtilsClass::LogMessage("TLectavoxIntf.DoEventServerIdle - Returned");
                            })));
    server.AddMethod(method("DoEventVoiceConfigurationChange", "", "",
                            none([&server](const Args &) { server.Emit(kEvents, QStringLiteral("OnVoiceConfigurationChange")); })));
    for (const char *event : {"OnServerInitialized", "OnServerIdle", "OnVoiceConfigurationChange"})
        server.AddSignal(kEvents, QLatin1String(event));
    server.AddSignal(kEvents, QStringLiteral("WindowMessage"), QStringLiteral("uuii"),
                     {QStringLiteral("Window"), QStringLiteral("Message"), QStringLiteral("WParam"), QStringLiteral("LParam")});
}

bool Automation::Start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        UtilsClass::LogMessage("Automation: there is no session bus");
        return false;
    }
    auto *server = new DBusObject(kInterface, kError, this);
    addSpeakingMembers(*server);
    addFileMembers(*server);
    addSettingsMembers(*server);
    addWindowMembers(*server);
    addEvents(*server);
    // Clients find the program by its name only now that the window can serve them.
    if (!server->Register(bus, kPath, kService)) {
        delete server;
        return false;
    }
    m_server = server;
    m_clientWindows = new ClientNotifications(bus, kPath, kEvents, this);
    // Client windows hear every change of state; clients of the bus hear the return to idle.
    connect(&m_window, &TForm1::stateChanged, m_clientWindows, [this](TAppState now, TAppState before) {
        m_clientWindows->StateChanged(now, before);
        if (now == stIdle && before != stIdle) {
            m_clientWindows->ReturnedToIdle(before);
            TriggerServerEvent(1);
        }
    });
    return true;
}

void Automation::Stop()
{
    if (!m_server)
        return;
    m_server->Withdraw();
    delete std::exchange(m_server, nullptr);
    delete std::exchange(m_clientWindows, nullptr);
}
