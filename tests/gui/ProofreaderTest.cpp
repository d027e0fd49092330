// The proofreader on the real engine and X server: it speaks its text with the highlight,
// hides the main window meanwhile, and closes or stays by its settings.

#include "SpeakingFixture.h"

#include "gui/ProofreaderWindow.h"
#include "gui/StatusLine.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSVoiceUnit.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {

class ProofreaderTest : public SpeakingFixture {
protected:
    TProofReaderForm *launch(const QString &text)
    {
        form->LaunchProofreaderWindow(0, text);
        TProofReaderForm *p = form->Proofreader();
        EXPECT_TRUE(p && p->isVisible());
        return p;
    }
};

// Speaks with the highlight in its own text box, above the other windows; the main window is
// away meanwhile and back when it closes at the end of the reading.
TEST_F(ProofreaderTest, SpeaksItsTextAndClosesAtTheEnd)
{
    form->Preferences()->SetPR_AutoClose(true);
    const QString text = QStringLiteral("Proofread these few words aloud, please.");
    TProofReaderForm *p = launch(text);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
    // Hidden to the tray, or minimised where there is none.
    EXPECT_TRUE(!form->isVisible() || form->isMinimized());
    QList<int> &starts = *recordHighlights(p->TextEntry());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p->isVisible(); }, 30000));
    EXPECT_GE(starts.size(), 5);
    EXPECT_TRUE(starts.contains(int(text.indexOf(QStringLiteral("words")))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && !form->isMinimized(); }, 5000));
    EXPECT_EQ(form->State, stIdle);
}

// Without "close when finished" it stays with its voice controls off; a second request takes
// its place and still brings the main window back when it closes.
TEST_F(ProofreaderTest, StaysOpenAndASecondRequestReplacesIt)
{
    form->Preferences()->SetPR_AutoClose(false);
    TProofReaderForm *p = launch(QStringLiteral("A short one."));
    ASSERT_TRUE(p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 10000));
    EXPECT_EQ(form->StatusPanel0->text(), QStringLiteral("Proofreading"));
    ASSERT_TRUE(waitFor(stIdle));
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->isEnabled());
    EXPECT_FALSE(p->findChild<QSlider *>(QStringLiteral("SpeedTrackBar"))->isEnabled());

    // Where a tray holds it, the hidden window is not visible at all (here it is minimised).
    form->hide();
    TProofReaderForm *second = launch(QStringLiteral("The second request."));
    ASSERT_TRUE(second);
    EXPECT_TRUE(!form->isVisible() || form->isMinimized());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 10000));
    second->close();
    EXPECT_EQ(form->State, stIdle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && !form->isMinimized(); }, 5000));
}

// Shown again (restored after being minimised) it goes on reading instead of starting over; its
// voice list holds the favourite voices of the enabled engines only.
TEST_F(ProofreaderTest, ShowingItAgainGoesOnAndItListsTheFavourites)
{
    form->Preferences()->SetPR_AutoClose(true);
    TVoiceList &voices = *form->SpeechController()->Voices;
    ASSERT_GE(voices.Count(), 2);
    TVoiceEntry *left = voices.Item(voices.Count() - 1);
    left->Favorite = false;
    TProofReaderForm *p = launch(QStringLiteral("A longer text for the proofreader to read while it is minimised. ").repeated(6));
    ASSERT_TRUE(p);
    auto *list = p->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    const QStringList favourites = form->SpeechController()->GetVoiceNamesArray();
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed << list->itemText(i);
    EXPECT_EQ(listed, favourites);
    EXPECT_FALSE(listed.contains(left->Name));
    left->Favorite = true;

    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 10000));
    const qsizetype runs = logged("Entered PlayMemoEntry");
    p->hide();
    p->show();
    QTest::qWait(500);
    EXPECT_EQ(logged("Entered PlayMemoEntry"), runs);
    EXPECT_EQ(form->State, stPlay);
    p->close();
}

// Three quick moves of the speed bar while it speaks restart the reading once.
TEST_F(ProofreaderTest, QuickSpeedMovesRestartOnce)
{
    form->Preferences()->SetPR_AutoClose(true);
    TProofReaderForm *p = launch(QStringLiteral("A longer text for the proofreader to read while its speed bar moves. ").repeated(6));
    ASSERT_TRUE(p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->State == stPlay; }, 10000));
    auto *speed = p->findChild<QSlider *>(QStringLiteral("SpeedTrackBar"));
    ASSERT_TRUE(speed->isVisible());
    const qsizetype runs = logged("Entered PlayMemoEntry");
    for (int step : {1, 2, 3}) {
        speed->setValue(speed->value() + (speed->value() < speed->maximum() ? 1 : -1) * step);
        QTest::qWait(100);
    }
    EXPECT_EQ(p->findChild<QLabel *>(QStringLiteral("SpeedValueLabel"))->text(), QString::number(speed->value()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged("Entered PlayMemoEntry") > runs; }, 5000));
    QTest::qWait(1500);
    EXPECT_EQ(logged("Entered PlayMemoEntry"), runs + 1);
    p->close();
    EXPECT_EQ(form->State, stIdle);
}

// Its font and colours are its own settings, each falling back to the articles'.
TEST_F(ProofreaderTest, LookFallsBackToTheArticles)
{
    TPreferences *prefs = form->Preferences();
    prefs->SetArticleFontName(QStringLiteral("DejaVu Serif"));
    prefs->SetArticleFontSize(15);
    prefs->SetForegroundColor(0x0000FF); // red as 0x00BBGGRR
    prefs->SetPR_FontName(QString());
    prefs->SetPR_FontSize(-999);
    prefs->SetPR_ForegroundColor(-1);
    prefs->SetPR_BackgroundColor(0xFF0000); // blue
    TextLook look = ProofreaderLook::FromSettings(*prefs);
    EXPECT_EQ(look.font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(look.font.pointSize(), 15);
    EXPECT_EQ(look.text, QColor(255, 0, 0));
    EXPECT_EQ(look.background, QColor(0, 0, 255));
    prefs->SetPR_FontName(QStringLiteral("DejaVu Sans Mono"));
    prefs->SetPR_FontSize(9);
    prefs->SetPR_FontStyleString(QStringLiteral("1,1,0,0"));
    look = ProofreaderLook::FromSettings(*prefs);
    EXPECT_EQ(look.font.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(look.font.pointSize(), 9);
    EXPECT_TRUE(look.font.bold() && look.font.italic() && !look.font.underline());
}

// Font / Colors: the highlight colour picked (with a custom colour kept for next time) and
// a new size reach the text box and its settings; Cancel changes nothing.
TEST_F(ProofreaderTest, FontAndColoursOfItsOwn)
{
    TPreferences *prefs = form->Preferences();
    prefs->SetPR_AutoClose(false);
    TProofReaderForm *p = launch(QStringLiteral("Colours to check."));
    ASSERT_TRUE(p);
    ASSERT_TRUE(waitFor(stIdle));
    const QColor picked(10, 200, 30), custom(1, 2, 3);
    whenShown("LXColorDialog", [&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Highlight Background"));
        QColorDialog::setCustomColor(0, custom);
        static_cast<QColorDialog *>(d)->setCurrentColor(picked);
        d->accept();
    });
    whenShown("LXFontDialog", [&](QDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("HighlightBackgroundBtn"))->click();
        d->findChild<QSpinBox *>(QStringLiteral("SizeSpin"))->setValue(21);
        d->accept();
    });
    QPushButton *fontButton = p->findChild<QPushButton *>(QStringLiteral("FontButton"));
    fontButton->click();
    EXPECT_EQ(p->TextEntry()->Editor()->HighlightColours().second, picked);
    EXPECT_EQ(p->TextEntry()->Editor()->font().pointSize(), 21);
    EXPECT_EQ(prefs->PR_HL_BackgroundColor(), textlook::ToColorRef(picked));
    EXPECT_EQ(prefs->PR_FontSize(), 21);
    EXPECT_EQ(prefs->PR_FontStyleString(), QStringLiteral("0,0,0,0")); // the upright style of the family was kept
    EXPECT_EQ(ProofreaderLook::FromSettings(*prefs).highlightBackground, picked);
    // The custom colour is offered again by the next picker.
    QColorDialog::setCustomColor(0, Qt::white);
    TLXColorDialog next;
    next.LoadCustomColours(*prefs);
    EXPECT_EQ(QColorDialog::customColor(0), custom);

    whenShown("LXFontDialog", [&](QDialog *d) {
        static_cast<TLXFontDialog *>(d)->SetNormalBackground(Qt::yellow);
        d->findChild<QSpinBox *>(QStringLiteral("SizeSpin"))->setValue(8);
        d->reject();
    });
    fontButton->click();
    EXPECT_EQ(p->TextEntry()->Editor()->font().pointSize(), 21);
    EXPECT_NE(p->TextEntry()->Editor()->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(prefs->PR_FontSize(), 21);
    p->close();
}

// The Speak menu opens it on the selected text, as its hotkey does; screen readers meet a
// dialog (not a bare pane), and Escape closes it like its close button.
TEST_F(ProofreaderTest, FromTheMenuAsADialogThatEscapeCloses)
{
    form->Preferences()->SetPR_AutoClose(false);
    const QString text = QStringLiteral("Selected words to proofread.");
    QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
    QAction *item = form->actions.proofreadSelection;
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Proofreader() && form->Proofreader()->isVisible(); }, 10000));
    TProofReaderForm *p = form->Proofreader();
    EXPECT_EQ(p->TextEntry()->Text(), text);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(p);
    ASSERT_TRUE(a11y);
    EXPECT_EQ(a11y->role(), QAccessible::Dialog);
    ASSERT_TRUE(testsupport::activate(p));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : p, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && !form->isMinimized(); }, 5000));
}

} // namespace
