#pragma once
// The program's name, version and command-line help.

#include <QString>
#include <QStringList>

namespace ProgramInfo {
QString Name();
QString Version();
QString HelpText();

// The files named on the command line (every argument that is not an option), as absolute
// paths from the current folder; `speak` tells whether "--speak" asks to read the first aloud.
QStringList FileArguments(const QStringList &args, bool *speak = nullptr);
} // namespace ProgramInfo
