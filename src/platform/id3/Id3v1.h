#pragma once
// ID3 version 1.1 tags at the end of MP3 files.

#include <QString>

namespace id3 {

struct Tag {
    QString title, artist, album, year, comment;
    int genre = -1; // -1: keep the file's genre (255 for a file without a tag)
};

// Writes the tag, replacing an existing one (so a file carries one). Text is
// Latin-1; other characters are written as "?"; fields are cut to their
// widths (30, 30, 30, 4, 28 + track). The existing track number is kept.
bool Write(const QString &path, const Tag &tag, QString *error);

} // namespace id3
