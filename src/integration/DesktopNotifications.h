#pragma once
// Desktop notifications (org.freedesktop.Notifications on the session bus): how
// the program tells the user of a finished file or an error while its window is
// not in front. Screen readers speak them. Sending never waits for the server,
// and a desktop without one simply gets nothing.

#include <QObject>
#include <QString>

namespace integration {

enum class Urgency { Low = 0, Normal = 1, Critical = 2 };

void Notify(const QString &summary, const QString &body, Urgency urgency = Urgency::Normal);

// A notification that offers one action (a button, and a click on the notification itself)
// and tells when it is taken or the notification goes away. For a process without a window
// that stays only as long as its notification may be answered.
class ActionNotification : public QObject {
    Q_OBJECT
public:
    explicit ActionNotification(QObject *parent = nullptr);
    // Shows the notification, with the action (none for an empty label) where the server takes
    // actions. False when no server answered.
    bool Show(const QString &summary, const QString &body, Urgency urgency, const QString &actionLabel);
    // Whether the shown notification carries the action (the server takes actions).
    bool HasAction() const { return m_withAction; }
Q_SIGNALS:
    void actionInvoked();
    void closed();
private Q_SLOTS:
    void onActionInvoked(uint id, const QString &key);
    void onClosed(uint id, uint reason);
private:
    uint m_id = 0;
    bool m_withAction = false;
};

// Shows a file in the desktop's file manager (its folder opened, the file chosen); where no
// file manager takes that request, the folder is opened with the desktop's default program.
void ShowInFileManager(const QString &file);

} // namespace integration
