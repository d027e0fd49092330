#pragma once
// One audio file run, from its plan to the finished file. Before the render it sets the speech
// controller up for the plan (encoding, room check, work file); after it, it ends the
// controller's run and finishes the file off the GUI thread: conversion, the move into place,
// tags, synchronized text, chapters and the playlist. Every front end that writes audio files
// (speak to file, automation, the batch converter, the command line) runs its files through it.

#include "platform/id3/Id3v1.h"
#include "text/SyncText.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <memory>

class TLectavoxTTS;

// What one file run makes, and how. Copied into the run: changing the settings meanwhile
// changes nothing of it.
struct FileRunPlan {
    QString voice;         // as the voice catalogue names it
    int format = 0;        // audioformats::Format
    QString quality;       // an item of the format's quality list
    int sync = 0;          // synctext::Kind: the synchronized text written beside the result
    QString target;        // the result; an older file there is replaced only by a finished run
    QString waveFolder;    // where a wave to be converted is rendered; empty: the temporary folder
    qint64 characters = 0; // the size of the text, for the room check of the encoded formats
    QString playlist;      // MP3 results are added to this playlist; empty: none
};

struct FileRunFailure {
    // FileSize: a work file grew past what the encoders take. DiskFull: no room left.
    // Cancelled: Cancel() ended the run (nothing is reported to the user for it).
    enum class Kind { General, FileSize, DiskFull, Cancelled };
    Kind kind = Kind::General;
    // The controller's error code when its run failed (TLectavoxTTS::ErrorCode), else 0.
    int speechError = 0;
    QString message;
};

class FileRunJob : public QObject {
    Q_OBJECT
public:
    explicit FileRunJob(TLectavoxTTS &tts, QObject *parent = nullptr);
    // Cancels a finishing run and waits for its end; a run's work files go.
    ~FileRunJob() override;

    // Sets the controller up to render for `plan`; the front end then renders its text or texts.
    // Raises when the run cannot start (nothing of it is left behind then).
    void Prepare(const FileRunPlan &plan);
    const FileRunPlan &Plan() const { return m_plan; }
    // The file the controller renders into: the encoded file itself when Encoded().
    QString WorkFile() const { return m_work; }
    bool Encoded() const { return m_encoded; }
    // From Prepare to the run's end (finished or failed), or to Discard.
    bool Running() const { return m_running; }
    // The file is finished off the GUI thread (after Finish, before the run's end).
    bool Finishing() const { return m_finishing.valid(); }

    // The text that follows in the file (an article, a document) begins: its title names a
    // chapter of an audiobook. `text` is what is spoken; null for a text the controller streams
    // from a file, whose text it keeps as it reads.
    void BeginText(const QString &title, const QString *text);
    // A word heard, at `position` in the current text (the controller's word event).
    void AddWord(int position, int length, double seconds);

    // After the render's end: ends the controller's run and finishes the file. Always ends
    // later, in finished or failed; progress meanwhile.
    void Finish();
    // Ends a run that is not finishing: its work files go, no signal follows.
    void Discard();
    // Ends a finishing run at its next step (any thread): failed(Cancelled) follows.
    void Cancel();
    // Blocks until a finishing run has ended its work (for an exit that cannot wait for the
    // signal); the signal still follows from the event loop.
    void Wait();

    enum Stage { Preparing, Encoding };

Q_SIGNALS:
    // Which step of the finishing runs (Preparing: resampling, Encoding) and how far, in whole
    // percent; sent when the percent changes.
    void progress(FileRunJob::Stage stage, int percent);
    // The result is in place. `warning`: the synchronized text or the chapters could not be
    // written (the audio file stays).
    void finished(const QString &target, const QString &warning);
    void failed(const FileRunFailure &failure);

private:
    struct Outcome;
    void takeStreamText();
    void failLater(FileRunFailure failure);
    void done(const Outcome &outcome);
    void removeWork();

    TLectavoxTTS &m_tts;
    FileRunPlan m_plan;
    QString m_work;
    bool m_encoded = false;
    bool m_running = false;
    std::unique_ptr<synctext::Recorder> m_sync;
    bool m_syncFromStream = false;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    std::future<void> m_finishing;
};

Q_DECLARE_METATYPE(FileRunFailure)
