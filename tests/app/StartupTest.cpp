#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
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
    // The log of this run (an earlier run's log, which ended with the
    // termination, rotates away at start).
    const QString log = data + QStringLiteral("/QuillonTech/Lectavox/LectavoxMP3.dbg");
    p.start(testsupport::buildDir() + QStringLiteral("/lectavox"), args);
    if (args.isEmpty()) {
        // The window opens; once it is up, ask the program to end as a session logout would.
        QElapsedTimer t;
        t.start();
        auto up = [&] {
            QFile f(log);
            const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return text.contains("Exiting FormShow") && !text.contains("Termination requested");
        };
        while (!up() && t.elapsed() < 30000)
            QThread::msleep(50);
        p.terminate();
    }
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
    const QByteArray first = testsupport::readFile(config + QStringLiteral("/QuillonTech/user.reg"));
    // Every setting but the one list, and the mark of the copied user files,
    // besides the voices' own settings.
    const qsizetype from = first.indexOf("[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n");
    ASSERT_GE(from, 0);
    const QList<QByteArray> lines = first.mid(from, first.indexOf("\r\n[", from + 1) - from).split('\n');
    qsizetype settings = 0;
    static const QRegularExpression voiceSetting(QStringLiteral("^\"5?(FAV|SPD|PIT|VOL|ENG)_"));
    for (const QByteArray &l : lines)
        if (l.startsWith('"') && !voiceSetting.match(QString::fromUtf8(l)).hasMatch())
            ++settings;
    EXPECT_EQ(settings, 110);
    EXPECT_TRUE(first.contains("\"LocalDataCopied\"=dword:00000001\r\n"));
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
