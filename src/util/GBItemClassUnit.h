#pragma once
// One group of a key-tree file: a name, an attribute, its values and its
// sub-groups.

#include "util/NVListClassUnit.h"

#include <QString>

#include <memory>
#include <vector>

class GBItemClass {
public:
    GBItemClass(QString name, QString attribute, GBItemClass *parent);
    GBItemClass(const GBItemClass &) = delete;
    GBItemClass &operator=(const GBItemClass &) = delete;

    const QString &Name() const { return m_name; }
    const QString &Attribute() const { return m_attribute; }
    const QString &Path() const { return m_path; }
    int Level() const { return m_level; }
    GBItemClass *Parent() const { return m_parent; }

    NVListClass &Values() { return m_values; }
    const NVListClass &Values() const { return m_values; }

    int GroupCount() const { return static_cast<int>(m_groups.size()); }
    GBItemClass *Group(int i) const { return m_groups.at(i).get(); }
    // The sub-group of exactly that name, or null.
    GBItemClass *SubGroup(const QString &name) const;
    GBItemClass *AddSubGroup(const QString &name, const QString &attribute);
    // Removes (and frees) a sub-group; false when it is not one of ours.
    bool RemoveSubGroup(GBItemClass *group);
    void Clear();

    // Parses the text between this group's tags into values and sub-groups.
    void Parse(const QString &text);
    // Appends this group's lines (see the file format) to out.
    void Write(QStringList &out) const;

private:
    void parseRange(const QString &text, qsizetype from, qsizetype to);

    QString m_name;
    QString m_attribute;
    QString m_path;
    int m_level = 0;
    GBItemClass *m_parent = nullptr;
    NVListClass m_values;
    std::vector<std::unique_ptr<GBItemClass>> m_groups;
};
