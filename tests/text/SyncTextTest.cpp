#include "text/SyncText.h"

#include <gtest/gtest.h>

using synctext::Cue;
using synctext::WordTime;

namespace {

// The words of `text` that an engine reported, at the given times (a word by its first
// characters, in order).
QList<WordTime> heard(const QString &text, const QList<std::pair<const char *, double>> &words)
{
    QList<WordTime> out;
    qsizetype from = 0;
    for (const auto &[word, seconds] : words) {
        const qsizetype at = text.indexOf(QLatin1String(word), from);
        EXPECT_GE(at, 0) << word;
        out << WordTime{int(at), int(qstrlen(word)), seconds};
        from = at + 1;
    }
    return out;
}

} // namespace

TEST(SyncText, SentencesBecomeCuesThatMeetEachOther)
{
    // Sentence ends: punctuation before a blank (after closing quotes), and blank lines.
    const QString text = QStringLiteral("It was 3.5 km. \"Far,\" she said! Why?\n\nA heading\n\nThe end");
    const QList<WordTime> words = heard(text, {{"It", 0.1}, {"was", 0.3}, {"3.5", 0.5}, {"km", 0.9}, {"Far", 1.5}, {"she", 1.9},
                                               {"said", 2.1}, {"Why", 2.8}, {"A", 3.5}, {"heading", 3.7}, {"The", 4.5}, {"end", 4.8}});
    // A word told twice, and one outside the text.
    QList<WordTime> withStray = words;
    withStray << WordTime{words.last().position, 3, 4.9} << WordTime{int(text.size()) + 5, 3, 6.0};
    const QList<Cue> cues = synctext::Cues(text, withStray, 5.5);
    ASSERT_EQ(cues.size(), 5);
    const struct {
        double start, end;
        const char *sentence;
    } expected[] = {{0.1, 1.5, "It was 3.5 km. "}, {1.5, 2.8, "\"Far,\" she said! "}, {2.8, 3.5, "Why?\n\n"},
                    {3.5, 4.5, "A heading\n\n"}, {4.5, 5.5, "The end"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(cues[i].start, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(cues[i].end, expected[i].end) << i;
        EXPECT_EQ(text.mid(cues[i].from, cues[i].to - cues[i].from), QString::fromUtf8(expected[i].sentence)) << i;
    }
    EXPECT_EQ(cues[4].words.size(), 2) << "the word told twice is one word";
}

TEST(SyncText, TheThreeFormats)
{
    const QString text = QStringLiteral("Fish & <chips> taste good. Of the sea\n");
    // The engine left out "the" and told "taste" late.
    const QList<Cue> cues = synctext::Cues(text, heard(text, {{"Fish", 0.0}, {"&", 0.4}, {"<chips>", 0.6}, {"taste", 1.25},
                                                              {"good", 1.5}, {"Of", 2.0}, {"sea", 2.6}}),
                                           3.0);
    ASSERT_EQ(cues.size(), 2);
    EXPECT_EQ(synctext::Render(synctext::SubRip, text, cues, QStringLiteral("t")),
              QStringLiteral("1\n00:00:00,000 --> 00:00:02,000\nFish & <chips> taste good.\n\n"
                             "2\n00:00:02,000 --> 00:00:03,000\nOf the sea\n\n"));
    // Markup characters escaped; a time before each word inside the cue.
    EXPECT_EQ(synctext::Render(synctext::WebVtt, text, cues, QStringLiteral("t")),
              QStringLiteral("WEBVTT\n\n1\n00:00:00.000 --> 00:00:02.000\n"
                             "Fish <00:00:00.400>&amp; <00:00:00.600>&lt;chips&gt; <00:00:01.250>taste <00:00:01.500>good.\n\n"
                             "2\n00:00:02.000 --> 00:00:03.000\nOf <00:00:02.257>the <00:00:02.600>sea\n\n"));
    // Every word has its time: "the" lies between "Of" and "sea" by its place (3 of 7 characters).
    EXPECT_EQ(synctext::Render(synctext::Lrc, text, cues, QStringLiteral("Fish [and] chips")),
              QStringLiteral("[ti:Fish and chips]\n[re:Lectavox]\n"
                             "[00:00.00]<00:00.00>Fish <00:00.40>& <00:00.60><chips> <00:01.25>taste <00:01.50>good.\n"
                             "[00:02.00]<00:02.00>Of <00:02.26>the <00:02.60>sea\n"));
}

TEST(SyncText, TimesNeverGoBackAndStampsStayInsideTheirCue)
{
    const QString text = QStringLiteral("One two three. Four five.");
    // An engine that reports a time earlier than the one before it.
    const QList<Cue> cues =
        synctext::Cues(text, heard(text, {{"One", 1.0}, {"two", 0.5}, {"three", 1.4}, {"Four", 2.0}, {"five", 2.0}}), 2.5);
    ASSERT_EQ(cues.size(), 2);
    EXPECT_DOUBLE_EQ(cues[0].words[1].seconds, 1.0);
    // "two" at the cue's start and "five" at the one before get no stamp of their own.
    EXPECT_EQ(synctext::Render(synctext::WebVtt, text, cues, QString()),
              QStringLiteral("WEBVTT\n\n1\n00:00:01.000 --> 00:00:02.000\nOne two <00:00:01.400>three.\n\n"
                             "2\n00:00:02.000 --> 00:00:02.500\nFour five.\n\n"));
    EXPECT_TRUE(synctext::Cues(text, {}, 2.5).isEmpty());
}

TEST(SyncText, NamesAndFilesBesideTheAudio)
{
    EXPECT_EQ(synctext::FromName(QStringLiteral("VTT")), synctext::WebVtt);
    EXPECT_EQ(synctext::FromName(QStringLiteral("ass")), -1);
    EXPECT_EQ(synctext::PathBeside(QStringLiteral("/a/b/Talk.one.opus"), synctext::Lrc), QStringLiteral("/a/b/Talk.one.lrc"));
    // Texts spoken one after the other into one file: positions count in each text.
    synctext::Recorder r;
    r.BeginText(QStringLiteral("First"), 0);
    r.AppendText(QStringLiteral("Hello."));
    r.AddWord(0, 5, 0.2);
    r.BeginText(QStringLiteral("Second"), 1.5);
    r.AppendText(QStringLiteral("Bye."));
    r.AddWord(0, 3, 1.7);
    EXPECT_EQ(r.Text(), QStringLiteral("Hello.\n\nBye."));
    ASSERT_EQ(r.Words().size(), 2);
    EXPECT_EQ(r.Words()[1].position, 8);
    ASSERT_EQ(r.Chapters().size(), 2);
    EXPECT_EQ(r.Chapters()[1].title, QStringLiteral("Second"));
    EXPECT_DOUBLE_EQ(r.Chapters()[1].seconds, 1.5);
}
