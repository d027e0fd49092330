// The clipboard watcher on the real X server: another process owns the clipboard (a small
// helper program), and the window makes or extends articles as its settings say.

#include "SpeakingFixture.h"
#include "app/Reading.h"

#include "gui/ClipboardArticles.h"
#include "gui/ClipboardPrompt.h"
#include "gui/ClipboardWatcher.h"
#include "gui/Tray.h"
#include "platform/desktop/X11Selection.h"

#include <QAction>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

class ClipboardTest : public SpeakingFixture {
protected:
    void SetUp() override
    {
        SpeakingFixture::SetUp();
        prefs = form->Preferences();
        prefs->SetCB_Prompt(false);
        prefs->SetCB_DfltPromptAction(0);
        prefs->SetCB_ThreshHold(10);
        ASSERT_TRUE(prefs->CB_Monitor());
    }
    void TearDown() override
    {
        for (auto &p : owners)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        SpeakingFixture::TearDown();
    }
    // Another program copies `text` (options of the helper: --secret, --image, --files,
    // --burst N; of the raw one: --chunk N, --die-after K) and keeps the clipboard until another copy. The watcher has looked at the
    // copy when this returns (quick copies one after the other would count as one burst).
    void copyElsewhere(const QByteArray &text, const QStringList &options = {}, const char *program = "lectavox_clipboard_owner")
    {
        const int examined = form->Clipboard()->Examined();
        const QString file = dir.filePath(QStringLiteral("copy%1.txt").arg(owners.size()));
        testsupport::writeFile(file, text);
        auto p = std::make_unique<QProcess>();
        p->start(testsupport::buildDir() + QLatin1Char('/') + QLatin1String(program), options + QStringList{file});
        ASSERT_TRUE(p->waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->canReadLine() || p->state() == QProcess::NotRunning; }, 10000));
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("ready"));
        owners.push_back(std::move(p));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Clipboard()->Examined() > examined; }, 10000));
    }
    QStringList texts() const
    {
        QStringList out;
        for (TMemoEntry *e : form->MemoList()->Entries())
            out << e->Text();
        return out;
    }
    // Waits until an article holds `text` (the changes before it were handled by then: the
    // clipboard's changes come in order).
    bool arrives(const QString &text, int ms = 10000)
    {
        return QTest::qWaitFor([&] { return texts().contains(text); }, ms);
    }

    TPreferences *prefs = nullptr;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> owners;
};

// A copy elsewhere becomes a new article or extends the current one; the threshold, the
// duplicate filter and the watch switch decide what is taken.
TEST_F(ClipboardTest, CopiesElsewhereBecomeArticles)
{
    article(QStringLiteral("An article of our own."));
    const int before = form->MemoList()->Count();
    copyElsewhere("A text copied in another program.");
    ASSERT_TRUE(arrives(QStringLiteral("A text copied in another program.")));
    EXPECT_EQ(form->MemoList()->Count(), before + 1);

    // Appending joins with a line feed.
    prefs->SetCB_DfltPromptAction(1);
    copyElsewhere("And a second paragraph.");
    ASSERT_TRUE(arrives(QStringLiteral("A text copied in another program.\nAnd a second paragraph.")));
    EXPECT_EQ(form->MemoList()->Count(), before + 1);

    // Ten characters are the threshold: ignored; eleven are taken. Without prompting,
    // "Cancel" as the default action still makes a new article.
    prefs->SetCB_DfltPromptAction(2);
    copyElsewhere("0123456789");
    copyElsewhere("01234567890");
    ASSERT_TRUE(arrives(QStringLiteral("01234567890")));
    EXPECT_FALSE(texts().contains(QStringLiteral("0123456789")));

    // The same text again is a duplicate, until watching is switched off and on.
    copyElsewhere("01234567890");
    copyElsewhere("Something else entirely.");
    ASSERT_TRUE(arrives(QStringLiteral("Something else entirely.")));
    EXPECT_EQ(texts().count(QStringLiteral("01234567890")), 1);
    // The Options menu and the tray share the one item.
    QAction *watch = form->actions.watchClipboard;
    ASSERT_TRUE(watch->isEnabled());
    ASSERT_TRUE(form->SystemTray->Menu()->actions().contains(watch));
    watch->trigger();
    EXPECT_FALSE(prefs->CB_Monitor());
    EXPECT_FALSE(watch->isChecked());
    copyElsewhere("Copied while nobody watches.");
    watch->trigger();
    EXPECT_TRUE(watch->isChecked());
    copyElsewhere("Something else entirely.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts().count(QStringLiteral("Something else entirely.")) == 2; }, 10000));
    EXPECT_FALSE(texts().contains(QStringLiteral("Copied while nobody watches.")));
}

// What is never taken: our own copies (also when another program offers them again), a
// password manager's secret, pictures and file lists;
// a burst of changes counts once; NULs are dropped.
TEST_F(ClipboardTest, WhatIsNeverTaken)
{
    TMemoEntry *e = article(QStringLiteral("Our own text, copied by our own Copy command."));
    const int before = form->MemoList()->Count();
    e->Editor()->selectAll();
    e->Editor()->setFocus();
    const int examined = form->Clipboard()->Examined();
    form->actions.copy->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Clipboard()->Examined() > examined; }, 10000));
    // A clipboard manager that takes our copy over offers the same text as another program's.
    copyElsewhere("Our own text, copied by our own Copy command.");
    copyElsewhere("The password is swordfish.", {QStringLiteral("--secret")});
    copyElsewhere("", {QStringLiteral("--image")});
    copyElsewhere("", {QStringLiteral("--files")});
    copyElsewhere("A burst of copies", {QStringLiteral("--burst"), QStringLiteral("10")});
    ASSERT_TRUE(arrives(QStringLiteral("A burst of copies 10")));
    copyElsewhere(QByteArray("Ends with NULs here.\0\0", 22));
    ASSERT_TRUE(arrives(QStringLiteral("Ends with NULs here.")));
    EXPECT_EQ(form->MemoList()->Count(), before + 2) << texts().join(QStringLiteral(" | ")).toStdString();
    const QString log = QString::fromUtf8(
        testsupport::readFile(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/QuillonTech/Lectavox/LectavoxMP3.dbg")));
    EXPECT_FALSE(log.contains(QStringLiteral("swordfish")));
}

// The prompt asks; its countdown acts by itself with the default button; Append extends.
TEST_F(ClipboardTest, ThePromptCountsDownAndActs)
{
    article(QStringLiteral("The current article."));
    prefs->SetCB_Prompt(true);
    prefs->SetCB_PromptDelay(1);
    prefs->SetCB_DfltPromptAction(0);
    const int before = form->MemoList()->Count();
    copyElsewhere("Taken when the countdown ends.");
    TCB_PromptForm *prompt = form->ClipboardImport()->Prompt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->isVisible(); }, 10000));
    EXPECT_EQ(prompt->findChild<QLabel *>(QStringLiteral("CountdownLbl"))->text(), QStringLiteral("Closes in 1 s"));
    // A copy while it asks is not taken.
    copyElsewhere("Copied while the prompt asks.");
    ASSERT_TRUE(arrives(QStringLiteral("Taken when the countdown ends."), 10000));
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(form->MemoList()->Count(), before + 1);
    EXPECT_EQ(prefs->CB_LastPromptAction(), 0);

    prefs->SetCB_PromptDelay(60);
    copyElsewhere("Appended by the button.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt->isVisible(); }, 10000));
    // The details open and close by their button, which says which it does; the choice is
    // kept for the next time.
    QPushButton *details = prompt->findChild<QPushButton *>(QStringLiteral("DetailsBtn"));
    const bool open = prefs->ShowClipboardPromptDetail();
    EXPECT_EQ(details->text(), open ? QStringLiteral("Hide Detail <<") : QStringLiteral("Show Details >>"));
    details->click();
    EXPECT_EQ(details->text(), open ? QStringLiteral("Show Details >>") : QStringLiteral("Hide Detail <<"));
    if (open)
        details->click();
    prompt->findChild<QPushButton *>(QStringLiteral("AppendBtn"))->click();
    ASSERT_TRUE(arrives(QStringLiteral("Taken when the countdown ends.\nAppended by the button.")));
    EXPECT_EQ(prefs->CB_LastPromptAction(), 1);
    EXPECT_TRUE(prefs->ShowClipboardPromptDetail());
    EXPECT_FALSE(texts().join(u' ').contains(QStringLiteral("Copied while the prompt asks.")));
    // Its help page comes from the switch, else the built-in address.
    prompt->findChild<QPushButton *>(QStringLiteral("MoreInfoBtn"))->click();
    EXPECT_EQ(logged("LaunchWebURL Tag: URL_CLIPBOARD_HELP not found in reseller file"), 1);

    // The default button by the settings (3: the last one used; Append only when possible).
    using P = TCB_PromptForm;
    EXPECT_EQ(P::DefaultAction(0, 2, true), P::New);
    EXPECT_EQ(P::DefaultAction(1, 0, false), P::Cancel);
    EXPECT_EQ(P::DefaultAction(3, 1, true), P::Append);
    EXPECT_EQ(P::DefaultAction(3, 1, false), P::Cancel);
    EXPECT_EQ(P::DefaultAction(2, 0, true), P::Cancel);
}

// In single-article mode a copy during a reading is refused with the busy notice, unless
// interrupting is allowed: then the reading stops, the text takes the article's place and is
// read from its start; the clipboard is emptied after taking when asked to.
TEST_F(ClipboardTest, SingleArticleModeWhileReading)
{
    form->ToolButton1Click(); // single-article mode
    const QString reading = QStringLiteral("A long reading that the copy arrives in the middle of. ").repeated(20);
    TMemoEntry *e = form->MemoList()->CurrentEntry;
    ASSERT_TRUE(e);
    e->SetText(reading);
    form->Speaking()->ReadButtonClick();
    ASSERT_TRUE(waitFor(stPlay));
    copyElsewhere("Copied while the article is read.");
    // (The watcher may first have looked at the previous test's owner going away.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 10000));
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("In Single-Article mode, Lectavox cannot copy from"))) << shown.last().toStdString();
    EXPECT_EQ(form->State, stPlay);
    EXPECT_EQ(e->Text(), reading);

    prefs->Switches.AllowInterrupt = true;
    prefs->SetSI_AutoSpeak(true);
    prefs->SetCB_ClearOnCopy(true);
    const QString copied = QStringLiteral("This text interrupts the reading and is read instead.");
    copyElsewhere(copied.toUtf8());
    ASSERT_TRUE(arrives(copied));
    EXPECT_EQ(form->MemoList()->Count(), 1);
    TMemoEntry *now = form->MemoList()->CurrentEntry;
    QList<int> &starts = *recordHighlights(now);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay && !starts.isEmpty(); }, 10000));
    EXPECT_LT(starts.last(), copied.size());
    // Emptied after taking: the copying program no longer holds the clipboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return owners.back()->state() == QProcess::NotRunning; }, 10000));
    form->Speaking()->StopBtnClick();
}

// With speaking after import to files, a copy in multi-article mode is rendered into the
// output folder as "Speak All Articles to File" would.
TEST_F(ClipboardTest, SpeakingAfterImportToAFile)
{
    QTemporaryDir out;
    toFiles(out.path(), 0, QStringLiteral("Default for voice"));
    prefs->SetSI_AutoSpeak(true);
    prefs->Switches.AutoSpeakToFile = true;
    copyElsewhere("A copied text that goes straight into an audio file.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(out.path()).isEmpty(QDir::Files); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stIdle && !form->SpeechController()->IsActive(); }, 60000));
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(".wav"))) << files[0].toStdString();
    EXPECT_GT(testsupport::probe(out.filePath(files[0]), "format=duration").toDouble(), 1.0);
}

// Broken text is taken with its bad bytes replaced; an owner that dies in the middle of
// sending its text leaves nothing behind, and the next copy is taken as usual.
TEST_F(ClipboardTest, BrokenTextAndAnOwnerThatDies)
{
    const char *raw = "A lone surrogate \xED\xA0\x80 here, a stray byte \xFF there, and the end.";
    copyElsewhere(raw, {}, "lectavox_raw_clipboard_owner");
    const QString repaired = QString::fromUtf8(raw);
    ASSERT_TRUE(repaired.contains(QChar(QChar::ReplacementCharacter)));
    ASSERT_TRUE(arrives(repaired));
    const int before = form->MemoList()->Count();

    // Served in pieces of 1000 bytes, the owner gone after the third.
    const QByteArray cut = QByteArray("Never finished, so never taken. ").repeated(1000);
    const int examined = form->Clipboard()->Examined();
    copyElsewhere(cut, {QStringLiteral("--chunk"), QStringLiteral("1000"), QStringLiteral("--die-after"), QStringLiteral("3")},
                  "lectavox_raw_clipboard_owner");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Clipboard()->Examined() > examined; }, 15000));
    copyElsewhere("The next copy is taken as usual.");
    ASSERT_TRUE(arrives(QStringLiteral("The next copy is taken as usual.")));
    EXPECT_EQ(form->MemoList()->Count(), before + 1) << texts().join(QStringLiteral(" | ")).left(300).toStdString();

    // The same owner without dying: its pieces make the whole text.
    copyElsewhere(cut, {QStringLiteral("--chunk"), QStringLiteral("1000")}, "lectavox_raw_clipboard_owner");
    ASSERT_TRUE(arrives(QString::fromUtf8(cut)));
}

// A very large copy becomes one article, whole.
TEST_F(ClipboardTest, ALargeCopyIsTakenWhole)
{
    const QByteArray big = QByteArray("A line of a long copied text, with more words after it.\n").repeated(360000); // 20 MB
    copyElsewhere(big);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (TMemoEntry *e : form->MemoList()->Entries())
            if (e->TextLength() == big.size())
                return true;
        return false;
    }, 60000));
}

// The reader alone, against an owner that sends its text in pieces: the whole text, a text
// past the size limit, an owner that stops in the middle, and one that has only Latin-1 text.
TEST(ClipboardReader, TextInPieces)
{
    QTemporaryDir dir;
    const QByteArray data = QByteArray("Sent in pieces \xC3\xA9 and put together. ").repeated(500);
    const QByteArray latin1 = QByteArray("Un th\xE9 \xE0 la menthe. ").repeated(1000);
    const QByteArray latin1AsUtf8 = QString::fromLatin1(latin1).toUtf8();
    ASSERT_NE(latin1AsUtf8, latin1);
    const QString file = dir.filePath(QStringLiteral("pieces.txt")), latin1File = dir.filePath(QStringLiteral("latin1.txt"));
    testsupport::writeFile(file, data);
    testsupport::writeFile(latin1File, latin1);
    const QStringList chunk{QStringLiteral("--chunk"), QStringLiteral("999")};
    struct Case {
        QStringList options;
        qint64 maxBytes;
        x11::SelectionRead expected;
        const char *error;
        QByteArray text;
    } cases[] = {
        {chunk, 1 << 20, x11::SelectionRead::Text, "", data},
        {chunk, 5000, x11::SelectionRead::Failed, "The copied text is larger than", {}},
        {chunk + QStringList{QStringLiteral("--die-after"), QStringLiteral("2")}, 1 << 20, x11::SelectionRead::Failed,
         "The program that holds the clipboard stopped sending its text", {}},
        {chunk + QStringList{QStringLiteral("--latin1"), latin1File}, 1 << 20, x11::SelectionRead::Text, "", latin1AsUtf8},
        {{QStringLiteral("--latin1"), latin1File}, 1 << 20, x11::SelectionRead::Text, "", latin1AsUtf8}, // one piece
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        QProcess owner;
        const QStringList args = c.options.contains(latin1File) ? c.options : c.options + QStringList{file};
        owner.start(testsupport::buildDir() + QStringLiteral("/lectavox_raw_clipboard_owner"), args);
        ASSERT_TRUE(owner.waitForReadyRead(10000));
        ASSERT_EQ(owner.readLine().trimmed(), QByteArray("ready"));
        QByteArray text("left over");
        QString error;
        EXPECT_EQ(x11::ReadClipboardUtf8(&text, &error, c.maxBytes, 1000), c.expected);
        EXPECT_EQ(error.left(int(qstrlen(c.error))), QLatin1String(c.error));
        EXPECT_EQ(text, c.text);
        owner.kill();
        owner.waitForFinished(5000);
    }
}

TEST(ClipboardCrc, IsTheStandardCrc32OfUtf8)
{
    EXPECT_EQ(ClipboardWatcher::Crc32(QString()), 0u);
    EXPECT_EQ(ClipboardWatcher::Crc32(QStringLiteral("123456789")), 0xCBF43926u);
    EXPECT_EQ(ClipboardWatcher::Crc32(QStringLiteral("\u00e9")), 0x0E048D3Eu); // bytes C3 A9
}

} // namespace
