// The program options window: every bound control names a registered setting; a failing check
// keeps the window on its page with the reason; Cancel leaves the settings file as it was (the
// window alone); values typed are stored and shown again after a restart, and OK applies the
// toolbars' look (with the main window).

#include "SpeakingFixture.h"

#include "gui/AppPrefDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

QWidget *bound(QDialog *d, const char *setting)
{
    for (QWidget *w : d->findChildren<QWidget *>())
        if (w->property("setting").toString() == QLatin1String(setting))
            return w;
    ADD_FAILURE() << "no control for " << setting;
    return nullptr;
}
QString settingsFile() { return testsupport::root() + QStringLiteral("/config/QuillonTech/user.reg"); }

class OptionsTest : public SpeakingFixture {
protected:
    void openOptions(std::function<void(TLXAppPrefForm *)> act)
    {
        whenShown("LXAppPrefForm", [act](QDialog *d) { act(static_cast<TLXAppPrefForm *>(d)); });
        form->actions.options->trigger();
    }
};


// The options window on its own: settings of its own, no main window.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = QuillonTools::SetMessagePresenter([this](const QuillonTools::MessageRequest &r) {
            shown << r.text;
            return int(QuillonTools::mrOk);
        });
    }
    void TearDown() override { QuillonTools::SetMessagePresenter(previous); }
    void openOptions(std::function<void(TLXAppPrefForm *)> act)
    {
        prefs.Save(); // as the window does before it opens the options
        TLXAppPrefForm dialog(prefs, voices);
        testsupport::whenShown(&dialog, "LXAppPrefForm", [act](QDialog *d) { act(static_cast<TLXAppPrefForm *>(d)); });
        dialog.Execute();
    }
    TPreferences prefs;
    const QStringList voices{QStringLiteral("English (America)"), QStringLiteral("English (Great Britain)")};
    QStringList shown;
    QuillonTools::MessagePresenter previous;
};

} // namespace

TEST_F(OptionsDialogTest, EveryBoundControlNamesARegisteredSetting)
{
    TLXAppPrefForm dialog(prefs, {});
    const QStringList names = dialog.BoundSettings();
    EXPECT_GE(names.size(), 14);
    for (const QString &n : names)
        EXPECT_TRUE(prefs.IsRegistered(n)) << n.toStdString();
}

// Nothing the program cannot do is offered: skins, a splash screen, an update check.
TEST_F(OptionsDialogTest, NoOptionThatDoesNothing)
{
    openOptions([&](TLXAppPrefForm *d) {
        QStringList pages;
        for (int i = 0; i < d->Pages->count(); ++i)
            pages << d->Pages->tabText(i);
        EXPECT_FALSE(pages.join(u'|').contains(QStringLiteral("Skin"))) << pages.join(u'|').toStdString();
        for (const QCheckBox *c : d->findChildren<QCheckBox *>())
            EXPECT_FALSE(c->text().contains(QStringLiteral("Splash")) || c->text().contains(QStringLiteral("updates")))
                << c->text().toStdString();
        d->CancelButton->click();
    });
}


TEST_F(OptionsTest, ValuesAreStoredAndShownAgainAfterARestart)
{
    const QStringList voices = form->SpeechController()->GetVoiceNamesArray();
    ASSERT_GE(voices.size(), 2);
    openOptions([&](TLXAppPrefForm *d) {
        static_cast<QCheckBox *>(bound(d, "SI_AutoSpeak"))->setChecked(true);
        static_cast<QCheckBox *>(bound(d, "CB_Monitor"))->setChecked(false);
        static_cast<QLineEdit *>(bound(d, "CB_ThreshHold"))->setText(QStringLiteral("25"));
        static_cast<QLineEdit *>(bound(d, "PauseBetweenSentences"))->setText(QStringLiteral("3.5"));
        static_cast<QLineEdit *>(bound(d, "PauseBetweenParagraphs"))->setText(QStringLiteral("0"));
        bound(d, "MI_Voice")->findChildren<QRadioButton *>().value(2)->setChecked(true);
        bound(d, "CB_DfltPromptAction")->findChildren<QRadioButton *>().value(1)->setChecked(true);
        d->findChild<QComboBox *>(QStringLiteral("DfltVoiceCB"))->setCurrentIndex(1);
        d->findChild<QComboBox *>(QStringLiteral("ButtonStyleCB"))->setCurrentIndex(2);
        d->findChild<QComboBox *>(QStringLiteral("FloatingToolbarCB"))->setCurrentIndex(1);
        d->findChild<QLineEdit *>(QStringLiteral("PromptTimeEdit"))->setText(QStringLiteral("7"));
        for (QCheckBox *c : d->findChildren<QCheckBox *>())
            if (c->text().contains(QStringLiteral("system t&ray")))
                c->setChecked(false);
        // A picture of every page.
        QDir().mkpath(testsupport::buildDir() + QStringLiteral("/test-artifacts"));
        for (int i = 0; i < d->Pages->count(); ++i) {
            d->Pages->setCurrentIndex(i);
            EXPECT_TRUE(d->grab().save(testsupport::buildDir() + QStringLiteral("/test-artifacts/options-page-%1.png").arg(i + 1)));
        }
        d->OKButton->click();
    });
    EXPECT_FALSE(form->actions.watchClipboard->isChecked()) << "the menu follows the stored choice";
    restart();
    TPreferences *p = form->Preferences();
    EXPECT_TRUE(p->SI_AutoSpeak());
    EXPECT_FALSE(p->CB_Monitor());
    EXPECT_EQ(p->CB_ThreshHold(), 25);
    EXPECT_EQ(p->PauseBetweenSentences(), QStringLiteral("3.5"));
    EXPECT_EQ(p->MI_Voice(), 2);
    EXPECT_EQ(p->CB_DfltPromptAction(), 1);
    EXPECT_EQ(p->CB_PromptDelay(), 7);
    EXPECT_EQ(p->TTS_DefaultVoiceName(), voices[1]);
    EXPECT_EQ(p->ToolbarButtonStyle(), 2);
    EXPECT_EQ(p->ToolbarOnMinOption(), 1);
    EXPECT_EQ(p->CloseWindowAction(), QStringLiteral("Exit"));
    // The window shows them again.
    openOptions([&](TLXAppPrefForm *d) {
        EXPECT_TRUE(static_cast<QCheckBox *>(bound(d, "SI_AutoSpeak"))->isChecked());
        EXPECT_EQ(static_cast<QLineEdit *>(bound(d, "CB_ThreshHold"))->text(), QStringLiteral("25"));
        EXPECT_TRUE(bound(d, "MI_Voice")->findChildren<QRadioButton *>().value(2)->isChecked());
        EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("DfltVoiceCB"))->currentText(), voices[1]);
        d->CancelButton->click();
    });
}

// OK applies the toolbars' look at once: the button style of each toolbar and whether the
// floating one stays above other windows.
TEST_F(OptionsTest, OkAppliesTheToolbarsLook)
{
    const struct {
        int main, floating;
        bool onTop;
        Qt::ToolButtonStyle mainShown, floatingShown;
        int mainSide;
    } cases[] = {{0, 2, true, Qt::ToolButtonIconOnly, Qt::ToolButtonIconOnly, 16},
                 {1, 0, false, Qt::ToolButtonTextUnderIcon, Qt::ToolButtonIconOnly, 32},
                 {2, 1, true, Qt::ToolButtonIconOnly, Qt::ToolButtonTextUnderIcon, 32}};
    for (const auto &c : cases) {
        openOptions([&](TLXAppPrefForm *d) {
            d->findChild<QComboBox *>(QStringLiteral("ButtonStyleCB"))->setCurrentIndex(c.main);
            d->findChild<QComboBox *>(QStringLiteral("FloatingStyleCB"))->setCurrentIndex(c.floating);
            static_cast<QCheckBox *>(bound(d, "ToolbarOnTop"))->setChecked(c.onTop);
            d->OKButton->click();
        });
        auto *speak = form->findChild<QToolButton *>(QStringLiteral("SpeakToolButton"));
        ASSERT_TRUE(speak);
        EXPECT_FALSE(speak->icon().isNull());
        EXPECT_EQ(speak->toolButtonStyle(), c.mainShown) << c.main;
        EXPECT_EQ(speak->iconSize(), QSize(c.mainSide, c.mainSide)) << c.main;
        EXPECT_EQ(speak->autoRaise(), c.main == 0) << "small buttons are flat";
        EXPECT_EQ(speak->accessibleName(), QStringLiteral("Speak all articles"));
        QToolButton *floatingButton = form->FloatingToolbar->findChild<QToolButton *>();
        ASSERT_TRUE(floatingButton);
        EXPECT_EQ(floatingButton->toolButtonStyle(), c.floatingShown) << c.floating;
        EXPECT_EQ(form->FloatingToolbar->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
    }
}

TEST_F(OptionsDialogTest, AFailingCheckKeepsThePageAndCancelChangesNothing)
{
    const struct {
        const char *pause, *message;
    } pauses[] = {{"61", "Pause interval cannot exceed 60 seconds"},
                  {"-1", "Pause interval must be greater than 0"},
                  {" ", "Pause interval cannot be blank"},
                  {"abc", "'abc' is not a valid floating point value"},
                  {"0", ""},
                  {"3.5", ""}};
    for (const auto &c : pauses)
        EXPECT_EQ(TLXAppPrefForm::PauseIntervalProblem(QLatin1String(c.pause)), QLatin1String(c.message)) << c.pause;

    QByteArray before;
    openOptions([&](TLXAppPrefForm *d) {
        before = testsupport::readFile(settingsFile());
        // The clipboard page cannot be left with an empty threshold.
        d->Pages->setCurrentIndex(1);
        static_cast<QLineEdit *>(bound(d, "CB_ThreshHold"))->clear();
        shown.clear();
        d->Pages->setCurrentIndex(2);
        EXPECT_EQ(d->Pages->currentIndex(), 1);
        EXPECT_EQ(shown, QStringList{QStringLiteral("Ignore Clipboard Text Threshold cannot be blank")});
        static_cast<QLineEdit *>(bound(d, "CB_ThreshHold"))->setText(QStringLiteral("10"));
        d->Pages->setCurrentIndex(2);
        static_cast<QLineEdit *>(bound(d, "PauseBetweenSentences"))->setText(QStringLiteral("61"));
        shown.clear();
        d->OKButton->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(shown, QStringList{QStringLiteral("Pause interval cannot exceed 60 seconds")});
        d->CancelButton->click();
    });
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(testsupport::readFile(settingsFile()), before);

    // A default voice the list does not hold (not a favourite) is kept by OK.
    prefs.SetTTS_DefaultVoiceName(QStringLiteral("A Voice Not In The List"));
    openOptions([](TLXAppPrefForm *d) { d->OKButton->click(); });
    EXPECT_EQ(prefs.TTS_DefaultVoiceName(), QStringLiteral("A Voice Not In The List"));
}
