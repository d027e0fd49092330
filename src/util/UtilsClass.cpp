#include "util/UtilsClass.h"

#include "util/CommonConstants.h"
#include "util/FileUtils.h"
#include "util/QuillonTools.h"
#include "util/GrabBaseClassUnit.h"
#include "util/NVListClassUnit.h"
#include "platform/os/OsServices.h"
#include "platform/os/PlatformLog.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QSysInfo>

#include <cmath>
#include <cxxabi.h>
#include <memory>
#include <sys/stat.h>
#include <typeinfo>

namespace {

const QString kProgramFileName = QStringLiteral("LectavoxMP3.exe");
const QString kProgramBaseName = QStringLiteral("LectavoxMP3");

QMutex g_logMutex;
QString g_dataFolder; // empty until GetDataFolder() ran
bool g_logEnabled = true;
bool g_logWholeTexts = false;
qint64 g_logSizeLimit = 32LL * 1024 * 1024;
qint64 g_logBytes = 0; // the open log's size, counted as lines go in (no stat per line)
std::unique_ptr<QFile> g_log;

QString logPath(const QString &suffix)
{
    return g_dataFolder + kProgramBaseName + suffix;
}

// Opens the log for appending; a new file starts with the UTF-8 mark.
// Called with the mutex held.
QFile *openLog()
{
    if (g_log && g_log->isOpen())
        return g_log.get();
    g_log = std::make_unique<QFile>(logPath(QStringLiteral(".dbg")));
    if (!g_log->open(QIODevice::WriteOnly | QIODevice::Append)) {
        g_log.reset();
        return nullptr;
    }
    ::fchmod(g_log->handle(), 0600);
    if (g_log->size() == 0)
        g_log->write("\xEF\xBB\xBF");
    g_logBytes = g_log->size();
    return g_log.get();
}

QByteArray timestamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
}

QString demangled(const std::type_info &t)
{
    int status = 0;
    char *name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    QString s = QString::fromLatin1(status == 0 && name ? name : t.name());
    std::free(name);
    return s;
}

// The switch file is read again only when it changed (path, size or time).
struct ResellerCache {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    NVListClass values;
};
ResellerCache g_reseller;

const NVListClass &resellerValues()
{
    const QString path = UtilsClass::ResellerFileName();
    const QFileInfo fi(path);
    const qint64 size = fi.exists() ? fi.size() : -1;
    const QDateTime modified = fi.exists() ? fi.lastModified() : QDateTime();
    if (path == g_reseller.path && size == g_reseller.size && modified == g_reseller.modified)
        return g_reseller.values;
    g_reseller.path = path;
    g_reseller.size = size;
    g_reseller.modified = modified;
    g_reseller.values.Clear();
    if (size >= 0) {
        try {
            GrabBaseClass file;
            if (file.LoadFromFile(path).isEmpty())
                g_reseller.values = file.Top()->Values();
        } catch (const std::exception &) {
            // An unreadable switch file means defaults.
        }
    }
    return g_reseller.values;
}

bool parseDouble(const QLocale &loc, const QString &text, double &out)
{
    bool ok = false;
    const double v = loc.toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

int romanValue(QChar c)
{
    switch (c.unicode()) {
    case 'M': return 1000;
    case 'D': return 500;
    case 'C': return 100;
    case 'L': return 50;
    case 'X': return 10;
    case 'V': return 5;
    case 'I': return 1;
    default: return 0;
    }
}

template <typename Str, typename Delims>
Str nextTokenImpl(Str &text, const Delims &delimiters)
{
    qsizetype start = 0;
    while (start < text.size() && delimiters.contains(text.at(start)))
        ++start;
    qsizetype end = start;
    while (end < text.size() && !delimiters.contains(text.at(end)))
        ++end;
    Str token = text.mid(start, end - start);
    text = end < text.size() ? text.mid(end + 1) : Str();
    return token;
}

} // namespace

// ---- diagnostic log -----------------------------------------------------------

void UtilsClass::LogMessage(const QByteArray &text)
{
    QMutexLocker lock(&g_logMutex);
    if (!g_logEnabled || g_dataFolder.isEmpty())
        return;
    QFile *f = openLog();
    if (!f)
        return;
    // A long argument (a client's 10 MB path) is cut, after a whole UTF-8 character.
    qsizetype keep = text.size();
    if (!g_logWholeTexts && keep > kLogLineLimit) {
        keep = kLogLineLimit;
        while (keep > 0 && (uchar(text[keep]) & 0xC0) == 0x80)
            --keep;
    }
    QByteArray line;
    line.reserve(keep + 64);
    line += timestamp();
    line += " - ";
    line += QByteArrayView(text).first(keep);
    if (keep < text.size())
        line += " ... (" + QByteArray::number(text.size()) + " bytes in all)";
    line += '\n';
    if (f->write(line) != line.size() || !f->flush()) {
        // A failing log loses the entry, never the caller's work.
        g_log.reset();
        return;
    }
    // A long run starts a new log as a new run does, keeping the three before it.
    g_logBytes += line.size();
    if (g_logBytes >= g_logSizeLimit)
        rotateLogsLocked();
}

void UtilsClass::LogMessageW(const QString &text)
{
    LogMessage(UTF16ToUTF8(text));
}

void UtilsClass::LogException(const QObject *form, const QString &method, const std::exception &e)
{
    try {
        QString line = QStringLiteral("Exception ");
        const auto *ex = dynamic_cast<const Exception *>(&e);
        line += ex ? QString::fromLatin1(ex->ClassName()) : demangled(typeid(e));
        line += QStringLiteral(" in ");
        if (form)
            line += QString::fromLatin1(form->metaObject()->className()) + QLatin1Char('.');
        line += method;
        if (const auto *ole = dynamic_cast<const EOleSysError *>(&e))
            line += QStringLiteral(", Error Code = %1")
                        .arg(QString::number(static_cast<uint32_t>(ole->ErrorCode()), 16), 8);
        line += QStringLiteral(" : ");
        line += ex ? ex->Message() : QString::fromUtf8(e.what());
        LogMessageW(line);
    } catch (const std::exception &inner) {
        LogMessageW(QStringLiteral("Exception %1 raised while logging exception in method %2")
                        .arg(QString::fromUtf8(inner.what()), method));
    }
}

void UtilsClass::RotateLogs()
{
    GetDataFolder();
    QMutexLocker lock(&g_logMutex);
    rotateLogsLocked();
}

void UtilsClass::SetLogWholeTexts(bool on)
{
    QMutexLocker lock(&g_logMutex);
    g_logWholeTexts = on;
}

void UtilsClass::SetLogSizeLimit(qint64 bytes)
{
    QMutexLocker lock(&g_logMutex);
    g_logSizeLimit = bytes;
}

void UtilsClass::rotateLogsLocked()
{
    g_log.reset();
    if (g_dataFolder.isEmpty())
        return;
    const QString base = g_dataFolder + kProgramBaseName;
    auto shift = [&](const QString &from, const QString &to) {
        if (!QFileInfo::exists(from))
            return true;
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    QFile::remove(base + QStringLiteral("3.dbg"));
    if (!shift(base + QStringLiteral("2.dbg"), base + QStringLiteral("3.dbg")))
        return;
    if (!shift(base + QStringLiteral("1.dbg"), base + QStringLiteral("2.dbg")))
        return;
    if (!shift(base + QStringLiteral(".dbg"), base + QStringLiteral("1.dbg")))
        return;
    QFile::remove(base + QStringLiteral(".dbg"));
}

void UtilsClass::LogSystemMemory()
{
    try {
        QFile f(QStringLiteral("/proc/meminfo"));
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read /proc/meminfo"));
        qint64 total = 0, avail = 0, swapTotal = 0, swapFree = 0, vmTotal = 0, vmUsed = 0;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QList<QByteArray> parts = raw.simplified().split(' ');
            if (parts.size() < 2)
                continue;
            const qint64 bytes = parts[1].toLongLong() * 1024;
            const QByteArray &key = parts[0];
            if (key == "MemTotal:") total = bytes;
            else if (key == "MemAvailable:") avail = bytes;
            else if (key == "SwapTotal:") swapTotal = bytes;
            else if (key == "SwapFree:") swapFree = bytes;
            else if (key == "VmallocTotal:") vmTotal = bytes;
            else if (key == "Committed_AS:") vmUsed = bytes;
        }
        if (total <= 0)
            throw Exception(QStringLiteral("No memory figures"));
        const qint64 load = (total - avail) * 100 / total;
        LogMessageW(QStringLiteral("Current Memory Load  : %1 %").arg(load));
        LogMessageW(QStringLiteral("Physical(Total)      : %1").arg(total));
        LogMessageW(QStringLiteral("Physical(Available)  : %1").arg(avail));
        LogMessageW(QStringLiteral("Page File(Total)     : %1").arg(swapTotal));
        LogMessageW(QStringLiteral("Page File(Available) : %1").arg(swapFree));
        LogMessageW(QStringLiteral("Virtual(Total)       : %1").arg(vmTotal));
        LogMessageW(QStringLiteral("Virtual(Available)   : %1").arg(std::max<qint64>(0, vmTotal - vmUsed)));
    } catch (const std::exception &e) {
        LogMessageW(QStringLiteral("DebugSystemMemory exception: ") + QString::fromUtf8(e.what()));
    }
}

bool UtilsClass::IsWindows7()
{
    return os::kIsNTFamily && os::kWindowsMajor == 6 && os::kWindowsMinor == 1;
}

void UtilsClass::LogWindowsVersion()
{
    if (IsWindows7())
        LogMessage("Running Windows 7");
    LogMessageW(QStringLiteral("Operating system: ") + QSysInfo::prettyProductName() + QStringLiteral(", kernel ") +
                QSysInfo::kernelVersion());
    // Where the shipped data files are read from (an installed program: its share folder).
    LogMessageW(QStringLiteral("Program folder: ") + ProgramFolder());
}

void UtilsClass::SetLoggingEnabled(bool on)
{
    QMutexLocker lock(&g_logMutex);
    g_logEnabled = on;
    if (!on)
        g_log.reset();
}

bool UtilsClass::LoggingEnabled()
{
    QMutexLocker lock(&g_logMutex);
    return g_logEnabled;
}

QString UtilsClass::LogFileName()
{
    QMutexLocker lock(&g_logMutex);
    return g_dataFolder.isEmpty() ? QString() : logPath(QStringLiteral(".dbg"));
}

void UtilsClass::CloseLog()
{
    QMutexLocker lock(&g_logMutex);
    g_log.reset();
}

void UtilsClass::LogToProgramFolder(const QString &text)
{
    const QString folder = ProgramFolder();
    if (!QFileInfo(folder).isDir()) {
        QuillonTools::MessageDialog(
            QCoreApplication::translate("UtilsClass", "Error changing to application directory for debug file"),
            QString(), QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
        return;
    }
    QFile f(folder + kProgramBaseName + QStringLiteral(".dbg"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QuillonTools::MessageDialog(QCoreApplication::translate("UtilsClass", "Error opening debug file"), QString(),
                                    QuillonTools::mtError, QuillonTools::btn(QuillonTools::mbOK));
        return;
    }
    f.write(QTime::currentTime().toString(QStringLiteral("HHmmss")).toLatin1() + ' ' + UTF16ToUTF8(text) + '\n');
}

// ---- program information --------------------------------------------------------

QString UtilsClass::ProgramFolder() { return os::programFolder(); }
QString UtilsClass::ProgramFileName() { return kProgramFileName; }
QString UtilsClass::ProgramBaseName() { return kProgramBaseName; }

QString UtilsClass::GetDataFolder()
{
    {
        QMutexLocker lock(&g_logMutex);
        if (!g_dataFolder.isEmpty())
            return g_dataFolder;
    }
    const QString folder = os::dataFolder();
    {
        QMutexLocker lock(&g_logMutex);
        g_dataFolder = folder;
    }
    // The platform layers report into the same log.
    os::setLogSink([](const QString &line) { LogMessageW(line); });
    return folder;
}

QString UtilsClass::GetCommonDataFolder() { return os::commonDataFolder(); }

void UtilsClass::CopyLocalData(const QString &fileName, bool overwrite)
{
    const QString source = ProgramFolder() + fileName;
    const QString target = GetDataFolder() + fileName;
    if (QFileInfo(ProgramFolder()).canonicalFilePath() == QFileInfo(GetDataFolder()).canonicalFilePath())
        return;
    if (!QFileInfo::exists(source))
        return;
    if (!overwrite && QFileInfo::exists(target))
        return;
    const int rc = TFileUtils::CopyFileShell(source, target);
    if (rc != 0)
        LogMessageW(QStringLiteral("MakeLocalCopy: FileCopy Failed for %1, Result = %2").arg(fileName).arg(rc));
}

void UtilsClass::SetProcessPriority(int priorityClass, bool tolerateErrors)
{
    const QString err = os::setProcessPriority(priorityClass);
    if (err.isEmpty())
        return;
    LogMessageW(QStringLiteral("SetPriorityClass Exception: ") + err);
    if (!tolerateErrors)
        throw EOSError(err, 0);
}

// ---- startup switches ----------------------------------------------------------

QString UtilsClass::ResellerFileName() { return ProgramFolder() + QStringLiteral("Reseller.chl"); }

QString UtilsClass::GetReseller(const QString &name, bool log)
{
    const QString value = resellerValues().Get(name);
    if (log)
        LogMessageW(QStringLiteral("GetReseller: ") + name + QStringLiteral(" : ") + value);
    LogMessageW(QStringLiteral("ValName=") + name);
    return value;
}

bool UtilsClass::GetResellerBool(const QString &name, bool defaultValue)
{
    const QString v = GetReseller(name).trimmed().toLower();
    if (!v.isEmpty() && QStringLiteral("truefalse").contains(v))
        return v == QLatin1String("true");
    return defaultValue;
}

int UtilsClass::GetResellerInt(const QString &name, int defaultValue)
{
    bool ok = false;
    const int v = GetReseller(name).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

double UtilsClass::GetResellerFloat(const QString &name, double defaultValue)
{
    double v = 0;
    return parseDouble(QLocale::c(), GetReseller(name).trimmed(), v) ? v : defaultValue;
}

QString UtilsClass::GetResellerString(const QString &name, const QString &defaultValue)
{
    const QString v = GetReseller(name).trimmed();
    return v.isEmpty() ? defaultValue : v;
}

QString UtilsClass::GetResellerRaw(const QString &name)
{
    LogMessageW(QStringLiteral("ValName=") + name);
    return resellerValues().Get(name);
}

bool UtilsClass::HasReseller(const QString &name)
{
    return resellerValues().Contains(name);
}

bool UtilsClass::LaunchWebURL(const QString &switchName, const QString &defaultUrl)
{
    QString url = resellerValues().Get(switchName).trimmed();
    if (url.isEmpty()) {
        LogMessageW(QStringLiteral("LaunchWebURL Tag: ") + switchName + QStringLiteral(" not found in reseller file"));
        url = defaultUrl;
    }
    if (url.isEmpty() || url.startsWith(QLatin1Char('/')))
        return false; // addresses only, never a local program or file
    return QuillonTools::OpenDocument(url);
}

// ---- registry one-liners -----------------------------------------------------------

namespace {
reg::Hive *hiveOf(int root) { return reg::HiveFor(static_cast<reg::RootKey>(root)); }
} // namespace

bool UtilsClass::RegKeyExists(int root, const QString &key)
{
    reg::Hive *h = hiveOf(root);
    return h && h->KeyExists(key);
}

bool UtilsClass::RegValueExists(int root, const QString &key, const QString &name)
{
    reg::Hive *h = hiveOf(root);
    return h && h->ValueExists(key, name);
}

bool UtilsClass::RegDeleteValue(int root, const QString &key, const QString &name)
{
    reg::Hive *h = hiveOf(root);
    return h && h->DeleteValue(key, name);
}

bool UtilsClass::RegWriteInteger(int root, const QString &key, const QString &name, int value)
{
    reg::Hive *h = hiveOf(root);
    return h && h->WriteValue(key, name, reg::Value::DWord(static_cast<quint32>(value)));
}

QString UtilsClass::RegReadString(int root, const QString &key, const QString &name)
{
    reg::Hive *h = hiveOf(root);
    if (!h)
        return QString();
    const auto v = h->ReadValue(key, name);
    return v ? v->AsText() : QString();
}

bool UtilsClass::RegCreateKey(int root, const QString &key)
{
    reg::Hive *h = hiveOf(root);
    return h && h->CreateKey(key);
}

// ---- numbers and text -------------------------------------------------------------

double UtilsClass::MyStrToFloat(const QString &text)
{
    const QString t = text.trimmed();
    double v = 0;
    // The C form first: "1.500" must never be read as 1500 through a user's
    // grouping separator.
    if (parseDouble(QLocale::c(), t, v) || parseDouble(QLocale(), t, v))
        return v;
    const QString msg = QStringLiteral("'%1' is not a valid floating point value").arg(text);
    LogToProgramFolder(QStringLiteral("MyStrToFloat Exception: ") + msg);
    throw EConvertError(msg);
}

double UtilsClass::SafeStrToFloat(const QString &text)
{
    double v = 0;
    if (parseDouble(QLocale::c(), text.trimmed(), v))
        return v;
    LogMessageW(QStringLiteral("SafeStrToFloat Exception: '%1' is not a valid floating point value").arg(text));
    return 0;
}

int UtilsClass::RomanToInt(const QString &text)
{
    int total = 0;
    for (qsizetype i = 0; i < text.size();) {
        const int v = romanValue(text.at(i));
        if (v == 0)
            throw EQuillonException(QStringLiteral("Invalid Roman Numeral Symbol"));
        if (i + 1 < text.size()) {
            const int next = romanValue(text.at(i + 1));
            if (next == 0)
                throw EQuillonException(QStringLiteral("Invalid Roman Numeral Symbol"));
            if (next > v) {
                total += next - v;
                i += 2;
                continue;
            }
        }
        total += v;
        ++i;
    }
    return total;
}

QString UtilsClass::IntToRoman(int n)
{
    static const struct {
        int value;
        const char *text;
    } table[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                 {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString out;
    for (const auto &e : table) {
        while (n >= e.value) {
            out += QLatin1String(e.text);
            n -= e.value;
        }
    }
    return out;
}

bool UtilsClass::IsRomanNumeral(const QString &text)
{
    // An empty text would round-trip to itself; it is no numeral.
    if (text.isEmpty())
        return false;
    try {
        return IntToRoman(RomanToInt(text)) == text;
    } catch (const EQuillonException &) {
        return false;
    }
}

QString UtilsClass::FormatFileSize(qint64 bytes)
{
    double value;
    QString unit;
    if (bytes >= 1073741824LL) {
        value = double(bytes) / 1073741824.0;
        unit = QStringLiteral("G");
    } else if (bytes < 1048576LL) {
        value = double(bytes) / 1024.0;
        unit = QStringLiteral("K");
    } else {
        value = double(bytes) / 1048576.0;
        unit = QStringLiteral("M");
    }
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(value, 'f', 2) + QLatin1Char(' ') + unit;
}

int UtilsClass::CompareVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    const qsizetype shared = std::min(pa.size(), pb.size());
    for (qsizetype i = 0; i < shared; ++i) {
        bool oka = false, okb = false;
        const qlonglong va = pa[i].trimmed().toLongLong(&oka);
        const qlonglong vb = pb[i].trimmed().toLongLong(&okb);
        if (!oka || !okb)
            return 0;
        if (va != vb)
            return va < vb ? -1 : 1;
    }
    if (pa.size() == pb.size())
        return 0;
    return pa.size() < pb.size() ? -1 : 1;
}

QByteArray UtilsClass::NextToken(QByteArray &text, const QByteArray &delimiters)
{
    return nextTokenImpl(text, delimiters);
}

QString UtilsClass::NextToken(QString &text, const QString &delimiters)
{
    return nextTokenImpl(text, delimiters);
}

bool UtilsClass::IsLatin1(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 255)
            return false;
    return true;
}

bool UtilsClass::IsWesternLanguage(int languageId)
{
    switch (languageId & 0xFF) {
    case 6: case 7: case 9: case 10: case 12: case 16: case 19: case 22: case 29:
        return true;
    default:
        return false;
    }
}

QByteArray UtilsClass::UTF16ToUTF8(const QString &text)
{
    // Surrogate pairs become one four-byte sequence.
    return text.toUtf8();
}

QStringList UtilsClass::SplitAtChar(const QString &text, QChar c)
{
    QStringList parts = text.split(c);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

QStringList UtilsClass::SplitAtText(const QString &text, const QString &delimiter)
{
    if (delimiter.isEmpty())
        return text.isEmpty() ? QStringList() : QStringList{text};
    return text.split(delimiter, Qt::SkipEmptyParts);
}

QString UtilsClass::RemoveChar(const QString &text, QChar c)
{
    QString s = text;
    s.remove(c);
    return s;
}

QString UtilsClass::ReplaceAll(const QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return text;
    QString s = text;
    s.replace(from, to);
    return s;
}

QString UtilsClass::RemoveSpaces(const QString &text)
{
    return RemoveChar(text, QLatin1Char(' '));
}
