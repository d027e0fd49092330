#include "platform/sapi5/UserLexicon.h"

#include "platform/os/OsServices.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace sapi5 {

namespace {

QString normalWord(const QString &word) { return word.trimmed().toLower(); }

int primary(int languageId) { return languageId & 0x3FF; }

// A character of a word; a joiner ("don't", "e-mail") only between two of them.
bool wordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }
bool joiner(QChar c) { return c == u'\'' || c == QChar(0x2019) || c == u'-' || c == u'_'; }

} // namespace

UserLexicon &UserLexicon::Instance()
{
    static UserLexicon lexicon(os::dataFolder() + QStringLiteral("UserLexicon.json"));
    return lexicon;
}

UserLexicon::UserLexicon(const QString &path) : m_path(path) { Reload(); }

void UserLexicon::Reload()
{
    QMutexLocker lock(&m_mutex);
    m_words.clear();
    m_index.clear();
    m_generation = 0;
    m_problem.clear();
    QFile f(m_path);
    if (!f.exists())
        return;
    QJsonParseError parse{};
    const QJsonDocument doc = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &parse) : QJsonDocument();
    f.close();
    const QJsonObject root = doc.object();
    if (parse.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != QLatin1String("Lectavox user lexicon")) {
        // Kept for the user, never emptied in place: the next save starts a new file.
        const QString aside = m_path + QStringLiteral(".unreadable-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        m_problem = QFile::rename(m_path, aside) ? aside : m_path;
        return;
    }
    m_generation = quint32(root.value(QStringLiteral("generation")).toInteger());
    for (const QJsonValue &w : root.value(QStringLiteral("words")).toArray()) {
        LexiconWord word;
        word.word = normalWord(w.toObject().value(QStringLiteral("word")).toString());
        for (const QJsonValue &p : w.toObject().value(QStringLiteral("pronunciations")).toArray()) {
            const QJsonObject o = p.toObject();
            word.pronunciations.append({o.value(QStringLiteral("language")).toInt(), o.value(QStringLiteral("partOfSpeech")).toInt(),
                                        o.value(QStringLiteral("symbolic")).toString()});
        }
        if (!word.word.isEmpty() && !word.pronunciations.isEmpty())
            m_words.append(word);
    }
    reindex();
}

void UserLexicon::reindex()
{
    m_index.clear();
    for (qsizetype i = 0; i < m_words.size(); ++i)
        m_index.insert(m_words[i].word, i);
}

const LexiconWord *UserLexicon::find(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_words[*it];
}

QString UserLexicon::LoadProblem() const
{
    QMutexLocker lock(&m_mutex);
    return m_problem;
}

quint32 UserLexicon::GenerationId() const
{
    QMutexLocker lock(&m_mutex);
    return m_generation;
}

QList<LexiconWord> UserLexicon::Words() const
{
    QMutexLocker lock(&m_mutex);
    return m_words;
}

bool UserLexicon::IsEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_words.isEmpty();
}

QList<LexiconPronunciation> UserLexicon::Pronunciations(const QString &word) const
{
    const QString key = normalWord(word);
    QMutexLocker lock(&m_mutex);
    const LexiconWord *w = find(key);
    return w ? w->pronunciations : QList<LexiconPronunciation>();
}

void UserLexicon::save(const QList<LexiconWord> &words, quint32 generation)
{
    QJsonArray list;
    for (const LexiconWord &w : words) {
        QJsonArray prons;
        for (const LexiconPronunciation &p : w.pronunciations)
            prons.append(QJsonObject{{QStringLiteral("language"), p.languageId},
                                     {QStringLiteral("partOfSpeech"), p.partOfSpeech},
                                     {QStringLiteral("symbolic"), p.symbolic}});
        list.append(QJsonObject{{QStringLiteral("word"), w.word}, {QStringLiteral("pronunciations"), prons}});
    }
    const QJsonObject root{{QStringLiteral("format"), QStringLiteral("Lectavox user lexicon")},
                           {QStringLiteral("generation"), qint64(generation)},
                           {QStringLiteral("words"), list}};
    const QString error = os::writeFileAtomically(m_path, QJsonDocument(root).toJson());
    if (!error.isEmpty())
        throw std::runtime_error(QStringLiteral("The lexicon could not be saved: %1").arg(error).toStdString());
}

void UserLexicon::AddPronunciation(const QString &word, int languageId, const QString &symbolic, int partOfSpeech)
{
    const QString key = normalWord(word);
    if (key.isEmpty() || key.contains(u'<') || key.contains(u'>') || key.contains(u'\n') || key.contains(u'\r'))
        throw std::invalid_argument("A lexicon word must not be blank or hold \"<\", \">\" or a line break");
    const QString sym = symbolic.simplified();
    if (sym.isEmpty())
        throw std::invalid_argument("A pronunciation must not be blank");
    QMutexLocker lock(&m_mutex);
    QList<LexiconWord> words = m_words;
    auto it = std::find_if(words.begin(), words.end(), [&](const LexiconWord &w) { return w.word == key; });
    if (it == words.end()) {
        words.append({key, {}});
        it = words.end() - 1;
    }
    const LexiconPronunciation p{languageId, partOfSpeech, sym};
    if (it->pronunciations.contains(p))
        return;
    it->pronunciations.append(p);
    save(words, m_generation + 1);
    m_words = words;
    reindex();
    ++m_generation;
}

bool UserLexicon::RemovePronunciation(const QString &word, int languageId, const QString &symbolic, int partOfSpeech)
{
    const QString key = normalWord(word);
    QMutexLocker lock(&m_mutex);
    QList<LexiconWord> words = m_words;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].word != key)
            continue;
        if (!words[i].pronunciations.removeOne({languageId, partOfSpeech, symbolic.simplified()}))
            return false;
        if (words[i].pronunciations.isEmpty())
            words.removeAt(i);
        save(words, m_generation + 1);
        m_words = words;
        reindex();
        ++m_generation;
        return true;
    }
    return false;
}

QString UserLexicon::EnginePhonemes(const QString &word, int languageId) const
{
    const QString key = normalWord(word);
    QMutexLocker lock(&m_mutex);
    const LexiconWord *w = find(key);
    if (!w || languageId <= 0)
        return QString();
    // The last pronunciation of the language wins, as a lexicon lookup's last match.
    for (auto p = w->pronunciations.crbegin(); p != w->pronunciations.crend(); ++p)
        if (primary(p->languageId) == primary(languageId))
            return SapiPhonesToEngine(p->symbolic);
    return QString();
}

namespace {

// The part [a, b) of a text run, with its places in the markup.
SpeechItem slice(const SpeechItem &item, qsizetype a, qsizetype b)
{
    SpeechItem s;
    s.kind = SpeechItem::Text;
    s.state = item.state;
    s.text = item.text.mid(a, b - a);
    s.sourceStart = item.SourceIndex(a);
    s.breaks.append({0, s.sourceStart});
    for (const auto &br : item.breaks)
        if (br.first > a && br.first < b)
            s.breaks.append({br.first - a, br.second});
    for (const auto &en : item.entities)
        if (en.first >= a && en.first < b)
            s.entities.append({en.first - a, en.second});
    return s;
}

} // namespace

void ApplyLexicon(ParsedSpeech &speech, const UserLexicon &lexicon, const std::function<int(const QString &voice)> &languageOf)
{
    if (lexicon.IsEmpty())
        return;
    QList<SpeechItem> out;
    out.reserve(speech.items.size());
    for (const SpeechItem &item : std::as_const(speech.items)) {
        if (item.kind != SpeechItem::Text || item.spell || item.text.isEmpty()) {
            out.append(item);
            continue;
        }
        const int language = languageOf(item.state.voice);
        const QString &t = item.text;
        qsizetype done = 0; // the part of the run already taken out
        for (qsizetype i = 0; i < t.size();) {
            if (!wordChar(t[i])) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < t.size() && (wordChar(t[end]) || (joiner(t[end]) && end + 1 < t.size() && wordChar(t[end + 1]))))
                ++end;
            const QString phonemes = lexicon.EnginePhonemes(t.mid(i, end - i), language);
            if (!phonemes.isEmpty()) {
                if (i > done)
                    out.append(slice(item, done, i));
                SpeechItem p;
                p.kind = SpeechItem::Phonemes;
                p.state = item.state;
                p.text = phonemes;
                p.sourceStart = item.SourceIndex(i);
                p.sourceLength = item.SourceEnd(end - 1) - p.sourceStart;
                out.append(p);
                done = end;
            }
            i = end;
        }
        if (done == 0)
            out.append(item);
        else if (done < t.size())
            out.append(slice(item, done, t.size()));
    }
    speech.items = out;
}

} // namespace sapi5
