#include "platform/audio/AudioDuration.h"

#include <QFile>

#include <taglib/fileref.h>

namespace audio {

qint64 DurationMs(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Accurate);
    if (file.isNull() || !file.audioProperties())
        return -1;
    return file.audioProperties()->lengthInMilliseconds();
}

} // namespace audio
