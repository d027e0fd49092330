#include "TestSupport.h"

#include "text/KeywordMatcher.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {
// Every occurrence of `key` in `text`, overlapping ones included, as QString finds them.
std::vector<qsizetype> occurrences(const QString &text, const QString &key, bool matchCase)
{
    std::vector<qsizetype> out;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype t = text.indexOf(key, 0, cs); t >= 0; t = text.indexOf(key, t + 1, cs))
        out.push_back(t);
    return out;
}
} // namespace

TEST(KeywordMatcher, FindsWhatASearchForEachKeywordFinds)
{
    // Small alphabets make keywords that nest, overlap and share prefixes and suffixes;
    // the letters include cased ones beyond ASCII and a character outside the basic plane.
    const QStringList letters = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("B"),
                                 QStringLiteral("\u00e9"), QStringLiteral("\u00c9"), QStringLiteral(" "),
                                 QStringLiteral("\U00010428"), QStringLiteral("\U00010400")};
    QRandomGenerator rng(7);
    auto randomText = [&](int length) {
        QString s;
        while (s.size() < length)
            s += letters[rng.bounded(int(letters.size()))];
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        const QString text = randomText(rng.bounded(0, 300));
        KeywordMatcher m;
        std::vector<std::pair<QString, bool>> keys;
        for (int k = rng.bounded(1, 12); k > 0; --k) {
            keys.emplace_back(randomText(rng.bounded(1, 5)), rng.bounded(2) == 0);
            m.Add(keys.back().first, keys.back().second);
        }
        const auto found = m.FindAll(text);
        ASSERT_EQ(found.size(), keys.size());
        for (size_t k = 0; k < keys.size(); ++k)
            EXPECT_EQ(found[k], occurrences(text, keys[k].first, keys[k].second))
                << "round " << round << " key " << keys[k].first.toStdString() << " case " << keys[k].second;
    }
}

TEST(KeywordMatcher, DuplicateAndEmptyKeywords)
{
    KeywordMatcher m;
    m.Add(QStringLiteral("Dr"), true);
    m.Add(QString(), false);
    m.Add(QStringLiteral("dr"), false);
    m.Add(QStringLiteral("Dr"), true);
    const auto found = m.FindAll(QStringLiteral("Dr Who and dr No"));
    EXPECT_EQ(found[0], (std::vector<qsizetype>{0}));
    EXPECT_TRUE(found[1].empty());
    EXPECT_EQ(found[2], (std::vector<qsizetype>{0, 11}));
    EXPECT_EQ(found[3], (std::vector<qsizetype>{0}));
}
