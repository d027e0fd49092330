#pragma once
// Shared by the fuzz targets: private folders for the process (the program's settings,
// data and temporary folders never touch the user's), a core application, and the
// check that ends a run when a round trip loses something.

#include "platform/os/OsServices.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void init()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir home;
    for (const char *sub : {"config", "data", "tmp"})
        QDir().mkpath(home.filePath(QLatin1String(sub)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("TMPDIR", QFile::encodeName(home.filePath(QStringLiteral("tmp"))));
    os::setProgramFolder(home.path());
    UtilsClass::SetLoggingEnabled(false);
}

// A round trip that does not give back what it was given is a finding.
inline void check(bool same, const char *what)
{
    if (!same) {
        std::fprintf(stderr, "round trip changed the data: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
