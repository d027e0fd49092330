#include "platform/audio/WaveOutDevices.h"

#include <QElapsedTimer>

#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/simple.h>

namespace audio {

namespace {

constexpr int kTimeoutMs = 3000;

// A short-lived connection to the sound server for one query.
class ServerQuery {
public:
    ServerQuery()
    {
        m_loop = pa_mainloop_new();
        if (!m_loop)
            return;
        m_ctx = pa_context_new(pa_mainloop_get_api(m_loop), "Lectavox");
        if (!m_ctx)
            return;
        if (pa_context_connect(m_ctx, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
            return;
        m_ready = runUntil([this] {
            const pa_context_state_t st = pa_context_get_state(m_ctx);
            return st == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(st);
        }) && pa_context_get_state(m_ctx) == PA_CONTEXT_READY;
    }
    ~ServerQuery()
    {
        if (m_ctx) {
            pa_context_disconnect(m_ctx);
            pa_context_unref(m_ctx);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }
    bool ready() const { return m_ready; }
    pa_context *context() const { return m_ctx; }

    // Runs the loop until done() holds or the time is up.
    template <typename Done> bool runUntil(Done done)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > kTimeoutMs)
                return false;
            if (pa_mainloop_prepare(m_loop, 50000) < 0 || pa_mainloop_poll(m_loop) < 0 ||
                pa_mainloop_dispatch(m_loop) < 0)
                return false;
        }
        return true;
    }

    bool wait(pa_operation *op)
    {
        if (!op)
            return false;
        const bool ok = runUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
        if (!ok)
            pa_operation_cancel(op);
        pa_operation_unref(op);
        return ok;
    }

private:
    pa_mainloop *m_loop = nullptr;
    pa_context *m_ctx = nullptr;
    bool m_ready = false;
};

void onSink(pa_context *, const pa_sink_info *info, int eol, void *userdata)
{
    if (eol || !info)
        return;
    auto *list = static_cast<QList<WaveOutDevice> *>(userdata);
    WaveOutDevice d;
    d.sinkName = QString::fromUtf8(info->name);
    d.name = QString::fromUtf8(info->description ? info->description : info->name).left(kMaxDeviceNameLength);
    list->append(d);
}

void onServer(pa_context *, const pa_server_info *info, void *userdata)
{
    if (info && info->default_sink_name)
        *static_cast<QString *>(userdata) = QString::fromUtf8(info->default_sink_name);
}

} // namespace

QList<WaveOutDevice> waveOutDevices()
{
    QList<WaveOutDevice> list;
    ServerQuery q;
    if (!q.ready())
        return list;
    q.wait(pa_context_get_sink_info_list(q.context(), onSink, &list));
    return list;
}

QString defaultSinkName()
{
    QString name;
    ServerQuery q;
    if (q.ready())
        q.wait(pa_context_get_server_info(q.context(), onServer, &name));
    return name;
}

int testWaveOut(const QString &sinkName)
{
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_S16LE;
    sampleFormat.rate = 22050;
    sampleFormat.channels = 1;
    int err = 0;
    const QByteArray dev = sinkName.toUtf8();
    pa_simple *s = pa_simple_new(nullptr, "Lectavox", PA_STREAM_PLAYBACK,
                                 sinkName.isEmpty() ? nullptr : dev.constData(), "device test",
                                 &sampleFormat, nullptr, nullptr, &err);
    if (!s)
        return err == PA_ERR_BUSY ? 1 : -1;
    pa_simple_free(s);
    return 0;
}

} // namespace audio
