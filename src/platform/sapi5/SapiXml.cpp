#include "platform/sapi5/SapiXml.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace sapi5 {

namespace {

struct Attribute {
    QString name; // lower-cased
    QString value;
};

struct Tag {
    QString name; // lower-cased
    bool closing = false;
    bool empty = false; // <name ... />
    QList<Attribute> attributes;
    QString attr(const char *n) const
    {
        for (const Attribute &a : attributes)
            if (a.name == QLatin1String(n))
                return a.value;
        return QString();
    }
    bool has(const char *n) const
    {
        for (const Attribute &a : attributes)
            if (a.name == QLatin1String(n))
                return true;
        return false;
    }
};

[[noreturn]] void fail(const QString &message, qsizetype pos) { throw XmlSyntaxError{message, pos}; }

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Decodes an entity starting at text[pos] == '&'. Returns the character and
// sets `end` past the ';'; a '&' that starts no entity stands for itself.
QString decodeEntity(const QString &text, qsizetype pos, qsizetype &end)
{
    const qsizetype semi = text.indexOf(u';', pos + 1);
    end = pos + 1;
    if (semi < 0 || semi - pos > 12)
        return QStringLiteral("&");
    const QStringView name = QStringView(text).sliced(pos + 1, semi - pos - 1);
    QString out;
    if (name == u"amp")
        out = QStringLiteral("&");
    else if (name == u"lt")
        out = QStringLiteral("<");
    else if (name == u"gt")
        out = QStringLiteral(">");
    else if (name == u"quot")
        out = QStringLiteral("\"");
    else if (name == u"apos")
        out = QStringLiteral("'");
    else if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(u"#x") || name.startsWith(u"#X") ? name.sliced(2).toUInt(&ok, 16)
                                                                            : name.sliced(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF)
            return QStringLiteral("&");
        const char32_t c = code;
        out = QString::fromUcs4(&c, 1);
    } else {
        return QStringLiteral("&");
    }
    end = semi + 1;
    return out;
}

// Reads a tag from text[pos] == '<'; `end` is set past its '>'.
Tag readTag(const QString &text, qsizetype pos, qsizetype &end)
{
    const qsizetype n = text.size();
    qsizetype i = pos + 1;
    Tag tag;
    if (i < n && text[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && !isSpace(text[i]) && text[i] != u'>' && text[i] != u'/')
        ++i;
    tag.name = text.mid(nameStart, i - nameStart).toLower();
    if (tag.name.isEmpty())
        fail(QStringLiteral("element without a name"), pos);
    for (;;) {
        while (i < n && isSpace(text[i]))
            ++i;
        if (i >= n)
            fail(QStringLiteral("unclosed element <%1").arg(tag.name), pos);
        if (text[i] == u'>') {
            end = i + 1;
            return tag;
        }
        if (text[i] == u'/') {
            if (i + 1 < n && text[i + 1] == u'>' && !tag.closing) {
                tag.empty = true;
                end = i + 2;
                return tag;
            }
            fail(QStringLiteral("stray \"/\" in element <%1").arg(tag.name), i);
        }
        if (tag.closing)
            fail(QStringLiteral("attributes in a closing element </%1").arg(tag.name), i);
        const qsizetype attrStart = i;
        while (i < n && !isSpace(text[i]) && text[i] != u'=' && text[i] != u'>' && text[i] != u'/')
            ++i;
        Attribute a;
        a.name = text.mid(attrStart, i - attrStart).toLower();
        while (i < n && isSpace(text[i]))
            ++i;
        if (a.name.isEmpty() || i >= n || text[i] != u'=')
            fail(QStringLiteral("attribute without a value in <%1").arg(tag.name), attrStart);
        ++i;
        while (i < n && isSpace(text[i]))
            ++i;
        if (i >= n || (text[i] != u'"' && text[i] != u'\''))
            fail(QStringLiteral("attribute value without quotes in <%1").arg(tag.name), i);
        const QChar quote = text[i++];
        const qsizetype close = text.indexOf(quote, i);
        if (close < 0)
            fail(QStringLiteral("unclosed attribute value in <%1").arg(tag.name), i);
        // Entities inside values.
        const QString raw = text.mid(i, close - i);
        if (raw.contains(u'&')) {
            for (qsizetype k = 0; k < raw.size();) {
                if (raw[k] == u'&') {
                    qsizetype e = 0;
                    a.value += decodeEntity(raw, k, e);
                    k = e;
                } else {
                    a.value += raw[k++];
                }
            }
        } else {
            a.value = raw;
        }
        tag.attributes << a;
        i = close + 1;
    }
}

int clampInt(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// A number of the markup. Every use clamps it to a small range, so it is held far outside
// those ranges but well inside int, where a sum with a current value cannot overflow.
int parseInt(const QString &s, qsizetype pos)
{
    constexpr qint64 kFar = 1000000000;
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    if (ok)
        return int(std::clamp(v, -kFar, kFar));
    // Fractions are accepted and truncated, as the runtime does.
    const double d = s.trimmed().toDouble(&ok);
    if (!ok || std::isnan(d))
        fail(QStringLiteral("not a number: \"%1\"").arg(s), pos);
    return int(std::clamp(d, double(-kFar), double(kFar)));
}

class Parser {
public:
    Parser(const QString &text, const SpeechState &initial, const VoiceResolver &resolve)
        : m_text(text), m_resolve(resolve)
    {
        Scope top;
        top.state = initial;
        m_stack.push_back(top);
    }

    ParsedSpeech run()
    {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_text[i];
            if (c == u'<') {
                if (QStringView(m_text).sliced(i).startsWith(u"<!--")) {
                    const qsizetype e = m_text.indexOf(QLatin1String("-->"), i + 4);
                    if (e < 0)
                        fail(QStringLiteral("unclosed comment"), i);
                    i = e + 3;
                    continue;
                }
                if (QStringView(m_text).sliced(i).startsWith(u"<?")) {
                    const qsizetype e = m_text.indexOf(QLatin1String("?>"), i + 2);
                    if (e < 0)
                        fail(QStringLiteral("unclosed processing instruction"), i);
                    i = e + 2;
                    continue;
                }
                qsizetype end = 0;
                const Tag tag = readTag(m_text, i, end);
                element(tag, i, end);
                i = end;
                continue;
            }
            if (c == u'&') {
                qsizetype end = 0;
                const QString ch = decodeEntity(m_text, i, end);
                appendText(ch, i, end);
                i = end;
                continue;
            }
            // Plain characters up to the next markup, in one piece.
            qsizetype j = i + 1;
            while (j < n && m_text[j] != u'<' && m_text[j] != u'&')
                ++j;
            appendRange(i, j);
            i = j;
        }
        // Elements still open at the end close there; an unclosed pron
        // still speaks its phonemes.
        while (m_stack.size() > 1) {
            if (m_stack.back().pron)
                closePron(n);
            m_stack.pop_back();
        }
        ParsedSpeech out;
        out.items = std::move(m_items);
        out.finalState = m_stack.front().state;
        return out;
    }

private:
    struct Scope {
        QString name;
        SpeechState state;
        bool pron = false;
        QString phonemes;
        qsizetype pronStart = -1;
        bool spell = false;
    };

    SpeechState &state() { return m_stack.back().state; }
    bool spelling() const
    {
        for (const Scope &s : m_stack)
            if (s.spell)
                return true;
        return false;
    }
    bool inPron() const
    {
        for (const Scope &s : m_stack)
            if (s.pron)
                return true;
        return false;
    }

    // Text inside a pron element is not spoken (its phonemes are).
    void appendRange(qsizetype from, qsizetype to)
    {
        if (inPron())
            return;
        ensureRun(from);
        SpeechItem &run = m_items.back();
        const qsizetype expected = run.SourceIndex(run.text.size());
        if (expected != from)
            run.breaks.append({run.text.size(), from});
        run.text += QStringView(m_text).sliced(from, to - from);
    }

    void appendText(const QString &decoded, qsizetype from, qsizetype to)
    {
        if (inPron())
            return;
        ensureRun(from);
        SpeechItem &run = m_items.back();
        const qsizetype expected = run.SourceIndex(run.text.size());
        if (expected != from)
            run.breaks.append({run.text.size(), from});
        run.entities.append({run.text.size(), to});
        run.text += decoded;
        // What follows the entity continues from its end.
        run.breaks.append({run.text.size(), to});
    }

    void ensureRun(qsizetype from)
    {
        const bool spell = spelling();
        if (!m_items.isEmpty()) {
            SpeechItem &last = m_items.back();
            if (last.kind == SpeechItem::Text && last.state == state() && last.spell == spell)
                return;
        }
        SpeechItem item;
        item.kind = SpeechItem::Text;
        item.state = state();
        item.spell = spell;
        item.sourceStart = from;
        item.breaks.append({0, from});
        m_items.append(item);
    }

    void pushScope(const QString &name)
    {
        Scope s;
        s.name = name;
        s.state = state();
        m_stack.push_back(s);
    }

    void closePron(qsizetype at)
    {
        Scope &s = m_stack.back();
        SpeechItem item;
        item.kind = SpeechItem::Phonemes;
        item.state = m_stack.size() > 1 ? m_stack[m_stack.size() - 2].state : s.state;
        item.text = s.phonemes;
        item.sourceStart = s.pronStart;
        item.sourceLength = std::max<qsizetype>(0, at - s.pronStart);
        if (!item.text.isEmpty())
            m_items.append(item);
    }

    void element(const Tag &tag, qsizetype start, qsizetype end)
    {
        const QString &n = tag.name;
        if (tag.closing) {
            if (m_stack.size() <= 1 || m_stack.back().name != n)
                fail(QStringLiteral("</%1> closes no open element").arg(n), start);
            if (m_stack.back().pron)
                closePron(start);
            m_stack.pop_back();
            return;
        }
        // An element that holds text opens a scope; an empty one changes the
        // current scope.
        const SpeechState old = state();
        SpeechState changed = old;
        if (n == QLatin1String("silence")) {
            SpeechItem item;
            item.kind = SpeechItem::Silence;
            item.state = old;
            item.msec = clampInt(parseInt(tag.attr("msec"), start), 0, 3600 * 1000);
            item.sourceStart = start;
            m_items.append(item);
            if (!tag.empty)
                pushScope(n);
            return;
        }
        if (n == QLatin1String("bookmark")) {
            SpeechItem item;
            item.kind = SpeechItem::Bookmark;
            item.state = old;
            item.text = tag.attr("mark");
            item.sourceStart = start;
            m_items.append(item);
            if (!tag.empty)
                pushScope(n);
            return;
        }
        if (n == QLatin1String("rate")) {
            if (tag.has("absspeed"))
                changed.rate = clampInt(parseInt(tag.attr("absspeed"), start), kMinRate, kMaxRate);
            if (tag.has("speed"))
                changed.rate = clampInt(changed.rate + parseInt(tag.attr("speed"), start), kMinRate, kMaxRate);
        } else if (n == QLatin1String("pitch")) {
            if (tag.has("absmiddle"))
                changed.pitch = clampInt(parseInt(tag.attr("absmiddle"), start), kMinPitch, kMaxPitch);
            if (tag.has("middle"))
                changed.pitch = clampInt(changed.pitch + parseInt(tag.attr("middle"), start), kMinPitch, kMaxPitch);
        } else if (n == QLatin1String("volume")) {
            if (tag.has("level"))
                changed.volume = clampInt(parseInt(tag.attr("level"), start), 0, 100) * old.volume / 100;
        } else if (n == QLatin1String("voice")) {
            if (m_resolve) {
                const QString v = m_resolve(tag.attr("required"), tag.attr("optional"));
                if (!v.isEmpty())
                    changed.voice = v;
            }
        }
        if (tag.empty) {
            state() = changed;
            return;
        }
        pushScope(n);
        state() = changed;
        if (n == QLatin1String("spell")) {
            m_stack.back().spell = true;
        } else if (n == QLatin1String("pron")) {
            m_stack.back().pron = true;
            m_stack.back().phonemes = SapiPhonesToEngine(tag.attr("sym"));
            m_stack.back().pronStart = end;
        }
    }

    const QString &m_text;
    const VoiceResolver &m_resolve;
    QList<Scope> m_stack;
    QList<SpeechItem> m_items;
};

} // namespace

qsizetype SpeechItem::SourceIndex(qsizetype i) const
{
    if (breaks.isEmpty())
        return sourceStart + i;
    // The last break at or before i.
    auto it = std::upper_bound(breaks.cbegin(), breaks.cend(), i,
                               [](qsizetype v, const QPair<qsizetype, qsizetype> &b) { return v < b.first; });
    if (it == breaks.cbegin())
        return sourceStart + i;
    --it;
    return it->second + (i - it->first);
}

qsizetype SpeechItem::SourceEnd(qsizetype i) const
{
    auto it = std::lower_bound(entities.cbegin(), entities.cend(), i,
                               [](const QPair<qsizetype, qsizetype> &e, qsizetype v) { return e.first < v; });
    if (it != entities.cend() && it->first == i)
        return it->second;
    return SourceIndex(i) + 1;
}

ParsedSpeech ParseSpeech(const QString &text, bool isXml, const SpeechState &initial,
                         const VoiceResolver &resolveVoice)
{
    if (!isXml) {
        ParsedSpeech out;
        out.finalState = initial;
        if (!text.isEmpty()) {
            SpeechItem item;
            item.state = initial;
            item.text = text;
            item.breaks.append({0, 0});
            out.items.append(item);
        }
        return out;
    }
    Parser p(text, initial, resolveVoice);
    return p.run();
}

QString SapiPhonesToEngine(const QString &sym)
{
    static const QHash<QString, QString> vowels{
        {QStringLiteral("aa"), QStringLiteral("A:")}, {QStringLiteral("ae"), QStringLiteral("a")},
        {QStringLiteral("ah"), QStringLiteral("V")},  {QStringLiteral("ao"), QStringLiteral("O:")},
        {QStringLiteral("aw"), QStringLiteral("aU")}, {QStringLiteral("ax"), QStringLiteral("@")},
        {QStringLiteral("ay"), QStringLiteral("aI")}, {QStringLiteral("eh"), QStringLiteral("E")},
        {QStringLiteral("er"), QStringLiteral("3:")}, {QStringLiteral("ey"), QStringLiteral("eI")},
        {QStringLiteral("ih"), QStringLiteral("I")},  {QStringLiteral("iy"), QStringLiteral("i:")},
        {QStringLiteral("ow"), QStringLiteral("oU")}, {QStringLiteral("oy"), QStringLiteral("OI")},
        {QStringLiteral("uh"), QStringLiteral("U")},  {QStringLiteral("uw"), QStringLiteral("u:")}};
    static const QHash<QString, QString> consonants{
        {QStringLiteral("ch"), QStringLiteral("tS")}, {QStringLiteral("dh"), QStringLiteral("D")},
        {QStringLiteral("jh"), QStringLiteral("dZ")}, {QStringLiteral("ng"), QStringLiteral("N")},
        {QStringLiteral("sh"), QStringLiteral("S")},  {QStringLiteral("th"), QStringLiteral("T")},
        {QStringLiteral("y"), QStringLiteral("j")},   {QStringLiteral("zh"), QStringLiteral("Z")}};
    QStringList out;
    qsizetype lastVowel = -1;
    for (const QString &raw : sym.toLower().split(u' ', Qt::SkipEmptyParts)) {
        if (raw == QLatin1String("1") || raw == QLatin1String("2")) {
            // Stress follows the vowel in the runtime's notation and comes
            // before it in the engine's.
            if (lastVowel >= 0)
                out[lastVowel].prepend(raw == QLatin1String("1") ? u'\'' : u',');
            continue;
        }
        if (raw == QLatin1String("-") || raw == QLatin1String("_") || raw == QLatin1String("3"))
            continue;
        if (vowels.contains(raw)) {
            lastVowel = out.size();
            out << vowels.value(raw);
        } else {
            QString c = consonants.value(raw, raw);
            // Only letters reach the engine.
            c.removeIf([](QChar ch) { return !ch.isLetter() && ch != u':' && ch != u'@'; });
            if (!c.isEmpty())
                out << c;
        }
    }
    return out.join(u'|');
}

} // namespace sapi5
