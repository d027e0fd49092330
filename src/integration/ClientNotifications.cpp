#include "integration/ClientNotifications.h"

#include "platform/desktop/ClientMessages.h"
#include "util/UtilsClass.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>

namespace {
// Words of a file run are sent at most this often (ms).
constexpr int kWordInterval = 50;

int reported(int state) { return state == 2 ? 1 : state; } // paused by the program counts as paused
} // namespace

ClientNotifications::ClientNotifications(const QDBusConnection &bus, QString path, QString interfaceName, QObject *parent)
    : QObject(parent), m_bus(bus), m_path(std::move(path)), m_interface(std::move(interfaceName))
{
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(m_bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &ClientNotifications::callerLeft);
    m_wordTimer.setSingleShot(true);
    m_wordTimer.setInterval(kWordInterval);
    connect(&m_wordTimer, &QTimer::timeout, this, &ClientNotifications::flushWord);
}

ClientNotifications::~ClientNotifications() = default;

void ClientNotifications::watch(const QString &caller)
{
    if (!m_watcher->watchedServices().contains(caller))
        m_watcher->addWatchedService(caller);
}

void ClientNotifications::SetTarget(int type, const QString &caller, quint32 window, bool enabled)
{
    const Target t{caller, window};
    if (type == 1 || type == 2) {
        std::optional<Target> &slot = type == 1 ? m_word : m_idle;
        if (enabled)
            slot = t;
        else if (slot == t)
            slot.reset();
    } else if (type == 3) {
        if (!enabled)
            m_subscribers.removeAll(t);
        else if (!m_subscribers.contains(t))
            m_subscribers << t;
    } else {
        return;
    }
    if (enabled)
        watch(caller);
}

bool ClientNotifications::send(const Target &t, quint32 message, qint32 wParam, qint32 lParam)
{
    QDBusMessage signal = QDBusMessage::createTargetedSignal(t.caller, m_path, m_interface, QStringLiteral("WindowMessage"));
    signal.setArguments({t.window, message, wParam, lParam});
    m_bus.send(signal);
    return t.window == 0 || desktop::PostClientMessage(t.window, message, quint32(wParam), quint32(lParam));
}

void ClientNotifications::Word(int position, int length, bool coalesce)
{
    if (!m_word)
        return;
    if (!coalesce) {
        m_pendingWord.reset();
        send(*m_word, WordPosition, position, length);
        return;
    }
    m_pendingWord = {position, length};
    if (!m_wordTimer.isActive())
        m_wordTimer.start();
}

void ClientNotifications::flushWord()
{
    if (m_word && m_pendingWord)
        send(*m_word, WordPosition, m_pendingWord->first, m_pendingWord->second);
    m_pendingWord.reset();
}

void ClientNotifications::ReturnedToIdle(int before)
{
    m_wordTimer.stop();
    flushWord(); // the last word of the run comes before its end
    if (m_idle)
        send(*m_idle, BackToIdle, before, 0);
    m_word.reset();
    m_idle.reset();
}

void ClientNotifications::StateChanged(int now, int before)
{
    now = reported(now);
    before = reported(before);
    if (now == before || m_subscribers.isEmpty())
        return;
    QList<Target> gone;
    for (const Target &t : std::as_const(m_subscribers)) {
        UtilsClass::LogMessageW(QStringLiteral("Sending event to window %1 : MsgID = %2, WParam = %3, LParam = %4")
                                    .arg(t.window)
                                    .arg(quint32(StateChange))
                                    .arg(now)
                                    .arg(before));
        if (!send(t, StateChange, now, before))
            gone << t;
    }
    for (const Target &t : std::as_const(gone))
        m_subscribers.removeAll(t);
}

void ClientNotifications::callerLeft(const QString &caller)
{
    if (m_word && m_word->caller == caller)
        m_word.reset();
    if (m_idle && m_idle->caller == caller)
        m_idle.reset();
    m_subscribers.removeIf([&](const Target &t) { return t.caller == caller; });
    m_watcher->removeWatchedService(caller);
}
