#include "platform/audio/ClipPlayer.h"

#include "platform/audio/PulsePlayer.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>

#include <sndfile.h>

#include <vector>

namespace audio {

ClipPlayer::ClipPlayer(QObject *parent) : QObject(parent) {}

ClipPlayer::~ClipPlayer() { Stop(); }

bool ClipPlayer::Play(const QString &path, QString *error)
{
    Stop();
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        if (error)
            *error = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(file);
        if (error)
            *error = QStringLiteral("Unsupported wave format");
        return false;
    }
    m_stop = false;
    m_paused = false;
    m_playing = true;
    m_thread = std::thread([this, file, info] { run(file, info.samplerate, info.channels); });
    return true;
}

void ClipPlayer::run(void *handle, int rate, int channels)
{
    auto *file = static_cast<SNDFILE *>(handle);
    PulsePlayer player;
    QString error;
    bool completed = false;
    if (player.open(QString(), rate, channels, &error)) {
        std::vector<int16_t> buf(static_cast<size_t>(rate / 50) * static_cast<size_t>(channels));
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [this] { return !m_paused.load() || m_stop.load(); });
            }
            if (m_stop.load())
                break;
            const sf_count_t frames = sf_readf_short(file, buf.data(), rate / 50);
            if (frames <= 0) {
                player.drain();
                completed = !m_stop.load();
                break;
            }
            if (!player.write(buf.data(), static_cast<size_t>(frames)))
                break;
        }
        if (m_stop.load())
            player.flush();
    }
    sf_close(file);
    m_playing = false;
    if (completed) {
        QPointer<ClipPlayer> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->OnDone)
                    self->OnDone();
            },
            Qt::QueuedConnection);
    }
}

void ClipPlayer::Pause()
{
    m_paused = true;
    m_cv.notify_all();
}

void ClipPlayer::Resume()
{
    m_paused = false;
    m_cv.notify_all();
}

void ClipPlayer::Stop()
{
    m_stop = true;
    m_paused = false;
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_playing = false;
}

} // namespace audio
