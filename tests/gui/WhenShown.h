#pragma once
// Acting on a modal window of the program under test as soon as it shows (it runs its own loop).

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace testsupport {

// Runs `act` on the visible dialog called `name` when it shows; the watch belongs to `owner`.
inline void whenShown(QObject *owner, const char *name, std::function<void(QDialog *)> act)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->objectName() == QLatin1String(name)) {
                poll->deleteLater();
                poll->stop();
                act(d);
                return;
            }
    });
    poll->start(20);
}

} // namespace testsupport
