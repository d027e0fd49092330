#pragma once
// Search, Repeat Search, Replace and Replace All over the articles of the list and their titles.

#include "gui/SearchDialogs.h"
#include "text/TextSearch.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QLineEdit;
class QWidget;
class TMemoEntry;
class TMemoListBox_2;

class ArticleSearch : public QObject {
    Q_OBJECT
public:
    // Searches the articles of `list`; a match in a title is shown in `titleBox`. The search
    // window and the confirmations belong to `window`.
    ArticleSearch(TMemoListBox_2 &list, QLineEdit &titleBox, QWidget *window);

    // "Search": the search window, then the first match shown and selected.
    void Search();
    // The next match of the last search, from the caret.
    void RepeatSearch();
    // "Replace": the replace window, then one replacement or all of them.
    void Replace();
    // The last search's settings (loaded with the first search).
    SearchSettings *Settings() { return &m_search; }
    // A Replace All is still making its replacements (long articles take several event-loop
    // turns): the articles are not saved meanwhile.
    bool ReplacingAll() const { return m_replaceSearching || !m_replaceQueue.isEmpty(); }

Q_SIGNALS:
    // The window shows `article` as the current one.
    void showArticle(TMemoEntry *article);
    // Whether Repeat Search has a search to repeat.
    void canRepeatChanged(bool can);
    // A search that found nothing, shown to the user.
    void problem(const QString &message);
    // For the status line; `announce` is said by screen readers too.
    void status(const QString &text);
    void announce(const QString &text);
    // The search settings were stored.
    void settingsChanged();

private:
    // Shows the search or replace window; false when it was cancelled.
    bool openWindow(bool replace);
    void findAndShow(bool fromCaret);
    // Finds the next occurrence over the articles of the scope (raises when there is none) and,
    // with `select`, shows and selects it.
    void searchArticles(bool fromCaret, bool select);
    qsizetype findInEditor(TMemoEntry *e, bool fromCaret) const;
    void showMatch(TMemoEntry *e, qsizetype at, bool inTitle);
    void confirmReplace(bool allMode);
    bool replaceNext(bool fromCaret, bool allMode);
    void replaceOne();
    void replaceAll();
    // One article of a Replace All: its text when the command ran and the occurrences found in it.
    struct ReplaceWork {
        QPointer<TMemoEntry> article;
        int index;
        QString text;
        qsizetype start;
        std::optional<textsearch::Range> range;
        QList<qsizetype> matches;
        bool wasReadOnly;
    };
    void replaceMatchesFound(const QList<ReplaceWork> &works);
    void applyReplacements();
    struct PendingReplace {
        QPointer<TMemoEntry> article;
        QList<qsizetype> matches;
        qsizetype next; // the match replaced next (they go last to first)
        bool started, wasReadOnly;
    };

    TMemoListBox_2 &m_list;
    QLineEdit &m_titleBox;
    QWidget *m_window;
    SearchSettings m_search;
    bool m_loaded = false;
    bool m_replaceAllChosen = false, m_matchInTitle = false;
    int m_replaceCount = 0;
    qsizetype m_afterReplacement = -1; // where the next search of a replace command starts
    bool m_replaceSearching = false;
    QList<PendingReplace> m_replaceQueue;
    int m_replaceTarget = -1; // the article shown when the replacements are made
};
