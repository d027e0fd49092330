// Speak to file without the main window: the output folder's question, the target and its
// overwrite question, and a run from its plan to the written file and its end.

#include "TestSupport.h"
#include "app/SpeechControllerTest.h"
#include "gui/WhenShown.h"

#include "app/SpeakToFile.h"
#include "audio/AudioFormats.h"
#include "platform/os/Exception.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/WavePostProcessing.h"
#include "util/QuillonTools.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace QuillonTools;

namespace {

class SpeakToFileTest : public SpeechControllerTest {
protected:
    void SetUp() override
    {
        SpeechControllerTest::SetUp();
        toFile = std::make_unique<SpeakToFile>(*tts, *prefs, &window);
        QObject::connect(toFile.get(), &SpeakToFile::problem, toFile.get(),
                         [this](const QString &m) { problems << m; });
    }
    void TearDown() override { SetMessagePresenter(nullptr); }

    QWidget window;
    QStringList problems;
    std::unique_ptr<SpeakToFile> toFile;
};

} // namespace

TEST_F(SpeakToFileTest, TheOutputFolderIsConfirmedInItsWindow)
{
    QTemporaryDir first, second;
    prefs->SetOUT_Directory(first.path());
    prefs->SetShowOutputDirectoryConfirmation(true);
    auto retype = [](QDialog *d, const QString &text) {
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("DirectoryEdit"));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    };
    auto ok = [](QDialog *d) { d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); };

    // Cancel: no run, nothing changed.
    testsupport::whenShown(&window, "OutputDirectoryForm", [](QDialog *d) { d->reject(); });
    EXPECT_FALSE(toFile->ConfirmOutputDirectory());
    EXPECT_EQ(prefs->OUT_Directory(), first.path());

    // A missing and a blank folder are refused and the window stays; an existing one is taken.
    bool stayedOpen = false;
    testsupport::whenShown(&window, "OutputDirectoryForm", [&](QDialog *d) {
        EXPECT_EQ(d->findChild<QLineEdit *>(QStringLiteral("DirectoryEdit"))->text(), first.path());
        retype(d, QStringLiteral("/no/such/folder"));
        ok(d);
        retype(d, QString());
        ok(d);
        stayedOpen = d->isVisible();
        retype(d, second.path());
        d->findChild<QCheckBox *>(QStringLiteral("DontShowCheckBox"))->click();
        ok(d);
    });
    EXPECT_TRUE(toFile->ConfirmOutputDirectory());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(problems, (QStringList{QStringLiteral("The directory /no/such/folder does not exist"),
                                     QStringLiteral("Output Directory cannot be blank")}));
    EXPECT_EQ(prefs->OUT_Directory(), second.path());
    EXPECT_FALSE(prefs->ShowOutputDirectoryConfirmation());
    // Not asked again.
    EXPECT_TRUE(toFile->ConfirmOutputDirectory());
}

// The target is the title made a file name in the folder, with the format's extension; a missing
// folder is refused. The overwrite question names the file, and its box turns the question off.
TEST_F(SpeakToFileTest, TheTargetIsNamedAndItsOverwriteQuestionRemembered)
{
    QTemporaryDir out;
    EXPECT_THROW(toFile->MakeTarget(out.filePath(QStringLiteral("missing")), QStringLiteral("A"), audioformats::Mp3),
                 Exception);
    toFile->MakeTarget(out.path(), QStringLiteral("Chapter: one/two"), audioformats::Mp3);
    const QFileInfo target(toFile->Target());
    EXPECT_EQ(target.absolutePath(), out.path());
    EXPECT_TRUE(target.fileName().endsWith(QLatin1String(".mp3")));
    EXPECT_FALSE(target.fileName().contains(u'/'));

    prefs->SetPromptOnOverwriteAudioFile(true);
    QList<MessageRequest> asked;
    SetMessagePresenter([&](const MessageRequest &r) {
        asked << r;
        *r.checkBoxValue = true;
        return mrCancel;
    });
    EXPECT_EQ(toFile->OverwritePrompt(true), mrCancel);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.contains(toFile->Target()));
    EXPECT_TRUE(asked[0].buttons & btn(mbYesToAll));
    EXPECT_FALSE(prefs->PromptOnOverwriteAudioFile());
}

// A run prepared from the chosen format writes the target; its end is heard once, with code 0,
// by the window (ended) and by the caller (then). An exit finds no conversion to wait for.
TEST_F(SpeakToFileTest, ARunWritesTheTargetAndReportsItsEnd)
{
    QTemporaryDir out;
    prefs->SetOUT_FileFormat(audioformats::Wav);
    QStringList list;
    QualityLists::GetQualityList(list, 1, audioformats::Wav);
    prefs->SetAudioQuality(list.value(0));
    toFile->MakeTarget(out.path(), QStringLiteral("Greeting"), audioformats::Wav);
    toFile->Prepare(QStringLiteral("English (America)"), 30, toFile->ChosenFormat());
    EXPECT_EQ(toFile->Run().Plan().target, toFile->Target());

    QStringList written;
    QList<int> ended, then;
    QObject::connect(toFile.get(), &SpeakToFile::written, toFile.get(),
                     [&](const QString &target, const QString &warning) { written << target << warning; });
    QObject::connect(toFile.get(), &SpeakToFile::ended, toFile.get(), [&](int code) { ended << code; });
    tts->OnTextDataDone = [&](TSpeechAPI *) {
        QTimer::singleShot(0, toFile.get(), [&] { toFile->Finish([&](int code) { then << code; }); });
    };
    const QString text = QStringLiteral("Hello from a file.");
    toFile->Run().BeginText(QStringLiteral("Greeting"), &text);
    ASSERT_TRUE(tts->PlayToFile(QStringLiteral("English (America)"), text));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !then.isEmpty(); }, 30000));
    tts->OnTextDataDone = nullptr;
    EXPECT_EQ(written, (QStringList{toFile->Target(), QString()}));
    EXPECT_EQ(ended, QList<int>{0});
    EXPECT_EQ(then, QList<int>{0});
    EXPECT_GT(QFileInfo(toFile->Target()).size(), 1000);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_FALSE(toFile->CancelForExit());
}
