#include "text/MyRegExprUnit.h"

#include "platform/os/TextCodec.h"
#include "platform/regex/Pcre.h"
#include "util/UtilsClass.h"

TMyRegExpr::TMyRegExpr(int mode) : m_mode(mode) {}
TMyRegExpr::~TMyRegExpr() = default;

void TMyRegExpr::SetModifier(char which, bool on)
{
    bool *flag = nullptr;
    switch (which) {
    case 'S': case 's': flag = &m_s; break;
    case 'M': case 'm': flag = &m_m; break;
    case 'I': case 'i': flag = &m_i; break;
    case 'G': case 'g': flag = &m_g; break;
    default: return;
    }
    if (*flag != on) {
        *flag = on;
        m_dirty8 = m_dirty16 = true;
    }
}

bool TMyRegExpr::Modifier(char which) const
{
    switch (which) {
    case 'S': case 's': return m_s;
    case 'M': case 'm': return m_m;
    case 'I': case 'i': return m_i;
    case 'G': case 'g': return m_g;
    default: return false;
    }
}

void TMyRegExpr::SetExpression(const QString &expression)
{
    if (expression != m_expression) {
        m_expression = expression;
        m_dirty8 = m_dirty16 = true;
    }
}

QByteArray TMyRegExpr::Project8Bit(const QString &text) { return os::projectTo8Bit(text); }

bool TMyRegExpr::useEightBit(const QString &subject) const
{
    if (m_mode == -1)
        return true;
    if (m_mode == -2)
        return false;
    if (UtilsClass::IsWesternLanguage(m_mode))
        return true;
    return UtilsClass::IsLatin1(subject);
}

const regex::Pattern *TMyRegExpr::pattern(bool eightBit)
{
    std::unique_ptr<regex::Pattern> &p = eightBit ? m_p8 : m_p16;
    bool &dirty = eightBit ? m_dirty8 : m_dirty16;
    if (dirty) {
        p.reset();
        dirty = false;
        if (eightBit) {
            // 8-bit text cannot hold what such an expression looks for.
            m_refused8 = !UtilsClass::IsLatin1(m_expression) || m_expression.contains(QLatin1String("\\x{"));
            if (m_refused8)
                return nullptr;
        }
        regex::Options o;
        o.dotAll = m_s;
        o.multiline = m_m;
        o.caseless = m_i;
        o.greedy = m_g;
        QString error;
        p = regex::Pattern::Compile(m_expression, eightBit ? regex::Width::Bits8 : regex::Width::Bits16, o, &error);
        if (!p) {
            dirty = true;
            throw ERegExprError(QStringLiteral("Invalid regular expression \"%1\": %2").arg(m_expression, error));
        }
    }
    return p.get();
}

bool TMyRegExpr::splitsPair(qsizetype pos) const
{
    return pos > 0 && pos < m_subject.size() && m_subject[pos - 1].isHighSurrogate() && m_subject[pos].isLowSurrogate();
}

bool TMyRegExpr::run(qsizetype offset)
{
    m_matched = false;
    const regex::Pattern *p = pattern(m_eightBit);
    if (!p)
        return false;
    QString error;
    const regex::MatchResult r =
        m_eightBit ? p->Match(m_subject8.constData(), m_subject8.size(), offset, m_ov, &error)
                   : p->Match(m_subject.utf16(), m_subject.size(), offset, m_ov, &error);
    switch (r) {
    case regex::MatchResult::Match:
        // A match that begins or ends between the halves of a character would hand the engine
        // half a character: look on from the next whole one.
        if (splitsPair(m_ov[0]) || splitsPair(m_ov[1])) {
            qsizetype next = m_ov[0] + 1;
            if (splitsPair(next))
                ++next;
            return next <= m_subject.size() && run(next);
        }
        m_matched = true;
        return true;
    case regex::MatchResult::NoMatch: return false;
    case regex::MatchResult::LimitExceeded:
        throw ERegExprError(QStringLiteral("Regular expression \"%1\" needs too much work on this text (%2)")
                                .arg(m_expression, error));
    default:
        throw ERegExprError(QStringLiteral("Regular expression \"%1\" failed: %2").arg(m_expression, error));
    }
}

bool TMyRegExpr::Exec(const QString &subject)
{
    m_subject = subject;
    m_eightBit = useEightBit(subject);
    if (m_eightBit)
        m_subject8 = Project8Bit(subject);
    else
        m_subject8.clear();
    return run(0);
}

bool TMyRegExpr::ExecNext()
{
    if (!m_matched)
        return false;
    qsizetype offset = m_ov[1];
    if (m_ov[1] == m_ov[0]) { // an empty match: move on by one character (both halves of a pair)
        offset = m_ov[1] + 1;
        if (splitsPair(offset))
            ++offset;
        if (offset > m_subject.size())
            return m_matched = false;
    }
    return run(offset);
}

int TMyRegExpr::MatchPos(int group) const
{
    if (!m_matched || group < 0 || 2 * group + 1 >= static_cast<int>(m_ov.size()) || m_ov[2 * group] < 0)
        return 0;
    return static_cast<int>(m_ov[2 * group] + 1);
}

int TMyRegExpr::MatchLen(int group) const
{
    if (!m_matched || group < 0 || 2 * group + 1 >= static_cast<int>(m_ov.size()) || m_ov[2 * group] < 0)
        return 0;
    return static_cast<int>(m_ov[2 * group + 1] - m_ov[2 * group]);
}

QString TMyRegExpr::Match(int group) const
{
    const int pos = MatchPos(group);
    if (pos == 0)
        return QString();
    // Matched text always comes from the 16-bit text.
    return m_subject.mid(pos - 1, MatchLen(group));
}

QString TMyRegExpr::Substitute(const QString &templ) const
{
    QString out;
    out.reserve(templ.size());
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ[i];
        if (c == u'$' && i + 1 < templ.size() && templ[i + 1].isDigit() && templ[i + 1].unicode() < 128) {
            out += Match(templ[i + 1].unicode() - '0');
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
