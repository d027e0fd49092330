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

#include <algorithm>

#include <gtest/gtest.h>

namespace {
// A multi-article list on screen.
bool shown(TMemoListBox_2 &list)
{
    list.MultiArticle = true;
    list.resize(400, 300);
    list.show();
    return QTest::qWaitForWindowExposed(&list);
}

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
    ASSERT_TRUE(shown(list));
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

namespace {
// A list of `n` articles with varied titles, voices and texts (non-ASCII, blank lines, "|").
QList<ArticleListFile::StoredArticle> generated(int n, int length)
{
    QList<ArticleListFile::StoredArticle> out;
    for (int i = 0; i < n; ++i) {
        QString text = QStringLiteral("Article %1: Grüße, naïve café | ").arg(i);
        text += QStringLiteral("line\n\nafter a blank line ").repeated(qMax(1, length / 30)) + QStringLiteral("End.");
        out.append({QStringLiteral("Title %1 — ü").arg(i), QStringLiteral("Voice %1").arg(i % 7), int(text.count(u'\n')) + 1, text});
    }
    return out;
}

int editors(const TMemoListBox &l)
{
    return int(std::count_if(l.Entries().cbegin(), l.Entries().cend(), [](const TMemoEntry *e) { return e->HasEditor(); }));
}
} // namespace

TEST(MemoListBox, ThousandsOfArticlesComeBackWholeAndOnlyShownOnesHaveEditors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Articles.lst")), again = dir.filePath(QStringLiteral("Again.lst"));
    const QList<ArticleListFile::StoredArticle> stored = generated(3000, 200);
    ASSERT_TRUE(ArticleListFile::Write(path, stored, nullptr));
    TMemoListBox_2 list;
    QComboBox titles;
    list.DropDown = &titles;
    ASSERT_TRUE(shown(list));
    EXPECT_EQ(list.Import(path), QString());
    ASSERT_EQ(list.Count(), 3000);
    EXPECT_EQ(titles.count(), 3000);
    EXPECT_EQ(titles.itemText(2999), stored[2999].title);
    EXPECT_LE(editors(list), 1) << "only the shown article has an editor";
    // Going through the list keeps a few editors, not one per article shown.
    for (int n = 1; n <= 200; ++n)
        list.ScrollToTop(n);
    EXPECT_LE(editors(list), list.VisibleEntries + 8);
    // An edit in an article whose editor was let go is kept.
    list.ScrollToTop(5);
    list.CurrentEntry->AppendText(QStringLiteral(" Edited."));
    for (int n = 300; n < 320; ++n)
        list.ScrollToTop(n);
    ASSERT_FALSE(list.Entry(4)->HasEditor());
    ASSERT_TRUE(list.ExportList(again));
    const ArticleListFile::ReadResult r = ArticleListFile::Read(again);
    ASSERT_EQ(r.error, QString());
    ASSERT_EQ(r.articles.size(), stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const QString text = stored[i].text + (i == 4 ? QStringLiteral(" Edited.") : QString());
        ASSERT_EQ(r.articles[i].title, stored[i].title) << i;
        ASSERT_EQ(r.articles[i].voice, stored[i].voice) << i;
        ASSERT_EQ(r.articles[i].text, text) << i;
        ASSERT_EQ(r.articles[i].lineCount, int(text.count(u'\n')) + 1) << i;
    }
}

// A long list typed into: the typing reaches a small journal beside the list (the list is not
// rewritten), and reading the list again applies it; a damaged journal is kept aside and
// reported, never applied; a journal older than the list is dropped.
TEST(MemoListBox, TheJournalOfALongListIsAppliedOnlyWhenWholeAndCurrent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Articles.lst"));
    const QString journal = ArticleListFile::JournalPath(path);
    const QList<ArticleListFile::StoredArticle> stored = generated(300, 20000); // about 12 MB
    ASSERT_TRUE(ArticleListFile::Write(path, stored, nullptr));
    const QByteArray listBytes = testsupport::readFile(path);
    QByteArray written;
    {
        TMemoListBox_2 list;
        ASSERT_TRUE(shown(list));
        list.SetAutoSavePath(path, 100);
        ASSERT_EQ(list.Import(path), QString());
        list.ScrollToTop(7);
        list.CurrentEntry->Editor()->setFocus();
        list.CurrentEntry->CaretToEnd();
        QTest::keyClicks(list.CurrentEntry->Editor(), QStringLiteral(" typed words"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(journal) && !list.ExportPending(); }, 5000));
        EXPECT_EQ(testsupport::readFile(path), listBytes) << "the list itself is not rewritten";
        EXPECT_EQ(list.BackgroundSaves(), 0);
        written = testsupport::readFile(journal);
        // The object goes without writing the list (as when the program is killed).
        list.SetAutoSavePath(QString());
    }
    ASSERT_TRUE(QFile::exists(journal));
    const QString typed = stored[6].text + QStringLiteral(" typed words");

    struct Case {
        const char *name;
        QByteArray journal;
        bool applied;
        bool reported;
    };
    QByteArray flipped = written;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    const Case cases[] = {
        {"whole", written, true, false},
        {"cut short", written.left(written.size() - 10), false, true},
        {"a changed byte", flipped, false, true},
        {"older than the list", written, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same list again, as a new file.
        ASSERT_TRUE(ArticleListFile::Write(path, stored, nullptr));
        for (const QString &f : QDir(dir.path()).entryList({QStringLiteral("*.journal*")}))
            QFile::remove(dir.filePath(f));
        if (c.applied) {
            // The journal as written, for this file.
            const ArticleListFile::JournalRead j = ArticleListFile::ParseJournal(c.journal);
            ASSERT_EQ(j.error, QString());
            testsupport::writeFile(journal, ArticleListFile::SerializeJournal(ArticleListFile::IdentityOf(path), j.entries));
        } else {
            testsupport::writeFile(journal, c.journal); // damaged, or naming the file before
        }
        TMemoListBox_2 list;
        list.MultiArticle = true;
        list.SetAutoSavePath(path, 100);
        const QString message = list.Import(path);
        ASSERT_EQ(list.Count(), 300);
        EXPECT_EQ(list.Entry(6)->Text(), c.applied ? typed : stored[6].text);
        EXPECT_EQ(message.contains(QStringLiteral("recovery journal")), c.reported) << message.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.journal.unreadable-*")}).size(), c.reported ? 1 : 0);
        // Applied: the list is written whole with it, and the journal goes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.ExportPending(); }, 10000));
        EXPECT_FALSE(QFile::exists(journal));
        if (c.applied)
            EXPECT_EQ(ArticleListFile::Read(path).articles.value(6).text, typed);
    }
}

// A journal that cannot be written does not leave the typing only in memory: the list is
// written whole instead.
TEST(MemoListBox, AJournalThatCannotBeWrittenGivesWayToTheList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Articles.lst"));
    const QList<ArticleListFile::StoredArticle> stored = generated(120, 20000); // over the journal's threshold
    ASSERT_TRUE(ArticleListFile::Write(path, stored, nullptr));
    TMemoListBox_2 list;
    ASSERT_TRUE(shown(list));
    list.SetAutoSavePath(path, 100);
    ASSERT_EQ(list.Import(path), QString());
    ASSERT_TRUE(QDir().mkpath(ArticleListFile::JournalPath(path))); // no file can be renamed onto a folder
    list.ScrollToTop(2);
    list.CurrentEntry->Editor()->setFocus();
    list.CurrentEntry->CaretToEnd();
    QTest::keyClicks(list.CurrentEntry->Editor(), QStringLiteral(" kept anyway"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.BackgroundSaves() > 0 && !list.ExportPending(); }, 10000));
    EXPECT_EQ(ArticleListFile::Read(path).articles.value(1).text, stored[1].text + QStringLiteral(" kept anyway"));
    list.SetAutoSavePath(QString());
}
