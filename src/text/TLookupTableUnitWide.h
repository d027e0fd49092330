#pragma once
// The user's pronunciation table: words (or expressions and masks) and what
// to say instead, kept in "UserTranslations.chl".

#include "platform/os/Exception.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

LECTAVOX_DECLARE_EXCEPTION(ELookupTblException, Exception)

struct TLookupRecord {
    QString Key;
    int Id = 0;
    QString Pronunciation;
    bool MatchCase = false;
};

class TLookupTable {
public:
    int Count() const { return static_cast<int>(m_records.size()); }
    const TLookupRecord &Item(int i) const { return *m_records.at(i); }

    void AddRecord(const QString &key, const QString &pronunciation, int id, bool matchCase);
    void Add(const QString &key, const QString &pronunciation, bool matchCase) { AddRecord(key, pronunciation, 0, matchCase); }
    // "id~key~pronunciation~T|F".
    void AddLine(const QString &line, QChar separator = u'~');
    bool Exists(const QString &key) const { return m_keys.contains(key); }
    void Remove(const QString &key);
    QString Lookup(const QString &word) const;
    void Clear();

    void LoadFromFile(const QString &path);
    // Writes the table to its file; the reason when it could not, else empty.
    QString SaveToFile() const;
    const QString &FileName() const { return m_fileName; }
    void SortByKeyLength();
    // Permissions of the table's file (QFile::Permissions), 0 when unknown.
    int FileAttributes() const;

private:
    void readWide(const QString &text);
    void read8Bit(const QByteArray &bytes);

    std::vector<std::unique_ptr<TLookupRecord>> m_records;
    QHash<QString, int> m_keys; // exact key -> how many (0 or 1)
    QString m_fileName;
};
