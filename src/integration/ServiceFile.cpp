#include "integration/ServiceFile.h"

#include "platform/os/OsServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace servicefile {

QString Path() { return os::xdgDataHome() + QStringLiteral("/dbus-1/services/com.quillontech.Lectavox.service"); }

QByteArray Text(const QString &program)
{
    // Two layers: the bus splits Exec as a shell would, so the path is quoted and inside the
    // quotes a backslash escapes the characters that would end or change them; and the file is
    // a desktop file, whose values spell a backslash as two. The shell layer's escapes alone
    // (\" or \$) make the bus drop the whole file.
    QString quoted = program;
    for (const char *c : {"\\", "\"", "$", "`"})
        quoted.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QByteArrayLiteral("[D-BUS Service]\nName=com.quillontech.Lectavox\nExec=\"") + quoted.toUtf8() +
           QByteArrayLiteral("\" -embedding\n");
}

QString Register(const QString &program)
{
    if (program.contains(u'\n'))
        return QStringLiteral("The program's path holds a line break");
    const QString path = Path();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("The folder of ") + path + QStringLiteral(" cannot be made");
    return os::writeFileAtomically(path, Text(program), 0644);
}

QString Unregister()
{
    QFile f(Path());
    if (f.exists() && !f.remove())
        return f.errorString();
    return {};
}

} // namespace servicefile
