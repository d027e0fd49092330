// Files as articles without the window: what a file's article is called and spoken with,
// which texts the editor holds and which are spoken from their files, and how an article is
// written out.

#include "TestSupport.h"

#include "app/ArticleFiles.h"
#include "platform/os/OsServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace articlefiles;

TEST(ArticleFiles, TitlesVoiceTagsAndTheEditorsBudget)
{
    EXPECT_EQ(TitleOf(QStringLiteral("/docs/Evening news.txt")), QStringLiteral("Evening news"));
    EXPECT_EQ(TitleOf(QStringLiteral("/docs/v1.2 notes.pdf")), QStringLiteral("v1.2 notes"));
    EXPECT_EQ(TitleOf(QStringLiteral("/docs/README")), QStringLiteral("README"));

    const struct {
        QByteArray head;
        const char *voice;
    } tags[] = {
        {"<Voice>English (America)</Voice> and the text", "English (America)"},
        {"Text first <Voice> German </Voice>", "German"},
        {"<Voice>never closed", ""},
        {"<voice>lower case is not the element</voice>", ""},
        {QByteArray("\xFF\xFE<\0V\0o\0i\0c\0e\0>\0F\0r\0<\0/\0V\0o\0i\0c\0e\0>\0", 36), "Fr"},
    };
    for (const auto &t : tags)
        EXPECT_EQ(VoiceTag(t.head), QLatin1String(t.voice)) << t.head.toStdString();

    const struct {
        qint64 bytes, maxArticleSize;
        bool external;
    } sizes[] = {
        {1000, 0, false},          {kEditorBudget, 0, false}, {kEditorBudget + 1, 0, true},
        {999, 1000, false},        {1000, 1000, true},        {kEditorBudget + 1, -5, true},
        {kEditorBudget + 1, kEditorBudget * 2, true},
    };
    for (const auto &s : sizes)
        EXPECT_EQ(SpokenFromFile(s.bytes, s.maxArticleSize), s.external) << s.bytes << " " << s.maxArticleSize;
}

// Saved as UTF-8 without a mark or as marked UTF-16; an existing file is replaced whole; a
// target that cannot be written is reported.
TEST(ArticleFiles, SavingAnArticle)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("article.txt"));
    const QString text = QStringLiteral("Caf\u00e9 \u4e2d\u6587\nline two");
    ASSERT_EQ(SaveArticleText(file, text, true), QString());
    EXPECT_EQ(testsupport::readFile(file), text.toUtf8());
    ASSERT_EQ(SaveArticleText(file, QStringLiteral("Ab"), false), QString());
    EXPECT_EQ(testsupport::readFile(file), QByteArray("\xFF\xFE" "A\0b\0", 6));

    // Failures are reported, and nothing in the way is touched (the writing itself is atomic:
    // the old file stays whole until the new one is complete).
    const QString folderInTheWay = dir.filePath(QStringLiteral("taken.txt"));
    ASSERT_TRUE(QDir().mkpath(folderInTheWay + QStringLiteral("/inside")));
    EXPECT_NE(SaveArticleText(folderInTheWay, text, true), QString());
    EXPECT_TRUE(QFileInfo(folderInTheWay + QStringLiteral("/inside")).isDir());
    EXPECT_NE(SaveArticleText(file + QStringLiteral("/below a file.txt"), text, true), QString());
    EXPECT_EQ(testsupport::readFile(file), QByteArray("\xFF\xFE" "A\0b\0", 6));
}

// A text file is read into the article, a document converted first (its work file gone
// after); a missing or empty file says so by name; above the limit a text file is spoken from
// itself, a document from a conversion kept until the document changes.
TEST(ArticleFiles, OpeningFiles)
{
    QTemporaryDir dir, work;
    const QString txt = dir.filePath(QStringLiteral("story.txt"));
    testsupport::writeFile(txt, "<Voice>English (America)</Voice> Once upon a time.\r\nThe end.");
    OpenedFile o = Open(txt, 0, 0, work.path());
    EXPECT_EQ(o.error, QString());
    EXPECT_EQ(o.title, QStringLiteral("story"));
    EXPECT_EQ(o.voiceTag, QStringLiteral("English (America)"));
    EXPECT_EQ(o.text, QStringLiteral("<Voice>English (America)</Voice> Once upon a time.\nThe end."));
    EXPECT_TRUE(o.external.isEmpty());

    const QString html = dir.filePath(QStringLiteral("page.HTML"));
    testsupport::writeFile(html, "<html><body><p>A page of <b>news</b>.</p></body></html>");
    o = Open(html, 0, 0, work.path());
    EXPECT_EQ(o.error, QString());
    EXPECT_TRUE(o.text.contains(QStringLiteral("A page of news."))) << o.text.toStdString();
    EXPECT_TRUE(QDir(work.path()).isEmpty());

    // A type no reader knows is read as text; a folder is no file.
    const QString notes = dir.filePath(QStringLiteral("notes.md"));
    testsupport::writeFile(notes, "# Notes\nplain text");
    EXPECT_EQ(Open(notes, 0, 0, work.path()).text, QStringLiteral("# Notes\nplain text"));
    EXPECT_NE(Open(work.path(), 0, 0, work.path()).error, QString());

    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    testsupport::writeFile(empty, "");
    EXPECT_EQ(Open(empty, 0, 0, work.path()).error, empty + QStringLiteral(" is empty"));
    const QString gone = dir.filePath(QStringLiteral("gone.txt"));
    EXPECT_EQ(Open(gone, 0, 0, work.path()).error, QStringLiteral("Input File ") + gone + QStringLiteral(" does not exist"));

    o = Open(txt, 0, 10, work.path());
    EXPECT_EQ(o.error, QString());
    EXPECT_TRUE(o.text.isEmpty());
    EXPECT_EQ(o.external, txt);

    o = Open(html, 0, 10, work.path());
    ASSERT_FALSE(o.external.isEmpty());
    EXPECT_NE(o.external, html);
    EXPECT_TRUE(testsupport::readFile(o.external).contains("A page of news."));
    EXPECT_EQ(KeptConversion(html), o.external);
    EXPECT_EQ(Open(html, 0, 10, work.path()).external, o.external); // not converted again
    // A changed document is converted again.
    QThread::msleep(20);
    testsupport::writeFile(html, "<p>Changed news, and more of it.</p>");
    EXPECT_EQ(KeptConversion(html), QString());
    const OpenedFile again = Open(html, 0, 10, work.path());
    EXPECT_TRUE(testsupport::readFile(again.external).contains("Changed news"));
    EXPECT_FALSE(QFile::exists(o.external)) << "the outdated conversion is removed";
}
