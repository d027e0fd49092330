#pragma once
// Finds every occurrence of many keywords in one pass over a text (an Aho-Corasick
// automaton over UTF-16 code units). Keywords are matched as they are, or after
// simple case folding when added without case.

#include <QHash>
#include <QString>

#include <vector>

class KeywordMatcher {
public:
    // Adds a keyword; its id is the order of adding (0, 1, ...). An empty keyword never matches.
    int Add(const QString &keyword, bool matchCase);
    // Every occurrence of every keyword, overlapping ones included: per keyword id, the
    // 0-based start positions in increasing order.
    std::vector<std::vector<qsizetype>> FindAll(const QString &text);

private:
    struct Automaton {
        struct Node {
            int fail = 0;
            int output = -1;     // the nearest node (itself or on its fail chain) where a keyword ends
            std::vector<int> ends; // keywords ending here
        };
        std::vector<Node> nodes{Node{}};
        QHash<quint64, int> next; // (node << 16 | code unit) -> node
        bool built = false;
        void insert(const QString &keyword, int id);
        void build();
        int step(int node, char16_t c) const;
        void scan(const QString &text, const std::vector<qsizetype> &lengths, std::vector<std::vector<qsizetype>> &out) const;
    };
    Automaton m_exact, m_folded;
    std::vector<qsizetype> m_lengths;
};
