// The window's side of the media-player interface: its state, articles and commands.

#include "app/ReaderUnit.h"
#include "app/Reading.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "integration/MediaPlayer.h"

#include <QAction>

namespace {

class WindowPlayerHost : public MediaPlayerHost {
public:
    explicit WindowPlayerHost(TForm1 &window) : w(window) {}

    Playback PlaybackState() const override
    {
        if (w.State == stIdle || w.State == stShutdown)
            return Playback::Stopped;
        return w.State == stPause || w.State == stSimPause ? Playback::Paused : Playback::Playing;
    }
    Track CurrentTrack() const override
    {
        const TMemoEntry *a = w.SpokenArticle() ? w.SpokenArticle() : w.MemoList()->CurrentEntry;
        if (!a)
            return {};
        return {w.MemoList()->FindEntry(a), a->Title, a->VoiceName};
    }
    int TrackCount() const override { return w.MemoList()->Count(); }
    bool CanPlay() const override { return w.MemoList()->CurrentEntry != nullptr; }
    bool CanPause() const override { return w.actions.pause->isEnabled(); }
    bool CanStop() const override { return w.actions.stop->isEnabled(); }
    void Raise() override { w.AppRestore(); }
    void Quit() override { w.ExitLectavoxClick(); }
    void TogglePause() override { w.Speaking()->PauseBtnClick(); }
    void SpeakShown() override
    {
        if (w.State == stIdle)
            w.Speaking()->ReadButtonClick();
    }
    void Stop() override { w.Speaking()->StopBtnClick(); }
    bool Step(int direction) override
    {
        if (w.State != stIdle) {
            // While reading: on to the next (back to the previous) article, as the Skip commands.
            QAction *skip = direction > 0 ? w.actions.skipNext : w.actions.skipPrevious;
            if (skip->isEnabled())
                skip->trigger();
            return false;
        }
        TMemoListBox_2 *list = w.MemoList();
        const int next = list->FindEntry(list->CurrentEntry) - 1 + direction;
        if (next < 0 || next >= list->Count())
            return false;
        w.ArticleDropDownListChange(next);
        return true;
    }

private:
    TForm1 &w;
};

} // namespace

void TForm1::setupMediaPlayer()
{
    m_mediaPlayerHost = std::make_unique<WindowPlayerHost>(*this);
    auto *player = new MediaPlayer(*m_mediaPlayerHost, this);
    if (!player->Register(QDBusConnection::sessionBus())) {
        delete player;
        return;
    }
    m_mediaPlayer = player;
    // Clients see the state and the article change (an article chosen while idle is a change too).
    connect(this, &TForm1::stateChanged, player, [player](TAppState now, TAppState before) {
        if (now != before && now != stMP3Prep && now != stWMAPrep && now != stShutdown)
            player->Changed();
    });
}

void TForm1::stopMediaPlayer()
{
    delete std::exchange(m_mediaPlayer, nullptr);
}
