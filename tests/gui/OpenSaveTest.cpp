// Opening files as articles, on the real window and X server with real documents: the open
// dialog, every document type, failures that change nothing, articles spoken from their files,
// and drops.

#include "SpeakingFixture.h"
#include "app/Reading.h"

#include "app/ArticleFiles.h"
#include "gui/WorkingForm.h"
#include "platform/os/OsServices.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWindow>
#include <QUrl>

namespace {

QString sample(const char *name) { return testsupport::fixture(QByteArray(QByteArray("documents/") + name).constData()); }

class OpenSaveTest : public SpeakingFixture {
protected:
    // Types a whole path into a file dialog's name box and presses its accept button, as a
    // user does (the dialog's folder view fills in the background and is not waited for).
    static void typeFileName(QFileDialog *fd, const QString &path)
    {
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(path);
        auto *box = fd->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(box);
        QPushButton *accept = qobject_cast<QPushButton *>(box->button(QDialogButtonBox::Open))
                                  ? box->button(QDialogButtonBox::Open)
                                  : box->button(QDialogButtonBox::Save);
        ASSERT_TRUE(accept);
        accept->click();
    }
    // Opens `files` as the Open command does and waits until they are all read.
    void open(const QStringList &files)
    {
        form->OpenFiles(files, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->OpeningFiles(); }, 60000));
    }
    TMemoEntry *byTitle(const QString &title) const
    {
        for (TMemoEntry *e : form->MemoList()->Entries())
            if (e->Title == title)
                return e;
        return nullptr;
    }
    QTemporaryDir dir;
};

// Every document type becomes an article titled by its file name, in the order chosen; the
// open dialog remembers its folder and type.
TEST_F(OpenSaveTest, EveryDocumentTypeBecomesAnArticle)
{
    QStringList files;
    for (const char *name : {"sample.doc", "sample.docx", "sample.odt", "sample.rtf", "sample.html", "sample.epub", "sample.pdf"}) {
        const QString copy = dir.filePath(QString::fromLatin1(name).replace(u'.', u'-') + u'.' + QFileInfo(QLatin1String(name)).suffix());
        ASSERT_TRUE(QFile::copy(sample(name), copy));
        files << copy;
    }
    open(files);
    for (const QString &f : files) {
        TMemoEntry *e = byTitle(QFileInfo(f).completeBaseName());
        ASSERT_TRUE(e) << f.toStdString();
        EXPECT_TRUE(e->Text().contains(QStringLiteral("It is a truth universally acknowledged"))) << f.toStdString();
        EXPECT_TRUE(e->ExternalFileName.isEmpty());
    }
    EXPECT_TRUE(QDir(os::tempFolder()).entryList(QDir::Files).filter(QStringLiteral(".txt")).isEmpty())
        << "the conversions are gone once the articles hold their text";

    // Through the dialog: the type and folder are remembered.
    const QString story = dir.filePath(QStringLiteral("A story.txt"));
    testsupport::writeFile(story, "Once upon a time there was a file.");
    whenShown("OpenDialog", [&](QDialog *d) {
        auto *fd = static_cast<QFileDialog *>(d);
        fd->selectNameFilter(fd->nameFilters().first());
        fd->setDirectory(dir.path());
        typeFileName(fd, story);
        EXPECT_FALSE(fd->isVisible()) << fd->selectedFiles().join(u',').toStdString();
        if (fd->isVisible())
            fd->reject(); // never left waiting
    });
    form->actions.open->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->OpeningFiles() && byTitle(QStringLiteral("A story")); }, 20000));
    EXPECT_EQ(byTitle(QStringLiteral("A story"))->Text(), QStringLiteral("Once upon a time there was a file."));
    EXPECT_EQ(form->Preferences()->FileOpenType(), QStringLiteral("Text files"));
    EXPECT_EQ(form->Preferences()->OpenDlgInitialDir(), dir.path());
}

// A file that cannot be read ends the command with a message naming it; the articles opened
// before it stay, and in single-article mode the article is not replaced or emptied.
TEST_F(OpenSaveTest, AFailedFileChangesNothing)
{
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    testsupport::writeFile(good, "A good file.");
    const QString broken = dir.filePath(QStringLiteral("broken.docx"));
    testsupport::writeFile(broken, "this is no zip archive");
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    testsupport::writeFile(empty, "");
    // Read from the last to the first: the good file, then the broken one; the first is never reached.
    open({dir.filePath(QStringLiteral("a file never reached.txt")), broken, good});
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("File Open Exception: "))) << shown.last().toStdString();
    EXPECT_TRUE(shown.last().contains(QStringLiteral("broken.docx"))) << shown.last().toStdString();
    EXPECT_TRUE(byTitle(QStringLiteral("good")));
    EXPECT_FALSE(byTitle(QStringLiteral("a file never reached")));

    form->ToolButton1Click(); // single-article mode
    TMemoEntry *single = form->MemoList()->CurrentEntry;
    ASSERT_TRUE(single);
    single->SetText(QStringLiteral("The text I am working on."));
    for (const QString &bad : {broken, empty, dir.filePath(QStringLiteral("gone.txt"))}) {
        shown.clear();
        open({bad});
        ASSERT_EQ(shown.size(), 1) << bad.toStdString();
        EXPECT_TRUE(shown.last().contains(QFileInfo(bad).fileName())) << shown.last().toStdString();
        EXPECT_EQ(form->MemoList()->CurrentEntry->Text(), QStringLiteral("The text I am working on."));
    }
    open({good});
    EXPECT_EQ(form->MemoList()->Count(), 1);
    EXPECT_EQ(form->MemoList()->CurrentEntry->Text(), QStringLiteral("A good file."));
}

// Above the size limit an article refers to its file: read-only, not saved as text, and
// spoken from the file (a document from its kept conversion).
TEST_F(OpenSaveTest, LargeFilesAreSpokenFromTheirFiles)
{
    form->Preferences()->Switches.MaxArticleSize = 100;
    const QString html = dir.filePath(QStringLiteral("long page.html"));
    testsupport::writeFile(html, "<html><body><p>" + QByteArray("Words spoken from a kept conversion. ").repeated(3) + "</p></body></html>");
    open({html});
    ASSERT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString &s) { return s.contains(QStringLiteral("exceeds the maximum size")); }));
    EXPECT_TRUE(form->Preferences()->ShowExternalFileDialog()); // its box was left unticked
    TMemoEntry *e = byTitle(QStringLiteral("long page"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ExternalFileName, html);
    EXPECT_TRUE(e->Text().startsWith(QStringLiteral("~~FILE~~") + html));
    EXPECT_TRUE(e->ReadOnly);
    EXPECT_FALSE(articlefiles::KeptConversion(html).isEmpty());

    shown.clear();
    form->actions.saveAsTextFile->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.last(), QStringLiteral("Save As is not supported for external files"));

    // Spoken from the document's text, not from its markup.
    const QString conversion = articlefiles::KeptConversion(html);
    const QByteArray sizeLine = "FileSize: " + QByteArray::number(QFileInfo(conversion).size());
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay, 20000));
    ASSERT_TRUE(waitFor(stIdle, 60000));
    EXPECT_EQ(logged(sizeLine.constData()), 1);
    EXPECT_EQ(e->Text().left(8), QStringLiteral("~~FILE~~"));

    // Without its conversion (a new session) the document is read again first.
    ASSERT_TRUE(QFile::remove(conversion));
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay, 20000));
    form->Speaking()->StopBtnClick();
    ASSERT_TRUE(waitFor(stIdle));
    EXPECT_FALSE(articlefiles::KeptConversion(html).isEmpty());
    EXPECT_EQ(logged(sizeLine.constData()), 2);

    // "Do not display this message in the future" is kept.
    int notices = 0;
    auto presenter = QuillonTools::SetMessagePresenter([&](const QuillonTools::MessageRequest &r) {
        if (r.caption == QLatin1String("External File Information")) {
            ++notices;
            if (r.checkBoxValue)
                *r.checkBoxValue = true;
        }
        return int(QuillonTools::mrOk);
    });
    const QString second = dir.filePath(QStringLiteral("second.txt"));
    testsupport::writeFile(second, QByteArray("More than a hundred bytes of text. ").repeated(5));
    open({second});
    open({second});
    QuillonTools::SetMessagePresenter(presenter);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(form->Preferences()->ShowExternalFileDialog());
}

// Files dropped on the window open as articles; dropped text becomes an article; a drop on a
// single article that is being read is refused.
TEST_F(OpenSaveTest, DroppedFilesAndText)
{
    const QString a = dir.filePath(QStringLiteral("dropped one.txt")), b = dir.filePath(QStringLiteral("dropped two.rtf"));
    testsupport::writeFile(a, "The first dropped file.");
    ASSERT_TRUE(QFile::copy(sample("sample.rtf"), b));
    // Dragged over `over` and dropped there, through the window as a drop from another program
    // arrives.
    auto dropOn = [&](QWidget *over, QMimeData *data) {
        QWindow *window = form->windowHandle();
        const QPointF pos = over->mapTo(form.get(), over->rect().center());
        QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        if (!enter.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(window, &leave);
            return false;
        }
        QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    };
    QWidget *toolbar = form->findChild<QToolBar *>();
    ASSERT_TRUE(toolbar);
    auto drop = [&](QMimeData *data) { return dropOn(toolbar, data); };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    EXPECT_TRUE(drop(&files));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->OpeningFiles() && byTitle(QStringLiteral("dropped two")); }, 20000));
    EXPECT_EQ(byTitle(QStringLiteral("dropped one"))->Text(), QStringLiteral("The first dropped file."));

    QMimeData text;
    text.setText(QStringLiteral("Some dropped text becomes an article."));
    EXPECT_TRUE(drop(&text));
    EXPECT_TRUE(std::any_of(form->MemoList()->Entries().cbegin(), form->MemoList()->Entries().cend(),
                            [](TMemoEntry *e) { return e->Text() == QStringLiteral("Some dropped text becomes an article."); }));

    // Onto an article's editor a file opens too, instead of its name being typed in.
    TMemoEntry *current = form->MemoList()->CurrentEntry;
    const QString before = current->Text();
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(a)});
    const int count = form->MemoList()->Count();
    EXPECT_TRUE(dropOn(current->Editor()->viewport(), &one));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->OpeningFiles() && form->MemoList()->Count() == count + 1; }, 20000));
    EXPECT_EQ(current->Text(), before);

    form->ToolButton1Click();
    form->MemoList()->CurrentEntry->SetText(QStringLiteral("A long reading. ").repeated(40));
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay));
    EXPECT_FALSE(drop(&text));
    form->Speaking()->StopBtnClick();
}

// A long run of files can be stopped from its Working window; what was opened stays.
TEST_F(OpenSaveTest, OpeningManyFilesCanBeStopped)
{
    QStringList files;
    for (int i = 0; i < 200; ++i) {
        files << dir.filePath(QStringLiteral("file %1.txt").arg(i, 3, 10, QLatin1Char('0')));
        testsupport::writeFile(files.last(), QByteArray("Text of a file. ").repeated(100));
    }
    const int before = form->MemoList()->Count();
    form->OpenFiles(files, false);
    auto *working = form->findChild<TWorkingForm *>(QStringLiteral("WorkingForm"));
    ASSERT_TRUE(working);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->MemoList()->Count() >= before + 3; }, 20000));
    working->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->OpeningFiles(); }, 20000));
    const int opened = form->MemoList()->Count() - before;
    EXPECT_GE(opened, 3);
    EXPECT_LT(opened, 200);
    EXPECT_FALSE(working->isVisible());
}

} // namespace

namespace {

// The unattended directory scan: each ready file is read to an audio file and deleted after;
// a file that fails stays and is not taken again; a file still being written waits a tick.
TEST_F(OpenSaveTest, DirectoryScanReadsAndRemovesFiles)
{
    QTemporaryDir watched, out;
    toFiles(out.path(), 0, QStringLiteral("Default for voice"));
    TResellerSwitches &sw = form->Preferences()->Switches;
    sw.DirScanEnabled = true;
    sw.DirScanDirectory = watched.path();
    sw.DirScanMask = QStringLiteral("*.txt;*.docx");
    sw.DirScanWriteFile = QStringLiteral("true");
    sw.DirScanSortOption = QStringLiteral("alpha");
    const QString one = watched.filePath(QStringLiteral("one.txt")), two = watched.filePath(QStringLiteral("two.txt")),
                  broken = watched.filePath(QStringLiteral("broken.docx"));
    testsupport::writeFile(one, "The first file of the scan.");
    testsupport::writeFile(two, "The second file of the scan.");
    testsupport::writeFile(broken, "no zip archive at all");

    // While the window reads something else, a tick leaves the folder alone.
    article(QStringLiteral("An article read while the scan ticks. ").repeated(20));
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay));
    form->DoDirectoryScan();
    form->DoDirectoryScan();
    EXPECT_FALSE(form->DirScanRunning);
    EXPECT_EQ(logged("Loading file one.txt"), 0);
    form->Speaking()->StopBtnClick();
    ASSERT_TRUE(waitFor(stIdle));

    form->DoDirectoryScan(); // first sight: nothing is ready yet
    EXPECT_FALSE(form->DirScanRunning);
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    form->DoDirectoryScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->DirScanRunning && form->State == stIdle; }, 60000));
    EXPECT_FALSE(QFile::exists(one));
    EXPECT_FALSE(QFile::exists(two));
    EXPECT_TRUE(QFile::exists(broken)) << "a file that failed is never deleted";
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    EXPECT_EQ(written, (QStringList{QStringLiteral("one.wav"), QStringLiteral("two.wav")}));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();

    // The failed file is not taken again.
    const QString three = watched.filePath(QStringLiteral("three.txt"));
    testsupport::writeFile(three, "A third file.");
    form->DoDirectoryScan();
    form->DoDirectoryScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->DirScanRunning && form->State == stIdle; }, 60000));
    EXPECT_FALSE(QFile::exists(three));
    EXPECT_TRUE(QFile::exists(broken));
    EXPECT_EQ(logged("Loading file broken.docx"), 1);
}

} // namespace

namespace {

// A file that grows is read again into the current article, the caret at the next page of
// what came; the removable-disk command opens and speaks the first file its masks find.
TEST_F(OpenSaveTest, AGrowingFileAndTheDiskCommand)
{
    const QString grows = dir.filePath(QStringLiteral("log.txt"));
    testsupport::writeFile(grows, "Page 1 the first part.\n");
    TResellerSwitches &sw = form->Preferences()->Switches;
    sw.AppendFromFile = grows;
    TMemoEntry *e = article(QStringLiteral("Page 1 the first part.\n"));
    QAction *append = form->actions.appendCurrentArticle;
    testsupport::writeFile(grows, "Page 1 the first part.\nPage 2 the second part.\n");
    append->trigger();
    EXPECT_EQ(e->Text(), QStringLiteral("Page 1 the first part.\nPage 2 the second part.\n"));
    EXPECT_EQ(e->Editor()->SelStart(), e->Text().indexOf(QStringLiteral("Page 2")));
    // A paused reading goes on from the next page of what was added.
    e->SetText(QStringLiteral("Page 1 the first part, long enough to pause in the middle of it. ").repeated(10));
    testsupport::writeFile(grows, (e->Text() + QStringLiteral("Page 2 comes after the pause.")).toUtf8());
    QList<int> &starts = *recordHighlights(e);
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay && !starts.isEmpty(); }, 20000));
    form->Speaking()->PauseBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPause || form->State == stSimPause; }, 10000));
    append->trigger();
    EXPECT_EQ(form->State, stSimPause);
    const int page2 = int(e->Text().indexOf(QStringLiteral("Page 2")));
    ASSERT_GT(page2, 0);
    starts.clear();
    form->Speaking()->PauseBtnClick(); // resume
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, 20000));
    EXPECT_EQ(starts.first(), page2);
    form->Speaking()->StopBtnClick();
    ASSERT_TRUE(waitFor(stIdle));

    sw.AppendFromFile = dir.filePath(QStringLiteral("missing.txt"));
    append->trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("The file ") + sw.AppendFromFile + QStringLiteral(" does not exist"));

    QTemporaryDir disk;
    testsupport::writeFile(disk.filePath(QStringLiteral("b story.txt")), "The second story on the disk.");
    testsupport::writeFile(disk.filePath(QStringLiteral("a story.txt")), "The first story on the disk, read aloud at once.");
    sw.ReadFromFloppyPath = disk.path();
    sw.ReadFromFloppyMask = QStringLiteral("*.rtf;*.txt");
    form->actions.openFloppyFile->trigger();
    ASSERT_TRUE(waitFor(stPlay, 20000));
    EXPECT_TRUE(byTitle(QStringLiteral("a story")));
    EXPECT_FALSE(byTitle(QStringLiteral("b story")));
    form->Speaking()->StopBtnClick();
}

} // namespace

namespace {

// While an article is spoken from its file, the part of the file being read is shown with
// the heard word highlighted; afterwards the article shows its reference again.
TEST_F(OpenSaveTest, TheHeardWordIsShownInThePartOfTheFile)
{
    form->Preferences()->Switches.MaxArticleSize = 10;
    form->Preferences()->SetShowExternalFileDialog(false);
    const QString file = dir.filePath(QStringLiteral("long text.txt"));
    // The words come in the second piece the run takes: blanks fill the first one, which ends
    // with the first sentence after 5 120 characters; more blanks follow the words.
    const QByteArray words = "Alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike.\n";
    testsupport::writeFile(file, QByteArray(5125, ' ') + "Go. " + words + QByteArray(6000, ' '));
    open({file});
    TMemoEntry *e = byTitle(QStringLiteral("long text"));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->ExternalFileName, file);
    QStringList heard;
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (TMyPlusMemoU *part = e->FilePart(); part && part->isVisible()) {
            const QPair<int, int> w = part->HighlightedWord();
            const QString word = part->toPlainText().mid(w.first, w.second);
            if (heard.isEmpty() || heard.last() != word)
                heard << word;
        }
        return heard.contains(QStringLiteral("foxtrot"));
    }, 30000)) << heard.join(u',').toStdString();
    EXPECT_FALSE(e->Editor()->isVisible());
    EXPECT_TRUE(e->FilePart()->toPlainText().startsWith(QLatin1Char(' ') + QString::fromLatin1(words))) << "the second piece";
    EXPECT_LT(heard.indexOf(QStringLiteral("charlie")), heard.indexOf(QStringLiteral("foxtrot")));
    form->Speaking()->StopBtnClick();
    ASSERT_TRUE(waitFor(stIdle));
    EXPECT_FALSE(e->FilePart()->isVisible());
    EXPECT_TRUE(e->Editor()->isVisible());
    EXPECT_TRUE(e->Text().startsWith(QStringLiteral("~~FILE~~")));

    // Two read in a row: the first shows its reference again when the second is read.
    form->Preferences()->Switches.MaxArticleSize = 5;
    const QString one = dir.filePath(QStringLiteral("one.txt")), two = dir.filePath(QStringLiteral("two.txt"));
    testsupport::writeFile(one, "Kilo lima mike november oscar.");
    testsupport::writeFile(two, "Papa quebec romeo sierra tango.");
    open({one, two});
    TMemoEntry *first = byTitle(QStringLiteral("one")), *second = byTitle(QStringLiteral("two"));
    ASSERT_TRUE(first && second);
    // (Of the articles, only the shown one is visible: what counts is whether the part was hidden.)
    auto showing = [](TMemoEntry *x) { return x->FilePart() && !x->FilePart()->isHidden(); };
    form->Speaking()->PlayAllBtnClick();
    TMemoEntry *before = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (before = showing(first) ? first : showing(second) ? second : nullptr); }, 20000));
    TMemoEntry *after = before == first ? second : first;
    ASSERT_TRUE(QTest::qWaitFor([&] { return showing(after); }, 30000));
    EXPECT_FALSE(showing(before));
    form->Speaking()->StopBtnClick();
    ASSERT_TRUE(waitFor(stIdle));
}

} // namespace
