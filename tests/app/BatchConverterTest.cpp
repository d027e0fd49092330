// The core batch converter through a recording front end, on the real engine: voices chosen
// per file, results named and replaced, failures described, and the run's own cleaning up.

#include "TestSupport.h"
#include "app/SpeechControllerTest.h"

#include "app/BatchConverter.h"
#include "app/RenderedAudio.h"
#include "platform/os/OsServices.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/LXConstants.h"
#include "util/UtilsClass.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// Records what a front end is told; answers the question with `goOn`.
class Recorder : public BatchProgress {
public:
    explicit Recorder(QEventLoop &loop) : m_loop(loop) {}
    void SetStatus2(const QString &text) override
    {
        if (text != QLatin1String("Voice: "))
            voices << text.mid(7);
    }
    void SetStatus3(const QString &text) override { status3 = text; }
    void FileConverted(int, const QString &output) override { outputs << output; }
    bool AskContinue(const BatchFailure &f) override
    {
        failures << f;
        return goOn;
    }
    void RunEnded(End how) override
    {
        ended = how;
        m_loop.quit();
    }

    QStringList voices, outputs;
    QString status3;
    QList<BatchFailure> failures;
    End ended = End::Cancelled;
    bool goOn = true;

private:
    QEventLoop &m_loop;
};

class BatchConverterTest : public SpeechControllerTest {
protected:
    QString text(const QString &name, const QByteArray &content)
    {
        testsupport::writeFile(in.filePath(name), content);
        return in.filePath(name);
    }
    static void run(BatchConverter &c, QEventLoop &loop, const QStringList &files, const BatchOptions &o)
    {
        c.Start(files, o);
        loop.exec();
        EXPECT_FALSE(c.Running());
    }

    QTemporaryDir in, out;
};

} // namespace

// The texts of the question after a failed file, and the names results get.
TEST(BatchConverterTexts, FailureTextsAndResultNames)
{
    const QString support = LXConstants::SupportContactText();
    const QString question = QStringLiteral("Press Ok to continue with next file, or Cancel to abort");
    const struct {
        BatchFailure::Kind kind;
        QString message;
        bool offer;
        QString starts;
    } cases[] = {
        {BatchFailure::Kind::General, QStringLiteral("PDFToText: Error opening PDF Document"), true,
         QStringLiteral("PDFToText: Error opening PDF Document\r\n\r\n") + support},
        {BatchFailure::Kind::FileSize, QStringLiteral("Wav File Size Exceeded"), true, LXConstants::FileSizeExceededText()},
        {BatchFailure::Kind::DiskFull, QStringLiteral("less than 10 MB free"), false, LXConstants::DiskFullText()},
        // A text that already names the support is not given it twice.
        {BatchFailure::Kind::General, QStringLiteral("Broken. ") + support, false, QStringLiteral("Broken. ") + support},
    };
    for (const auto &c : cases) {
        BatchFailure f;
        f.kind = c.kind;
        f.message = c.message;
        const QString text = BatchConverter::FailureText(f, c.offer);
        EXPECT_TRUE(text.startsWith(c.starts)) << text.toStdString();
        EXPECT_EQ(text.count(support), 1) << text.toStdString();
        EXPECT_EQ(text.endsWith(question), c.offer) << text.toStdString();
    }

    QTemporaryDir dir;
    const QString folder = dir.path();
    EXPECT_EQ(BatchConverter::OutputName(QStringLiteral("/docs/report.pdf"), folder, 0, {}), folder + QStringLiteral("/report.wav"));
    EXPECT_EQ(BatchConverter::OutputName(QStringLiteral("/docs/v1.2 notes.txt"), folder, 1, {}),
              folder + QStringLiteral("/v1.2 notes.mp3"));
    // A name this run already made is numbered; an older file of the name is simply replaced.
    testsupport::writeFile(folder + QStringLiteral("/report.wma"), "older");
    EXPECT_EQ(BatchConverter::OutputName(QStringLiteral("/a/report.rtf"), folder, 2, {}), folder + QStringLiteral("/report.wma"));
    EXPECT_EQ(BatchConverter::OutputName(QStringLiteral("/b/report.rtf"), folder, 2, {folder + QStringLiteral("/report.wma")}),
              folder + QStringLiteral("/report2.wma"));

    BatchOptions o;
    o.OutputDir = folder;
    BatchConverter::Field field = BatchConverter::Field::None;
    EXPECT_EQ(BatchConverter::CheckRun(0, o, &field), QStringLiteral("File list is empty.  Add at least one file to the list first"));
    EXPECT_EQ(field, BatchConverter::Field::FileList);
    EXPECT_EQ(BatchConverter::CheckRun(1, o, &field), QString());
}

// Names made from titles keep to the file system's 255 bytes, cut after a whole character
// (even a name of a million characters, in one pass), and lose the characters that would turn
// how the name reads (bidirectional controls) as they lose separators.
TEST(ResultNames, AreCutToTheLimitAndLoseControls)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        QString title;
        const char *extension;
        QString name;
    } cases[] = {
        {QString(1'000'000, u'x'), ".mp3", QString(251, u'x') + QStringLiteral(".mp3")},
        {QString(200, QChar(0xE9)), ".mp3", QString(125, QChar(0xE9)) + QStringLiteral(".mp3")},  // 2 bytes each
        {emoji.repeated(100), ".wav", emoji.repeated(62) + QStringLiteral(".wav")},                 // never half a pair
        {QStringLiteral("invoice\u202Egnp.exe"), ".mp3", QStringLiteral("invoice_gnp.exe.mp3")},
        {QStringLiteral("a\u2066b\u200Fc/d"), ".txt", QStringLiteral("a_b_c_d.txt")},
    };
    for (const auto &c : cases) {
        const QString name = RenderedAudio::SafeFileName(c.title, QLatin1String(c.extension));
        EXPECT_EQ(name, c.name) << c.title.left(20).toStdString();
        EXPECT_LE(QFile::encodeName(name).size(), 255);
    }
}

// A folder nobody may write to, not even root (a read-only file system), is refused before a run.
TEST(BatchConverterTexts, AFolderNoOneMayWriteToIsRefused)
{
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    if (!testsupport::mountSmallDisk(readOnly, "64k", true))
        GTEST_SKIP() << "this machine does not let the test mount a read-only file system";
    BatchOptions o;
    o.OutputDir = readOnly;
    BatchConverter::Field field = BatchConverter::Field::None;
    EXPECT_EQ(BatchConverter::CheckRun(1, o, &field), QStringLiteral("Output Directory \"%1\" cannot be written").arg(readOnly));
    EXPECT_EQ(field, BatchConverter::Field::OutputDir);
    testsupport::unmountSmallDisk(readOnly);
}

// Round Robin gives the favourites in turn; a WAV result replaces an older file of its name;
// a document's text is spoken from a work file that is gone afterwards, a text file from itself.
TEST_F(BatchConverterTest, RoundRobinVoicesAndResultsInPlace)
{
    QStringList favourites;
    for (int i = 0; i < tts->Voices->Count() && favourites.size() < 3; ++i)
        if (tts->Voices->Item(i)->Name.startsWith(QLatin1String("English")))
            favourites << tts->Voices->Item(i)->Name;
    ASSERT_EQ(favourites.size(), 3);
    const QStringList files{text(QStringLiteral("1.txt"), "One."), text(QStringLiteral("2.txt"), "Two."),
                            text(QStringLiteral("3.html"), "<p>Three.</p>"), text(QStringLiteral("4.txt"), "Four.")};
    testsupport::writeFile(out.filePath(QStringLiteral("3.wav")), "an older result");
    QEventLoop loop;
    Recorder r(loop);
    BatchConverter c(*tts, r);
    BatchOptions o;
    o.OutputDir = out.path();
    o.Format = 0;
    o.VoiceSelection = TVoiceChooser::RoundRobin;
    o.Voice = favourites[0];
    o.Favorites = favourites;
    run(c, loop, files, o);
    EXPECT_EQ(r.ended, BatchProgress::End::Finished);
    EXPECT_EQ(r.voices, (QStringList{favourites[0], favourites[1], favourites[2], favourites[0]}));
    EXPECT_EQ(c.Converted(), 4);
    EXPECT_TRUE(testsupport::readFile(out.filePath(QStringLiteral("3.wav"))).startsWith("RIFF"));
    EXPECT_GT(c.WrittenMs(), 1000);
    for (const QString &f : files)
        EXPECT_TRUE(QFile::exists(f));
    EXPECT_EQ(QDir(os::tempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// An empty file, a document without text and a broken one each fail their own file only; a
// "no" at the question ends the run with the rest untouched.
TEST_F(BatchConverterTest, EachFailureIsAskedAboutAndNoEndsTheRun)
{
    const QStringList files{text(QStringLiteral("empty.txt"), ""), text(QStringLiteral("blank.html"), "<p> </p>"),
                            text(QStringLiteral("broken.docx"), "not a zip"), text(QStringLiteral("good.txt"), "Good."),
                            text(QStringLiteral("last.txt"), "Last.")};
    QEventLoop loop;
    Recorder r(loop);
    BatchConverter c(*tts, r);
    BatchOptions o;
    o.OutputDir = out.path();
    o.Format = 1;
    o.Quality = QStringLiteral("32 kbps   22.05 kHz   Mono");
    o.Voice = QStringLiteral("English (America)");
    run(c, loop, files, o);
    ASSERT_EQ(r.failures.size(), 3);
    EXPECT_EQ(r.failures[0].kind, BatchFailure::Kind::EmptyInput);
    EXPECT_EQ(r.failures[1].kind, BatchFailure::Kind::EmptyInput);
    EXPECT_EQ(r.failures[2].kind, BatchFailure::Kind::General);
    EXPECT_EQ(r.failures[2].source, files[2]);
    EXPECT_TRUE(r.failures[2].furtherFile);
    EXPECT_EQ(c.Converted(), 2);
    EXPECT_EQ(c.Failed(), 3);

    QDir(out.path()).removeRecursively();
    QDir().mkpath(out.path());
    r.failures.clear();
    r.goOn = false;
    run(c, loop, files, o);
    EXPECT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.ended, BatchProgress::End::Stopped);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A converter that goes away while its file is read leaves the input file alone (the text
// of a plain text file is spoken from the file itself).
TEST_F(BatchConverterTest, GoingAwayWhileReadingKeepsTheInput)
{
    const QString input = text(QStringLiteral("keep.txt"), "Keep me where I am.");
    QEventLoop loop;
    Recorder r(loop);
    auto c = std::make_unique<BatchConverter>(*tts, r);
    BatchOptions o;
    o.OutputDir = out.path();
    o.Format = 0;
    o.Voice = tts->Voices->Item(0)->Name;
    c->Start({input}, o);
    while (r.status3 != QLatin1String("Reading document"))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    c.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents(); // the reader's queued hand-over finds nobody
    EXPECT_TRUE(QFile::exists(input));
}
