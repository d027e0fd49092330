#include "documents/HtmlDocParser.h"

#include "documents/HtmlParser.h"
#include "platform/os/Exception.h"
#include "platform/os/OsServices.h"
#include "platform/os/TextCodec.h"
#include "text/MyRegExprUnit.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

// ---- text filter --------------------------------------------------------------------------

TTextFilter::TTextFilter() = default;
TTextFilter::~TTextFilter() = default;

void TTextFilter::AddRule(const QString &pattern, const QString &replacement)
{
    Rule r;
    r.pattern = std::make_unique<TMyRegExpr>(-2);
    r.pattern->SetExpression(pattern);
    r.replacement = replacement;
    m_rules.push_back(std::move(r));
}

QString TTextFilter::Execute(const QString &input) const
{
    QString text = input;
    for (QChar &c : text)
        if (c.unicode() < 32 && c != u'\t' && c != u'\n' && c != u'\r')
            c = u' ';
    for (const Rule &r : m_rules) {
        QString out;
        out.reserve(text.size());
        qsizetype copied = 0;
        for (bool found = r.pattern->Exec(text); found; found = r.pattern->ExecNext()) {
            const qsizetype pos = r.pattern->MatchPos(0) - 1;
            out += QStringView(text).mid(copied, pos - copied);
            out += r.replacement;
            copied = pos + r.pattern->MatchLen(0);
        }
        out += QStringView(text).mid(copied);
        text = out;
    }
    return text;
}

// ---- page decoding ------------------------------------------------------------------------

namespace html {

QString FoldBlankLines(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (!text[i].isSpace()) {
            out += text[i++];
            continue;
        }
        // A run of white space: count its line breaks and find where the last one ends.
        const qsizetype start = i;
        int breaks = 0;
        qsizetype lastBreakEnd = -1;
        while (i < n && text[i].isSpace()) {
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++breaks;
                i += 2;
                lastBreakEnd = i;
                continue;
            }
            ++i;
        }
        if (breaks >= 3) {
            out += QStringLiteral("\r\n\r\n");
            out += QStringView(text).mid(lastBreakEnd, i - lastBreakEnd);
        } else {
            out += QStringView(text).mid(start, i - start);
        }
    }
    return out;
}

namespace {
// The character set a <meta> tag's text names ("charset=…"), or a null text.
QString charsetOfTag(const QByteArray &raw)
{
    const QByteArray tag = raw.toLower();
    const qsizetype blank = tag.indexOf(' ');
    if ((blank < 0 ? tag : tag.left(blank)) != "meta")
        return QString();
    const qsizetype at = tag.indexOf("charset=");
    if (at < 0)
        return QString();
    QByteArray value = tag.mid(at + 8, 20);
    if (value.startsWith('"'))
        value.remove(0, 1); // <meta charset="utf-8">
    // The value ends at a blank or a quote (and, for an XHTML "<meta charset=utf-8/>", a slash).
    for (qsizetype i = 0; i < value.size(); ++i)
        if (value[i] == ' ' || value[i] == '"' || value[i] == '/') {
            value.truncate(i);
            break;
        }
    return QString::fromLatin1(value.trimmed());
}
} // namespace

QString DeclaredCharset(const QByteArray &page)
{
    // Only the tags matter, cut as the tokenizer cuts them (a "<" inside a tag changes
    // nothing, the lines of a tag are joined); a later <meta> overrides an earlier one.
    QString charset;
    QByteArray tag;
    bool inTag = false;
    for (const char c : page) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            if (const QString named = charsetOfTag(tag); !named.isNull())
                charset = named;
            tag.clear();
            inTag = false;
        } else if (inTag && c != '\n' && c != '\r') {
            tag += c;
        }
    }
    if (inTag) // a tag left open at the end of the file is a tag all the same
        if (const QString named = charsetOfTag(tag); !named.isNull())
            charset = named;
    return charset;
}

namespace {
// -1 for UTF-16 LE, 1 for BE, 0 for neither: the first four characters (or all of a shorter
// page) are ASCII with a zero byte beside each, on the same side.
int utf16Order(const QByteArray &page)
{
    const qsizetype units = qMin<qsizetype>(page.size() / 2, 4);
    if (units < 2)
        return 0;
    bool le = true, be = true;
    for (qsizetype i = 0; i < units; ++i) {
        const uchar a = uchar(page[2 * i]), b = uchar(page[2 * i + 1]);
        le = le && a != 0 && a < 0x80 && b == 0;
        be = be && b != 0 && b < 0x80 && a == 0;
    }
    return le ? -1 : be ? 1 : 0;
}
} // namespace

QString DecodePage(const QByteArray &page)
{
    // A byte-order mark decides before anything the page says of itself.
    if (page.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(page.mid(2));
    if (page.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(page.mid(2));
    if (page.startsWith("\xEF\xBB\xBF")) {
        os::Utf8Decoder decode;
        QString text = decode(page.mid(3));
        return text + decode.finish();
    }
    // Without a mark, UTF-16 shows in its first characters: markup and blanks are ASCII, so
    // every other byte is zero (as an XML parser detects it).
    if (const int order = utf16Order(page); order != 0)
        return QStringDecoder(order < 0 ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE)(page);
    QString charset = DeclaredCharset(page);
    // A page whose <meta> could be read byte by byte is no UTF-16 or UTF-32, whatever it says
    // (as browsers read it): such a label means UTF-8.
    if (charset.startsWith(QLatin1String("utf-16")) || charset.startsWith(QLatin1String("utf-32")))
        charset = QStringLiteral("utf-8");
    if (charset == QLatin1String("utf-8") || (charset.isEmpty() && os::isValidUtf8(page))) {
        os::Utf8Decoder decode;
        QString text = decode(page);
        return text + decode.finish();
    }
    // Another character set the page names is used where the system can decode it (Cyrillic,
    // Japanese …); Latin-1 and ASCII labels mean Windows-1252, as browsers read them.
    static const QStringList kWindows1252{QStringLiteral("iso-8859-1"), QStringLiteral("latin1"), QStringLiteral("us-ascii"),
                                          QStringLiteral("ascii"), QStringLiteral("windows-1252"), QStringLiteral("cp1252")};
    const bool aName = std::all_of(charset.begin(), charset.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u':';
    });
    if (!charset.isEmpty() && aName && !kWindows1252.contains(charset)) {
        QStringDecoder declared(charset.toLatin1().constData());
        if (declared.isValid()) {
            const QString text = declared(page);
            if (!declared.hasError())
                return text;
        }
    }
    return os::fromWindows1252(page);
}

} // namespace html

// ---- conversion ---------------------------------------------------------------------------

namespace {

// Lines for the elements a listener must hear apart: the page title, headings and list
// items each end a line (and start one), and a title that the first heading repeats is
// left out, so a chapter is not announced twice.
class PageLines {
public:
    explicit PageLines(QString &text) : m_text(text) {}

    // A tag outside skipped sections; `name` is upper case.
    void Tag(const QString &name)
    {
        if (name == QLatin1String("TITLE")) {
            endLine();
            if (m_titleEnd < 0) // the page's own title; a later one (of a picture) is text
                m_titleStart = m_text.size();
        } else if (name == QLatin1String("/TITLE")) {
            const bool first = m_titleStart >= 0 && m_titleEnd < 0;
            if (first)
                m_title = m_text.mid(m_titleStart).simplified();
            endLine();
            if (first)
                m_titleEnd = m_text.size();
        } else if (isHeading(name, false)) {
            endLine();
            m_headingStart = m_text.size();
        } else if (isHeading(name, true)) {
            firstHeadingEnds();
            endLine();
        } else if (name == QLatin1String("LI") || name == QLatin1String("/LI")) {
            endLine();
        }
    }

private:
    static bool isHeading(const QString &name, bool closing)
    {
        const QStringView n = closing ? (name.startsWith(u'/') ? QStringView(name).mid(1) : QStringView()) : QStringView(name);
        return n.size() == 2 && n[0] == u'H' && n[1] >= u'1' && n[1] <= u'6';
    }
    void firstHeadingEnds()
    {
        if (m_headingStart < 0 || m_headingSeen)
            return;
        m_headingSeen = true;
        if (m_titleEnd >= 0 && !m_title.isEmpty() &&
            m_text.mid(m_headingStart).simplified().compare(m_title, Qt::CaseInsensitive) == 0)
            m_text.remove(m_titleStart, m_titleEnd - m_titleStart);
    }
    // A line break, unless the text is empty or already ends with one; blanks before it go.
    void endLine()
    {
        qsizetype end = m_text.size();
        while (end > 0 && (m_text[end - 1] == u' ' || m_text[end - 1] == u'\t'))
            --end;
        m_text.truncate(end);
        if (!m_text.isEmpty() && !m_text.endsWith(u'\n'))
            m_text += QStringLiteral("\r\n");
    }

    QString &m_text;
    QString m_title;
    qsizetype m_titleStart = -1, m_titleEnd = -1, m_headingStart = -1;
    bool m_headingSeen = false;
};

} // namespace

THTMLDocParser::THTMLDocParser() = default;

QString THTMLDocParser::ConvertPage(const QByteArray &page) const
{
    THTMLParser parser;
    QString all = html::DecodePage(page);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(u'\r', u'\n');
    parser.Lines = all.split(u'\n');
    if (all.endsWith(u'\n'))
        parser.Lines.removeLast();
    all = QString();

    QString text;
    int depth = 0;
    TStringListStack open;
    PageLines lines(text);
    parser.OnElement = [&](const THTMLElement &e) {
        if (const auto *run = dynamic_cast<const THTMLText *>(&e)) {
            if (depth == 0)
                text += run->Text;
            return;
        }
        const auto &tag = static_cast<const THTMLTag &>(e);
        QString name = tag.Name;
        if (name.size() > 2 && name.startsWith(u'\\') && name.endsWith(u'\\'))
            name = name.mid(1, name.size() - 2);
        if (SkipTags.contains(name, Qt::CaseInsensitive)) {
            if (!tag.Raw.trimmed().endsWith(u'/')) {
                ++depth;
                open.Push(name.toUpper());
            }
        } else if (depth == 0) {
            if (name == QLatin1String("BR") || name == QLatin1String("BR/") || name == QLatin1String("P") ||
                name == QLatin1String("/P"))
                text += QStringLiteral("\r\n");
            else
                lines.Tag(name);
        } else {
            // Any tag whose text holds "/" and the open section's name closes it, so that a
            // "<" inside a script ("if (a<b) …</script>") cannot swallow the page.
            const QString closing = u'/' + open.Peek();
            if (name == closing || tag.Raw.contains(closing, Qt::CaseInsensitive)) {
                --depth;
                open.Pop();
            }
        }
    };
    parser.Execute();
    parser.Lines.clear();
    TTextFilter filter;
    filter.AddRule(QStringLiteral("&#8217;"), QStringLiteral("'"));
    filter.AddRule(QStringLiteral("&#8\\d\\d\\d;"), QStringLiteral(" "));
    return filter.Execute(html::FoldBlankLines(text));
}

QString THTMLDocParser::text() { return ConvertPage(readFile()); }

void THTMLDocParser::ReadParagraphs() { deliver(ExtractText()); }

void THTMLDocParser::writeTo(const QString &output, const QString &text)
{
    deliver(text);
    WriteText(output, text + u'\n');
}
