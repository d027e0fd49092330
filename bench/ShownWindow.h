#pragma once
// The main window of the window benchmarks, made and shown as the program does.

#include "app/ReaderUnit.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

// False when the window could not be made or did not finish starting within 10 s.
inline bool ShowMainWindow(TForm1 &form)
{
    if (!form.FormCreate())
        return false;
    form.show();
    return QTest::qWaitForWindowExposed(&form) && QTest::qWaitFor([&] { return form.Initialized; }, 10000);
}

// The longest time the event loop went without running a 5 ms timer: how long the window
// was frozen at worst while it watched.
class LoopWatch {
public:
    LoopWatch()
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void Start()
    {
        m_clock.start();
        m_last = m_longest = 0;
        m_tick.start(5);
    }
    void Stop() { m_tick.stop(); }
    double LongestMs() const { return double(m_longest) / 1e6; }
    double ElapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0, m_longest = 0;
};
