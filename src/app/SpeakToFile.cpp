#include "app/SpeakToFile.h"

#include "app/RenderedAudio.h"
#include "audio/AudioFormats.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "platform/os/Exception.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

using namespace QuillonTools;

SpeakToFile::SpeakToFile(TLectavoxTTS &tts, TPreferences &prefs, QWidget *window)
    : QObject(window), m_tts(tts), m_prefs(prefs), m_window(window), m_run(new FileRunJob(tts, this))
{
    connect(m_run, &FileRunJob::progress, this, &SpeakToFile::progress);
    connect(m_run, &FileRunJob::finished, this, [this](const QString &target, const QString &warning) {
        UtilsClass::LogMessageW(QStringLiteral("Target Filename: ") + target);
        Q_EMIT written(target, warning);
        runEnded(0);
    });
    connect(m_run, &FileRunJob::failed, this, [this](const FileRunFailure &f) {
        using Kind = FileRunFailure::Kind;
        int code = f.speechError;
        if (code == 0)
            code = f.kind == Kind::FileSize ? 1 : f.kind == Kind::DiskFull ? 2 : 3;
        if (f.speechError != 0 || f.kind == Kind::FileSize || f.kind == Kind::DiskFull)
            m_tts.ShowSpeechErrorCode(code, QStringLiteral("PostPlay"), nullptr);
        else if (f.kind != Kind::Cancelled)
            Q_EMIT problem(tr("PostPlay Exception: ") + f.message);
        runEnded(code);
    });
}

void SpeakToFile::MakeTarget(const QString &folder, const QString &title, int format)
{
    if (!QFileInfo(folder).isDir())
        throw Exception(tr("Output Directory (%1) does not exist").arg(folder));
    m_target = QDir(folder).filePath(RenderedAudio::SafeFileName(title, audioformats::Extension(format)));
    UtilsClass::LogMessageW(QStringLiteral("Target Filename: ") + m_target);
}

int SpeakToFile::OverwritePrompt(bool yesToAll)
{
    bool dontAsk = false;
    MessageRequest r;
    r.caption = tr("File Exists");
    r.text = tr("The target audio file\n%1\nalready exists.  Do you want to overwrite the file ?").arg(m_target);
    r.type = mtConfirmation;
    r.buttons = btn(mbYes) | btn(mbCancel) | (yesToAll ? btn(mbYesToAll) : 0u);
    r.checkBox = tr("Do not display this message again");
    r.checkBoxValue = &dontAsk;
    r.owner = m_window && m_window->isVisible() ? m_window : nullptr;
    const int answer = MessageDialog(r);
    if (dontAsk) {
        m_prefs.SetPromptOnOverwriteAudioFile(false);
        m_prefs.Save();
    }
    return answer;
}

bool SpeakToFile::ConfirmOutputDirectory()
{
    if (!m_prefs.ShowOutputDirectoryConfirmation())
        return true;
    FolderDialog::Question q;
    q.objectName = QStringLiteral("OutputDirectoryForm");
    q.title = tr("Confirm Output Directory");
    q.lines = {tr("Your audio file(s) will be written to the directory  below.  Press OK to confirm,  or choose a "
                  "different directory. "),
               tr("The directory can also be set on the File Options panel.  See Voices and File Options under "
                  "the Options menu.")};
    q.folder = m_prefs.ResultFolder();
    q.withCheckBox = true;
    const FolderDialog::Answer a = AskForFolder(q);
    if (a.edited || a.boxClicked) {
        // A folder typed and then cancelled is kept only when it exists.
        if (a.edited && QFileInfo(a.folder).isDir())
            m_prefs.SetOUT_Directory(a.folder);
        m_prefs.SetShowOutputDirectoryConfirmation(!a.boxChecked);
        m_prefs.Save();
    }
    return a.ok;
}

FolderDialog::Answer SpeakToFile::AskForFolder(const FolderDialog::Question &q)
{
    FolderDialog d(q, m_window);
    connect(&d, &FolderDialog::problem, this, &SpeakToFile::problem);
    return d.Ask();
}

FileRunFormat SpeakToFile::ChosenFormat() const
{
    return {m_prefs.OUT_FileFormat(), m_prefs.AudioQuality()};
}

void SpeakToFile::Prepare(const QString &voice, qint64 characters, const FileRunFormat &what)
{
    FileRunPlan plan;
    plan.voice = voice;
    plan.format = what.format;
    plan.quality = what.quality;
    plan.sync = m_prefs.OUT_SyncText();
    plan.target = m_target;
    plan.waveFolder = QFileInfo(m_target).absolutePath();
    plan.characters = characters;
    if (m_prefs.ImportITunes())
        plan.playlist =
            m_prefs.ITunesPlaylist().trimmed().isEmpty() ? QStringLiteral("Lectavox") : m_prefs.ITunesPlaylist();
    m_run->Prepare(plan);
}

void SpeakToFile::Finish(std::function<void(int code)> then)
{
    m_then = std::move(then);
    m_run->Finish();
}

bool SpeakToFile::CancelForExit()
{
    // The controller is in use below us: freeing it now would pull it from under the
    // conversion. Cancel the conversion; its end carries on with the exit.
    if (!m_run->Finishing())
        return false;
    UtilsClass::LogMessage("Exit requested during a conversion: cancelling it first");
    m_exitAfterRun = true;
    m_run->Cancel();
    return true;
}

void SpeakToFile::runEnded(int code)
{
    m_tts.StreamText.clear();
    Q_EMIT ended(code);
    UtilsClass::LogMessageW(QStringLiteral("The file run ended with code %1").arg(code));
    if (std::exchange(m_exitAfterRun, false)) {
        UtilsClass::LogMessage("The conversion was cancelled for the exit");
        Q_EMIT exitMayGoOn();
    }
    if (auto then = std::exchange(m_then, nullptr))
        then(code);
}
