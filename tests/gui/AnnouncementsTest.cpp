#include "gui/Announcements.h"
#include "gui/Announcer.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(Announcements, TheEndOfASentenceIsFoundFromTheWordAndWhatFollows)
{
    struct Case {
        const char16_t *word, *after;
        bool ends;
    } cases[] = {
        {u"here.", u" T", true},
        {u"it!", u" A", true},
        {u"why?\u201D", u" s", true},   // a closing quote after the question mark
        {u"(see", u" b", false},
        {u"word", u"\n", true},         // a paragraph ends
        {u"word", u"\u2029", true},
        {u"last", u"", true},           // the end of the text
        {u"plain", u" w", false},
        {u"3.5", u" k", false},         // no full stop at the word's end
        {u"listed:", u" o", true},
        {u"and,", u" t", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Announcements::EndsSentence(QStringView(c.word), QStringView(c.after)), c.ends)
            << QString::fromUtf16(c.word).toStdString() << "|" << QString::fromUtf16(c.after).toStdString();
}

namespace {
struct Said {
    QWidget window;
    Announcer *out = new Announcer(&window);
    Announcements news{out};
    QSignalSpy spy{out, &Announcer::presented};
    Said() { window.show(); }
    QStringList texts() const
    {
        QStringList all;
        for (const QList<QVariant> &args : spy)
            all << args.at(0).toString();
        return all;
    }
    void settle() { QTest::qWait(Announcer::kQuietMs + 300); }
};
} // namespace

TEST(Announcements, NewsWaitsWhileTheVoiceSpeaksUntilTheSentenceEnds)
{
    Said s;
    s.news.SetVoiceSpeaking(true);
    s.news.Tell(QStringLiteral("Speed 5 of 10"));
    s.news.WordHeard(false);
    s.settle();
    EXPECT_TRUE(s.texts().isEmpty()) << s.texts().join(u'|').toStdString();
    EXPECT_EQ(s.news.Waiting(), QStringList{QStringLiteral("Speed 5 of 10")});

    // An error does not wait.
    s.news.Alert(QStringLiteral("The disk is full"));
    s.settle();
    EXPECT_EQ(s.texts().join(u'|').toStdString(), "The disk is full");

    s.news.WordHeard(true);
    s.settle();
    EXPECT_EQ(s.texts().value(1), QStringLiteral("Speed 5 of 10"));
    EXPECT_TRUE(s.news.Waiting().isEmpty());

    // Several pieces of news that waited are said together once the voice falls silent.
    s.news.Tell(QStringLiteral("Saved a.mp3"));
    s.news.Tell(QStringLiteral("Opened b"));
    s.news.SetVoiceSpeaking(false);
    s.settle();
    EXPECT_EQ(s.texts().value(2), QStringLiteral("Saved a.mp3. Opened b"));
}

TEST(Announcements, AReadingIsAnnouncedOnceUntilItEndsAndNothingWhenSwitchedOff)
{
    Said s;
    int article = 0, other = 0;
    // The voice waits for what is said ahead of it, and only then.
    EXPECT_EQ(s.news.ReadingStarted(&article, QStringLiteral("Reading One")),
              Announcements::SayingMs(QStringLiteral("Reading One")));
    EXPECT_GT(Announcements::SayingMs(QStringLiteral("Reading One")), 500);
    EXPECT_EQ(Announcements::SayingMs(QString(5000, u'x')), Announcements::kLongestLeadMs);
    s.news.SetVoiceSpeaking(true);
    QTest::qWait(100);
    EXPECT_EQ(s.texts().join(u'|').toStdString(), "Reading One"); // ahead of the voice, not after the quiet time
    EXPECT_EQ(s.news.ReadingStarted(&article, QStringLiteral("Reading One")), 0); // restarted at a new speed
    s.news.ReadingStarted(&other, QStringLiteral("Reading Two"));    // the next article of a run
    QTest::qWait(100);
    s.news.ReadingEnded(QStringLiteral("Stopped"));
    s.news.ReadingStarted(&other, QStringLiteral("Reading Two"));    // read again
    s.settle();
    EXPECT_EQ(s.texts().join(u'|').toStdString(), "Reading One|Reading Two|Stopped. Reading Two");

    s.news.SetEnabled(false);
    s.news.Tell(QStringLiteral("Paused"));
    s.news.Alert(QStringLiteral("An error"));
    s.news.ReadingEnded(QStringLiteral("Finished reading"));
    EXPECT_EQ(s.news.ReadingStarted(&article, QStringLiteral("Reading One")), 0);
    s.settle();
    EXPECT_EQ(s.texts().size(), 3);
}
