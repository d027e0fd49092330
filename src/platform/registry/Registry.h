#pragma once
// The registry: hives of keys holding typed values. The current user's hive
// lives in one file in the REGEDIT4 export format under
// $XDG_CONFIG_HOME/QuillonTech/; the local machine's hive lives in memory,
// read-only for the program and filled by the platform layers (voice tokens).
//
// Key paths are relative to the hive's root ("Software\QuillonTech\Lectavox"),
// separated by "\"; key and value names compare ignoring case. "" is a key's
// default value. All access happens on the GUI thread.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace reg {

enum class RootKey { ClassesRoot = 0, CurrentConfig, CurrentUser, DynData, LocalMachine, PerformanceData, Users };

enum class ValueType { String, ExpandString, DWord, Binary, Other };

struct Value {
    ValueType type = ValueType::String;
    QString text;     // String, ExpandString
    quint32 dword = 0; // DWord
    QByteArray bytes; // Binary, Other
    int kind = 0;     // the registry type number of an Other value

    static Value String(const QString &s) { return {ValueType::String, s, 0, {}, 1}; }
    static Value Expand(const QString &s) { return {ValueType::ExpandString, s, 0, {}, 2}; }
    static Value DWord(quint32 d) { return {ValueType::DWord, {}, d, {}, 4}; }
    static Value Binary(const QByteArray &b) { return {ValueType::Binary, {}, 0, b, 3}; }
    bool operator==(const Value &o) const;
    // Text of string values, decimal of DWORD values, empty otherwise.
    QString AsText() const;
};

class Hive {
public:
    // filePath empty: kept in memory only.
    Hive(QString rootName, QString filePath, bool readOnly);

    const QString &RootName() const { return m_rootName; }
    const QString &FilePath() const { return m_filePath; }
    // Writes through the program's accessors fail on a read-only hive.
    bool IsReadOnly() const { return m_readOnly; }

    bool KeyExists(const QString &key);
    bool CreateKey(const QString &key);
    QStringList SubKeyNames(const QString &key);
    QStringList ValueNames(const QString &key);
    bool ValueExists(const QString &key, const QString &name);
    std::optional<Value> ReadValue(const QString &key, const QString &name);
    // Creates the key when needed. False on a read-only hive or when the file
    // cannot be written.
    bool WriteValue(const QString &key, const QString &name, const Value &value);
    bool DeleteValue(const QString &key, const QString &name);
    // For the platform layers that fill a read-only hive.
    void Populate(const QString &key, const QString &name, const Value &value);

    // Groups many writes into one rewrite of the file.
    class Batch {
    public:
        explicit Batch(Hive &hive) : m_hive(hive) { ++m_hive.m_batchDepth; }
        ~Batch()
        {
            if (--m_hive.m_batchDepth == 0 && m_hive.m_dirty)
                m_hive.Flush();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        Hive &m_hive;
    };

    // Writes pending changes; false (with LastError) when the file cannot be written.
    bool Flush();
    const QString &LastError() const { return m_lastError; }
    // Forgets what is in memory and reads the file again.
    void Reload();

    // The file's text for the current content (REGEDIT4).
    QByteArray Serialize() const;
    // Parses a REGEDIT4 or version 5 export; false with a reason when the text
    // is not one.
    bool Parse(const QByteArray &data, QString *error);

private:
    struct KeyData {
        QString path; // as first written
        QMap<QString, QPair<QString, Value>> values; // folded name -> (name, value)
    };

    void ensureLoaded();
    KeyData *findKey(const QString &key);
    KeyData &makeKey(const QString &key);
    bool changed();
    void setAside(const QString &reason);

    QString m_rootName;
    QString m_filePath;
    bool m_readOnly = false;
    bool m_loaded = false;
    bool m_dirty = false;
    int m_batchDepth = 0;
    QString m_lastError;
    QMap<QString, KeyData> m_keys; // folded path -> key
};

// The current user's hive (file "user.reg" in the settings folder).
Hive &CurrentUser();
// The local machine's hive (memory only, read-only for the program).
Hive &LocalMachine();
// The hive of a root key, or null for roots this platform does not keep.
Hive *HiveFor(RootKey root);

// Normalises a key path: "\" separated, outer and doubled separators dropped.
QString NormalizeKey(const QString &key);

} // namespace reg
