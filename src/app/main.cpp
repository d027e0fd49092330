#include "app/ProgramInfo.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(ProgramInfo::Name());
    QCoreApplication::setApplicationVersion(ProgramInfo::Version());

    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString &a : args) {
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(ProgramInfo::HelpText().toUtf8().constData(), stdout);
            return 0;
        }
        if (a == QLatin1String("--version"))
            break;
        std::fprintf(stderr, "lectavox: unknown option '%s'\nTry 'lectavox --help' for more information.\n",
                     a.toLocal8Bit().constData());
        return 2;
    }
    std::printf("%s %s\n", qPrintable(ProgramInfo::Name()), qPrintable(ProgramInfo::Version()));
    return 0;
}
