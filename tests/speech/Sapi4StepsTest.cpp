// The speed and pitch grid of the older speech interface's voices, and the version in a
// product name.

#include "speech/Sapi4Steps.h"
#include "speech/SpeechAPIUnit.h"

#include <gtest/gtest.h>

using namespace sapi4steps;

TEST(Sapi4Steps, WalkTheGridBetweenItsBounds)
{
    const struct {
        int value;
        Range range;
        int direction;
        bool fiveEachSide;
        int expected;
    } cases[] = {
        // Five steps each side of 150 in 50..300: 30 up to 300, 15 down to 75.
        {150, {50, 300, 150}, 1, true, 180},
        {150, {50, 300, 150}, -1, true, 135},
        {80, {50, 300, 150}, 1, true, 90},
        {290, {50, 300, 150}, -1, true, 270},
        {75, {50, 300, 150}, 1, true, 90},
        // Thirty steps across the range.
        {100, {0, 300, 150}, 1, false, 110},
        {100, {0, 300, 150}, -1, false, 90},
        {295, {0, 300, 150}, 1, false, 300},
        // A range too narrow for whole steps moves one unit.
        {5, {0, 10, 5}, 1, false, 6},
        {5, {0, 10, 5}, -1, true, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Step(c.value, c.range, c.direction, c.fiveEachSide), c.expected)
            << c.value << (c.direction > 0 ? " up" : " down") << (c.fiveEachSide ? " by five" : "");
    const struct {
        int value, direction;
        bool fiveEachSide;
        const char *message;
    } refused[] = {{300, 1, true, "Maximum increment exceeded"},
                   {75, -1, true, "Minimum increment exceeded"},
                   {300, 1, false, "Maximum increment exceeded"},
                   {50, -1, false, "Minimum increment exceeded"},
                   {150, 2, false, "Invalid IncrementValue"}};
    for (const auto &r : refused) {
        try {
            Step(r.value, {50, 300, 150}, r.direction, r.fiveEachSide);
            ADD_FAILURE() << "no refusal for " << r.value;
        } catch (const ESpeechAPIException &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(r.message));
        }
    }
}

TEST(Sapi4Steps, TheVersionOfANaturalVoicesProduct)
{
    EXPECT_EQ(NaturalVoicesVersion(QStringLiteral("AT&T Natural Voices 1.4 US English")), QStringLiteral("1.4"));
    EXPECT_EQ(NaturalVoicesVersion(QStringLiteral("Natural Voices")), QString());
    EXPECT_EQ(NaturalVoicesVersion(QStringLiteral("Natural Voices 2.1.0")), QStringLiteral("2.1.0"));
}
