// The bars of the spoken voice on their own: what a voice's ranges show, what screen readers
// hear of a bar, and which changes reach the window.

#include "gui/VoiceBars.h"

#include "speech/TTSVoiceUnit.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

TVoiceEntry voice(bool pitchSupported)
{
    TVoiceEntry v;
    v.Name = QStringLiteral("Test Voice");
    v.PitchSupported = pitchSupported;
    v.PitchMin = 0, v.PitchMax = 20, v.PitchDefault = 10, v.Pitch = 14;
    v.SpeedMin = 1, v.SpeedMax = 10, v.SpeedDefault = 5, v.Speed = 3;
    v.VolumeMin = 0, v.VolumeMax = 100, v.VolumeDefault = 100, v.Volume = 100;
    return v;
}

} // namespace

// A voice's values show on its bars without being taken for the user's changes; a setting the
// voice lacks is hidden behind its note; each bar is named by its label and described in words.
TEST(VoiceBars, ShowAVoiceAndDescribeTheirValues)
{
    VoiceBars bars;
    bars.show();
    QSignalSpy pitch(&bars, &VoiceBars::pitchChanged), speed(&bars, &VoiceBars::speedChanged);
    TVoiceEntry v = voice(true);
    bars.ShowVoice(&v);
    EXPECT_EQ(bars.Speed()->minimum(), 1);
    EXPECT_EQ(bars.Speed()->maximum(), 10);
    EXPECT_EQ(bars.Speed()->value(), 3);
    EXPECT_EQ(bars.Pitch()->value(), 14);
    EXPECT_EQ(bars.findChild<QLabel *>(QStringLiteral("SpeedValueLabel"))->text(), QStringLiteral("3"));
    EXPECT_EQ(bars.Speed()->accessibleDescription(), QStringLiteral("Speed 3 of 10"));
    EXPECT_TRUE(pitch.isEmpty() && speed.isEmpty());

    for (const char *name : {"PitchTrackBar", "SpeedTrackBar", "WaveVolumeTrackBar"}) {
        auto *bar = bars.findChild<QSlider *>(QLatin1String(name));
        ASSERT_TRUE(bar) << name;
        bool labelled = false;
        for (const QLabel *l : bars.findChildren<QLabel *>())
            labelled |= l->buddy() == bar;
        EXPECT_TRUE(labelled) << name;
        EXPECT_FALSE(bar->accessibleName().isEmpty()) << name;
    }

    TVoiceEntry without = voice(false);
    bars.ShowVoice(&without);
    EXPECT_FALSE(bars.Pitch()->isVisible());
    EXPECT_TRUE(bars.findChild<QLabel *>(QStringLiteral("PitchNotSupportedLabel"))->isVisible());
    EXPECT_TRUE(bars.Speed()->isVisible());
    bars.ShowVoice(&v);
    EXPECT_TRUE(bars.Pitch()->isVisible());
    EXPECT_FALSE(bars.findChild<QLabel *>(QStringLiteral("PitchNotSupportedLabel"))->isVisible());
}

// The user's moves and the reset to the voice's defaults reach the window, with the value shown
// beside the bar and its description following.
TEST(VoiceBars, ChangesReachTheWindow)
{
    VoiceBars bars;
    TVoiceEntry v = voice(true);
    bars.ShowVoice(&v);
    QSignalSpy pitch(&bars, &VoiceBars::pitchChanged), speed(&bars, &VoiceBars::speedChanged);
    bars.Speed()->setValue(7);
    ASSERT_EQ(speed.size(), 1);
    EXPECT_EQ(speed[0][0].toInt(), 7);
    EXPECT_EQ(bars.findChild<QLabel *>(QStringLiteral("SpeedValueLabel"))->text(), QStringLiteral("7"));
    EXPECT_EQ(bars.Speed()->accessibleDescription(), QStringLiteral("Speed 7 of 10"));
    bars.ResetToDefaults(v);
    EXPECT_EQ(bars.Pitch()->value(), 10);
    EXPECT_EQ(bars.Speed()->value(), 5);
    ASSERT_EQ(pitch.size(), 1);
    EXPECT_EQ(pitch[0][0].toInt(), 10);
    EXPECT_EQ(speed.last()[0].toInt(), 5);
}
