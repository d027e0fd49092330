#pragma once
// The automation interface's names on the session bus, and the one call a second start of the
// program makes to the running one.

#include <QString>
#include <QStringList>

namespace automation {

inline const QString kService = QStringLiteral("com.quillontech.Lectavox");
inline const QString kPath = QStringLiteral("/com/quillontech/Lectavox");
inline const QString kInterface = QStringLiteral("com.quillontech.Lectavox.ILectavoxIntf");

// Asks the running program to open the files as articles (and read the first aloud); the
// error it answered, or empty.
QString HandFilesToRunningProgram(const QStringList &files, bool speak);

} // namespace automation
