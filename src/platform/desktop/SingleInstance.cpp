#include "platform/desktop/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace desktop {

namespace {
QString runtimeFolder()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath() + QStringLiteral("/lectavox-runtime-") + QString::number(::getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent)
{
    // One instance per user: two displays of one user share the article list, and two
    // programs saving it would overwrite each other's articles.
    const QString base = runtimeFolder() + u'/' + name;
    m_socket = base + QStringLiteral(".sock");
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server.nextPendingConnection()) {
            // The request may be read already when the connection is taken (a quick client
            // has written and gone): it is looked at then, and else when it arrives.
            auto read = [this, s] {
                if (s->readAll().contains("restore"))
                    Q_EMIT restoreRequested();
                s->disconnectFromServer();
            };
            connect(s, &QLocalSocket::readyRead, this, read);
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (s->bytesAvailable() > 0)
                read();
        }
    });
}

SingleInstance::~SingleInstance()
{
    if (m_server.isListening()) {
        m_server.close();
        QFile::remove(m_socket);
    }
}

bool SingleInstance::Claim()
{
    // A lock left by a crashed process is taken over (its process is gone).
    if (m_lock->tryLock(0)) {
        QLocalServer::removeServer(m_socket); // a stale socket from a crash
        if (m_server.listen(m_socket))
            return true;
        // Without a socket the program still runs; it just cannot be found.
        return true;
    }
    // Another process holds the lock: ask it to come forward. It may still
    // be starting, so try for a little while.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        QLocalSocket s;
        s.connectToServer(m_socket);
        if (s.waitForConnected(300)) {
            s.write("restore\n");
            s.waitForBytesWritten(1000);
            s.waitForDisconnected(1000);
            return false;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace desktop
