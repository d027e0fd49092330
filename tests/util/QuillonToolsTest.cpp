#include "TestSupport.h"

#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/audio/WaveOutDevices.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace QuillonTools;

TEST(MessageDialog, GoesThroughTheInstalledPresenter)
{
    QList<MessageRequest> shown;
    auto previous = SetMessagePresenter([&shown](const MessageRequest &r) {
        shown << r;
        return int(mrNo);
    });
    EXPECT_EQ(MessageDialog(QStringLiteral("Overwrite?"), QStringLiteral("Lectavox"), mtConfirmation, mbYesNo), mrNo);
    SetMessagePresenter(previous);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("Overwrite?"));
    EXPECT_EQ(shown[0].type, mtConfirmation);
    EXPECT_EQ(shown[0].buttons, mbYesNo);
}

TEST(MessageDialog, WithoutWindowsLogsAndTakesTheDefaultButton)
{
    UtilsClass::GetDataFolder();
    EXPECT_EQ(MessageDialog(QStringLiteral("Disk nearly full"), QString(), mtWarning, mbYesNoCancel), mrYes);
    EXPECT_EQ(MessageDialog(QStringLiteral("x"), QString(), mtError, btn(mbOK) | btn(mbCancel)), mrOk);
    EXPECT_EQ(MessageDialog(QStringLiteral("x"), QString(), mtError, btn(mbAbort) | btn(mbRetry)), mrRetry);
    EXPECT_EQ(MessageDialog(QStringLiteral("x"), QString(), mtError, btn(mbIgnore)), mrIgnore);
    UtilsClass::CloseLog();
    EXPECT_TRUE(testsupport::readFile(UtilsClass::LogFileName()).contains("MessageDialog: Warning: Disk nearly full"));
}

TEST(WaveDevices, DefaultNameIsMinusOne)
{
    EXPECT_EQ(WavDeviceNameToDeviceID(QStringLiteral("WAVE_MAPPER")), -1);
    EXPECT_EQ(WavDeviceNameToDeviceID(QStringLiteral("No such output at all")), -1);
    EXPECT_EQ(WavDeviceIDToDeviceName(100000), WaveMapperName());
}

TEST(WaveDevices, SoundServerOutputsRoundTrip)
{
    const QList<audio::WaveOutDevice> devices = audio::waveOutDevices();
    if (devices.isEmpty()) {
        if (qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO"))
            FAIL() << "no sound server output, but the test run started one";
        GTEST_SKIP() << "no sound server running";
    }
    for (int i = 0; i < devices.size(); ++i) {
        EXPECT_LE(devices[i].name.size(), audio::kMaxDeviceNameLength);
        EXPECT_EQ(WavDeviceIDToDeviceName(i), devices[i].name);
        EXPECT_EQ(WavDeviceNameToDeviceID(devices[i].name), i);
        EXPECT_EQ(TestWaveDevice(devices[i].name), 0);
    }
    if (qEnvironmentVariableIsSet("LECTAVOX_REQUIRE_AUDIO")) {
        EXPECT_EQ(devices[0].name, QStringLiteral("NullSink"));
    }
    EXPECT_EQ(TestWaveDevice(WaveMapperName()), 0);
}
