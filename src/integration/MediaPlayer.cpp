#include "integration/MediaPlayer.h"

#include "integration/DBusObject.h"

#include <QDBusObjectPath>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.lectavox");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

DBusObject::Method playerMethod(const char *name, std::function<void()> run, const char *in = "", const char *inName = "")
{
    return {QString::fromLatin1(name),
            QString::fromLatin1(in),
            inName[0] ? QStringList{QString::fromLatin1(inName)} : QStringList{},
            {},
            {},
            [run](const QVariantList &) {
                run();
                return QVariantList{};
            },
            kPlayer};
}

DBusObject::Property constant(const char *name, const char *type, QVariant value, const QString &iface)
{
    return {QString::fromLatin1(name), QString::fromLatin1(type), [value] { return value; }, {}, iface};
}

QString statusName(MediaPlayerHost::Playback p)
{
    switch (p) {
    case MediaPlayerHost::Playback::Playing:
        return QStringLiteral("Playing");
    case MediaPlayerHost::Playback::Paused:
        return QStringLiteral("Paused");
    case MediaPlayerHost::Playback::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap metadata(const MediaPlayerHost::Track &t)
{
    if (t.number <= 0)
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    return {{QStringLiteral("mpris:trackid"),
             QVariant::fromValue(QDBusObjectPath(QStringLiteral("/com/quillontech/Lectavox/article/%1").arg(t.number)))},
            {QStringLiteral("xesam:title"), t.title},
            {QStringLiteral("xesam:artist"), QStringList{t.voice}}};
}

} // namespace

MediaPlayer::MediaPlayer(MediaPlayerHost &host, QObject *parent) : QObject(parent), m_host(host)
{
    m_object = new DBusObject(kRoot, QStringLiteral("org.mpris.MediaPlayer2.Error.Failed"), this);
    addRootMembers();
    addPlayerMembers();
}

MediaPlayer::~MediaPlayer()
{
    Withdraw();
}

void MediaPlayer::addRootMembers()
{
    m_object->AddMethod({QStringLiteral("Raise"), {}, {}, {}, {}, [this](const QVariantList &) {
                             m_host.Raise();
                             return QVariantList{};
                         }, {}});
    m_object->AddMethod({QStringLiteral("Quit"), {}, {}, {}, {}, [this](const QVariantList &) {
                             QTimer::singleShot(0, this, [this] { m_host.Quit(); });
                             return QVariantList{};
                         }, {}});
    for (const auto &[name, value] : {std::pair{"CanQuit", true}, std::pair{"CanRaise", true}, std::pair{"HasTrackList", false}})
        m_object->AddProperty(constant(name, "b", value, kRoot));
    m_object->AddProperty(constant("Identity", "s", QStringLiteral("Lectavox"), kRoot));
    m_object->AddProperty(constant("DesktopEntry", "s", QStringLiteral("com.quillontech.Lectavox"), kRoot));
    m_object->AddProperty(constant("SupportedUriSchemes", "as", QStringList(), kRoot));
    m_object->AddProperty(constant("SupportedMimeTypes", "as", QStringList(), kRoot));
}

void MediaPlayer::addPlayerMembers()
{
    using P = MediaPlayerHost::Playback;
    const auto play = [this] {
        if (m_host.PlaybackState() == P::Paused)
            m_host.TogglePause();
        else if (m_host.PlaybackState() == P::Stopped && m_host.CanPlay())
            m_host.SpeakShown();
    };
    const auto pause = [this] {
        if (m_host.PlaybackState() != P::Paused && m_host.CanPause())
            m_host.TogglePause();
    };
    m_object->AddMethod(playerMethod("Play", play));
    m_object->AddMethod(playerMethod("Pause", pause));
    m_object->AddMethod(playerMethod("PlayPause", [this, play, pause] {
        m_host.PlaybackState() == P::Playing ? pause() : play();
    }));
    m_object->AddMethod(playerMethod("Stop", [this] {
        if (m_host.CanStop())
            m_host.Stop();
    }));
    for (const auto &[name, direction] : {std::pair{"Next", 1}, std::pair{"Previous", -1}})
        m_object->AddMethod(playerMethod(name, [this, direction = direction] {
            if (m_host.Step(direction))
                Changed();
        }));
    // The reading has no time line to move on.
    m_object->AddMethod(playerMethod("Seek", [] {}, "x", "Offset"));
    auto setPosition = playerMethod("SetPosition", [] {}, "ox", "TrackId");
    setPosition.inNames << QStringLiteral("Position");
    m_object->AddMethod(setPosition);
    m_object->AddMethod({QStringLiteral("OpenUri"), QStringLiteral("s"), {QStringLiteral("Uri")}, {}, {},
                         [](const QVariantList &) -> QVariantList { throw DBusObject::Failure("Lectavox opens no addresses"); }, kPlayer});

    m_object->AddProperty({QStringLiteral("PlaybackStatus"), QStringLiteral("s"),
                           [this] { return QVariant(statusName(m_host.PlaybackState())); }, {}, kPlayer});
    m_object->AddProperty({QStringLiteral("Metadata"), QStringLiteral("a{sv}"),
                           [this] { return QVariant(metadata(m_host.CurrentTrack())); }, {}, kPlayer});
    const auto step = [this](int direction) {
        const int at = m_host.CurrentTrack().number - 1 + direction;
        return QVariant(at >= 0 && at < m_host.TrackCount());
    };
    m_object->AddProperty({QStringLiteral("CanGoNext"), QStringLiteral("b"), [step] { return step(1); }, {}, kPlayer});
    m_object->AddProperty({QStringLiteral("CanGoPrevious"), QStringLiteral("b"), [step] { return step(-1); }, {}, kPlayer});
    m_object->AddProperty({QStringLiteral("CanPlay"), QStringLiteral("b"), [this] { return QVariant(m_host.CanPlay()); }, {}, kPlayer});
    for (const auto &[name, value] : {std::pair{"CanPause", true}, std::pair{"CanSeek", false}, std::pair{"CanControl", true}})
        m_object->AddProperty(constant(name, "b", value, kPlayer));
    for (const char *name : {"Rate", "MinimumRate", "MaximumRate", "Volume"})
        m_object->AddProperty(constant(name, "d", 1.0, kPlayer));
    m_object->AddProperty(constant("Position", "x", qlonglong(0), kPlayer));
    m_object->AddSignal(kPlayer, QStringLiteral("Seeked"), QStringLiteral("x"), {QStringLiteral("Position")});
}

bool MediaPlayer::Register(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return false;
    m_registered = m_object->Register(bus, kPath, kService);
    return m_registered;
}

void MediaPlayer::Withdraw()
{
    if (std::exchange(m_registered, false))
        m_object->Withdraw();
}

void MediaPlayer::Changed()
{
    if (m_registered)
        m_object->EmitPropertiesChanged(kPlayer, {QStringLiteral("PlaybackStatus"), QStringLiteral("Metadata"),
                                                  QStringLiteral("CanGoNext"), QStringLiteral("CanGoPrevious"),
                                                  QStringLiteral("CanPlay")});
}
