#pragma once
// Plays a wave file on the default sound output, with pause, resume, stop
// and a completion event delivered on the player's thread.

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace audio {

class ClipPlayer : public QObject {
    Q_OBJECT
public:
    explicit ClipPlayer(QObject *parent = nullptr);
    ~ClipPlayer() override;

    // Starts playing; false with the reason when the file cannot be played.
    bool Play(const QString &path, QString *error);
    void Pause();
    void Resume();
    // Ends playing at once; no completion event follows.
    void Stop();
    bool IsPlaying() const { return m_playing.load(); }
    bool IsPaused() const { return m_paused.load(); }

    // Called when the clip played to its end.
    std::function<void()> OnDone;

private:
    void run(void *file, int rate, int channels);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_stop{false};
};

} // namespace audio
