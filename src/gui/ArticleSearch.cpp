#include "gui/ArticleSearch.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "util/QuillonTools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextCursor>
#include <QThreadPool>
#include <QTimer>

using namespace QuillonTools;

namespace {

struct NotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct Refused {};
struct Aborted {};

// Replace All searches texts of this many characters in all on the GUI thread; more, off it.
constexpr qsizetype kReplaceOnThisThread = 2'000'000;

// Where a search in the article shown starts: after the caret (or the last replacement) when
// going on from it, else at the selection or the whole text's edge in the search's direction.
qsizetype startInCurrent(const SearchSettings &s, bool fromCaret, int sel, int len, qsizetype size, qsizetype afterReplacement)
{
    const bool backward = s.options.backward;
    if (fromCaret || s.fromCursor)
        return backward ? sel : (afterReplacement >= 0 ? afterReplacement : sel + 1);
    if (s.scope == SearchSettings::SelectedText && len > 0)
        return backward ? sel + len : sel;
    return backward ? size : 0;
}

// The articles a search goes through, in its order: from the one shown when it starts there,
// else from the first (forward) or last (backward); all of them only for the All Articles scope.
struct ArticleSpan {
    int first, last, step;
    bool contains(int i) const { return step > 0 ? i <= last : i >= last; }
};
ArticleSpan articleSpan(const SearchSettings &s, bool fromCaret, int current, int count)
{
    const bool backward = s.options.backward;
    const bool all = s.scope == SearchSettings::AllArticles;
    const int first = (fromCaret || s.fromCursor || !all) ? current : (backward ? count - 1 : 0);
    return {first, all ? (backward ? 0 : count - 1) : first, backward ? -1 : 1};
}

} // namespace

ArticleSearch::ArticleSearch(TMemoListBox_2 &list, QLineEdit &titleBox, QWidget *window)
    : QObject(window), m_list(list), m_titleBox(titleBox), m_window(window)
{
}

// ---- opening the windows -----------------------------------------------------------------------

bool ArticleSearch::openWindow(bool replace)
{
    if (ReplacingAll()) {
        QApplication::beep();
        return false;
    }
    if (!m_loaded) {
        m_search.Load();
        m_loaded = true;
    }
    TMemoEntry *e = m_list.CurrentEntry;
    const int start = e ? e->Editor()->SelStart() : 0, length = e ? e->Editor()->SelLength() : 0;
    m_search.SetRange(start, length);
    TLXWideSearchDialog dialog(m_search, replace, m_window);
    const int result = dialog.exec();
    if (result == TLXWideSearchDialog::Cancelled)
        return false;
    SearchSettings::Remember(m_search.searchHistory, m_search.searchText);
    if (replace && !m_search.replaceText.trimmed().isEmpty())
        SearchSettings::Remember(m_search.replaceHistory, m_search.replaceText);
    m_search.Save();
    Q_EMIT settingsChanged();
    Q_EMIT canRepeatChanged(true);
    m_replaceAllChosen = result == TLXWideSearchDialog::ReplaceAll;
    return true;
}

void ArticleSearch::Search()
{
    if (openWindow(false))
        findAndShow(false);
}

void ArticleSearch::Replace()
{
    if (!openWindow(true))
        return;
    try {
        m_replaceAllChosen ? replaceAll() : replaceOne();
    } catch (const NotFound &) {
        Q_EMIT problem(tr("The string %1 was not found").arg(m_search.searchText));
    } catch (const Aborted &) {
        // Cancel in a confirmation: what was replaced stays replaced.
    }
    // The next search of another command starts from the caret again.
    m_afterReplacement = -1;
}

void ArticleSearch::RepeatSearch()
{
    if (m_loaded && !ReplacingAll())
        findAndShow(true);
}

void ArticleSearch::findAndShow(bool fromCaret)
{
    try {
        searchArticles(fromCaret, true);
    } catch (const NotFound &) {
        Q_EMIT canRepeatChanged(false);
        Q_EMIT problem(tr("The string %1 was not found").arg(m_search.searchText));
    }
}

// ---- finding -------------------------------------------------------------------------------------

qsizetype ArticleSearch::findInEditor(TMemoEntry *e, bool fromCaret) const
{
    const SearchSettings &s = m_search;
    const TMyPlusMemoU *m = e->Editor();
    const int sel = m->SelStart(), len = m->SelLength();
    const QString text = e->Editor()->RawText();
    const qsizetype start = startInCurrent(s, fromCaret, sel, len, text.size(), m_afterReplacement);
    std::optional<textsearch::Range> range;
    if (s.scope == SearchSettings::SelectedText && s.rangeLength > 0)
        range = textsearch::Range{s.rangeStart, s.rangeLength};
    return textsearch::Find(text, s.searchText, start, s.options, range);
}

void ArticleSearch::searchArticles(bool fromCaret, bool select)
{
    const SearchSettings &s = m_search;
    const bool backward = s.options.backward;
    const int count = m_list.Count();
    const int current = qMax(0, m_list.FindEntry(m_list.CurrentEntry) - 1);
    const ArticleSpan span = articleSpan(s, fromCaret, current, count);
    const int first = span.first;
    const bool inTitleBox = m_titleBox.hasFocus();
    // The first article starts with the title only when searching from the title box, or
    // (forward, from the top) when titles are searched.
    const bool fromCaretLike = fromCaret || s.fromCursor || s.scope == SearchSettings::SelectedText;
    bool titleFirst = fromCaretLike ? inTitleBox : (!backward && s.includeTitles);
    for (int i = first; count > 0 && span.contains(i); i += span.step) {
        TMemoEntry *e = m_list.Entry(i);
        const bool startArticle = i == first;
        auto title = [&]() -> qsizetype {
            if (startArticle && inTitleBox) {
                const int sel = m_titleBox.selectionStart() >= 0 ? m_titleBox.selectionStart() : m_titleBox.cursorPosition();
                const qsizetype start = (fromCaret || s.fromCursor) ? (backward ? sel : sel + 1) : (backward ? e->Title.size() : 0);
                return textsearch::Find(e->Title, s.searchText, start, s.options);
            }
            return textsearch::Find(e->Title, s.searchText, backward ? e->Title.size() : 0, s.options);
        };
        auto text = [&]() -> qsizetype {
            if (startArticle && !inTitleBox && e == m_list.CurrentEntry)
                return findInEditor(e, fromCaret);
            // Paragraph ends stay U+2029 here: a word break like LF, at the same offsets.
            const QString raw = e->RawText();
            return textsearch::Find(raw, s.searchText, backward ? raw.size() : 0, s.options);
        };
        // Forward: title, then text; backward: text, then title.
        const bool searchTitle = s.includeTitles || (startArticle && titleFirst);
        qsizetype at = -1;
        bool inTitle = false;
        if (!backward) {
            if (searchTitle && (!startArticle || titleFirst))
                inTitle = (at = title()) >= 0;
            if (at < 0)
                at = text();
        } else {
            if (!(startArticle && titleFirst))
                at = text();
            if (at < 0 && searchTitle)
                inTitle = (at = title()) >= 0;
        }
        titleFirst = false;
        if (at < 0)
            continue;
        if (select)
            showMatch(e, at, inTitle);
        return;
    }
    throw NotFound("not found");
}

void ArticleSearch::showMatch(TMemoEntry *e, qsizetype at, bool inTitle)
{
    const int n = m_list.FindEntry(e);
    if (m_list.CurrentEntry != e) {
        m_list.ScrollToTop(n);
        Q_EMIT showArticle(e);
    }
    m_list.MarkEntry(n);
    const int length = int(m_search.searchText.size());
    m_matchInTitle = inTitle;
    if (inTitle) {
        m_titleBox.setFocus();
        m_titleBox.setText(e->Title);
        m_titleBox.setSelection(int(at), length);
        return;
    }
    e->Editor()->setFocus();
    e->Editor()->Select(int(at), length);
    e->CentreCaretLine();
}

// ---- replacing -----------------------------------------------------------------------------------

void ArticleSearch::confirmReplace(bool allMode)
{
    if (!m_search.promptOnReplace)
        return;
    const int answer =
        MessageDialog(tr("Replace this occurrence of %1?").arg(m_search.searchText), tr("Replace"), mtConfirmation,

                      btn(mbYes) | btn(mbNo) | (allMode ? btn(mbCancel) : 0u), m_window);
    if (answer == mrNo)
        throw Refused{};
    if (answer != mrYes)
        throw Aborted{};
}

bool ArticleSearch::replaceNext(bool fromCaret, bool allMode)
{
    searchArticles(fromCaret, true);
    TMemoEntry *e = m_list.CurrentEntry;
    if (!e || m_matchInTitle || !e->ExternalFileName.isEmpty() || e->Locked)
        return false;
    try {
        confirmReplace(allMode);
    } catch (const Refused &) {
        m_afterReplacement = -1;
        return false;
    }
    TMyPlusMemoU *m = e->Editor();
    const int start = m->SelStart();
    if (m_search.rangeLength > 0)
        m_search.rangeLength += int(m_search.replaceText.size()) - m->SelLength();
    m->SetSelText(m_search.replaceText);
    m_afterReplacement = start + m_search.replaceText.size();
    if (m_search.options.backward)
        m->SetSelStart(start);
    ++m_replaceCount;
    return true;
}

void ArticleSearch::replaceOne()
{
    m_search.includeTitles = false;
    m_replaceCount = 0;
    m_afterReplacement = -1;
    replaceNext(false, false);
    m_afterReplacement = -1;
}

void ArticleSearch::replaceAll()
{
    m_search.includeTitles = false;
    m_replaceCount = 0;
    m_afterReplacement = -1;
    if (m_search.promptOnReplace) {
        // One by one, each confirmed; Cancel ends it quietly.
        replaceNext(false, true);
        try {
            for (;;)
                replaceNext(true, true);
        } catch (const NotFound &) {
        }
        m_afterReplacement = -1;
        Q_EMIT status(tr("%1 occurrences replaced").arg(m_replaceCount));
        return;
    }
    // Every article of the scope in one pass each, on snapshots of their texts; the articles
    // take no edits until their replacements are made. Long texts are searched off this thread.
    // The articles, and where each is searched from, are those that replacing one by one would
    // go through.
    const SearchSettings &s = m_search;
    const int count = m_list.Count();
    const int current = qMax(0, m_list.FindEntry(m_list.CurrentEntry) - 1);
    const ArticleSpan span = articleSpan(s, false, current, count);
    auto works = std::make_shared<QList<ReplaceWork>>();
    qsizetype characters = 0;
    for (int i = span.first; count > 0 && span.contains(i); i += span.step) {
        TMemoEntry *e = m_list.Entry(i);
        // Texts spoken from their files and articles being read are not changed.
        if (!e->ExternalFileName.isEmpty() || e->Locked)
            continue;
        ReplaceWork w{QPointer<TMemoEntry>(e), i, e->RawText(), 0, {}, {}, e->ReadOnly};
        const bool here = i == span.first && e == m_list.CurrentEntry;
        w.start = here ? startInCurrent(s, false, e->Editor()->SelStart(), e->Editor()->SelLength(), w.text.size(), -1)
                       : (s.options.backward ? w.text.size() : 0);
        if (s.scope == SearchSettings::SelectedText && s.rangeLength > 0)
            w.range = textsearch::Range{s.rangeStart, s.rangeLength};
        characters += w.text.size();
        e->SetReadOnly(true);
        works->append(std::move(w));
    }
    const QString pattern = s.searchText, replacement = s.replaceText;
    const textsearch::Options options = s.options;
    auto find = [works, pattern, replacement, options] {
        for (ReplaceWork &w : *works) {
            w.matches = textsearch::ReplaceAllMatches(w.text, pattern, replacement, w.start, options, w.range);
            w.text.clear();
        }
    };
    if (characters < kReplaceOnThisThread) {
        find();
        replaceMatchesFound(*works);
        return;
    }
    m_replaceSearching = true;
    QPointer<ArticleSearch> self(this);
    QThreadPool::globalInstance()->start([self, works, find] {
        find();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, works] {
            if (self) {
                self->m_replaceSearching = false;
                self->replaceMatchesFound(*works);
            }
        });
    });
}

void ArticleSearch::replaceMatchesFound(const QList<ReplaceWork> &works)
{
    int lastChanged = -1;
    for (const ReplaceWork &w : works) {
        if (!w.article)
            continue;
        if (w.matches.isEmpty()) {
            w.article->SetReadOnly(w.wasReadOnly);
            continue;
        }
        m_replaceQueue.append({w.article, w.matches, w.matches.size() - 1, false, w.wasReadOnly});
        m_replaceCount += int(w.matches.size());
        if (w.range)
            m_search.rangeLength += int(w.matches.size() * (m_search.replaceText.size() - m_search.searchText.size()));
        lastChanged = w.index;
    }
    if (lastChanged < 0) {
        Q_EMIT problem(tr("The string %1 was not found").arg(m_search.searchText));
        return;
    }
    m_replaceTarget = lastChanged;
    applyReplacements();
}

void ArticleSearch::applyReplacements()
{
    // Last to first, so that the earlier offsets stay true; one step for Undo per article, also
    // when a long article takes several turns of the event loop (each turn a few dozen ms).
    QElapsedTimer clock;
    clock.start();
    const qsizetype length = m_search.searchText.size();
    while (!m_replaceQueue.isEmpty() && clock.elapsed() < 40) {
        PendingReplace &p = m_replaceQueue.first();
        if (p.article && !p.article->HasEditor()) {
            // An article kept as plain text (not shown lately, so without undo history) is
            // changed as text, in one go.
            const QString text = p.article->Text();
            QString changed;
            changed.reserve(text.size());
            qsizetype from = 0;
            for (qsizetype i = 0; i <= p.next; ++i) {
                changed += QStringView(text).sliced(from, p.matches[i] - from);
                changed += m_search.replaceText;
                from = p.matches[i] + length;
            }
            changed += QStringView(text).sliced(from);
            p.article->SetText(changed);
            p.article->SetReadOnly(p.wasReadOnly);
            m_list.ScheduleExport();
        } else if (p.article) {
            QTextCursor c(p.article->Editor()->document());
            p.started ? c.joinPreviousEditBlock() : c.beginEditBlock();
            p.started = true;
            for (int n = 0; p.next >= 0 && (++n % 64 != 0 || clock.elapsed() < 40); --p.next) {
                c.setPosition(int(p.matches[p.next]));
                c.setPosition(int(p.matches[p.next] + length), QTextCursor::KeepAnchor);
                c.insertText(m_search.replaceText);
            }
            c.endEditBlock();
            if (p.next >= 0)
                break;
            p.article->SetReadOnly(p.wasReadOnly);
        }
        m_replaceQueue.removeFirst();
    }
    if (!m_replaceQueue.isEmpty()) {
        QTimer::singleShot(0, this, &ArticleSearch::applyReplacements);
        return;
    }
    if (m_replaceTarget >= 0 && m_replaceTarget < m_list.Count()) {
        m_list.ScrollToTop(m_replaceTarget + 1);
        m_list.MarkEntry(m_replaceTarget + 1);
        Q_EMIT showArticle(m_list.Entry(m_replaceTarget));
    }
    Q_EMIT announce(tr("%1 occurrences replaced").arg(m_replaceCount));
}
