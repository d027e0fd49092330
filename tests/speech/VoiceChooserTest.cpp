#include "speech/VoiceChooser.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(VoiceChooser, SelectRandomAndRoundRobin)
{
    TVoiceChooser chooser;
    // Without favourites every way gives the selected voice.
    for (const int how : {TVoiceChooser::Select, TVoiceChooser::Random, TVoiceChooser::RoundRobin})
        EXPECT_EQ(chooser.Next(how, QStringLiteral("Chosen")), QStringLiteral("Chosen"));
    const QStringList favourites{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    chooser.SetFavorites(favourites);
    EXPECT_EQ(chooser.Next(TVoiceChooser::Select, QStringLiteral("Chosen")), QStringLiteral("Chosen"));
    // In turn, wrapping at the end.
    QStringList turns;
    for (int i = 0; i < 5; ++i)
        turns << chooser.Next(TVoiceChooser::RoundRobin, QStringLiteral("Chosen"));
    EXPECT_EQ(turns, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A"),
                                  QStringLiteral("B")}));
    // At random: only favourites, and over many draws every one of them.
    QSet<QString> drawn;
    for (int i = 0; i < 300; ++i)
        drawn.insert(chooser.Next(TVoiceChooser::Random, QStringLiteral("Chosen")));
    EXPECT_EQ(drawn, (QSet<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}
