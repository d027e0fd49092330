#include "gui/SpokenWord.h"

#include "articles/MemoEntryUnit.h"

#include <QTextDocument>

#include <utility>

void SpokenWord::KeepFilePiece(int from, const QString &piece)
{
    m_fileParts.append({from, piece});
    if (m_fileParts.size() > 4)
        m_fileParts.removeFirst();
}

void SpokenWord::FollowFile(TMemoEntry *article, bool fromFile, int position, int length)
{
    if (m_filePartArticle && m_filePartArticle != article)
        std::exchange(m_filePartArticle, nullptr)->HideFilePart();
    if (!article || !fromFile)
        return;
    for (const FilePart &part : std::as_const(m_fileParts))
        if (position >= part.start && position < part.start + part.text.size()) {
            article->ShowFilePart(part.text, position - part.start, length);
            m_filePartArticle = article;
            return;
        }
}

SpokenWord::Word SpokenWord::Show(TMemoEntry &a, int position, int length, const Style &style)
{
    TMyPlusMemoU *m = a.Editor();
    const int size = m->TextSize();
    int caret = qBound(0, position, size);
    const QTextDocument *doc = m->document();
    while (caret < size && (doc->characterAt(caret) == u'\r' || doc->characterAt(caret) == QChar::ParagraphSeparator))
        ++caret;
    int end = caret;
    const bool byLength = m_byLength && length > 0;
    if (byLength)
        end = qMin(size, caret + length);
    // The engine may say a word of letters and digits in parts ("MP3": M, P, 3): each part
    // highlights the whole word.
    while (caret > 0 && doc->characterAt(caret).isLetterOrNumber() && doc->characterAt(caret - 1).isLetterOrNumber())
        --caret;
    if (!byLength) {
        auto blank = [](QChar c) {
            return c == u'\n' || c == u'\r' || c == u' ' || c == u'\t' || c == QChar::ParagraphSeparator;
        };
        while (end < size && blank(doc->characterAt(end)))
            ++end;
        while (end < size && !blank(doc->characterAt(end)) && doc->characterAt(end) != QChar())
            ++end;
    }
    // A screen reader shows a caret moved by the program in braille, and says it only after the
    // user's own moving keys.
    const bool braille = style.reader && style.caretFollows;
    const bool quiet = style.reader && !braille;
    const bool shown = a.isVisible() && style.visible;
    if (m_shown.article && m_shown.article != &a && m_shown.quiet)
        Clear(); // the reading went on to another article: its drawn word goes
    if (braille) {
        if (shown) {
            m->HighlightWord(caret, end - caret);
            a.CentreLineOf(caret);
        }
        m->SetSelStart(caret);
    } else if (shown && quiet) {
        m->HighlightWord(caret, end - caret);
        a.CentreLineOf(caret);
    } else if (shown) {
        m->Select(caret, end - caret);
        m->ScrollInView();
        a.CentreCaretLine();
    } else if (!quiet) {
        m->SetSelStart(caret);
    }
    m_shown = {&a, caret, shown ? end - caret : 0, style.reader};
    return {caret, end};
}

void SpokenWord::Clear()
{
    TMemoEntry *a = m_shown.article;
    if (a && m_shown.quiet) {
        a->Editor()->HighlightWord(-1, -1);
        a->Editor()->SetSelStart(m_shown.start);
    } else if (a && m_shown.length > 0 && a->Editor()->SelStart() == m_shown.start &&
               a->Editor()->SelLength() == m_shown.length) {
        a->Editor()->SetSelStart(m_shown.start);
    }
    m_shown = {};
    if (TMemoEntry *e = std::exchange(m_filePartArticle, nullptr))
        e->HideFilePart();
    m_fileParts.clear();
}

void SpokenWord::PlaceCaret()
{
    if (m_shown.article && m_shown.quiet)
        m_shown.article->Editor()->SetSelStart(m_shown.start);
}
