#include "platform/os/WorkFiles.h"

#include "platform/os/OsServices.h"
#include "platform/os/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// The paths this process holds, as C strings a signal handler can read without locking.
constexpr int kSlots = 256;
std::atomic<char *> g_slots[kSlots];
// Set by a signal handler before it removes the work files and ends the process: a thread that
// makes a work file meanwhile removes it and waits for that end instead of going on.
std::atomic<bool> g_stopping{false};

[[noreturn]] void waitForTheEnd()
{
    for (;;)
        ::pause();
}
QMutex g_journalMutex;

// The journals: the data folder's, and the temporary folder's for the lines the data folder
// cannot take (a full disk). A start reads both.
QStringList journalPaths()
{
    QStringList paths;
    if (const QString folder = dataFolder(); !folder.isEmpty())
        paths << folder + QStringLiteral("WorkFiles.lst");
    if (const QString temp = tempFolder(); !temp.isEmpty())
        paths << temp + QStringLiteral("WorkFiles.lst");
    paths.removeDuplicates();
    return paths;
}

// Past this size a journal drops the lines of files that are gone (written into place, or
// removed), so that a long session of saves does not make it grow for ever.
constexpr off_t kCompactFrom = 64 * 1024;

QByteArray readAll(int fd)
{
    QByteArray all;
    char buf[65536];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        all.append(buf, n);
    return all;
}

void rewrite(int fd, const QByteArray &lines)
{
    if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0)
        [[maybe_unused]] const ssize_t n = ::write(fd, lines.constData(), size_t(lines.size()));
}

void compact(int fd)
{
    QByteArray kept;
    struct stat st {};
    for (const QByteArray &line : readAll(fd).split('\n'))
        if (const qsizetype tab = line.indexOf('\t'); tab > 0 && ::lstat(line.mid(tab + 1).constData(), &st) == 0)
            kept += line + '\n';
    rewrite(fd, kept);
}

// Appends the line whole or not at all, under an exclusive lock (a start cleaning the
// journal never loses it).
bool appendLine(const QString &file, const QByteArray &line)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = false;
    if (::flock(fd, LOCK_EX) == 0) {
        const off_t before = ::lseek(fd, 0, SEEK_END);
        ok = ::write(fd, line.constData(), size_t(line.size())) == ssize_t(line.size());
        if (!ok && before >= 0)
            [[maybe_unused]] const int r = ::ftruncate(fd, before); // no half line for the next to join
        else if (ok && before + off_t(line.size()) > kCompactFrom)
            compact(fd);
    }
    ::close(fd);
    return ok;
}

bool take(char *copy)
{
    for (auto &slot : g_slots) {
        char *expected = nullptr;
        if (slot.compare_exchange_strong(expected, copy))
            return true;
    }
    return false;
}

void hold(const QByteArray &path)
{
    char *copy = ::strdup(path.constData());
    if (take(copy))
        return;
    // Full: forget the files that are gone (renamed into place or deleted), then try again.
    struct stat st {};
    for (auto &slot : g_slots)
        if (char *p = slot.load(); p && ::lstat(p, &st) != 0 && slot.compare_exchange_strong(p, nullptr))
            std::free(p);
    if (!take(copy))
        std::free(copy); // still journaled: a later start removes it if it is left behind
}

// Notes "<pid>\t<path>" in the first journal that takes it.
void journal(const QByteArray &path)
{
    const QByteArray line = QByteArray::number(::getpid()) + '\t' + path + '\n';
    QMutexLocker lock(&g_journalMutex);
    for (const QString &file : journalPaths())
        if (appendLine(file, line))
            return;
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        log(QStringLiteral("No journal can take the work files of this process (%1): a kill would leave them behind")
                .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

// Removes the regular files directly inside `dir` (a folder of ours), then the folder.
bool removeFolderAndFiles(const QByteArray &dir)
{
    QDir d(QFile::decodeName(dir));
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        const QByteArray path = dir + '/' + QFile::encodeName(name);
        if (::lstat(path.constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            ::unlink(path.constData());
    }
    return ::rmdir(dir.constData()) == 0;
}

bool alive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

} // namespace

QString createWorkFile(const QString &folder, const QString &stem, const QString &ext, QString *error)
{
    const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
    // The name is in the journal before the file exists, so that a kill at any moment leaves
    // nothing a later start does not know of.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        const QByteArray path = QFile::encodeName(dir + stem + QStringLiteral("-%1-").arg(::getpid()) + suffix + ext);
        journal(path);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            hold(path);
            if (g_stopping.load()) {
                ::unlink(path.constData());
                waitForTheEnd();
            }
            return QFile::decodeName(path);
        }
        if (errno != EEXIST)
            break;
    }
    const int err = errno;
    if (error)
        *error = QStringLiteral("Cannot make a work file in %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(err)));
    errno = err; // for callers that word the failure themselves
    return QString();
}

QString createWorkFolder(const QString &folder, const QString &stem, QString *error)
{
    const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
    QByteArray tmpl = QFile::encodeName(dir + stem + QStringLiteral("-%1-XXXXXX").arg(::getpid()));
    // Journaled once made: a kill in between leaves at most an empty folder behind.
    if (!::mkdtemp(tmpl.data())) {
        if (error)
            *error = QStringLiteral("Cannot make a work folder in %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }
    journal(tmpl);
    hold(tmpl);
    return QFile::decodeName(tmpl);
}

void removeWorkFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(folder);
    removeFolderAndFiles(path);
    for (auto &slot : g_slots)
        if (char *p = slot.load(); p && path == p && slot.compare_exchange_strong(p, nullptr))
            std::free(p);
}

void removeWorkFiles()
{
    // Files first, then the work folders they were in (rmdir takes empty folders only).
    for (auto &slot : g_slots)
        if (char *p = slot.load())
            ::unlink(p);
    for (auto &slot : g_slots)
        if (char *p = slot.exchange(nullptr)) {
            ::rmdir(p);
            std::free(p);
        }
}

namespace {
constexpr int kChildSlots = 8;
std::atomic<pid_t> g_children[kChildSlots];
} // namespace

void noteChildProcess(qint64 pid)
{
    for (auto &slot : g_children) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid_t(pid)))
            return;
    }
}

void forgetChildProcess(qint64 pid)
{
    for (auto &slot : g_children) {
        pid_t mine = pid_t(pid);
        slot.compare_exchange_strong(mine, 0);
    }
}

void removeWorkFilesFromSignalHandler()
{
    // The caller ends the process right after (_exit).
    g_stopping.store(true);
    for (auto &slot : g_children)
        if (const pid_t pid = slot.load(); pid > 0)
            ::kill(pid, SIGKILL);
    for (auto &slot : g_slots)
        if (const char *p = slot.load())
            ::unlink(p);
    for (auto &slot : g_slots)
        if (const char *p = slot.load())
            ::rmdir(p);
}

namespace {
void removeStaleIn(const QString &file, QStringList *removed)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return;
    }
    QByteArray kept;
    for (const QByteArray &line : readAll(fd).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        bool ok = false;
        const pid_t pid = pid_t(line.left(tab).toLongLong(&ok));
        const QByteArray path = line.mid(tab + 1);
        if (!ok)
            continue;
        if (alive(pid)) {
            kept += line + '\n';
            continue;
        }
        // Only what a run of ours made: our name with its process id, a regular file we own.
        struct stat st {};
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if (!name.contains(QByteArray('-' + QByteArray::number(pid) + '-')) || ::lstat(path.constData(), &st) != 0 ||
            st.st_uid != ::getuid())
            continue;
        if (S_ISDIR(st.st_mode) ? removeFolderAndFiles(path) : S_ISREG(st.st_mode) && ::unlink(path.constData()) == 0) {
            *removed << QFile::decodeName(path);
            log(QStringLiteral("Removed the work file %1 of an earlier run that did not end").arg(QFile::decodeName(path)));
        }
    }
    rewrite(fd, kept);
    ::close(fd);
}
} // namespace

QStringList removeStaleWorkFiles()
{
    QStringList removed;
    QMutexLocker lock(&g_journalMutex);
    for (const QString &file : journalPaths())
        removeStaleIn(file, &removed);
    return removed;
}

} // namespace os
