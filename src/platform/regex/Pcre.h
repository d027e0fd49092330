#pragma once
// Compiled Perl-style regular expressions over 8-bit (one byte per
// character) or UTF-16 subjects, with limits that stop runaway matching.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace regex {

enum class Width { Bits8, Bits16 };

struct Options {
    bool dotAll = true;     // "." matches line breaks
    bool multiline = false; // "^" and "$" at line breaks
    bool caseless = false;
    bool greedy = true;     // false: repetition is lazy
    bool operator==(const Options &o) const
    {
        return dotAll == o.dotAll && multiline == o.multiline && caseless == o.caseless && greedy == o.greedy;
    }
};

enum class MatchResult { Match, NoMatch, LimitExceeded, Error };

class Pattern {
public:
    ~Pattern();
    Pattern(const Pattern &) = delete;
    Pattern &operator=(const Pattern &) = delete;

    // Null with *error set when the expression does not compile. An 8-bit
    // pattern takes expressions whose characters are all at most 255.
    static std::unique_ptr<Pattern> Compile(const QString &expression, Width width, const Options &options,
                                            QString *error);

    Width width() const { return m_width; }
    int groupCount() const { return m_groups; }
    // Matches from offset (code units). ovector gets (start, end) pairs of
    // every group, -1 for unset groups.
    MatchResult Match(const void *subject, qsizetype length, qsizetype offset, std::vector<qsizetype> &ovector,
                      QString *error) const;

private:
    Pattern() = default;
    Width m_width = Width::Bits16;
    void *m_code = nullptr;
    void *m_matchData = nullptr;
    void *m_context = nullptr;
    int m_groups = 0;
};

} // namespace regex
