#include "documents/HtmlParser.h"

#include <QHash>

namespace {

// Named references and their code points: the four of HTML's syntax, the HTML 4 Latin-1
// set (160-255, in code-point order), and the common ones beyond Latin-1 (quotes, dashes,
// ellipsis …), whose characters a reader should say or skip, not spell.
const QHash<QString, char32_t> &namedReferences()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        t.insert(QStringLiteral("quot"), 34);
        t.insert(QStringLiteral("amp"), 38);
        t.insert(QStringLiteral("lt"), 60);
        t.insert(QStringLiteral("gt"), 62);
        static const char *const latin1[] = {
            "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
            "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
            "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
            "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
            "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
            "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
            "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
            "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
            "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        static_assert(std::size(latin1) == 96);
        for (char32_t i = 0; i < 96; ++i)
            t.insert(QLatin1String(latin1[i]), 160 + i);
        static const struct {
            const char *name;
            char32_t code;
        } beyond[] = {{"apos", 39},     {"OElig", 338},   {"oelig", 339},   {"Scaron", 352},  {"scaron", 353},
                      {"Yuml", 376},    {"fnof", 402},    {"circ", 710},    {"tilde", 732},   {"ensp", 8194},
                      {"emsp", 8195},   {"thinsp", 8201}, {"zwnj", 8204},   {"zwj", 8205},    {"lrm", 8206},
                      {"rlm", 8207},    {"ndash", 8211},  {"mdash", 8212},  {"lsquo", 8216},  {"rsquo", 8217},
                      {"sbquo", 8218},  {"ldquo", 8220},  {"rdquo", 8221},  {"bdquo", 8222},  {"dagger", 8224},
                      {"Dagger", 8225}, {"bull", 8226},   {"hellip", 8230}, {"permil", 8240}, {"prime", 8242},
                      {"Prime", 8243},  {"lsaquo", 8249}, {"rsaquo", 8250}, {"oline", 8254},  {"euro", 8364},
                      {"trade", 8482},  {"larr", 8592},   {"uarr", 8593},   {"rarr", 8594},   {"darr", 8595},
                      {"harr", 8596},   {"minus", 8722}};
        for (const auto &b : beyond)
            t.insert(QLatin1String(b.name), b.code);
        return t;
    }();
    return table;
}

// The text a numeric reference stands for: control characters and the no-break space are
// blanks; a value that is no character leaves the reference as written (null result).
QString numericCharacter(QStringView digits)
{
    bool ok = false;
    const bool hex = digits.startsWith(u'x') || digits.startsWith(u'X');
    const QStringView number = hex ? digits.mid(1) : digits;
    if (number.isEmpty() || number.size() > 8)
        return QString();
    for (QChar c : number)
        if (!(hex ? c.isLetterOrNumber() : c.isDigit()))
            return QString();
    const qint64 v = number.toLongLong(&ok, hex ? 16 : 10);
    if (!ok || v < 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return QString();
    if (v < 32 || v == 160)
        return QStringLiteral(" ");
    const char32_t c = char32_t(v);
    return QString::fromUcs4(&c, 1);
}

} // namespace

namespace html {

QString DecodeReferences(const QString &text)
{
    // One forward pass that builds the result (a replacement in place would make a long run
    // full of references quadratic).
    QString out;
    out.reserve(text.size());
    qsizetype amp = -1, mark = 0; // the open candidate: its ampersand, in the input and in `out`
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'&') {
            amp = i; // a later ampersand restarts the candidate
            mark = out.size();
            out += c;
            ++i;
            continue;
        }
        out += c;
        if (amp < 0 || (c != u';' && c != u' ')) {
            ++i;
            continue;
        }
        // The candidate runs from the ampersand to this terminator, which is part of it.
        const QStringView body = QStringView(text).mid(amp + 1, i - amp - 1);
        const qsizetype start = amp;
        amp = -1;
        ++i;
        if (body.startsWith(u'#') && body.size() > 1) {
            const QString ch = numericCharacter(body.mid(1));
            if (!ch.isNull()) {
                out.truncate(mark);
                out += ch;
            }
            continue; // else left as written
        }
        const auto it = c == u';' ? namedReferences().constFind(body.toString()) : namedReferences().constEnd();
        if (it != namedReferences().constEnd()) {
            // The name stands for its numeric reference, decoded as such.
            out.truncate(mark);
            out += numericCharacter(QString::number(quint32(*it)));
            continue;
        }
        out.truncate(mark + 1); // not a reference: go on after the ampersand
        i = start + 1;
    }
    return out;
}

} // namespace html

void THTMLParam::Parse(const QString &raw)
{
    Raw = raw;
    const qsizetype eq = raw.indexOf(u'=');
    QString name = raw;
    Value.clear();
    if (eq >= 0) {
        Value = raw.mid(eq + 1);
        name = raw.left(eq);
        if (Value.size() > 1 && Value.startsWith(u'"') && Value.endsWith(u'"'))
            Value = Value.mid(1, Value.size() - 2);
    }
    Name = name.toUpper();
}

void THTMLTag::Parse(const QString &raw)
{
    Raw = raw;
    const qsizetype blank = raw.indexOf(u' ');
    Name = (blank < 0 ? raw : raw.left(blank)).toUpper();
}

QList<THTMLParam> THTMLTag::Params() const
{
    QList<THTMLParam> params;
    const qsizetype blank = Raw.indexOf(u' ');
    if (blank < 0)
        return params;
    qsizetype start = blank + 1;
    bool quoted = false;
    auto finish = [&](qsizetype end) {
        if (end > start) {
            THTMLParam p;
            p.Parse(Raw.sliced(start, end - start));
            params.append(p);
        }
        start = end + 1;
    };
    for (qsizetype i = blank + 1; i < Raw.size(); ++i) {
        const QChar c = Raw[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u' ' && !quoted)
            finish(i);
    }
    finish(Raw.size());
    return params;
}

void THTMLText::Parse(const QString &raw)
{
    Raw = raw;
    QString t = raw;
    t.replace(u'\n', u' ');
    QString folded;
    folded.reserve(t.size());
    for (QChar c : std::as_const(t))
        if (!(c == u' ' && folded.endsWith(u' ')))
            folded += c;
    Text = html::DecodeReferences(folded);
}

void THTMLParser::keep(std::unique_ptr<THTMLElement> element)
{
    if (OnElement)
        OnElement(*element);
    else
        Elements.push_back(std::move(element));
}

void THTMLParser::finishText()
{
    auto t = std::make_unique<THTMLText>();
    t->Parse(m_text);
    keep(std::move(t));
    m_text.clear();
}

void THTMLParser::finishTag()
{
    auto t = std::make_unique<THTMLTag>();
    t->Parse(m_tag);
    keep(std::move(t));
    m_tag.clear();
}

void THTMLParser::Execute()
{
    m_text.clear();
    m_tag.clear();
    m_inTag = false;
    for (const QString &line : std::as_const(Lines)) {
        for (QChar c : line) {
            if (c == u'<') {
                if (!m_inTag && !m_text.isEmpty())
                    finishText();
                m_inTag = true;
            } else if (c == u'>' && m_inTag && m_tag.startsWith(QLatin1String("!--")) && !m_tag.endsWith(QLatin1String("--"))) {
                m_tag += c; // inside a comment only "-->" ends it
            } else if (c == u'>') {
                m_inTag = false;
                finishTag();
            } else if (m_inTag) {
                m_tag += c;
            } else {
                m_text += c;
            }
        }
        if (!m_inTag && !m_text.isEmpty())
            m_text += u'\n';
    }
    if (m_inTag && !m_tag.isEmpty())
        finishTag();
    else if (!m_inTag && !m_text.isEmpty())
        finishText();
}
