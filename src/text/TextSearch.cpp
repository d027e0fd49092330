#include "text/TextSearch.h"

#include <QStringMatcher>

#include <algorithm>

namespace textsearch {

namespace {

Qt::CaseSensitivity cs(const Options &o) { return o.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive; }

// Qt compares without regard to case by simple case folding, character for character. The
// matcher keeps its skip table for the whole search.
qsizetype forward(QStringView text, const QStringMatcher &matcher, qsizetype from)
{
    return from > text.size() ? -1 : matcher.indexIn(text, from);
}

// The last occurrence ending at or before `end`.
qsizetype backward(QStringView text, QStringView pattern, qsizetype end, const Options &o)
{
    const qsizetype from = end - pattern.size();
    return from < 0 ? -1 : text.lastIndexOf(pattern, from, cs(o));
}

bool breakAt(QStringView text, qsizetype i) { return i < 0 || i >= text.size() || IsWordBreak(text[i]); }

} // namespace

bool IsWordBreak(QChar c)
{
    const char16_t u = c.unicode();
    return !((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'));
}

qsizetype Find(QStringView text, QStringView pattern, qsizetype start, const Options &o, std::optional<Range> range)
{
    if (pattern.isEmpty())
        return -1;
    start = qBound<qsizetype>(0, start, text.size());
    const QStringMatcher matcher(pattern, cs(o));
    qsizetype at = o.backward ? backward(text, pattern, start, o) : forward(text, matcher, start);
    while (at >= 0) {
        const bool inRange = !range || (at >= range->start && at < range->start + range->length);
        const bool whole = !o.wholeWords || (breakAt(text, at - 1) && breakAt(text, at + pattern.size()));
        if (inRange && whole)
            return at;
        // Past the range there is nothing more to find.
        if (range && (o.backward ? at < range->start : at >= range->start + range->length))
            return -1;
        at = o.backward ? backward(text, pattern, at, o) : forward(text, matcher, at + 1);
    }
    return -1;
}

namespace {

// Backward replacing: each occurrence found ends at or before the start of the one replaced
// before it; the text to the left of a replacement is still the original.
QList<qsizetype> replaceBackwardMatches(QStringView text, QStringView pattern, QStringView replacement, qsizetype start,
                                        const Options &o, std::optional<Range> range)
{
    QList<qsizetype> out;
    qsizetype lastStart = -1;
    std::optional<QChar> firstOut; // the character after the text that precedes the last replacement
    for (qsizetype at = backward(text, pattern, qBound<qsizetype>(0, start, text.size()), o); at >= 0;) {
        if (range && at < range->start)
            break;
        const qsizetype end = at + pattern.size();
        std::optional<QChar> after = end < text.size() ? std::optional<QChar>(text[end]) : std::nullopt;
        if (end == lastStart)
            after = firstOut;
        const bool inRange = !range || at < range->start + range->length;
        const bool whole = !o.wholeWords || (breakAt(text, at - 1) && (!after || IsWordBreak(*after)));
        if (inRange && whole) {
            out.prepend(at);
            firstOut = replacement.isEmpty() ? after : std::optional<QChar>(replacement.front());
            lastStart = at;
        }
        at = backward(text, pattern, at, o);
    }
    return out;
}

} // namespace

QList<qsizetype> ReplaceAllMatches(QStringView text, QStringView pattern, QStringView replacement, qsizetype start,
                                   const Options &o, std::optional<Range> range)
{
    QList<qsizetype> out;
    if (pattern.isEmpty())
        return out;
    if (o.backward)
        return replaceBackwardMatches(text, pattern, replacement, start, o, range);
    const QStringMatcher matcher(pattern, cs(o));
    qsizetype lastEnd = -1;
    std::optional<QChar> lastOut; // the character before the text that follows the last replacement
    for (qsizetype at = forward(text, matcher, qMax<qsizetype>(0, start)); at >= 0;) {
        if (range && at >= range->start + range->length)
            break;
        // Right after a replacement, the character before is the replacement's last one (or,
        // for an empty replacement, what came before the replaced text).
        std::optional<QChar> before = at > 0 ? std::optional<QChar>(text[at - 1]) : std::nullopt;
        if (at == lastEnd)
            before = lastOut;
        const bool inRange = !range || at >= range->start;
        const bool whole = !o.wholeWords || ((!before || IsWordBreak(*before)) && breakAt(text, at + pattern.size()));
        if (!inRange || !whole) {
            at = forward(text, matcher, at + 1);
            continue;
        }
        out << at;
        lastOut = replacement.isEmpty() ? before : std::optional<QChar>(replacement.back());
        lastEnd = at + pattern.size();
        at = forward(text, matcher, lastEnd);
    }
    return out;
}

QString ReplaceAll(QStringView text, QStringView pattern, QStringView replacement, const Options &o, int *count)
{
    const QList<qsizetype> matches = ReplaceAllMatches(text, pattern, replacement, 0, o);
    QString out;
    out.reserve(text.size() + matches.size() * (replacement.size() - pattern.size()));
    qsizetype from = 0;
    for (qsizetype at : matches) {
        out += text.mid(from, at - from);
        out += replacement;
        from = at + pattern.size();
    }
    out += text.mid(from);
    if (count)
        *count = int(matches.size());
    return out;
}

QString BookmarkTag(const QString &name) { return QStringLiteral("{{Bookmark=") + name + QStringLiteral("}}"); }

QStringList Bookmarks(const QString &text)
{
    QStringList names;
    for (qsizetype at = 0; (at = text.indexOf(QStringLiteral("ookmark="), at)) >= 0; at += 8) {
        if (at < 3 || text.mid(at - 3, 2) != QLatin1String("{{") || (text[at - 1] != u'B' && text[at - 1] != u'b'))
            continue;
        const qsizetype end = text.indexOf(QStringLiteral("}}"), at + 8);
        // At least one character of name, on one line (an editor's paragraph end is U+2029); the
        // name ends at the next "}".
        const QStringView inside = QStringView(text).mid(at + 8, end < 0 ? 0 : end - at - 8);
        if (end < 0 || inside.isEmpty() ||
            std::any_of(inside.begin(), inside.end(), [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }))
            continue;
        const qsizetype brace = text.indexOf(u'}', at + 8);
        names << text.mid(at + 8, brace - (at + 8));
    }
    return names;
}

std::pair<qsizetype, qsizetype> FindBookmark(const QString &text, const QString &name)
{
    qsizetype best = -1;
    for (const QString &tag : QStringList{BookmarkTag(name), QStringLiteral("{{bookmark=") + name + QStringLiteral("}}")}) {
        const qsizetype at = text.indexOf(tag);
        if (at >= 0 && (best < 0 || at < best))
            best = at;
    }
    return {best, best < 0 ? 0 : BookmarkTag(name).size()};
}

QString BookmarkNameProblem(const QString &name, const QStringList &existing)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Bookmark cannot be blank");
    const bool narrow = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() <= 255; });
    if (narrow)
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (!(u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
                return QStringLiteral("Bookmark strings may only contain alpha-numeric characters");
        }
    if (existing.contains(name, Qt::CaseInsensitive))
        return QStringLiteral("Bookmark is already in use for current article");
    return {};
}

} // namespace textsearch
