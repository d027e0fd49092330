#include "platform/sapi5/AudioSink.h"

#include <QMetaObject>

#include <chrono>

namespace sapi5 {

VoiceChannel::VoiceChannel(QObject *receiver, std::function<void(const StreamEvent &)> deliver)
    : m_receiver(receiver), m_deliver(std::move(deliver))
{
}

void VoiceChannel::post(const StreamEvent &e)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_receiver)
        return;
    auto deliver = m_deliver;
    QMetaObject::invokeMethod(m_receiver.data(), [deliver, e] { deliver(e); }, Qt::QueuedConnection);
}

void VoiceChannel::post(const std::vector<StreamEvent> &events)
{
    if (events.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_receiver)
        return;
    auto deliver = m_deliver;
    QMetaObject::invokeMethod(
        m_receiver.data(),
        [deliver, events] {
            for (const StreamEvent &e : events)
                deliver(e);
        },
        Qt::QueuedConnection);
}

void VoiceChannel::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver.clear();
    m_deliver = nullptr;
    m_cv.notify_all();
}

void VoiceChannel::setPaused(bool paused)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = paused;
    }
    m_cv.notify_all();
}

void VoiceChannel::waitWhilePaused(const std::atomic<bool> &cancelled)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [&] { return !m_paused.load() || cancelled.load(); });
}

void VoiceChannel::markComplete(quint32 stream)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (stream > m_completed)
            m_completed = stream;
    }
    m_cv.notify_all();
}

bool VoiceChannel::waitComplete(quint32 stream, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto done = [&] { return m_completed.load() >= stream; };
    if (timeoutMs < 0) {
        m_cv.wait(lock, done);
        return true;
    }
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

void VoiceChannel::purge(quint32 upTo)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (upTo > m_purged)
            m_purged = upTo;
        if (upTo > m_completed)
            m_completed = upTo;
    }
    m_cv.notify_all();
}

void VoiceChannel::wakeAll() { m_cv.notify_all(); }

} // namespace sapi5
