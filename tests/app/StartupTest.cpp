#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
int runProgram(const QString &config, const QString &data, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    p.setProcessEnvironment(env);
    p.start(testsupport::buildDir() + QStringLiteral("/lectavox"), args);
    if (!p.waitForFinished(30000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode();
}
} // namespace

TEST(Startup, FirstRunStoresEveryDefaultAndTheSecondChangesNothing)
{
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    const QString data = home.filePath(QStringLiteral("data"));
    QByteArray out;
    ASSERT_EQ(runProgram(config, data, {}, &out), 0);
    EXPECT_TRUE(out.startsWith("Lectavox "));
    const QByteArray first = testsupport::readFile(config + QStringLiteral("/QuillonTech/user.reg"));
    EXPECT_EQ(first.count("\r\n\""), 106); // every setting but the one list
    EXPECT_TRUE(first.contains("\"ShowOptions\"=\"true\"\r\n"));
    EXPECT_TRUE(first.contains("\"AudioQuality\"=\"32 kbps   22.05 kHz   16 Bit   Mono\"\r\n"));
    ASSERT_EQ(runProgram(config, data, {}), 0);
    EXPECT_EQ(testsupport::readFile(config + QStringLiteral("/QuillonTech/user.reg")), first);
    const QByteArray log = testsupport::readFile(data + QStringLiteral("/QuillonTech/Lectavox/LectavoxMP3.dbg"));
    EXPECT_TRUE(log.contains(" - Lectavox Version: "));
    EXPECT_TRUE(log.contains(" - Preferences: SapiVersion  = 2\n"));
    // The first run's log moved to the first rotation.
    EXPECT_TRUE(testsupport::readFile(data + QStringLiteral("/QuillonTech/Lectavox/LectavoxMP3" "1.dbg"))
                    .contains("Storing Preferences"));
}

TEST(Startup, HelpListsTheOptionsAndTouchesNothing)
{
    QTemporaryDir home;
    QByteArray out;
    ASSERT_EQ(runProgram(home.filePath(QStringLiteral("c")), home.filePath(QStringLiteral("d")), {QStringLiteral("--help")}, &out), 0);
    EXPECT_TRUE(out.contains("--help"));
    EXPECT_TRUE(out.contains("--version"));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("c/QuillonTech/user.reg"))));
    EXPECT_EQ(runProgram(home.filePath(QStringLiteral("c")), home.filePath(QStringLiteral("d")), {QStringLiteral("--bogus")}), 2);
}
