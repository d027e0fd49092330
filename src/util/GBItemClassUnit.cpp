#include "util/GBItemClassUnit.h"

#include <QStringView>

#include <algorithm>

namespace {

// Groups nested deeper than this are dropped: no file of ours comes close,
// and a hostile file must not exhaust the stack.
constexpr int kMaxDepth = 200;

qsizetype findIn(QStringView text, QStringView needle, qsizetype from, qsizetype to,
                 Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (from >= to)
        return -1;
    const qsizetype i = text.sliced(from, to - from).indexOf(needle, 0, cs);
    return i < 0 ? -1 : from + i;
}

// A tag opens a group only when "key" is followed by a blank or "=".
bool isGroupTag(QStringView tag)
{
    return tag.size() > 3 && tag.first(3).compare(u"key", Qt::CaseInsensitive) == 0 &&
           (tag[3] == u' ' || tag[3] == u'=');
}

// Next "<key" + blank/"=" (or "</key" + blank/">") at or after from.
qsizetype findMarker(QStringView text, qsizetype from, qsizetype to, bool closing)
{
    const QStringView needle = closing ? QStringView(u"</key") : QStringView(u"<key");
    for (qsizetype p = from;;) {
        const qsizetype i = findIn(text, needle, p, to, Qt::CaseInsensitive);
        if (i < 0)
            return -1;
        const qsizetype after = i + needle.size();
        if (after < to) {
            const QChar c = text[after];
            if (c == u' ' || (closing ? c == u'>' : c == u'='))
                return i;
        }
        p = i + 1;
    }
}

} // namespace

GBItemClass::GBItemClass(QString name, QString attribute, GBItemClass *parent)
    : m_name(std::move(name)), m_attribute(std::move(attribute)), m_parent(parent)
{
    if (!parent) {
        m_path = QStringLiteral("/");
        m_level = 0;
    } else {
        m_level = parent->m_level + 1;
        m_path = parent->m_path + QLatin1Char('/') + m_name;
        if (m_path.startsWith(QLatin1String("//")))
            m_path.remove(0, 1);
    }
}

GBItemClass *GBItemClass::SubGroup(const QString &name) const
{
    for (const auto &g : m_groups)
        if (g->m_name == name)
            return g.get();
    return nullptr;
}

GBItemClass *GBItemClass::AddSubGroup(const QString &name, const QString &attribute)
{
    m_groups.push_back(std::make_unique<GBItemClass>(name, attribute, this));
    return m_groups.back().get();
}

bool GBItemClass::RemoveSubGroup(GBItemClass *group)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->get() == group) {
            m_groups.erase(it);
            return true;
        }
    }
    return false;
}

void GBItemClass::Clear()
{
    m_values.Clear();
    m_groups.clear();
}

void GBItemClass::Parse(const QString &text)
{
    parseRange(text, 0, text.size());
}

void GBItemClass::parseRange(const QString &source, qsizetype from, qsizetype to)
{
    const QStringView text(source);
    qsizetype pos = from;
    while (pos < to) {
        const qsizetype lt = findIn(text, u"<", pos, to);
        if (lt < 0)
            break;
        const qsizetype gt = findIn(text, u">", lt + 1, to);
        if (gt < 0)
            break;
        const QStringView tag = text.sliced(lt + 1, gt - lt - 1);

        if (isGroupTag(tag)) {
            const qsizetype eq = tag.indexOf(u'=');
            const QString name = eq >= 0 ? tag.sliced(eq + 1).toString() : QString();
            const QString attribute = eq >= 4 ? tag.sliced(4, eq - 4).toString()
                                              : (eq < 0 ? tag.sliced(4).toString() : QString());
            // Find the matching closing tag by counting nested groups; an
            // unclosed group runs to the end of the text.
            int depth = 1;
            qsizetype scan = gt + 1;
            qsizetype closeStart = -1;
            qsizetype extentEnd = to;
            qsizetype nextOpen = -2, nextClose = -2;
            while (scan < to) {
                if (nextOpen != -1 && nextOpen < scan)
                    nextOpen = findMarker(text, scan, to, false);
                if (nextClose != -1 && nextClose < scan)
                    nextClose = findMarker(text, scan, to, true);
                if (nextClose < 0)
                    break;
                if (nextOpen >= 0 && nextOpen < nextClose) {
                    ++depth;
                    scan = nextOpen + 4;
                    continue;
                }
                if (--depth == 0) {
                    closeStart = nextClose;
                    const qsizetype end = findIn(text, u">", nextClose, to);
                    extentEnd = end >= 0 ? end + 1 : to;
                    break;
                }
                scan = nextClose + 5;
            }
            const qsizetype contentEnd = closeStart >= 0 ? closeStart : to;
            if (m_level < kMaxDepth)
                AddSubGroup(name, attribute)->parseRange(source, gt + 1, contentEnd);
            pos = extentEnd;
            continue;
        }

        // A value: its text runs to the first "</name>".
        const QString closing = QStringLiteral("</") + tag.toString() + QLatin1Char('>');
        const qsizetype end = findIn(text, closing, gt + 1, to);
        if (end < 0 || end + closing.size() > to) {
            pos = gt + 1; // no closing tag: the value takes no text
            continue;
        }
        m_values.Set(tag.toString(), text.sliced(gt + 1, end - gt - 1).toString());
        pos = end + closing.size();
    }
}

void GBItemClass::Write(QStringList &out) const
{
    const QString indent(2 * m_level, QLatin1Char(' '));
    if (m_level != 0)
        out << indent + QStringLiteral("<key ") + m_attribute + QLatin1Char('=') + m_name + QLatin1Char('>');
    const QString valueIndent = m_level == 0 ? QString() : QString(2 * (m_level + 1), QLatin1Char(' '));
    const QStringList &names = m_values.Names();
    const QStringList &values = m_values.Values();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &n = names[i];
        const QString &v = values[i];
        QStringList pieces;
        if (v.startsWith(QLatin1String("script|"), Qt::CaseInsensitive)) {
            // Scripts are written a step per line, split after each "|",
            // unless a piece would lose blanks to the reader's trimming.
            qsizetype start = 0;
            for (qsizetype p = v.indexOf(QLatin1Char('|')); p >= 0; p = v.indexOf(QLatin1Char('|'), start)) {
                pieces << v.mid(start, p - start + 1);
                start = p + 1;
            }
            if (start < v.size())
                pieces << v.mid(start);
            const bool keepsBlanks = std::all_of(pieces.cbegin(), pieces.cend(),
                                                 [](const QString &piece) { return piece == piece.trimmed(); });
            if (!keepsBlanks)
                pieces.clear();
        }
        if (pieces.size() < 2) {
            out << valueIndent + QLatin1Char('<') + n + QLatin1Char('>') + v + QStringLiteral("</") + n +
                       QLatin1Char('>');
            continue;
        }
        pieces.first().prepend(QLatin1Char('<') + n + QLatin1Char('>'));
        pieces.last().append(QStringLiteral("</") + n + QLatin1Char('>'));
        for (const QString &piece : pieces)
            out << valueIndent + piece;
    }
    for (const auto &g : m_groups)
        g->Write(out);
    if (m_level != 0)
        out << indent + QStringLiteral("</key ") + m_attribute + QLatin1Char('>');
}
