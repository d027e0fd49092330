#include "app/DirectoryScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

DirectoryScan::DirectoryScan(QString folder, QString mask, bool byName)
    : m_folder(std::move(folder)), m_masks(mask.split(u';', Qt::SkipEmptyParts)), m_byName(byName)
{
    for (QString &m : m_masks)
        m = m.trimmed();
    m_masks.removeAll(QString());
    if (m_masks.isEmpty())
        m_masks << QStringLiteral("*");
}

DirectoryScan::Seen DirectoryScan::seen(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return {};
    return {info.size(), info.lastModified()};
}

QStringList DirectoryScan::Ready()
{
    QDir dir(m_folder);
    QHash<QString, Seen> now;
    QList<QFileInfo> ready;
    // Mask by mask, as the masks are written; a file that two masks match counts once.
    for (const QString &mask : std::as_const(m_masks)) {
        const QFileInfoList found = dir.entryInfoList({mask}, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
        for (const QFileInfo &info : found) {
            const QString path = info.absoluteFilePath();
            if (info.fileName().startsWith(u'.') || info.isSymLink() || now.contains(path) || m_failed.contains(path))
                continue;
            const Seen s{info.size(), info.lastModified()};
            now.insert(path, s);
            if (m_previous.value(path) == s && s.size > 0)
                ready << info;
        }
    }
    m_previous = now;
    std::sort(ready.begin(), ready.end(), [this](const QFileInfo &a, const QFileInfo &b) {
        if (!m_byName && a.lastModified() != b.lastModified())
            return a.lastModified() < b.lastModified();
        return a.fileName() < b.fileName();
    });
    QStringList out;
    for (const QFileInfo &info : std::as_const(ready))
        out << info.absoluteFilePath();
    return out;
}

void DirectoryScan::NoteTaken(const QString &path) { m_taken.insert(path, seen(path)); }

void DirectoryScan::MarkFailed(const QString &path)
{
    m_failed.insert(path);
    m_taken.remove(path);
}

QString DirectoryScan::RemoveTaken(const QString &path)
{
    const auto it = m_taken.constFind(path);
    if (it == m_taken.constEnd())
        return QStringLiteral("the file was not taken by the scan");
    const Seen then = *it;
    m_taken.erase(it);
    if (QFileInfo(path).fileName().startsWith(u'.'))
        return QStringLiteral("a hidden file is never deleted");
    const Seen now = seen(path);
    if (now.size < 0)
        return QStringLiteral("the file is no longer a regular file");
    if (!(now == then))
        return QStringLiteral("the file changed after it was read");
    QFile f(path);
    if (!f.remove())
        return f.errorString();
    return QString();
}
