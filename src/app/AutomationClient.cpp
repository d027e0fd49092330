#include "app/AutomationClient.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace automation {

QString HandFilesToRunningProgram(const QStringList &files, bool speak)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QStringLiteral("there is no session bus");
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("OpenFiles"));
    call << files << speak;
    // A program busy with its window's start answers once its event loop runs.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 60000);
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage() : QString();
}

} // namespace automation
