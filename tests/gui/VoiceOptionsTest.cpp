// "Voices and File Options" on the real window: voices enabled and tuned, the default voice, the
// audio file options stored and kept after a restart; refusals with their reasons; Cancel
// changes nothing; a voice test speaks.

#include "SpeakingFixture.h"

#include "gui/VoicePrefDialog.h"
#include "speech/LanguageTable.h"
#include "speech/Sapi5Unit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QAccessible>
#include <QSlider>
#include <QCheckBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class VoiceOptionsTest : public SpeakingFixture {
protected:
    void openVoices(std::function<void(TLXTTSPrefForm *)> act)
    {
        whenShown("LXTTSPrefForm", [act](QDialog *d) { act(static_cast<TLXTTSPrefForm *>(d)); });
        form->actions.voicesFileOptions->trigger();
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
    // Presses "Reload Voices" and waits for the new catalogue.
    static bool reload(TLXTTSPrefForm *d)
    {
        QSignalSpy done(d, &TLXTTSPrefForm::ReloadFinished);
        d->ReloadButton->click();
        return done.wait(20000) && done.at(0).at(0).toBool();
    }
};

} // namespace

TEST_F(VoiceOptionsTest, EditsAreStoredAndKeptAfterARestart)
{
    const QStringList voices = form->SpeechController()->GetVoiceNamesArray();
    ASSERT_GE(voices.size(), 3);
    const QString tuned = voices[0], disabled = voices[1], chosen = voices[2];
    int lowest = 0;
    openVoices([&](TLXTTSPrefForm *d) {
        // A screen reader hears the engines as open and the voices as plain items.
        QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(d->EngineVoicesTV);
        ASSERT_TRUE(tree);
        int voiceItems = 0, engineItems = 0;
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface *cell = tree->child(i);
            if (!cell || cell->role() != QAccessible::TreeItem)
                continue;
            const QString name = cell->text(QAccessible::Name);
            const bool voice = std::any_of(voices.begin(), voices.end(), [&](const QString &v) { return name.startsWith(v); });
            (voice ? voiceItems : engineItems) += 1;
            EXPECT_EQ(bool(cell->state().expanded), !voice) << name.toStdString();
        }
        EXPECT_GE(voiceItems, 3);
        EXPECT_GE(engineItems, 1);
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
        // Every format the program writes, and the synchronized text beside the files.
        EXPECT_EQ(d->FileFormatCBox->count(), 7);
        EXPECT_EQ(d->FileFormatCBox->itemText(3), QStringLiteral("Opus"));
        EXPECT_EQ(d->FileFormatCBox->itemText(6), QStringLiteral("M4B (audiobook)"));
        EXPECT_EQ(d->SyncTextCbx->count(), 4);
        EXPECT_EQ(d->SyncTextCbx->currentIndex(), 0);
        d->FileFormatCBox->setCurrentIndex(3);
        d->AudioQltyCbx->setCurrentText(QStringLiteral("64 kbps   48.00 kHz   Mono"));
        EXPECT_EQ(d->AudioQltyCbx->currentText(), QStringLiteral("64 kbps   48.00 kHz   Mono"));
        d->SyncTextCbx->setCurrentIndex(2);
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
    EXPECT_EQ(p->OUT_FileFormat(), 3);
    EXPECT_EQ(p->AudioQuality(), QStringLiteral("64 kbps   48.00 kHz   Mono"));
    EXPECT_EQ(p->OUT_SyncText(), 2);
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
        d->EditSilence->setText(QStringLiteral("0"));
        // The output folder must be one that exists and can be written, never blank.
        const QString folder = d->OutDirEdit->text();
        for (const QString &bad : {QStringLiteral("  "), QStringLiteral("/no/such/folder")}) {
            d->OutDirEdit->setText(bad);
            shown.clear();
            d->OKButton->click();
            EXPECT_TRUE(d->isVisible()) << bad.toStdString();
            EXPECT_EQ(shown, QStringList{bad.trimmed().isEmpty() ? QStringLiteral("Output Directory cannot be blank")
                                                                 : QStringLiteral("The output directory /no/such/folder does not exist.")});
        }
        d->OutDirEdit->setText(folder);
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
    EXPECT_EQ(form->State, stIdle) << "the window reads again after a test";
}

TEST(VoiceTestSentence, ComesFromTheFileByLanguage)
{
    const struct {
        int language;
        const char *sentence;
    } cases[] = {
        {1031, "Danke, dass Sie Lectavox ausprobieren."},
        {2057, "Thanks for trying Lectavox."},             // UK English reads the entry of its primary language
        {3084, "Merci d'essayer Lectavox."},               // Canadian French likewise
        {1049, "Спасибо, что попробовали Lectavox."},     // not Latin-1
        {1054, "Thanks for trying Lectavox."},             // Thai has no entry
        {0, "Thanks for trying Lectavox."},
    };
    const QString shipped = UtilsClass::ProgramFolder() + QStringLiteral("AudioTest.chl");
    ASSERT_TRUE(QFile::copy(testsupport::buildDir() + QStringLiteral("/AudioTest.chl"), shipped));
    for (const auto &c : cases)
        EXPECT_EQ(TLXTTSPrefForm::TestSentence(c.language), QString::fromUtf8(c.sentence)) << c.language;
    QFile::remove(shipped);
    EXPECT_EQ(TLXTTSPrefForm::TestSentence(1031), QStringLiteral("Thanks for trying Lectavox.")) << "without the file";
}

TEST_F(VoiceOptionsTest, ReloadedVoicesReplaceTheCatalogueOnlyOnOK)
{
    TLectavoxTTS *tts = form->SpeechController();
    const TSapi5 *adapter = tts->Sapi5API.get();
    const TVoiceList *catalogue = tts->Voices.get();
    const QStringList names = tts->GetVoiceNamesArray();
    const QString def = form->Preferences()->TTS_DefaultVoiceName();
    TMemoEntry *orphan = article(QStringLiteral("An article whose voice is no longer installed."));
    orphan->VoiceName = QStringLiteral("Gone Voice");

    // Cancel after a reload keeps the catalogue and its adapter; a test speaks meanwhile with a
    // voice of the reloaded catalogue.
    QByteArray before;
    bool spoke = false;
    openVoices([&](TLXTTSPrefForm *d) {
        before = testsupport::readFile(settingsFile());
        EXPECT_TRUE(reload(d));
        EXPECT_TRUE(d->Reloaded());
        select(d, names.value(0));
        d->TestButton->click();
        spoke = d->Testing() && tts->IsActive();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->Testing(); }, 20000));
        d->CancelButton->click();
    });
    EXPECT_TRUE(spoke);
    EXPECT_EQ(form->State, stIdle);
    EXPECT_EQ(tts->Sapi5API.get(), adapter);
    EXPECT_EQ(tts->Voices.get(), catalogue);
    EXPECT_EQ(orphan->VoiceName, QStringLiteral("Gone Voice"));
    EXPECT_EQ(testsupport::readFile(settingsFile()), before);

    // OK hands the new catalogue over; an article whose voice is gone takes the default voice.
    openVoices([&](TLXTTSPrefForm *d) {
        shown.clear();
        EXPECT_TRUE(reload(d)) << shown.join(u'|').toStdString();
        d->OKButton->click();
    });
    EXPECT_NE(tts->Sapi5API.get(), adapter);
    EXPECT_NE(tts->Voices.get(), catalogue);
    EXPECT_EQ(tts->GetVoiceNamesArray(), names);
    EXPECT_EQ(orphan->VoiceName, def);
    // The window reads through the new adapter, word by word.
    QList<int> *words = recordHighlights(orphan);
    form->DisplayArticleHandler(orphan);
    click("SpeakToolButton");
    ASSERT_TRUE(waitFor(stPlay));
    ASSERT_TRUE(waitFor(stIdle));
    EXPECT_GE(words->size(), 5);
}

TEST_F(VoiceOptionsTest, ChangingTheInterfaceExplainsItAndReloads)
{
    // Choosing an interface explains the choice, then loads that interface's voices; one that
    // cannot start is reported and the choice and catalogue stay as they were.
    TLectavoxTTS *tts = form->SpeechController();
    const TVoiceList *catalogue = tts->Voices.get();
    QStringList espeakOnly;
    for (const QString &name : tts->GetVoiceNamesArray())
        if (!name.startsWith(QLatin1String("Flite ")))
            espeakOnly << name;
    const int was = form->Preferences()->SapiVersion();
    ASSERT_EQ(was, 2);
    const auto factory = TLectavoxTTS::Sapi4Factory;
    int infoShown = 0;
    auto engineNodes = [](TLXTTSPrefForm *d) {
        QStringList out;
        for (int i = 0; i < d->EngineVoicesTV->topLevelItemCount(); ++i)
            out << d->EngineVoicesTV->topLevelItem(i)->text(0);
        return out;
    };
    openVoices([&](TLXTTSPrefForm *d) {
        // Cancel in the explanation: nothing happens.
        whenShown("SapiVersionInfoForm", [&](QDialog *info) {
            ++infoShown;
            info->reject();
        });
        d->SapiVersionCB->setCurrentIndex(0);
        EXPECT_EQ(d->SapiVersionCB->currentIndex(), was);
        // Proceed, not to be shown again: the older interface alone, with Flite's voices only.
        whenShown("SapiVersionInfoForm", [&](QDialog *info) {
            ++infoShown;
            info->findChild<QCheckBox *>(QStringLiteral("DisableCheckBox"))->setChecked(true);
            info->accept();
        });
        QSignalSpy older(d, &TLXTTSPrefForm::ReloadFinished);
        d->SapiVersionCB->setCurrentIndex(0);
        ASSERT_TRUE(older.wait(20000));
        EXPECT_TRUE(older.at(0).at(0).toBool());
        EXPECT_EQ(engineNodes(d), QStringList{QStringLiteral("Flite")});
        // Without the explanation this time.
        QSignalSpy newer(d, &TLXTTSPrefForm::ReloadFinished);
        d->SapiVersionCB->setCurrentIndex(1);
        ASSERT_TRUE(newer.wait(20000));
        EXPECT_TRUE(newer.at(0).at(0).toBool());
        EXPECT_FALSE(engineNodes(d).contains(QStringLiteral("Flite")));
        // An interface that cannot start: the reason, and the choice kept.
        TLectavoxTTS::Sapi4Factory = nullptr;
        shown.clear();
        QSignalSpy failed(d, &TLXTTSPrefForm::ReloadFinished);
        d->SapiVersionCB->setCurrentIndex(0);
        ASSERT_TRUE(failed.wait(20000));
        TLectavoxTTS::Sapi4Factory = factory;
        EXPECT_FALSE(failed.at(0).at(0).toBool());
        EXPECT_EQ(d->SapiVersionCB->currentIndex(), 1);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("Sapi4"))) << shown[0].toStdString();
        d->OKButton->click();
    });
    TLectavoxTTS::Sapi4Factory = factory;
    EXPECT_EQ(infoShown, 2);
    EXPECT_NE(tts->Voices.get(), catalogue);
    EXPECT_EQ(tts->GetVoiceNamesArray(), espeakOnly);
    EXPECT_EQ(tts->Sapi4API, nullptr);
    restart();
    EXPECT_EQ(form->Preferences()->SapiVersion(), 1);
    EXPECT_FALSE(form->Preferences()->ShowSapiVersionInfo());
}
