#pragma once
// A token of the speech runtime: one installed voice (or audio output) with
// its id, its attributes ("Name", "Vendor", "Language", "Gender", "Age") and
// the values of its registry key ("CLSID", the description as "").
// Tokens are shared: whoever holds a voice holds its token.

#include <QMap>
#include <QString>

#include <memory>

class SpObjectToken {
public:
    explicit SpObjectToken(QString id) : m_id(std::move(id)) {}

    const QString &Id() const { return m_id; }
    // Empty when the attribute is not there.
    QString GetAttribute(const QString &name) const { return m_attributes.value(name.toLower()); }
    void SetAttribute(const QString &name, const QString &value) { m_attributes.insert(name.toLower(), value); }
    bool HasAttribute(const QString &name) const { return m_attributes.contains(name.toLower()); }
    // A value of the token's key; "" is the description.
    QString GetStringValue(const QString &name) const { return m_values.value(name.toLower()); }
    void SetStringValue(const QString &name, const QString &value) { m_values.insert(name.toLower(), value); }
    QString Description() const { return GetStringValue(QString()); }

private:
    QString m_id;
    QMap<QString, QString> m_attributes; // lower-cased name -> value
    QMap<QString, QString> m_values;
};

using SpObjectTokenPtr = std::shared_ptr<SpObjectToken>;
