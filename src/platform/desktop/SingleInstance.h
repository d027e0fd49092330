#pragma once
// One running program per user, whatever display it is started on (one user has
// one article list): the first process listens on a private local socket; a later
// one asks it to come forward and ends.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <memory>

namespace desktop {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name = QStringLiteral("lectavox"), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first and now listens. False when
    // another process runs; it has then been asked to restore its window.
    bool Claim();
    QString SocketPath() const { return m_socket; }

Q_SIGNALS:
    void restoreRequested();

private:
    QString m_socket;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

} // namespace desktop
