#pragma once
// Handing finished audio files to the music library (playlists in the music
// folder), and the MP3 tags of finished files.

#include <QString>

class TITunes {
public:
    static bool IsITunesInstalled();
    // Never raises; failures are logged.
    static void AddFileToPlaylist(const QString &audioFile, const QString &playlist, const QString &sourceName);
    // The playlist's name when it exists, else empty.
    static QString GetUserPlaylistInteface(const QString &name);
    static bool PlayListIsWriteable(const QString &name);
    static QString CreateUserPlaylist(const QString &name);
};

#include "platform/id3/Id3v1.h"

namespace Mp3Tags {
// The tag the encoder writes: title = file name, artist = "Lectavox: " +
// voice, album = "Created: " + date and time, year, default comment.
bool WriteEncoderTag(const QString &mp3Path, const QString &voiceName, QString *error);
// The tag of speak-to-file: the "ID3…" switches override each field; genre
// "Speech" (101). MP3 files get an ID3 version 1 tag; Opus, Ogg Vorbis, FLAC and M4B
// files (by their extension) the same fields in their own tags.
bool WriteSpeakToFileTag(const QString &path, const QString &voiceName, QString *error);
// The two halves of the above: the fields (reads the switches: GUI thread), and the writing of
// them into the file its extension names (any thread).
id3::Tag SpeakToFileTag(const QString &path, const QString &voiceName);
bool WriteTag(const QString &path, const id3::Tag &tag, QString *error);
QString DefaultComment();
} // namespace Mp3Tags
