#pragma once
// Operating-system services: the version the program reports, its folders,
// disk space, the login name, process priority and opening addresses.

#include <QString>

#include <functional>
#include <QUrl>
#include <cstdint>

namespace os {

// The program takes the branches of the newest system family it knows:
// the platform reports itself as NT 6.1.
constexpr int kWindowsMajor = 6;
constexpr int kWindowsMinor = 1;
constexpr bool kIsNTFamily = true;

// The folder of the program's shipped files: the executable's folder, or
// <prefix>/share/lectavox when installed beside a "bin" folder. Tests may
// point it elsewhere with setProgramFolder().
QString programFolder();
void setProgramFolder(const QString &folder);

// $XDG_CONFIG_HOME (default ~/.config) and $XDG_DATA_HOME (default
// ~/.local/share), without a trailing slash.
QString xdgConfigHome();
QString xdgDataHome();

// The per-user data folder $XDG_DATA_HOME/QuillonTech/Lectavox with a
// trailing "/", created with mode 0700 when missing. Empty when it cannot be
// created.
QString dataFolder();
// The per-user settings folder $XDG_CONFIG_HOME/QuillonTech (created, 0700).
QString settingsFolder();
// The shared data folder (read-only on this platform): the first folder of
// $XDG_DATA_DIRS + "/QuillonTech/Lectavox/".
QString commonDataFolder();

// The program's private temporary folder: "lectavox-<uid>" inside the
// parent (default QDir::tempPath(), which honours TMPDIR), mode 0700 and
// owned by the user. Never a shared folder itself. Ends with "/". When that
// name is taken by something else (a link, another user's folder, a file),
// a fresh private folder of this process's own (mkdtemp); empty only when
// none can be made.
QString tempFolder();
// The user's own folder "lectavox-UID" in `parent` (made 0700 when missing, unless `make` is
// false), with a final slash; empty, with the reason in `refused`, when it is missing, cannot
// be made or is not the user's own.
QString privateFolderIn(const QString &parent, QString *refused, bool make = true);
// Why the usual temporary folder was refused and what is used instead; empty when it
// was not.
QString tempFolderProblem();
// A non-empty parent replaces QDir::tempPath() for the private folder.
void setTempParent(const QString &parent);

struct DiskSpace {
    int64_t freeBytes = -1;  // bytes available to the user; -1 unknown
    int64_t totalBytes = -1; // -1 unknown
};
// The space of the file system holding path (or its nearest existing folder).
DiskSpace diskSpace(const QString &path);

// The user's login name.
QString loginName();

// Sets the process's scheduling priority from a Windows priority class
// (0x40 idle, 0x4000 below normal, 0x20 normal, 0x8000 above normal,
// 0x80 high, 0x100 realtime). Returns an empty text on success, else why not.
QString setProcessPriority(int priorityClass);

// Replaces path with data: written to a new file beside it (mode `mode`),
// flushed to disk and renamed over it, so that a crash at any moment leaves
// the old or the new content, never a mix. Returns an empty text on success,
// else the reason.
QString writeFileAtomically(const QString &path, const QByteArray &data, int mode = 0600);
// The same with the content given piece by piece: `nextPiece` fills its argument and returns
// true while there is more.
QString writeFileAtomically(const QString &path, const std::function<bool(QByteArray &piece)> &nextPiece, int mode = 0600);

// The steps of writeFileAtomically, told to an observer (tests stop a writer at each to kill
// it there). Nothing observes them in the program.
enum class AtomicWriteStep { TempCreated, TempWritten, Replaced };
void setAtomicWriteObserver(std::function<void(AtomicWriteStep step, const QString &path)> observer);

// Gives a finished result (a work file about to be renamed into place) the mode
// the user's other new files get: 0666 without the process's umask. False when
// the mode cannot be changed.
bool setUserFileMode(const QString &path);

// True when a desktop is there to open windows and addresses on.
bool hasDesktop();
// Opens an address with the desktop's handler; false where there is no
// desktop or the handler refused.
bool openUrl(const QUrl &url);

} // namespace os
