#include "TestSupport.h"

#include "util/CommonConstants.h"
#include "util/UtilsClass.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

QString logBase() { return UtilsClass::GetDataFolder() + QStringLiteral("LectavoxMP3"); }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::SetLoggingEnabled(true);
        UtilsClass::RotateLogs();
        for (const char *s : {".dbg", "1.dbg", "2.dbg", "3.dbg"})
            QFile::remove(logBase() + QLatin1String(s));
    }
    QByteArray currentLog()
    {
        UtilsClass::CloseLog();
        return readFile(logBase() + QStringLiteral(".dbg"));
    }
};

} // namespace

TEST_F(LogTest, RotationShiftsEarlierRunsAndStartsANewMarkedFile)
{
    writeFile(logBase() + QStringLiteral(".dbg"), "run3");
    writeFile(logBase() + QStringLiteral("1.dbg"), "run2");
    writeFile(logBase() + QStringLiteral("2.dbg"), "run1");

    UtilsClass::RotateLogs();
    EXPECT_FALSE(QFileInfo::exists(logBase() + QStringLiteral(".dbg")));
    UtilsClass::LogMessage("first line of the new run");

    EXPECT_EQ(readFile(logBase() + QStringLiteral("1.dbg")), "run3");
    EXPECT_EQ(readFile(logBase() + QStringLiteral("2.dbg")), "run2");
    EXPECT_EQ(readFile(logBase() + QStringLiteral("3.dbg")), "run1");
    const QByteArray now = currentLog();
    EXPECT_TRUE(now.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(now.endsWith(" - first line of the new run\n"));

    // A fourth rotation drops the oldest run.
    UtilsClass::RotateLogs();
    EXPECT_EQ(readFile(logBase() + QStringLiteral("3.dbg")), "run2");
    EXPECT_TRUE(readFile(logBase() + QStringLiteral("2.dbg")).endsWith("run3"));
}

// A long argument is cut after a whole character and says how long it was (whole with the
// verbose switch); a log that reaches its size limit is rotated while the program runs.
TEST_F(LogTest, LongLinesAreCutAndALongRunRotates)
{
    const QByteArray huge = "path: " + QByteArray("\xC3\xA9").repeated(500000);
    UtilsClass::LogMessage(huge);
    QByteArray log = currentLog();
    EXPECT_LT(log.size(), UtilsClass::kLogLineLimit + 200);
    EXPECT_TRUE(log.endsWith(" ... (1000006 bytes in all)\n")) << log.right(60).toStdString();
    EXPECT_FALSE(QString::fromUtf8(log).contains(QChar(QChar::ReplacementCharacter))) << "cut inside a character";

    UtilsClass::SetLogWholeTexts(true);
    UtilsClass::LogMessage(huge);
    UtilsClass::SetLogWholeTexts(false);
    EXPECT_TRUE(currentLog().endsWith(QByteArray(huge + '\n')));

    UtilsClass::SetLogSizeLimit(20000);
    for (int i = 0; i < 20; ++i)
        UtilsClass::LogMessage("line " + QByteArray::number(i) + ' ' + QByteArray(2000, 'x'));
    UtilsClass::SetLogSizeLimit(32LL * 1024 * 1024);
    EXPECT_TRUE(QFileInfo::exists(logBase() + QStringLiteral("1.dbg")));
    EXPECT_LT(QFileInfo(logBase() + QStringLiteral(".dbg")).size(), 20000);
    EXPECT_TRUE(currentLog().contains("line 19 "));
}

TEST_F(LogTest, WideMessagesAreWrittenAsUtf8)
{
    UtilsClass::LogMessageW(QStringLiteral("caf\u00e9 \U0001F600"));
    const QByteArray log = currentLog();
    EXPECT_TRUE(log.contains("caf\xC3\xA9 \xF0\x9F\x98\x80\n")) << log.toStdString();
    EXPECT_EQ(log.count("\xEF\xBB\xBF"), 1);
}

TEST_F(LogTest, NothingIsWrittenWhileDisabled)
{
    UtilsClass::LogMessage("kept");
    UtilsClass::SetLoggingEnabled(false);
    UtilsClass::LogMessage("dropped");
    UtilsClass::SetLoggingEnabled(true);
    const QByteArray log = currentLog();
    EXPECT_TRUE(log.contains("kept"));
    EXPECT_FALSE(log.contains("dropped"));
}

TEST_F(LogTest, ExceptionLinesNameClassFormMethodAndCode)
{
    QObject form;
    UtilsClass::LogException(&form, QStringLiteral("Speak"), EOleSysError(QStringLiteral("engine failed"), int32_t(0x80045003)));
    UtilsClass::LogException(nullptr, QStringLiteral("Load"), EQuillonException(QStringLiteral("bad")));
    UtilsClass::LogException(nullptr, QStringLiteral("Std"), std::runtime_error("plain"));
    UtilsClass::LogException(nullptr, QStringLiteral("Small"), EOleSysError(QStringLiteral("x"), 0x1F));
    const QByteArray log = currentLog();
    EXPECT_TRUE(log.contains("Exception EOleSysError in QObject.Speak, Error Code = 80045003 : engine failed\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Exception EQuillonException in Load : bad\n"));
    EXPECT_TRUE(log.contains("Exception std::runtime_error in Std : plain\n"));
    EXPECT_TRUE(log.contains("Small, Error Code =       1f : x\n"));
}

TEST_F(LogTest, LogFileIsPrivateToTheUser)
{
    UtilsClass::LogMessage("x");
    UtilsClass::CloseLog();
    const QFileInfo fi(logBase() + QStringLiteral(".dbg"));
    EXPECT_EQ(fi.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    const QFileInfo dir(UtilsClass::GetDataFolder());
    EXPECT_EQ(dir.permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup), 0);
}
