#pragma once
// The files another program names over the automation interface. A client may run with another
// working folder and must not get the program to read a device or a pipe, or to write through
// a symbolic link, so its paths are absolute and name plain files.

#include <QString>

namespace clientpaths {

// Why `path` cannot be read as the client's source file, or empty when it can. `what` begins the
// message ("Source file"): "<what> is required", "<what> must be an absolute path",
// "<what> does not exist", "<what> is not a regular file".
QString SourceProblem(const QString &path, const QString &what);

// Why `path` cannot be written as the client's target file, or empty when it can: it is
// absolute, its folder exists, and it is either absent or a regular file that is not a
// symbolic link.
QString TargetProblem(const QString &path, const QString &what);

} // namespace clientpaths
