#pragma once
// A tolerant HTML tokenizer: splits lines of HTML into tags and text runs,
// folds blanks and decodes character references. Malformed markup never
// fails; unmatched "<" or ">" only change where tags and runs are cut.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class THTMLParam {
public:
    void Parse(const QString &raw);
    QString Raw, Name, Value; // Name upper-cased; Value empty without "="
};

class THTMLElement {
public:
    virtual ~THTMLElement() = default;
    QString Raw;
};

class THTMLTag : public THTMLElement {
public:
    void Parse(const QString &raw);
    QString Name; // upper-cased
    // The attributes, parsed from Raw when asked: a tag can hold millions of them, and the
    // reader needs none to find the text.
    QList<THTMLParam> Params() const;
};

class THTMLText : public THTMLElement {
public:
    void Parse(const QString &raw);
    QString Text; // blanks folded, references decoded
};

class THTMLParser {
public:
    QStringList Lines;
    std::vector<std::unique_ptr<THTMLElement>> Elements;
    // When set, each element is handed here as it is made instead of being kept in Elements
    // (a long page is converted without holding all of its elements).
    std::function<void(const THTMLElement &)> OnElement;
    // Tokenizes Lines into Elements (appending to what is there).
    void Execute();

private:
    void keep(std::unique_ptr<THTMLElement> element);
    void finishText();
    void finishTag();
    QString m_text, m_tag;
    bool m_inTag = false;
};

// A stack of tag names (the innermost first).
class TStringListStack {
public:
    void Push(const QString &name) { m_items.prepend(name); }
    QString Pop() { return m_items.isEmpty() ? QString() : m_items.takeFirst(); }
    QString Peek() const { return m_items.value(0); }
    int Count() const { return int(m_items.size()); }

private:
    QStringList m_items;
};

namespace html {
// Decodes the character references of a text run (after blank folding): named references of
// the table, numeric ones in decimal or hexadecimal. Undecodable ones stay as written.
QString DecodeReferences(const QString &text);
} // namespace html
