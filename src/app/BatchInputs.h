#pragma once
// The files a conversion run takes: files as given, folders as the documents in them
// (with --recursive, in their subfolders too), never the run's own output folder.

#include <QString>
#include <QStringList>

namespace BatchInputs {
// Files stay as given (a file the readers cannot take is reported when it is converted);
// a folder gives its documents of the supported types, sorted by name, hidden files and
// folders left out, and nothing inside `outputFolder`. Folders that cannot be read or hold
// no documents are added to `problems` as one line each.
QStringList Collect(const QStringList &paths, bool recursive, const QString &outputFolder, QStringList *problems);
} // namespace BatchInputs
