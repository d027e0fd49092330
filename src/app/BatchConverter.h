#pragma once
// Converts a list of documents into audio files, one after the other: each document is read
// into plain text (off the GUI thread) and becomes a file run (FileRunJob) into the output folder. No widgets: the batch
// window and the command line are its front ends, each giving a progress sink and the
// answer to "go on after an error?".

#include "app/FileRunJob.h"
#include "speech/VoiceChooser.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class TLectavoxTTS;
class TSpeechAPI;

struct BatchOptions {
    QString OutputDir;
    // Each result beside its input instead of in OutputDir (which is then not used).
    bool BesideInput = false;
    int Format = 0; // audioformats::Format
    int Sync = 0;   // synctext::Kind: the synchronized text written beside each result
    QString Quality;
    int VoiceSelection = TVoiceChooser::Select;
    QString Voice; // the voice of Select, and of the other ways when there are no favourites
    QStringList Favorites;
    // Whose turn it is among the favourites: a window keeps it from run to run (set once when it
    // opens); none gives the run a chooser of its own over Favorites.
    std::shared_ptr<TVoiceChooser> VoiceTurns;
    int UnicodePdf = 0;
    bool ImportITunes = false;
    QString Playlist;
    // A result file its owner made read-only is reported as a failure instead of replaced.
    bool KeepReadOnlyTargets = false;
};

struct BatchFailure {
    // EmptyInput: the file or its document text is empty. FileSize: a work file grew past what
    // the encoders take. DiskFull: no room left; the run cannot go on. ReadOnlyTarget: the
    // result exists and KeepReadOnlyTargets keeps it.
    enum class Kind { General, EmptyInput, FileSize, DiskFull, ReadOnlyTarget };
    Kind kind = Kind::General;
    int index = -1;
    QString source;
    QString message;
    // False when no further file may be tried (a full disk), or this was the last file.
    bool furtherFile = true;
};

// What the converter tells its front end. All calls come on the converter's thread.
class BatchProgress {
public:
    virtual ~BatchProgress() = default;
    // File `index` of the list (from 0) is about to be converted.
    virtual void FileStarted(int /*index*/, const QString & /*source*/) {}
    virtual void SetMainStatus(const QString &) {}
    virtual void SetStatus1(const QString &) {}
    virtual void SetStatus2(const QString &) {}
    virtual void SetStatus3(const QString &) {}
    virtual void ResetProgress() {}
    // Percent of the current file's text spoken (0–100).
    virtual void SetProgress(int) {}
    // The size of the file being written ("MP3 Output: 1.2 MB").
    virtual void SetProgressText(const QString &) {}
    virtual void FileConverted(int /*index*/, const QString & /*output*/) {}
    // A file failed (its partial files are gone); true goes on with the next file. Only asked
    // while the run can go on; also told, with no answer used, when it cannot.
    virtual bool AskContinue(const BatchFailure &failure) = 0;
    enum class End { Finished, Stopped, Cancelled };
    virtual void RunEnded(End how) = 0;
};

class BatchConverter : public QObject {
    Q_OBJECT
public:
    BatchConverter(TLectavoxTTS &tts, BatchProgress &front, QObject *parent = nullptr);
    ~BatchConverter() override;

    enum class Field { None, FileList, OutputDir, Playlist };
    // The checks before a run: the reason it cannot start (and the field at fault), or an
    // empty text.
    static QString CheckRun(int fileCount, const BatchOptions &options, Field *field = nullptr);
    // The message a failed file shows: the failure's own text, or the warning of its kind,
    // ending with the support sentence and, when `offerNext`, the question to go on.
    static QString FailureText(const BatchFailure &failure, bool offerNext);
    // The result name of `source` in `folder` for `format`: its name with the format's
    // extension (an older file of that name is replaced), numbered when a file of this run
    // already made that name.
    static QString OutputName(const QString &source, const QString &folder, int format, const QSet<QString> &made);

    // Starts converting `files` (paths as given); returns at once, the work runs from the
    // event loop. Raises with CheckRun's reason when the run cannot start.
    void Start(const QStringList &files, const BatchOptions &options);
    // Ends the run: the engine is stopped, a running extractor ended, the current file's work
    // files removed. RunEnded(Cancelled) follows.
    void Cancel();
    bool Running() const { return m_running; }

    // The last run's figures.
    int Converted() const { return m_converted; }
    int Failed() const { return m_failed; }
    qint64 WrittenMs() const { return m_writtenMs; }
    QStringList Outputs() const { return m_outputs; }

private:
    enum class Phase { Idle, Reading, Rendering, Finishing };
    struct DocumentResult;

    void doTTS(int index);
    void documentRead(const std::shared_ptr<DocumentResult> &result);
    void startRendering();
    void ttsDone();
    void fileWritten(const QString &target, const QString &warning);
    void runFailed(const FileRunFailure &failure);
    void nextFile();
    void fail(BatchFailure failure);
    bool processCancel();
    void removeCurrentWorkFiles();
    void endRun(BatchProgress::End how);
    void onWord(int position, int total);
    void restoreHandlers();

    TLectavoxTTS &m_tts;
    BatchProgress &m_front;
    BatchOptions m_options;
    std::shared_ptr<TVoiceChooser> m_chooser;
    QStringList m_files;
    QString m_runFolder;
    int m_current = 0;
    Phase m_phase = Phase::Idle;
    bool m_running = false;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    // The controller's handlers before the run, given back when it ends.
    std::function<void(TSpeechAPI *)> m_savedDone;
    std::function<void(TSpeechAPI *, int, int)> m_savedWord;
    std::function<void(TSpeechAPI *, int, int, int)> m_savedWordEx;

    // The current file.
    QString m_textFile; // the document's text (a work file), or the source itself
    QString m_target, m_voice;
    FileRunJob m_run;
    qint64 m_characters = 0;
    int m_shownPercent = -1;

    QSet<QString> m_made;
    QStringList m_outputs;
    int m_converted = 0, m_failed = 0;
    qint64 m_writtenMs = 0;
};
