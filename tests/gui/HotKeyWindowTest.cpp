// The hotkeys of the window on the real X server: another client (xdotool, through XTest)
// presses them while another program holds a selection or copies on Ctrl+C.

#include "SpeakingFixture.h"
#include "app/Reading.h"

#include "gui/ClipboardWatcher.h"
#include "gui/HotKeyDialog.h"
#include "gui/ProofreaderWindow.h"
#include "integration/GlobalHotKeys.h"
#include "platform/desktop/X11HotKeys.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

void xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
void press(const char *keys) { xdotool({QStringLiteral("key"), QLatin1String(keys)}); }

const QString kLong = QStringLiteral("This selection is long enough to be read for a while. ").repeated(30);

class HotKeyWindowTest : public SpeakingFixture {
protected:
    void TearDown() override
    {
        if (helper && helper->state() != QProcess::NotRunning) {
            helper->kill();
            helper->waitForFinished(5000);
        }
        SpeakingFixture::TearDown();
    }
    // Stores the hotkeys (setting texts by row) and starts the window again with them.
    void restartWith(const QStringList &texts)
    {
        TPreferences *p = form->Preferences();
        p->SetHotKeyImportString(texts.value(0, QStringLiteral("0,0,0,None")));
        p->SetHotKeyReadWindowString(texts.value(1, QStringLiteral("0,0,0,None")));
        p->SetHotKeyPauseResumeString(texts.value(2, QStringLiteral("0,0,0,None")));
        p->SetHotKeyStopSpeakString(texts.value(3, QStringLiteral("0,0,0,None")));
        p->SetHotKeyProofreadString(texts.value(4, QStringLiteral("0,0,0,None")));
        p->Save();
        restart();
    }
    // Another program holds `text`: selected in it (PRIMARY), or copied when Ctrl+C is
    // pressed in its window, which has the keyboard focus.
    void selectElsewhere(const QString &text, const char *how = "--primary")
    {
        testsupport::writeFile(dir.filePath(QStringLiteral("selection.txt")), text.toUtf8());
        if (helper) {
            helper->kill();
            helper->waitForFinished(5000);
        }
        helper = std::make_unique<QProcess>();
        helper->start(testsupport::buildDir() + QStringLiteral("/lectavox_clipboard_owner"),
                      {QLatin1String(how), dir.filePath(QStringLiteral("selection.txt"))});
        ASSERT_TRUE(helper->waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return helper->canReadLine(); }, 10000));
        ASSERT_EQ(helper->readLine().trimmed(), QByteArray("ready"));
    }
    QStringList texts() const
    {
        QStringList out;
        for (TMemoEntry *e : form->MemoList()->Entries())
            out << e->Text();
        return out;
    }
    QTemporaryDir dir;
    std::unique_ptr<QProcess> helper;
};

} // namespace

// Stored hotkeys are grabbed at start; pressed elsewhere they take the selection of the
// program in front as an article, speak it, or proofread it, and pause, resume and stop the
// reading. The selection is read, never copied: the clipboard is left as it was.
TEST_F(HotKeyWindowTest, PressesActOnTheSelectionAndTheReading)
{
    restartWith({QStringLiteral("1,1,0,I"), QStringLiteral("1,1,0,K"), QStringLiteral("1,1,0,P"), QStringLiteral("1,1,0,S"),
                 QStringLiteral("1,1,0,R")});
    EXPECT_EQ(logged("ImportHKItem: 1,1,0,I"), 1);
    EXPECT_EQ(logged("ProofreadHKItem: 1,1,0,R"), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("What the clipboard held before"));

    selectElsewhere(QStringLiteral("A sentence selected in another program."));
    press("ctrl+alt+i");
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts().contains(QStringLiteral("A sentence selected in another program.")); }, 10000));
    const qsizetype articles = texts().size();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("What the clipboard held before"));

    selectElsewhere(kLong);
    press("ctrl+alt+k");
    ASSERT_TRUE(waitFor(stPlay));
    EXPECT_EQ(texts().size(), articles) << "spoken, not kept";
    press("ctrl+alt+k"); // while reading: refused
    // In multi-article mode an import does not wait for the reading.
    selectElsewhere(QStringLiteral("Imported during a reading."));
    press("ctrl+alt+i");
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts().contains(QStringLiteral("Imported during a reading.")); }, 10000));
    ASSERT_EQ(form->State, stPlay);
    press("ctrl+alt+p");
    ASSERT_TRUE(waitFor(stPause));
    press("ctrl+alt+p");
    ASSERT_TRUE(waitFor(stPlay));
    press("ctrl+alt+s");
    ASSERT_TRUE(waitFor(stIdle));
    EXPECT_EQ(logged("Processing Speak Hotkey"), 1) << "the press during the reading asked for nothing";

    selectElsewhere(QStringLiteral("Proofread this line."));
    press("ctrl+alt+r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Proofreader() && form->Proofreader()->isVisible(); }, 10000));
    EXPECT_EQ(form->Proofreader()->TextEntry()->Text(), QStringLiteral("Proofread this line."));
    form->Proofreader()->close();
}

// Texts that name no key are logged and skipped, a key the keyboard lacks (this one has no
// F15) is logged and kept unregistered, the others work; "None" anywhere is no hotkey.
TEST_F(HotKeyWindowTest, BadStoredTextsAreSkipped)
{
    restartWith({QStringLiteral("1,1,0,I"), QStringLiteral("1,1,0,F20"), QStringLiteral("garbage"), QStringLiteral("1,0,0,None"),
                 QStringLiteral("0,1,1,F15")});
    EXPECT_EQ(logged("ReadWindowHKItem skipped: Hot Key: Registry value could not be converted to Virt Key"), 1);
    EXPECT_EQ(logged("PauseResumeHKItem skipped: Hot Key: Registry value could not be converted to Virt Key"), 1);
    EXPECT_EQ(logged("StopSpeakHKItem"), 0);
    EXPECT_EQ(form->HotKeys()->Of(hotkeys::Proofread), (hotkeys::HotKey{90, hotkeys::Alt | hotkeys::Shift}));
    EXPECT_EQ(form->HotKeys()->Error(hotkeys::Proofread), QStringLiteral("The keyboard has no such key"));
    EXPECT_EQ(logged("Hotkey Alt+Shift+F15 (Proofread) is not registered: The keyboard has no such key"), 1);
    selectElsewhere(QStringLiteral("Still imported."));
    press("ctrl+alt+i");
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts().contains(QStringLiteral("Still imported.")); }, 10000));
}

// Keys the setup's lists do not offer (Space, the keypad), stored by hand or by an older
// version, are shown as they are and kept by OK, still grabbed.
TEST_F(HotKeyWindowTest, SetupKeepsKeysItsListsDoNotOffer)
{
    restartWith({QStringLiteral("1,1,0,Space"), QStringLiteral("0,1,0,Numpad5"), QStringLiteral("0,0,0,None"),
                 QStringLiteral("0,0,0,None"), QStringLiteral("0,0,0,None")});
    whenShown("HotKeyDef", [&](QDialog *d) {
        EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->currentText(), QStringLiteral("Space"));
        EXPECT_TRUE(d->findChild<QCheckBox *>(QStringLiteral("ckbxCtrlImport"))->isChecked());
        EXPECT_TRUE(d->findChild<QCheckBox *>(QStringLiteral("ckbxAltImport"))->isChecked());
        EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->currentText(), QStringLiteral("Numpad5"));
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    form->btnHotKeyClick();
    EXPECT_EQ(form->Preferences()->HotKeyImportString(), QStringLiteral("1,1,0,Space"));
    EXPECT_EQ(form->Preferences()->HotKeyReadWindowString(), QStringLiteral("0,1,0,Numpad5"));
    selectElsewhere(QStringLiteral("Taken with Ctrl+Alt+Space."));
    press("ctrl+alt+space");
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts().contains(QStringLiteral("Taken with Ctrl+Alt+Space.")); }, 10000));
}

// With the copy switch on, the program in front is sent Ctrl+C, but only once the hotkey's
// keys are let go (else it would see Ctrl+Alt+C); its copy becomes the article. When it copies
// nothing, the request ends after the second tick and the next press works again.
TEST_F(HotKeyWindowTest, TheCopyKeystrokeWaitsForTheKeysAndGivesUp)
{
    restartWith({QStringLiteral("1,1,0,I")});
    form->Preferences()->Switches.HotKeySendsCopyKeys = true;
    selectElsewhere(QStringLiteral("Copied on request."), "--on-ctrl-c");
    xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+i")});
    QTest::qWait(500);
    const bool copiedWhileHeld = helper->canReadLine();
    xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl+alt+i")});
    EXPECT_FALSE(copiedWhileHeld);
    ASSERT_TRUE(QTest::qWaitFor([&] { return helper->canReadLine(); }, 5000));
    EXPECT_EQ(helper->readLine().trimmed(), QByteArray("copied 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts().contains(QStringLiteral("Copied on request.")); }, 10000));
    EXPECT_EQ(form->Clipboard()->PendingKind(), ClipboardWatcher::Pending::None);

    // Nothing copies now: the request ends after two ticks and then the hotkey works again.
    helper->kill();
    helper->waitForFinished(5000);
    press("ctrl+alt+i");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Clipboard()->PendingKind() != ClipboardWatcher::Pending::None; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged("tmrHotKey - second ctrl-c failed, disabling timer") == 1; }, 5000));
    EXPECT_EQ(form->Clipboard()->PendingKind(), ClipboardWatcher::Pending::None);
    selectElsewhere(QStringLiteral("Copied the second time."), "--on-ctrl-c");
    press("ctrl+alt+i");
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts().contains(QStringLiteral("Copied the second time.")); }, 10000));
}

// The dialog: its checks keep it open with their message; OK stores and grabs what it shows;
// a combination another program holds is reported and kept; Cancel changes nothing.
TEST_F(HotKeyWindowTest, SetupChecksStoresAndReportsTakenKeys)
{
    X11HotKeys other; // another program holds Ctrl+Alt+T
    ASSERT_EQ(other.Grab(1, 'T', hotkeys::Control | hotkeys::Alt), QString());
    auto choose = [](QDialog *d, const char *list, const char *key, std::initializer_list<const char *> boxes) {
        auto *combo = d->findChild<QComboBox *>(QLatin1String(list));
        combo->setCurrentIndex(combo->findText(QLatin1String(key)));
        for (const char *b : boxes)
            d->findChild<QCheckBox *>(QLatin1String(b))->setChecked(true);
    };
    auto ok = [](QDialog *d) { d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); };
    bool stayedOpen = false;
    whenShown("HotKeyDef", [&](QDialog *d) {
        choose(d, "ComboBox1", "A", {}); // a letter alone
        ok(d);
        choose(d, "ComboBox1", "C", {"ckbxCtrlImport"});
        ok(d);
        stayedOpen = d->isVisible();
        choose(d, "ComboBox1", "F5", {"ckbxShiftImport"});
        choose(d, "ComboBox3", "T", {"ckbxCtrlStopSpeak", "ckbxAltStopSpeak"});
        ok(d);
    });
    form->btnHotKeyClick();
    EXPECT_TRUE(stayedOpen);
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("You must select at least one of the Ctrl, Alt or Shift\rkeys when using an alpha-numeric hot key"));
    EXPECT_EQ(shown[1], QStringLiteral("Ctrl-C cannot be defined as a Lectavox hot key"));
    EXPECT_TRUE(shown[2].contains(QStringLiteral("Stop Speaking (Ctrl+Alt+T): The key combination is already used by another program")))
        << shown[2].toStdString();
    EXPECT_EQ(form->Preferences()->HotKeyImportString(), QStringLiteral("1,0,1,F5"));
    EXPECT_EQ(form->Preferences()->HotKeyStopSpeakString(), QStringLiteral("1,1,0,T"));
    selectElsewhere(QStringLiteral("Taken with Ctrl+Shift+F5."));
    press("ctrl+shift+F5");
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts().contains(QStringLiteral("Taken with Ctrl+Shift+F5.")); }, 10000));

    whenShown("HotKeyDef", [&](QDialog *d) {
        choose(d, "ComboBox1", "None", {});
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    form->btnHotKeyClick();
    EXPECT_EQ(form->Preferences()->HotKeyImportString(), QStringLiteral("1,0,1,F5"));
    EXPECT_EQ(form->HotKeys()->Of(hotkeys::ImportNew), (hotkeys::HotKey{80, hotkeys::Control | hotkeys::Shift}));
}

// Without an X server (a Wayland session) the dialog says why hotkeys cannot work, still keeps
// what is set, and the rest of the window works. Run with QT_QPA_PLATFORM=offscreen.
TEST_F(HotKeyWindowTest, WithoutX11TheDialogSaysSo)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "runs on its own without an X server (ctest HotKeysWithoutX11)";
    bool said = false;
    whenShown("HotKeyDef", [&](QDialog *d) {
        const QLabel *why = d->findChild<QLabel *>(QStringLiteral("HotKeysUnavailable"));
        said = why && why->isVisible() && why->text().startsWith(QStringLiteral("Global hotkeys need an X11 session"));
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("I")));
        d->findChild<QCheckBox *>(QStringLiteral("ckbxCtrlImport"))->setChecked(true);
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    form->btnHotKeyClick();
    EXPECT_TRUE(said);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    EXPECT_EQ(form->Preferences()->HotKeyImportString(), QStringLiteral("1,0,0,I"));
    article(QStringLiteral("The window reads without hotkeys."));
    form->Speaking()->ReadButtonClick();
    EXPECT_TRUE(waitFor(stPlay));
    form->Speaking()->StopBtnClick();
    EXPECT_TRUE(waitFor(stIdle));
}
