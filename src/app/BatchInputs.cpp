#include "app/BatchInputs.h"

#include "documents/DocParser.h"

#include <QDir>
#include <QFileInfo>

namespace BatchInputs {

namespace {

bool inside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
}

void addFolder(const QString &folder, bool recursive, const QString &output, QStringList &files, QStringList *problems)
{
    const QDir dir(folder);
    if (!dir.isReadable()) {
        problems->append(QStringLiteral("%1: the folder cannot be read").arg(folder));
        return;
    }
    for (const QFileInfo &e : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = e.canonicalFilePath();
        if (path.isEmpty() || inside(path, output))
            continue;
        if (e.isDir()) {
            if (recursive && !e.isSymLink())
                addFolder(e.absoluteFilePath(), recursive, output, files, problems);
        } else if (e.isFile() && TDocParser::IsSupported(e.fileName()) && !e.suffix().isEmpty()) {
            files << e.absoluteFilePath();
        }
    }
}

} // namespace

QStringList Collect(const QStringList &paths, bool recursive, const QString &outputFolder, QStringList *problems)
{
    const QString output = QFileInfo(outputFolder).canonicalFilePath();
    QStringList files;
    for (const QString &p : paths) {
        if (QFileInfo(p).isDir()) {
            const qsizetype before = files.size();
            const qsizetype told = problems->size();
            addFolder(QFileInfo(p).absoluteFilePath(), recursive, output, files, problems);
            if (files.size() == before && problems->size() == told)
                problems->append(QStringLiteral("%1: the folder holds no documents to convert%2")
                                     .arg(p, recursive ? QString() : QStringLiteral(" (--recursive looks in its subfolders)")));
        } else
            files << p;
    }
    return files;
}

} // namespace BatchInputs
