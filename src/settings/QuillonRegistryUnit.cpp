#include "settings/QuillonRegistryUnit.h"

#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"

#include <algorithm>

namespace {
const QString kCompany = QStringLiteral("Software\\QuillonTech\\");

QString readText(const QString &key, const QString &name, bool *found)
{
    const auto v = reg::CurrentUser().ReadValue(key, name);
    *found = v.has_value();
    return v ? v->AsText() : QString();
}

void writeText(const QString &key, const QString &name, const QString &text)
{
    reg::CurrentUser().WriteValue(key, name, reg::Value::String(text));
}
} // namespace

TRegistryEntry::TRegistryEntry(const QString &subKey, const QString &valueName)
    : m_keyPath(kCompany + reg::NormalizeKey(subKey)), m_valueName(valueName)
{
}

TPrefInteger::TPrefInteger(const QString &subKey, const QString &valueName, int defaultValue)
    : TRegistryEntry(subKey, valueName), Value(defaultValue)
{
    reg::Hive &hive = reg::CurrentUser();
    if (!hive.KeyExists(m_keyPath)) {
        writeText(m_keyPath, m_valueName, QString::number(defaultValue));
        return;
    }
    bool found = false;
    const QString text = readText(m_keyPath, m_valueName, &found);
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (found && ok)
        Value = v;
}

TPrefInteger::~TPrefInteger() { writeText(m_keyPath, m_valueName, QString::number(Value)); }

TPrefString::TPrefString(const QString &subKey, const QString &valueName, const QString &defaultValue)
    : TRegistryEntry(subKey, valueName), Value(defaultValue)
{
    reg::Hive &hive = reg::CurrentUser();
    if (!hive.KeyExists(m_keyPath)) {
        writeText(m_keyPath, m_valueName, defaultValue);
        return;
    }
    bool found = false;
    const QString text = readText(m_keyPath, m_valueName, &found);
    if (found)
        Value = text;
}

TPrefString::~TPrefString() { writeText(m_keyPath, m_valueName, Value); }

TPrefStringList::TPrefStringList(const QString &subKey, const QString &name, const QStringList &defaultList)
    : TRegistryEntry(subKey + QLatin1Char('\\') + name, QString())
{
    reg::Hive &hive = reg::CurrentUser();
    if (!hive.KeyExists(m_keyPath)) {
        m_items = defaultList;
        reg::Hive::Batch batch(hive);
        hive.CreateKey(m_keyPath);
        for (int i = 0; i < m_items.size(); ++i)
            writeText(m_keyPath, QString::number(i), m_items[i]);
        return;
    }
    for (int i = 0;; ++i) {
        bool found = false;
        const QString text = readText(m_keyPath, QString::number(i), &found);
        if (!found)
            break;
        m_items << text;
    }
}

TPrefStringList::~TPrefStringList()
{
    reg::Hive &hive = reg::CurrentUser();
    reg::Hive::Batch batch(hive);
    for (const QString &n : hive.ValueNames(m_keyPath))
        hive.DeleteValue(m_keyPath, n);
    hive.CreateKey(m_keyPath);
    for (int i = 0; i < m_items.size(); ++i)
        writeText(m_keyPath, QString::number(i), m_items[i]);
}

namespace QuillonRegistry {

QString WindowKey(const QString &formName)
{
    return kCompany + QStringLiteral("Windows\\") + UtilsClass::ProgramFileName() + QLatin1Char('\\') + formName;
}

void SaveWindowPlacement(const QString &formName, const TWindowPlacement &p)
{
    const QString key = WindowKey(formName);
    reg::Hive::Batch batch(reg::CurrentUser());
    if (p.Maximized) {
        writeText(key, QStringLiteral("Maximized"), QStringLiteral("1"));
        return;
    }
    writeText(key, QStringLiteral("Maximized"), QStringLiteral("0"));
    writeText(key, QStringLiteral("Top"), QString::number(p.Top));
    writeText(key, QStringLiteral("Left"), QString::number(p.Left));
    writeText(key, QStringLiteral("Width"), QString::number(p.Width));
    writeText(key, QStringLiteral("Height"), QString::number(p.Height));
}

TWindowPlacement ReadWindowPlacement(const QString &formName)
{
    const QString key = WindowKey(formName);
    auto number = [&key](const char *name) {
        bool found = false;
        const QString text = readText(key, QLatin1String(name), &found);
        return found ? text.trimmed().toInt() : 0;
    };
    TWindowPlacement p;
    p.Top = number("Top");
    p.Left = number("Left");
    p.Width = number("Width");
    p.Height = number("Height");
    p.Maximized = number("Maximized") == 1;
    return p;
}

void ClampToScreen(TWindowPlacement &p, int screenWidth, int screenHeight, bool dualMonitors)
{
    if (dualMonitors)
        return;
    p.Left = std::max(0, std::min(p.Left, screenWidth - p.Width));
    p.Top = std::max(0, std::min(p.Top, screenHeight - p.Height));
}

void WriteAppValue(const QString &name, const QString &text)
{
    writeText(kCompany + UtilsClass::ProgramFileName(), name, text);
}

QString ReadAppValue(const QString &name)
{
    bool found = false;
    return readText(kCompany + UtilsClass::ProgramFileName(), name, &found);
}

void CopyLocalDataOnce()
{
    const QString key = kCompany + QStringLiteral("Lectavox");
    reg::Hive &hive = reg::CurrentUser();
    if (hive.ValueExists(key, QStringLiteral("LocalDataCopied")))
        return;
    for (const char *file : {"UserTranslations.chl", "KeyMapping.chl", "Sapi5DictionaryExport.chl"})
        UtilsClass::CopyLocalData(QLatin1String(file), false);
    hive.CreateKey(key);
    hive.WriteValue(key, QStringLiteral("LocalDataCopied"), reg::Value::DWord(1));
}

} // namespace QuillonRegistry
