#include "gui/SearchDialogs.h"

#include "settings/QuillonRegistryUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace QuillonTools;

namespace {

const QString kKey = QStringLiteral("Lectavox\\SearchAndReplace");
constexpr int kHistory = 20;

int stored(const char *name, int fallback) { return TPrefInteger(kKey, QLatin1String(name), fallback).Value; }
void store(const char *name, int value)
{
    TPrefInteger entry(kKey, QLatin1String(name), value);
    entry.Value = value; // written back when it goes
}

} // namespace

void SearchSettings::Load()
{
    options.caseSensitive = stored("CaseSensitive", 0) != 0;
    options.wholeWords = stored("WholeWords", 0) != 0;
    options.backward = stored("Direction", 0) == 1;
    fromCursor = stored("Origin", 0) == 1;
    includeTitles = stored("IncludeTitles", 0) != 0;
    // Selected Text is never restored.
    scope = stored("Scope", 1) == 0 ? AllArticles : CurrentArticle;
    promptOnReplace = stored("PromptOnReplace", 0) != 0;
    searchHistory = TPrefStringList(kKey, QStringLiteral("ListPreviousSearchList")).Items();
    replaceHistory = TPrefStringList(kKey, QStringLiteral("ListPreviousReplaceList")).Items();
}

void SearchSettings::Save() const
{
    store("CaseSensitive", options.caseSensitive);
    store("WholeWords", options.wholeWords);
    store("Direction", options.backward ? 1 : 0);
    store("Origin", fromCursor ? 1 : 0);
    store("IncludeTitles", includeTitles);
    store("Scope", scope == AllArticles ? 0 : 1);
    store("PromptOnReplace", promptOnReplace);
    for (const auto &[name, items] : {std::pair{"ListPreviousSearchList", &searchHistory}, std::pair{"ListPreviousReplaceList", &replaceHistory}}) {
        TPrefStringList list(kKey, QLatin1String(name));
        while (list.Count() > 0)
            list.Delete(0);
        for (const QString &t : *items)
            list.Add(t);
    }
}

void SearchSettings::SetRange(int start, int length)
{
    rangeStart = start;
    rangeLength = length;
    if (length < 10 && scope == SelectedText)
        scope = CurrentArticle;
    else if (length > 10)
        scope = SelectedText;
}

void SearchSettings::Remember(QStringList &history, const QString &text)
{
    for (qsizetype i = history.size() - 1; i >= 0; --i)
        if (history[i].compare(text, Qt::CaseInsensitive) == 0)
            history.removeAt(i);
    history.prepend(text);
    while (history.size() > kHistory)
        history.removeLast();
}

// ---- the search and replace window ---------------------------------------------------------

TLXWideSearchDialog::TLXWideSearchDialog(SearchSettings &settings, bool replace, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_replace(replace)
{
    setObjectName(replace ? QStringLiteral("LXWideReplaceDialog") : QStringLiteral("LXWideSearchDialog"));
    setWindowTitle(replace ? tr("Replace Text") : tr("Search For Text"));
    auto *column = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    column->addLayout(fields);
    auto combo = [this, fields](const QString &caption, const char *name, const QStringList &history) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(history);
        auto *label = new QLabel(caption, this);
        label->setBuddy(c);
        const int row = fields->rowCount();
        fields->addWidget(label, row, 0);
        fields->addWidget(c, row, 1);
        return c;
    };
    ComboTextToFind = combo(tr("&Text to Find:"), "ComboTextToFind", settings.searchHistory);
    if (replace)
        ComboReplaceWith = combo(tr("R&eplace With:"), "ComboReplaceWith", settings.replaceHistory);

    auto *groups = new QGridLayout;
    column->addLayout(groups);
    auto group = [this, groups](const QString &title, int row, int col) {
        auto *box = new QGroupBox(title, this);
        box->setLayout(new QVBoxLayout);
        groups->addWidget(box, row, col);
        return box;
    };
    auto check = [this](QGroupBox *box, const QString &caption, const char *name) {
        auto *c = new QCheckBox(caption, box);
        c->setObjectName(QLatin1String(name));
        box->layout()->addWidget(c);
        return c;
    };
    auto radio = [this](QGroupBox *box, const QString &caption, const char *name) {
        auto *r = new QRadioButton(caption, box);
        r->setObjectName(QLatin1String(name));
        box->layout()->addWidget(r);
        return r;
    };
    QGroupBox *options = group(tr("Options"), 0, 0);
    CBoxCaseSensitive = check(options, tr("&Case Sensitive"), "CBoxCaseSensitive");
    CBoxWholeWords = check(options, tr("&Whole words only"), "CBoxWholeWords");
    CBoxIncludeTitles = check(options, tr("&Include Article Titles in Search"), "CBoxIncludeTitles");
    if (replace) {
        CBoxIncludeTitles->hide(); // titles are never replaced
        CBoxPromptOnReplace = check(options, tr("&Prompt On Replace"), "CBoxPromptOnReplace");
    }
    QGroupBox *direction = group(tr("Direction"), 0, 1);
    RadioForward = radio(direction, tr("&Forward"), "RadioForward");
    RadioBackward = radio(direction, tr("&Backward"), "RadioBackward");
    QGroupBox *scope = group(tr("Scope"), 1, 0);
    RadioScopeGlobal = radio(scope, tr("&All Articles"), "RadioScopeGlobal");
    RadioScopeCurrent = radio(scope, tr("C&urrent Article"), "RadioScopeCurrent");
    RadioScopeSelected = radio(scope, tr("&Selected Text"), "RadioScopeSelected");
    QGroupBox *origin = group(tr("Origin"), 1, 1);
    RadioOriginEntireScope = radio(origin, tr("E&ntire Scope"), "RadioOriginEntireScope");
    RadioOriginCursor = radio(origin, tr("From Cu&rsor"), "RadioOriginCursor");

    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch();
    OkButton = new QPushButton(tr("Ok"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    buttons->addWidget(OkButton);
    if (replace) {
        ReplaceAllButton = new QPushButton(tr("Replace A&ll"), this);
        ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
        buttons->addWidget(ReplaceAllButton);
        connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { confirm(ReplaceAll); });
    }
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(CancelButton);
    connect(OkButton, &QPushButton::clicked, this, [this] { confirm(Ok); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    loadControls();
}

void TLXWideSearchDialog::loadControls()
{
    const SearchSettings &s = m_settings;
    RadioScopeSelected->setEnabled(s.rangeLength > 0);
    (s.options.backward ? RadioBackward : RadioForward)->setChecked(true);
    (s.scope == SearchSettings::AllArticles ? RadioScopeGlobal
     : s.scope == SearchSettings::SelectedText && s.rangeLength > 0 ? RadioScopeSelected
                                                                    : RadioScopeCurrent)
        ->setChecked(true);
    (s.fromCursor ? RadioOriginCursor : RadioOriginEntireScope)->setChecked(true);
    CBoxCaseSensitive->setChecked(s.options.caseSensitive);
    CBoxWholeWords->setChecked(s.options.wholeWords);
    CBoxIncludeTitles->setChecked(s.includeTitles);
    if (!s.searchText.trimmed().isEmpty())
        ComboTextToFind->setEditText(s.searchText.trimmed());
    if (m_replace) {
        CBoxPromptOnReplace->setChecked(s.promptOnReplace);
        ComboReplaceWith->setEditText(QString());
    }
}

void TLXWideSearchDialog::storeControls()
{
    SearchSettings &s = m_settings;
    s.options.caseSensitive = CBoxCaseSensitive->isChecked();
    s.options.wholeWords = CBoxWholeWords->isChecked();
    s.options.backward = RadioBackward->isChecked();
    s.fromCursor = RadioOriginCursor->isChecked();
    s.scope = RadioScopeGlobal->isChecked()     ? SearchSettings::AllArticles
              : RadioScopeSelected->isChecked() ? SearchSettings::SelectedText
                                                : SearchSettings::CurrentArticle;
    s.includeTitles = CBoxIncludeTitles->isChecked();
    s.searchText = ComboTextToFind->currentText();
    if (m_replace) {
        s.replaceText = ComboReplaceWith->currentText();
        s.promptOnReplace = CBoxPromptOnReplace->isChecked();
    }
}

void TLXWideSearchDialog::confirm(Result how)
{
    if (ComboTextToFind->currentText().trimmed().isEmpty()) {
        MessageDialog(tr("The search string cannot be blank"), windowTitle(), mtError, btn(mbOK), this);
        ComboTextToFind->setFocus();
        return;
    }
    storeControls();
    done(how);
}

// ---- bookmarks ---------------------------------------------------------------------------------

TAddBookmarkForm::TAddBookmarkForm(const QStringList &existingNames, QWidget *parent) : QDialog(parent), m_existing(existingNames)
{
    setObjectName(QStringLiteral("AddBookmarkForm"));
    setWindowTitle(tr("Add Bookmark"));
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    auto *label = new QLabel(tr("&Bookmark:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    label->setBuddy(Edit1);
    row->addWidget(label);
    row->addWidget(Edit1);
    // Room for a name of a few words.
    Edit1->setMinimumWidth(Edit1->fontMetrics().averageCharWidth() * 30);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAddBookmarkForm::button1Click);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        BookmarkName.clear();
        reject();
    });
}

void TAddBookmarkForm::button1Click()
{
    Edit1->setFocus();
    const QString problem = textsearch::BookmarkNameProblem(Edit1->text(), m_existing);
    if (!problem.isEmpty()) {
        UtilsClass::LogMessageW(QStringLiteral("TAddBoomkarkForm.Button1Click Exception: ") + problem);
        MessageDialog(problem, windowTitle(), mtError, btn(mbOK), this);
        return;
    }
    BookmarkName = Edit1->text();
    accept();
}
