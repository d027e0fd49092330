#include "platform/registry/Registry.h"

#include "platform/os/OsServices.h"
#include "platform/os/PlatformLog.h"
#include "platform/os/TextCodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <memory>

namespace reg {

namespace {

QString fold(const QString &s) { return s.toCaseFolded(); }

// REGEDIT escapes only the backslash and the double quote.
QString escape(const QString &s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    return out;
}

QByteArray hexLine(const QByteArray &prefix, const QByteArray &bytes)
{
    // Wrapped as regedit does: about 80 columns, "\" then two blanks.
    QByteArray out = prefix;
    int col = prefix.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
        out += buf;
        col += 2;
        if (i + 1 < bytes.size()) {
            out += ',';
            ++col;
            if (col > 76) {
                out += "\\\r\n  ";
                col = 2;
            }
        }
    }
    return out;
}

bool parseHexBytes(QStringView text, QByteArray &out)
{
    out.clear();
    for (QStringView part : text.split(u',')) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        bool ok = false;
        const uint b = part.toUInt(&ok, 16);
        if (!ok || b > 255)
            return false;
        out += static_cast<char>(b);
    }
    return true;
}

// Deeper keys are refused as damage (each one makes all its ancestors).
constexpr int kMaxKeyDepth = 512;

// A string stored as bytes: 8-bit text in REGEDIT4 files, UTF-16LE in
// version 5 files; the terminating NUL is dropped.
QString bytesToString(const QByteArray &bytes, bool wide)
{
    // Only the terminating NUL goes: one inside the text is part of it.
    if (wide) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        QString s = dec(bytes);
        if (s.endsWith(QChar(0)))
            s.chop(1);
        return s;
    }
    return os::decode8Bit(bytes.endsWith('\0') ? bytes.chopped(1) : bytes);
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the
// closing quote. False when the closing quote is missing.
bool readQuoted(QStringView text, qsizetype &pos, QString &out)
{
    out.clear();
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'\\' || text[i + 1] == u'"')) {
            out += text[++i];
            continue;
        }
        if (c == u'"') {
            pos = i + 1;
            return true;
        }
        out += c;
    }
    return false;
}

} // namespace

bool Value::operator==(const Value &o) const
{
    return type == o.type && text == o.text && dword == o.dword && bytes == o.bytes && kind == o.kind;
}

QString Value::AsText() const
{
    switch (type) {
    case ValueType::String:
    case ValueType::ExpandString: return text;
    case ValueType::DWord: return QString::number(dword);
    default: return QString();
    }
}

QString NormalizeKey(const QString &key)
{
    const QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

Hive::Hive(QString rootName, QString filePath, bool readOnly)
    : m_rootName(std::move(rootName)), m_filePath(std::move(filePath)), m_readOnly(readOnly)
{
}

void Hive::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_keys.clear();
    if (m_filePath.isEmpty() || !QFileInfo::exists(m_filePath))
        return;
    QFile f(m_filePath);
    if (!f.open(QIODevice::ReadOnly)) {
        // Unreadable is not corrupt: keep the file and work on defaults, but
        // never overwrite what we could not read.
        m_lastError = f.errorString();
        os::log(QStringLiteral("Registry: cannot read %1: %2; settings start on defaults").arg(m_filePath, m_lastError));
        m_readOnly = true;
        return;
    }
    QString error;
    if (!Parse(f.readAll(), &error)) {
        m_keys.clear();
        setAside(error);
    }
}

void Hive::setAside(const QString &reason)
{
    const QString aside = m_filePath + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = aside;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = aside + QLatin1Char('-') + QString::number(n);
    if (std::rename(QFile::encodeName(m_filePath).constData(), QFile::encodeName(target).constData()) == 0) {
        os::log(QStringLiteral("Registry: settings file %1 cannot be read (%2); kept as %3, starting on defaults")
                    .arg(m_filePath, reason, target));
    } else {
        os::log(QStringLiteral("Registry: settings file %1 cannot be read (%2) nor moved aside; "
                               "starting on defaults without saving")
                    .arg(m_filePath, reason));
        m_readOnly = true;
    }
}

void Hive::Reload()
{
    m_loaded = false;
    m_dirty = false;
    ensureLoaded();
}

Hive::KeyData *Hive::findKey(const QString &key)
{
    ensureLoaded();
    auto it = m_keys.find(fold(NormalizeKey(key)));
    return it == m_keys.end() ? nullptr : &it.value();
}

Hive::KeyData &Hive::makeKey(const QString &key)
{
    ensureLoaded();
    const QString norm = NormalizeKey(key);
    // Every ancestor is a key as well.
    const QStringList parts = norm.split(u'\\', Qt::SkipEmptyParts);
    QString path;
    KeyData *last = nullptr;
    for (const QString &p : parts) {
        path = path.isEmpty() ? p : path + u'\\' + p;
        auto it = m_keys.find(fold(path));
        if (it == m_keys.end()) {
            it = m_keys.insert(fold(path), KeyData{path, {}});
            m_dirty = true;
        }
        last = &it.value();
    }
    if (!last) {
        auto it = m_keys.find(QString());
        if (it == m_keys.end())
            it = m_keys.insert(QString(), KeyData{QString(), {}});
        last = &it.value();
    }
    return *last;
}

bool Hive::changed()
{
    m_dirty = true;
    if (m_batchDepth > 0)
        return true;
    return Flush();
}

bool Hive::KeyExists(const QString &key)
{
    return findKey(key) != nullptr;
}

bool Hive::CreateKey(const QString &key)
{
    if (m_readOnly)
        return false;
    if (findKey(key))
        return true;
    makeKey(key);
    return changed();
}

QStringList Hive::SubKeyNames(const QString &key)
{
    QStringList out;
    const KeyData *k = findKey(key);
    if (!k)
        return out;
    const QString f = fold(NormalizeKey(key));
    const QString prefix = f.isEmpty() ? QString() : f + u'\\';
    for (auto it = m_keys.lowerBound(prefix); it != m_keys.end() && it.key().startsWith(prefix); ++it) {
        const QString rest = it.key().mid(prefix.size());
        if (!rest.isEmpty() && !rest.contains(u'\\'))
            out << it->path.section(u'\\', -1);
    }
    return out;
}

QStringList Hive::ValueNames(const QString &key)
{
    QStringList out;
    if (const KeyData *k = findKey(key))
        for (const auto &nv : k->values)
            out << nv.first;
    return out;
}

bool Hive::ValueExists(const QString &key, const QString &name)
{
    const KeyData *k = findKey(key);
    return k && k->values.contains(fold(name));
}

std::optional<Value> Hive::ReadValue(const QString &key, const QString &name)
{
    const KeyData *k = findKey(key);
    if (!k)
        return std::nullopt;
    const auto it = k->values.constFind(fold(name));
    if (it == k->values.constEnd())
        return std::nullopt;
    return it->second;
}

bool Hive::WriteValue(const QString &key, const QString &name, const Value &value)
{
    if (m_readOnly)
        return false;
    KeyData &k = makeKey(key);
    auto it = k.values.find(fold(name));
    if (it != k.values.end() && it->second == value && !m_dirty)
        return true; // nothing changes on disk
    if (it != k.values.end())
        it->second = value;
    else
        k.values.insert(fold(name), qMakePair(name, value));
    return changed();
}

bool Hive::DeleteValue(const QString &key, const QString &name)
{
    if (m_readOnly)
        return false;
    KeyData *k = findKey(key);
    if (!k || k->values.remove(fold(name)) == 0)
        return false;
    return changed();
}

void Hive::Populate(const QString &key, const QString &name, const Value &value)
{
    KeyData &k = makeKey(key);
    k.values.insert(fold(name), qMakePair(name, value));
}

bool Hive::Flush()
{
    if (!m_dirty)
        return true;
    if (m_filePath.isEmpty()) {
        m_dirty = false;
        return true;
    }
    if (m_readOnly)
        return false;
    QFileInfo fi(m_filePath);
    if (!QFileInfo(fi.absolutePath()).isDir())
        os::settingsFolder();
    m_lastError = os::writeFileAtomically(m_filePath, Serialize(), 0600);
    if (!m_lastError.isEmpty()) {
        os::log(QStringLiteral("Registry: cannot write %1: %2").arg(m_filePath, m_lastError));
        return false;
    }
    m_dirty = false;
    return true;
}

QByteArray Hive::Serialize() const
{
    QByteArray out = "REGEDIT4\r\n";
    for (const KeyData &k : m_keys) {
        out += "\r\n[" + (k.path.isEmpty() ? m_rootName : m_rootName + u'\\' + k.path).toUtf8() + "]\r\n";
        for (const auto &nv : k.values) {
            const QString &name = nv.first;
            const Value &v = nv.second;
            QByteArray line = name.isEmpty() ? QByteArray("@=") : "\"" + escape(name).toUtf8() + "\"=";
            switch (v.type) {
            case ValueType::String:
                // Line breaks and NULs cannot stand in a quoted string.
                if (v.text.contains(u'\n') || v.text.contains(u'\r') || v.text.contains(QChar(0)))
                    line = hexLine(line + "hex(1):", v.text.toUtf8() + '\0');
                else
                    line += "\"" + escape(v.text).toUtf8() + "\"";
                break;
            case ValueType::ExpandString: line = hexLine(line + "hex(2):", v.text.toUtf8() + '\0'); break;
            case ValueType::DWord: {
                char buf[16];
                std::snprintf(buf, sizeof buf, "dword:%08x", v.dword);
                line += buf;
                break;
            }
            case ValueType::Binary: line = hexLine(line + "hex:", v.bytes); break;
            case ValueType::Other:
                line = hexLine(line + "hex(" + QByteArray::number(v.kind, 16) + "):", v.bytes);
                break;
            }
            out += line + "\r\n";
        }
    }
    return out;
}

bool Hive::Parse(const QByteArray &data, QString *error)
{
    auto fail = [error](const QString &why, int line) {
        if (error)
            *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(why) : why;
        return false;
    };
    QString text;
    if (data.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        text = dec(data.mid(2));
        if (dec.hasError())
            return fail(QStringLiteral("invalid UTF-16 text"), 0);
    } else {
        text = os::decode8Bit(data);
    }
    const QStringList lines = text.split(u'\n');
    QMap<QString, KeyData> keys;
    KeyData *current = nullptr;
    bool skipKey = false;
    bool headerSeen = false;
    bool wide = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (!headerSeen) {
            if (line == QLatin1String("REGEDIT4"))
                wide = false;
            else if (line == QLatin1String("Windows Registry Editor Version 5.00"))
                wide = true;
            else
                return fail(QStringLiteral("not a registry export"), lineNo);
            headerSeen = true;
            continue;
        }
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return fail(QStringLiteral("unclosed key"), lineNo);
            QString path = line.mid(1, line.size() - 2);
            skipKey = false;
            current = nullptr;
            if (path.startsWith(u'-')) { // a deletion in an import file
                skipKey = true;
                continue;
            }
            const QString root = path.section(u'\\', 0, 0);
            if (root.compare(m_rootName, Qt::CaseInsensitive) != 0) {
                skipKey = true; // another hive's key: not ours to keep
                continue;
            }
            const QString rel = NormalizeKey(path.section(u'\\', 1));
            const QStringList parts = rel.split(u'\\', Qt::SkipEmptyParts);
            // Every ancestor becomes a key: a key of thousands of parts is damage, not settings.
            if (parts.size() > kMaxKeyDepth)
                return fail(QStringLiteral("a key nested deeper than %1 levels").arg(kMaxKeyDepth), lineNo);
            QString built;
            for (const QString &p : parts) {
                built = built.isEmpty() ? p : built + u'\\' + p;
                if (!keys.contains(fold(built)))
                    keys.insert(fold(built), KeyData{built, {}});
            }
            if (!keys.contains(fold(rel)))
                keys.insert(fold(rel), KeyData{rel, {}});
            current = &keys[fold(rel)];
            continue;
        }
        if (!line.startsWith(u'"') && !line.startsWith(u'@'))
            return fail(QStringLiteral("unexpected text"), lineNo);
        // A value: name, "=", data.
        QString name;
        qsizetype pos = 0;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (!readQuoted(line, pos, name)) {
            return fail(QStringLiteral("unclosed value name"), lineNo);
        }
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size() || line[pos] != u'=')
            return fail(QStringLiteral("missing \"=\""), lineNo);
        ++pos;
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        QString data = line.mid(pos);
        // Hex data continues on the next lines after a trailing backslash.
        while (data.startsWith(QLatin1String("hex")) && data.endsWith(u'\\')) {
            data.chop(1);
            if (++i >= lines.size())
                return fail(QStringLiteral("unfinished hex value"), lineNo);
            data += lines[i].trimmed();
        }
        if (!current) {
            if (skipKey)
                continue;
            return fail(QStringLiteral("value outside a key"), lineNo);
        }
        Value v;
        if (data.startsWith(u'"')) {
            qsizetype p = 0;
            QString s;
            if (!readQuoted(data, p, s) || !data.mid(p).trimmed().isEmpty())
                return fail(QStringLiteral("bad string value"), lineNo);
            v = Value::String(s);
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            bool ok = false;
            const QString digits = data.mid(6).trimmed();
            const quint32 d = digits.toUInt(&ok, 16);
            if (!ok || digits.size() > 8)
                return fail(QStringLiteral("bad dword value"), lineNo);
            v = Value::DWord(d);
        } else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            int kind = 3;
            qsizetype colon = data.indexOf(u':');
            if (colon < 0)
                return fail(QStringLiteral("bad hex value"), lineNo);
            const QString head = data.left(colon);
            if (head.compare(QLatin1String("hex"), Qt::CaseInsensitive) != 0) {
                if (!head.startsWith(QLatin1String("hex("), Qt::CaseInsensitive) || !head.endsWith(u')'))
                    return fail(QStringLiteral("bad hex type"), lineNo);
                bool ok = false;
                kind = head.mid(4, head.size() - 5).toInt(&ok, 16);
                if (!ok)
                    return fail(QStringLiteral("bad hex type"), lineNo);
            }
            QByteArray bytes;
            if (!parseHexBytes(QStringView(data).sliced(colon + 1), bytes))
                return fail(QStringLiteral("bad hex bytes"), lineNo);
            switch (kind) {
            case 1: v = Value::String(bytesToString(bytes, wide)); break;
            case 2: v = Value::Expand(bytesToString(bytes, wide)); break;
            case 3: v = Value::Binary(bytes); break;
            case 4:
                if (bytes.size() != 4)
                    return fail(QStringLiteral("bad dword bytes"), lineNo);
                v = Value::DWord(quint32(quint8(bytes[0])) | quint32(quint8(bytes[1])) << 8 |
                                 quint32(quint8(bytes[2])) << 16 | quint32(quint8(bytes[3])) << 24);
                break;
            default: v = Value{ValueType::Other, {}, 0, bytes, kind}; break;
            }
        } else if (data == QLatin1String("-")) {
            continue; // a deletion in an import file
        } else {
            return fail(QStringLiteral("unknown value type"), lineNo);
        }
        if (skipKey)
            continue;
        current->values.insert(fold(name), qMakePair(name, v));
    }
    if (!headerSeen)
        return fail(QStringLiteral("empty file"), 0);
    m_keys = std::move(keys);
    m_loaded = true;
    return true;
}

Hive &CurrentUser()
{
    static Hive hive(QStringLiteral("HKEY_CURRENT_USER"), os::xdgConfigHome() + QStringLiteral("/QuillonTech/user.reg"),
                     false);
    return hive;
}

Hive &LocalMachine()
{
    static Hive hive(QStringLiteral("HKEY_LOCAL_MACHINE"), QString(), true);
    return hive;
}

Hive *HiveFor(RootKey root)
{
    switch (root) {
    case RootKey::CurrentUser: return &CurrentUser();
    case RootKey::LocalMachine: return &LocalMachine();
    default: return nullptr;
    }
}

} // namespace reg
