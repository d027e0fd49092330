// The desktop's media-player interface (MPRIS 2): media keys and panel widgets play, pause and
// stop the reading and go from article to article, and show what is read and with which voice.

#include "app/ReaderUnit.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "integration/DBusObject.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusError>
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

} // namespace

QString TForm1::playbackStatus() const
{
    if (State == stIdle || State == stShutdown)
        return QStringLiteral("Stopped");
    return State == stPause || State == stSimPause ? QStringLiteral("Paused") : QStringLiteral("Playing");
}

QVariantMap TForm1::playbackMetadata() const
{
    const TMemoEntry *a = SpokenArticle() ? SpokenArticle() : m_list->CurrentEntry;
    if (!a)
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    return {{QStringLiteral("mpris:trackid"),
             QVariant::fromValue(QDBusObjectPath(QStringLiteral("/com/quillontech/Lectavox/article/%1").arg(m_list->FindEntry(a))))},
            {QStringLiteral("xesam:title"), a->Title},
            {QStringLiteral("xesam:artist"), QStringList{a->VoiceName}}};
}

void TForm1::mediaPlayerStep(int direction)
{
    if (State != stIdle) {
        // While reading: on to the next (back to the previous) article, as the Skip commands.
        QAction *skip = direction > 0 ? actions.skipNext : actions.skipPrevious;
        if (skip->isEnabled())
            skip->trigger();
        return;
    }
    const int next = m_list->FindEntry(m_list->CurrentEntry) - 1 + direction;
    if (next >= 0 && next < m_list->Count()) {
        ArticleDropDownListChange(next);
        mediaPlayerChanged();
    }
}

void TForm1::setupMediaPlayer()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto *player = new DBusObject(kRoot, QStringLiteral("org.mpris.MediaPlayer2.Error.Failed"), this);
    player->AddMethod({QStringLiteral("Raise"), {}, {}, {}, {}, [this](const QVariantList &) {
                           AppRestore();
                           return QVariantList{};
                       }, {}});
    player->AddMethod({QStringLiteral("Quit"), {}, {}, {}, {}, [this](const QVariantList &) {
                           QTimer::singleShot(0, this, &TForm1::ExitLectavoxClick);
                           return QVariantList{};
                       }, {}});
    for (const auto &[name, value] : {std::pair{"CanQuit", true}, std::pair{"CanRaise", true}, std::pair{"HasTrackList", false}})
        player->AddProperty(constant(name, "b", value, kRoot));
    player->AddProperty(constant("Identity", "s", QStringLiteral("Lectavox"), kRoot));
    player->AddProperty(constant("DesktopEntry", "s", QStringLiteral("com.quillontech.Lectavox"), kRoot));
    player->AddProperty(constant("SupportedUriSchemes", "as", QStringList(), kRoot));
    player->AddProperty(constant("SupportedMimeTypes", "as", QStringList(), kRoot));

    const auto play = [this] {
        if (State == stPause || State == stSimPause)
            PauseBtnClick();
        else if (State == stIdle && m_list->CurrentEntry)
            ReadButtonClick();
    };
    const auto pause = [this] {
        if (State != stPause && State != stSimPause && actions.pause->isEnabled())
            PauseBtnClick();
    };
    player->AddMethod(playerMethod("Play", play));
    player->AddMethod(playerMethod("Pause", pause));
    player->AddMethod(playerMethod("PlayPause", [this, play, pause] { State == stIdle || State == stPause || State == stSimPause ? play() : pause(); }));
    player->AddMethod(playerMethod("Stop", [this] {
        if (actions.stop->isEnabled())
            StopBtnClick();
    }));
    player->AddMethod(playerMethod("Next", [this] { mediaPlayerStep(1); }));
    player->AddMethod(playerMethod("Previous", [this] { mediaPlayerStep(-1); }));
    // The reading has no time line to move on.
    player->AddMethod(playerMethod("Seek", [] {}, "x", "Offset"));
    auto setPosition = playerMethod("SetPosition", [] {}, "ox", "TrackId");
    setPosition.inNames << QStringLiteral("Position");
    player->AddMethod(setPosition);
    player->AddMethod({QStringLiteral("OpenUri"), QStringLiteral("s"), {QStringLiteral("Uri")}, {}, {},
                       [](const QVariantList &) -> QVariantList { throw DBusObject::Failure("Lectavox opens no addresses"); }, kPlayer});

    player->AddProperty({QStringLiteral("PlaybackStatus"), QStringLiteral("s"), [this] { return QVariant(playbackStatus()); }, {}, kPlayer});
    player->AddProperty({QStringLiteral("Metadata"), QStringLiteral("a{sv}"), [this] { return QVariant(playbackMetadata()); }, {}, kPlayer});
    const auto step = [this](int direction) {
        const int at = m_list->FindEntry(SpokenArticle() ? SpokenArticle() : m_list->CurrentEntry) - 1 + direction;
        return QVariant(at >= 0 && at < m_list->Count());
    };
    player->AddProperty({QStringLiteral("CanGoNext"), QStringLiteral("b"), [step] { return step(1); }, {}, kPlayer});
    player->AddProperty({QStringLiteral("CanGoPrevious"), QStringLiteral("b"), [step] { return step(-1); }, {}, kPlayer});
    player->AddProperty({QStringLiteral("CanPlay"), QStringLiteral("b"), [this] { return QVariant(m_list->CurrentEntry != nullptr); }, {}, kPlayer});
    for (const auto &[name, value] : {std::pair{"CanPause", true}, std::pair{"CanSeek", false}, std::pair{"CanControl", true}})
        player->AddProperty(constant(name, "b", value, kPlayer));
    for (const char *name : {"Rate", "MinimumRate", "MaximumRate", "Volume"})
        player->AddProperty(constant(name, "d", 1.0, kPlayer));
    player->AddProperty(constant("Position", "x", qlonglong(0), kPlayer));
    player->AddSignal(kPlayer, QStringLiteral("Seeked"), QStringLiteral("x"), {QStringLiteral("Position")});

    if (!player->Register(bus, kPath, kService)) {
        delete player;
        return;
    }
    m_mediaPlayer = player;
    connect(this, &TForm1::stateChanged, player, [this](TAppState now, TAppState before) {
        if (now != before && now != stMP3Prep && now != stWMAPrep && now != stShutdown)
            mediaPlayerChanged();
    });
}

void TForm1::mediaPlayerChanged()
{
    if (m_mediaPlayer)
        m_mediaPlayer->EmitPropertiesChanged(kPlayer, {QStringLiteral("PlaybackStatus"), QStringLiteral("Metadata"),
                                                        QStringLiteral("CanGoNext"), QStringLiteral("CanGoPrevious"),
                                                        QStringLiteral("CanPlay")});
}

void TForm1::stopMediaPlayer()
{
    if (!m_mediaPlayer)
        return;
    m_mediaPlayer->Withdraw();
    delete std::exchange(m_mediaPlayer, nullptr);
}
