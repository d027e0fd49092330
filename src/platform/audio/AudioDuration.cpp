#include "platform/audio/AudioDuration.h"

#include <QFile>
#include <QFileInfo>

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

double LeadInSeconds(const QString &path)
{
    if (QFileInfo(path).suffix().toLower() != QLatin1String("mp3"))
        return 0;
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData(), true, TagLib::AudioProperties::Fast);
    const int rate = file.isNull() || !file.audioProperties() ? 0 : file.audioProperties()->sampleRate();
    if (rate <= 0)
        return 0;
    return 1105.0 / rate;
}

} // namespace audio
