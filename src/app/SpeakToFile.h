#pragma once

// Speaking to files from the window (and for automation's clients): the target file's name, the
// questions asked before a run (the output folder, overwriting a file), the run's plan from the
// file options, and the run's end. The window renders the text; this class owns the file run.

#include "app/FileRunJob.h"
#include "gui/FolderDialog.h"
#include "speech/FileRunFormat.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class TLectavoxTTS;
class TPreferences;

class SpeakToFile : public QObject {
    Q_OBJECT
public:
    // Questions are asked over `window` while it is shown, else over the desktop.
    SpeakToFile(TLectavoxTTS &tts, TPreferences &prefs, QWidget *window);

    // The run the controller renders into.
    FileRunJob &Run() const { return *m_run; }

    // The file a run makes: `title` made a safe file name in `folder`, with the extension of
    // `format` (audioformats::Format). Raises when the folder does not exist.
    void MakeTarget(const QString &folder, const QString &title, int format);
    const QString &Target() const { return m_target; }
    // The "File Exists" question for Target(); the button pressed (mrYes, mrYesToAll, mrCancel).
    int OverwritePrompt(bool yesToAll);
    // "Confirm Output Directory" (when the options ask for it): false when cancelled. A folder
    // typed there and the box "do not show again" are kept in the settings.
    bool ConfirmOutputDirectory();
    // The folder window for `q`; its refusals (a missing folder, a blank one) go to problem().
    FolderDialog::Answer AskForFolder(const FolderDialog::Question &q);

    // The user's choice of format and quality.
    FileRunFormat ChosenFormat() const;
    // Prepares the run into Target() for `voice`, with the format and quality of `what` and the
    // rest of the file options (synchronized text, playlist). Raises when it cannot start.
    void Prepare(const QString &voice, qint64 characters, const FileRunFormat &what);
    // After the render: the run finishes the file off the GUI thread; ended() and then `then`
    // hear its code (0: written).
    void Finish(std::function<void(int code)> then);
    // An exit while the file is finished cancels that: true when it did, and exitMayGoOn()
    // follows the run's end.
    bool CancelForExit();

Q_SIGNALS:
    // A finishing step and its percentage.
    void progress(FileRunJob::Stage stage, int percent);
    // The file is in place; `warning` says what went wrong besides (a tag, the playlist).
    void written(const QString &target, const QString &warning);
    // Something the user must read (a refused folder, a run's failure).
    void problem(const QString &message);
    // The run ended: 0 when the file was written, else the controller's error code or 1 (too
    // large), 2 (disk full), 3 (another failure).
    void ended(int code);
    // The run cancelled for an exit has ended: the exit goes on.
    void exitMayGoOn();

private:
    void runEnded(int code);

    TLectavoxTTS &m_tts;
    TPreferences &m_prefs;
    QWidget *m_window;
    FileRunJob *m_run;
    QString m_target;
    std::function<void(int)> m_then;
    bool m_exitAfterRun = false;
};
