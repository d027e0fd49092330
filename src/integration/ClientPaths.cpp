#include "integration/ClientPaths.h"

#include <QDir>
#include <QFileInfo>

namespace clientpaths {

namespace {
// Why `path` is no path at all for a client's file, or empty.
QString formProblem(const QString &path, const QString &what)
{
    if (path.trimmed().isEmpty())
        return what + QStringLiteral(" is required");
    if (!QDir::isAbsolutePath(path))
        return what + QStringLiteral(" must be an absolute path");
    return {};
}
} // namespace

QString SourceProblem(const QString &path, const QString &what)
{
    if (QString problem = formProblem(path, what); !problem.isEmpty())
        return problem;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return what + QStringLiteral(" does not exist");
    if (info.isSymLink() || !info.isFile())
        return what + QStringLiteral(" is not a regular file");
    return {};
}

QString TargetProblem(const QString &path, const QString &what)
{
    if (QString problem = formProblem(path, what); !problem.isEmpty())
        return problem;
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return what + QStringLiteral(" is not a regular file");
    if (!info.dir().exists())
        return QStringLiteral("Output Directory ") + info.absolutePath() + QStringLiteral(" does not exist");
    return {};
}

} // namespace clientpaths
