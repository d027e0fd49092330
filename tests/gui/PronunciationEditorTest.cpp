// "Pronunciation Editor" on the real window: the pronunciation table and the lexicon edited,
// each refusing what belongs to the other, the lexicon exported and imported, a test spoken.

#include "SpeakingFixture.h"

#include "gui/LexEditDialog.h"
#include "platform/sapi5/UserLexicon.h"
#include "text/TTSFilter.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

TEST(PronunciationChecks, RefuseWhatCannotBeApplied)
{
    const QString set = QStringLiteral("|h|eh|l|ow|1|");
    struct Case {
        const char *word, *pronunciation;
        bool other; // defined in the other editor
        const char *problem;
        bool onWord;
    };
    const Case basic[] = {
        {" ", "x", false, "Enter a word first, then how you would like the word pronounced", true},
        {"a~b", "x", false, "The character '~' is reserved and cannot be used in the Basic Pronunciation Editor", true},
        {"{{re=colou?r}} x", "colour", false, "Regular Expressions and Mask Strings must end with trailing '}}' characters.", true},
        {"{{re=colou?r}}", "colour", true, "", true},
        {"Dr", " ", false, "Enter a pronunciation for the word 'Dr'", false},
        {"Dr", "Doc~tor", false, "The character '~' is reserved and cannot be used in the Basic Pronunciation Editor", false},
        {"tomato", "tomayto", true, "The word tomato is already defined in the advanced editor.\n\rDelete the word from advanced editor before defining in basic.", false},
        {"Dr", "Doctor", false, "", true},
    };
    for (const Case &c : basic) {
        bool onWord = true;
        EXPECT_EQ(TLexEditForm::BasicProblem(QString::fromUtf8(c.word), QString::fromUtf8(c.pronunciation), c.other, true, &onWord),
                  QString::fromUtf8(c.problem)) << c.word;
        if (*c.problem)
            EXPECT_EQ(onWord, c.onWord) << c.word;
    }
    const Case advanced[] = {
        {"{{re=colou?r}}", "h eh", false, "Regular Expressions and Mask Strings are supported only in the Basic Pronunciation Editor", true},
        {"hello", "", false, "Enter a pronunciation for the word 'hello'", false},
        {"Dr", "h eh", true, "The word Dr is already defined in the basic editor.\n\rDelete the word from basic editor before defining in advanced.", true},
        {"hello", "h eh lx ow", false, "Invalid phoneme - lx", false},
        {"hello", "h eh 1  l ow", false, "", true},
    };
    for (const Case &c : advanced) {
        QString bad;
        EXPECT_EQ(TLexEditForm::AdvancedProblem(QString::fromUtf8(c.word), QString::fromUtf8(c.pronunciation), c.other, set, &bad),
                  QString::fromUtf8(c.problem)) << c.word;
        EXPECT_EQ(bad, QString::fromUtf8(c.problem).startsWith(QLatin1String("Invalid")) ? QStringLiteral("lx") : QString());
    }
}

namespace {
class PronunciationEditorTest : public SpeakingFixture {
protected:
    void SetUp() override
    {
        // The phone table ships beside the program.
        QFile::copy(testsupport::buildDir() + QStringLiteral("/Phoneme.chl"), UtilsClass::ProgramFolder() + QStringLiteral("Phoneme.chl"));
        SpeakingFixture::SetUp();
    }
    void TearDown() override
    {
        SpeakingFixture::TearDown();
        QFile::remove(UtilsClass::ProgramFolder() + QStringLiteral("Phoneme.chl"));
    }
    void openEditor(std::function<void(TLexEditForm *)> act)
    {
        whenShown("LexEditForm", [act](QDialog *d) { act(static_cast<TLexEditForm *>(d)); });
        form->actions.pronunciationEditor->trigger();
    }
    static void enter(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        Q_EMIT edit->editingFinished();
    }
};
} // namespace

TEST_F(PronunciationEditorTest, BothKindsAreEditedAndKeptApart)
{
    sapi5::UserLexicon &lexicon = sapi5::UserLexicon::Instance();
    TLookupTable &table = form->SpeechController()->Filter->UserTable();
    openEditor([&](TLexEditForm *d) {
        ASSERT_TRUE(d->AdvancedAvailable);
        // Two case-sensitive entries of the same letters live side by side.
        for (const char *word : {"Dr", "DR"}) {
            enter(d->BaWordEdit, QString::fromLatin1(word));
            d->BaPronunciationEdit->setText(QStringLiteral("Doctor"));
            d->BaCaseSensChkBox->setChecked(true);
            d->BaApplyBtn->click();
        }
        EXPECT_EQ(d->BaLexListView->topLevelItemCount(), 2);
        enter(d->BaWordEdit, QStringLiteral("dr"));
        EXPECT_TRUE(d->BaLexListView->selectedItems().isEmpty());
        EXPECT_TRUE(d->BaCaseSensChkBox->isChecked());
        EXPECT_FALSE(d->BaCaseSensChkBox->isEnabled());

        // The lexicon: blanks folded, stored lower-cased; a word of the table is refused there.
        d->Pages->setCurrentIndex(1);
        ASSERT_GT(d->PhonemeListView->topLevelItemCount(), 30);
        d->WordEdit->setText(QStringLiteral("Café"));
        d->PronunciationEdit->setText(QStringLiteral("k ae  f ey 1"));
        d->ApplyBtn->click();
        d->WordEdit->setText(QStringLiteral("Dr"));
        d->PronunciationEdit->setText(QStringLiteral("d aa k t er"));
        shown.clear();
        d->ApplyBtn->click();
        EXPECT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.value(0).startsWith(QLatin1String("The word Dr is already defined in the basic editor.")));
        // Phones go in between phones from the list (Enter or a double click on a row).
        d->PronunciationEdit->setText(QStringLiteral("k ae"));
        d->PronunciationEdit->setCursorPosition(1);
        Q_EMIT d->PhonemeListView->itemActivated(d->PhonemeListView->findItems(QStringLiteral("f"), Qt::MatchExactly).value(0), 0);
        EXPECT_EQ(d->PronunciationEdit->text(), QStringLiteral("k f ae"));
        d->PronunciationEdit->setCursorPosition(d->PronunciationEdit->text().size());
        Q_EMIT d->PhonemeListView->itemActivated(d->PhonemeListView->findItems(QStringLiteral("ey"), Qt::MatchExactly).value(0), 0);
        EXPECT_EQ(d->PronunciationEdit->text(), QStringLiteral("k f ae ey "));
        d->PronunciationEdit->setText(QStringLiteral("kae"));
        d->PronunciationEdit->setCursorPosition(1);
        shown.clear();
        Q_EMIT d->PhonemeListView->itemActivated(d->PhonemeListView->findItems(QStringLiteral("f"), Qt::MatchExactly).value(0), 0);
        EXPECT_EQ(shown, QStringList{QStringLiteral("Invalid phoneme symbol insertion.  Position cursor between phoneme strings")});
        // A phone typed wrong shows the warning.
        d->PronunciationEdit->setText(QStringLiteral("k ae lx"));
        Q_EMIT d->PronunciationEdit->textEdited(d->PronunciationEdit->text());
        EXPECT_TRUE(d->epImage2->isVisibleTo(d));
        // And the table refuses a word of the lexicon.
        d->Pages->setCurrentIndex(0);
        enter(d->BaWordEdit, QStringLiteral("café"));
        d->BaPronunciationEdit->setText(QStringLiteral("coffee"));
        shown.clear();
        d->BaApplyBtn->click();
        EXPECT_TRUE(shown.value(0).startsWith(QStringLiteral("The word café is already defined in the advanced editor."))) << shown.join(u'|').toStdString();
        d->findChild<QPushButton *>(QStringLiteral("BaDoneBtn"))->click();
    });
    EXPECT_EQ(lexicon.Pronunciations(QStringLiteral("café")),
              (QList<sapi5::LexiconPronunciation>{{1033, 0, QStringLiteral("k ae f ey 1")}}));
    EXPECT_TRUE(table.Exists(QStringLiteral("Dr")) && table.Exists(QStringLiteral("DR")));
    EXPECT_FALSE(table.Exists(QStringLiteral("café")));
    // The table file holds them after a restart.
    restart();
    EXPECT_TRUE(form->SpeechController()->Filter->UserTable().Exists(QStringLiteral("DR")));
}

TEST_F(PronunciationEditorTest, TheLexiconGoesOutAndComesBackAndATestSpeaks)
{
    sapi5::UserLexicon &lexicon = sapi5::UserLexicon::Instance();
    const QList<QPair<QString, QString>> words{{QStringLiteral("tomato"), QStringLiteral("t ax m aa 1 t ow")},
                                               {QStringLiteral("naïve"), QStringLiteral("n ay iy 1 v")},
                                               {QStringLiteral("straße"), QStringLiteral("s t r aa 1 s ax")}};
    for (const auto &[word, phones] : words)
        lexicon.AddPronunciation(word, 1033, phones, 0);
    const QString file = testsupport::root() + QStringLiteral("/tmp/lexicon-export.chl");
    bool spoke = false;
    openEditor([&](TLexEditForm *d) {
        d->Pages->setCurrentIndex(1);
        EXPECT_EQ(d->LexListView->topLevelItemCount(), 3);
        d->WordEdit->setText(QStringLiteral("{{export}}"));
        d->PronunciationEdit->setText(file);
        d->TestBtn->click();
        // Emptied, then read back from the file.
        for (const auto &[word, phones] : words)
            lexicon.RemovePronunciation(word, 1033, phones, 0);
        d->WordEdit->setText(QStringLiteral("{{import}}"));
        d->TestBtn->click();
        EXPECT_EQ(d->LexListView->topLevelItemCount(), 3);
        // An import of what is there asks nothing; a word said otherwise is asked about, and
        // "No to All" keeps every such word.
        shown.clear();
        d->TestBtn->click();
        EXPECT_EQ(shown, QStringList{QStringLiteral("Import Complete.")});
        for (const auto &[word, phones] : words) {
            lexicon.RemovePronunciation(word, 1033, phones, 0);
            lexicon.AddPronunciation(word, 1033, QStringLiteral("ah"), 0);
        }
        shown.clear();
        answer = QuillonTools::mrNoToAll;
        d->TestBtn->click();
        answer = QuillonTools::mrOk;
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Pronunciation for the word \"tomato\" already exists.  Replace it ?"),
                                      QStringLiteral("Import Complete.")}));
        EXPECT_EQ(lexicon.Pronunciations(QStringLiteral("straße")).value(0).symbolic, QStringLiteral("ah"));
        shown.clear();
        answer = QuillonTools::mrYesToAll;
        d->TestBtn->click();
        answer = QuillonTools::mrOk;
        EXPECT_EQ(shown.size(), 2);
        // A test speaks the phonemes.
        d->WordEdit->setText(QStringLiteral("tomato"));
        d->PronunciationEdit->setText(QStringLiteral("t ax m aa 1 t ow"));
        d->TestBtn->click();
        spoke = !d->TestBtn->isEnabled();
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->TestBtn->isEnabled(); }, 20000));
        d->reject();
    });
    EXPECT_TRUE(spoke);
    EXPECT_EQ(form->State, stIdle);
    for (const auto &[word, phones] : words)
        EXPECT_EQ(lexicon.Pronunciations(word), (QList<sapi5::LexiconPronunciation>{{1033, 0, phones}})) << word.toStdString();
    const QByteArray exported = testsupport::readFile(file);
    EXPECT_TRUE(exported.contains("<key =Sapi5Dictionary>"));
    EXPECT_TRUE(exported.contains("<SYMBOLIC>n ay iy 1 v</SYMBOLIC>"));
}

// Read in the window, a lexicon word is highlighted as it is written.
TEST_F(PronunciationEditorTest, AReplacedWordIsHighlightedInTheArticle)
{
    sapi5::UserLexicon::Instance().AddPronunciation(QStringLiteral("tomato"), 1033, QStringLiteral("t ax m aa 1 t ow"), 0);
    const QString text = QStringLiteral("Say Tomato now.");
    TMemoEntry *e = article(text);
    QList<int> *starts = recordHighlights(e);
    QList<int> lengths;
    QObject::connect(e->Editor(), &QPlainTextEdit::selectionChanged, e, [&] {
        if (form->State == stPlay && e->Editor()->SelLength() > 0)
            lengths << e->Editor()->SelLength();
    });
    click("SpeakToolButton");
    ASSERT_TRUE(waitFor(stPlay));
    ASSERT_TRUE(waitFor(stIdle));
    const qsizetype at = starts->indexOf(int(text.indexOf(QLatin1String("Tomato"))));
    ASSERT_GE(at, 0) << "the word was highlighted";
    EXPECT_EQ(lengths.value(at), 6);
}

// A lexicon file that cannot be read is kept aside and reported at start, never emptied.
TEST_F(PronunciationEditorTest, ADamagedLexiconIsKeptAsideAndReported)
{
    const QString file = UtilsClass::GetDataFolder() + QStringLiteral("UserLexicon.json");
    testsupport::writeFile(file, "{\"format\": \"Lectavox user lexicon\", \"words\": [");
    sapi5::UserLexicon::Instance().Reload();
    // The window's own message box, while it starts.
    QStringList told;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                told << box->text();
                box->accept();
            }
    });
    poll.start(20);
    restart();
    poll.stop();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QLatin1String("Your pronunciations with phonemes could not be read."))) << told[0].toStdString();
    const QString aside = sapi5::UserLexicon::Instance().LoadProblem();
    EXPECT_TRUE(told[0].contains(aside));
    EXPECT_EQ(testsupport::readFile(aside), QByteArray("{\"format\": \"Lectavox user lexicon\", \"words\": ["));
    EXPECT_FALSE(QFile::exists(file));
}

// A pronunciation table that cannot be written is reported, not taken as saved.
TEST_F(PronunciationEditorTest, ATableThatCannotBeSavedIsReported)
{
    const QString file = form->SpeechController()->Filter->UserTableFile();
    ASSERT_FALSE(file.isEmpty());
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file should be: no rename can replace it
    openEditor([&](TLexEditForm *d) {
        enter(d->BaWordEdit, QStringLiteral("Dr"));
        d->BaPronunciationEdit->setText(QStringLiteral("Doctor"));
        shown.clear();
        d->BaApplyBtn->click();
        EXPECT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.value(0).startsWith(QLatin1String("Your custom pronunciations could not be saved: "))) << shown.value(0).toStdString();
        d->reject();
    });
    QDir(file).removeRecursively();
}
