#include "platform/playlist/M3uPlaylists.h"

#include "platform/os/OsServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace playlist {

namespace {
QString fileOf(const QString &name) { return Folder() + u'/' + name + QStringLiteral(".m3u8"); }
} // namespace

QString Folder()
{
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty())
        music = QDir::homePath() + QStringLiteral("/Music");
    return music + QStringLiteral("/Playlists");
}

bool Available() { return QDir().mkpath(Folder()); }

bool ValidName(const QString &name, QString *why)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(QChar(0))) {
        if (why)
            *why = QStringLiteral("\"%1\" cannot be a playlist name").arg(name);
        return false;
    }
    return true;
}

bool Exists(const QString &name) { return ValidName(name, nullptr) && QFileInfo(fileOf(name)).isFile(); }

QStringList Entries(const QString &name)
{
    QStringList out;
    QFile f(fileOf(name));
    if (!ValidName(name, nullptr) || !f.open(QIODevice::ReadOnly))
        return out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString l = line.trimmed();
        if (!l.isEmpty() && !l.startsWith(u'#'))
            out << l;
    }
    return out;
}

bool Writable(const QString &name)
{
    const QFileInfo fi(fileOf(name));
    return ValidName(name, nullptr) && (!fi.exists() || fi.isWritable());
}

bool Create(const QString &name, QString *error)
{
    if (!ValidName(name, error))
        return false;
    if (!Available()) {
        if (error)
            *error = QStringLiteral("Cannot make %1").arg(Folder());
        return false;
    }
    if (QFileInfo::exists(fileOf(name)))
        return true;
    const QString e = os::writeFileAtomically(fileOf(name), "#EXTM3U\n", 0644);
    if (!e.isEmpty() && error)
        *error = e;
    return e.isEmpty();
}

bool Add(const QString &name, const QString &file, QString *error)
{
    if (!Create(name, error))
        return false;
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList entries = Entries(name);
    if (entries.contains(path))
        return true;
    entries << path;
    QByteArray data = "#EXTM3U\n";
    for (const QString &e : entries)
        data += e.toUtf8() + '\n';
    const QString e = os::writeFileAtomically(fileOf(name), data, 0644);
    if (!e.isEmpty() && error)
        *error = e;
    return e.isEmpty();
}

} // namespace playlist
