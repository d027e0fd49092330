#pragma once
// The user's music library as playlists: "<name>.m3u8" files (#EXTM3U,
// UTF-8) in $XDG_MUSIC_DIR/Playlists.

#include <QString>
#include <QStringList>

namespace playlist {

// The playlist folder ("installed" when it exists or can be made).
QString Folder();
bool Available();
// False (with the reason) for names that cannot be a file name.
bool ValidName(const QString &name, QString *why);
bool Exists(const QString &name);
// The files of a playlist, in order.
QStringList Entries(const QString &name);
// A playlist file that can be written (an existing read-only file cannot).
bool Writable(const QString &name);
// Creates an empty playlist (kept when it exists).
bool Create(const QString &name, QString *error);
// Adds a file (absolute path) unless it is listed already. Atomic.
bool Add(const QString &name, const QString &file, QString *error);

} // namespace playlist
