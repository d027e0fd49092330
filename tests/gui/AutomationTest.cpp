// The automation interface from another process: the program runs on a session bus of its own
// and this test is its client, calling over the bus like any other program.

#include "TestSupport.h"

#include "articles/ArticleListFile.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kService = QStringLiteral("com.quillontech.Lectavox");
const QString kPath = QStringLiteral("/com/quillontech/Lectavox");
const QString kInterface = QStringLiteral("com.quillontech.Lectavox.ILectavoxIntf");

// The program on a bus of its own, with a home of its own.
class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A session bus that other users may join too, so that the program's own check of
        // who calls is what refuses them.
        const QString config = home.filePath(QStringLiteral("bus.conf"));
        testsupport::writeFile(config, "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
                                       "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 10000));
        address = QString::fromUtf8(bus.readLine().trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        program.setProcessEnvironment(env);
        program.start(testsupport::buildDir() + QStringLiteral("/lectavox"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("client%1").arg(++clients)));
        ASSERT_TRUE(client->isConnected());
        ASSERT_TRUE(QTest::qWaitFor([&] { return property("ServerInitialized").toBool(); }, 30000)) << lastError.toStdString();
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
        client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client%1").arg(clients));
        bus.kill();
        bus.waitForFinished(5000);
    }
    // A call; its error name and message land in lastErrorName / lastError.
    QVariantList call(const QString &member, const QVariantList &args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, member);
        m.setArguments(args);
        const QDBusMessage r = client->call(m, QDBus::Block, 20000);
        lastErrorName = r.type() == QDBusMessage::ErrorMessage ? r.errorName() : QString();
        lastError = r.type() == QDBusMessage::ErrorMessage ? r.errorMessage() : QString();
        return r.arguments();
    }
    QVariant property(const QString &name)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        m.setArguments({kInterface, name});
        const QDBusMessage r = client->call(m, QDBus::Block, 20000);
        lastError = r.type() == QDBusMessage::ErrorMessage ? r.errorMessage() : QString();
        return r.arguments().isEmpty() ? QVariant() : r.arguments()[0].value<QDBusVariant>().variant();
    }
    bool setProperty(const QString &name, const QVariant &value)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        m.setArguments({kInterface, name, QVariant::fromValue(QDBusVariant(value))});
        const QDBusMessage r = client->call(m, QDBus::Block, 20000);
        lastError = r.type() == QDBusMessage::ErrorMessage ? r.errorMessage() : QString();
        return r.type() != QDBusMessage::ErrorMessage;
    }
    int state() { return property(QStringLiteral("CurrentState")).toInt(); }

    QProcess bus, program;
    QTemporaryDir home;
    QString address, lastError, lastErrorName;
    std::unique_ptr<QDBusConnection> client;
    static inline int clients = 0;
};

class IdleEvents : public QObject {
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void idle() { ++count; }
};

} // namespace

// Speaking a text, the busy guard, pause and resume, stop, the idle event; articles added
// whatever the state; and shutting the program down from the client.
TEST_F(AutomationTest, SpeaksAddsArticlesAndReportsIdle)
{
    IdleEvents events;
    ASSERT_TRUE(client->connect(QString(), kPath, QStringLiteral("com.quillontech.Lectavox.ILectavoxIntfEvents"),
                                QStringLiteral("OnServerIdle"), &events, SLOT(idle())));
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(property(QStringLiteral("ServerIdle")).toBool());
    const QString text = QStringLiteral("This text comes from another program and takes a while to read. ").repeated(20);
    call(QStringLiteral("PlayText"), {text, QString()});
    ASSERT_EQ(lastError, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 4; }, 20000));
    call(QStringLiteral("PlayText"), {text, QString()});
    EXPECT_EQ(lastErrorName, QStringLiteral("com.quillontech.Lectavox.Error.Unexpected"));
    EXPECT_EQ(lastError, QStringLiteral("Lectavox is currently busy"));
    call(QStringLiteral("AddArticle_1"), {QStringLiteral("Added while reading."), QStringLiteral("From a client"), QString()});
    EXPECT_EQ(lastError, QString());

    call(QStringLiteral("Pause"));
    EXPECT_EQ(lastError, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 1; }, 10000));
    call(QStringLiteral("Pause")); // already paused: nothing changes
    EXPECT_EQ(lastError, QString());
    EXPECT_EQ(state(), 1);
    call(QStringLiteral("Resume"));
    EXPECT_EQ(lastError, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 4; }, 10000));
    call(QStringLiteral("Stop"));
    EXPECT_EQ(lastError, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.count == 1; }, 5000));

    call(QStringLiteral("Shutdown"));
    EXPECT_EQ(lastError, QString());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList lists = QDir(home.filePath(QStringLiteral("data/QuillonTech/Lectavox"))).entryList({QStringLiteral("*LXExport.txt")});
    ASSERT_EQ(lists.size(), 1);
    const ArticleListFile::ReadResult stored = ArticleListFile::Read(home.filePath(QStringLiteral("data/QuillonTech/Lectavox/")) + lists[0]);
    bool found = false;
    for (const auto &a : stored.articles)
        found = found || (a.title == QStringLiteral("From a client") && a.text == QStringLiteral("Added while reading."));
    EXPECT_TRUE(found);
}

// Bad arguments and refused changes are errors with their messages, never a silent success.
TEST_F(AutomationTest, BadCallsAreErrorsWithTheirMessages)
{
    const struct {
        const char *member;
        QVariantList args;
        const char *errorName, *message;
    } calls[] = {
        {"PlayText", {QStringLiteral("Hello"), QStringLiteral("No Such Voice")}, "com.quillontech.Lectavox.Error.Unexpected",
         "Voice (No Such Voice) is invalid"},
        {"PlayText", {QStringLiteral("Hello"), 3}, "org.freedesktop.DBus.Error.InvalidArgs", "PlayText takes (ss), not (si)"},
        {"V_PlayText", {QVariant::fromValue(QDBusVariant(QStringLiteral("Hi"))), QVariant::fromValue(QDBusVariant(QStringLiteral("Nobody")))},
         "com.quillontech.Lectavox.Error.Unexpected", "Voice (Nobody) is invalid"},
        {"Resume", {}, "com.quillontech.Lectavox.Error.Unexpected", "Resume is not enabled"},
        {"Stop", {}, "com.quillontech.Lectavox.Error.Unexpected", "Stop is not enabled"},
        {"NoSuchMember", {}, "org.freedesktop.DBus.Error.UnknownMethod", nullptr},
    };
    for (const auto &c : calls) {
        call(QLatin1String(c.member), c.args);
        EXPECT_EQ(lastErrorName, QLatin1String(c.errorName)) << c.member;
        if (c.message)
            EXPECT_EQ(lastError, QLatin1String(c.message)) << c.member;
    }
    EXPECT_EQ(state(), 0) << "nothing was started";

    EXPECT_FALSE(setProperty(QStringLiteral("OutputDirectory"), QStringLiteral("/no/such/folder")));
    EXPECT_EQ(lastError, QStringLiteral("Output Directory /no/such/folder does not exist"));
    QTemporaryDir out;
    EXPECT_TRUE(setProperty(QStringLiteral("OutputDirectory"), out.path())) << lastError.toStdString();
    EXPECT_EQ(property(QStringLiteral("OutputDirectory")).toString(), out.path());
    EXPECT_EQ(property(QStringLiteral("V_OutputDirectory")).toString(), out.path());
    EXPECT_FALSE(setProperty(QStringLiteral("ArticleMode"), property(QStringLiteral("ArticleMode"))));
    EXPECT_EQ(lastError, QStringLiteral("Not Implemented"));
    EXPECT_FALSE(setProperty(QStringLiteral("PauseAtWavEOF"), QStringLiteral("two")));
    EXPECT_EQ(lastError, QStringLiteral("PauseAtWavEOF takes i, not s"));
    EXPECT_TRUE(setProperty(QStringLiteral("PauseAtWavEOF"), 2));
    EXPECT_EQ(property(QStringLiteral("PauseAtWavEOF")).toInt(), 2);
    EXPECT_FALSE(setProperty(QStringLiteral("ServerIdle"), false));

    // The introspection data names the members with their parameters.
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                    QStringLiteral("Introspect"));
    const QString xml = client->call(m).arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<method name=\"AddArticle_1\">\n      <arg name=\"TextString\" type=\"s\" direction=\"in\"/>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<signal name=\"OnServerIdle\"/>"))) << xml.toStdString();
}

// A program of another user reaches the bus but is refused; nothing it asked for happens.
TEST_F(AutomationTest, CallersOfAnotherUserAreRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "running a client as another user needs root";
    QProcess other;
    other.start(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), QStringLiteral("gdbus"),
                                            QStringLiteral("call"), QStringLiteral("--address"), address, QStringLiteral("--dest"), kService,
                                            QStringLiteral("--object-path"), kPath, QStringLiteral("--method"),
                                            kInterface + QStringLiteral(".PlayText"), QStringLiteral("Spoken for a stranger"), QString()});
    ASSERT_TRUE(other.waitForFinished(20000));
    const QString error = QString::fromUtf8(other.readAllStandardError());
    EXPECT_NE(other.exitCode(), 0);
    EXPECT_TRUE(error.contains(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Only programs of the same user may use Lectavox"))) << error.toStdString();
    EXPECT_EQ(state(), 0);
    call(QStringLiteral("PlayText"), {QStringLiteral("Spoken for our own user."), QString()});
    EXPECT_EQ(lastError, QString()) << "the same call of our own user is served";
}

#include "AutomationTest.moc"
