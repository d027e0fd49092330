#include "TestSupport.h"

#include "util/CommonConstants.h"
#include "util/FileUtils.h"
#include "platform/os/OsServices.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {
class FileUtilsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};
} // namespace

TEST_F(FileUtilsTest, UniqueNumberedNameCountsFromTwo)
{
    EXPECT_EQ(TFileUtils::UniqueNumberedName(path(QStringLiteral("a.mp3"))), path(QStringLiteral("a.mp3")));
    writeFile(path(QStringLiteral("a.mp3")), "x");
    writeFile(path(QStringLiteral("a2.mp3")), "x");
    EXPECT_EQ(TFileUtils::UniqueNumberedName(path(QStringLiteral("a.mp3"))), path(QStringLiteral("a3.mp3")));
    writeFile(path(QStringLiteral("noext")), "x");
    EXPECT_EQ(TFileUtils::UniqueNumberedName(path(QStringLiteral("noext"))), path(QStringLiteral("noext2")));
}

TEST_F(FileUtilsTest, UniqueTempNameAvoidsExistingFiles)
{
    const QString a = TFileUtils::UniqueTempName(dir.path(), QStringLiteral("W"), QStringLiteral(".tmp"));
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QLatin1Char('W')));
    EXPECT_TRUE(a.endsWith(QLatin1String(".tmp")));
    EXPECT_EQ(QFileInfo(a).absolutePath(), dir.path());
    writeFile(a, "taken");
    const QString b = TFileUtils::UniqueTempName(dir.path(), QStringLiteral("W"), QStringLiteral(".tmp"));
    EXPECT_NE(a, b);
    EXPECT_FALSE(QFileInfo::exists(b));
}

TEST_F(FileUtilsTest, FindFilesByMaskAndRecursion)
{
    writeFile(path(QStringLiteral("one.txt")), "1");
    writeFile(path(QStringLiteral("TWO.TXT")), "2");
    writeFile(path(QStringLiteral("three.txta")), "3");
    writeFile(path(QStringLiteral("sub/four.txt")), "4");
    QStringList found;
    TFileUtils::FindFiles(found, dir.path(), QStringLiteral("*.txt"), false);
    EXPECT_EQ(found, (QStringList{path(QStringLiteral("TWO.TXT")), path(QStringLiteral("one.txt"))}));
    found.clear();
    TFileUtils::FindFiles(found, dir.path(), QStringLiteral("*.txt"), true);
    EXPECT_EQ(found.size(), 3);
    EXPECT_TRUE(found.contains(path(QStringLiteral("sub/four.txt"))));

    const QString missing = path(QStringLiteral("nowhere"));
    try {
        TFileUtils::FindFiles(found, missing, QStringLiteral("*"), false);
        FAIL() << "no exception";
    } catch (const EDoesNotExist &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The directory %1 does not exist").arg(missing));
    }
}

TEST_F(FileUtilsTest, CopyAndMoveReplaceTargetsAndReportFailures)
{
    writeFile(path(QStringLiteral("src")), "new content");
    writeFile(path(QStringLiteral("dst")), "old");
    EXPECT_EQ(TFileUtils::CopyFileShell(path(QStringLiteral("src")), path(QStringLiteral("dst"))), 0);
    EXPECT_EQ(readFile(path(QStringLiteral("dst"))), "new content");
    EXPECT_EQ(TFileUtils::MoveFileShell(path(QStringLiteral("src")), path(QStringLiteral("moved"))), 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("src"))));
    EXPECT_EQ(readFile(path(QStringLiteral("moved"))), "new content");
    EXPECT_NE(TFileUtils::CopyFileShell(path(QStringLiteral("src")), path(QStringLiteral("x"))), 0);
    EXPECT_NE(TFileUtils::CopyFileShell(path(QStringLiteral("moved")), path(QStringLiteral("no/such/dir/x"))), 0);
}

TEST_F(FileUtilsTest, SizesAndSpace)
{
    writeFile(path(QStringLiteral("f")), QByteArray(1234, 'x'));
    EXPECT_EQ(TFileUtils::GetFileSize(path(QStringLiteral("f"))), 1234);
    EXPECT_EQ(TFileUtils::GetFileSize64(path(QStringLiteral("f"))), 1234);
    EXPECT_EQ(TFileUtils::GetFileSize64(path(QStringLiteral("none"))), 0);
    EXPECT_THROW(TFileUtils::GetFileSize(path(QStringLiteral("none"))), EQuillonException);
    // A path that does not exist yet is measured on its nearest folder.
    EXPECT_GT(TFileUtils::DiskFreeBytes(path(QStringLiteral("not/yet/there.wav"))), 0);
    EXPECT_GT(TFileUtils::FileCreationTimeUTC(path(QStringLiteral("f"))), 0);
    EXPECT_EQ(TFileUtils::FileCreationTimeUTC(path(QStringLiteral("none"))), -1);
}

TEST_F(FileUtilsTest, RunAndWaitReturnsExitCodes)
{
    EXPECT_EQ(TFileUtils::RunAndWait(QStringLiteral("sh -c \"exit 3\"")), 3);
    EXPECT_EQ(TFileUtils::RunAndWait(QStringLiteral("true")), 0);
    EXPECT_EQ(TFileUtils::RunAndWait(QStringLiteral("/no/such/program")), -1);
    // Arguments are never read by a shell.
    const QString marker = path(QStringLiteral("injected"));
    TFileUtils::RunAndWait(QStringLiteral("echo x; touch ") + marker);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(FileUtilsTest, RunAtStartupWritesAQuotedAutostartEntry)
{
    const QString name = QStringLiteral("Lectavox");
    TFileUtils::SetRunAtStartup(name, {QStringLiteral("/opt/my apps/lectavox"), QStringLiteral("-auto"),
                                       QStringLiteral("50%$\"")},
                                true);
    EXPECT_TRUE(TFileUtils::IsRunAtStartup(name));
    const QString file = TFileUtils::AutostartFile(name);
    EXPECT_EQ(file, os::xdgConfigHome() + QStringLiteral("/autostart/lectavox.desktop"));
    EXPECT_TRUE(readFile(file).contains("\nExec=\"/opt/my apps/lectavox\" \"-auto\" \"50%%\\$\\\"\"\n"))
        << readFile(file).toStdString();
    TFileUtils::SetRunAtStartup(name, {}, false);
    EXPECT_FALSE(TFileUtils::IsRunAtStartup(name));
}

TEST(OsServices, PrivateTempFolderAndDataFolder)
{
    const QString tmp = os::tempFolder();
    ASSERT_FALSE(tmp.isEmpty());
    EXPECT_TRUE(tmp.startsWith(testsupport::root() + QStringLiteral("/tmp/lectavox-")));
    EXPECT_EQ(QFileInfo(tmp).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                               QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
              0);
    EXPECT_EQ(os::dataFolder(), testsupport::root() + QStringLiteral("/data/QuillonTech/Lectavox/"));
    EXPECT_FALSE(os::loginName().isEmpty());
}

TEST(OsServices, TempFolderRefusesAPlantedLink)
{
    QTemporaryDir parent;
    QTemporaryDir elsewhere;
    const QString name = QStringLiteral("/lectavox-") + QString::number(::getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), parent.path() + name));
    os::setTempParent(parent.path());
    // Not the planted folder: a fresh private one of this process, and the reason is told.
    const QString used = os::tempFolder();
    ASSERT_FALSE(used.isEmpty());
    EXPECT_NE(QFileInfo(used).canonicalFilePath(), QFileInfo(elsewhere.path()).canonicalFilePath());
    EXPECT_FALSE(QFileInfo(used.chopped(1)).isSymLink());
    EXPECT_EQ(QFileInfo(used).permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_TRUE(os::tempFolderProblem().contains(QStringLiteral("(it is a link)")));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    os::setTempParent(QString());
    EXPECT_FALSE(os::tempFolder().isEmpty());
}

// Every atomic write notes its hidden work file in the journal; the journal drops the lines of
// files that are gone once it grows, so that a long session of saves does not make it grow
// for ever. Nothing of the writes is left beside their target.
TEST(OsServices, AtomicWritesKeepTheJournalSmall)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.txt"));
    const QString journal = os::dataFolder() + QStringLiteral("WorkFiles.lst");
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(os::writeFileAtomically(target, QByteArray::number(i)), QString());
    EXPECT_EQ(testsupport::readFile(target), QByteArray("1999"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.txt")});
    const qint64 size = QFileInfo(journal).size();
    EXPECT_GT(size, 0);
    EXPECT_LT(size, 80 * 1024) << "the journal grew with every write";
}
