// Finding and replacing text: the repeat-search walk, whole words, case by simple folding with
// offsets that never shift, ranges, Replace All equal to replacing one by one, and bookmarks.

#include "text/TextSearch.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace textsearch;

namespace {
// The offsets a Repeat Search forward visits: each search starts one after the last match.
QList<qsizetype> walk(const QString &text, const QString &pattern, const Options &o = {})
{
    QList<qsizetype> out;
    for (qsizetype at = Find(text, pattern, 0, o); at >= 0; at = Find(text, pattern, at + 1, o))
        out << at;
    return out;
}
} // namespace

TEST(TextSearch, FindsForwardBackwardWholeWordsAndInRanges)
{
    EXPECT_EQ(walk(QStringLiteral("aaaa"), QStringLiteral("a")), (QList<qsizetype>{0, 1, 2, 3}));
    EXPECT_EQ(walk(QStringLiteral("aaaa"), QStringLiteral("aa")), (QList<qsizetype>{0, 1, 2}));
    Options words;
    words.wholeWords = true;
    const struct {
        const char *text;
        qsizetype found;
    } cats[] = {{"cats", -1}, {"cat7", -1}, {"cat.", 0}, {"a cat", 2}, {"bobcat cat", 7}, {"ücat", 1}};
    for (const auto &c : cats)
        EXPECT_EQ(Find(QString::fromUtf8(c.text), QStringLiteral("cat"), 0, words), c.found) << c.text;

    Options back;
    back.backward = true;
    const QString text = QStringLiteral("one two one two");
    EXPECT_EQ(Find(text, QStringLiteral("one"), text.size(), back), 8);
    EXPECT_EQ(Find(text, QStringLiteral("one"), 10, back), 0); // "one" at 8 ends after 10
    EXPECT_EQ(Find(text, QStringLiteral("one"), 2, back), -1);
    EXPECT_EQ(Find(text, QStringLiteral("two"), 0, {}, Range{5, 6}), -1); // 4 is before, 12 after
    EXPECT_EQ(Find(text, QStringLiteral("one"), 0, {}, Range{5, 6}), 8);
    // The range ends before its end offset: a match starting there is outside, either way.
    EXPECT_EQ(Find(text, QStringLiteral("one"), 0, {}, Range{4, 4}), -1);
    EXPECT_EQ(Find(text, QStringLiteral("one"), text.size(), back, Range{4, 4}), -1);
    EXPECT_TRUE(ReplaceAllMatches(text, QStringLiteral("one"), QStringLiteral("1"), 0, {}, Range{4, 4}).isEmpty());
    EXPECT_EQ(Find(text, QStringLiteral(""), 0, {}), -1);
}

// Without regard to case the text is compared by simple case folding: «ß» is not «ss», «İ» is
// not «i», and a found range covers exactly the matching characters.
TEST(TextSearch, CaseFoldingNeverShiftsOffsets)
{
    const QString text = QStringLiteral("Die STRASSE und die Straße; İstanbul, e\u0301clair, ÉCLAIR, ǅ, 𐐀x.");
    const struct {
        QString pattern;
        bool caseSensitive;
        QString where; // the text's own spelling of the occurrence found first; empty: none
    } cases[] = {
        {QStringLiteral("strasse"), false, QStringLiteral("STRASSE")},      {QStringLiteral("STRASSE"), true, QStringLiteral("STRASSE")},
        {QStringLiteral("straße"), false, QStringLiteral("Straße")},        {QStringLiteral("STRAßE"), false, QStringLiteral("Straße")},
        {QStringLiteral("istanbul"), false, QString()},                    {QStringLiteral("İSTANBUL"), false, QStringLiteral("İstanbul")},
        {QStringLiteral("E\u0301CLAIR"), false, QStringLiteral("e\u0301clair")}, {QStringLiteral("éclair"), false, QStringLiteral("ÉCLAIR")},
        {QStringLiteral("ǆ"), false, QStringLiteral("ǅ")},                 {QStringLiteral("𐐨X"), false, QStringLiteral("𐐀x")},
        {QStringLiteral("𐐨X"), true, QString()},
    };
    for (const auto &c : cases) {
        Options o;
        o.caseSensitive = c.caseSensitive;
        const qsizetype at = Find(text, c.pattern, 0, o);
        EXPECT_EQ(at, c.where.isEmpty() ? -1 : text.indexOf(c.where)) << c.pattern.toStdString();
        if (at >= 0)
            EXPECT_EQ(text.mid(at, c.pattern.size()).compare(c.pattern, Qt::CaseInsensitive), 0) << c.pattern.toStdString();
    }
}

TEST(TextSearch, ReplaceAllEqualsReplacingOneByOne)
{
    int count = 0;
    Options o;
    EXPECT_EQ(ReplaceAll(QStringLiteral("banana"), QStringLiteral("a"), QStringLiteral("A"), o, &count), QStringLiteral("bAnAnA"));
    EXPECT_EQ(count, 3);

    QRandomGenerator random(2026);
    const QString alphabet = QStringLiteral("aAb .ßİ");
    auto pick = [&](int min, int max) {
        QString s;
        for (int n = int(random.bounded(min, max + 1)); n > 0; --n)
            s += alphabet[int(random.bounded(alphabet.size()))];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString text = pick(0, 40), pattern = pick(1, 3), replacement = pick(0, 3);
        Options opts;
        opts.caseSensitive = random.bounded(2) == 1;
        opts.wholeWords = random.bounded(2) == 1;
        QString stepwise = text;
        int steps = 0;
        for (qsizetype at = 0; (at = Find(stepwise, pattern, at, opts)) >= 0; at += replacement.size(), ++steps)
            stepwise.replace(at, pattern.size(), replacement);
        int all = 0;
        ASSERT_EQ(ReplaceAll(text, pattern, replacement, opts, &all), stepwise)
            << "text «" << text.toStdString() << "» pattern «" << pattern.toStdString() << "» by «" << replacement.toStdString()
            << "» case " << opts.caseSensitive << " words " << opts.wholeWords;
        ASSERT_EQ(all, steps);

        // Backward from a place in the text: replaced one by one, each search going on before
        // the last replacement.
        const qsizetype from = random.bounded(int(text.size()) + 1);
        opts.backward = true;
        QString backwardSteps = text;
        for (qsizetype at = from; (at = Find(backwardSteps, pattern, at, opts)) >= 0;)
            backwardSteps.replace(at, pattern.size(), replacement);
        QString collected = text;
        const QList<qsizetype> matches = ReplaceAllMatches(text, pattern, replacement, from, opts);
        for (qsizetype k = matches.size() - 1; k >= 0; --k)
            collected.replace(matches[k], pattern.size(), replacement);
        ASSERT_EQ(collected, backwardSteps) << "backward from " << from << " in «" << text.toStdString() << "» pattern «"
                                            << pattern.toStdString() << "» by «" << replacement.toStdString() << "» words "
                                            << opts.wholeWords;
    }
}

TEST(TextSearch, Bookmarks)
{
    const QString text = QStringLiteral("{{Bookmark=Intro}} text {{bookmark=Chapter 2}} more {{Bookmark=}} {{Bookmark=章节}}\n"
                                        "{{Bookmark=Intro}}");
    EXPECT_EQ(Bookmarks(text), (QStringList{QStringLiteral("Intro"), QStringLiteral("Chapter 2"), QStringLiteral("章节"),
                                            QStringLiteral("Intro")}));
    EXPECT_EQ(BookmarkTag(QStringLiteral("Intro")), QStringLiteral("{{Bookmark=Intro}}"));
    EXPECT_TRUE(Bookmarks(QStringLiteral("{{Bookmark=Split\u2029Name}} {{Bookmark=A\nB}}")).isEmpty());
    EXPECT_EQ(FindBookmark(text, QStringLiteral("Chapter 2")),
              (std::pair<qsizetype, qsizetype>{text.indexOf(QStringLiteral("{{bookmark=Chapter 2}}")), 22}));
    EXPECT_EQ(FindBookmark(text, QStringLiteral("Missing")).first, -1);
    const struct {
        const char *name, *problem;
    } names[] = {{"Chapter 2", ""},
                 {"章节", ""},
                 {"Chapter-2", "Bookmark strings may only contain alpha-numeric characters"},
                 {"  ", "Bookmark cannot be blank"},
                 {"intro", "Bookmark is already in use for current article"}};
    for (const auto &n : names)
        EXPECT_EQ(BookmarkNameProblem(QString::fromUtf8(n.name), {QStringLiteral("Intro")}), QString::fromUtf8(n.problem)) << n.name;
}
