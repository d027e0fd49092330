#include "text/TTSFilter.h"

#include "platform/os/TextCodec.h"
#include "settings/PreferenceUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "text/KeywordMatcher.h"
#include "text/MyRegExprUnit.h"
#include "util/CommonConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace {

bool isWhitespace(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 9 && u <= 13) || u == 32 || u == 133 || u == 160 || u == 5760 || (u >= 8192 && u <= 8202) ||
           u == 8232 || u == 8233 || u == 8239 || u == 12288;
}

bool isSentencePunctuation(QChar c)
{
    const ushort u = c.unicode();
    if (u < 128)
        return u == '!' || u == ',' || u == '-' || u == '.' || u == ';' || u == '?';
    return c.isPunct();
}

bool isSymbol(QChar c)
{
    const ushort u = c.unicode();
    return u < 128 && QByteArrayView("()*:[]^_`{|}~").contains(static_cast<char>(u));
}

bool isWordChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool keptExtended(int code)
{
    return code == 138 || code == 140 || code == 154 || code == 156 || code == 159 || code == 161 || code == 163 ||
           code == 168 || code == 191 || (code >= 192 && code <= 214) || (code >= 216 && code <= 255);
}

} // namespace

// Settings the filter reads, from the settings object when there is one.
struct FilterSettings {
    QString sentencePause = QStringLiteral("0");
    QString paragraphPause = QStringLiteral("0");
    bool filterSymbols = true;
    int maxCaps = 5;
    bool attExtendedAscii = true;
    bool leadingSpace = true;
    bool debugVerbose = false;
    int unicodeTestOption = 0;
    QString sentenceTerminators = QStringLiteral(".?!;");
    QString endParagraph;
    QString endSentence8;
    QString endSentenceW;
    QString terminatorsW;
    bool filterExtended = true;
};

FilterSettings readSettings(int language)
{
    FilterSettings s;
    if (TPreferences *p = TPreferences::Instance()) {
        s.sentencePause = p->GetSentencePause();
        s.paragraphPause = p->GetParagraphPause();
        s.filterSymbols = p->TTS_FilterSymbols();
        s.maxCaps = p->Switches.MaxCaps;
        s.attExtendedAscii = p->Switches.ATTEnableExtendedAscii;
        s.leadingSpace = p->Switches.LeadingSpaceInSentencePause;
        s.debugVerbose = p->Switches.DebugVerbose;
        s.unicodeTestOption = p->Switches.UnicodeTestOption;
        s.sentenceTerminators = p->Switches.SentenceTerminators;
        s.endParagraph = p->Switches.EndParagraphRegularExpression;
        s.endSentence8 = p->EndSentenceExpression();
        s.endSentenceW = p->EndSentenceExpressionW(language);
        s.terminatorsW = p->SentenceTerminatorsFor(language);
        s.filterExtended = p->FilterExtendedAscii(language);
        return s;
    }
    // Without a settings object (tools, tests): a throw-away one for the
    // switch-derived values, which must never write the user's settings.
    TPreferences defaults;
    defaults.ReadOnlySession = true;
    defaults.Load();
    return readSettings(language);
}


// ---- one run: the output text, its map and the protected ranges ----------------

struct TTTSFilter::Run {
    struct Range {
        qsizetype start, end; // 1-based, inclusive
        bool isTag;
    };
    struct Edit {
        qsizetype pos; // 0-based
        qsizetype oldLen;
        QString repl;
    };

    QString text;
    std::vector<Segment> segs;
    std::vector<qsizetype> recordSourceLength;
    std::vector<Range> prot;
    // Over the ranges up to each index (sorted by start): the one reaching furthest, of all
    // ranges and of the tags only (-1: none yet); a later range wins a tie.
    std::vector<int> protFurthest, protFurthestTag;
    std::vector<Edit> edits;           // the pending translations of a step

    explicit Run(const QString &t) : text(t)
    {
        segs.push_back({0, text.size(), 0, -1});
    }

    static bool byStart(const Range &a, const Range &b) { return a.start < b.start; }
    void sortRanges()
    {
        std::stable_sort(prot.begin(), prot.end(), byStart);
        updateMaxEnds();
    }
    void updateMaxEnds()
    {
        protFurthest.resize(prot.size());
        protFurthestTag.resize(prot.size());
        int all = -1, tag = -1;
        for (size_t i = 0; i < prot.size(); ++i) {
            if (all < 0 || prot[i].end >= prot[size_t(all)].end)
                all = int(i);
            if (prot[i].isTag && (tag < 0 || prot[i].end >= prot[size_t(tag)].end))
                tag = int(i);
            protFurthest[i] = all;
            protFurthestTag[i] = tag;
        }
    }

    // The protected range holding a 1-based position (the one reaching
    // furthest), or null. Of the ranges starting at or before the position, the one
    // reaching furthest holds it if any does: a binary search and one look.
    const Range *protectedAt(qsizetype pos1, bool tagsOnly = false) const
    {
        auto it = std::upper_bound(prot.begin(), prot.end(), pos1, [](qsizetype v, const Range &r) { return v < r.start; });
        if (it == prot.begin())
            return nullptr;
        const size_t idx = static_cast<size_t>(it - prot.begin()) - 1;
        const int furthest = (tagsOnly ? protFurthestTag : protFurthest)[idx];
        return furthest >= 0 && prot[size_t(furthest)].end >= pos1 ? &prot[size_t(furthest)] : nullptr;
    }

    // Article position of an output position (0-based).
    const Segment *segAt(qsizetype pos) const
    {
        auto it = std::upper_bound(segs.begin(), segs.end(), pos, [](qsizetype v, const Segment &s) { return v < s.out; });
        if (it == segs.begin())
            return nullptr;
        return &*(it - 1);
    }
    qsizetype sourceOf(qsizetype pos) const
    {
        const Segment *s = segAt(pos);
        if (!s)
            return pos;
        if (pos >= s->out + s->len)
            return (s->rec < 0 ? s->src + s->len : s->src) + (pos - s->out - s->len);
        return s->rec < 0 ? s->src + (pos - s->out) : s->src;
    }

    // Applies the pending edits in one pass: the new text, the map and the
    // protected ranges are each rebuilt once.
    void apply(bool recordRange, bool checkProtected)
    {
        if (edits.empty())
            return;
        std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.pos < b.pos; });
        std::vector<Edit> kept;
        kept.reserve(edits.size());
        qsizetype lastEnd = 0;
        for (Edit &e : edits) {
            if (e.pos < lastEnd || e.pos > text.size())
                continue; // overlaps an earlier change of this step
            if (checkProtected && protectedAt(e.pos + 1))
                continue;
            if (e.oldLen == 0 && e.repl.isEmpty())
                continue;
            e.oldLen = std::min(e.oldLen, text.size() - e.pos);
            lastEnd = e.pos + e.oldLen;
            kept.push_back(std::move(e));
        }
        edits.clear();
        if (kept.empty())
            return;

        // The text.
        QString out;
        qsizetype grow = 0;
        for (const Edit &e : kept)
            grow += e.repl.size() - e.oldLen;
        out.reserve(text.size() + std::max<qsizetype>(0, grow));
        qsizetype cursor = 0;
        for (const Edit &e : kept) {
            out += QStringView(text).sliced(cursor, e.pos - cursor);
            out += e.repl;
            cursor = e.pos + e.oldLen;
        }
        out += QStringView(text).sliced(cursor);

        // The map.
        std::vector<Segment> ns;
        ns.reserve(segs.size() + 2 * kept.size());
        size_t si = 0;
        auto copyRange = [&](qsizetype a, qsizetype b, qsizetype at) {
            while (si < segs.size() && segs[si].out + segs[si].len <= a)
                ++si;
            for (size_t k = si; k < segs.size() && segs[k].out < b; ++k) {
                const Segment &s = segs[k];
                const qsizetype lo = std::max(a, s.out), hi = std::min(b, s.out + s.len);
                if (hi <= lo)
                    continue;
                ns.push_back({at + (lo - a), hi - lo, s.rec < 0 ? s.src + (lo - s.out) : s.src, s.rec});
            }
        };
        qsizetype delta = 0;
        cursor = 0;
        for (const Edit &e : kept) {
            copyRange(cursor, e.pos, cursor + delta);
            const qsizetype newLen = e.repl.size();
            if (newLen > 0) {
                const Segment *s = segAt(e.pos);
                const bool inside = s && s->rec >= 0 && e.pos + e.oldLen <= s->out + s->len &&
                                    (e.oldLen > 0 ? e.pos >= s->out : e.pos > s->out);
                if (inside) {
                    ns.push_back({e.pos + delta, newLen, s->src, s->rec});
                } else {
                    const qsizetype src = sourceOf(e.pos);
                    const int rec = static_cast<int>(recordSourceLength.size());
                    recordSourceLength.push_back(std::max<qsizetype>(0, sourceOf(e.pos + e.oldLen) - src));
                    ns.push_back({e.pos + delta, newLen, src, rec});
                }
            }
            delta += newLen - e.oldLen;
            cursor = e.pos + e.oldLen;
        }
        copyRange(cursor, text.size(), cursor + delta);
        // Pieces of one replacement stay one piece.
        std::vector<Segment> merged;
        merged.reserve(ns.size());
        for (const Segment &s : ns) {
            if (!merged.empty()) {
                Segment &m = merged.back();
                const bool joinInserted = s.rec >= 0 && m.rec == s.rec && m.out + m.len == s.out;
                const bool joinCopied = s.rec < 0 && m.rec < 0 && m.out + m.len == s.out && m.src + m.len == s.src;
                if (joinInserted || joinCopied) {
                    m.len += s.len;
                    continue;
                }
            }
            merged.push_back(s);
        }
        if (merged.empty())
            merged.push_back({0, 0, 0, -1});
        segs.swap(merged);

        // The protected ranges: a range moves by the changes before its start.
        {
            size_t k = 0;
            qsizetype shift = 0;
            for (Range &r : prot) {
                while (k < kept.size() && kept[k].pos + 1 < r.start) {
                    shift += kept[k].repl.size() - kept[k].oldLen;
                    ++k;
                }
                r.start += shift;
                r.end += shift;
            }
        }
        // Shifting keeps the order; the new ranges come in order too, so one
        // merge keeps the list sorted.
        const auto oldCount = static_cast<std::ptrdiff_t>(prot.size());
        if (recordRange) {
            qsizetype d = 0;
            for (const Edit &e : kept) {
                if (!e.repl.isEmpty())
                    prot.push_back({e.pos + d + 1, e.pos + d + e.repl.size(), false});
                d += e.repl.size() - e.oldLen;
            }
            std::inplace_merge(prot.begin(), prot.begin() + oldCount, prot.end(), byStart);
        }
        updateMaxEnds();
        text.swap(out);
    }
};

// ---- TTTSFilter -------------------------------------------------------------------

TTTSFilter::TTTSFilter()
{
    static const char *const states[][2] = {
        {"AK", "Alaska"},        {"AL", "Alabama"},        {"AR", "Arkansas"},      {"AZ", "Arizona"},
        {"CA", "California"},    {"CO", "Colorado"},       {"CT", "Connecticut"},   {"DE", "Delaware"},
        {"FL", "Florida"},       {"GA", "Georgia"},        {"HI", "Hawaii"},        {"IA", "Iowa"},
        {"ID", "Idaho"},         {"IL", "Illinois"},       {"IN", "Indiania"},      {"KS", "Kansas"},
        {"KY", "Kentucky"},      {"LA", "Louisiana"},      {"MA", "Massachusetts"}, {"MD", "Maryland"},
        {"ME", "Maine"},         {"MI", "Michigan"},       {"MN", "Minnesota"},     {"MO", "Missouri"},
        {"MS", "Mississippi"},   {"MT", "Montana"},        {"NC", "North Carolina"}, {"ND", "North Dakota"},
        {"NE", "Nebraska"},      {"NH", "New Hampshire"},  {"NJ", "New Jersey"},    {"NM", "New Mexico"},
        {"NV", "Nevada"},        {"NY", "New York"},       {"OH", "Ohio"},          {"OK", "Oklahoma"},
        {"OR", "Oregon"},        {"PA", "Pennsylvania"},   {"RI", "Rhode Island"},  {"SC", "South Carolina"},
        {"SD", "South Dakota"},  {"TN", "Tennessee"},      {"TX", "Texas"},         {"UT", "Utah"},
        {"VA", "Virginia"},      {"VT", "Vermont"},        {"WA", "Washington"},    {"WI", "Wisconsin"},
        {"WV", "West Virginia"}, {"WY", "Wyoming"}};
    for (const auto &s : states)
        m_stateTable.Add(QLatin1String(s[0]), QLatin1String(s[1]), true);

    m_userFile = UtilsClass::GetDataFolder() + QStringLiteral("UserTranslations.chl");
    QString dir = UtilsClass::GetResellerRaw(QStringLiteral("UserTranslationsDirectory")).trimmed();
    if (!dir.isEmpty()) {
        if (!QFileInfo(dir).isDir())
            dir.remove(QStringLiteral("Public "), Qt::CaseInsensitive);
        if (QFileInfo(dir).isDir() && dir.startsWith(u'/'))
            m_userFile = (dir.endsWith(u'/') ? dir : dir + u'/') + QStringLiteral("UserTranslations.chl");
    }
    UtilsClass::LogMessageW(QStringLiteral("User Translations File: ") + m_userFile);
    const QString mode = UtilsClass::GetResellerString(QStringLiteral("StateAbbreviations"), QString()).toLower();
    m_stateMode = mode == QLatin1String("translate") ? 1 : (mode == QLatin1String("spell") ? 2 : 0);
    try {
        m_userTable.LoadFromFile(m_userFile);
        m_userTable.SortByKeyLength();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("UserTranslations Corrupt Exception: ") + QString::fromUtf8(e.what()));
        QuillonTools::MessageDialog(
            QCoreApplication::translate("TTSFilter",
                                        "Basic Pronunciation Editor definition file (UserTranslations.chl) "
                                        "is corrupt\n\r") +
                QString::fromUtf8(e.what()),
            QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
        m_userTable.Clear();
    }
}

TTTSFilter::~TTTSFilter() = default;

QString TTTSFilter::SpellOut(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() <= 1)
        return t;
    const QString lower = t.toLower();
    QString out;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        QChar c = lower[i];
        if (i > 0) {
            if (c != u' ' && lower[i - 1] != u' ')
                out += u' ';
            if (c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u')
                c = c.toUpper();
        }
        out += c;
    }
    return out;
}

QChar TTTSFilter::FoldAccent(int code)
{
    if (code == 145 || code == 146)
        return u'\'';
    if ((code >= 192 && code <= 198) || (code >= 224 && code <= 230))
        return u'a';
    if (code == 199 || code == 231)
        return u'c';
    if ((code >= 200 && code <= 203) || (code >= 232 && code <= 235))
        return u'e';
    if ((code >= 204 && code <= 207) || (code >= 236 && code <= 239))
        return u'i';
    if (code == 208 || code == 240)
        return u'd';
    if (code == 209 || code == 241)
        return u'n';
    if ((code >= 210 && code <= 214) || code == 216 || (code >= 242 && code <= 246) || code == 248)
        return u'o';
    if ((code >= 217 && code <= 220) || (code >= 249 && code <= 252))
        return u'u';
    if (code == 221 || code == 253 || code == 255)
        return u'y';
    if (code == 223)
        return u's';
    return u' ';
}

QString TTTSFilter::TranslateWord(const QString &word, bool upperCase) const
{
    if (m_stateMode > 0 && upperCase) {
        const QString key = word.trimmed();
        if (m_stateTable.Exists(key))
            return m_stateMode == 1 ? m_stateTable.Lookup(key) : SpellOut(word);
    }
    const bool att = m_engine && m_engine->Vendor == QLatin1String("AT&T Labs");
    if (upperCase && word.size() > (att ? 1 : 4))
        return word.toLower();
    return word;
}

QString TTTSFilter::ConvertMask(const QString &key)
{
    QString s = key;
    const qsizetype at = s.indexOf(QLatin1String("{{mask="), 0, Qt::CaseInsensitive);
    if (at >= 0)
        s.replace(at, 7, QStringLiteral("{{re="));
    static const struct {
        QChar c;
        const char *re;
    } table[] = {{u'#', "\\d"}, {u'$', "[a-z,A-Z]"}, {u'@', "[0-9,a-z,A-Z]"}, {u'?', "[\\s\\S]"}, {u'_', "\\b"}};
    const qsizetype bodyStart = at >= 0 ? at + 5 : 0;
    for (const auto &m : table) {
        for (qsizetype i = s.indexOf(m.c, bodyStart); i >= 0; i = s.indexOf(m.c, i)) {
            if (i > 0 && s[i - 1] == u'\\') {
                // "\$" and "\?" are operators of the expression: they stay escaped.
                if (m.c == u'$' || m.c == u'?') {
                    i += 1;
                    continue;
                }
                s.remove(i - 1, 1);
                continue; // the character itself now stands at i - 1 and is literal
            }
            const QString re = QLatin1String(m.re);
            s.replace(i, 1, re);
            i += re.size();
        }
    }
    return s;
}

QList<TOffsetRecord> TTTSFilter::Offsets() const
{
    QList<TOffsetRecord> out;
    for (const Segment &s : m_segments) {
        if (s.rec < 0)
            continue;
        TOffsetRecord r;
        const qsizetype srcLen = m_recordSourceLength[static_cast<size_t>(s.rec)];
        r.StartPos = static_cast<int>(s.out);
        r.NewLength = static_cast<int>(s.len);
        r.EndPos = static_cast<int>(s.out + std::min(srcLen, s.len));
        r.Delta = static_cast<int>(srcLen - s.len);
        out << r;
    }
    return out;
}

int TTTSFilter::GetSourcePosition(int pos, TOffsetRecord *record) const
{
    // Text a rule put after the article's end (an empty match there) stands at its end, not
    // past it.
    return std::min(sourcePosition(pos, record), m_sourceLength);
}

int TTTSFilter::sourcePosition(int pos, TOffsetRecord *record) const
{
    if (record)
        *record = TOffsetRecord();
    if (m_segments.empty() || pos < 0)
        return pos;
    size_t idx = m_lastSegment < m_segments.size() ? m_lastSegment : 0;
    if (m_segments[idx].out <= pos) {
        // Forward from the last answer; far jumps fall back to a search.
        size_t steps = 0;
        while (idx + 1 < m_segments.size() && m_segments[idx + 1].out <= pos && ++steps < 16)
            ++idx;
        if (idx + 1 < m_segments.size() && m_segments[idx + 1].out <= pos)
            idx = static_cast<size_t>(std::upper_bound(m_segments.begin(), m_segments.end(), static_cast<qsizetype>(pos),
                                                       [](qsizetype v, const Segment &s) { return v < s.out; }) -
                                      m_segments.begin()) - 1;
    } else {
        auto it = std::upper_bound(m_segments.begin(), m_segments.end(), static_cast<qsizetype>(pos),
                                   [](qsizetype v, const Segment &s) { return v < s.out; });
        if (it == m_segments.begin())
            return pos;
        idx = static_cast<size_t>(it - m_segments.begin()) - 1;
    }
    m_lastSegment = idx;
    const Segment &s = m_segments[idx];
    if (pos >= s.out + s.len)
        return static_cast<int>((s.rec < 0 ? s.src + s.len : s.src) + (pos - s.out - s.len));
    if (s.rec < 0)
        return static_cast<int>(s.src + (pos - s.out));
    if (record) {
        const qsizetype srcLen = m_recordSourceLength[static_cast<size_t>(s.rec)];
        record->StartPos = static_cast<int>(s.out);
        record->NewLength = static_cast<int>(s.len);
        record->EndPos = static_cast<int>(s.out + std::min(srcLen, s.len));
        record->Delta = static_cast<int>(srcLen - s.len);
    }
    return static_cast<int>(s.src);
}

QString TTTSFilter::TranslatePauseTags(const QString &text, const TVoiceEntry *voice)
{
    try {
        if (!voice || !voice->Engine)
            return text;
        QString out = text;
        // Walk the tags from last to first so positions stay valid.
        QList<QPair<qsizetype, qsizetype>> tags;
        for (qsizetype i = out.indexOf(QLatin1String("{{Pause="), 0, Qt::CaseInsensitive); i >= 0;
             i = out.indexOf(QLatin1String("{{Pause="), i + 1, Qt::CaseInsensitive)) {
            const qsizetype close = out.indexOf(QLatin1String("}}"), i);
            if (close < 0)
                break;
            tags.append({i, close + 2});
        }
        for (qsizetype k = tags.size() - 1; k >= 0; --k) {
            const auto [start, end] = tags[k];
            const QString piece = out.mid(start, end - start);
            const qsizetype eq = piece.indexOf(u'=');
            const QString value = piece.mid(eq + 1, piece.size() - eq - 3).trimmed();
            if (value.isEmpty())
                continue;
            const double seconds = UtilsClass::MyStrToFloat(value);
            out.replace(start, end - start, voice->Engine->MakePauseTag(seconds));
        }
        return out;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("TranslatePauseTags Exception: ") + QString::fromUtf8(e.what()));
        return text;
    }
}

// ---- the steps ----------------------------------------------------------------------

namespace {

// Splits an options prefix off an expression; sets the modifiers.
QString parseOptions(const QString &expression, TMyRegExpr &re)
{
    const QString trimmed = expression.trimmed();
    if (!trimmed.startsWith(QLatin1String("{{Options="), Qt::CaseInsensitive))
        return trimmed;
    const qsizetype close = trimmed.indexOf(QLatin1String("}}"));
    if (close < 0)
        throw EQuillonException(QStringLiteral("Invalid Regular Expression Options: ") + expression);
    const QString list = trimmed.mid(10, close - 10).toUpper();
    for (const QString &raw : list.split(u',')) {
        const QString item = raw.trimmed();
        if (item.size() < 2 || (item[0] != u'+' && item[0] != u'-'))
            throw EQuillonException(QStringLiteral("Invalid Regular Expression Options: ") + expression);
        const QChar which = item[1];
        if (which != u'G' && which != u'I' && which != u'M' && which != u'S')
            throw EQuillonException(QStringLiteral("Invalid Regular Expression Options: ") + expression);
        re.SetModifier(static_cast<char>(which.unicode()), item[0] == u'+');
    }
    return trimmed.mid(close + 2).trimmed();
}

struct StepLog {
    const char *name;
    explicit StepLog(const char *n) : name(n) { UtilsClass::LogMessage(QByteArray("Entered ") + n); }
    ~StepLog() { UtilsClass::LogMessage(QByteArray("Exit ") + name); }
};

// Runs a step; its errors are logged under its name and raised again.
template <typename F> void step(const char *name, F &&f)
{
    StepLog log(name);
    try {
        f();
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QLatin1String(name) + QStringLiteral(" Exception: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

} // namespace

void TTTSFilter::collectRE(Run &run, const QString &expression, const QString &replacement)
{
    try {
        TMyRegExpr re(m_eightBit ? -1 : -2);
        const QString expr = parseOptions(expression, re);
        re.SetExpression(expr);
        const bool substitute = !replacement.trimmed().isEmpty();
        for (bool ok = re.Exec(run.text); ok; ok = re.ExecNext())
            run.edits.push_back({re.MatchPos(0) - 1, re.MatchLen(0), substitute ? re.Substitute(replacement) : replacement});
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("ProcessRE Exception: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

void TTTSFilter::applyUserTranslations(Run &run, std::vector<TUserRERecord> &rules)
{
    // Regions already replaced by a longer entry: later entries skip them.
    std::map<qsizetype, qsizetype> taken; // start -> end (0-based, exclusive)
    auto takenAt = [&](qsizetype t) -> qsizetype { // end of the region holding t, or -1
        auto it = taken.upper_bound(t);
        if (it == taken.begin())
            return -1;
        --it;
        return t < it->second ? it->second : -1;
    };
    auto overlapsTaken = [&](qsizetype a, qsizetype b) {
        auto it = taken.lower_bound(a);
        return it != taken.end() && it->first < b;
    };
    const QString &text = run.text;
    // Every plain entry's occurrences come from one pass over the text; each entry then takes
    // them in the table's order (longest first) exactly as a scan of its own would.
    struct Plain {
        qsizetype length;
        bool leftWild, rightWild;
        QString replacement;
    };
    std::vector<Plain> plain;
    KeywordMatcher matcher;
    for (int i = 0; i < m_userTable.Count(); ++i) {
        const TLookupRecord &r = m_userTable.Item(i);
        QString replacement = r.Pronunciation;
        replacement.replace(QLatin1String("<s>"), QStringLiteral(" "), Qt::CaseInsensitive);
        const QString key = r.Key.trimmed();
        if (key.startsWith(QLatin1String("{{re="), Qt::CaseInsensitive) ||
            key.startsWith(QLatin1String("{{mask="), Qt::CaseInsensitive)) {
            QString expr = key.startsWith(QLatin1String("{{mask="), Qt::CaseInsensitive) ? ConvertMask(key) : key;
            expr = expr.mid(5);
            if (expr.endsWith(QLatin1String("}}")))
                expr.chop(2);
            if (!expr.contains(QLatin1String("{{Options="), Qt::CaseInsensitive))
                expr.prepend(r.MatchCase ? QStringLiteral("{{Options=-I}}") : QStringLiteral("{{Options=+I}}"));
            rules.push_back({expr, replacement});
            continue;
        }
        QString search = r.Key;
        const bool leftWild = search.startsWith(u'&') && !search.startsWith(QLatin1String("&&"));
        const bool rightWild = search.endsWith(u'&') && !search.endsWith(QLatin1String("&&"));
        if (leftWild)
            search.remove(0, 1);
        if (rightWild && !search.isEmpty())
            search.chop(1);
        if (search.isEmpty())
            continue;
        matcher.Add(search, r.MatchCase);
        plain.push_back({search.size(), leftWild, rightWild, replacement});
    }
    if (plain.empty()) {
        run.apply(true, false);
        return;
    }
    const std::vector<std::vector<qsizetype>> found = matcher.FindAll(text);
    for (size_t k = 0; k < plain.size(); ++k) {
        const Plain &e = plain[k];
        const qsizetype len = e.length;
        qsizetype from = 0; // where a scan of this entry alone would look next
        for (const qsizetype t : found[k]) {
            if (t < from)
                continue;
            if (const Run::Range *p = run.protectedAt(t + 1)) {
                from = p->end; // 1-based end = 0-based position after it
                continue;
            }
            const qsizetype takenEnd = takenAt(t);
            if (takenEnd >= 0) {
                from = takenEnd;
                continue;
            }
            from = t + len;
            const bool afterIsWord = t + len < text.size() && text[t + len].isLetterOrNumber();
            const bool beforeIsWord = t > 0 && text[t - 1].isLetterOrNumber();
            if ((!e.rightWild && afterIsWord) || (!e.leftWild && beforeIsWord) || overlapsTaken(t, t + len))
                continue;
            taken.emplace(t, t + len);
            run.edits.push_back({t, len, e.replacement});
        }
    }
    run.apply(true, false);
}

void TTTSFilter::normalizeCharacters(Run &run, const FilterSettings &s)
{
    QString &text = run.text;
    const qsizetype n = text.size();
    const QByteArray bytes = os::projectTo8Bit(text, '\0');
    auto code = [&](qsizetype i) -> int {
        const ushort u = text[i].unicode();
        if (u < 128)
            return u;
        const int b = static_cast<unsigned char>(bytes[i]);
        return b == 0 ? 0x10000 : b; // no 8-bit form: never kept
    };
    const bool fold = m_engine->Vendor == QLatin1String("AT&T Labs") &&
                      (!s.attExtendedAscii || m_engine->Version == QLatin1String("1.1") ||
                       m_engine->Version == QLatin1String("1.2") || m_engine->Version == QLatin1String("1.3"));
    const bool filter = s.filterExtended;

    // First pass: characters and runs of capitals.
    qsizetype runStart = -1;
    int count = 0;
    for (qsizetype k = 0; k < n; ++k) {
        if (fold && text[k].unicode() > 127)
            text[k] = FoldAccent(code(k));
        if (filter) {
            const ushort u = text[k].unicode();
            if (u == 8217 || u == 146)
                text[k] = u'\'';
            else if (u > 127 && !keptExtended(code(k)))
                text[k] = u' ';
        }
        const QChar c = text[k];
        if (c.isUpper()) {
            if (const Run::Range *r = run.protectedAt(k + 1, true)) {
                k = r->end - 1; // continue after the tag
                continue;
            }
            if (runStart < 0) {
                runStart = k;
                count = 1;
            } else {
                ++count;
            }
        } else if (c.isLower() && runStart >= 0) {
            if (count > s.maxCaps)
                for (qsizetype j = runStart; j < k; ++j)
                    text[j] = text[j].toLower();
            runStart = -1;
        }
    }
    if (runStart >= 0 && count > s.maxCaps)
        for (qsizetype j = runStart; j < n - 1; ++j)
            text[j] = text[j].toLower();

    // Second pass: punctuation runs, symbols and words.
    qsizetype punctStart = -1;
    auto closePunct = [&](qsizetype end) {
        if (end - punctStart > 1) {
            const QString part = text.mid(punctStart, end - punctStart).trimmed();
            if (part.size() == 1 && isSentencePunctuation(part[0])) {
                text[punctStart] = part[0];
            } else if (part.size() > 1) {
                text[punctStart] = u',';
            } else {
                punctStart = -1;
                return;
            }
            for (qsizetype j = punctStart + 1; j < end; ++j)
                text[j] = u' ';
        }
        punctStart = -1;
    };
    auto symbolToSpace = [&](qsizetype i) {
        if (s.filterSymbols && isSymbol(text[i]) && !run.protectedAt(i + 1))
            text[i] = u' ';
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (isWhitespace(c)) {
            ++i;
            continue;
        }
        if (punctStart >= 0) {
            if (isSentencePunctuation(c)) {
                ++i;
                continue;
            }
            closePunct(i);
        }
        if (c == u'.') {
            punctStart = i;
            ++i;
            continue;
        }
        if (!isWordChar(c)) {
            symbolToSpace(i);
            ++i;
            continue;
        }
        // A word: scan it, then its terminating character.
        const qsizetype start = i;
        bool upper = true;
        qsizetype j = i;
        while (j < n && isWordChar(text[j])) {
            if (text[j].unicode() >= 'a' && text[j].unicode() <= 'z')
                upper = false;
            ++j;
        }
        if (j < n)
            symbolToSpace(j);
        const QString word = text.mid(start, j - start);
        const QString translated = TranslateWord(word, upper);
        if (translated != word)
            run.edits.push_back({start, word.size(), translated});
        i = j + 1;
        // A changed word is followed by its terminating character, which is
        // examined; an unchanged one is not.
        if (translated != word && j < n)
            i = j;
    }
    // Changed words are put in place together; protected ranges do not apply.
    run.apply(false, false);
}

void TTTSFilter::runSteps(Run &run, const QString &original)
{
    Q_UNUSED(original);
    const TEngineEntry &engine = *m_engine;
    const bool sapi5 = engine.Interface == QLatin1String("Sapi5");
    const bool sapi4 = engine.Interface == QLatin1String("Sapi4");
    const FilterSettings s = readSettings(engine.Language);
    QString &text = run.text;

    // 2. literal voice blocks
    for (qsizetype from = 0;;) {
        const qsizetype a = text.indexOf(QLatin1String("<voice>"), from, Qt::CaseInsensitive);
        if (a < 0)
            break;
        const qsizetype b = text.indexOf(QLatin1String("</voice>"), a, Qt::CaseInsensitive);
        if (b < 0)
            break;
        run.edits.push_back({a, b + 8 - a, QString()});
        from = b + 8;
    }
    run.apply(false, false);

    // 3. SAPI 4: its control character and, optionally, angle brackets.
    if (sapi4) {
        for (QChar &c : text) {
            if (c == u'\\' || (s.filterSymbols && (c == u'<' || c == u'>')))
                c = u' ';
        }
    }

    // 4. SAPI 5: its own markup passes untouched.
    if (sapi5) {
        static const char *const names[] = {"bookmark", "context", "emph",    "lang",  "partofsp", "pitch", "pron",
                                            "rate",     "sapi",    "silence", "spell", "voice",    "volume"};
        for (const char *name : names) {
            const QString open = QLatin1Char('<') + QLatin1String(name);
            const QString close = QStringLiteral("</") + QLatin1String(name) + QLatin1Char('>');
            for (qsizetype from = 0;;) {
                const qsizetype b = text.indexOf(open, from, Qt::CaseInsensitive);
                if (b < 0)
                    break;
                const qsizetype a = text.indexOf(u'>', b);
                if (a < 0)
                    break;
                run.prot.push_back({b + 1, a + 1, true});
                const qsizetype d = text.indexOf(close, a, Qt::CaseInsensitive);
                if (d >= 0)
                    run.prot.push_back({d + 1, d + close.size(), true});
                from = a;
            }
        }
        run.sortRanges();
    }

    // 5.–8. the user's entries and rules
    UtilsClass::LogMessageW(QStringLiteral("UserTranslationRecords Count: ") + QString::number(m_userTable.Count()));
    std::vector<TUserRERecord> rules;
    step("ApplyUserTranslations", [&] { applyUserTranslations(run, rules); });
    const QString ruleFile = UtilsClass::ProgramFolder() + QStringLiteral("UserRegularExpressions.chl");
    QFile rf(ruleFile);
    if (rf.open(QIODevice::ReadOnly)) {
        for (const QString &line : os::decode8Bit(rf.readAll()).split(u'\n')) {
            QString l = line;
            if (l.endsWith(u'\r'))
                l.chop(1);
            if (l.trimmed().isEmpty() || l.startsWith(u'#'))
                continue;
            rules.push_back({l, QString()});
        }
        rf.close();
    }
    for (const TUserRERecord &r : rules) {
        collectRE(run, r.Expression, r.Replacement);
        run.apply(true, true);
    }

    const int reMode = m_eightBit ? -1 : -2;
    auto forEachMatch = [&](TMyRegExpr &re, auto &&onMatch) {
        for (bool ok = re.Exec(text); ok; ok = re.ExecNext())
            onMatch(re);
    };

    // 9. words broken at line ends
    step("GetHyphenations", [&] {
        TMyRegExpr re(reMode);
        re.SetModifier('S', false);
        re.SetModifier('M', true);
        re.SetExpression(QStringLiteral("[a-z,A-Z]\\w{1,}\\-\\x0d?\\x0a\\S{1,}"));
        forEachMatch(re, [&](TMyRegExpr &m) {
            QString word = m.Match(0);
            const qsizetype dash = word.indexOf(u'-');
            qsizetype lineEnd = dash + 1;
            if (lineEnd < word.size() && word[lineEnd] == u'\r')
                ++lineEnd;
            if (lineEnd < word.size() && word[lineEnd] == u'\n')
                ++lineEnd;
            word.remove(dash, lineEnd - dash);
            run.edits.push_back({m.MatchPos(0) - 1, m.MatchLen(0), word});
        });
    });
    run.apply(false, false);

    // 10. MixedCaseWords
    {
        StepLog log("GetMixedCaseWords");
        try {
            TMyRegExpr re(reMode);
            re.SetExpression(QStringLiteral("[A-Z][a-z]{1,}([A-Z][a-z]{1,}){1,}"));
            forEachMatch(re, [&](TMyRegExpr &m) {
                const QString w = m.Match(0);
                QString out;
                for (qsizetype i = 0; i < w.size(); ++i) {
                    if (i > 0 && w[i].isUpper())
                        out += u' ';
                    out += w[i];
                }
                run.edits.push_back({m.MatchPos(0) - 1, m.MatchLen(0), out});
            });
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("GetMixedCaseWords Exception: ") + QString::fromUtf8(e.what()));
            run.edits.clear();
        }
    }
    run.apply(false, false);

    // 11. pause tags
    step("GetApplicationPauses", [&] {
        TMyRegExpr re(reMode);
        re.SetModifier('I', true);
        re.SetExpression(QStringLiteral("{{Pause=.{1,}?}}"));
        forEachMatch(re, [&](TMyRegExpr &m) {
            const QString tag = m.Match(0);
            QString pause;
            try {
                const qsizetype close = tag.indexOf(u'}', 8);
                pause = engine.MakePauseTag(tag.mid(8, close - 8));
            } catch (const std::exception &e) {
                UtilsClass::LogMessageW(QStringLiteral("GetApplicationPause Exception: ") + QString::fromUtf8(e.what()));
                pause = QStringLiteral(" ");
            }
            run.edits.push_back({m.MatchPos(0) - 1, m.MatchLen(0), pause});
        });
    });
    run.apply(true, false);

    // 12. web addresses
    step("GetURLs", [&] {
        TMyRegExpr re(reMode);
        re.SetModifier('I', true);
        re.SetExpression(
            QStringLiteral("((FTP|HTTP)://)?([_a-z\\d\\-]+(\\.[_a-z\\d\\-]+)+)((/[_a-z\\d\\-\\\\\\.]+)+)*/?"));
        forEachMatch(re, [&](TMyRegExpr &m) {
            const QString whole = m.Match(0);
            if (whole.size() <= 9 || (whole.count(u'.') < 2 && !whole.contains(u'/')))
                return;
            QString out = m.Match(3);
            if (!m.Match(5).isEmpty())
                out += QStringLiteral(" web link");
            out.replace(QLatin1String("www"), QStringLiteral("w w w"), Qt::CaseInsensitive);
            out.replace(QLatin1String("."), QStringLiteral(" dot "));
            if (whole.endsWith(u'.'))
                out += u'.';
            run.edits.push_back({m.MatchPos(0) - 1, m.MatchLen(0), out});
        });
    });
    run.apply(true, false);

    // 13. Roman numerals
    const bool neo = engine.EngineName == QLatin1String("NeoSpeech");
    QString romanMode = (engine.Language == 1033 || neo) ? QStringLiteral("translate") : QString();
    if (!neo)
        romanMode = UtilsClass::GetResellerString(QStringLiteral("RomanNumerals"), romanMode).toLower();
    step("GetRomanNumerals", [&] {
        if (romanMode.trimmed().isEmpty())
            return;
        TMyRegExpr re(reMode);
        re.SetExpression(QStringLiteral("\\b[MDCLXVI]{3,}\\b"));
        forEachMatch(re, [&](TMyRegExpr &m) {
            const QString numeral = m.Match(0);
            if (!UtilsClass::IsRomanNumeral(numeral))
                return;
            const QString out = romanMode.trimmed() == QLatin1String("spell")
                                    ? SpellOut(numeral)
                                    : QString::number(UtilsClass::RomanToInt(numeral));
            run.edits.push_back({m.MatchPos(0) - 1, m.MatchLen(0), out});
        });
    });
    run.apply(true, false);

    // 14. bookmarks are never spoken
    step("GetBookmarks", [&] {
        TMyRegExpr re(reMode);
        re.SetModifier('G', false);
        re.SetExpression(QStringLiteral("{{[Bb]ookmark.{0,}}}"));
        forEachMatch(re, [&](TMyRegExpr &m) { run.edits.push_back({m.MatchPos(0) - 1, m.MatchLen(0), QString()}); });
    });
    run.apply(true, false);

    // 15.–16. paragraph and sentence pauses
    UtilsClass::LogMessageW(QStringLiteral("End of Sentence Pause: ") + s.sentencePause);
    UtilsClass::LogMessageW(QStringLiteral("End of Paragraph Pause: ") + s.paragraphPause);
    if (UtilsClass::MyStrToFloat(s.paragraphPause) > 0) {
        step("GetEndParagraphs", [&] {
            if (!engine.SupportsPauses) {
                UtilsClass::LogMessage("Engine does not support pause tags");
                return;
            }
            TMyRegExpr re(reMode);
            re.SetModifier('S', false);
            re.SetModifier('M', true);
            re.SetExpression(s.endParagraph);
            const QString pause = engine.MakePauseTag(s.paragraphPause);
            forEachMatch(re, [&](TMyRegExpr &m) { run.edits.push_back({m.MatchPos(0) - 1, m.MatchLen(0), pause}); });
        });
        run.apply(true, false);
    }
    if (UtilsClass::MyStrToFloat(s.sentencePause) > 0) {
        step("GetEndSentences", [&] {
            if (!engine.SupportsPauses) {
                UtilsClass::LogMessage("Engine does not support pause tags");
                return;
            }
            const QString terminators = m_eightBit ? s.sentenceTerminators : s.terminatorsW;
            TMyRegExpr re(reMode);
            re.SetModifier('S', false);
            re.SetModifier('M', true);
            re.SetExpression(m_eightBit ? s.endSentence8 : s.endSentenceW);
            const int lead = s.leadingSpace ? 1 : 0;
            const QString pause = engine.MakePauseTag(s.sentencePause) + u' ';
            forEachMatch(re, [&](TMyRegExpr &m) {
                const QString match = m.Match(0);
                qsizetype at = -1;
                for (QChar t : terminators) {
                    const qsizetype p = match.indexOf(t);
                    if (p >= 0) {
                        at = p + 1 + m.MatchPos(0) + lead; // 1-based
                        break;
                    }
                }
                if (at < 0) {
                    UtilsClass::LogMessageW(QStringLiteral("End of Sentence string <") + match +
                                            QStringLiteral("> does not contain a valid SentenceTerminator <") +
                                            terminators + u'>');
                    return;
                }
                if (at < text.size() - 2)
                    run.edits.push_back({at - 1, 0, pause});
            });
        });
        run.apply(true, false);
    }

    // 17. a hyphen at a line end becomes a comma
    {
        collectRE(run, QStringLiteral("{{Options=+I,+M,-S}}-\\x0d?\\x0a"), QStringLiteral(" "));
        for (const Run::Edit &e : run.edits) {
            const qsizetype d = text.indexOf(u'-', e.pos);
            if (d >= 0 && d < e.pos + e.oldLen)
                text[d] = u',';
        }
        run.edits.clear();
    }

    // 18. SAPI 5: a stray "<" (and ">") outside its markup
    if (sapi5) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            const QChar c = text[i];
            if ((c == u'<' || (s.filterSymbols && c == u'>')) && !run.protectedAt(i + 1))
                text[i] = u' ';
        }
    }

    // 19. Chinese commas for ScanSoft
    if (engine.EngineName == QLatin1String("ScanSoft") && engine.LanguageName == QLatin1String("Chinese"))
        text.replace(QChar(0xFF0C), u',');

    // 20. 8-bit engines get cleaned characters
    if (m_eightBit) {
        UtilsClass::LogMessageW(QStringLiteral("Language ID: ") + QString::number(engine.Language));
        normalizeCharacters(run, s);
    }
}

QString TTTSFilter::ApplyFilter(const TEngineEntry *engine, const QString &text)
{
    if (m_running)
        throw EQuillonException(QStringLiteral("ApplyFilter is already running"));
    if (!engine)
        throw EQuillonException(QStringLiteral("ApplyFilter needs an engine"));
    m_running = true;
    struct Guard {
        bool &flag;
        ~Guard() { flag = false; }
    } guard{m_running};

    m_engine = engine;
    const int unicodeTest = TPreferences::Instance() ? TPreferences::Instance()->Switches.UnicodeTestOption
                                                     : UtilsClass::GetResellerInt(QStringLiteral("UnicodeTestOption"), 0);
    m_eightBit = (unicodeTest == 0 && UtilsClass::IsWesternLanguage(engine->Language)) || UtilsClass::IsLatin1(text);
    const bool verbose = TPreferences::Instance() && TPreferences::Instance()->Switches.DebugVerbose;
    if (verbose)
        UtilsClass::LogMessageW(QStringLiteral("Before Filtering:\n") + text);

    Run run(text + u' ');
    m_sourceLength = int(std::min<qsizetype>(text.size(), INT_MAX));
    runSteps(run, text);
    m_segments = std::move(run.segs);
    m_lastSegment = 0;
    m_recordSourceLength = std::move(run.recordSourceLength);
    if (verbose)
        UtilsClass::LogMessageW(QStringLiteral("After Filtering:\n") + run.text);
    return run.text;
}
