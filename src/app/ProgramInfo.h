#pragma once
// The program's name, version and command-line help.

#include <QString>

namespace ProgramInfo {
QString Name();
QString Version();
QString HelpText();
} // namespace ProgramInfo
