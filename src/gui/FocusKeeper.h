#pragma once
// Keeps the keyboard in the program when one of its windows goes: a window manager may give
// the focus to no window at all when a dialog closes (or a short-lived window comes and goes),
// and then the keys reach nothing until the user clicks or switches windows. When a window of
// the program is hidden and, a moment later, none of its windows is active, the window it
// belonged to is activated again; a menu bar that takes the keys right after a window went
// gives them back to the control that had them.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

class QCoreApplication;
class QMenuBar;
class QWidget;

class FocusKeeper : public QObject {
    Q_OBJECT
public:
    static void Install(QCoreApplication *app);
    static constexpr int kSettleMs = 250;      // the window manager's own choice comes first
    static constexpr int kAltReleaseMs = 1500; // how long after a window went its Alt may come

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    void remember(QWidget *control);
    void windowGone(QWidget *owner);
    void menuBarFocused(QMenuBar *bar, Qt::FocusReason reason);

    QElapsedTimer m_sinceHide;                          // since a window of the program went
    QHash<QObject *, QPointer<QWidget>> m_lastControl; // the last control focused in each window
};
