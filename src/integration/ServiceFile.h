#pragma once
// The session bus's service file for the automation interface: with it the bus starts the
// program ("-embedding") when a client calls it while it is not running.

#include <QString>

namespace servicefile {

// $XDG_DATA_HOME/dbus-1/services/com.quillontech.Lectavox.service
QString Path();
// The file's text for the program at `program`.
QByteArray Text(const QString &program);
// Writes (atomically) or removes the file; empty on success, else the reason.
QString Register(const QString &program);
QString Unregister();

} // namespace servicefile
