// The batch converter's window on the real engine, X server and document readers: what it
// converts, what it refuses before a run, how a failure is asked about, and cancelling.

#include "SpeakingFixture.h"

#include "gui/BatchConverterDialog.h"
#include "gui/Mnemonics.h"

#include <QProgressBar>
#include "platform/os/OsServices.h"
#include "platform/playlist/M3uPlaylists.h"
#include "text/SyncText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <csignal>

namespace {

class BatchConverterTest : public SpeakingFixture {
protected:
    QTemporaryDir in, out;

    QString copyFixture(const char *name, const QString &as = QString())
    {
        const QString target = in.filePath(as.isEmpty() ? QFileInfo(QLatin1String(name)).fileName() : as);
        EXPECT_TRUE(QFile::copy(testsupport::fixture(QByteArray(QByteArray("documents/") + name).constData()), target));
        return target;
    }
    QString text(const QString &name, const QByteArray &content)
    {
        testsupport::writeFile(in.filePath(name), content);
        return in.filePath(name);
    }
    // Runs `act` in the converter window opened from the menu, then leaves it by Exit.
    void withConverter(const std::function<void(TBatchTTSForm *)> &act)
    {
        bool ran = false;
        whenShown("BatchTTSForm", [&](QDialog *d) {
            auto *batch = qobject_cast<TBatchTTSForm *>(d);
            act(batch);
            ran = true;
            // A run the test left going (a failed expectation) is cancelled, so the window can close.
            if (batch->Running()) {
                batch->Converter()->Cancel();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !batch->Running(); }, 90000));
            }
            // A status window left open closes with its run.
            if (batch->StatusWindow() && batch->StatusWindow()->isVisible())
                batch->StatusWindow()->OkButton()->click();
            batch->findChild<QPushButton *>(QStringLiteral("ExitBtn"))->click();
        });
        form->actions.batchConverter->trigger();
        EXPECT_TRUE(ran);
    }
    static void set(TBatchTTSForm *b, const QString &output, int format, int voiceSelection = 0)
    {
        b->findChild<QLineEdit *>(QStringLiteral("OutputDirEdit"))->setText(output);
        b->findChild<QComboBox *>(QStringLiteral("FileFormatCbx"))->setCurrentIndex(format);
        b->findChild<QComboBox *>(QStringLiteral("VoiceSelectionCbx"))->setCurrentIndex(voiceSelection);
    }
    static QString mainStatus(TBatchTTSForm *b)
    {
        return b->StatusWindow() ? b->StatusWindow()->findChild<QLabel *>(QStringLiteral("MainStatusLbl"))->text() : QString();
    }
    // Converts and waits until the run ended (finished, stopped or cancelled).
    static bool convert(TBatchTTSForm *b, int ms = 60000)
    {
        b->ConvertBtnClick();
        return QTest::qWaitFor([&] { return !b->Running(); }, ms);
    }
    // "codec,duration" of an audio file as ffprobe reads it.
    static QStringList probe(const QString &file)
    {
        QProcess p;
        p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=codec_name:format=duration"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), file});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).simplified().split(u' ', Qt::SkipEmptyParts);
    }
    // The run folders and work files left in the program's temporary folder.
    static QStringList leftInTemp()
    {
        return QDir(os::tempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Every Alt letter of the converter leads to one control only (two labels once shared F).
TEST_F(BatchConverterTest, EveryAltLetterIsItsOwn)
{
    withConverter([&](TBatchTTSForm *b) {
        QMap<QChar, QStringList> owners;
        for (const QLabel *l : b->findChildren<QLabel *>())
            if (l->buddy())
                owners[gui::MnemonicOf(l->text())] << l->text();
        for (const QAbstractButton *button : b->findChildren<QAbstractButton *>())
            owners[gui::MnemonicOf(button->text())] << button->text();
        owners.remove(QChar());
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << it.value().join(u'|').toStdString();
    });
}

// Round Robin goes on from Convert to Convert in one window: the favourites' turns are set once,
// when the window opens.
TEST_F(BatchConverterTest, RoundRobinGoesOnFromRunToRun)
{
    const QStringList favourites = form->SpeechController()->GetVoiceNamesArray();
    ASSERT_GE(favourites.size(), 3);
    const QString file = text(QStringLiteral("turns.txt"), "A turn of a voice.");
    withConverter([&](TBatchTTSForm *b) {
        set(b, out.path(), 0, TVoiceChooser::RoundRobin);
        b->AddFiles({file});
        for (int run = 0; run < 3; ++run) {
            ASSERT_TRUE(convert(b));
            b->StatusWindow()->OkButton()->click();
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(logged(QByteArray("Batch file voice: " + favourites[i].toUtf8() + '\n').constData()), 1) << favourites[i].toStdString();
    });
}

// A list of every kind of document becomes one audio file each, in every format, read by ffprobe.
TEST_F(BatchConverterTest, ConvertsAMixedListToEveryFormat)
{
    const QStringList files{copyFixture("source.txt"), copyFixture("sample.docx"), copyFixture("sample.rtf", "letter.rtf"),
                            copyFixture("sample.pdf", "paper.pdf"), copyFixture("sample.html", "page.html")};
    const struct {
        int format;
        const char *ext, *codec;
    } formats[] = {{0, ".wav", "pcm_s16le"}, {1, ".mp3", "mp3"},     {2, ".wma", "wmav2"}, {3, ".opus", "opus"},
                   {4, ".ogg", "vorbis"},     {5, ".flac", "flac"}, {6, ".m4b", "aac"}};
    withConverter([&](TBatchTTSForm *b) {
        b->AddFiles(files);
        auto *iTunes = b->findChild<QCheckBox *>(QStringLiteral("CbxImportITunes"));
        for (const auto &f : formats) {
            set(b, out.path(), f.format);
            // MP3 results go to a playlist of the music library too.
            ASSERT_EQ(iTunes->isEnabled(), f.format == 1) << f.ext;
            if (f.format == 1) {
                iTunes->setChecked(true);
                b->findChild<QLineEdit *>(QStringLiteral("EditITunesPlaylist"))->setText(QStringLiteral("Batch Test"));
            }
            // The FLAC files get the synchronized text the file options ask for.
            form->Preferences()->SetOUT_SyncText(f.format == 5 ? synctext::SubRip : synctext::None);
            ASSERT_TRUE(convert(b)) << f.ext;
            EXPECT_EQ(mainStatus(b), QStringLiteral("Finished")) << f.ext;
            EXPECT_EQ(b->StatusWindow()->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 100);
            EXPECT_TRUE(b->StatusWindow()->OkButton()->isEnabled());
            // The main window reads nothing now, and says so.
            EXPECT_EQ(form->State, stIdle) << f.ext;
            EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("StatusLine"))->text(), form->ArticleCountText()) << f.ext;
            EXPECT_EQ(b->Converter()->Converted(), 5) << f.ext << shown.join(u'\n').toStdString();
            for (const QString &name : {QStringLiteral("source"), QStringLiteral("sample"), QStringLiteral("letter"),
                                        QStringLiteral("paper"), QStringLiteral("page")}) {
                const QStringList p = probe(out.filePath(name + QLatin1String(f.ext)));
                ASSERT_EQ(p.size(), 2) << name.toStdString() << f.ext;
                EXPECT_EQ(p[0], QLatin1String(f.codec)) << name.toStdString();
                EXPECT_GT(p[1].toDouble(), 1.0) << name.toStdString() << f.ext;
            }
            b->StatusWindow()->OkButton()->click();
        }
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 40);
        for (const char *name : {"source", "sample", "letter", "paper", "page"})
            EXPECT_TRUE(testsupport::readFile(out.filePath(QLatin1String(name) + QStringLiteral(".srt"))).startsWith("1\n00:00:00")) << name;
        QStringList listed = playlist::Entries(QStringLiteral("Batch Test"));
        listed.sort();
        EXPECT_EQ(listed, (QStringList{out.filePath(QStringLiteral("letter.mp3")), out.filePath(QStringLiteral("page.mp3")),
                                       out.filePath(QStringLiteral("paper.mp3")), out.filePath(QStringLiteral("sample.mp3")),
                                       out.filePath(QStringLiteral("source.mp3"))}));
        // The sources stay; the documents' texts and the run's folder are gone.
        for (const QString &f : files)
            EXPECT_TRUE(QFile::exists(f));
        EXPECT_EQ(leftInTemp(), QStringList());
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
        // The run's settings are stored; the main window's format is the batch's until it closes.
        EXPECT_EQ(form->Preferences()->BatchFileFormat(), 6);
        EXPECT_EQ(form->Preferences()->BatchOutputDir(), out.path());
        EXPECT_EQ(form->Preferences()->OUT_FileFormat(), 6);
    });
    EXPECT_EQ(form->Preferences()->OUT_FileFormat(), 0);
    EXPECT_EQ(form->State, stIdle);
    EXPECT_EQ(logged("BatchTTSForm Freed"), 1);
}

// What is refused before a run starts: no status window, the focus where the fault is.
TEST_F(BatchConverterTest, ChecksBeforeARun)
{
    const QString good = text(QStringLiteral("good.txt"), "Good.");
    const QString empty = text(QStringLiteral("empty.txt"), "");
    withConverter([&](TBatchTTSForm *b) {
        auto *list = b->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        auto *output = b->findChild<QLineEdit *>(QStringLiteral("OutputDirEdit"));
        set(b, out.path(), 0);
        b->ConvertBtnClick();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.last(), QStringLiteral("File list is empty.  Add at least one file to the list first"));
        EXPECT_FALSE(b->StatusWindow());

        // A choice with an empty file adds nothing and names it; a file listed twice stays one row.
        EXPECT_THROW(
            {
                try {
                    b->AddFiles({good, empty});
                } catch (const Exception &e) {
                    EXPECT_EQ(e.Message(), QStringLiteral("The file \"empty.txt\" has 0 length"));
                    throw;
                }
            },
            Exception);
        EXPECT_EQ(list->topLevelItemCount(), 0);
        b->AddFiles({good});
        b->AddFiles({good});
        EXPECT_EQ(b->Files(), QStringList{good});

        const QString missing = out.filePath(QStringLiteral("nope"));
        const struct {
            QString folder;
            QString message;
        } folders[] = {{QStringLiteral("  "), QStringLiteral("Output Directory must be specified")},
                       {missing, QStringLiteral("Output Directory \"%1\" does not exist").arg(missing)}};
        for (const auto &c : folders) {
            set(b, c.folder, 0);
            b->findChild<QPushButton *>(QStringLiteral("ConvertBtn"))->setFocus();
            b->ConvertBtnClick();
            EXPECT_EQ(shown.last(), c.message);
            EXPECT_EQ(b->focusWidget(), output) << c.message.toStdString(); // the field to mend, whether or not the window is active yet
        }
        EXPECT_FALSE(b->StatusWindow());

        // The playlist box is live only for MP3 with a music library to add to.
        set(b, out.path(), 1);
        auto *iTunes = b->findChild<QCheckBox *>(QStringLiteral("CbxImportITunes"));
        if (iTunes->isEnabled()) {
            iTunes->setChecked(true);
            b->findChild<QLineEdit *>(QStringLiteral("EditITunesPlaylist"))->setText(QStringLiteral(" "));
            b->ConvertBtnClick();
            EXPECT_TRUE(shown.last().startsWith(QStringLiteral("ITunes playlist name cannot be blank."))) << shown.last().toStdString();
            EXPECT_EQ(b->focusWidget(), b->findChild<QLineEdit *>(QStringLiteral("EditITunesPlaylist")));
            set(b, out.path(), 0);
            EXPECT_FALSE(iTunes->isChecked());
            EXPECT_FALSE(iTunes->isEnabled());
        }
        // Voices are chosen in the list only for Select.
        set(b, out.path(), 0, 2);
        EXPECT_FALSE(b->findChild<QComboBox *>(QStringLiteral("VoiceCaptionCbx"))->isEnabled());

        // Remove Selected needs a selection; Remove All asks first.
        list->clearSelection();
        b->ClearSelectedBtnClick();
        EXPECT_EQ(shown.last(), QStringLiteral("Select one or more files to be cleared"));
        answer = QuillonTools::mrCancel;
        b->ClearListBtnClick();
        EXPECT_EQ(list->topLevelItemCount(), 1);
        answer = QuillonTools::mrOk;
        b->ClearListBtnClick();
        EXPECT_EQ(list->topLevelItemCount(), 0);
    });
}

// A failed file asks whether to go on: OK converts the rest, Cancel ends the run there. An
// empty document is skipped without a word; two inputs of one name give numbered results.
TEST_F(BatchConverterTest, AFailureAsksWhetherToGoOn)
{
    QDir(in.path()).mkpath(QStringLiteral("two"));
    const QStringList files{text(QStringLiteral("a.txt"), "The first file."), text(QStringLiteral("b broken.rtf"), "not RTF"),
                            text(QStringLiteral("c.html"), "<html><body><p></p></body></html>"),
                            text(QStringLiteral("two/a.txt"), "Another file of the same name.")};
    withConverter([&](TBatchTTSForm *b) {
        b->AddFiles(files);
        set(b, out.path(), 1);
        answer = QuillonTools::mrOk;
        ASSERT_TRUE(convert(b));
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral("Press Ok to continue with next file, or Cancel to abort"))) << shown[0].toStdString();
        EXPECT_EQ(mainStatus(b), QStringLiteral("Finished"));
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("a.mp3"), QStringLiteral("a2.mp3")}));
        // Numbered results are each their own input's: the longer text, the longer file.
        EXPECT_LT(QFileInfo(out.filePath(QStringLiteral("a.mp3"))).size(), QFileInfo(out.filePath(QStringLiteral("a2.mp3"))).size());
        b->StatusWindow()->OkButton()->click();

        // Cancel at the question ends the run there, with the status window closed.
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        answer = QuillonTools::mrCancel;
        ASSERT_TRUE(convert(b));
        EXPECT_EQ(shown.size(), 2);
        EXPECT_FALSE(b->StatusWindow()->isVisible());
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.mp3")});
        EXPECT_EQ(leftInTemp(), QStringList());
    });
}

// Cancel while an extractor reads a document ends the extractor and leaves no work file;
// cancel while the engine writes removes the partial file. The next run starts afresh.
TEST_F(BatchConverterTest, CancelEndsTheExtractorOrTheEngine)
{
    QTemporaryDir fake;
    const QString pidFile = testsupport::writeStuckExtractor(fake.path());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(fake.path()) + ':' + path);
    const QString pdf = copyFixture("sample.pdf", "report.pdf");
    const QString book = text(QStringLiteral("book.txt"), QByteArray("A sentence that goes on for quite a while. ").repeated(3000));
    withConverter([&](TBatchTTSForm *b) {
        b->AddFiles({pdf});
        set(b, out.path(), 1);
        b->ConvertBtnClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::pidIn(pidFile) > 0; }, 20000));
        const pid_t child = pid_t(testsupport::pidIn(pidFile));
        b->StatusWindow()->CancelButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b->Running(); }, 20000));
        EXPECT_NE(::kill(child, 0), 0) << "the extractor still runs";
        EXPECT_FALSE(b->StatusWindow()->isVisible());
        EXPECT_EQ(leftInTemp(), QStringList());
        EXPECT_TRUE(QDir(out.path()).isEmpty());

        // The engine is writing the MP3: a cancel stops it and removes the partial file.
        qputenv("PATH", path);
        b->ClearListBtnClick();
        b->AddFiles({book});
        b->ConvertBtnClick();
        auto writing = [&] {
            const QFileInfoList work = QDir(out.path()).entryInfoList(QDir::Files | QDir::Hidden);
            return !work.isEmpty() && work[0].size() > 0;
        };
        ASSERT_TRUE(QTest::qWaitFor(writing, 20000));
        b->StatusWindow()->CancelButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b->Running(); }, 20000));
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(form->Preferences()->BatchFileFormat(), 1);

        // A new run converts from the start.
        b->ClearListBtnClick();
        b->AddFiles({text(QStringLiteral("short.txt"), "Short.")});
        ASSERT_TRUE(convert(b));
        EXPECT_EQ(mainStatus(b), QStringLiteral("Finished"));
        EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("short.mp3"))));
    });
    qputenv("PATH", path);
    // Only the two questions of Remove All: no error was shown.
    EXPECT_EQ(shown.filter(QStringLiteral("This will remove all files")).size(), shown.size()) << shown.join(u'\n').toStdString();
}

// A disk that fills in the middle of a run: the file that does not fit is refused with the
// disk-full warning (OK only), the run ends, the finished file stays.
TEST_F(BatchConverterTest, AFullDiskEndsTheRunAndKeepsTheFinishedFiles)
{
    const QString small = in.filePath(QStringLiteral("small"));
    if (!testsupport::mountSmallDisk(small, "11m"))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    const QStringList files{text(QStringLiteral("a.txt"), "A short one."),
                            text(QStringLiteral("b.txt"), QByteArray("A sentence that goes on for quite a while. ").repeated(5000)),
                            text(QStringLiteral("c.txt"), "Never reached.")};
    withConverter([&](TBatchTTSForm *b) {
        b->AddFiles(files);
        set(b, small, 1);
        ASSERT_TRUE(convert(b));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Your disk is almost full."))) << shown[0].toStdString();
        EXPECT_FALSE(shown[0].contains(QStringLiteral("Press Ok to continue")));
        EXPECT_FALSE(b->StatusWindow()->isVisible());
        EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.mp3")});
    });
    testsupport::unmountSmallDisk(small);
}

} // namespace
