#pragma once
// The user lexicon of the speech runtime: words with pronunciations in the runtime's phone
// symbols, kept in a file of our own in the data folder (written atomically), and applied to
// what every voice of the word's language speaks.

#include "platform/sapi5/SapiXml.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

namespace sapi5 {

struct LexiconPronunciation {
    int languageId = 0;
    int partOfSpeech = 0;
    QString symbolic; // "h eh 1 l ow"
    bool operator==(const LexiconPronunciation &) const = default;
};

struct LexiconWord {
    QString word; // lower case
    QList<LexiconPronunciation> pronunciations;
};

class UserLexicon {
public:
    // The lexicon of this user, read from the data folder on first use.
    static UserLexicon &Instance();
    // A lexicon kept in `path` (tests; Instance uses the data folder's "UserLexicon.json").
    explicit UserLexicon(const QString &path);

    // Reads the file again. A file that cannot be read is moved aside and the lexicon starts
    // empty; LoadProblem then tells where it went (empty when all was read).
    void Reload();
    QString LoadProblem() const;

    // Changes with every change of the lexicon.
    quint32 GenerationId() const;
    QList<LexiconWord> Words() const;
    QList<LexiconPronunciation> Pronunciations(const QString &word) const;
    // Raises (std::invalid_argument) for a word that is blank or holds "<", ">" or a line
    // break, or a blank pronunciation; adding an existing pronunciation changes nothing.
    // Both save the lexicon; a save that fails raises (std::runtime_error) and keeps the
    // lexicon as it was.
    void AddPronunciation(const QString &word, int languageId, const QString &symbolic, int partOfSpeech);
    // False when the word has no such pronunciation.
    bool RemovePronunciation(const QString &word, int languageId, const QString &symbolic, int partOfSpeech);

    // The engine phonemes for a word spoken in `languageId` (its primary language counts), or
    // empty when the lexicon has none.
    QString EnginePhonemes(const QString &word, int languageId) const;
    bool IsEmpty() const;

private:
    void save(const QList<LexiconWord> &words, quint32 generation);
    void reindex();
    const LexiconWord *find(const QString &key) const;

    const QString m_path;
    mutable QMutex m_mutex;
    QList<LexiconWord> m_words;
    QHash<QString, qsizetype> m_index; // word -> its place in m_words: a lookup per spoken word
    quint32 m_generation = 0;
    QString m_problem;
};

// Replaces whole words of the text runs that the lexicon knows for the run's language by
// their phonemes; the phonemes keep the word's place in the markup, so word events point at
// the word. `languageOf` gives the language of an engine voice identifier (empty: the voice
// spoken with).
void ApplyLexicon(ParsedSpeech &speech, const UserLexicon &lexicon, const std::function<int(const QString &voice)> &languageOf);

} // namespace sapi5
