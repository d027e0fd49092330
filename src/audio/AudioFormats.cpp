#include "audio/AudioFormats.h"

#include <QCoreApplication>

namespace audioformats {

namespace {
struct Info {
    const char *name, *extension, *label;
};
const Info kFormats[Count] = {
    {"wav", ".wav", QT_TRANSLATE_NOOP("audioformats", "Wav")},
    {"mp3", ".mp3", QT_TRANSLATE_NOOP("audioformats", "MP3")},
    {"wma", ".wma", QT_TRANSLATE_NOOP("audioformats", "WMA")},
    {"opus", ".opus", QT_TRANSLATE_NOOP("audioformats", "Opus")},
    {"ogg", ".ogg", QT_TRANSLATE_NOOP("audioformats", "Ogg Vorbis")},
    {"flac", ".flac", QT_TRANSLATE_NOOP("audioformats", "FLAC")},
    {"m4b", ".m4b", QT_TRANSLATE_NOOP("audioformats", "M4B (audiobook)")},
};
const Info &info(int format) { return kFormats[format >= 0 && format < Count ? format : Wav]; }
} // namespace

int FromName(const QString &name)
{
    if (name.compare(QLatin1String("vorbis"), Qt::CaseInsensitive) == 0)
        return Vorbis;
    for (int f = 0; f < Count; ++f)
        if (name.compare(QLatin1String(kFormats[f].name), Qt::CaseInsensitive) == 0)
            return f;
    return -1;
}

QString Extension(int format) { return QLatin1String(info(format).extension); }

QString Label(int format) { return QCoreApplication::translate("audioformats", info(format).label); }

QStringList Labels()
{
    QStringList out;
    for (int f = 0; f < Count; ++f)
        out << Label(f);
    return out;
}

} // namespace audioformats
