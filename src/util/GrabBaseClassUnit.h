#pragma once
// A key-tree text file: a tree of named groups holding named text values.

#include "util/GBItemClassUnit.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class GrabBaseClass {
public:
    GrabBaseClass();

    // Reads a file; returns "File:<name> Not Found." when it does not exist
    // (leaving the tree empty), else an empty text. Read errors raise.
    QString LoadFromFile(const QString &fileName);
    // Parses a text as if it were the content of a file.
    void LoadFromText(const QString &text);
    // Writes the tree, replacing the file atomically. Errors raise.
    void SaveToFile(const QString &fileName);
    // The lines SaveToFile writes.
    QStringList Lines() const;

    // The first group (depth first) whose path is exactly path; "/" is the top.
    GBItemClass *FindGroup(const QString &path);
    QString GetValue(const QString &path, const QString &name);
    // Sets a value of an existing group; an empty text is ignored.
    void SetValue(const QString &path, const QString &name, const QString &text);
    void GetList(const QString &path, const QString &name, QStringList &strings);
    void GetGroupNames(const QString &path, QStringList &strings);
    // Adds a sub-group unless one of exactly that name exists; returns the
    // group (new or existing), null when the parent does not exist.
    GBItemClass *AddGroup(const QString &path, const QString &name);
    void DeleteGroup(const QString &path);
    void Clear();

    GBItemClass *Top() const { return m_top.get(); }
    const QString &FileName() const { return m_fileName; }
    const QString &Text() const { return m_text; }

private:
    void invalidateIndex() { m_indexValid = false; }

    QString m_fileName;
    QString m_text;
    std::unique_ptr<GBItemClass> m_top;
    QHash<QString, GBItemClass *> m_index; // path -> first group in depth-first order
    bool m_indexValid = false;
};
