// "Voices and File Options" on the real window: voices enabled and tuned, the default voice, the
// audio file options stored and kept after a restart; refusals with their reasons; Cancel
// changes nothing; a voice test speaks.

#include "SpeakingFixture.h"

#include "gui/VoicePrefDialog.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class VoiceOptionsTest : public SpeakingFixture {
protected:
    void openVoices(std::function<void(TLXTTSPrefForm *)> act)
    {
        whenShown("LXTTSPrefForm", [act](QDialog *d) { act(static_cast<TLXTTSPrefForm *>(d)); });
        form->action(QStringLiteral("VoicesFileOptions1"))->trigger();
    }
    // Selects the tree node whose caption starts with `name`.
    static QTreeWidgetItem *select(TLXTTSPrefForm *d, const QString &name)
    {
        for (QTreeWidgetItemIterator it(d->EngineVoicesTV); *it; ++it)
            if ((*it)->text(0) == name || (*it)->text(0).startsWith(name + QStringLiteral(" ("))) {
                d->EngineVoicesTV->setCurrentItem(*it);
                return *it;
            }
        ADD_FAILURE() << "no node " << name.toStdString();
        return nullptr;
    }
    static QString settingsFile() { return testsupport::root() + QStringLiteral("/config/QuillonTech/user.reg"); }
};

} // namespace

TEST_F(VoiceOptionsTest, EditsAreStoredAndKeptAfterARestart)
{
    const QStringList voices = form->SpeechController()->GetVoiceNamesArray();
    ASSERT_GE(voices.size(), 3);
    const QString tuned = voices[0], disabled = voices[1], chosen = voices[2];
    int lowest = 0;
    openVoices([&](TLXTTSPrefForm *d) {
        select(d, tuned);
        ASSERT_TRUE(d->TrkBarSpeed->isVisible());
        lowest = d->TrkBarSpeed->minimum();
        d->TrkBarSpeed->setValue(lowest);
        select(d, disabled);
        d->EnableButton->click();
        select(d, chosen);
        d->SetDefaultButton->click();
        EXPECT_FALSE(d->EnableButton->isEnabled()) << "the default voice cannot be disabled";
        d->Pages->setCurrentIndex(1);
        d->FileFormatCBox->setCurrentIndex(1);
        d->AudioQltyCbx->setCurrentText(QStringLiteral("64 kbps   44.10 kHz   Mono"));
        d->cbxTTSWavRate->setCurrentText(QStringLiteral("10x"));
        d->EditSilence->setText(QStringLiteral("0.25"));
        // A picture of each page; the window fits a small screen.
        QDir().mkpath(testsupport::buildDir() + QStringLiteral("/test-artifacts"));
        for (int i = 0; i < d->Pages->count(); ++i) {
            d->Pages->setCurrentIndex(i);
            EXPECT_TRUE(d->grab().save(testsupport::buildDir() + QStringLiteral("/test-artifacts/voice-options-page-%1.png").arg(i + 1)));
        }
        EXPECT_LE(d->height(), 768 - 60);
        EXPECT_LE(d->width(), 1366);
        d->OKButton->click();
    });
    restart();
    TPreferences *p = form->Preferences();
    EXPECT_EQ(p->TTS_DefaultVoiceName(), chosen);
    EXPECT_EQ(p->OUT_FileFormat(), 1);
    EXPECT_EQ(p->AudioQuality(), QStringLiteral("64 kbps   44.10 kHz   Mono"));
    EXPECT_EQ(p->TTS_WaveConvRate(), 2560);
    EXPECT_EQ(p->PauseAtWavEOF(), 250);
    const TVoiceList &list = *form->SpeechController()->Voices;
    EXPECT_EQ(list.FindVoiceExact(tuned)->Speed, lowest);
    EXPECT_FALSE(list.FindVoiceExact(disabled)->Favorite);
    EXPECT_FALSE(form->SpeechController()->GetVoiceNamesArray().contains(disabled));
}

TEST_F(VoiceOptionsTest, RefusalsAndCancelChangeNothing)
{
    EXPECT_EQ(TLXTTSPrefForm::SilenceProblem(QStringLiteral("abc")),
              QStringLiteral("The valud specified for 'Silence at End of Audio File' is not a valid number"));
    EXPECT_EQ(TLXTTSPrefForm::SilenceProblem(QStringLiteral("-1")), QStringLiteral("Silence at End of Audio File must be 0 or greater"));
    EXPECT_EQ(TLXTTSPrefForm::SilenceProblem(QStringLiteral("0.25")), QString());

    const QString def = form->Preferences()->TTS_DefaultVoiceName();
    const QStringList voices = form->SpeechController()->GetVoiceNamesArray();
    QByteArray before;
    openVoices([&](TLXTTSPrefForm *d) {
        before = testsupport::readFile(settingsFile());
        // The engine of the default voice cannot be disabled.
        const TVoiceEntry *v = form->SpeechController()->Voices->FindVoiceExact(def);
        ASSERT_TRUE(v && v->Engine);
        select(d, v->Engine->EngineName);
        shown.clear();
        d->EnableButton->click();
        EXPECT_EQ(shown, QStringList{QStringLiteral("This engine cannot be disabled because it contains the default voice, [") + def +
                                     u']'});
        // Double-clicking the default voice says so.
        QTreeWidgetItem *node = select(d, def);
        shown.clear();
        Q_EMIT d->EngineVoicesTV->itemDoubleClicked(node, 0);
        EXPECT_EQ(shown, QStringList{def + QStringLiteral(" is the default voice")});
        // A bad silence keeps the page.
        d->Pages->setCurrentIndex(1);
        d->EditSilence->setText(QStringLiteral("abc"));
        shown.clear();
        d->OKButton->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(shown.size(), 1);
        // Changes, then Cancel.
        d->Pages->setCurrentIndex(0);
        select(d, voices.value(1));
        d->SetDefaultButton->click();
        d->CancelButton->click();
    });
    EXPECT_EQ(form->Preferences()->TTS_DefaultVoiceName(), def);
    EXPECT_EQ(testsupport::readFile(settingsFile()), before);
}

TEST_F(VoiceOptionsTest, AVoiceTestSpeaks)
{
    const QString voice = form->SpeechController()->GetVoiceNamesArray().value(0);
    bool spoke = false, ended = false;
    openVoices([&](TLXTTSPrefForm *d) {
        select(d, voice);
        d->TestButton->click();
        spoke = d->Testing() && form->SpeechController()->IsActive();
        EXPECT_FALSE(d->OKButton->isEnabled());
        ended = QTest::qWaitFor([&] { return !d->Testing(); }, 20000);
        EXPECT_TRUE(d->OKButton->isEnabled());
        d->CancelButton->click();
    });
    EXPECT_TRUE(spoke);
    EXPECT_TRUE(ended);
}
