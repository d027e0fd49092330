#pragma once
// Finding a text in a text, as the search and replace commands do: with or without regard to
// case (simple case folding, which never changes a text's length, so offsets stay true),
// whole words only, forward or backward, inside a range; the matches a Replace All makes; and
// the bookmarks of an article's text.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace textsearch {

struct Options {
    bool caseSensitive = false;
    bool wholeWords = false;
    bool backward = false;
};

// The offsets [start, start + length) an occurrence must begin in.
struct Range {
    qsizetype start = 0, length = 0;
};

// A word break is any character but an ASCII letter or digit.
bool IsWordBreak(QChar c);

// Forward: the first occurrence starting at or after `start`. Backward: of the occurrences
// ending at or before `start`, the one ending last. -1 when there is none.
qsizetype Find(QStringView text, QStringView pattern, qsizetype start, const Options &o, std::optional<Range> range = {});

// The occurrences that replacing one after the other from `start` would replace, in text
// order. Forward: the search goes on after each inserted replacement. Backward (o.backward):
// it goes on before it, from occurrences ending at or before `start`, as Find finds them.
QList<qsizetype> ReplaceAllMatches(QStringView text, QStringView pattern, QStringView replacement, qsizetype start,
                                   const Options &o, std::optional<Range> range = {});
// `text` with those occurrences replaced.
QString ReplaceAll(QStringView text, QStringView pattern, QStringView replacement, const Options &o, int *count = nullptr);

// The bookmark tag of `name`, and the names of the bookmarks in `text`, in text order (a tag
// does not span lines: LF, CR or U+2029).
QString BookmarkTag(const QString &name);
QStringList Bookmarks(const QString &text);
// The offset and length of the first tag of `name` in `text` ("{{Bookmark=" or "{{bookmark="),
// or offset -1.
std::pair<qsizetype, qsizetype> FindBookmark(const QString &text, const QString &name);
// Why `name` cannot name a new bookmark among `existing`, or empty.
QString BookmarkNameProblem(const QString &name, const QStringList &existing);

} // namespace textsearch
