#include "integration/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace integration {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kClickKey = QStringLiteral("default"); // a click on the notification
const QString kActionKey = QStringLiteral("open");

QDBusMessage notifyCall(const QString &summary, const QString &body, Urgency urgency, const QStringList &actions)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(urgency)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("com.quillontech.Lectavox"));
    // Markup in a body is interpreted by some servers: a file name is shown as it is.
    QString plain = body;
    plain.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    m << QStringLiteral("Lectavox") << uint(0) << QStringLiteral("lectavox") << summary << plain << actions << hints
      << int(-1);
    return m;
}

} // namespace

void Notify(const QString &summary, const QString &body, Urgency urgency)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.call(notifyCall(summary, body, urgency, {}), QDBus::NoBlock);
}

ActionNotification::ActionNotification(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

bool ActionNotification::Show(const QString &summary, const QString &body, Urgency urgency, const QString &actionLabel)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const int timeoutMs = 5000;
    const QDBusReply<QStringList> caps = bus.call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")), QDBus::Block, timeoutMs);
    m_withAction = !actionLabel.isEmpty() && caps.isValid() && caps.value().contains(QStringLiteral("actions"));
    // The same action twice: as the notification's own (a click on it) and as a button.
    const QStringList actions = m_withAction ? QStringList{kClickKey, actionLabel, kActionKey, actionLabel} : QStringList();
    const QDBusReply<uint> id = bus.call(notifyCall(summary, body, urgency, actions), QDBus::Block, timeoutMs);
    m_id = id.isValid() ? id.value() : 0;
    m_withAction = m_withAction && m_id != 0;
    return m_id != 0;
}

void ActionNotification::onActionInvoked(uint id, const QString &key)
{
    if (m_id != 0 && id == m_id && (key == kActionKey || key == kClickKey))
        Q_EMIT actionInvoked();
}

void ActionNotification::onClosed(uint id, uint)
{
    if (m_id != 0 && id == m_id)
        Q_EMIT closed();
}

void ShowInFileManager(const QString &file)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                                    QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    m << QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(m, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return;
    // The folder is given to the opener as one argument, never through a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(file).absolutePath()});
}

} // namespace integration
