#pragma once
// Registry access relative to a base key. A value name may carry sub-keys:
// "Voices\Speed" is the value "Speed" of the sub-key "Voices" of the base key.

#include <QString>
#include <QStringList>
#include <QVariant>

class TRegistryEnhanced {
public:
    // 0 classes root, 1 current config, 2 current user, 3 dyn data,
    // 4 local machine, 5 performance data, 6 users.
    int RootKey = 2;
    // 0 read, 1 write, 2 read, 3 all access.
    int Access = 3;
    QString BaseKey;

    // Writes by the value's kind: integer and boolean as DWORD, real as an
    // 8-byte binary, anything else as text. False when it cannot be written.
    bool WriteValue(const QString &name, const QVariant &value);
    // Text values as QString, DWORD values as int, 8-byte binaries as double;
    // the default for a missing key or value.
    QVariant ReadValue(const QString &name, const QVariant &defaultValue) const;
    QStringList GetValueNames(const QString &subKey) const;
    bool DeleteValue(const QString &name);

private:
    // (key path, value name) of a name relative to the base key.
    QPair<QString, QString> split(const QString &name) const;
    bool canWrite() const { return Access == 1 || Access == 3; }
};
