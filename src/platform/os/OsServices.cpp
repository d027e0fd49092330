#include "platform/os/OsServices.h"

#include "platform/os/WorkFiles.h"

#include "platform/os/PlatformLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace os {

namespace {
QMutex g_mutex;
QString g_programFolder;
QString g_tempParent;
QString g_tempFallback; // this process's own temporary folder when the usual one is refused
QString g_tempProblem;

QString withSlash(QString s)
{
    if (!s.endsWith('/'))
        s += '/';
    return s;
}

QString envOr(const char *name, const QString &fallback)
{
    const QByteArray v = qgetenv(name);
    if (!v.isEmpty() && v.startsWith('/'))
        return QString::fromLocal8Bit(v);
    return fallback;
}

// Creates every missing level of path; the last one with mode 0700.
bool makePrivateFolder(const QString &path)
{
    QDir d;
    if (!d.mkpath(path))
        return false;
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return true;
}
} // namespace

QString programFolder()
{
    QMutexLocker lock(&g_mutex);
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QDir::currentPath();
    QDir d(dir);
    if (d.dirName() == QLatin1String("bin")) {
        const QString shared = d.absoluteFilePath(QStringLiteral("../share/lectavox"));
        if (QFileInfo(shared).isDir())
            dir = QDir::cleanPath(shared);
    }
    return withSlash(dir);
}

void setProgramFolder(const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    g_programFolder = folder.isEmpty() ? QString() : withSlash(QDir::cleanPath(folder));
}

QString xdgConfigHome()
{
    return QDir::cleanPath(envOr("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config")));
}

QString xdgDataHome()
{
    return QDir::cleanPath(envOr("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share")));
}

QString dataFolder()
{
    const QString path = xdgDataHome() + QStringLiteral("/QuillonTech/Lectavox");
    if (!makePrivateFolder(path))
        return QString();
    return withSlash(path);
}

QString settingsFolder()
{
    const QString path = xdgConfigHome() + QStringLiteral("/QuillonTech");
    if (!makePrivateFolder(path))
        return QString();
    return withSlash(path);
}

QString commonDataFolder()
{
    QString dirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS"));
    QString first = dirs.section(':', 0, 0);
    if (first.isEmpty() || !first.startsWith('/'))
        first = QStringLiteral("/usr/local/share");
    return withSlash(QDir::cleanPath(first + QStringLiteral("/QuillonTech/Lectavox")));
}

namespace {
// A fresh private folder for this process when the usual one is refused; made once and
// removed at exit when it is empty.
QString fallbackTempFolder(const QString &parent, const QString &refusedPath, const QString &why)
{
    QMutexLocker lock(&g_mutex);
    if (!g_tempFallback.isEmpty() && QFileInfo(g_tempFallback).isDir())
        return withSlash(g_tempFallback);
    QByteArray tmpl = QFile::encodeName(QDir::cleanPath(parent) + QStringLiteral("/lectavox-%1-XXXXXX").arg(::getuid()));
    if (!::mkdtemp(tmpl.data())) {
        g_tempProblem = QStringLiteral("The temporary folder %1 cannot be used (%2), and no other could be made: %3")
                            .arg(refusedPath, why, QString::fromLocal8Bit(std::strerror(errno)));
        log(g_tempProblem);
        return QString();
    }
    g_tempFallback = QFile::decodeName(tmpl);
    g_tempProblem = QStringLiteral("The temporary folder %1 cannot be used (%2); this run uses %3 instead")
                        .arg(refusedPath, why, g_tempFallback);
    log(g_tempProblem);
    static const bool once = [] {
        std::atexit([] { ::rmdir(QFile::encodeName(g_tempFallback).constData()); });
        return true;
    }();
    Q_UNUSED(once);
    return withSlash(g_tempFallback);
}
} // namespace

void setTempParent(const QString &parent)
{
    QMutexLocker lock(&g_mutex);
    g_tempParent = parent.trimmed();
}

QString privateFolderIn(const QString &parent, QString *refused, bool make)
{
    const QString path = QDir::cleanPath(parent) + QStringLiteral("/lectavox-") + QString::number(::getuid());
    const QByteArray native = QFile::encodeName(path);
    refused->clear();
    struct stat st {};
    if (make && ::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        *refused = QString::fromLocal8Bit(std::strerror(errno));
    else if (::lstat(native.constData(), &st) != 0)
        *refused = QString::fromLocal8Bit(std::strerror(errno));
    // Someone else's folder or a link planted under our name is not ours to use.
    else if (S_ISLNK(st.st_mode))
        *refused = QStringLiteral("it is a link");
    else if (!S_ISDIR(st.st_mode))
        *refused = QStringLiteral("it is not a folder");
    else if (st.st_uid != ::getuid())
        *refused = QStringLiteral("it belongs to another user");
    if (!refused->isEmpty())
        return QString();
    if ((st.st_mode & 0777) != 0700)
        ::chmod(native.constData(), 0700);
    return withSlash(path);
}

QString tempFolder()
{
    QString parent;
    {
        QMutexLocker lock(&g_mutex);
        parent = g_tempParent;
    }
    if (parent.isEmpty() || !QFileInfo(parent).isDir())
        parent = QDir::tempPath();
    QString refused;
    const QString folder = privateFolderIn(parent, &refused);
    if (!folder.isEmpty())
        return folder;
    return fallbackTempFolder(parent, QDir::cleanPath(parent) + QStringLiteral("/lectavox-") + QString::number(::getuid()),
                              refused);
}

QString tempFolderProblem()
{
    QMutexLocker lock(&g_mutex);
    return g_tempProblem;
}

DiskSpace diskSpace(const QString &path)
{
    DiskSpace r;
    QFileInfo fi(path.isEmpty() ? QDir::currentPath() : path);
    QString probe = fi.absoluteFilePath();
    // Walk up to the nearest folder that exists.
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QString up = QFileInfo(probe).absolutePath();
        if (up == probe)
            break;
        probe = up;
    }
    struct statvfs sv {};
    if (probe.isEmpty() || ::statvfs(QFile::encodeName(probe).constData(), &sv) != 0)
        return r;
    r.freeBytes = static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
    r.totalBytes = static_cast<int64_t>(sv.f_blocks) * static_cast<int64_t>(sv.f_frsize);
    return r;
}

QString loginName()
{
    struct passwd pw {};
    struct passwd *res = nullptr;
    char buf[4096];
    if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name)
        return QString::fromLocal8Bit(res->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

QString setProcessPriority(int priorityClass)
{
    int nice = 0;
    switch (priorityClass) {
    case 0x40: nice = 19; break;
    case 0x4000: nice = 10; break;
    case 0x20: nice = 0; break;
    case 0x8000: nice = -5; break;
    case 0x80: nice = -10; break;
    case 0x100: nice = -20; break;
    default: return QStringLiteral("Unknown priority class %1").arg(priorityClass);
    }
    if (::setpriority(PRIO_PROCESS, 0, nice) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

namespace {
// The umask, read without changing it (another thread may be creating files).
mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask);
            }
    }
    return 022;
}
} // namespace

bool setUserFileMode(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0666 & ~processUmask()) == 0;
}

namespace {
std::function<void(AtomicWriteStep, const QString &)> &atomicWriteObserver()
{
    static std::function<void(AtomicWriteStep, const QString &)> observer;
    return observer;
}
void tellStep(AtomicWriteStep step, const QString &path)
{
    if (atomicWriteObserver())
        atomicWriteObserver()(step, path);
}
} // namespace

void setAtomicWriteObserver(std::function<void(AtomicWriteStep, const QString &)> observer)
{
    atomicWriteObserver() = std::move(observer);
}

QString writeFileAtomically(const QString &path, const QByteArray &data, int mode)
{
    bool given = false;
    return writeFileAtomically(
        path,
        [&](QByteArray &piece) {
            if (given)
                return false;
            piece = data;
            given = true;
            return true;
        },
        mode);
}

QString writeFileAtomically(const QString &path, const std::function<bool(QByteArray &piece)> &nextPiece, int mode)
{
    const QFileInfo fi(path);
    const QByteArray dir = QFile::encodeName(fi.absolutePath());
    // A hidden work file beside the target, in the journal: a kill in the middle of the write
    // leaves nothing that the next start does not remove.
    const QString temp = createWorkFile(fi.absolutePath(), u'.' + fi.fileName().left(40), QString());
    if (temp.isEmpty())
        return QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray tmpl = QFile::encodeName(temp);
    const int fd = ::open(tmpl.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return QString::fromLocal8Bit(std::strerror(err));
    }
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmpl.constData());
        return QString::fromLocal8Bit(std::strerror(err));
    };
    ::fchmod(fd, static_cast<mode_t>(mode));
    tellStep(AtomicWriteStep::TempCreated, path);
    QByteArray data;
    while (nextPiece(data)) {
        const char *p = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fail(errno);
            }
            p += n;
            left -= n;
        }
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    tellStep(AtomicWriteStep::TempWritten, path);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return QString::fromLocal8Bit(std::strerror(err));
    }
    if (::rename(tmpl.constData(), QFile::encodeName(fi.absoluteFilePath()).constData()) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return QString::fromLocal8Bit(std::strerror(err));
    }
    tellStep(AtomicWriteStep::Replaced, path);
    // Make the rename itself durable.
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return QString();
}

bool hasDesktop()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString p = QGuiApplication::platformName();
    return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

bool openUrl(const QUrl &url)
{
    // Only web and mail addresses: a file or program address from a settings
    // file or a switch must not be run through the browser hand-off.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
        return false;
    if (!hasDesktop())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace os
