#include "settings/RegistryEnhanced.h"

#include "platform/registry/Registry.h"

#include <cstring>

QPair<QString, QString> TRegistryEnhanced::split(const QString &name) const
{
    QString key = reg::NormalizeKey(BaseKey);
    QString value = name;
    const qsizetype slash = name.lastIndexOf(u'\\');
    if (slash >= 0) {
        const QString sub = reg::NormalizeKey(name.left(slash));
        if (!sub.isEmpty())
            key = key.isEmpty() ? sub : key + u'\\' + sub;
        value = name.mid(slash + 1);
    }
    return {key, value};
}

bool TRegistryEnhanced::WriteValue(const QString &name, const QVariant &value)
{
    reg::Hive *hive = reg::HiveFor(static_cast<reg::RootKey>(RootKey));
    if (!hive || !canWrite() || hive->IsReadOnly())
        return false;
    const auto [key, valueName] = split(name);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return hive->WriteValue(key, valueName, reg::Value::DWord(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return hive->WriteValue(key, valueName, reg::Value::DWord(static_cast<quint32>(value.toLongLong())));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        QByteArray bytes(sizeof d, '\0');
        std::memcpy(bytes.data(), &d, sizeof d);
        return hive->WriteValue(key, valueName, reg::Value::Binary(bytes));
    }
    default:
        return hive->WriteValue(key, valueName, reg::Value::String(value.toString()));
    }
}

QVariant TRegistryEnhanced::ReadValue(const QString &name, const QVariant &defaultValue) const
{
    reg::Hive *hive = reg::HiveFor(static_cast<reg::RootKey>(RootKey));
    if (!hive)
        return defaultValue;
    const auto [key, valueName] = split(name);
    const auto v = hive->ReadValue(key, valueName);
    if (!v)
        return defaultValue;
    switch (v->type) {
    case reg::ValueType::String:
    case reg::ValueType::ExpandString: return v->text;
    case reg::ValueType::DWord: return static_cast<int>(v->dword);
    case reg::ValueType::Binary:
        if (v->bytes.size() == sizeof(double)) {
            double d = 0;
            std::memcpy(&d, v->bytes.constData(), sizeof d);
            return d;
        }
        return v->bytes;
    default: return defaultValue;
    }
}

QStringList TRegistryEnhanced::GetValueNames(const QString &subKey) const
{
    reg::Hive *hive = reg::HiveFor(static_cast<reg::RootKey>(RootKey));
    if (!hive)
        return {};
    QString key = reg::NormalizeKey(BaseKey);
    const QString sub = reg::NormalizeKey(subKey);
    if (!sub.isEmpty())
        key = key.isEmpty() ? sub : key + u'\\' + sub;
    return hive->ValueNames(key);
}

bool TRegistryEnhanced::DeleteValue(const QString &name)
{
    reg::Hive *hive = reg::HiveFor(static_cast<reg::RootKey>(RootKey));
    if (!hive || !canWrite())
        return false;
    const auto [key, valueName] = split(name);
    return hive->DeleteValue(key, valueName);
}
