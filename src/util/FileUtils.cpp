#include "util/FileUtils.h"

#include "util/CommonConstants.h"
#include "util/UtilsClass.h"
#include "platform/os/Exception.h"
#include "platform/os/OsServices.h"
#include "platform/os/TextCodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies source into a temporary file beside target, then renames it over
// target, so the target is never half written.
int copyAtomically(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.error() == QFile::OpenError && !QFileInfo::exists(source) ? ENOENT : EACCES;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return EACCES;
    char buf[1 << 16];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            return EIO;
        if (n == 0)
            break;
        if (out.write(buf, n) != n)
            return ENOSPC;
    }
    if (!out.commit())
        return EIO;
    QFile::setPermissions(target, in.permissions());
    return 0;
}

} // namespace

void TFileUtils::SafeDeleteFile(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        UtilsClass::LogMessageW(QStringLiteral("SafeDeleteFile Exception: ") + path + QStringLiteral(": ") +
                                QString::fromLocal8Bit(std::strerror(errno)));
}

qint64 TFileUtils::GetFileSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        const QString msg = QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString());
        UtilsClass::LogMessageW(QStringLiteral("GetFileSize error: ") + msg);
        throw EQuillonException(msg);
    }
    return f.size();
}

qint64 TFileUtils::GetFileSize64(const QString &path)
{
    QFileInfo fi(path);
    return fi.isFile() ? fi.size() : 0;
}

bool TFileUtils::HoldsNoText(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    if (fi.size() == 0)
        return true;
    if (fi.size() > 3)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bytes == "\xEF\xBB\xBF" || bytes == "\xFF\xFE" || bytes == "\xFE\xFF";
}

void TFileUtils::FindFiles(QStringList &list, const QString &folder, const QString &mask, bool recursive)
{
    QFileInfo dirInfo(folder);
    if (!dirInfo.isDir())
        throw EDoesNotExist::Format(QStringLiteral("The directory %s does not exist"), folder);
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                QRegularExpression::CaseInsensitiveOption);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QStringList found;
    while (it.hasNext()) {
        it.next();
        if (re.match(it.fileName()).hasMatch())
            found << it.filePath();
    }
    found.sort();
    list += found;
}

int TFileUtils::CopyFileShell(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        return ENOENT;
    return copyAtomically(source, target);
}

int TFileUtils::MoveFileShell(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        return ENOENT;
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return 0;
    if (errno != EXDEV)
        return errno;
    // Another file system: copy beside the target, then drop the source.
    const int rc = copyAtomically(source, target);
    if (rc == 0)
        QFile::remove(source);
    return rc;
}

QString TFileUtils::UniqueNumberedName(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo fi(path);
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    const QString stem = path.left(path.size() - suffix.size());
    for (int n = 2;; ++n) {
        const QString candidate = stem + QString::number(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString TFileUtils::UniqueTempName(const QString &folder, const QString &prefix, const QString &extension)
{
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QDateTime now = QDateTime::currentDateTime();
    // The date as a day count from 1899-12-30, as date numbers are counted.
    const qint64 dateNumber = QDate(1899, 12, 30).daysTo(now.date());
    const QString base = dir + prefix + QString::number(dateNumber) + QString::number(now.time().msecsSinceStartOfDay());
    QString name = base + extension;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QString::number(n) + extension;
    return name;
}

qint64 TFileUtils::DiskFreeBytes(const QString &path)
{
    return os::diskSpace(path).freeBytes;
}

bool TFileUtils::FileOrFolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QDateTime TFileUtils::FileCreationTime(const QString &path)
{
    QFileInfo fi(path);
    if (!fi.exists())
        return {};
    QDateTime t = fi.birthTime();
    if (!t.isValid())
        t = fi.metadataChangeTime();
    return t;
}

qint64 TFileUtils::FileCreationTimeLocal(const QString &path)
{
    const QDateTime t = FileCreationTime(path);
    if (!t.isValid())
        return -1;
    return t.toSecsSinceEpoch() + t.offsetFromUtc();
}

qint64 TFileUtils::FileCreationTimeUTC(const QString &path)
{
    const QDateTime t = FileCreationTime(path);
    return t.isValid() ? t.toSecsSinceEpoch() : -1;
}

bool TFileUtils::SetFileTimes(const QString &path, const QDateTime &, const QDateTime &accessed,
                              const QDateTime &modified)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    bool ok = true;
    if (accessed.isValid())
        ok = f.setFileTime(accessed, QFileDevice::FileAccessTime) && ok;
    if (modified.isValid())
        ok = f.setFileTime(modified, QFileDevice::FileModificationTime) && ok;
    return ok;
}

QString TFileUtils::SpecialFolder(int index)
{
    auto loc = [](QStandardPaths::StandardLocation l) { return QStandardPaths::writableLocation(l); };
    switch (index) {
    case 0: // start menu
    case 1: // programs
        return loc(QStandardPaths::ApplicationsLocation);
    case 2: // the computer
        return QStringLiteral("/");
    case 3: // desktop folder
    case 8: // desktop
        return loc(QStandardPaths::DesktopLocation);
    case 4: { // documents
        QString d = loc(QStandardPaths::DocumentsLocation);
        return d.isEmpty() ? QDir::homePath() : d;
    }
    case 5: // application data
        return os::xdgDataHome();
    case 6: // favourites
        return QDir::homePath();
    case 7: // templates
        return QDir::homePath() + QStringLiteral("/Templates");
    default:
        return QString();
    }
}

QString TFileUtils::LoadArticleText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EOSError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()), 2);
    QString text = os::decode8Bit(f.readAll());
    if (f.error() != QFileDevice::NoError)
        throw EOSError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, f.errorString()), 5);
    // A NUL is a blank: the editor and the engines would end the text there.
    text.replace(QChar(u'\0'), QChar(u' '));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

int TFileUtils::RunAndWait(const QString &commandLine, int)
{
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return -1;
    const QString program = args.takeFirst();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // Blocks the calling thread until the program ends; no events are run meanwhile.
    p.start(program, args);
    if (p.waitForStarted(-1))
        p.waitForFinished(-1);
    if (p.error() == QProcess::FailedToStart || p.exitStatus() == QProcess::CrashExit)
        return -1;
    return p.exitCode();
}

QString TFileUtils::AutostartFile(const QString &name)
{
    QString file;
    for (QChar c : name.toLower())
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            file += c;
    if (file.isEmpty())
        file = QStringLiteral("lectavox");
    return os::xdgConfigHome() + QStringLiteral("/autostart/") + file + QStringLiteral(".desktop");
}

void TFileUtils::SetRunAtStartup(const QString &name, const QStringList &command, bool on)
{
    const QString path = AutostartFile(name);
    if (!on) {
        QFile::remove(path);
        return;
    }
    // Exec arguments are quoted as desktop entries want them: inside double
    // quotes, backslash before " ` $ and \, and % doubled.
    QStringList quoted;
    for (const QString &arg : command) {
        QString a;
        for (QChar c : arg) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                a += QLatin1Char('\\');
            if (c == QLatin1Char('%'))
                a += QLatin1Char('%');
            a += c;
        }
        quoted << QLatin1Char('"') + a + QLatin1Char('"');
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name +
                   QStringLiteral("\nExec=") + quoted.join(QLatin1Char(' ')) +
                   QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    f.write(text.toUtf8());
    f.commit();
}

bool TFileUtils::IsRunAtStartup(const QString &name)
{
    return QFileInfo(AutostartFile(name)).isFile();
}
