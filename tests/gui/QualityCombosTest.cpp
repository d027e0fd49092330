#include "gui/QualityCombos.h"
#include "speech/WavePostProcessing.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

TEST(QualityCombosGui, SelectionAndEnablingFollowFormatAndInterface)
{
    struct Case {
        const char *current;
        int format, kind;
        const char *selected;
        bool enabled;
    } cases[] = {
        {"64 KBPS   44.10 KHZ   MONO", 1, 1, "64 kbps   44.10 kHz   Mono", true}, // case ignored
        {"no such quality", 1, 0, nullptr, true},                         // MP3 falls back to item 1
        {"no such quality", 2, 1, nullptr, true},                         // so does WMA
        {"no such quality", 0, 1, nullptr, true},                         // WAV falls back to item 0
        {"", 0, 0, "Not available with Flite", false},
    };
    QLabel label;
    QComboBox combo;
    for (const Case &c : cases) {
        QStringList list;
        QualityLists::GetQualityList(list, c.kind, c.format);
        QualityCombos::SetupQualityCombo(&label, &combo, QLatin1String(c.current), c.format, c.kind);
        ASSERT_EQ(combo.count(), list.size()) << c.format;
        for (int i = 0; i < list.size(); ++i)
            EXPECT_EQ(combo.itemText(i), list[i]);
        const QString expected = c.selected ? QLatin1String(c.selected) : list.value(c.format == 0 ? 0 : 1);
        EXPECT_EQ(combo.currentText(), expected) << c.current << " " << c.format;
        EXPECT_EQ(combo.isEnabled(), c.enabled) << c.format << " " << c.kind;
        EXPECT_EQ(label.isEnabled(), c.enabled);
    }
}

TEST(QualityCombosGui, TheNoteBesideTheListSaysHowTheChoiceIsEncoded)
{
    QComboBox combo;
    QLabel note;
    QualityCombos::SetupQualityCombo(nullptr, &combo, QStringLiteral("6 kbps     8.00 kHz   Mono"), 2, 1, &note);
    EXPECT_EQ(note.text(), QStringLiteral("encoded at 24 kbps"));
    combo.setCurrentText(QStringLiteral("32 kbps   44.10 kHz   Mono"));
    EXPECT_EQ(note.text(), QString());
    combo.setCurrentText(QStringLiteral("16 kbps   16.00 kHz   Stereo"));
    EXPECT_EQ(note.text(), QStringLiteral("encoded at 24 kbps"));
    // Filled again for MP3, whose low rates are encoded as they read.
    QualityCombos::SetupQualityCombo(nullptr, &combo, QStringLiteral("16 kbps   11.02 kHz   Mono"), 1, 1, &note);
    EXPECT_EQ(note.text(), QString());
    combo.setCurrentText(QStringLiteral("24 kbps   16.00 kHz   Mono"));
    EXPECT_EQ(note.text(), QString());
}

TEST(QualityCombosGui, WriteSpeedSelectsTheStoredRateOrNothing)
{
    QComboBox combo;
    QualityCombos::FillConvRateCombo(&combo, 2560);
    EXPECT_EQ(combo.count(), QualityLists::ConversionRates().size());
    EXPECT_EQ(combo.currentText(), QStringLiteral("10x"));
    QualityCombos::FillConvRateCombo(&combo, 300); // 1x, integer division
    EXPECT_EQ(combo.currentText(), QStringLiteral("1x"));
    QualityCombos::FillConvRateCombo(&combo, 256 * 7); // "7x" is not offered
    EXPECT_EQ(combo.currentIndex(), -1);
    QualityCombos::FillConvRateCombo(&combo, 0);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("As fast as possible"));
}
