#pragma once
// HTML to plain text for the article loader: all text outside a few
// non-content elements, line breaks for <br> and <p> and around the title, headings and
// list items, blank-line runs folded, decoded as the byte-order mark or the page's
// character set says.

#include "documents/DocParser.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TMyRegExpr;

// Regular-expression replacements run in order over a finished text; each rule is one
// forward pass (its matches are collected, then replaced literally).
class TTextFilter {
public:
    TTextFilter();
    ~TTextFilter();
    void AddRule(const QString &pattern, const QString &replacement);
    QString Execute(const QString &text) const;

private:
    struct Rule {
        std::unique_ptr<TMyRegExpr> pattern;
        QString replacement;
    };
    std::vector<Rule> m_rules;
};

namespace html {
// Three or more line breaks in a row (each maybe after white space) become one empty line;
// one forward pass, without the backtracking of the equivalent expression.
QString FoldBlankLines(const QString &text);
// The character set a page names in a <meta> tag ("charset=…"), lower-cased; empty when none.
QString DeclaredCharset(const QByteArray &page);
// The page's text: a byte-order mark decides first; then the character set it declares:
// UTF-8 (stray bytes as Windows-1252); none: UTF-8 when valid, else Windows-1252; another the
// system can decode: that one; Latin-1, ASCII and unknown ones: Windows-1252.
QString DecodePage(const QByteArray &page);
} // namespace html

class THTMLDocParser : public TDocParser {
public:
    THTMLDocParser();
    QStringList SkipTags{QStringLiteral("SCRIPT"), QStringLiteral("STYLE"), QStringLiteral("NOSCRIPT"),
                         QStringLiteral("SELECT"), QStringLiteral("XML")};

    // Both hand the whole text to Owner and OnText; SaveAsText also writes it, with a line
    // end after its last line.
    void ReadParagraphs() override;
    // The text of an HTML page (what both operations deliver).
    QString ConvertPage(const QByteArray &page) const;

protected:
    QString text() override;
    void writeTo(const QString &output, const QString &text) override;
};
