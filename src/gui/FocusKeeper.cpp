#include "gui/FocusKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

void FocusKeeper::Install(QCoreApplication *app)
{
    static const char *const installed = "lectavoxKeepsFocus";
    if (app->property(installed).toBool())
        return;
    app->setProperty(installed, true);
    app->installEventFilter(new FocusKeeper(app));
}

bool FocusKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the few kinds that matter are picked first.
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        auto *bar = qobject_cast<QMenuBar *>(widget);
        if (bar && type == QEvent::FocusIn)
            menuBarFocused(bar, static_cast<QFocusEvent *>(event)->reason());
        else if (!bar && !qobject_cast<QMenu *>(widget) && !widget->isWindow())
            remember(widget); // also the control that gives the focus up to a menu
    } else if (widget->isWindow() && widget->parentWidget()) {
        windowGone(widget->parentWidget()->window());
    }
    return false;
}

void FocusKeeper::remember(QWidget *control)
{
    // Keyed by the window; the entries of windows that are gone go now and then (a window made
    // later at the same address finds a control of another window, which is not used).
    if (m_lastControl.size() > 64)
        m_lastControl.removeIf([](const auto &entry) { return entry.value().isNull(); });
    m_lastControl[control->window()] = control;
}

void FocusKeeper::windowGone(QWidget *owner)
{
    m_sinceHide.start();
    QPointer<QWidget> target(owner);
    QTimer::singleShot(kSettleMs, this, [target] {
        if (!target || !target->isVisible() || target->isMinimized() || QApplication::activeWindow())
            return;
        // A modal dialog still open over the owner takes it instead.
        QWidget *window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : target.data();
        window->raise();
        window->activateWindow();
    });
}

void FocusKeeper::menuBarFocused(QMenuBar *bar, Qt::FocusReason reason)
{
    // Right after a window went, a menu bar gets the keys that the user meant for the window
    // below: it kept the focus while a menu command opened the window (and gets it back with
    // the window's activation), or it takes the Alt release of the Alt+letter that closed the
    // window for a lone Alt. The control that last had the focus there gets it again.
    if (!m_sinceHide.isValid() || m_sinceHide.elapsed() > kAltReleaseMs)
        return;
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::MenuBarFocusReason)
        return;
    QPointer<QMenuBar> target(bar);
    QTimer::singleShot(0, this, [this, target] {
        if (!target || !target->hasFocus() || QApplication::activePopupWidget())
            return;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier); // leaves the keyboard mode
        QApplication::sendEvent(target, &escape);
        if (!target->hasFocus())
            return;
        QWidget *window = target->window();
        QWidget *control = m_lastControl.value(window);
        auto usable = [window](QWidget *w) {
            return w && w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
        };
        // Else the first control of the window's tab order.
        for (QWidget *w = target->nextInFocusChain(); !usable(control) && w && w != target; w = w->nextInFocusChain())
            control = w;
        if (usable(control))
            control->setFocus(Qt::TabFocusReason);
    });
}
