#include "documents/RtfReader.h"

#include "platform/os/OsServices.h"
#include "platform/os/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QVector>

#include <cctype>

namespace {

// Groups whose content is no text of the document.
bool skippedDestination(QByteArrayView word)
{
    static const QByteArrayView names[] = {
        "fonttbl", "colortbl", "stylesheet", "info",   "pict",    "object",  "fldinst", "themedata", "colorschememapping",
        "datastore", "latentstyles", "xmlnstbl", "rsidtbl", "generator", "listtable", "listoverridetable", "pgdsctbl",
        "revtbl", "filetbl", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
        "footnote", "bkmkstart", "bkmkend", "listtext", "pntext", "pntxta", "pntxtb", "mmathPr", "userprops", "nonshppict"};
    for (QByteArrayView n : names)
        if (word == n)
            return true;
    return false;
}

// Characters that control words stand for.
QString wordText(QByteArrayView word)
{
    static const QHash<QByteArray, QString> table = {
        {"par", QStringLiteral("\n")},       {"line", QStringLiteral("\n")},       {"sect", QStringLiteral("\n")},
        {"page", QStringLiteral("\n")},      {"tab", QStringLiteral("\t")},        {"cell", QStringLiteral("\t")},
        {"row", QStringLiteral("\n")},       {"emdash", QStringLiteral("\u2014")}, {"endash", QStringLiteral("\u2013")},
        {"lquote", QStringLiteral("\u2018")}, {"rquote", QStringLiteral("\u2019")}, {"ldblquote", QStringLiteral("\u201c")},
        {"rdblquote", QStringLiteral("\u201d")}, {"bullet", QStringLiteral("\u2022")}, {"emspace", QStringLiteral(" ")},
        {"enspace", QStringLiteral(" ")},    {"qmspace", QStringLiteral(" ")}};
    return table.value(word.toByteArray());
}

struct Group {
    bool skip = false;
    int uc = 1; // characters standing in for each \uN
};

class Reader {
public:
    explicit Reader(const QByteArray &rtf) : m_in(rtf) {}
    QString run();

private:
    void controlWord(QByteArrayView word, bool hasParam, long long param);
    void appendByte(char b);
    void flushBytes();
    void appendText(const QString &t);

    const QByteArray &m_in;
    QVector<Group> m_stack;
    Group m_g;
    QString m_out;
    QByteArray m_bytes;          // 8-bit characters waiting for their code page
    QStringDecoder m_decoder; // the code page of \ansicpg; invalid: Windows-1252
    int m_pendingSkip = 0;       // stand-in characters still to drop after a \uN
    bool m_destinationNext = false; // a \* was met: the group is skipped unless known
    qsizetype m_pos = 0;
};

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // One decoder for the document's code page, made when the page is named (not per run).
    m_out += m_decoder.isValid() ? m_decoder.decode(m_bytes) : os::fromWindows1252(m_bytes);
    m_bytes.clear();
}

void Reader::appendText(const QString &t)
{
    flushBytes();
    m_out += t;
}

void Reader::appendByte(char b)
{
    if (m_g.skip)
        return;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    m_bytes += b;
}

void Reader::controlWord(QByteArrayView word, bool hasParam, long long param)
{
    if (m_destinationNext) {
        m_destinationNext = false;
        m_g.skip = true; // \*\word: an optional destination we do not read
        return;
    }
    if (word == "ansicpg" && hasParam && param > 0 && param < 100000) {
        flushBytes();
        const QByteArray name = QByteArrayLiteral("windows-") + QByteArray::number(param);
        m_decoder = param == 1252 ? QStringDecoder() : QStringDecoder(name.constData()); // else Windows-1252
        return;
    }
    if (word == "uc" && hasParam) {
        m_g.uc = int(qBound(0LL, param, 10LL));
        return;
    }
    if (word == "u" && hasParam) {
        // A signed 16-bit number; anything outside it (or NUL) names no character and is dropped.
        const bool inRange = param >= -32768 && param <= 65535 && param != 0;
        if (!m_g.skip && inRange) {
            const char16_t c = char16_t(param < 0 ? param + 65536 : param);
            appendText(QString(QChar(c)));
        }
        m_pendingSkip = m_g.uc;
        return;
    }
    if (word == "bin" && hasParam) {
        m_pos += qBound(0LL, param, (long long)(m_in.size() - m_pos)); // binary data, never text
        return;
    }
    if (skippedDestination(word)) {
        m_g.skip = true;
        return;
    }
    if (m_g.skip)
        return;
    const QString t = wordText(word);
    if (!t.isEmpty()) {
        m_pendingSkip = 0;
        appendText(t);
    }
}

QString Reader::run()
{
    const qsizetype n = m_in.size();
    while (m_pos < n) {
        const char c = m_in[m_pos++];
        if (c == '{') {
            if (m_stack.size() >= TRTFDocParser::kMaxDepth)
                throw ERtfError(QCoreApplication::translate(
                                    "TDocParser", "The RTF document is nested too deeply (more than %1 groups)")
                                    .arg(TRTFDocParser::kMaxDepth));
            m_stack.push_back(m_g);
            m_pendingSkip = 0;
            continue;
        }
        if (c == '}') {
            if (!m_stack.isEmpty()) {
                m_g = m_stack.takeLast();
            }
            m_pendingSkip = 0;
            m_destinationNext = false;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue; // line ends in RTF source are not text
        if (c != '\\') {
            appendByte(c);
            continue;
        }
        if (m_pos >= n)
            break;
        const char d = m_in[m_pos];
        if (std::isalpha(static_cast<unsigned char>(d))) {
            const qsizetype start = m_pos;
            while (m_pos < n && std::isalpha(static_cast<unsigned char>(m_in[m_pos])) && m_pos - start < 32)
                ++m_pos;
            const QByteArrayView word(m_in.constData() + start, m_pos - start);
            bool hasParam = false;
            long long param = 0;
            bool negative = false;
            if (m_pos < n && m_in[m_pos] == '-') {
                negative = true;
                ++m_pos;
            }
            int digits = 0;
            while (m_pos < n && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
                if (digits++ < 10)
                    param = param * 10 + (m_in[m_pos] - '0');
                hasParam = true;
                ++m_pos;
            }
            if (negative)
                param = -param;
            if (m_pos < n && m_in[m_pos] == ' ')
                ++m_pos; // the delimiter belongs to the word
            controlWord(word, hasParam, param);
            continue;
        }
        ++m_pos;
        switch (d) {
        case '\'': {
            if (m_pos + 2 > n) { // cut off at the end of the file
                m_pos = n;
                break;
            }
            bool ok = false;
            const int v = QByteArray(m_in.constData() + m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (ok)
                appendByte(char(v));
            break;
        }
        case '*':
            m_destinationNext = true;
            break;
        case '~':
            if (!m_g.skip)
                appendText(QStringLiteral("\u00a0"));
            break;
        case '_':
            if (!m_g.skip)
                appendText(QStringLiteral("-"));
            break;
        case '-': // an optional hyphen is no character
            break;
        case '\n':
        case '\r':
            if (!m_g.skip)
                appendText(QStringLiteral("\n"));
            break;
        default: // \\, \{, \} and other symbols stand for themselves
            appendByte(d);
            break;
        }
    }
    flushBytes();
    return m_out;
}

} // namespace

QString TRTFDocParser::RtfText(const QByteArray &rtf)
{
    if (!rtf.startsWith("{\\rtf"))
        throw ERtfError(QCoreApplication::translate("TDocParser", "The file is no RTF document"));
    Reader reader(rtf);
    return reader.run();
}

QString TRTFDocParser::text() { return RtfText(readFile()); }
