#pragma once
// File and folder helpers.

#include <QDateTime>
#include <QString>
#include <QStringList>

class TFileUtils {
public:
    // Deletes a file; a failure is logged, never raised.
    static void SafeDeleteFile(const QString &path);
    // Size of a file that can be opened; raises (and logs) otherwise.
    static qint64 GetFileSize(const QString &path);
    // Size of a file, 0 when it does not exist.
    static qint64 GetFileSize64(const QString &path);
    // A file with no bytes, or only a byte-order mark (EF BB BF, FF FE, FE FF): a text file
    // that holds no text at all. False for a missing file.
    static bool HoldsNoText(const QString &path);
    // Adds the full paths of the files matching mask (wildcards * and ?,
    // case-insensitive) to list; raises EDoesNotExist for a missing folder.
    static void FindFiles(QStringList &list, const QString &folder, const QString &mask, bool recursive);
    // Copies / moves one file, replacing the target; 0 on success, else an
    // error number. The target appears whole or not at all.
    static int CopyFileShell(const QString &source, const QString &target);
    static int MoveFileShell(const QString &source, const QString &target);
    // The path if free, else name + "2" + extension, name + "3" + extension …
    static QString UniqueNumberedName(const QString &path);
    // A text file as an article holds it: decoded by its byte-order mark or content, NULs
    // as blanks, line ends as LF. Raises EOSError when the file cannot be read.
    static QString LoadArticleText(const QString &path);
    // folder + prefix + date number + time-of-day milliseconds + extension,
    // with a counter before the extension while the name is taken.
    static QString UniqueTempName(const QString &folder, const QString &prefix, const QString &extension);
    // Free bytes on the file system of path (nearest existing folder); -1 when
    // unknown, which callers must never take as enough.
    static qint64 DiskFreeBytes(const QString &path);
    static bool FileOrFolderExists(const QString &path);
    // Creation (birth) time; an invalid QDateTime when not found. The numeric
    // forms give seconds since the epoch, -1 when not found.
    static QDateTime FileCreationTime(const QString &path);
    static qint64 FileCreationTimeLocal(const QString &path);
    static qint64 FileCreationTimeUTC(const QString &path);
    // Sets access and modification times (creation times cannot be set here).
    static bool SetFileTimes(const QString &path, const QDateTime &created, const QDateTime &accessed,
                             const QDateTime &modified);
    // The desktop folders behind the indexes 0…8 (programs, start menu,
    // computer, desktop, documents, application data, favourites, templates,
    // desktop); empty for other indexes.
    static QString SpecialFolder(int index);
    // Runs a program (command line split into arguments, no shell) and waits for its end on
    // the calling thread; its exit code, or -1 when it cannot start or crashed.
    static int RunAndWait(const QString &commandLine, int showMode = 1);
    // Starting with the desktop session: an autostart entry named after name.
    static void SetRunAtStartup(const QString &name, const QStringList &command, bool on);
    static bool IsRunAtStartup(const QString &name);
    static QString AutostartFile(const QString &name);
};
