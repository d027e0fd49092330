#include "TestSupport.h"

#include "articles/ArticleListFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ArticleListFile;

namespace {
QByteArray utf16(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}
} // namespace

TEST(ArticleListFile, WritesTheStoredLayoutAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Articles.lst"));
    const QList<StoredArticle> articles = {
        {QStringLiteral("Caf\u00e9 | notes"), QStringLiteral("English (America)"), 2, QStringLiteral("First line\nZweite \u00fc \U0001F600")},
        {QStringLiteral("Empty"), QStringLiteral("English (Scotland)"), 1, QString()},
        {QStringLiteral("Tags"), QStringLiteral("V"), 3, QStringLiteral("{{Pause=1}}\n\nlast")},
    };
    QString error;
    ASSERT_TRUE(Write(path, articles, &error)) << error.toStdString();
    const QByteArray bytes = testsupport::readFile(path);
    // UTF-16LE without a mark; the property line carries the length in code units.
    const QString expectedStart = QStringLiteral("<version>1</version>\r\n||||||Lectavox MP3 Start of Article||||||\r\n"
                                                 "Caf\u00e9   notes|English (America)|2|%1\r\nFirst line\n")
                                      .arg(articles[0].text.size());
    EXPECT_TRUE(bytes.startsWith(utf16(expectedStart)));
    EXPECT_TRUE(bytes.endsWith(utf16(QStringLiteral("last\r\n||||||Lectavox MP3 End of Article||||||\r\n"))));

    const ReadResult r = Read(path);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_TRUE(r.currentFormat);
    ASSERT_EQ(r.articles.size(), 3);
    EXPECT_EQ(r.articles[0].title, QStringLiteral("Caf\u00e9   notes"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.articles[i].voice, articles[i].voice);
        EXPECT_EQ(r.articles[i].text, articles[i].text);
        EXPECT_EQ(r.articles[i].lineCount, articles[i].lineCount);
    }
}

TEST(ArticleListFile, DamagedFilesKeepWhatWasReadBeforeTheDamage)
{
    const QList<StoredArticle> two = {{QStringLiteral("One"), QStringLiteral("V"), 1, QStringLiteral("alpha")},
                                      {QStringLiteral("Two"), QStringLiteral("V"), 1, QStringLiteral("beta")}};
    QByteArray good = Serialize(two);

    // A damaged second start line.
    QByteArray damaged = good;
    const QByteArray secondStart = utf16(QStringLiteral("\r\n||||||Lectavox MP3 Start"));
    const qsizetype at = damaged.indexOf(secondStart, 60);
    ASSERT_GT(at, 0);
    damaged[at + 10] = 'X';
    ReadResult r = Parse(damaged);
    EXPECT_EQ(r.error, QStringLiteral("Start of article tag not found"));
    ASSERT_EQ(r.articles.size(), 1);
    EXPECT_EQ(r.articles[0].text, QStringLiteral("alpha"));

    // A length that reaches past the end keeps the text that is there.
    QByteArray cut = utf16(QStringLiteral("<version>1</version>\r\n||||||Lectavox MP3 Start of Article||||||\r\n"
                                          "T|V|1|99999\r\nshort text"));
    r = Parse(cut);
    ASSERT_EQ(r.articles.size(), 1);
    EXPECT_EQ(r.articles[0].text, QStringLiteral("short text"));
    EXPECT_EQ(r.error, QStringLiteral("End of article tag not found"));

    // Fewer than 18 bytes: nothing to import, and no error.
    r = Parse(QByteArray("<ver"));
    EXPECT_TRUE(r.empty);
    EXPECT_TRUE(r.articles.isEmpty());
    EXPECT_TRUE(r.error.isEmpty());
}

// A length field that is negative or not a number: the file is reported as damaged (and so
// kept aside), the article's text runs to its end line, and the articles after it are read.
TEST(ArticleListFile, ABadLengthIsReportedAndTheArticlesAfterItAreRead)
{
    const QList<StoredArticle> three = {{QStringLiteral("One"), QStringLiteral("V"), 1, QStringLiteral("alpha")},
                                        {QStringLiteral("Two"), QStringLiteral("V"), 1, QStringLiteral("beta\ngamma")},
                                        {QStringLiteral("Three"), QStringLiteral("V"), 1, QStringLiteral("delta")}};
    for (const char *bad : {"-5", "-1", "ten", ""}) {
        SCOPED_TRACE(bad);
        QByteArray bytes = Serialize(three);
        const QByteArray field = utf16(QStringLiteral("Two|V|1|10\r\n"));
        const qsizetype at = bytes.indexOf(field);
        ASSERT_GT(at, 0);
        bytes.replace(at, field.size(), utf16(QStringLiteral("Two|V|1|%1\r\n").arg(QLatin1String(bad))));
        const ReadResult r = Parse(bytes);
        EXPECT_EQ(r.error, QStringLiteral("Article properties not readable"));
        ASSERT_EQ(r.articles.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.articles[i].title, three[i].title);
            EXPECT_EQ(r.articles[i].text, three[i].text);
        }
    }
}

TEST(ArticleListFile, ReadsTheOlderEightBitFormat)
{
    const QByteArray older = "||||||Lectavox MP3 Start of Article||||||\r\n"
                             "Caf\xe9 news|English (America)|3\r\n"
                             "First line\r\n"
                             "Second line\r\n"
                             "   \r\n"
                             "\r\n"
                             "||||||Lectavox MP3 End of Article||||||\r\n"
                             "||||||Lectavox MP3 Start of Article||||||\r\n"
                             "Second|Voice 2|1\r\n"
                             "Text\r\n"
                             "||||||Lectavox MP3 End of Article||||||\r\n"
                             "stray line ends the import\r\n";
    const ReadResult r = Parse(older);
    EXPECT_FALSE(r.currentFormat);
    ASSERT_EQ(r.articles.size(), 2);
    EXPECT_EQ(r.articles[0].title, QStringLiteral("Caf\u00e9 news")); // Windows-1252
    EXPECT_EQ(r.articles[0].voice, QStringLiteral("English (America)"));
    EXPECT_EQ(r.articles[0].text, QStringLiteral("First line\nSecond line")); // trailing blank lines gone
    EXPECT_EQ(r.articles[1].voice, QStringLiteral("Voice 2"));
    EXPECT_EQ(r.articles[1].text, QStringLiteral("Text"));
}

TEST(ArticleListFile, AFileWithoutArticlesIsAnErrorUnlessItIsAnEmptyList)
{
    const QByteArray current = Serialize({{QStringLiteral("T"), QStringLiteral("V"), 1, QStringLiteral("kept text")}});
    const QByteArray older = "||||||Lectavox MP3 Start of Article||||||\r\nT|V|1\r\nkept text\r\n"
                             "||||||Lectavox MP3 End of Article||||||\r\n";
    const struct {
        const char *what;
        QByteArray bytes;
        int articles;
        const char *error;
    } cases[] = {
        {"current format with a UTF-16 mark", QByteArray("\xFF\xFE") + current, 1, ""},
        {"older format with a UTF-8 mark", QByteArray("\xEF\xBB\xBF") + older, 1, ""},
        {"older format after blank lines", "\r\n  \r\n" + older, 1, ""},
        {"a foreign text", "Dear diary, today I wrote a long letter.\r\n", 0, "No article found"},
        {"a foreign binary", QByteArray(1522, '\x07'), 0, "No article found"},
        {"a list of no articles", Serialize({}), 0, ""},
    };
    for (const auto &c : cases) {
        const ReadResult r = Parse(c.bytes);
        EXPECT_EQ(r.articles.size(), c.articles) << c.what;
        EXPECT_EQ(r.error, QLatin1String(c.error)) << c.what;
        if (c.articles)
            EXPECT_EQ(r.articles[0].text, QStringLiteral("kept text")) << c.what;
    }
}

TEST(ArticleListFile, OddTitlesAndLineEndsComeBackAsStored)
{
    // Fixtures: a URL-like title with "%2" (read whole before, unreadable after a save), a
    // voice name with "%3" (replaced by a number on saving), a list whose line ends an
    // editor turned into CR LF (one article, cut, before).
    const struct {
        const char *file;
        QStringList titles, voices, texts;
    } cases[] = {
        {"articles-title-percent2-minimal.txt",
         {QStringLiteral("https%3A%2F%2Fexample.com"), QStringLiteral("Second")},
         {QStringLiteral("v"), QStringLiteral("v")},
         {QStringLiteral("first article"), QStringLiteral("second article")}},
        // An older list whose property line has no number: all of it is the title.
        {"articles-title-percent3.txt", {QStringLiteral("Title Voica%3")}, {QString()}, {}},
        {"articles-crlf-converted.txt",
         {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")},
         {QStringLiteral("v"), QStringLiteral("v"), QStringLiteral("v")},
         {QStringLiteral("first\nsecond\nthird"), QStringLiteral("two\nlines"), QStringLiteral("single")}},
    };
    for (const auto &c : cases) {
        const ReadResult first = Read(testsupport::fixture(c.file));
        const ReadResult again = Parse(Serialize(first.articles));
        for (const ReadResult *r : std::initializer_list<const ReadResult *>{&first, &again}) {
            QStringList titles, voices, texts;
            for (const StoredArticle &a : r->articles) {
                titles << QString(a.title).replace(u'|', u' '); // "|" cannot stand in a stored title
                voices << a.voice;
                texts << a.text;
            }
            EXPECT_EQ(titles, c.titles) << c.file;
            EXPECT_EQ(voices, c.voices) << c.file;
            if (!c.texts.isEmpty())
                EXPECT_EQ(texts, c.texts) << c.file;
        }
        EXPECT_TRUE(again.error.isEmpty()) << c.file << " " << again.error.toStdString();
    }
    // Every "%" form and "|" in titles and voice names, written and read back.
    QList<StoredArticle> odd;
    for (const char *t : {"%1", "%2 %3", "%9%8", "%%", "a%2Fb", "100% sure", "%L1"})
        odd.append({QLatin1String(t), QLatin1String(t), 1, QStringLiteral("text ") + QLatin1String(t)});
    odd.append({QStringLiteral("a|b"), QStringLiteral("v|w"), 1, QStringLiteral("bars")});
    const ReadResult back = Parse(Serialize(odd));
    EXPECT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    ASSERT_EQ(back.articles.size(), odd.size());
    for (qsizetype i = 0; i + 1 < odd.size(); ++i) {
        EXPECT_EQ(back.articles[i].title, odd[i].title);
        EXPECT_EQ(back.articles[i].voice, odd[i].voice);
        EXPECT_EQ(back.articles[i].text, odd[i].text);
    }
    EXPECT_EQ(back.articles.last().title, QStringLiteral("a b")); // "|" cannot stand in the property line
}

TEST(ArticleListFile, AnUnreadableFileIsKeptAside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Articles.lst"));
    testsupport::writeFile(path, "garbage that is not a list");
    const QString aside = KeepAside(path);
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(testsupport::readFile(aside), QByteArray("garbage that is not a list"));
}

TEST(ArticleListFile, ExternalFileMarker)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("book.pdf"));
    testsupport::writeFile(doc, "%PDF");
    struct Case {
        QString text, path;
    } cases[] = {
        {QStringLiteral("~~FILE~~ ") + doc + QStringLiteral("\nrest of text"), doc},
        {QStringLiteral("~~FILE~~\n") + doc, doc},                          // trimmed before the cut
        {QStringLiteral("~~FILE~~ book.pdf"), QString()},                   // relative
        {QStringLiteral("~~FILE~~ ") + dir.path(), QString()},              // a folder
        {QStringLiteral("~~FILE~~ ") + doc + QStringLiteral(".missing"), QString()},
        {QStringLiteral(" ~~FILE~~ ") + doc, QString()},                    // marker not first
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExternalFilePath(c.text), c.path) << c.text.toStdString();
}
