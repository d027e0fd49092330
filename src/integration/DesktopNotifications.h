#pragma once
// Desktop notifications (org.freedesktop.Notifications on the session bus): how
// the program tells the user of a finished file or an error while its window is
// not in front. Screen readers speak them. Sending never waits for the server,
// and a desktop without one simply gets nothing.

#include <QString>

namespace integration {

enum class Urgency { Low = 0, Normal = 1, Critical = 2 };

void Notify(const QString &summary, const QString &body, Urgency urgency = Urgency::Normal);

} // namespace integration
