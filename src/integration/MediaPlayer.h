#pragma once
// The desktop's media-player interface (MPRIS 2) on the session bus: media keys and panel
// widgets play, pause and stop the reading and go from article to article, and show what is
// read and with which voice.

#include <QDBusConnection>
#include <QObject>
#include <QString>

class DBusObject;

// What the media-player interface asks of the program and tells it to do.
class MediaPlayerHost {
public:
    enum class Playback { Stopped, Playing, Paused };
    // The article a client is shown: its place in the list (1 on; 0: there is none), title and voice.
    struct Track {
        int number = 0;
        QString title, voice;
    };
    virtual ~MediaPlayerHost() = default;
    virtual Playback PlaybackState() const = 0;
    // The article read, else the one shown.
    virtual Track CurrentTrack() const = 0;
    virtual int TrackCount() const = 0;
    virtual bool CanPlay() const = 0;  // an article is shown
    virtual bool CanPause() const = 0; // the Pause command is enabled now
    virtual bool CanStop() const = 0;  // the Stop command is enabled now
    virtual void Raise() = 0;
    // Ends the program; called after the client has its answer.
    virtual void Quit() = 0;
    virtual void TogglePause() = 0; // pauses a reading, or resumes a paused one
    virtual void SpeakShown() = 0;
    virtual void Stop() = 0;
    // The next (1) or previous (-1) article: skipped to while reading, chosen while idle (true
    // when it was chosen: clients are told, as no change of state tells them).
    virtual bool Step(int direction) = 0;
};

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(MediaPlayerHost &host, QObject *parent = nullptr);
    ~MediaPlayer() override;
    // Serves on `bus` under the program's media-player name; false when there is no bus or the
    // name is taken.
    bool Register(const QDBusConnection &bus);
    void Withdraw();
    // Tells clients that the playback state or the article changed.
    void Changed();

private:
    void addRootMembers();
    void addPlayerMembers();
    MediaPlayerHost &m_host;
    DBusObject *m_object = nullptr;
    bool m_registered = false;
};
