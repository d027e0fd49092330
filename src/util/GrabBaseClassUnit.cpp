#include "util/GrabBaseClassUnit.h"

#include "util/CommonConstants.h"
#include "platform/os/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>

GrabBaseClass::GrabBaseClass() : m_top(std::make_unique<GBItemClass>(QString(), QString(), nullptr)) {}

void GrabBaseClass::Clear()
{
    m_top->Clear();
    m_text.clear();
    invalidateIndex();
}

QString GrabBaseClass::LoadFromFile(const QString &fileName)
{
    Clear();
    m_fileName = fileName;
    if (!QFileInfo(fileName).isFile())
        return QStringLiteral("File:") + fileName + QStringLiteral(" Not Found.");
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EQuillonException(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, f.errorString()));
    LoadFromText(os::decode8Bit(f.readAll()));
    return QString();
}

void GrabBaseClass::LoadFromText(const QString &text)
{
    Clear();
    // Line breaks and indentation carry no meaning: trim and join the lines.
    QString joined;
    joined.reserve(text.size());
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        joined += QStringView(text).sliced(start, end - start).trimmed();
        start = end + 1;
    }
    m_text = joined;
    m_top->Parse(m_text);
}

QStringList GrabBaseClass::Lines() const
{
    QStringList lines;
    m_top->Write(lines);
    return lines;
}

void GrabBaseClass::SaveToFile(const QString &fileName)
{
    QByteArray data;
    for (const QString &line : Lines()) {
        data += line.toUtf8();
        data += "\r\n";
    }
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw EQuillonException(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, f.errorString()));
    m_fileName = fileName;
}

GBItemClass *GrabBaseClass::FindGroup(const QString &path)
{
    if (!m_indexValid) {
        m_index.clear();
        std::function<void(GBItemClass *)> walk = [&](GBItemClass *g) {
            if (!m_index.contains(g->Path()))
                m_index.insert(g->Path(), g);
            for (int i = 0; i < g->GroupCount(); ++i)
                walk(g->Group(i));
        };
        walk(m_top.get());
        m_indexValid = true;
    }
    return m_index.value(path, nullptr);
}

QString GrabBaseClass::GetValue(const QString &path, const QString &name)
{
    GBItemClass *g = FindGroup(path);
    return g ? g->Values().Get(name) : QString();
}

void GrabBaseClass::SetValue(const QString &path, const QString &name, const QString &text)
{
    if (text.isEmpty())
        return;
    if (GBItemClass *g = FindGroup(path))
        g->Values().Set(name, text);
}

void GrabBaseClass::GetList(const QString &path, const QString &name, QStringList &strings)
{
    strings.clear();
    if (GBItemClass *g = FindGroup(path))
        g->Values().GetList(name, strings);
}

void GrabBaseClass::GetGroupNames(const QString &path, QStringList &strings)
{
    strings.clear();
    if (GBItemClass *g = FindGroup(path))
        for (int i = 0; i < g->GroupCount(); ++i)
            strings << g->Group(i)->Name();
}

GBItemClass *GrabBaseClass::AddGroup(const QString &path, const QString &name)
{
    GBItemClass *parent = FindGroup(path);
    if (!parent)
        return nullptr;
    QString n = name;
    if (n.size() > 1 && n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    if (GBItemClass *existing = parent->SubGroup(n))
        return existing;
    invalidateIndex();
    return parent->AddSubGroup(n, QString());
}

void GrabBaseClass::DeleteGroup(const QString &path)
{
    GBItemClass *g = FindGroup(path);
    if (!g || !g->Parent())
        return;
    g->Parent()->RemoveSubGroup(g);
    invalidateIndex();
}
