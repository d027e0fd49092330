#pragma once
// An ordered list of named text values; names are unique ignoring case.

#include <QHash>
#include <QString>
#include <QStringList>

class NVListClass {
public:
    QString Get(const QString &name) const;
    // Replaces the value of an existing name (ignoring case), else appends.
    void Set(const QString &name, const QString &value);
    bool Contains(const QString &name) const;
    int Count() const { return static_cast<int>(m_names.size()); }
    void Clear();
    // Reads the list stored under name (count value + name0, name1, …) into
    // strings, after clearing it.
    void GetList(const QString &name, QStringList &strings) const;

    const QStringList &Names() const { return m_names; }
    const QStringList &Values() const { return m_values; }

private:
    QStringList m_names;
    QStringList m_values;
    QHash<QString, qsizetype> m_index; // case-folded name -> position
};
