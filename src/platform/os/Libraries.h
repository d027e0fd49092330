#pragma once
// The libraries the program is built on: what each does for it, the version found at run
// time (or built against, where the library does not tell), and its licence.

#include <QList>
#include <QString>

namespace os {

struct LibraryInfo {
    QString name;
    QString purpose;
    QString version; // empty: not found (a library loaded when needed)
    QString licence;
};

QList<LibraryInfo> UsedLibraries();

} // namespace os
