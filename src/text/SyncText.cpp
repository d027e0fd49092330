#include "text/SyncText.h"

#include "platform/audio/AudioDuration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>

namespace synctext {

namespace {

struct Info {
    const char *name, *extension, *label;
};
const Info kKinds[KindCount] = {
    {"none", "", QT_TRANSLATE_NOOP("synctext", "None")},
    {"srt", ".srt", QT_TRANSLATE_NOOP("synctext", "SubRip (.srt)")},
    {"vtt", ".vtt", QT_TRANSLATE_NOOP("synctext", "WebVTT (.vtt)")},
    {"lrc", ".lrc", QT_TRANSLATE_NOOP("synctext", "Enhanced LRC (.lrc)")},
};
const Info &info(int kind) { return kKinds[kind >= 0 && kind < KindCount ? kind : None]; }

bool closesSentence(QChar c) { return QStringView(u"\"'\u201D\u2019\u00BB)]").contains(c); }

// Where the sentences of `text` start, in order, the first at 0.
QList<int> sentenceStarts(const QString &text)
{
    QList<int> starts{0};
    const int n = static_cast<int>(text.size());
    auto startAfter = [&](int j) {
        while (j < n && text[j].isSpace())
            ++j;
        if (j < n && j > starts.last())
            starts << j;
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (QStringView(u".!?\u2026").contains(c)) {
            int j = i + 1;
            while (j < n && closesSentence(text[j]))
                ++j;
            if (j == n || text[j].isSpace())
                startAfter(j);
        } else if (c == u'\n') {
            int j = i + 1;
            while (j < n && (text[j] == u' ' || text[j] == u'\t' || text[j] == u'\r'))
                ++j;
            if (j < n && text[j] == u'\n')
                startAfter(j);
        }
    }
    return starts;
}

QString clock(double seconds, QChar fraction)
{
    const qint64 ms = std::max<qint64>(0, std::llround(seconds * 1000.0));
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(fraction)
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// LRC's "mm:ss.xx" (minutes go past 59).
QString lrcClock(double seconds)
{
    const qint64 cs = std::max<qint64>(0, std::llround(seconds * 100.0));
    return QStringLiteral("%1:%2.%3").arg(cs / 6000, 2, 10, QChar(u'0')).arg(cs / 100 % 60, 2, 10, QChar(u'0')).arg(cs % 100, 2, 10, QChar(u'0'));
}

QString escapeVtt(QChar c)
{
    if (c == u'&')
        return QStringLiteral("&amp;");
    if (c == u'<')
        return QStringLiteral("&lt;");
    if (c == u'>')
        return QStringLiteral("&gt;");
    return QString(c);
}

// The sentence of `cue` on one line, blanks squeezed, with `tag(word)` before each word
// (empty where no tag is wanted).
QString line(const QString &text, const Cue &cue, const std::function<QString(const WordTime &)> &tag,
             const std::function<QString(QChar)> &escape)
{
    QString out;
    bool blank = false;
    qsizetype next = 0;
    for (int i = cue.from; i < cue.to; ++i) {
        const QChar c = text[i];
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        // A word that starts at a blank is tagged at the next character.
        QString tags;
        while (next < cue.words.size() && cue.words[next].position <= i)
            tags = tag(cue.words[next++]);
        out += tags + escape(c);
    }
    return out;
}

// A word is what stands between blanks. Engines leave out some words (eSpeak NG joins "of
// the"): each word of the sentence that has none gets a time between those of its
// neighbours, by its place in the characters.
void fillWords(const QString &text, Cue &cue)
{
    QList<WordTime> all;
    QList<bool> known;
    qsizetype k = 0;
    int i = cue.from;
    while (i < cue.to) {
        while (i < cue.to && text[i].isSpace())
            ++i;
        if (i >= cue.to)
            break;
        const int start = i;
        while (i < cue.to && !text[i].isSpace())
            ++i;
        // The first event up to the word's end is its time (an engine may tell a word in parts).
        bool heard = false;
        for (; k < cue.words.size() && cue.words[k].position < i; ++k) {
            if (heard)
                continue;
            heard = true;
            all << cue.words[k];
            known << true;
        }
        if (!heard) {
            all << WordTime{start, i - start, 0};
            known << false;
        }
    }
    for (qsizetype j = 0; j < all.size(); ++j) {
        if (known[j])
            continue;
        qsizetype before = j - 1, after = j + 1;
        while (before >= 0 && !known[before])
            --before;
        while (after < all.size() && !known[after])
            ++after;
        const double t0 = before >= 0 ? all[before].seconds : cue.start, t1 = after < all.size() ? all[after].seconds : cue.end;
        const int p0 = before >= 0 ? all[before].position : cue.from, p1 = after < all.size() ? all[after].position : cue.to;
        all[j].seconds = p1 > p0 ? t0 + (t1 - t0) * (all[j].position - p0) / double(p1 - p0) : t0;
    }
    cue.words = all;
}

} // namespace

int FromName(const QString &name)
{
    for (int k = 0; k < KindCount; ++k)
        if (name.compare(QLatin1String(kKinds[k].name), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

QString Extension(int kind) { return QLatin1String(info(kind).extension); }

QString Label(int kind) { return QCoreApplication::translate("synctext", info(kind).label); }

QStringList Labels()
{
    QStringList out;
    for (int k = 0; k < KindCount; ++k)
        out << Label(k);
    return out;
}

QString PathBeside(const QString &audioFile, int kind)
{
    const QFileInfo f(audioFile);
    return f.dir().filePath(f.completeBaseName() + Extension(kind));
}

QList<Cue> Cues(const QString &text, QList<WordTime> words, double totalSeconds)
{
    words.erase(std::remove_if(words.begin(), words.end(),
                               [&](const WordTime &w) { return w.position < 0 || w.position >= text.size(); }),
                words.end());
    std::stable_sort(words.begin(), words.end(), [](const WordTime &a, const WordTime &b) { return a.position < b.position; });
    // The same word told twice is one word; times never go back.
    QList<WordTime> heard;
    for (const WordTime &w : std::as_const(words)) {
        if (!heard.isEmpty() && heard.last().position == w.position)
            continue;
        WordTime t = w;
        if (!heard.isEmpty())
            t.seconds = std::max(t.seconds, heard.last().seconds);
        heard << t;
    }
    const QList<int> starts = sentenceStarts(text);
    QList<Cue> cues;
    int sentence = -1;
    for (const WordTime &w : std::as_const(heard)) {
        const int s = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), w.position) - starts.begin()) - 1;
        if (s != sentence) {
            sentence = s;
            Cue c;
            c.start = w.seconds;
            c.from = starts[s];
            c.to = s + 1 < starts.size() ? starts[s + 1] : static_cast<int>(text.size());
            cues << c;
        }
        cues.last().words << w;
    }
    for (qsizetype i = 0; i < cues.size(); ++i) {
        cues[i].end = i + 1 < cues.size() ? cues[i + 1].start : std::max(totalSeconds, cues[i].start);
        fillWords(text, cues[i]);
    }
    return cues;
}

QString Render(int kind, const QString &text, const QList<Cue> &cues, const QString &title)
{
    const auto plain = [](QChar c) { return QString(c); };
    QString out;
    if (kind == WebVtt)
        out = QStringLiteral("WEBVTT\n\n");
    else if (kind == Lrc)
        out = QStringLiteral("[ti:%1]\n[re:Lectavox]\n").arg(QString(title).remove(u'[').remove(u']'));
    int number = 0;
    for (const Cue &c : cues) {
        ++number;
        if (kind == SubRip) {
            out += QStringLiteral("%1\n%2 --> %3\n").arg(number).arg(clock(c.start, u','), clock(c.end, u','));
            out += line(text, c, [](const WordTime &) { return QString(); }, plain) + QStringLiteral("\n\n");
        } else if (kind == WebVtt) {
            // A time stamp inside a cue lies after its start and before its end, and after the one before.
            double last = c.start;
            const auto stamp = [&](const WordTime &w) -> QString {
                if (w.seconds <= last || w.seconds >= c.end)
                    return QString();
                last = w.seconds;
                return u'<' + clock(w.seconds, u'.') + u'>';
            };
            out += QStringLiteral("%1\n%2 --> %3\n").arg(number).arg(clock(c.start, u'.'), clock(c.end, u'.'));
            out += line(text, c, stamp, escapeVtt) + QStringLiteral("\n\n");
        } else if (kind == Lrc) {
            const auto stamp = [](const WordTime &w) -> QString { return u'<' + lrcClock(w.seconds) + u'>'; };
            out += u'[' + lrcClock(c.start) + u']' + line(text, c, stamp, plain) + u'\n';
        }
    }
    return out;
}

void Recorder::BeginText(const QString &title, double seconds)
{
    if (!m_text.isEmpty())
        m_text += QStringLiteral("\n\n");
    m_offset = static_cast<int>(m_text.size());
    m_chapters << Chapter{title, seconds};
}

void Recorder::AppendText(const QString &text) { m_text += text; }

void Recorder::AddWord(int position, int length, double seconds)
{
    if (position >= 0 && seconds >= 0)
        m_words << WordTime{m_offset + position, length, seconds};
}

bool Recorder::Write(const QString &audioFile, int kind, QString *error) const
{
    const qint64 ms = audio::DurationMs(audioFile);
    const double total = ms >= 0 ? ms / 1000.0 : (m_words.isEmpty() ? 0.0 : m_words.last().seconds);
    // The words are heard later by the silence a decoder puts first.
    const double lead = audio::LeadInSeconds(audioFile);
    QList<WordTime> heard = m_words;
    for (WordTime &w : heard)
        w.seconds += lead;
    const QString path = PathBeside(audioFile, kind);
    const QString title = m_chapters.size() == 1 && !m_chapters.first().title.isEmpty() ? m_chapters.first().title
                                                                                       : QFileInfo(audioFile).completeBaseName();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Render(kind, m_text, Cues(m_text, heard, total), title).toUtf8()) < 0 ||
        !f.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

} // namespace synctext
