#pragma once
// Chapters of an MP4 audiobook (M4B): written into a finished file by copying its audio
// into a new file that lists them.

#include <QList>
#include <QString>

namespace audio {

struct Chapter {
    QString title;
    double seconds = 0; // where it starts
};

// Rewrites the MP4 file `path` with `chapters` (each lasting until the next, the last until
// the end of the audio); the file is replaced only once the new one is complete. False with
// *error otherwise, the file left as it was.
bool WriteChapters(const QString &path, const QList<Chapter> &chapters, QString *error);

} // namespace audio
