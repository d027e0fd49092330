#pragma once
// A regular expression that runs over article text either as 8-bit text
// (one byte per character) or as UTF-16, with the modifiers S, M, I and G.
// Positions are 1-based.

#include "platform/os/Exception.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace regex {
class Pattern;
}

// An expression that does not compile, or a match that ran out of limits.
LECTAVOX_DECLARE_EXCEPTION(ERegExprError, Exception)

class TMyRegExpr {
public:
    // mode: -1 always 8-bit, -2 always wide, else a language identifier.
    explicit TMyRegExpr(int mode = -2);
    ~TMyRegExpr();

    // which: 'S' (dot matches line breaks), 'M' (multi-line), 'I' (ignore
    // case), 'G' (greedy).
    void SetModifier(char which, bool on);
    bool Modifier(char which) const;
    void SetExpression(const QString &expression);
    const QString &Expression() const { return m_expression; }

    bool Exec(const QString &subject);
    bool ExecNext();
    // 1-based position of a group of the last match; 0 when unset.
    int MatchPos(int group) const;
    int MatchLen(int group) const;
    QString Match(int group) const;
    // "$0" … "$9" stand for the match and its groups (unset groups are
    // empty); any other "$" is itself.
    QString Substitute(const QString &templ) const;

    // The 8-bit projection of a text: the Windows-1252 byte where the
    // character has one, else its Latin-1 byte, else a placeholder.
    static QByteArray Project8Bit(const QString &text);

private:
    bool useEightBit(const QString &subject) const;
    bool run(qsizetype offset);
    const regex::Pattern *pattern(bool eightBit);

    int m_mode;
    bool m_s = true, m_m = false, m_i = false, m_g = true;
    QString m_expression;
    std::unique_ptr<regex::Pattern> m_p8, m_p16;
    bool m_dirty8 = true, m_dirty16 = true;
    bool m_eightBit = false;
    bool m_refused8 = false;
    // True when `pos` stands between the two halves of a character of the subject.
    bool splitsPair(qsizetype pos) const;
    QString m_subject;
    QByteArray m_subject8;
    std::vector<qsizetype> m_ov;
    bool m_matched = false;
};
