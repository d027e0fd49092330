#include "settings/TBaseRegistryClassUnit.h"

#include "util/QuillonTools.h"
#include "util/UtilsClass.h"
#include "platform/registry/Registry.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString kCompanyKey = QStringLiteral("Software\\QuillonTech\\");

bool parseReal(const QString &text, double &out)
{
    bool ok = false;
    double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

QString realText(double v)
{
    // The general form, written with "." so it reads back under any locale.
    return QString::number(v, 'g', 15);
}

// Value names of a list key in numeric order ("0", "1", … "10"); other names last.
void sortListNames(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        bool oka = false, okb = false;
        const qlonglong ia = a.toLongLong(&oka);
        const qlonglong ib = b.toLongLong(&okb);
        if (oka && okb)
            return ia < ib;
        if (oka != okb)
            return oka;
        return a < b;
    });
}

} // namespace

void regInt::SetFromText(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    Set(ok ? v : Default);
}

void regReal::SetFromText(const QString &text)
{
    double v = 0;
    Value = parseReal(text, v) ? v : Default;
}

QString regReal::AsText() const { return realText(Value); }
QString regReal::DefaultAsText() const { return realText(Default); }

void regBool::SetFromText(const QString &text)
{
    Value = text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

TBaseRegistryClass::TBaseRegistryClass() = default;
TBaseRegistryClass::~TBaseRegistryClass() = default;

QString TBaseRegistryClass::ProgramKey() const { return kCompanyKey + m_programKeyName; }

QString TBaseRegistryClass::ListKey(const QString &name) const
{
    return ProgramKey() + QStringLiteral("\\List") + name;
}

BaseRegClass *TBaseRegistryClass::Find(const QString &name) const
{
    const auto it = m_index.constFind(name.toCaseFolded());
    return it == m_index.constEnd() ? nullptr : m_items[*it].get();
}

bool TBaseRegistryClass::IsRegistered(const QString &name) const { return Find(name) != nullptr; }

BaseRegClass *TBaseRegistryClass::Register(const QString &name, const QVariant &defaultValue, int type)
{
    if (BaseRegClass *existing = Find(name)) {
        existing->SetDefault(defaultValue);
        return existing;
    }
    std::unique_ptr<BaseRegClass> item;
    switch (type) {
    case rtInteger: item = std::make_unique<regInt>(name, defaultValue.toInt()); break;
    case rtReal: item = std::make_unique<regReal>(name, defaultValue.toDouble()); break;
    case rtBool: item = std::make_unique<regBool>(name, defaultValue.toBool()); break;
    case rtList: item = std::make_unique<regList>(name); break;
    default: item = std::make_unique<regString>(name, defaultValue.toString()); break;
    }
    m_index.insert(name.toCaseFolded(), static_cast<int>(m_items.size()));
    m_items.push_back(std::move(item));
    if (m_loaded)
        loadItem(m_items.back().get());
    return m_items.back().get();
}

QVariant TBaseRegistryClass::GetValue(const QString &name)
{
    if (BaseRegClass *item = Find(name))
        return item->GetValue();
    QuillonTools::MessageDialog(QStringLiteral("No such registry item as name between equals =") + name +
                                    QLatin1Char('='),
                                QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
    return QVariant();
}

void TBaseRegistryClass::SetValue(const QString &name, const QVariant &value)
{
    if (BaseRegClass *item = Find(name)) {
        item->SetValue(value);
        return;
    }
    QuillonTools::MessageDialog(QStringLiteral("No such registry item as name between equals =") + name +
                                    QLatin1Char('='),
                                QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
}

QStringList &TBaseRegistryClass::GetList(const QString &name)
{
    BaseRegClass *item = Find(name);
    if (item && item->IsList())
        return static_cast<regList *>(item)->List;
    QuillonTools::MessageDialog(name + QStringLiteral(" is not a StringList Item."), QString(), QuillonTools::mtError,
                                QuillonTools::btn(QuillonTools::mbOK));
    m_emptyList.clear();
    return m_emptyList;
}

void TBaseRegistryClass::loadItem(BaseRegClass *item)
{
    reg::Hive &hive = reg::CurrentUser();
    if (item->IsList()) {
        auto *list = static_cast<regList *>(item);
        list->List.clear();
        const QString key = ListKey(item->Name);
        QStringList names = hive.ValueNames(key);
        sortListNames(names);
        for (const QString &n : names)
            if (const auto v = hive.ReadValue(key, n))
                list->List << v->AsText();
        return;
    }
    // A missing value takes the startup switch of the same name, else the default.
    const auto v = hive.ReadValue(ProgramKey(), item->Name);
    QString text;
    if (v) {
        text = v->AsText();
    } else {
        text = UtilsClass::GetResellerRaw(item->Name);
        if (text.isEmpty())
            text = item->DefaultAsText();
    }
    item->SetFromText(text);
}

void TBaseRegistryClass::Load()
{
    for (const auto &item : m_items)
        loadItem(item.get());
    m_loaded = true;
}

void TBaseRegistryClass::Save()
{
    reg::Hive &hive = reg::CurrentUser();
    reg::Hive::Batch batch(hive);
    for (const auto &item : m_items) {
        if (item->IsList()) {
            const QString key = ListKey(item->Name);
            const QStringList &list = static_cast<regList *>(item.get())->List;
            const QStringList old = hive.ValueNames(key);
            for (const QString &n : old) {
                bool ok = false;
                const int i = n.toInt(&ok);
                if (!ok || i < 0 || i >= list.size())
                    hive.DeleteValue(key, n);
            }
            hive.CreateKey(key);
            for (int i = 0; i < list.size(); ++i)
                hive.WriteValue(key, QString::number(i), reg::Value::String(list[i]));
            continue;
        }
        hive.WriteValue(ProgramKey(), item->Name, reg::Value::String(item->AsText()));
    }
}

void TBaseRegistryClass::MarkStartupSaved()
{
    reg::CurrentUser().WriteValue(ProgramKey(), QStringLiteral("StartupSaved"), reg::Value::String(QStringLiteral("1")));
}
