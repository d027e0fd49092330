#include "app/ProgramInfo.h"

#include <QCoreApplication>

namespace ProgramInfo {

QString Name() { return QStringLiteral("Lectavox"); }

QString Version() { return QStringLiteral(LECTAVOX_VERSION); }

QString HelpText()
{
    return QCoreApplication::translate("ProgramInfo",
                                       "Usage: lectavox [OPTION]...\n"
                                       "A text-to-speech reader.\n"
                                       "\n"
                                       "Options:\n"
                                       "  -h, --help     show this help and exit\n"
                                       "  --version      show the program's name and version and exit\n");
}

} // namespace ProgramInfo
