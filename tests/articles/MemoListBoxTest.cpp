#include "TestSupport.h"

#include "articles/ArticleListFile.h"
#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
QStringList texts(const TMemoListBox &l)
{
    QStringList out;
    for (const TMemoEntry *e : l.Entries())
        out << e->Text();
    return out;
}
} // namespace

TEST(MemoListBox, AddingReusesBlankArticlesAndSingleModeReplaces)
{
    TMemoListBox_2 list;
    list.resize(400, 300);
    list.MultiArticle = true;
    list.Add(QString(), QStringLiteral("V1"));
    list.Add(QStringLiteral("First text"), QStringLiteral("V2"));
    EXPECT_EQ(texts(list), QStringList{QStringLiteral("First text")}); // the blank one took it
    list.Add(QStringLiteral("Second text"), QStringLiteral("V2"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.CurrentEntry, list.Entry(1));
    EXPECT_EQ(list.Entry(1)->Title, QStringLiteral("Second text"));

    TMemoListBox_2 single;
    single.MultiArticle = false;
    single.Add(QStringLiteral("One"), QStringLiteral("V"));
    single.Add(QStringLiteral("Two"), QStringLiteral("V"));
    EXPECT_EQ(texts(single), QStringList{QStringLiteral("Two")});
}

// A distributor's article limit: the list takes exactly that many articles, and no more.
TEST(MemoListBox, TheArticleLimitAllowsExactlyItsNumber)
{
    UtilsClass::GetDataFolder();
    testsupport::writeFile(UtilsClass::ResellerFileName(), "<MaxArticleCount>3</MaxArticleCount>");
    TPreferences prefs; // the instance the list asks for its switches
    prefs.Load();
    ASSERT_EQ(prefs.Switches.MaxArticleCount, 3);
    TMemoListBox_2 list;
    list.resize(400, 300);
    list.MultiArticle = true;
    for (const char *t : {"one", "two", "three"})
        EXPECT_NO_THROW(list.Add(QLatin1String(t), QStringLiteral("V"))) << t;
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.Add(QStringLiteral("four"), QStringLiteral("V")), EMemoListMaxCountExceeded);
    EXPECT_EQ(texts(list), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    QFile::remove(UtilsClass::ResellerFileName());
}

TEST(MemoListBox, DeletingShowsTheNeighbourAndRespectsLocks)
{
    TMemoListBox_2 list;
    list.resize(400, 300);
    list.MultiArticle = true;
    for (const char *t : {"a", "b", "c"})
        list.Add(QLatin1String(t), QStringLiteral("V"));
    // Deleting the last of three shows the new last one.
    list.ScrollToTop(3);
    list.DeleteEntry(list.Entry(2), true);
    EXPECT_EQ(list.Position(), 1);
    EXPECT_EQ(list.CurrentEntry->Text(), QStringLiteral("b"));
    EXPECT_EQ(list.LastTitle, QStringLiteral("c"));
    // Deleting the first shows the new first one.
    list.Add(QStringLiteral("c"), QStringLiteral("V"));
    list.ScrollToTop(1);
    list.DeleteEntry(list.Entry(0), true);
    EXPECT_EQ(list.Position(), 0);
    EXPECT_EQ(list.CurrentEntry->Text(), QStringLiteral("b"));

    list.Entry(0)->Locked = true;
    try {
        list.DeleteEntry(list.Entry(0), true);
        ADD_FAILURE() << "a locked article was deleted";
    } catch (const EMemoEntryLocked &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Memo Entry Locked"));
    }
    EXPECT_THROW(list.DeleteAll(true), EMemoEntryLocked);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.IsLocked()); // released after the failure
    list.Lock();
    EXPECT_THROW(list.Lock(), EMemoListLocked);
    EXPECT_THROW(list.Add(QStringLiteral("x"), QStringLiteral("V")), EMemoListLocked);
    list.Unlock();
    list.UnlockAllEntries();

    // Blank articles go from the end only.
    list.Add(QStringLiteral("d"), QStringLiteral("V"));
    list.Entry(0)->SetText(QString());
    list.Entry(2)->SetText(QStringLiteral("  "));
    list.DeleteBlankEntries(true);
    EXPECT_EQ(texts(list), (QStringList{QString(), QStringLiteral("c")}));
    list.ReverseOrder = true;
    EXPECT_EQ(list.NextEntry(list.Entry(1), TMemoListBox::DirDefault), list.Entry(0));
    EXPECT_EQ(list.NextEntry(list.Entry(1), TMemoListBox::DirNext), nullptr);
}

TEST(MemoListBox, ExportImportAndADamagedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Articles.lst"));
    {
        TMemoListBox_2 list;
        list.MultiArticle = true;
        list.Add(QStringLiteral("Alpha text\nsecond line"), QStringLiteral("English (America)"));
        list.Add(QStringLiteral("Beta"), QStringLiteral("English (Scotland)"))->Title = QStringLiteral("My title");
        ASSERT_TRUE(list.ExportList(path));
    }
    TMemoListBox_2 back;
    back.MultiArticle = true;
    QComboBox drop;
    back.DropDown = &drop;
    EXPECT_TRUE(back.Import(path).isEmpty());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Entry(0)->Text(), QStringLiteral("Alpha text\nsecond line"));
    EXPECT_EQ(back.Entry(1)->Title, QStringLiteral("My title"));
    EXPECT_EQ(back.Entry(1)->VoiceName, QStringLiteral("English (Scotland)"));
    EXPECT_EQ(drop.count(), 2);
    EXPECT_FALSE(back.Entry(0)->Editor()->CanUndo());

    // The second start line damaged: the first article is read, the error
    // is reported and the damaged file is kept for the user.
    QByteArray bytes = testsupport::readFile(path);
    const QByteArray start = QStringLiteral("Start of Article").toUtf8();
    QByteArray utf16Start;
    for (char c : start)
        utf16Start += QByteArray(1, c) + QByteArray(1, '\0');
    const qsizetype second = bytes.indexOf(utf16Start, bytes.indexOf(utf16Start) + 1);
    ASSERT_GT(second, 0);
    bytes[second] = 'X';
    testsupport::writeFile(path, bytes);
    TMemoListBox_2 partial;
    partial.MultiArticle = true;
    EXPECT_EQ(partial.Import(path), QStringLiteral("Start of article tag not found"));
    EXPECT_EQ(partial.Count(), 1);
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("Articles.lst.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(testsupport::readFile(dir.filePath(aside[0])), bytes);

    // A file that is no list at all is kept aside the same way, not overwritten by the next save.
    QDir(dir.path()).remove(aside[0]);
    const QByteArray foreign = QByteArray("Notes kept in the wrong file.\r\n").repeated(50);
    testsupport::writeFile(path, foreign);
    TMemoListBox_2 none;
    none.MultiArticle = true;
    EXPECT_EQ(none.Import(path), QStringLiteral("No article found"));
    EXPECT_EQ(none.Count(), 0);
    none.Add(QString(), QString());
    ASSERT_TRUE(none.ExportList(path));
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("Articles.lst.unreadable-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(testsupport::readFile(dir.filePath(kept[0])), foreign);
}

TEST(MemoListBox, TypingIsSavedShortlyAfterwards)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Articles.lst"));
    TMemoListBox_2 list;
    list.MultiArticle = true;
    list.resize(400, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.SetAutoSavePath(path, 100);
    list.Add(QStringLiteral("Draft"), QStringLiteral("V"));
    list.CurrentEntry->Editor()->setFocus();
    list.CurrentEntry->CaretToEnd();
    QTest::keyClicks(list.CurrentEntry->Editor(), QStringLiteral(" and more"));
    EXPECT_TRUE(list.ExportPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path) && !list.ExportPending(); }, 5000));
    const ArticleListFile::ReadResult r = ArticleListFile::Read(path);
    ASSERT_EQ(r.articles.size(), 1);
    EXPECT_EQ(r.articles[0].text, QStringLiteral("Draft and more"));

    // Typing that never pauses is still saved within the delay.
    QFile::remove(path);
    QElapsedTimer typing;
    typing.start();
    while (!QFile::exists(path) && typing.elapsed() < 2000) {
        QTest::keyClicks(list.CurrentEntry->Editor(), QStringLiteral("x"));
        QTest::qWait(20);
    }
    // (Before, every key put the save off again, and it never came while the keys went on.)
    EXPECT_TRUE(QFile::exists(path));
}

TEST(MemoListBox, AFullDiskKeepsTheSavedListAndSavingGoesOnLater)
{
    QTemporaryDir dir;
    const QString disk = dir.filePath(QStringLiteral("disk"));
    if (!testsupport::mountSmallDisk(disk, "64k"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    const QString path = disk + QStringLiteral("/Articles.lst");
    TMemoListBox_2 list;
    list.MultiArticle = true;
    QStringList told;
    list.OnSaveFailed = [&](const QString &reason) { told << reason; };
    list.Add(QStringLiteral("The saved article."), QStringLiteral("V"));
    ASSERT_TRUE(list.ExportList(path));
    const QByteArray saved = testsupport::readFile(path);
    // Fill the disk, then save more than fits: twice, told once.
    const QString filler = disk + QStringLiteral("/filler");
    {
        QFile f(filler);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
    }
    list.Add(QString(3000, u'w'), QStringLiteral("V"));
    EXPECT_FALSE(list.ExportList(path));
    EXPECT_FALSE(list.ExportList(path));
    EXPECT_EQ(testsupport::readFile(path), saved);
    EXPECT_EQ(told.size(), 1);
    EXPECT_FALSE(told.value(0).isEmpty());
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden).size(), 2); // no half-written work file
    // Room again: saved, and told so.
    QFile::remove(filler);
    EXPECT_TRUE(list.ExportList(path));
    EXPECT_EQ(ArticleListFile::Read(path).articles.size(), 2);
    EXPECT_EQ(told, (QStringList{told.value(0), QString()}));
    testsupport::unmountSmallDisk(disk);
}
