#include "app/CommandLine.h"
#include "app/ProgramInfo.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(ProgramInfo::Name());
    QCoreApplication::setApplicationVersion(ProgramInfo::Version());

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (CommandLine::Wants(args))
        return CommandLine::Run(args);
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

    // The start-up services: the logs of earlier runs rotate, the settings
    // load with their defaults and the switch file, and are stored back.
    UtilsClass::RotateLogs();
    UtilsClass::LogMessageW(QStringLiteral("Lectavox Version: ") + ProgramInfo::Version());
    UtilsClass::LogWindowsVersion();
    TPreferences prefs;
    prefs.Load();
    if (prefs.ApplicationDir() != UtilsClass::ProgramFolder())
        prefs.SetApplicationDir(UtilsClass::ProgramFolder());
    UtilsClass::LogMessage("Storing Preferences");
    prefs.Save();
    return 0;
}
