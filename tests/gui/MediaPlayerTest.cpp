// The media-player interface on its own: a client on a bus of its own plays, pauses, stops and
// steps through a program that only records what it was told.

#include "integration/MediaPlayer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.lectavox");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

class RecordingHost : public MediaPlayerHost {
public:
    Playback playback = Playback::Stopped;
    Track track;
    int count = 0;
    bool canPlay = true, canPause = true, canStop = true, stepChoosesArticle = false;
    QStringList calls;

    Playback PlaybackState() const override { return playback; }
    Track CurrentTrack() const override { return track; }
    int TrackCount() const override { return count; }
    bool CanPlay() const override { return canPlay; }
    bool CanPause() const override { return canPause; }
    bool CanStop() const override { return canStop; }
    void Raise() override { calls << QStringLiteral("Raise"); }
    void Quit() override { calls << QStringLiteral("Quit"); }
    void TogglePause() override { calls << QStringLiteral("TogglePause"); }
    void SpeakShown() override { calls << QStringLiteral("SpeakShown"); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    bool Step(int direction) override
    {
        calls << QStringLiteral("Step %1").arg(direction);
        return stepChoosesArticle;
    }
};

class PropertiesChanges : public QObject {
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void changed(const QString &, const QVariantMap &, const QStringList &) { ++count; }
};

// On a session bus of its own: the media-player name is one per bus, and other tests' windows
// hold it on the bus the test run shares.
class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 10000));
        const QString address = QString::fromUtf8(bus.readLine().trimmed());
        server = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("media-player-server")));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("media-player-client")));
        ASSERT_TRUE(server->isConnected() && client->isConnected());
        ASSERT_TRUE(player.Register(*server));
        ASSERT_TRUE(server->interface()->isServiceRegistered(kService).value()) << "the name is ours";
    }
    void TearDown() override
    {
        player.Withdraw();
        server.reset();
        client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("media-player-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("media-player-client"));
        bus.kill();
        bus.waitForFinished(5000);
    }

    // Calls `member` like a panel widget would, from its own connection, and waits for the answer
    // (the player answers on this thread's event loop).
    QDBusMessage call(const QString &iface, const QString &member, const QVariantList &args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, iface, member);
        m.setArguments(args);
        QDBusPendingCallWatcher watcher(client->asyncCall(m, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, 15000)) << member.toStdString();
        return watcher.reply();
    }
    QVariant property(const char *name)
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {kPlayer, QLatin1String(name)});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QProcess bus;
    std::unique_ptr<QDBusConnection> server, client;
    RecordingHost host;
    MediaPlayer player{host};
};

} // namespace

// Media keys do what the program's own commands would in each state, and nothing where those
// are not offered (no article to play, Pause or Stop not enabled).
TEST_F(MediaPlayerTest, KeysActByTheStateOfTheReading)
{
    using P = MediaPlayerHost::Playback;
    const struct {
        P playback;
        bool canPlay, canPause, canStop;
        const char *key, *expected;
    } cases[] = {
        {P::Stopped, true, false, false, "Play", "SpeakShown"},
        {P::Stopped, false, false, false, "Play", ""},
        {P::Paused, true, true, true, "Play", "TogglePause"},
        {P::Playing, true, true, true, "Play", ""},
        {P::Playing, true, true, true, "Pause", "TogglePause"},
        {P::Playing, true, false, true, "Pause", ""},
        {P::Paused, true, true, true, "Pause", ""},
        {P::Playing, true, true, true, "PlayPause", "TogglePause"},
        {P::Paused, true, true, true, "PlayPause", "TogglePause"},
        {P::Stopped, true, false, false, "PlayPause", "SpeakShown"},
        {P::Playing, true, true, true, "Stop", "Stop"},
        {P::Stopped, true, false, false, "Stop", ""},
        {P::Playing, true, true, true, "Next", "Step 1"},
        {P::Stopped, true, false, false, "Previous", "Step -1"},
    };
    for (const auto &c : cases) {
        host.playback = c.playback;
        host.canPlay = c.canPlay;
        host.canPause = c.canPause;
        host.canStop = c.canStop;
        host.calls.clear();
        const QDBusMessage reply = call(kPlayer, QLatin1String(c.key));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.key;
        EXPECT_EQ(host.calls.join(u','), QLatin1String(c.expected)) << c.key << " in state " << int(c.playback);
    }
}

// Clients see the state, the article with its voice, and where they can step to.
TEST_F(MediaPlayerTest, PropertiesShowTheReading)
{
    using P = MediaPlayerHost::Playback;
    for (const auto &[playback, name] : {std::pair{P::Stopped, "Stopped"}, std::pair{P::Playing, "Playing"},
                                         std::pair{P::Paused, "Paused"}}) {
        host.playback = playback;
        EXPECT_EQ(property("PlaybackStatus").toString(), QLatin1String(name));
    }

    const QVariantMap none = qdbus_cast<QVariantMap>(property("Metadata"));
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(none.value(QStringLiteral("mpris:trackid"))).path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    EXPECT_FALSE(none.contains(QStringLiteral("xesam:title")));

    host.count = 3;
    host.track = {2, QStringLiteral("Second article"), QStringLiteral("English (Great Britain)")};
    const QVariantMap second = qdbus_cast<QVariantMap>(property("Metadata"));
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(second.value(QStringLiteral("mpris:trackid"))).path(),
              QStringLiteral("/com/quillontech/Lectavox/article/2"));
    EXPECT_EQ(second.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Second article"));
    EXPECT_EQ(qdbus_cast<QStringList>(second.value(QStringLiteral("xesam:artist"))),
              QStringList{QStringLiteral("English (Great Britain)")});

    const struct {
        int number;
        bool next, previous;
    } steps[] = {{1, true, false}, {2, true, true}, {3, false, true}};
    for (const auto &s : steps) {
        host.track.number = s.number;
        EXPECT_EQ(property("CanGoNext").toBool(), s.next) << s.number;
        EXPECT_EQ(property("CanGoPrevious").toBool(), s.previous) << s.number;
    }
    host.canPlay = false;
    EXPECT_FALSE(property("CanPlay").toBool());
}

// A change of state, or an article chosen by a step while idle, is told to clients; a step that
// chose nothing is not. Quit is answered and ends the program; withdrawn, the name is free.
TEST_F(MediaPlayerTest, ChangesAreToldAndQuitAnswersFirst)
{
    PropertiesChanges changes;
    ASSERT_TRUE(client->connect(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                               QStringLiteral("PropertiesChanged"), &changes,
                               SLOT(changed(QString, QVariantMap, QStringList))));
    player.Changed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count == 1; }, 10000));

    host.count = 2;
    host.track = {1, QStringLiteral("First"), QStringLiteral("Voice")};
    host.stepChoosesArticle = false;
    call(kPlayer, QStringLiteral("Next"));
    host.stepChoosesArticle = true;
    call(kPlayer, QStringLiteral("Next"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count == 2; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(changes.count, 2) << "the step that chose nothing was told";

    host.calls.clear();
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.mpris.MediaPlayer2"),
                                                    QStringLiteral("Quit"));
    QDBusPendingCallWatcher watcher(client->asyncCall(m, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, 15000));
    EXPECT_EQ(watcher.reply().type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.calls == QStringList{QStringLiteral("Quit")}; }, 5000));

    player.Withdraw();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !client->interface()->isServiceRegistered(kService).value();
        },
        5000));
}

#include "MediaPlayerTest.moc"
