// Saves the settings a given number of times, stopping in the middle of the last
// save at a chosen step of the atomic write, so that the test can kill it exactly
// there: settings_writer SAVES created|written|replaced
// It prints "paused" when it stands at the step, and then waits to be killed.

#include "platform/os/OsServices.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const int saves = std::atoi(argv[1]);
    const os::AtomicWriteStep stop = std::strcmp(argv[2], "created") == 0   ? os::AtomicWriteStep::TempCreated
                                     : std::strcmp(argv[2], "written") == 0 ? os::AtomicWriteStep::TempWritten
                                                                             : os::AtomicWriteStep::Replaced;
    UtilsClass::SetLoggingEnabled(false);
    TPreferences prefs;
    prefs.Load();
    QStringList big;
    for (int i = 0; i < 10000; ++i)
        big << QStringLiteral("hidden toolbar button number %1 with a long name").arg(i);
    prefs.SetHiddenToolbarButtons(big);
    int save = 0;
    os::setAtomicWriteObserver([&](os::AtomicWriteStep step, const QString &path) {
        if (save < saves || step != stop || !path.endsWith(QLatin1String("user.reg")))
            return;
        std::puts("paused");
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    for (save = 1; save <= saves; ++save) {
        prefs.SetCurrentArticleIndex(save);
        prefs.SetDefaultArticleTitle(QStringLiteral("Title %1 \u00e9\u20ac").arg(save));
        prefs.Save();
    }
    return 1; // the last save should have stopped
}
