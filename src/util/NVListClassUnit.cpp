#include "util/NVListClassUnit.h"

namespace {
QString key(const QString &name) { return name.toCaseFolded(); }
} // namespace

QString NVListClass::Get(const QString &name) const
{
    const auto it = m_index.constFind(key(name));
    return it == m_index.constEnd() ? QString() : m_values.at(*it);
}

void NVListClass::Set(const QString &name, const QString &value)
{
    const QString k = key(name);
    const auto it = m_index.constFind(k);
    if (it != m_index.constEnd()) {
        m_values[*it] = value;
        return;
    }
    m_index.insert(k, m_names.size());
    m_names.append(name);
    m_values.append(value);
}

bool NVListClass::Contains(const QString &name) const
{
    return m_index.contains(key(name));
}

void NVListClass::Clear()
{
    m_names.clear();
    m_values.clear();
    m_index.clear();
}

void NVListClass::GetList(const QString &name, QStringList &strings) const
{
    strings.clear();
    bool ok = false;
    QString countText = Get(name).trimmed();
    if (countText.isEmpty())
        countText = QStringLiteral("0");
    const int count = countText.toInt(&ok);
    if (!ok)
        return;
    for (int i = 0; i < count; ++i)
        strings.append(Get(name + QString::number(i)));
}
