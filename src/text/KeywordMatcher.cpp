#include "text/KeywordMatcher.h"

#include <deque>

namespace {

quint64 edge(int node, char16_t c) { return (quint64(quint32(node)) << 16) | c; }

// Simple case folding that keeps every code unit in place, so positions match the text.
QString folded(const QString &s)
{
    QString out = s;
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(p[i], p[i + 1]));
            if (QChar::requiresSurrogates(f)) {
                p[i] = QChar::highSurrogate(f);
                p[i + 1] = QChar::lowSurrogate(f);
            }
            ++i;
        } else if (!QChar::isSurrogate(p[i])) {
            p[i] = char16_t(QChar::toCaseFolded(char32_t(p[i])));
        }
    }
    return out;
}

} // namespace

int KeywordMatcher::Add(const QString &keyword, bool matchCase)
{
    const int id = int(m_lengths.size());
    m_lengths.push_back(keyword.size());
    if (!keyword.isEmpty())
        (matchCase ? m_exact : m_folded).insert(matchCase ? keyword : folded(keyword), id);
    return id;
}

void KeywordMatcher::Automaton::insert(const QString &keyword, int id)
{
    built = false;
    int node = 0;
    for (const QChar c : keyword) {
        const auto it = next.constFind(edge(node, c.unicode()));
        if (it != next.cend()) {
            node = it.value();
        } else {
            nodes.emplace_back();
            const int child = int(nodes.size()) - 1;
            next.insert(edge(node, c.unicode()), child);
            node = child;
        }
    }
    nodes[node].ends.push_back(id);
}

void KeywordMatcher::Automaton::build()
{
    // Breadth first: a node's fail link is the longest proper suffix of its path that is
    // also a path from the root.
    std::vector<std::vector<std::pair<char16_t, int>>> children(nodes.size());
    for (auto it = next.cbegin(); it != next.cend(); ++it)
        children[size_t(it.key() >> 16)].emplace_back(char16_t(it.key() & 0xFFFF), it.value());
    std::deque<int> queue;
    for (const auto &[c, child] : children[0]) {
        nodes[child].fail = 0;
        queue.push_back(child);
    }
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        Node &n = nodes[node];
        n.output = !n.ends.empty() ? node : nodes[n.fail].output;
        for (const auto &[c, child] : children[node]) {
            int f = n.fail;
            int target = -1;
            for (;;) {
                const auto it = next.constFind(edge(f, c));
                if (it != next.cend() && it.value() != child) {
                    target = it.value();
                    break;
                }
                if (f == 0)
                    break;
                f = nodes[f].fail;
            }
            nodes[child].fail = target < 0 ? 0 : target;
            queue.push_back(child);
        }
    }
    built = true;
}

int KeywordMatcher::Automaton::step(int node, char16_t c) const
{
    for (;;) {
        const auto it = next.constFind(edge(node, c));
        if (it != next.cend())
            return it.value();
        if (node == 0)
            return 0;
        node = nodes[node].fail;
    }
}

void KeywordMatcher::Automaton::scan(const QString &text, const std::vector<qsizetype> &lengths,
                                     std::vector<std::vector<qsizetype>> &out) const
{
    if (nodes.size() == 1)
        return;
    int node = 0;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        node = step(node, p[i]);
        for (int o = nodes[node].output; o > 0; o = nodes[nodes[o].fail].output)
            for (const int id : nodes[o].ends)
                out[size_t(id)].push_back(i + 1 - lengths[size_t(id)]);
    }
}

std::vector<std::vector<qsizetype>> KeywordMatcher::FindAll(const QString &text)
{
    for (Automaton *a : {&m_exact, &m_folded})
        if (!a->built)
            a->build();
    std::vector<std::vector<qsizetype>> out(m_lengths.size());
    m_exact.scan(text, m_lengths, out);
    if (m_folded.nodes.size() > 1)
        m_folded.scan(folded(text), m_lengths, out);
    return out;
}
