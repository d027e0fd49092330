#include "TestSupport.h"

#include <malloc.h>

#include "platform/sapi5/UserLexicon.h"

#include "platform/os/OsServices.h"
#include "platform/registry/Registry.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace testsupport {

namespace {
QTemporaryDir *g_root = nullptr;
}

QString root() { return g_root->path(); }

QString buildDir() { return QStringLiteral(LECTAVOX_BUILD_DIR); }

QString fixture(const char *name) { return QStringLiteral(LECTAVOX_FIXTURES "/") + QLatin1String(name); }

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString writeStuckExtractor(const QString &folder)
{
    const QString pidFile = folder + QStringLiteral("/pid");
    const QString tool = folder + QStringLiteral("/pdftotext");
    writeFile(tool, "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 60\n");
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return pidFile;
}

qint64 pidIn(const QString &pidFile)
{
    QFile f(pidFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

void initEnvironment()
{
    g_root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/lectavox-test-XXXXXX"));
    const QString r = g_root->path();
    for (const char *sub : {"config", "data", "tmp", "program", "home", "runtime"})
        QDir().mkpath(r + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(r + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(r + QStringLiteral("/data")));
    qputenv("TMPDIR", QFile::encodeName(r + QStringLiteral("/tmp")));
    // Programs started by a test find only each other's running instance.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(r + QStringLiteral("/runtime")));
    // The user's own folders (music, documents) are never touched.
    qputenv("HOME", QFile::encodeName(r + QStringLiteral("/home")));
    os::setProgramFolder(r + QStringLiteral("/program"));
}

void freshProfile()
{
    UtilsClass::CloseLog();
    // The home folder too: the results of a run with the default settings go to its music folder.
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"}) {
        QDir folder(qEnvironmentVariable(var));
        folder.removeRecursively();
        QDir().mkpath(folder.path());
    }
    os::dataFolder(); // made again, private, at the path the program keeps
    // Nothing of another test in the program's temporary folder (a journal of work files that
    // a full data folder sent there, say).
    if (const QString temp = os::tempFolder(); !temp.isEmpty())
        for (const QFileInfo &f : QDir(temp).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            f.isDir() && !f.isSymLink() ? QDir(f.absoluteFilePath()).removeRecursively() : QFile::remove(f.absoluteFilePath());
    reg::CurrentUser().Reload();
    sapi5::UserLexicon::Instance().Reload(); // no words of another test's lexicon
}

void freshProfileForEveryTest()
{
    struct Listener : ::testing::EmptyTestEventListener {
        void OnTestStart(const ::testing::TestInfo &) override { freshProfile(); }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

std::unique_ptr<TPreferences> freshPreferences()
{
    UtilsClass::GetDataFolder();
    QFile::remove(reg::CurrentUser().FilePath());
    reg::CurrentUser().Reload();
    auto prefs = std::make_unique<TPreferences>();
    prefs->Load();
    return prefs;
}

bool mountSmallDisk(const QString &folder, const char *size, bool readOnly)
{
    QDir().mkpath(folder);
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + QLatin1String(size) + (readOnly ? QStringLiteral(",ro") : QString()),
                                          QStringLiteral("tmpfs"), folder});
    mount.waitForFinished();
    return mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

void unmountSmallDisk(const QString &folder) { QProcess::execute(QStringLiteral("umount"), {folder}); }

void cleanupEnvironment()
{
    delete g_root;
    g_root = nullptr;
}

QString probe(const QString &file, const char *entries)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                        QLatin1String(entries), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void resetPeakMemory()
{
    ::malloc_trim(0); // memory freed before is given back, so that its reuse counts as growth
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    EXPECT_TRUE(refs.open(QIODevice::WriteOnly) && refs.write("5") == 1) << "the peak memory cannot be reset";
}

qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

bool RunsAlone()
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1)
        return true;
    const QString name = QString::fromLatin1(test->test_suite_name()) + u'.' + QString::fromLatin1(test->name());
    QProcess alone;
    alone.setProcessChannelMode(QProcess::MergedChannels);
    alone.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    const bool ended = alone.waitForFinished(300000);
    const QByteArray output = alone.readAll();
    EXPECT_TRUE(ended && alone.exitStatus() == QProcess::NormalExit && alone.exitCode() == 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
    return false;
}

} // namespace testsupport
