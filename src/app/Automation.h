#pragma once

// The automation interface on the session bus: other programs of the same user speak texts,
// add articles, read and change settings and follow the reading. Each member runs one of the
// server routines below, which check the window's state and use the ordinary speaking and
// article machinery of the window.

#include "speech/FileRunFormat.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ClientNotifications;
class DBusObject;
class QAction;
class TForm1;
class TLectavoxTTS;
class TPreferences;
class TVoiceEntry;

class Automation : public QObject {
    Q_OBJECT
public:
    // Serves `window`; nothing is on the bus before Start.
    explicit Automation(TForm1 &window);
    ~Automation() override;

    // Puts the interface on the session bus under its name; false when there is no bus or the
    // name is taken (logged).
    bool Start();
    // Takes the interface off the bus; the calls still queued are no longer served.
    void Stop();

    // Raises an event of the interface: 0 initialized, 1 idle, 2 voice settings.
    void TriggerServerEvent(int kind);
    // Whether a client window follows the spoken words instead of the window's highlight.
    bool ClientFollowsWords() const;
    // Tells the client windows the word at `position` (of the whole text) is spoken.
    void WordSpoken(int position, int length, bool toFile);

private:
    // The server routines: each fails with the message the caller gets (DBusObject::Failure).
    void ServerPlayText(const QString &text, const QString &voice);
    void ServerAddArticle(const QString &text, const QString &title, const QString &voice);
    void ServerSetOutputDirectory(const QString &folder);
    void ServerPlayTextToFile(const QString &text, const QString &voice, const QString &fileName);
    void ServerPlayFileToFile(const QString &source, const QString &voice, const QString &target);
    void ServerPlayFile(const QString &source, const QString &voice);
    // The end of a file run started by a client: the audio file completed, the temporary text gone.
    void ServerPlayFinished();
    // titleOption 1: made from the text; 2: `title`; else the file's name.
    void ServerAddArticleFromFile(const QString &fileName, int titleOption, const QString &title, const QString &voice);
    void ServerOpenFiles(const QStringList &files, bool speak);
    void ServerSetOutputFileFormat(const QString &format, const QString &bitRate, const QString &sampleRate, const QString &mode);
    void ServerSetWavFormat(const QString &sampleRate, const QString &sampleSize, const QString &mode);
    void ServerSetWriteSpeed(int value);
    void ServerSetDefaultVoice(const QString &name);
    void ServerSetVoiceAttribute(const QString &voice, int value, bool pitch);
    // Current, default, minimum and maximum of "speed", "pitch" or "volume".
    QList<int> ServerGetVoiceSettings(const QString &voice, const QString &attribute) const;
    QStringList ServerVoiceCaptionList() const;

    // Fails unless the window is ready (and, with `idle`, not busy).
    void serverGuard(bool idle) const;
    // The voice an automation call names, or the default voice (algorithm of the interface).
    QString serverVoice(const QString &argument) const;
    // Runs the command `a` when it is enabled, else fails with "<command> is not enabled".
    void serverCommand(const char *command, QAction *a);
    // Opens the dialog of the command `a` after the caller has its answer.
    void serverDialog(QAction *a);
    void addSpeakingMembers(DBusObject &server);
    void addFileMembers(DBusObject &server);
    void addSettingsMembers(DBusObject &server);
    void addWindowMembers(DBusObject &server);
    void addEvents(DBusObject &server);
    // The target file from a client's name (a bare name goes to the output folder, a
    // path must be absolute), and the format and quality its extension asks for.
    FileRunFormat serverTarget(const QString &fileName);
    // The text file a client's source is read from (a document's text is converted to a
    // temporary file, kept in m_serverTempText).
    QString serverTextFile(const QString &source);
    [[noreturn]] void serverRunFailed(const QString &logPrefix, const QString &message);
    TVoiceEntry *serverVoiceWithRanges(const QString &name) const;
    QString defaultWavQuality() const;

    TForm1 &m_window;
    TPreferences *m_prefs;
    TLectavoxTTS *m_tts;
    DBusObject *m_server = nullptr;
    ClientNotifications *m_clientWindows = nullptr;
    QString m_serverTempText;
};
