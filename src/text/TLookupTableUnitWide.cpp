#include "text/TLookupTableUnitWide.h"

#include "platform/os/OsServices.h"
#include "platform/os/TextCodec.h"
#include "util/UtilsClass.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

void TLookupTable::AddRecord(const QString &key, const QString &pronunciation, int id, bool matchCase)
{
    if (m_keys.contains(key))
        throw ELookupTblException(QStringLiteral("Alternate pronunciation already exists for ") + key);
    if (key.trimmed().isEmpty())
        throw ELookupTblException(QStringLiteral("Invalid pronunciation record, Key is blank"));
    if (pronunciation.trimmed().isEmpty())
        throw ELookupTblException(QStringLiteral("Invalid pronunciation record, Pronunciation is blank"));
    auto r = std::make_unique<TLookupRecord>();
    r->Key = key;
    r->Id = id;
    r->Pronunciation = pronunciation;
    r->MatchCase = matchCase;
    m_keys.insert(key, 1);
    m_records.push_back(std::move(r));
}

void TLookupTable::AddLine(const QString &line, QChar separator)
{
    const QStringList f = line.split(separator);
    if (f.size() < 2)
        throw ELookupTblException(QStringLiteral("Invalid pronunciation record, Key is blank"));
    bool ok = false;
    const int id = f[0].trimmed().toInt(&ok);
    if (!ok)
        throw ELookupTblException(QStringLiteral("Invalid pronunciation record id: ") + f[0]);
    AddRecord(f[1], f.size() > 2 ? f[2] : QString(), id, f.size() > 3 && f[3] == QLatin1String("T"));
}

void TLookupTable::Remove(const QString &key)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if ((*it)->Key == key) {
            m_records.erase(it);
            m_keys.remove(key);
            return;
        }
    }
    throw ELookupTblException(QStringLiteral("String ") + key + QStringLiteral(" is not defined"));
}

QString TLookupTable::Lookup(const QString &word) const
{
    for (const auto &r : m_records)
        if (r->Key.compare(word, r->MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return r->Pronunciation;
    return QString();
}

void TLookupTable::Clear()
{
    m_records.clear();
    m_keys.clear();
}

void TLookupTable::SortByKeyLength()
{
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const auto &a, const auto &b) { return a->Key.size() > b->Key.size(); });
}

int TLookupTable::FileAttributes() const
{
    QFileInfo fi(m_fileName);
    return fi.exists() ? static_cast<int>(fi.permissions()) : 0;
}

namespace {
// Lines ended by CR LF, LF or a lone CR (files saved on any system).
QStringList lines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}
} // namespace

void TLookupTable::readWide(const QString &text)
{
    try {
        const QStringList lines = ::lines(text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            if (i == 0 && line.contains(QLatin1String("<version>"), Qt::CaseInsensitive))
                continue;
            if (i == lines.size() - 1 && line.isEmpty())
                break; // the line end of the last record
            try {
                AddLine(line);
            } catch (const std::exception &e) {
                // One bad line must not hide the rest (the editor would then
                // save them away).
                UtilsClass::LogMessageW(QStringLiteral("WideLoadFromFile Exception: ") + QString::fromUtf8(e.what()) +
                                        QStringLiteral(" (line ") + QString::number(i + 1) + QLatin1Char(')'));
            }
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("WideLoadFromFile Exception: ") + QString::fromUtf8(e.what()));
    }
}

void TLookupTable::read8Bit(const QByteArray &bytes)
{
    const QStringList lines = ::lines(os::decode8Bit(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (i == 0 && line.contains(QLatin1String("<version>"), Qt::CaseInsensitive))
            continue;
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        try {
            AddLine(line);
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("TLookupTable Add exception for record: ") + line);
            UtilsClass::LogMessageW(QStringLiteral("TLookupTable Add exception: ") + QString::fromUtf8(e.what()));
        }
    }
}

void TLookupTable::LoadFromFile(const QString &path)
{
    m_fileName = path;
    QFile f(path);
    if (!f.exists())
        return;
    try {
        if (!f.open(QIODevice::ReadOnly))
            throw ELookupTblException(f.errorString());
        const QByteArray data = f.readAll();
        QStringDecoder le(QStringDecoder::Utf16LE);
        if (data.startsWith("\xFF\xFE")) {
            readWide(le(data.mid(2)));
            return;
        }
        qsizetype start = 0;
        if (data.startsWith("\xFE\xFF") || data.startsWith("\xEF\xBB\xBF"))
            start = data.startsWith("\xFE\xFF") ? 2 : 3;
        const QByteArray head = data.mid(start, 18);
        if (head.size() < 2)
            return;
        QStringDecoder le2(QStringDecoder::Utf16LE);
        if (head.size() == 18 && QString(le2(head)).compare(QLatin1String("<version>"), Qt::CaseInsensitive) == 0) {
            QStringDecoder le3(QStringDecoder::Utf16LE);
            readWide(le3(data.mid(start)));
            return;
        }
        read8Bit(data);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Load Exception: ") + QString::fromUtf8(e.what()));
    }
}

QString TLookupTable::SaveToFile() const
{
    QString text = QStringLiteral("<version>1</version>\r\n");
    for (const auto &r : m_records)
        text += QString::number(r->Id) + u'~' + r->Key + u'~' + r->Pronunciation + u'~' +
                (r->MatchCase ? u'T' : u'F') + QStringLiteral("\r\n");
    QByteArray data("\xFF\xFE");
    data.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const QString err = os::writeFileAtomically(m_fileName, data, 0644);
    if (!err.isEmpty())
        UtilsClass::LogMessageW(QStringLiteral("Save Exception: ") + err);
    return err;
}
