#include "TestSupport.h"

#include "platform/os/WorkFiles.h"

#include "settings/RegistryEnhanced.h"
#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A fresh current-user hive: no file, nothing in memory.
void resetUserHive()
{
    QFile::remove(reg::CurrentUser().FilePath());
    reg::CurrentUser().Reload();
}

} // namespace

TEST(Registry, ReadsRegeditExportsWithEscapesAndHexValues)
{
    const QByteArray file =
        "REGEDIT4\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n"
        "\"Quote\"=\"say \\\"hi\\\" to C:\\\\temp\\\\\"\r\n"
        "\"Count\"=dword:0000002a\r\n"
        "\"Bytes\"=hex:01,02,ff\r\n"
        "\"Path\"=hex(2):25,48,4f,4d,45,25,\\\r\n"
        "  2f,78,00\r\n"
        "\"Utf8\"=\"caf\xC3\xA9\"\r\n"
        "@=\"default\"\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
        "\"Ignored\"=\"x\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox\\ListX]\r\n"
        "\"0\"=\"a\"\r\n";
    reg::Hive hive(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
    QString error;
    ASSERT_TRUE(hive.Parse(file, &error)) << error.toStdString();
    const QString key = QStringLiteral("Software\\QuillonTech\\Lectavox");
    EXPECT_EQ(hive.ReadValue(key, QStringLiteral("quote"))->text, QStringLiteral("say \"hi\" to C:\\temp\\"));
    EXPECT_EQ(hive.ReadValue(key, QStringLiteral("Count"))->dword, 42u);
    EXPECT_EQ(hive.ReadValue(key, QStringLiteral("Bytes"))->bytes, QByteArray("\x01\x02\xff", 3));
    EXPECT_EQ(hive.ReadValue(key, QStringLiteral("Path"))->type, reg::ValueType::ExpandString);
    EXPECT_EQ(hive.ReadValue(key, QStringLiteral("Path"))->text, QStringLiteral("%HOME%/x"));
    EXPECT_EQ(hive.ReadValue(key, QStringLiteral("Utf8"))->text, QStringLiteral("caf\u00e9"));
    EXPECT_EQ(hive.ReadValue(key, QString())->text, QStringLiteral("default"));
    EXPECT_TRUE(hive.KeyExists(QStringLiteral("software\\quillontech")));
    EXPECT_FALSE(hive.KeyExists(QStringLiteral("Software\\Other")));
    EXPECT_EQ(hive.SubKeyNames(QStringLiteral("Software\\QuillonTech\\Lectavox")), QStringList{QStringLiteral("ListX")});

    // What we write reads back the same, including text that cannot stand
    // in a quoted string.
    hive.WriteValue(key, QStringLiteral("Lines"), reg::Value::String(QStringLiteral("one\r\ntwo\n\"three\"")));
    reg::Hive again(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
    ASSERT_TRUE(again.Parse(hive.Serialize(), &error)) << error.toStdString();
    EXPECT_EQ(again.Serialize(), hive.Serialize());
    EXPECT_EQ(again.ReadValue(key, QStringLiteral("Lines"))->text, QStringLiteral("one\r\ntwo\n\"three\""));
    EXPECT_EQ(again.ReadValue(key, QStringLiteral("Quote"))->text, QStringLiteral("say \"hi\" to C:\\temp\\"));
}

TEST(Registry, OddSettingsFilesComeBackAsStored)
{
    const QString key = QStringLiteral("Software\\QuillonTech\\Lectavox");
    // Fixtures: a string with a NUL, and UTF-8 values beside one stray Windows-1252 byte.
    const struct {
        const char *file, *name;
        QString value;
    } cases[] = {{"settings-nul-in-string.reg", "UserDefinedPause", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")},
                 {"settings-one-cp1252-byte-mojibake.reg", "BatchOutputDir", QStringLiteral("/home/jos\u00e9/Musik")}};
    for (const auto &c : cases) {
        reg::Hive hive(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
        QString error;
        ASSERT_TRUE(hive.Parse(testsupport::readFile(testsupport::fixture(c.file)), &error)) << c.file << error.toStdString();
        EXPECT_EQ(hive.ReadValue(key, QLatin1String(c.name))->text, c.value) << c.file;
        reg::Hive again(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
        ASSERT_TRUE(again.Parse(hive.Serialize(), &error)) << c.file << error.toStdString();
        EXPECT_EQ(again.ReadValue(key, QLatin1String(c.name))->text, c.value) << c.file;
    }
    // A key of 20 000 parts is damage: refused at once instead of making every ancestor.
    reg::Hive deep(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
    QString error;
    EXPECT_FALSE(deep.Parse(testsupport::readFile(testsupport::fixture("settings-deep-key-20000.reg")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("deeper than 512 levels"))) << error.toStdString();
}

TEST(Registry, ReadsVersion5ExportsInUtf16)
{
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n"
                                        "\"Name\"=\"\u20ac uro\"\r\n"
                                        "\"Exp\"=hex(2):41,00,42,00,00,00\r\n");
    QByteArray data("\xFF\xFE");
    data.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    reg::Hive hive(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
    QString error;
    ASSERT_TRUE(hive.Parse(data, &error)) << error.toStdString();
    EXPECT_EQ(hive.ReadValue(QStringLiteral("Software\\QuillonTech\\Lectavox"), QStringLiteral("Name"))->text,
              QStringLiteral("\u20ac uro"));
    EXPECT_EQ(hive.ReadValue(QStringLiteral("Software\\QuillonTech\\Lectavox"), QStringLiteral("Exp"))->text,
              QStringLiteral("AB"));
}

TEST(Registry, RejectsTextThatIsNoExport)
{
    struct Case {
        const char *text;
    } cases[] = {{""},
                 {"hello world\r\n"},
                 {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A\r\n"},
                 {"REGEDIT4\r\n\"v\"=\"outside a key\"\r\n"},
                 {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=\"unclosed\r\n"},
                 {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=dword:123456789\r\n"},
                 {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=hex:zz\r\n"},
                 {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\ngarbage\r\n"}};
    for (const auto &c : cases) {
        reg::Hive hive(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
        QString error;
        EXPECT_FALSE(hive.Parse(QByteArray(c.text), &error)) << c.text;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Registry, CorruptFileIsKeptAsideAndReported)
{
    UtilsClass::GetDataFolder();
    resetUserHive();
    reg::Hive &hive = reg::CurrentUser();
    const QString path = hive.FilePath();
    QDir folder(QFileInfo(path).absolutePath());
    for (const QString &old : folder.entryList({QStringLiteral("user.reg.corrupt-*")}, QDir::Files))
        folder.remove(old);
    writeFile(path, "this is not a settings file\n");
    hive.Reload();
    EXPECT_FALSE(hive.KeyExists(QStringLiteral("Software")));
    EXPECT_FALSE(QFileInfo::exists(path));
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({QStringLiteral("user.reg.corrupt-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside[0]), "this is not a settings file\n");
    UtilsClass::CloseLog();
    EXPECT_TRUE(readFile(UtilsClass::LogFileName()).contains(QByteArray("/" + QFile::encodeName(aside[0]) + ", starting on defaults")));

    // The program goes on and saves a new file.
    EXPECT_TRUE(hive.WriteValue(QStringLiteral("Software\\QuillonTech\\Lectavox"), QStringLiteral("X"),
                                reg::Value::String(QStringLiteral("1"))));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(RegistryEnhanced, ValueNamesCarrySubKeysAndTypesRoundTrip)
{
    resetUserHive();
    TRegistryEnhanced r;
    r.BaseKey = QStringLiteral("\\Software\\QuillonTech\\Lectavox\\");
    EXPECT_TRUE(r.WriteValue(QStringLiteral("Voices\\Anna\\Speed"), 7));
    EXPECT_TRUE(r.WriteValue(QStringLiteral("Flag"), true));
    EXPECT_TRUE(r.WriteValue(QStringLiteral("Ratio"), 0.25));
    EXPECT_TRUE(r.WriteValue(QStringLiteral("Name"), QStringLiteral("Anna")));

    const auto dword = reg::CurrentUser().ReadValue(QStringLiteral("Software\\QuillonTech\\Lectavox\\Voices\\Anna"),
                                                     QStringLiteral("Speed"));
    ASSERT_TRUE(dword.has_value());
    EXPECT_EQ(dword->type, reg::ValueType::DWord);

    reg::CurrentUser().Reload(); // from the file
    EXPECT_EQ(r.ReadValue(QStringLiteral("Voices\\Anna\\Speed"), -1), QVariant(7));
    EXPECT_EQ(r.ReadValue(QStringLiteral("Flag"), 0), QVariant(1));
    EXPECT_EQ(r.ReadValue(QStringLiteral("Ratio"), 0.0), QVariant(0.25));
    EXPECT_EQ(r.ReadValue(QStringLiteral("Name"), QString()), QVariant(QStringLiteral("Anna")));
    EXPECT_EQ(r.ReadValue(QStringLiteral("Missing"), 99), QVariant(99));
    EXPECT_EQ(r.GetValueNames(QStringLiteral("Voices\\Anna")), QStringList{QStringLiteral("Speed")});
    EXPECT_TRUE(r.DeleteValue(QStringLiteral("voices\\anna\\speed")));
    EXPECT_EQ(r.ReadValue(QStringLiteral("Voices\\Anna\\Speed"), -1), QVariant(-1));

    TRegistryEnhanced readOnly;
    readOnly.Access = 0;
    readOnly.BaseKey = r.BaseKey;
    EXPECT_FALSE(readOnly.WriteValue(QStringLiteral("Name"), QStringLiteral("x")));
    TRegistryEnhanced machine;
    machine.RootKey = 4;
    reg::LocalMachine().Populate(QStringLiteral("Software\\Voices\\T1"), QStringLiteral("CLSID"),
                                 reg::Value::String(QStringLiteral("{id}")));
    EXPECT_EQ(machine.ReadValue(QStringLiteral("Software\\Voices\\T1\\CLSID"), QString()), QVariant(QStringLiteral("{id}")));
    EXPECT_FALSE(machine.WriteValue(QStringLiteral("Software\\Voices\\T1\\CLSID"), QStringLiteral("x")));
}

TEST(Registry, KilledWhileSavingLeavesACompleteFile)
{
    // The writer is killed exactly at each step of a save, on its first save (the file holds
    // the defaults written at the first start) and on a later one: the file is always the
    // last complete save, never a mix.
    const struct {
        const char *step;
        int saves;
        int expectTitle; // the save the file holds afterwards (0: the first start's defaults)
        bool expectWorkFile;
    } cases[] = {
        {"created", 1, 0, true}, {"written", 1, 0, true}, {"replaced", 1, 1, false},
        {"created", 3, 2, true}, {"written", 3, 2, true}, {"replaced", 3, 3, false},
    };
    const QString writer = testsupport::buildDir() + QStringLiteral("/lectavox_settings_writer");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.step) + " in save " + std::to_string(c.saves));
        QTemporaryDir config;
        const QString file = config.path() + QStringLiteral("/QuillonTech/user.reg");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(writer, {QString::number(c.saves), QString::fromLatin1(c.step)});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForReadyRead(30000)) << "the writer did not reach the step";
        ASSERT_EQ(child.readAllStandardOutput().trimmed(), QByteArray("paused"));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished();

        const QDir folder(QFileInfo(file).absolutePath());
        const QStringList workFiles = folder.entryList({QStringLiteral(".user.reg-*")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(workFiles.size(), c.expectWorkFile ? 1 : 0) << workFiles.join(u' ').toStdString();
        // The next start finds it in the journal and removes it.
        os::removeStaleWorkFiles();
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("user.reg")});
        reg::Hive hive(QStringLiteral("HKEY_CURRENT_USER"), QString(), false);
        QString error;
        ASSERT_TRUE(hive.Parse(readFile(file), &error)) << error.toStdString();
        const QString key = QStringLiteral("Software\\QuillonTech\\Lectavox");
        EXPECT_EQ(hive.ValueNames(key).size(), 109); // every setting but the list
        EXPECT_EQ(hive.ValueNames(key + QStringLiteral("\\ListHiddenToolbarButtons")).size(), c.expectTitle ? 10000 : 0);
        EXPECT_EQ(hive.ReadValue(key, QStringLiteral("DefaultArticleTitle"))->text,
                  c.expectTitle ? QStringLiteral("Title %1 \u00e9\u20ac").arg(c.expectTitle) : QStringLiteral("Default_Title"));
    }
}
