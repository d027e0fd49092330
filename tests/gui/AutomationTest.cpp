// The automation interface from another process: the program runs on a session bus of its own
// and this test is its client, calling over the bus like any other program.

#include "TestSupport.h"
#include "gui/MessageCatcher.h"

#include "articles/ArticleListFile.h"
#include "integration/ServiceFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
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
        // who calls is what refuses them; it starts programs from our data folder's services.
        // (Its socket is in a folder others may enter.)
        QFile::setPermissions(sockets.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        address = QStringLiteral("unix:path=") + sockets.filePath(QStringLiteral("bus"));
        const QString config = home.filePath(QStringLiteral("bus.conf"));
        testsupport::writeFile(config, QStringLiteral("<busconfig><type>session</type><listen>%1</listen><auth>EXTERNAL</auth>"
                                                      "<servicedir>%2</servicedir>"
                                                      "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                                      "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                                           .arg(address, home.filePath(QStringLiteral("data/dbus-1/services")))
                                           .toUtf8());
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        // Programs the bus starts inherit its environment.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        bus.setProcessEnvironment(env);
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 10000));
        program.setProcessEnvironment(env);
        // Several articles, and the voices of one speech interface (whose WAV qualities are listed).
        testsupport::writeFile(home.filePath(QStringLiteral("config/QuillonTech/user.reg")),
                               "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n"
                               "\"ML_ListMode\"=\"1\"\r\n\"SapiVersion\"=\"1\"\r\n");
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("client%1").arg(++clients)));
        ASSERT_TRUE(client->isConnected());
        if (!startsProgram())
            return;
        program.start(testsupport::buildDir() + QStringLiteral("/lectavox"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return property("ServerInitialized").toBool(); }, 30000)) << lastError.toStdString();
    }
    virtual bool startsProgram() const { return true; }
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
    // The program's stored settings, as text (the settings file is written on every change).
    QString storedSettings()
    {
        QString all;
        QDirIterator it(home.filePath(QStringLiteral("config")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            all += QString::fromUtf8(testsupport::readFile(it.next()));
        return all;
    }
    // Waits for the end of a run the last call started.
    bool idleAgain() { return QTest::qWaitFor([&] { return state() == 0; }, 60000); }

    QProcess bus, program;
    QTemporaryDir home, sockets{QStringLiteral("/tmp/lectavox-bus-XXXXXX")};
    QProcessEnvironment env;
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

// The window messages the program sends this client.
class WindowMessages : public QObject {
    Q_OBJECT
public:
    struct Message {
        uint window, message;
        int wParam, lParam;
    };
    QList<Message> received;
    QList<Message> of(uint message) const
    {
        QList<Message> out;
        for (const Message &m : received)
            if (m.message == message)
                out << m;
        return out;
    }
public Q_SLOTS:
    void message(uint window, uint message, int wParam, int lParam) { received.append({window, message, wParam, lParam}); }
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

// Texts and files spoken to audio files: the target's extension picks the format, a bare name
// goes to the output folder, a document is read through its text; each file is complete when
// the idle event comes, and no work file is left beside it. A file is also spoken aloud.
TEST_F(AutomationTest, SpeaksTextsAndFilesToAudioFiles)
{
    QTemporaryDir out, in;
    ASSERT_TRUE(setProperty(QStringLiteral("OutputDirectory"), out.path())) << lastError.toStdString();
    IdleEvents events;
    ASSERT_TRUE(client->connect(QString(), kPath, QStringLiteral("com.quillontech.Lectavox.ILectavoxIntfEvents"),
                                QStringLiteral("OnServerIdle"), &events, SLOT(idle())));
    call(QStringLiteral("PlayTextToFile"), {QStringLiteral("A text from another program, spoken to a file."), QString(),
                                            out.filePath(QStringLiteral("report.MP3"))});
    ASSERT_EQ(lastError, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count == 1; }, 60000));
    // The new format comes with its usual quality, 24 kbps 16 kHz mono.
    EXPECT_EQ(testsupport::probe(out.filePath(QStringLiteral("report.mp3"))), QStringLiteral("mp3,16000,1"));

    // Without an extension the format stays (MP3 now), and the file goes to the output folder.
    call(QStringLiteral("V_PlayTextToFile"), {QVariant::fromValue(QDBusVariant(QStringLiteral("A second text."))),
                                              QVariant::fromValue(QDBusVariant(QString())),
                                              QVariant::fromValue(QDBusVariant(QStringLiteral("second")))});
    ASSERT_EQ(lastError, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count == 2; }, 60000));
    EXPECT_TRUE(testsupport::probe(out.filePath(QStringLiteral("second.mp3"))).startsWith(QLatin1String("mp3,")));

    const QString document = in.filePath(QStringLiteral("paper.docx"));
    ASSERT_TRUE(QFile::copy(testsupport::fixture("documents/sample.docx"), document));
    call(QStringLiteral("PlayFileToFile"), {document, QString(), out.filePath(QStringLiteral("paper.mp3"))});
    ASSERT_EQ(lastError, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count == 3; }, 60000));
    EXPECT_EQ(testsupport::probe(out.filePath(QStringLiteral("paper.mp3"))), QStringLiteral("mp3,16000,1"));
    EXPECT_GT(testsupport::probe(out.filePath(QStringLiteral("paper.mp3")), "format=duration").toDouble(), 1.0);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("paper.mp3"), QStringLiteral("report.mp3"), QStringLiteral("second.mp3")}));

    const QString text = in.filePath(QStringLiteral("aloud.txt"));
    testsupport::writeFile(text, QByteArray("This file is read aloud for a client, one sentence after the other. ").repeated(10));
    call(QStringLiteral("PlayFile"), {text, QString()});
    ASSERT_EQ(lastError, QString());
    EXPECT_EQ(state(), 4);
    call(QStringLiteral("PlayFile"), {text, QString()});
    EXPECT_EQ(lastError, QStringLiteral("Lectavox is currently busy"));
    call(QStringLiteral("Stop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count == 4; }, 20000));
}

// Calls sent back to back without waiting for their replies (speak, stop, speak …) are each
// answered or refused (busy, nothing to stop); the program never falls over.
TEST_F(AutomationTest, AFloodOfCallsIsAnsweredOrRefused)
{
    // Rounds of 50 pairs: the bus lets a connection wait for 128 replies at most.
    int answered = 0, refused = 0;
    for (int round = 0; round < 20 && program.state() == QProcess::Running; ++round) {
        QList<QDBusPendingCall> pending;
        for (int i = 0; i < 50; ++i) {
            QDBusMessage speak = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("PlayText"));
            speak.setArguments({QStringLiteral("x"), QString()});
            pending << client->asyncCall(speak, 60000);
            pending << client->asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Stop")), 60000);
        }
        for (QDBusPendingCall &p : pending) {
            p.waitForFinished();
            if (!p.isError())
                ++answered;
            else if (p.error().name() == QLatin1String("com.quillontech.Lectavox.Error.Unexpected"))
                ++refused; // busy, or a Stop with nothing to stop
            else
                ADD_FAILURE() << p.error().name().toStdString() << ": " << p.error().message().toStdString();
        }
    }
    EXPECT_EQ(answered + refused, 2000);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended";
    EXPECT_TRUE(idleAgain());
}

// A call that arrives while another call's handler waits (here in the message box of an article
// that cannot be replaced while it is read) is refused as busy, not run inside the waiting one.
class AutomationWhileAHandlerWaitsTest : public AutomationTest {
protected:
    bool startsProgram() const override { return false; }
};

TEST_F(AutomationWhileAHandlerWaitsTest, ASecondCallIsRefusedAsBusy)
{
    // One article at a time, read as soon as a client adds it.
    testsupport::writeFile(home.filePath(QStringLiteral("config/QuillonTech/user.reg")),
                           "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n"
                           "\"ML_ListMode\"=\"0\"\r\n\"SI_AutoSpeak\"=\"true\"\r\n\"SapiVersion\"=\"1\"\r\n");
    program.start(testsupport::buildDir() + QStringLiteral("/lectavox"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return property("ServerInitialized").toBool(); }, 30000)) << lastError.toStdString();
    call(QStringLiteral("AddArticle"), {QString(QStringLiteral("A long article that is being read aloud. ")).repeated(200)});
    ASSERT_TRUE(lastError.isEmpty()) << lastError.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() != 0; }, 20000));

    // The second article cannot replace the one being read: its handler shows why and waits for
    // the user; the Stop sent behind it arrives meanwhile.
    QDBusMessage add = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("AddArticle"));
    add.setArguments({QStringLiteral("Another article.")});
    QDBusPendingCall waiting = client->asyncCall(add, 60000);
    QDBusPendingCall stop =
        client->asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Stop")), 60000);
    stop.waitForFinished();
    ASSERT_TRUE(stop.isError());
    EXPECT_EQ(stop.error().message(), QStringLiteral("Lectavox is currently busy"));
    EXPECT_FALSE(waiting.isFinished());
    ASSERT_EQ(program.state(), QProcess::Running);
}

// Files a client names must be absolute paths of plain files: a pipe, a folder or a symbolic
// link as target is refused with its reason, and nothing is written or started.
TEST_F(AutomationTest, ClientFilesAreCheckedBeforeAnythingStarts)
{
    QTemporaryDir out, in;
    ASSERT_TRUE(setProperty(QStringLiteral("OutputDirectory"), out.path()));
    const QString source = in.filePath(QStringLiteral("source.txt"));
    testsupport::writeFile(source, "Some text.");
    const QString fifo = in.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString kept = in.filePath(QStringLiteral("kept.wav"));
    testsupport::writeFile(kept, "not to be overwritten");
    const QString link = out.filePath(QStringLiteral("link.wav")), linkMp3 = out.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(QFile::link(kept, linkMp3));
    const QString target = out.filePath(QStringLiteral("new.wav"));
    const struct {
        const char *member;
        QVariantList args;
        const char *message;
    } calls[] = {
        {"PlayTextToFile", {QStringLiteral("x"), QString(), out.filePath(QStringLiteral("report.ogg"))},
         "Invalid target file extension.  Valid extensions are .wav, .wma, and .mp3"},
        {"PlayTextToFile", {QStringLiteral("x"), QString(), QStringLiteral(" ")}, "Filename is required"},
        {"PlayTextToFile", {QStringLiteral("x"), QString(), QStringLiteral("sub/report.mp3")}, "Target file must be an absolute path"},
        {"PlayTextToFile", {QStringLiteral("x"), QString(), link}, "Target file is not a regular file"},
        {"PlayFileToFile", {QString(), QString(), target}, "Source file is required"},
        {"PlayFileToFile", {source, QString(), QString()}, "Target file is required"},
        {"PlayFileToFile", {in.filePath(QStringLiteral("missing.txt")), QString(), target}, "Source file does not exist"},
        {"PlayFileToFile", {QStringLiteral("source.txt"), QString(), target}, "Source file must be an absolute path"},
        {"PlayFileToFile", {fifo, QString(), target}, "Source file is not a regular file"},
        {"PlayFileToFile", {source, QString(), link}, "Target file is not a regular file"},
        {"PlayFileToFile", {source, QStringLiteral("Nobody"), target}, "Voice (Nobody) is invalid"},
        {"PlayFile", {in.path(), QString()}, "Source file is not a regular file"},
        {"AddArticleFromFile", {fifo, 0, QString(), QString()}, "Source file is not a regular file"},
        // Last: its extension asks for another format, which a refused call must not switch to.
        {"PlayTextToFile", {QStringLiteral("x"), QString(), linkMp3}, "Target file is not a regular file"},
    };
    for (const auto &c : calls) {
        call(QLatin1String(c.member), c.args);
        EXPECT_EQ(lastError, QLatin1String(c.message)) << c.member << " " << c.args.last().toString().toStdString();
    }
    // A text holding only its byte-order mark is empty: refused, and the program stays free.
    for (const QByteArray &mark : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE")}) {
        const QString empty = in.filePath(QStringLiteral("marked.txt"));
        testsupport::writeFile(empty, mark);
        call(QStringLiteral("PlayFileToFile"), {empty, QString(), target});
        EXPECT_EQ(lastError, QStringLiteral("The input file \"%1\" is empty").arg(empty)) << mark.toHex().toStdString();
        EXPECT_EQ(state(), 0);
    }
    EXPECT_EQ(state(), 0);
    EXPECT_FALSE(storedSettings().contains(QStringLiteral("\"OUT_FileFormat\"=\"1\""))) << "a refused call switched no format";
    EXPECT_EQ(testsupport::readFile(kept), QByteArray("not to be overwritten"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("link.mp3"), QStringLiteral("link.wav")}));
}

// Articles from files, titled by the three title options, are in the stored list.
TEST_F(AutomationTest, AddsArticlesFromFiles)
{
    QTemporaryDir in;
    const QString notes = in.filePath(QStringLiteral("notes.txt"));
    testsupport::writeFile(notes, "Meeting notes of Monday. The budget was agreed.");
    for (int option : {0, 1, 2}) {
        call(QStringLiteral("AddArticleFromFile"), {notes, option, QStringLiteral("Named by the client"), QString()});
        EXPECT_EQ(lastError, QString()) << option;
    }
    call(QStringLiteral("Shutdown"));
    ASSERT_TRUE(program.waitForFinished(30000));
    const QStringList lists = QDir(home.filePath(QStringLiteral("data/QuillonTech/Lectavox"))).entryList({QStringLiteral("*LXExport.txt")});
    ASSERT_EQ(lists.size(), 1);
    QStringList titles;
    for (const auto &a : ArticleListFile::Read(home.filePath(QStringLiteral("data/QuillonTech/Lectavox/")) + lists[0]).articles)
        if (a.text == QStringLiteral("Meeting notes of Monday. The budget was agreed."))
            titles << a.title;
    titles.sort();
    ASSERT_EQ(titles.size(), 3) << titles.join(u'|').toStdString();
    EXPECT_TRUE(titles[0].startsWith(QStringLiteral("Meeting notes of Monday")) && titles[0].size() <= 30) << titles[0].toStdString();
    EXPECT_EQ(titles[1], QStringLiteral("Named by the client"));
    EXPECT_EQ(titles[2], QStringLiteral("notes.txt"));
}

// The output format and its quality, the WAV format, the write speed, the default voice and a
// voice's speed and pitch: each change is stored, each refusal says why and changes nothing.
TEST_F(AutomationTest, ChangesSettingsAndRefusesBadValues)
{
    const QStringList voices = property(QStringLiteral("VoiceCaptionList")).toStringList();
    ASSERT_GE(voices.size(), 2) << lastError.toStdString();
    EXPECT_TRUE(voices.contains(property(QStringLiteral("DefaultVoice")).toString()));
    const QString voice = voices[1];
    const struct {
        const char *member;
        QVariantList args;
        const char *message; // nullptr: accepted
        const char *stored;  // a text the settings file then holds
    } calls[] = {
        {"SetOutputFileFormat", {QStringLiteral("MP3"), QStringLiteral("32"), QStringLiteral("22.05"), QStringLiteral("mono")}, nullptr,
         "32 kbps   22.05 kHz   Mono"},
        {"SetOutputFileFormat", {QStringLiteral("mp3"), QStringLiteral("112"), QStringLiteral("44.10"), QStringLiteral("Stereo")},
         nullptr, "112 kbps  44.10 kHz   Stereo"}, // stored as listed, with the list's own blanks
        {"SetOutputFileFormat", {QStringLiteral("ogg"), QString(), QString(), QString()}, "Format ogg is invalid", nullptr},
        {"SetOutputFileFormat", {QStringLiteral("mp3"), QStringLiteral("33"), QStringLiteral("22.05"), QStringLiteral("Mono")},
         "The quality string \"33 kbps   22.05 kHz   Mono\" is invalid for mp3 format", nullptr},
        {"SetWavFormat", {QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("Mono")}, nullptr, "8.00 kHz   8 Bit   Mono"},
        {"SetWavFormat", {QStringLiteral("44.1"), QStringLiteral("16"), QStringLiteral("Mono")},
         "The quality string \"44.1 kHz   16 Bit   Mono\" is invalid.", nullptr},
        {"V_SetWavFormat", {QVariant::fromValue(QDBusVariant(44.10)), QVariant::fromValue(QDBusVariant(16)),
                            QVariant::fromValue(QDBusVariant(QStringLiteral("Mono")))},
         "The quality string \"44.1 kHz   16 Bit   Mono\" is invalid.", nullptr},
        {"V_SetWavFormat", {QVariant::fromValue(QDBusVariant(QStringLiteral("44.10"))), QVariant::fromValue(QDBusVariant(16)),
                            QVariant::fromValue(QDBusVariant(QStringLiteral("Mono")))},
         nullptr, "44.10 kHz   16 Bit   Mono"},
        {"GetVoiceSettings", {voice, QStringLiteral("Loudness")}, "Invalid Voice Attribute [Loudness]", nullptr},
        {"GetVoiceSettings", {QString(), QStringLiteral("speed")}, "Required voice is missing", nullptr},
        {"SetPitch", {QStringLiteral("Nobody"), 1}, "The voice Nobody is not valid", nullptr},
    };
    for (const auto &c : calls) {
        call(QLatin1String(c.member), c.args);
        EXPECT_EQ(lastError, c.message ? QLatin1String(c.message) : QLatin1String()) << c.member;
        if (c.stored)
            EXPECT_TRUE(storedSettings().contains(QLatin1String(c.stored))) << c.member << " " << c.stored;
    }

    // A relative output folder would follow the program's working folder; the end pause keeps
    // to the file options' range.
    EXPECT_FALSE(setProperty(QStringLiteral("OutputDirectory"), QStringLiteral(".")));
    EXPECT_EQ(lastError, QStringLiteral("Output Directory must be an absolute path"));
    const struct {
        int ms;
        const char *message;
    } pauses[] = {{-5000, "Silence at End of Audio File must be 0 or greater"},
                  {2000000000, "Silence at End of Audio File cannot exceed 60 seconds"},
                  {60001, "Silence at End of Audio File cannot exceed 60 seconds"},
                  {1500, nullptr}};
    for (const auto &p : pauses) {
        EXPECT_EQ(setProperty(QStringLiteral("PauseAtWavEOF"), p.ms), !p.message) << p.ms;
        EXPECT_EQ(lastError, p.message ? QLatin1String(p.message) : QLatin1String()) << p.ms;
    }
    EXPECT_EQ(property(QStringLiteral("PauseAtWavEOF")).toInt(), 1500);

    // New settings render files as fast as possible: 0, which a client may also set.
    EXPECT_EQ(property(QStringLiteral("WriteSpeed")).toInt(), 0);
    EXPECT_FALSE(setProperty(QStringLiteral("WriteSpeed"), 3));
    EXPECT_EQ(lastError, QStringLiteral("Write speed 3 is not valid"));
    EXPECT_TRUE(setProperty(QStringLiteral("WriteSpeed"), 5)) << lastError.toStdString();
    EXPECT_EQ(property(QStringLiteral("WriteSpeed")).toInt(), 5);
    EXPECT_TRUE(setProperty(QStringLiteral("WriteSpeed"), 0)) << lastError.toStdString();
    EXPECT_EQ(property(QStringLiteral("WriteSpeed")).toInt(), 0);

    EXPECT_FALSE(setProperty(QStringLiteral("DefaultVoice"), QStringLiteral(" ")));
    EXPECT_EQ(lastError, QStringLiteral("Default voice cannot be blank"));
    EXPECT_FALSE(setProperty(QStringLiteral("V_DefaultVoice"), QStringLiteral("Nobody")));
    EXPECT_EQ(lastError, QStringLiteral("The voice Nobody does not exist"));
    EXPECT_TRUE(setProperty(QStringLiteral("DefaultVoice"), voice)) << lastError.toStdString();
    EXPECT_EQ(property(QStringLiteral("DefaultVoice")).toString(), voice);

    // Current, default, minimum and maximum; the attribute's case does not matter.
    QVariantList speed = call(QStringLiteral("GetVoiceSettings"), {voice, QStringLiteral("Speed")});
    ASSERT_EQ(speed.size(), 4) << lastError.toStdString();
    const int min = speed[2].toInt(), max = speed[3].toInt();
    EXPECT_LT(min, max);
    const QVariantList volume = call(QStringLiteral("V_GetVoiceSettings"), {QVariant::fromValue(QDBusVariant(voice)),
                                                                            QVariant::fromValue(QDBusVariant(QStringLiteral("VOLUME")))});
    ASSERT_EQ(volume.size(), 4) << lastError.toStdString();
    EXPECT_LE(volume[2].value<QDBusVariant>().variant().toInt(), volume[1].value<QDBusVariant>().variant().toInt());
    call(QStringLiteral("SetSpeed"), {voice, max + 1});
    EXPECT_EQ(lastError, QStringLiteral("The speed value(%1) is not in the valid range (%2 to %3)").arg(max + 1).arg(min).arg(max));
    call(QStringLiteral("SetSpeed"), {voice, min});
    EXPECT_EQ(lastError, QString());
    speed = call(QStringLiteral("GetVoiceSettings"), {voice, QStringLiteral("speed")});
    EXPECT_EQ(speed.value(0).toInt(), min);
}

// A client that registered for the words, the end of the run and the changes of state hears
// them as signals, and as X11 client messages on the window it named. The word and end
// registrations last one run; the state subscription stays.
TEST_F(AutomationTest, ClientWindowsFollowTheReading)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MessageCatcher catcher;
    QCoreApplication::instance()->installNativeEventFilter(&catcher);
    WindowMessages messages;
    ASSERT_TRUE(client->connect(QString(), kPath, QStringLiteral("com.quillontech.Lectavox.ILectavoxIntfEvents"),
                                QStringLiteral("WindowMessage"), &messages, SLOT(message(uint, uint, int, int))));
    const uint handle = uint(window.winId());
    for (int type : {1, 2, 3}) {
        call(QStringLiteral("SetMessageTargetWindow"), {type, handle, true});
        ASSERT_EQ(lastError, QString());
    }
    const QString text = QStringLiteral("One two three four five six seven.");
    call(QStringLiteral("PlayText"), {text, QString()});
    ASSERT_EQ(lastError, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.of(0x8193).isEmpty(); }, 30000));
    // Each word's position and length point at a word of the text, in order.
    const auto words = messages.of(0x8192);
    ASSERT_GE(words.size(), 7);
    int last = -1;
    for (const auto &w : words) {
        EXPECT_GT(w.wParam, last);
        last = w.wParam;
        EXPECT_TRUE(w.wParam == 0 || text[w.wParam - 1] == u' ') << w.wParam;
        EXPECT_TRUE(text.mid(w.wParam, w.lParam).front().isLetter());
    }
    EXPECT_EQ(words.first().wParam, 0);
    EXPECT_EQ(words.last().wParam, int(text.indexOf(QStringLiteral("seven"))));
    const auto end = messages.of(0x8193);
    ASSERT_EQ(end.size(), 1);
    EXPECT_EQ(end[0].wParam, 4); // it was reading
    // Reading started and ended: 0 → 4 (through 3) and back to 0.
    const auto states = messages.of(0x8195);
    ASSERT_GE(states.size(), 2);
    EXPECT_EQ(states.first().lParam, 0);
    EXPECT_EQ(states.last().wParam, 0);
    for (const auto &m : messages.received)
        EXPECT_EQ(m.window, handle);
    // The same messages reached the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.messages().count(0x8193u) == 1; }, 5000));
    EXPECT_EQ(catcher.messages().count(0x8192u), words.size());
    EXPECT_EQ(catcher.messages().count(0x8195u), states.size());

    // The next run: only the state subscription is left.
    messages.received.clear();
    call(QStringLiteral("PlayText"), {QStringLiteral("Again."), QString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.of(0x8195).isEmpty() && messages.of(0x8195).last().wParam == 0; }, 30000));
    EXPECT_TRUE(messages.of(0x8192).isEmpty());
    EXPECT_TRUE(messages.of(0x8193).isEmpty());
    QCoreApplication::instance()->removeNativeEventFilter(&catcher);
}

// The media-player interface: gdbus plays and pauses a real reading of the current article,
// and the player's status and metadata (the article's title, its voice) follow it.
TEST_F(AutomationTest, MediaKeysControlTheReading)
{
    const QString mpris = QStringLiteral("org.mpris.MediaPlayer2.lectavox");
    const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
    auto gdbus = [&](const char *member) {
        QProcess p;
        p.start(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--address"), address, QStringLiteral("--dest"), mpris,
                                          QStringLiteral("--object-path"), QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("--method"),
                                          player + u'.' + QLatin1String(member)});
        return p.waitForFinished(20000) && p.exitCode() == 0;
    };
    auto playerProperty = [&](const char *name) {
        QDBusMessage m = QDBusMessage::createMethodCall(mpris, QStringLiteral("/org/mpris/MediaPlayer2"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        m.setArguments({player, QLatin1String(name)});
        return client->call(m, QDBus::Block, 20000).arguments().value(0).value<QDBusVariant>().variant();
    };
    const QString voice = property(QStringLiteral("DefaultVoice")).toString();
    call(QStringLiteral("AddArticle_1"), {QStringLiteral("A long article read for the media keys. ").repeated(30),
                                          QStringLiteral("Media keys"), voice});
    ASSERT_EQ(lastError, QString());
    EXPECT_EQ(playerProperty("PlaybackStatus").toString(), QStringLiteral("Stopped"));

    ASSERT_TRUE(gdbus("Play"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 4; }, 20000));
    EXPECT_EQ(playerProperty("PlaybackStatus").toString(), QStringLiteral("Playing"));
    const QVariantMap metadata = qdbus_cast<QVariantMap>(playerProperty("Metadata"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Media keys"));
    EXPECT_EQ(qdbus_cast<QStringList>(metadata.value(QStringLiteral("xesam:artist"))), QStringList{voice});

    ASSERT_TRUE(gdbus("Pause"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 1; }, 10000));
    EXPECT_EQ(playerProperty("PlaybackStatus").toString(), QStringLiteral("Paused"));
    ASSERT_TRUE(gdbus("PlayPause"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 4; }, 10000));
    ASSERT_TRUE(gdbus("Stop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 0; }, 10000));
    EXPECT_EQ(playerProperty("PlaybackStatus").toString(), QStringLiteral("Stopped"));
}

// Every member of the interface is there for a client; the members no other test calls answer
// as they should, and the three events come when asked for.
TEST_F(AutomationTest, EveryMemberAnswers)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                    QStringLiteral("Introspect"));
    const QString xml = client->call(m).arguments().value(0).toString();
    for (const char *member :
         {"PlayText", "AddArticle", "ServerInitialized", "DoEventServerInitialized", "Stop", "Pause", "Resume", "Skip",
          "OutputDirectory", "SetOutputFileFormat", "WriteSpeed", "DefaultVoice", "PlayTextToFile", "DoEventServerIdle",
          "PauseAtWavEOF", "GUIMinimized", "TrayIconVisible", "VoiceCaptionList", "ShowAboutWindow", "LectavoxMP3Options",
          "VoiceAndFileOptions", "DoEventVoiceConfigurationChange", "SetSpeed", "SetPitch", "V_OutputDirectory", "V_PlayText",
          "V_PlayTextToFile", "V_SetOutputFileFormat", "V_DefaultVoice", "AddArticle_1", "ServerIdle", "Shutdown",
          "GetVoiceSettings", "V_GetVoiceSettings", "PlayFile", "PlayFileToFile", "V_PlayFile", "V_PlayFileToFile", "SetWavFormat",
          "V_SetWavFormat", "ArticleMode", "MonitorClipboard", "AddArticleFromFile", "SetMessageTargetWindow", "V_AddArticle_1",
          "CurrentState", "SetMessageTargetWindow_1", "V_Proofread", "OnServerInitialized", "OnServerIdle",
          "OnVoiceConfigurationChange", "WindowMessage"})
        EXPECT_TRUE(xml.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(member)))) << member;

    IdleEvents initialized, idle, voices;
    const QString events = QStringLiteral("com.quillontech.Lectavox.ILectavoxIntfEvents");
    ASSERT_TRUE(client->connect(QString(), kPath, events, QStringLiteral("OnServerInitialized"), &initialized, SLOT(idle())));
    ASSERT_TRUE(client->connect(QString(), kPath, events, QStringLiteral("OnServerIdle"), &idle, SLOT(idle())));
    ASSERT_TRUE(client->connect(QString(), kPath, events, QStringLiteral("OnVoiceConfigurationChange"), &voices, SLOT(idle())));
    const struct {
        const char *member;
        QVariantList args;
        const char *message;
    } calls[] = {
        {"DoEventServerInitialized", {}, nullptr},
        {"DoEventServerIdle", {}, nullptr},
        {"DoEventVoiceConfigurationChange", {}, nullptr},
        {"AddArticle", {QStringLiteral("An article from a client.")}, nullptr},
        {"V_AddArticle_1", {QVariant::fromValue(QDBusVariant(QStringLiteral("Another."))), QVariant::fromValue(QDBusVariant(QString())),
                            QVariant::fromValue(QDBusVariant(QString()))}, nullptr},
        {"Skip", {}, "Skip is not enabled"},
        {"Pause", {}, "Pause is not enabled"},
        {"SetMessageTargetWindow_1", {3, 0, true}, nullptr},
        {"SetMessageTargetWindow", {7, 0u, true}, nullptr}, // an unknown type changes nothing
    };
    for (const auto &c : calls) {
        call(QLatin1String(c.member), c.args);
        EXPECT_EQ(lastError, c.message ? QLatin1String(c.message) : QLatin1String()) << c.member;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return initialized.count == 1 && idle.count == 1 && voices.count == 1; }, 5000));

    EXPECT_FALSE(property(QStringLiteral("GUIMinimized")).toBool());
    EXPECT_TRUE(setProperty(QStringLiteral("GUIMinimized"), true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return property(QStringLiteral("GUIMinimized")).toBool(); }, 5000));
    EXPECT_TRUE(setProperty(QStringLiteral("GUIMinimized"), false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !property(QStringLiteral("GUIMinimized")).toBool(); }, 5000));
    EXPECT_TRUE(property(QStringLiteral("TrayIconVisible")).toBool());
    EXPECT_TRUE(setProperty(QStringLiteral("TrayIconVisible"), false));
    EXPECT_FALSE(property(QStringLiteral("TrayIconVisible")).toBool());
    const bool watching = property(QStringLiteral("MonitorClipboard")).toBool();
    EXPECT_TRUE(setProperty(QStringLiteral("MonitorClipboard"), !watching));
    EXPECT_EQ(property(QStringLiteral("MonitorClipboard")).toBool(), !watching);
    EXPECT_EQ(property(QStringLiteral("ArticleMode")).toInt(), 1);

    // The proofreader speaks a client's text.
    call(QStringLiteral("V_Proofread"), {QVariant::fromValue(QDBusVariant(QStringLiteral("Proofread this sentence for me, please.")))});
    EXPECT_EQ(lastError, QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return state() == 4; }, 20000));
    call(QStringLiteral("ShowAboutWindow"));
    EXPECT_EQ(lastError, QString());
    call(QStringLiteral("LectavoxMP3Options"));
    EXPECT_EQ(lastError, QString());
    call(QStringLiteral("VoiceAndFileOptions"));
    EXPECT_EQ(lastError, QString());
}

// A dialog asked for twice opens once (the second call brings it forward); the tray icon a
// client hid stays hidden when an options dialog reloads the settings.
TEST_F(AutomationTest, ADialogOpensOnceAndRunTimeChoicesStay)
{
    EXPECT_TRUE(setProperty(QStringLiteral("TrayIconVisible"), false));
    call(QStringLiteral("LectavoxMP3Options"));
    call(QStringLiteral("LectavoxMP3Options"));
    EXPECT_EQ(lastError, QString());
    auto windows = [] {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                  QStringLiteral("^Lectavox Options$")});
        xdotool.waitForFinished(10000);
        return QString::fromUtf8(xdotool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows() >= 1; }, 10000));
    QTest::qWait(500);
    EXPECT_EQ(windows(), 1);
    EXPECT_FALSE(property(QStringLiteral("TrayIconVisible")).toBool());
}

// Without a running program: /regserver writes the bus's service file, and a client's call
// makes the bus start the program (hidden) to answer it; /unregserver removes the file.
class AutomationActivationTest : public AutomationTest {
protected:
    bool startsProgram() const override { return false; }
};

TEST_F(AutomationActivationTest, TheBusStartsTheProgramForAClient)
{
    QProcess reg;
    reg.setProcessEnvironment(env);
    reg.start(testsupport::buildDir() + QStringLiteral("/lectavox"), {QStringLiteral("/regserver")});
    ASSERT_TRUE(reg.waitForFinished(20000));
    EXPECT_EQ(reg.exitCode(), 0) << reg.readAllStandardError().toStdString();
    const QString service = home.filePath(QStringLiteral("data/dbus-1/services/com.quillontech.Lectavox.service"));
    EXPECT_EQ(testsupport::readFile(service), QByteArray("[D-BUS Service]\nName=com.quillontech.Lectavox\nExec=\"") +
                                                  QFile::encodeName(QFileInfo(testsupport::buildDir() + QStringLiteral("/lectavox")).canonicalFilePath()) +
                                                  QByteArray("\" -embedding\n"));
    client->call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));

    // The first call waits for the program to own its name, which it does once it can serve.
    EXPECT_TRUE(property(QStringLiteral("ServerInitialized")).toBool()) << lastError.toStdString();
    EXPECT_TRUE(property(QStringLiteral("GUIMinimized")).toBool()) << "started hidden";
    call(QStringLiteral("Shutdown"));
    EXPECT_EQ(lastError, QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !client->interface()->isServiceRegistered(kService).value(); }, 30000));

    reg.start(testsupport::buildDir() + QStringLiteral("/lectavox"), {QStringLiteral("/unregserver")});
    ASSERT_TRUE(reg.waitForFinished(20000));
    EXPECT_EQ(reg.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(service));
}

// The service file's program path is quoted so that the bus, which splits Exec as a shell
// would, gets the same path back whatever it holds: the bus starts a helper whose folder has
// quotes, backslashes and a dollar sign, and the helper finds itself under its own name.
TEST_F(AutomationActivationTest, TheServiceFileNamesAnyPathToTheBus)
{
    const QString folder = home.filePath(QStringLiteral("odd \"quoted\" back\\slash $HOME `x` dollar"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString helper = folder + QStringLiteral("/helper");
    testsupport::writeFile(helper, "#!/bin/sh\ntouch \"$0.ran\"\n");
    ASSERT_TRUE(QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString services = home.filePath(QStringLiteral("data/dbus-1/services"));
    ASSERT_TRUE(QDir().mkpath(services));
    testsupport::writeFile(services + QStringLiteral("/com.quillontech.Lectavox.service"), servicefile::Text(helper));
    client->call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
    // A call makes the bus start the helper (which never answers it).
    client->asyncCall(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Stop")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(helper + QStringLiteral(".ran")); }, 10000));
}

#include "AutomationTest.moc"
