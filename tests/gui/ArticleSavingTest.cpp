// Saving articles as text files without the main window: Save Article As through its file
// window, Save All into a folder, and what each refuses.

#include "TestSupport.h"
#include "gui/WhenShown.h"

#include "articles/MemoEntryUnit.h"
#include "gui/ArticleSaving.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ArticleSavingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UtilsClass::GetDataFolder();
        prefs.Load();
        saving = new ArticleSaving(prefs, &window);
        QObject::connect(saving, &ArticleSaving::problem, saving, [this](const QString &m) { problems << m; });
        QObject::connect(saving, &ArticleSaving::saved, saving, [this](const QString &s) { statuses << s; });
    }
    TMemoEntry *article(const QString &title, const QString &text)
    {
        auto *e = new TMemoEntry(&window);
        e->Title = title;
        e->SetText(text);
        articles << e;
        return e;
    }
    // Types a whole path into the file window's name box and presses Save, as a user does.
    static void typeFileName(QFileDialog *fd, const QString &path)
    {
        fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        fd->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save)->click();
    }

    TPreferences prefs;
    QWidget window;
    ArticleSaving *saving = nullptr;
    QList<TMemoEntry *> articles;
    QStringList problems, statuses;
    QTemporaryDir dir;
};

} // namespace

// Save Article As writes the article as UTF-8 (the default) where the window says; Save All
// writes one file per article, never outside the chosen folder, and two titles that make the same
// name do not overwrite each other.
TEST_F(ArticleSavingTest, OneOrEveryArticleIsWrittenInsideItsFolder)
{
    TMemoEntry *e =
        article(QStringLiteral("Morning"), QStringLiteral("Caf\u00e9 au lait, \u4e2d\u6587.\nSecond line."));
    const QString target = dir.filePath(QStringLiteral("saved.txt"));
    testsupport::whenShown(&window, "SaveDialog", [&](QDialog *d) {
        auto *fd = static_cast<QFileDialog *>(d);
        EXPECT_EQ(fd->selectedFiles().value(0).section(u'/', -1), QStringLiteral("Morning.txt"));
        typeFileName(fd, target);
        EXPECT_FALSE(fd->isVisible()) << fd->selectedFiles().join(u',').toStdString();
        if (fd->isVisible())
            fd->reject(); // never left waiting
    });
    saving->SaveAs(e);
    EXPECT_EQ(testsupport::readFile(target), e->Text().toUtf8());
    EXPECT_EQ(prefs.SaveDlgInitialDir(), dir.path());
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Saved as ") + target});

    article(QStringLiteral("../Escape"), QStringLiteral("Another article."));
    article(QStringLiteral("Morning"), QStringLiteral("The same title again."));
    const QString folder = dir.filePath(QStringLiteral("all"));
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::whenShown(&window, "SelectDirectoryForm", [&](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("DirectoryEdit"))->setText(folder);
        d->accept();
    });
    saving->SaveAll(articles);
    const QStringList saved = QDir(folder).entryList(QDir::Files);
    EXPECT_TRUE(saved.contains(QStringLiteral("Morning.txt"))) << saved.join(u',').toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("__Escape.txt"))) << saved.join(u',').toStdString();
    EXPECT_EQ(saved.size(), 3) << saved.join(u',').toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Escape.txt"))));
    EXPECT_EQ(statuses.last(), QStringLiteral("3 articles saved in ") + folder);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// No article, an empty one and one read from its file are refused before any window opens.
TEST_F(ArticleSavingTest, SaveAsRefusesWhatItCannotWrite)
{
    TMemoEntry *empty = article(QStringLiteral("Empty"), QStringLiteral("  \n"));
    TMemoEntry *external = article(QStringLiteral("Big"), QStringLiteral("Shown part."));
    external->ExternalFileName = dir.filePath(QStringLiteral("big.txt"));
    saving->SaveAs(nullptr);
    saving->SaveAs(empty);
    saving->SaveAs(external);
    EXPECT_EQ(problems, (QStringList{QStringLiteral("Select an article first"), QStringLiteral("Article is empty"),
                                     QStringLiteral("Save As is not supported for external files")}));
    EXPECT_TRUE(statuses.isEmpty());
}
