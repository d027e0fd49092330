#include "gui/LexEditDialog.h"

#include "gui/BuddyLabel.h"
#include "platform/sapi5/UserLexicon.h"
#include "settings/PreferenceUnit.h"
#include "settings/ui/WindowPlacement.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSEngineUnit.h"
#include "text/TTSFilter.h"
#include "util/GrabBaseClassUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace QuillonTools;

namespace {

constexpr int kLanguage = 1033;
const QString kExportName = QStringLiteral("Sapi5DictionaryExport.chl");

bool isExpression(const QString &word)
{
    return word.contains(QLatin1String("{{mask="), Qt::CaseInsensitive) || word.contains(QLatin1String("{{re="), Qt::CaseInsensitive);
}

QTreeWidget *listView(QWidget *owner, const char *name, const QStringList &columns, const QString &accessible)
{
    auto *v = new QTreeWidget(owner);
    v->setObjectName(QLatin1String(name));
    v->setHeaderLabels(columns);
    v->setRootIsDecorated(false);
    v->setAccessibleName(accessible);
    return v;
}

} // namespace

TLexEditForm::TLexEditForm(TPreferences &prefs, TLectavoxTTS &tts, QWidget *parent)
    : QDialog(parent), m_prefs(prefs), m_tts(tts), m_filter(*tts.Filter)
{
    UtilsClass::LogMessage("LexEdit - Entered FormCreate");
    setObjectName(QStringLiteral("LexEditForm"));
    setWindowTitle(tr("Pronunciation Editor"));
    AdvancedAvailable = m_prefs.Switches.AdvancedEditEnabled && m_tts.Engines->HasEngineForLanguage(QStringLiteral("*"), QStringLiteral("Sapi5"), kLanguage);
    auto *column = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setAccessibleName(tr("Editor pages"));
    QWidget *basic = basicPage(), *advanced = advancedPage();
    basic->setAccessibleName(tr("Basic Editing"));
    advanced->setAccessibleName(tr("Advanced Pronunciation Editing with Phonemes (US English)"));
    Pages->addTab(basic, tr("&Basic Editing"));
    Pages->addTab(advanced, tr("Ad&vanced Pronunciation Editing with Phonemes (US English)"));
    Pages->tabBar()->setVisible(AdvancedAvailable);
    column->addWidget(Pages);
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0) {
            BaWordEdit->setText(WordEdit->text());
            BaPronunciationEdit->clear();
            BaCaseSensChkBox->setChecked(false);
            BaWordEdit->setFocus();
            BaNewBtn->setDefault(true);
        } else {
            fillLexiconList();
            WordEdit->setText(BaWordEdit->text());
            PronunciationEdit->clear();
            WordEdit->setFocus();
            NewBtn->setDefault(true);
        }
    });
    // Where the user left it, else centred.
    if (!WindowPlacement::RestoreWindowPlacement(this))
        WindowPlacement::PlaceCentred(this, 0.6);
    UtilsClass::LogMessage("LexEdit - Exit FormCreate");
}

QWidget *TLexEditForm::buttonRow(QWidget *page, QPushButton **buttons, const char *prefix)
{
    auto *row = new QWidget(page);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const char *captions[] = {QT_TR_NOOP("&New"), QT_TR_NOOP("&Apply"), QT_TR_NOOP("De&lete"), QT_TR_NOOP("&Test"),
                              QT_TR_NOOP("D&one")};
    const char *names[] = {"NewBtn", "ApplyBtn", "DeleteBtn", "TestBtn", "DoneBtn"};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(tr(captions[i]), row);
        b->setObjectName(QLatin1String(prefix) + QLatin1String(names[i]));
        b->setAutoDefault(false);
        layout->addWidget(b);
        if (i < 4)
            buttons[i] = b;
        else
            connect(b, &QPushButton::clicked, this, [this] {
                UtilsClass::LogMessage("Pronunciation Editor Done Button");
                accept();
            });
    }
    return row;
}

QWidget *TLexEditForm::basicPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    BaLexListView = listView(page, "BaLexListView", {tr("Word"), tr("Pronounce As"), tr("Case Sensitive")},
                             tr("Custom pronunciations"));
    BaLexListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(BaLexListView, 0, 0, 1, 2);
    BaWordEdit = new QLineEdit(page);
    BaWordEdit->setObjectName(QStringLiteral("BaWordEdit"));
    BaPronunciationEdit = new QLineEdit(page);
    BaPronunciationEdit->setObjectName(QStringLiteral("BaPronunciationEdit"));
    BaCaseSensChkBox = new QCheckBox(tr("&Case Sensitive"), page);
    BaCaseSensChkBox->setObjectName(QStringLiteral("BaCaseSensChkBox"));
    BaVoiceComboBox = new QComboBox(page);
    BaVoiceComboBox->setObjectName(QStringLiteral("BaVoiceComboBox"));
    grid->addWidget(gui::BuddyLabel(page, tr("&Word:"), BaWordEdit), 1, 0);
    grid->addWidget(BaWordEdit, 1, 1);
    grid->addWidget(gui::BuddyLabel(page, tr("&Pronunciation:"), BaPronunciationEdit), 2, 0);
    grid->addWidget(BaPronunciationEdit, 2, 1);
    grid->addWidget(BaCaseSensChkBox, 3, 1);
    grid->addWidget(gui::BuddyLabel(page, tr("Test &Voice:"), BaVoiceComboBox), 4, 0);
    grid->addWidget(BaVoiceComboBox, 4, 1);
    QPushButton *buttons[4];
    grid->addWidget(buttonRow(page, buttons, "Ba"), 5, 0, 1, 2);
    BaNewBtn = buttons[0], BaApplyBtn = buttons[1], BaDeleteBtn = buttons[2], BaTestBtn = buttons[3];
    connect(BaWordEdit, &QLineEdit::editingFinished, this, &TLexEditForm::basicWordLeft);
    connect(BaLexListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> rows = BaLexListView->selectedItems();
        if (rows.size() != 1)
            return;
        BaWordEdit->setText(rows[0]->text(0));
        BaPronunciationEdit->setText(rows[0]->text(1));
        BaCaseSensChkBox->setChecked(rows[0]->text(2) == tr("Yes"));
    });
    connect(BaNewBtn, &QPushButton::clicked, this, [this] {
        BaWordEdit->clear();
        BaPronunciationEdit->clear();
        BaCaseSensChkBox->setChecked(false);
        BaCaseSensChkBox->setEnabled(true);
        BaLexListView->clearSelection();
        BaWordEdit->setFocus();
    });
    connect(BaApplyBtn, &QPushButton::clicked, this, &TLexEditForm::basicApply);
    connect(BaDeleteBtn, &QPushButton::clicked, this, &TLexEditForm::basicDelete);
    connect(BaTestBtn, &QPushButton::clicked, this, [this] {
        const QString word = BaWordEdit->text().trimmed();
        if (word.compare(QLatin1String("{{import}}"), Qt::CaseInsensitive) == 0 ||
            word.compare(QLatin1String("{{export}}"), Qt::CaseInsensitive) == 0) {
            refuse(tr("Import/Export not supported from Basic Pronunciation Editor"), BaWordEdit);
            return;
        }
        bool onWord = true;
        const QString problem = BasicProblem(BaWordEdit->text(), BaPronunciationEdit->text(),
                                             !lexiconPronunciation(word.toLower()).isEmpty(), AdvancedAvailable, &onWord);
        if (!problem.isEmpty()) {
            refuse(problem, onWord ? BaWordEdit : BaPronunciationEdit);
            return;
        }
        speak(BaPronunciationEdit->text().trimmed(), BaVoiceComboBox->currentText());
    });
    return page;
}

QWidget *TLexEditForm::advancedPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    LexListView = listView(page, "LexListView", {tr("Word")}, tr("Words with phonemes"));
    LexListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PhonemeListView = listView(page, "PhonemeListView", {tr("Phoneme"), tr("Sounds Like ....")},
                               tr("Phonemes (double-click or Enter inserts one)"));
    grid->addWidget(LexListView, 0, 0, 1, 2);
    grid->addWidget(PhonemeListView, 0, 2, 6, 1);
    WordEdit = new QLineEdit(page);
    WordEdit->setObjectName(QStringLiteral("WordEdit"));
    PronunciationEdit = new QLineEdit(page);
    PronunciationEdit->setObjectName(QStringLiteral("PronunciationEdit"));
    epImage2 = new QLabel(page);
    epImage2->setObjectName(QStringLiteral("epImage2"));
    epImage2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    epImage2->setAccessibleName(tr("The pronunciation holds a phoneme that is not in the list"));
    epImage2->hide();
    VoiceComboBox = new QComboBox(page);
    VoiceComboBox->setObjectName(QStringLiteral("VoiceComboBox"));
    grid->addWidget(gui::BuddyLabel(page, tr("&Word:"), WordEdit), 1, 0);
    grid->addWidget(WordEdit, 1, 1);
    grid->addWidget(gui::BuddyLabel(page, tr("&Pronunciation:"), PronunciationEdit), 2, 0);
    auto *pron = new QHBoxLayout;
    pron->addWidget(PronunciationEdit);
    pron->addWidget(epImage2);
    grid->addLayout(pron, 2, 1);
    grid->addWidget(gui::BuddyLabel(page, tr("Test &Voice:"), VoiceComboBox), 3, 0);
    grid->addWidget(VoiceComboBox, 3, 1);
    QPushButton *buttons[4];
    grid->addWidget(buttonRow(page, buttons, ""), 4, 0, 1, 2);
    NewBtn = buttons[0], ApplyBtn = buttons[1], DeleteBtn = buttons[2], TestBtn = buttons[3];
    connect(LexListView, &QTreeWidget::itemSelectionChanged, this, &TLexEditForm::advancedSelected);
    connect(PhonemeListView, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *row) { insertPhoneme(row->text(0)); });
    connect(PronunciationEdit, &QLineEdit::textEdited, this, &TLexEditForm::checkPhonemes);
    connect(NewBtn, &QPushButton::clicked, this, [this] {
        WordEdit->clear();
        PronunciationEdit->clear();
        LexListView->clearSelection();
        epImage2->hide();
        WordEdit->setFocus();
    });
    connect(ApplyBtn, &QPushButton::clicked, this, &TLexEditForm::advancedApply);
    connect(DeleteBtn, &QPushButton::clicked, this, &TLexEditForm::advancedDelete);
    connect(TestBtn, &QPushButton::clicked, this, &TLexEditForm::advancedTest);
    return page;
}

QString TLexEditForm::BasicProblem(const QString &rawWord, const QString &pronunciation, bool inLexicon, bool lexiconChecked, bool *onWord)
{
    const QString word = rawWord.trimmed();
    auto fail = [&](bool wordField, const QString &message) {
        if (onWord)
            *onWord = wordField;
        return message;
    };
    if (word.isEmpty())
        return fail(true, tr("Enter a word first, then how you would like the word pronounced"));
    const QString reserved = tr("The character '~' is reserved and cannot be used in the Basic Pronunciation Editor");
    if (word.contains(u'~'))
        return fail(true, reserved);
    if ((word.startsWith(QLatin1String("{{mask="), Qt::CaseInsensitive) || word.startsWith(QLatin1String("{{re="), Qt::CaseInsensitive)) &&
        word.indexOf(QLatin1String("}}")) != word.size() - 2)
        return fail(true, tr("Regular Expressions and Mask Strings must end with trailing '}}' characters."));
    if (pronunciation.trimmed().isEmpty())
        return fail(false, tr("Enter a pronunciation for the word '%1'").arg(word));
    if (pronunciation.contains(u'~'))
        return fail(false, reserved);
    if (isExpression(word) || !lexiconChecked)
        return QString();
    if (inLexicon)
        return fail(false, tr("The word %1 is already defined in the advanced editor.\n\rDelete the word from advanced "
                              "editor before defining in basic.")
                               .arg(word));
    return QString();
}

QString TLexEditForm::AdvancedProblem(const QString &rawWord, const QString &pronunciation, bool inTable, const QString &phonemeSet,
                                      QString *badToken, bool *onWord)
{
    const QString word = rawWord.trimmed();
    auto fail = [&](bool wordField, const QString &message) {
        if (onWord)
            *onWord = wordField;
        return message;
    };
    if (word.isEmpty())
        return fail(true, tr("Enter a word first, then how you would like the word pronounced"));
    if (isExpression(word))
        return fail(true,
                    tr("Regular Expressions and Mask Strings are supported only in the Basic Pronunciation Editor"));
    if (word.contains(u'<') || word.contains(u'>'))
        return fail(true, tr("A word with phonemes cannot hold '<' or '>'"));
    if (pronunciation.trimmed().isEmpty())
        return fail(false, tr("Enter a pronunciation for the word '%1'").arg(word));
    if (inTable)
        return fail(true, tr("The word %1 is already defined in the basic editor.\n\rDelete the word from basic editor "
                             "before defining in advanced.")
                              .arg(word));
    for (const QString &token : pronunciation.split(u' ', Qt::SkipEmptyParts))
        if (!phonemeSet.contains(u'|' + token + u'|')) {
            if (badToken)
                *badToken = token;
            return fail(false, tr("Invalid phoneme - %1").arg(token));
        }
    return QString();
}

QList<QPair<QString, QString>> TLexEditForm::ReadPhonemes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Phoneme symbol file not found");
    QList<QPair<QString, QString>> phones;
    bool inSection = false;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        QString line = QString::fromUtf8(raw).trimmed();
        if (line == QStringLiteral("<%1>").arg(kLanguage))
            inSection = true;
        else if (line == QStringLiteral("</%1>").arg(kLanguage))
            inSection = false;
        else if (inSection && !line.isEmpty()) {
            const QString phone = UtilsClass::NextToken(line, QStringLiteral("|"));
            phones.append({phone, line});
        }
    }
    return phones;
}

void TLexEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    UtilsClass::LogMessage("LexEdit - Entered FormActivate");
    const QString chosen = m_prefs.TTS_DefaultVoiceName();
    auto fill = [&](QComboBox *box, int language, const QString &interface) {
        QStringList names;
        m_tts.GetVoiceNames(language, interface, names);
        box->addItems(names);
        const int at = box->findText(chosen);
        box->setCurrentIndex(at >= 0 ? at : 0);
    };
    if (AdvancedAvailable)
        fill(VoiceComboBox, kLanguage, QStringLiteral("Sapi5"));
    fill(BaVoiceComboBox, 0, QStringLiteral("*"));
    const QString file = m_filter.UserTableFile();
    if (!file.isEmpty() && !QFile::exists(file)) {
        UtilsClass::LogMessage("User Translations file does not exist.  Creating it now.");
        m_filter.UserTable().SaveToFile();
    }
    if (!file.isEmpty() && QFile::exists(file) && !QFileInfo(file).isWritable())
        MessageDialog(tr("Warning - the translation file %1 is read only.  \r\n\r\nYou must change the read only "
                         "attribute of the file before using the Pronunciation Editor")
                          .arg(file),
                      windowTitle(), mtWarning, btn(mbOK), this);
    const QString problem = sapi5::UserLexicon::Instance().LoadProblem();
    if (!problem.isEmpty())
        MessageDialog(tr("Your pronunciations with phonemes could not be read. The file was kept as %1, and the list "
                         "starts empty.")
                          .arg(problem),
                      windowTitle(), mtError, btn(mbOK), this);
    fillBasicList();
    if (!InitialWord.isEmpty()) {
        BaWordEdit->setText(InitialWord);
        basicWordLeft();
        BaPronunciationEdit->setFocus();
    } else {
        BaWordEdit->setFocus();
    }
    UtilsClass::LogMessage("LexEdit - Exit FormActivate");
}

void TLexEditForm::fillBasicList()
{
    UtilsClass::LogMessage("Entered LoadUserTranslations");
    const QSignalBlocker quiet(BaLexListView);
    BaLexListView->clear();
    const TLookupTable &table = m_filter.UserTable();
    for (int i = 0; i < table.Count(); ++i) {
        const TLookupRecord &r = table.Item(i);
        new QTreeWidgetItem(BaLexListView, {r.Key, r.Pronunciation, r.MatchCase ? tr("Yes") : QStringLiteral(" ")});
    }
    BaLexListView->sortItems(0, Qt::AscendingOrder);
    UtilsClass::LogMessageW(QStringLiteral("Exit UserTranslations - Loaded %1 entries").arg(table.Count()));
}

void TLexEditForm::fillLexiconList()
{
    if (!AdvancedAvailable)
        return;
    const QSignalBlocker quiet(LexListView);
    LexListView->clear();
    for (const sapi5::LexiconWord &w : sapi5::UserLexicon::Instance().Words())
        for (const sapi5::LexiconPronunciation &p : w.pronunciations)
            if (p.languageId == kLanguage) {
                new QTreeWidgetItem(LexListView, {w.word});
                break;
            }
    LexListView->sortItems(0, Qt::AscendingOrder);
    if (PhonemeListView->topLevelItemCount() == 0)
        fillPhonemes();
}

void TLexEditForm::fillPhonemes()
{
    try {
        m_phonemeSet = QStringLiteral("|");
        for (const auto &[phone, sound] : ReadPhonemes(UtilsClass::ProgramFolder() + QStringLiteral("Phoneme.chl"))) {
            new QTreeWidgetItem(PhonemeListView, {phone, sound});
            m_phonemeSet += phone + u'|';
        }
    } catch (const std::exception &e) {
        fail("LoadPhonemeList", e);
    }
}

bool TLexEditForm::inTable(const QString &word) const
{
    const TLookupTable &table = m_filter.UserTable();
    for (int i = 0; i < table.Count(); ++i)
        if (table.Item(i).Key.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TLexEditForm::lexiconPronunciation(const QString &word) const
{
    QString found;
    for (const sapi5::LexiconPronunciation &p : sapi5::UserLexicon::Instance().Pronunciations(word))
        if (p.languageId == kLanguage && p.partOfSpeech == 0)
            found = p.symbolic;
    return found;
}

void TLexEditForm::showRow(QTreeWidget *list, const QString &word)
{
    const QList<QTreeWidgetItem *> rows = list->findItems(word, Qt::MatchExactly | Qt::MatchCaseSensitive, 0);
    if (rows.isEmpty())
        return;
    const QSignalBlocker quiet(list);
    rows.first()->setSelected(true);
    list->scrollToItem(rows.first());
}

bool TLexEditForm::confirmDeletion(const QString &word, int selected)
{
    const QString question = selected > 1 ? tr("Delete the selected words from your custom pronunciations ?")
                                          : tr("Delete the word '%1' from your custom pronunciations ?").arg(word);
    return MessageDialog(question, windowTitle(), mtConfirmation, btn(mbOK) | btn(mbCancel), this) == mrOk;
}

void TLexEditForm::fail(const char *context, const std::exception &e)
{
    UtilsClass::LogMessageW(QLatin1String(context) + QStringLiteral(" Exception: ") + QString::fromUtf8(e.what()));
    MessageDialog(QString::fromUtf8(e.what()), windowTitle(), mtError, btn(mbOK), this);
}

QString TLexEditForm::takeWord(QLineEdit *field)
{
    QString word = field->text();
    while (!word.isEmpty() && word.back().isSpace())
        word.chop(1);
    field->setText(word);
    return word;
}

QString TLexEditForm::wordToDelete(QLineEdit *field)
{
    const QString word = field->text().trimmed();
    if (word.isEmpty())
        refuse(tr("Enter the word you want deleted from your custom pronunciation list"), field);
    return word;
}

bool TLexEditForm::saveTable()
{
    const QString error = m_filter.UserTable().SaveToFile();
    if (!error.isEmpty())
        MessageDialog(tr("Your custom pronunciations could not be saved: %1").arg(error), windowTitle(), mtError,
                      btn(mbOK), this);
    return error.isEmpty();
}

bool TLexEditForm::refuse(const QString &message, QLineEdit *field)
{
    MessageDialog(message, windowTitle(), mtError, btn(mbOK), this);
    field->setFocus();
    return false;
}

// ---- the pronunciation table -------------------------------------------------------------

void TLexEditForm::basicWordLeft()
{
    const QString word = BaWordEdit->text().trimmed();
    if (word.isEmpty())
        return;
    // The rows with this word in any case: one that ignores case answers at once, else the
    // exact one.
    QTreeWidgetItem *found = nullptr;
    int sameLetters = 0;
    for (int i = 0; i < BaLexListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = BaLexListView->topLevelItem(i);
        if (row->text(0).compare(word, Qt::CaseInsensitive) != 0)
            continue;
        ++sameLetters;
        if (row->text(2) != tr("Yes") && !found) {
            found = row;
            break;
        }
        if (row->text(0) == word)
            found = row;
    }
    const QSignalBlocker quiet(BaLexListView);
    BaLexListView->clearSelection();
    if (found) {
        found->setSelected(true);
        BaLexListView->scrollToItem(found);
        BaPronunciationEdit->setText(found->text(1));
        BaCaseSensChkBox->setChecked(found->text(2) == tr("Yes"));
        BaCaseSensChkBox->setEnabled(sameLetters == 1);
    } else {
        BaCaseSensChkBox->setChecked(sameLetters > 0);
        BaCaseSensChkBox->setEnabled(sameLetters == 0);
    }
    BaApplyBtn->setDefault(true);
}

void TLexEditForm::basicApply()
{
    const QString word = takeWord(BaWordEdit);
    bool onWord = true;
    const QString problem = BasicProblem(word, BaPronunciationEdit->text(), !lexiconPronunciation(word.trimmed().toLower()).isEmpty(),
                                         AdvancedAvailable, &onWord);
    if (!problem.isEmpty()) {
        refuse(problem, onWord ? BaWordEdit : BaPronunciationEdit);
        return;
    }
    TLookupTable &table = m_filter.UserTable();
    try {
        if (table.Exists(word.trimmed()))
            table.Remove(word.trimmed());
        table.Add(word, BaPronunciationEdit->text().trimmed(), BaCaseSensChkBox->isChecked());
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Word: ") + word);
        UtilsClass::LogMessageW(QStringLiteral("Pronunciation: ") + BaPronunciationEdit->text());
        fail("BaApplyBtnClick", e);
        return;
    }
    saveTable();
    fillBasicList();
    showRow(BaLexListView, word);
    BaNewBtn->setDefault(true);
    BasicModified = true;
}

void TLexEditForm::basicDelete()
{
    const QString word = wordToDelete(BaWordEdit);
    if (word.isEmpty())
        return;
    const QList<QTreeWidgetItem *> selected = BaLexListView->selectedItems();
    if (!confirmDeletion(word, int(selected.size())))
        return;
    TLookupTable &table = m_filter.UserTable();
    const int oldIndex = selected.isEmpty() ? 0 : BaLexListView->indexOfTopLevelItem(selected.first());
    if (selected.size() > 1) {
        for (const QTreeWidgetItem *row : selected)
            if (table.Exists(row->text(0)))
                table.Remove(row->text(0));
    } else if (table.Exists(word)) {
        table.Remove(word);
    } else {
        MessageDialog(tr("%1 is not defined in your custom pronunciation list").arg(word), windowTitle(), mtError,
                      btn(mbOK), this);
        return;
    }
    saveTable();
    fillBasicList();
    BaWordEdit->clear();
    BaPronunciationEdit->clear();
    if (const int rows = BaLexListView->topLevelItemCount(); rows > 0) {
        const QSignalBlocker quiet(BaLexListView);
        BaLexListView->setCurrentItem(BaLexListView->topLevelItem(qMin(oldIndex, rows - 1)));
    }
    BaWordEdit->setFocus();
    BaNewBtn->setDefault(true);
    BasicModified = true;
}

// ---- the lexicon ---------------------------------------------------------------------------

void TLexEditForm::advancedSelected()
{
    const QList<QTreeWidgetItem *> rows = LexListView->selectedItems();
    for (QPushButton *b : {NewBtn, ApplyBtn, TestBtn})
        b->setEnabled(rows.size() <= 1 && !m_testing);
    if (rows.size() != 1)
        return;
    WordEdit->setText(rows[0]->text(0));
    PronunciationEdit->setText(lexiconPronunciation(rows[0]->text(0)));
    checkPhonemes();
    NewBtn->setDefault(true);
}

void TLexEditForm::advancedApply()
{
    const QString word = takeWord(WordEdit);
    QString bad;
    bool onWord = true;
    const QString problem = AdvancedProblem(word, PronunciationEdit->text(), inTable(word.trimmed()), m_phonemeSet, &bad, &onWord);
    if (!problem.isEmpty()) {
        refuse(problem, onWord ? WordEdit : PronunciationEdit);
        if (!bad.isEmpty())
            PronunciationEdit->setSelection(int(PronunciationEdit->text().indexOf(bad)), int(bad.size()));
        return;
    }
    const QString pronunciation = PronunciationEdit->text().simplified();
    PronunciationEdit->setText(pronunciation);
    const QString key = word.trimmed().toLower();
    try {
        sapi5::UserLexicon &lexicon = sapi5::UserLexicon::Instance();
        if (const QString old = lexiconPronunciation(key); !old.isEmpty())
            lexicon.RemovePronunciation(key, kLanguage, old, 0);
        lexicon.AddPronunciation(key, kLanguage, pronunciation, 0);
    } catch (const std::exception &e) {
        fail("ApplyBtnClick", e);
        return;
    }
    fillLexiconList();
    showRow(LexListView, key);
    NewBtn->setDefault(true);
    AdvancedModified = true;
}

void TLexEditForm::advancedDelete()
{
    const QString word = wordToDelete(WordEdit);
    if (word.isEmpty())
        return;
    QStringList words;
    for (const QTreeWidgetItem *row : LexListView->selectedItems())
        words << row->text(0);
    if (words.isEmpty())
        words << word.toLower();
    if (!confirmDeletion(word, int(words.size())))
        return;
    for (const QString &w : std::as_const(words)) {
        const QString old = lexiconPronunciation(w);
        try {
            if (old.isEmpty() || !sapi5::UserLexicon::Instance().RemovePronunciation(w, kLanguage, old, 0)) {
                MessageDialog(tr("%1 is not defined in your custom pronunciation list").arg(w), windowTitle(), mtError,
                              btn(mbOK),

                              this);
                break;
            }
        } catch (const std::exception &e) {
            fail("DeleteBtnClick", e);
            break;
        }
    }
    WordEdit->clear();
    PronunciationEdit->clear();
    WordEdit->setFocus();
    fillLexiconList();
    NewBtn->setDefault(true);
    AdvancedModified = true;
}

void TLexEditForm::advancedTest()
{
    const QString word = WordEdit->text().trimmed();
    try {
        if (word == QLatin1String("{{import}}")) {
            ImportFromFile(PronunciationEdit->text().trimmed());
            fillLexiconList();
            raise();
            return;
        }
        if (word == QLatin1String("{{export}}")) {
            ExportToFile(PronunciationEdit->text().trimmed());
            raise();
            return;
        }
    } catch (const std::exception &e) {
        fail("TestBtnClick", e);
        return;
    }
    QString bad;
    bool onWord = true;
    const QString problem = AdvancedProblem(word, PronunciationEdit->text(), inTable(word), m_phonemeSet, &bad, &onWord);
    if (!problem.isEmpty()) {
        refuse(problem, onWord ? WordEdit : PronunciationEdit);
        if (!bad.isEmpty())
            PronunciationEdit->setSelection(int(PronunciationEdit->text().indexOf(bad)), int(bad.size()));
        return;
    }
    PronunciationEdit->setText(PronunciationEdit->text().simplified());
    speak(QStringLiteral("<PRON SYM = \"") + PronunciationEdit->text() + QStringLiteral("\"/>"), VoiceComboBox->currentText());
}

void TLexEditForm::insertPhoneme(const QString &phone)
{
    if (WordEdit->text().trimmed().isEmpty()) {
        refuse(tr("First enter a new word, or select a word you have already defined"), WordEdit);
        return;
    }
    QString text = PronunciationEdit->text();
    int at = PronunciationEdit->hasSelectedText() ? PronunciationEdit->selectionStart() : PronunciationEdit->cursorPosition();
    if (at == 0) {
        PronunciationEdit->setText(QString(text + u' ' + phone).trimmed());
    } else {
        const bool before = at > 0 && !text[at - 1].isSpace(), after = at < text.size() && !text[at].isSpace();
        if (before && after) {
            refuse(tr("Invalid phoneme symbol insertion.  Position cursor between phoneme strings"), PronunciationEdit);
            return;
        }
        const QString piece = (before ? QStringLiteral(" ") : QString()) + phone + (after || at >= text.size() ? QStringLiteral(" ") : QString());
        text.insert(at, piece);
        PronunciationEdit->setText(text);
        PronunciationEdit->setCursorPosition(at + int(piece.size()));
    }
    checkPhonemes();
}

void TLexEditForm::checkPhonemes()
{
    bool unknown = false;
    for (const QString &token : PronunciationEdit->text().split(u' ', Qt::SkipEmptyParts))
        unknown |= !m_phonemeSet.contains(u'|' + token + u'|');
    epImage2->setVisible(unknown);
}

// ---- tests -------------------------------------------------------------------------------------

void TLexEditForm::setTesting(bool on)
{
    m_testing = on;
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setEnabled(!on);
}

void TLexEditForm::speak(const QString &text, const QString &voice)
{
    UtilsClass::LogMessage("Starting TTS Test");
    setTesting(true);
    m_savedDone = m_tts.OnTextDataDone;
    m_tts.OnTextDataDone = [this](TSpeechAPI *) { QMetaObject::invokeMethod(this, &TLexEditForm::testEnded, Qt::QueuedConnection); };
    m_tts.SetWordPositionHandler(nullptr);
    m_tts.SetWordPositionExHandler(nullptr);
    m_tts.CurrentArticle = nullptr;
    m_tts.UseFilter = false;
    bool started = false;
    try {
        started = m_tts.Play(text, voice);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TestPronunciation: ") + QString::fromUtf8(e.what()));
    }
    m_tts.UseFilter = true;
    if (!started)
        testEnded();
}

void TLexEditForm::testEnded()
{
    if (!m_testing)
        return;
    UtilsClass::LogMessage("TTS Test Finished");
    m_tts.OnTextDataDone = std::exchange(m_savedDone, nullptr);
    if (m_tts.IsActive())
        m_tts.SetActive(false);
    setTesting(false);
    advancedSelected();
    if (OnTestEnded)
        OnTestEnded();
}

void TLexEditForm::done(int result)
{
    if (m_testing) {
        m_tts.Stop();
        testEnded();
    }
    // Done sorts the table again for the filter; Escape leaves it as it is.
    if (result == QDialog::Accepted && BasicModified)
        m_filter.UserTable().SortByKeyLength();
    WindowPlacement::SaveWindowPlacement(this);
    QDialog::done(result);
}

// ---- import and export -------------------------------------------------------------------

QString TLexEditForm::resolve(const QString &path) const
{
    if (path.isEmpty())
        return UtilsClass::GetDataFolder() + kExportName;
    return QFileInfo(path).isAbsolute() ? path : UtilsClass::ProgramFolder() + path;
}

void TLexEditForm::ExportToFile(const QString &given)
{
    const QString path = resolve(given);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw std::runtime_error(tr("The path %1 does not exist").arg(folder).toStdString());
    QStringList phones;
    for (int i = 0; i < PhonemeListView->topLevelItemCount(); ++i)
        phones << PhonemeListView->topLevelItem(i)->text(0);
    GrabBaseClass tree;
    tree.AddGroup(QStringLiteral("/"), QStringLiteral("Sapi5Dictionary"));
    tree.SetValue(QStringLiteral("/Sapi5Dictionary"), QStringLiteral("Revision"), QStringLiteral("1.0"));
    int n = 0; // numbered without gaps, so that an import reads every word
    for (const sapi5::LexiconWord &w : sapi5::UserLexicon::Instance().Words()) {
        const QString wordPath = QStringLiteral("/Sapi5Dictionary/%1").arg(n);
        tree.AddGroup(QStringLiteral("/Sapi5Dictionary"), QString::number(n++));
        tree.SetValue(wordPath, QStringLiteral("WORD"), w.word);
        tree.SetValue(wordPath, QStringLiteral("LANGID"), QString::number(w.pronunciations.first().languageId));
        for (int j = 0; j < w.pronunciations.size(); ++j) {
            const sapi5::LexiconPronunciation &p = w.pronunciations[j];
            const QString pronPath = wordPath + QStringLiteral("/%1").arg(j);
            tree.AddGroup(wordPath, QString::number(j));
            tree.SetValue(pronPath, QStringLiteral("LANGID"), QString::number(p.languageId));
            tree.SetValue(pronPath, QStringLiteral("PARTOFSPEECH"), QString::number(p.partOfSpeech));
            tree.SetValue(pronPath, QStringLiteral("SYMBOLIC"), p.symbolic);
            // Each phone's place in the phone table.
            QStringList ids;
            for (const QString &phone : p.symbolic.split(u' ', Qt::SkipEmptyParts))
                ids << QString::number(phones.indexOf(phone) + 1);
            tree.SetValue(pronPath, QStringLiteral("PHONEIDS"), ids.join(u' '));
        }
    }
    tree.SaveToFile(path);
    MessageDialog(tr("Export Complete."), windowTitle(), mtInformation, btn(mbOK), this);
}

void TLexEditForm::ImportFromFile(const QString &given)
{
    const QString path = resolve(given);
    if (!QFileInfo(path).isFile())
        throw std::runtime_error(tr("Import File %1 does not exist").arg(path).toStdString());
    GrabBaseClass tree;
    tree.LoadFromFile(path);
    QStringList groups;
    tree.GetGroupNames(QStringLiteral("/Sapi5Dictionary"), groups);
    sapi5::UserLexicon &lexicon = sapi5::UserLexicon::Instance();
    enum { Ask, ReplaceAll, KeepAll } mode = Ask;
    for (int i = 0; i < groups.size(); ++i) {
        const QString wordPath = QStringLiteral("/Sapi5Dictionary/%1").arg(i);
        const QString word = tree.GetValue(wordPath, QStringLiteral("WORD"));
        QStringList prons;
        tree.GetGroupNames(wordPath, prons);
        for (int j = 0; j < prons.size() && !word.isEmpty(); ++j) {
            const QString pronPath = wordPath + QStringLiteral("/%1").arg(j);
            const int language = tree.GetValue(pronPath, QStringLiteral("LANGID")).toInt();
            const int part = tree.GetValue(pronPath, QStringLiteral("PARTOFSPEECH")).toInt();
            const QString symbolic = tree.GetValue(pronPath, QStringLiteral("SYMBOLIC")).simplified();
            QString current;
            for (const sapi5::LexiconPronunciation &p : lexicon.Pronunciations(word))
                if (p.languageId == language && p.partOfSpeech == part)
                    current = p.symbolic;
            if (symbolic.isEmpty() || current == symbolic)
                continue;
            if (!current.isEmpty()) {
                if (mode == KeepAll)
                    continue;
                if (mode == Ask) {
                    const int answer = MessageDialog(
                        tr("Pronunciation for the word \"%1\" already exists.  Replace it ?").arg(word),

                        windowTitle(), mtConfirmation, btn(mbYes) | btn(mbNo) | btn(mbNoToAll) | btn(mbYesToAll), this);
                    if (answer == mrNoToAll)
                        mode = KeepAll;
                    else if (answer == mrYesToAll)
                        mode = ReplaceAll;
                    if (answer == mrNo || answer == mrNoToAll)
                        continue;
                }
                lexicon.RemovePronunciation(word, language, current, part);
            }
            lexicon.AddPronunciation(word, language, symbolic, part);
            AdvancedModified = true;
        }
    }
    MessageDialog(tr("Import Complete."), windowTitle(), mtInformation, btn(mbOK), this);
}
