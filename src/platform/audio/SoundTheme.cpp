#include "platform/audio/SoundTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace audio {

QString SoundThemeFile(const QString &name)
{
    // Names are plain words: nothing in them may lead out of the theme folder.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return {};
    const QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &root : roots)
        for (const char *ext : {".oga", ".ogg", ".wav"}) {
            const QString path = QDir(root).filePath(QStringLiteral("sounds/freedesktop/stereo/") + name + QLatin1String(ext));
            if (QFileInfo(path).isFile())
                return path;
        }
    return {};
}

} // namespace audio
