#pragma once
// The search and replace windows, the search settings they edit (kept under
// "SearchAndReplace" with the shared history of texts), and the window that names a bookmark.

#include "text/TextSearch.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the search and replace commands use, as the windows last left it.
struct SearchSettings {
    enum Scope { AllArticles = 0, CurrentArticle = 1, SelectedText = 2 };
    QString searchText, replaceText;
    textsearch::Options options;
    bool fromCursor = false;
    int scope = CurrentArticle;
    bool includeTitles = false;
    bool promptOnReplace = false;
    // The selection when the window was opened (the Selected Text scope).
    int rangeStart = 0, rangeLength = 0;
    QStringList searchHistory, replaceHistory; // most recent first, at most 20

    // Reads and writes the stored options and histories.
    void Load();
    void Save() const;
    // The selection the window opens with: above 10 characters proposes Selected Text, below
    // 10 leaves it for Current Article, 10 changes nothing.
    void SetRange(int start, int length);
    // `text` on top of `history` (an equal entry, ignoring case, removed), at most 20 kept.
    static void Remember(QStringList &history, const QString &text);
};

class TLXWideSearchDialog : public QDialog {
    Q_OBJECT
public:
    enum Result { Cancelled = 0, Ok = 1, ReplaceAll = 2 };
    // The search window, or with `replace` the replace window, on `settings`.
    TLXWideSearchDialog(SearchSettings &settings, bool replace, QWidget *parent = nullptr);

    QComboBox *ComboTextToFind, *ComboReplaceWith = nullptr;
    QCheckBox *CBoxCaseSensitive, *CBoxWholeWords, *CBoxIncludeTitles, *CBoxPromptOnReplace = nullptr;
    QRadioButton *RadioForward, *RadioBackward, *RadioScopeGlobal, *RadioScopeCurrent, *RadioScopeSelected;
    QRadioButton *RadioOriginEntireScope, *RadioOriginCursor;
    QPushButton *OkButton, *CancelButton, *ReplaceAllButton = nullptr;

private:
    void loadControls();
    void storeControls();
    void confirm(Result how);

    SearchSettings &m_settings;
    bool m_replace;
};

// "Add Bookmark": a name of letters, digits and spaces not used yet in the article.
class TAddBookmarkForm : public QDialog {
    Q_OBJECT
public:
    TAddBookmarkForm(const QStringList &existingNames, QWidget *parent = nullptr);
    QLineEdit *Edit1;
    QString BookmarkName;

private:
    void button1Click();
    QStringList m_existing;
};
