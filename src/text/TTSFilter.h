#pragma once
// Turns article text into the text a speech engine receives (pauses,
// bookmarks, the user's pronunciations and rules, web addresses, Roman
// numerals, capitals, sentence and paragraph pauses, character clean-up) and
// maps positions in that text back to the article.

#include "text/TLookupTableUnitWide.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TEngineEntry;
class TVoiceEntry;
struct FilterSettings;

struct TOffsetRecord {
    int StartPos = 0;  // output position where the inserted text starts
    int EndPos = 0;
    int Delta = 0;     // length removed minus length inserted
    int NewLength = 0; // length of the inserted text
    bool IsTag = false;
};

struct TTranslationRecord {
    int Position = 0; // 1-based, in the text as the step matched it
    int Length = 0;
    QString Replacement;
};

struct TUserRERecord {
    QString Expression;
    QString Replacement;
};

class TTTSFilter {
public:
    TTTSFilter();
    ~TTTSFilter();
    TTTSFilter(const TTTSFilter &) = delete;
    TTTSFilter &operator=(const TTTSFilter &) = delete;

    QString ApplyFilter(const TEngineEntry *engine, const QString &text);
    // The article position of a 0-based position of the last output. record
    // is set when the position lies in text the filter put in place of the
    // article's (its NewLength is the length to report), else cleared.
    int GetSourcePosition(int pos, TOffsetRecord *record = nullptr) const;
    static QString TranslatePauseTags(const QString &text, const TVoiceEntry *voice);

    TLookupTable &UserTable() { return m_userTable; }
    const QString &UserTableFile() const { return m_userFile; }
    // The change records of the last run, by output position.
    QList<TOffsetRecord> Offsets() const;
    bool EightBitMode() const { return m_eightBit; }
    int StateMode() const { return m_stateMode; }
    void SetStateMode(int mode) { m_stateMode = mode; }

    // Helpers of the steps.
    static QString SpellOut(const QString &text);
    static QChar FoldAccent(int code);
    QString TranslateWord(const QString &word, bool upperCase) const;
    // A "{{mask=…}}" key as a "{{re=…}}" key.
    static QString ConvertMask(const QString &key);

private:
    struct Run;
    void runSteps(Run &run, const QString &text);
    void collectRE(Run &run, const QString &expression, const QString &replacement);
    void applyUserTranslations(Run &run, std::vector<TUserRERecord> &rules);
    void normalizeCharacters(Run &run, const FilterSettings &s);
    int sourcePosition(int pos, TOffsetRecord *record) const;
    int m_sourceLength = INT_MAX; // of the last text filtered

    const TEngineEntry *m_engine = nullptr;
    bool m_eightBit = false;
    int m_stateMode = 0;
    TLookupTable m_stateTable;
    TLookupTable m_userTable;
    QString m_userFile;
    bool m_running = false;
    // The map of the last output.
    struct Segment {
        qsizetype out = 0, len = 0, src = 0;
        int rec = -1; // -1 copied text, else the replacement it belongs to
    };
    std::vector<Segment> m_segments;
    mutable size_t m_lastSegment = 0; // word events come in order: look near the last one first
    std::vector<qsizetype> m_recordSourceLength;
};
