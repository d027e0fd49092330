#include "platform/os/PlatformLog.h"

#include <QMutex>

namespace os {

namespace {
QMutex g_mutex;
std::function<void(const QString &)> g_sink;
} // namespace

void setLogSink(std::function<void(const QString &)> sink)
{
    QMutexLocker lock(&g_mutex);
    g_sink = std::move(sink);
}

void log(const QString &line)
{
    std::function<void(const QString &)> sink;
    {
        QMutexLocker lock(&g_mutex);
        sink = g_sink;
    }
    if (sink)
        sink(line);
}

} // namespace os
