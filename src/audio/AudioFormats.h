#pragma once
// The audio file formats the program writes, by the number stored in the settings
// ("OUT_FileFormat", "BatchFileFormat"): their names, file extensions and labels.

#include <QString>
#include <QStringList>

namespace audioformats {

enum Format { Wav = 0, Mp3 = 1, Wma = 2, Opus = 3, Vorbis = 4, Flac = 5, M4b = 6, Count = 7 };

// The format of a command-line name: "wav", "mp3", "wma", "opus", "ogg", "flac", "m4b" (any
// case; "vorbis" also names Ogg Vorbis); -1 for none.
int FromName(const QString &name);
// ".wav", ".mp3", ".wma", ".opus", ".ogg", ".flac", ".m4b"; a number out of range is WAV.
QString Extension(int format);
// What the format lists show, in the user's language: "Wav", "MP3", … "M4B (audiobook)".
QString Label(int format);
QStringList Labels();
// All formats but WAV are encoded.
inline bool Encoded(int format) { return format > Wav && format < Count; }
// Formats written through the common encoder library (everything after WMA).
inline bool Extended(int format) { return format >= Opus && format < Count; }

} // namespace audioformats
