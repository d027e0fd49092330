#pragma once
// Work files (rendered waves, resampled waves, encodings before they are renamed into
// place): made at once under unique names that carry the process id, noted in a journal in
// the data folder, and removed by this process when its run ends or it is stopped by a
// signal, or by a later start when the process that made them died.

#include <QString>
#include <QStringList>

namespace os {

// Makes an empty work file "<stem>-<pid>-XXXXXX<ext>" in `folder` and remembers it; raises
// nothing, returns an empty string with `error` (and errno) set when it cannot be made. A work file
// that is renamed into place or deleted needs no further word: only paths that still
// exist are ever removed.
QString createWorkFile(const QString &folder, const QString &stem, const QString &ext, QString *error = nullptr);
// Makes an empty private folder "<stem>-<pid>-XXXXXX" in `folder` (mkdtemp) for one run's
// work files and remembers it as a work file is; empty with `error` set when it cannot be made.
QString createWorkFolder(const QString &folder, const QString &stem, QString *error = nullptr);
// Deletes a work folder made above with the regular files left in it (never following a link).
void removeWorkFolder(const QString &folder);
// Deletes every work file this process still holds (a stopped run, shutdown).
void removeWorkFiles();
// Deletes the work files in the journal whose process is gone: regular files only (never a
// link), owned by this user, named with that process's id; a work folder goes with the
// regular files in it. Returns what was removed.
QStringList removeStaleWorkFiles();
// Deletes this process's work files from a signal handler (async-signal-safe: unlink and
// kill only), and ends the child processes noted below (an extractor would outlive us). The
// caller must end the process next: a thread that makes a work file from then on waits for it.
void removeWorkFilesFromSignalHandler();
// A child process (a text extractor) that a stopped run ends with it; forgotten once it ended.
void noteChildProcess(qint64 pid);
void forgetChildProcess(qint64 pid);

} // namespace os
