#pragma once
// The messages the automation interface sends to client windows: the spoken word's position,
// the return to idle and the changes of state. A client names a window (an X11 window id, or 0
// for none) when it registers; each message goes to it as the signal WindowMessage, addressed to
// the registering program alone, and as an X11 client message when it named a window.
// Registrations end when the window is gone or the program leaves the bus. Nothing waits for a
// client.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QDBusServiceWatcher;

class ClientNotifications : public QObject {
    Q_OBJECT
public:
    enum Message : quint32 { WordPosition = 0x8192, BackToIdle = 0x8193, ServerReady = 0x8194, StateChange = 0x8195 };

    ClientNotifications(const QDBusConnection &bus, QString path, QString interfaceName, QObject *parent = nullptr);
    ~ClientNotifications() override;

    // Type 1 the spoken word, 2 the return to idle (both for one run), 3 every change of state
    // (until the window goes); other types change nothing. Disabling a type 1 or 2 target only
    // clears it when it is the same one.
    void SetTarget(int type, const QString &caller, quint32 window, bool enabled);
    bool HasWordTarget() const { return m_word.has_value(); }
    // The word at `position` (characters into the text) of `length`. With `coalesce` (a file run,
    // faster than speech) only the latest word of each short interval is sent.
    void Word(int position, int length, bool coalesce);
    // The run ended: the idle target hears the state before, then both run targets are cleared.
    void ReturnedToIdle(int before);
    // Every change of state; a change between the two paused states is none.
    void StateChanged(int now, int before);

private:
    struct Target {
        QString caller;
        quint32 window = 0;
        bool operator==(const Target &o) const { return caller == o.caller && window == o.window; }
    };
    // Sends the message; false when the target's window no longer exists.
    bool send(const Target &t, quint32 message, qint32 wParam, qint32 lParam);
    void callerLeft(const QString &caller);
    void watch(const QString &caller);
    void flushWord();

    QDBusConnection m_bus;
    QString m_path, m_interface;
    std::optional<Target> m_word, m_idle;
    QList<Target> m_subscribers;
    QDBusServiceWatcher *m_watcher = nullptr;
    QTimer m_wordTimer;
    std::optional<std::pair<int, int>> m_pendingWord;
};
