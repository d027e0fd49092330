#include "app/FileRunJob.h"

#include "app/RenderedAudio.h"
#include "audio/AudioFormats.h"
#include "audio/ITunesUnit.h"
#include "platform/audio/Chapters.h"
#include "platform/os/Exception.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "util/LXConstants.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

// What the finishing work hands back to the GUI thread.
struct FileRunJob::Outcome {
    bool written = false;
    FileRunFailure failure;
    QString warning;
};

namespace {

FileRunFailure failureOf(const std::exception &e, bool cancelled)
{
    FileRunFailure f;
    f.message = ExceptionText(e);
    if (cancelled)
        f.kind = FileRunFailure::Kind::Cancelled;
    else if (dynamic_cast<const EDiskFull *>(&e))
        f.kind = FileRunFailure::Kind::DiskFull;
    else if (dynamic_cast<const EFileSizeException *>(&e))
        f.kind = FileRunFailure::Kind::FileSize;
    return f;
}

// Everything the finishing needs, copied: it runs on a thread of its own.
struct FinishWork {
    FileRunPlan plan;
    QString work;
    bool encoded = false;
    id3::Tag tag;
    std::unique_ptr<synctext::Recorder> sync;
};

// The synchronized text and an audiobook's chapters (a chapter for each text when there are
// several); what failed, or an empty text.
QString writeBeside(const FinishWork &w)
{
    QString warning, error;
    if (!w.sync)
        return warning;
    if (w.plan.sync != synctext::None && !w.sync->IsEmpty() && !w.sync->Write(w.plan.target, w.plan.sync, &error))
        warning = QCoreApplication::translate("FileRunJob", "The synchronized text could not be written: %1").arg(error);
    if (w.plan.format == audioformats::M4b && w.sync->Chapters().size() > 1 &&
        !audio::WriteChapters(w.plan.target, w.sync->Chapters(), &error)) {
        if (!warning.isEmpty())
            warning += u'\n';
        warning += QCoreApplication::translate("FileRunJob", "The chapters could not be written: %1").arg(error);
    }
    return warning;
}

} // namespace

FileRunJob::FileRunJob(TLectavoxTTS &tts, QObject *parent)
    : QObject(parent), m_tts(tts), m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    qRegisterMetaType<FileRunFailure>();
}

FileRunJob::~FileRunJob()
{
    if (m_finishing.valid()) {
        *m_cancelled = true;
        m_finishing.wait();
    }
    if (m_running)
        removeWork();
}

void FileRunJob::Prepare(const FileRunPlan &plan)
{
    if (m_running)
        throw Exception(QStringLiteral("A file run is already running"));
    m_plan = plan;
    *m_cancelled = false;
    m_syncFromStream = false;
    // Synchronized text, and the chapters of an audiobook, come from the words as written.
    const bool sync = plan.sync != synctext::None || plan.format == audioformats::M4b;
    m_sync = sync ? std::make_unique<synctext::Recorder>() : nullptr;
    try {
        // The old target stays until the new file is complete; it is replaced by a rename. MP3 and
        // WMA are encoded as they are rendered, into a work file beside the target (so that the
        // free-space guard watches the disk the file goes to); no wave of the whole is made.
        m_work = RenderedAudio::PrepareFileRun(m_tts, plan.voice, plan.format, plan.quality, plan.characters,
                                               plan.target, plan.waveFolder, &m_encoded);
        m_running = true;
        m_tts.KeepStreamText = sync;
        m_tts.PlayToFileInit(plan.voice, m_work);
        m_tts.KeepStreamText = false;
        // An engine that cannot encode as it renders writes a wave file, converted afterwards.
        m_encoded = m_encoded && m_tts.EncodesToFile();
    } catch (...) {
        m_tts.KeepStreamText = false;
        m_tts.FileEncoding.reset();
        removeWork();
        m_sync.reset();
        m_running = false;
        throw;
    }
}

void FileRunJob::BeginText(const QString &title, const QString *text)
{
    if (!m_sync)
        return;
    takeStreamText(); // what was streamed so far belongs to the texts before
    m_tts.StreamText.clear();
    // Where the text's audio starts: a chapter of an audiobook.
    m_sync->BeginText(title, std::max(0.0, m_tts.FileSecondsWritten()));
    m_syncFromStream = !text;
    if (text)
        m_sync->AppendText(*text);
}

void FileRunJob::AddWord(int position, int length, double seconds)
{
    if (m_sync)
        m_sync->AddWord(position, length, seconds);
}

void FileRunJob::takeStreamText()
{
    if (m_sync && m_syncFromStream) {
        m_sync->AppendText(m_tts.StreamText);
        m_tts.StreamText.clear();
        m_syncFromStream = false;
    }
}

void FileRunJob::failLater(FileRunFailure failure)
{
    removeWork();
    QMetaObject::invokeMethod(
        this,
        [this, failure] {
            m_running = false;
            Q_EMIT failed(failure);
        },
        Qt::QueuedConnection);
}

void FileRunJob::Finish()
{
    if (!m_running || m_finishing.valid())
        return;
    // Ending the controller's run completes the file (an encoder's last bytes): its errors count.
    m_tts.SetActive(false);
    m_tts.FileEncoding.reset();
    takeStreamText();
    if (const int code = m_tts.ErrorCode(); code != 0) {
        FileRunFailure f;
        f.kind = code == 1 ? FileRunFailure::Kind::FileSize
                           : code == 2 ? FileRunFailure::Kind::DiskFull : FileRunFailure::Kind::General;
        f.speechError = code;
        f.message = code == 1 ? QStringLiteral("Wav File Size Exceeded")
                              : code == 2 ? QStringLiteral("less than 10 MB free") : QStringLiteral("Speech API Failure");
        failLater(f);
        return;
    }
    // Waves the encoders cannot take are not converted.
    if (!m_encoded && m_plan.format != audioformats::Wav && QFileInfo(m_work).size() > 2000000000LL) {
        failLater({FileRunFailure::Kind::FileSize, 0, QStringLiteral("Wav File Size Exceeded")});
        return;
    }
    auto work = std::make_shared<FinishWork>();
    work->plan = m_plan;
    work->work = m_work;
    work->encoded = m_encoded;
    work->tag = Mp3Tags::SpeakToFileTag(m_plan.target, m_plan.voice);
    work->sync = std::move(m_sync);
    QPointer<FileRunJob> self(this);
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    m_finishing = std::async(std::launch::async, [self, work, cancelled] {
        Outcome outcome;
        QStringList temps;
        int shown[2] = {-1, -1};
        auto progress = [&](RenderedAudio::Stage stage, int percent) {
            if (std::exchange(shown[stage], percent) == percent)
                return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, stage, percent] {
                    if (self && self->Finishing())
                        Q_EMIT self->progress(Stage(stage), percent);
                },
                Qt::QueuedConnection);
        };
        try {
            RenderedAudio::Finish(work->work, work->plan.target, work->tag, work->plan.format, work->plan.quality, temps,
                                  progress, work->encoded, [cancelled] { return cancelled->load(); });
            outcome.written = true;
            outcome.warning = writeBeside(*work);
            // The playlist hand-off never fails the run.
            if (work->plan.format == audioformats::Mp3 && !work->plan.playlist.isEmpty())
                TITunes::AddFileToPlaylist(work->plan.target, work->plan.playlist, QStringLiteral("Lectavox"));
        } catch (const std::exception &e) {
            outcome.failure = failureOf(e, cancelled->load());
            temps << work->work; // never the target: a failed run leaves it as it was
        }
        for (const QString &f : std::as_const(temps))
            QFile::remove(f);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, outcome] {
                if (self)
                    self->done(outcome);
            },
            Qt::QueuedConnection);
    });
}

void FileRunJob::done(const Outcome &outcome)
{
    if (m_finishing.valid())
        m_finishing.get();
    m_work.clear();
    m_running = false;
    if (outcome.written) {
        UtilsClass::LogMessageW(QStringLiteral("File run written: ") + m_plan.target);
        Q_EMIT finished(m_plan.target, outcome.warning);
    } else {
        UtilsClass::LogMessageW(QStringLiteral("File run failed: ") + outcome.failure.message);
        Q_EMIT failed(outcome.failure);
    }
}

void FileRunJob::Discard()
{
    if (m_finishing.valid())
        return; // Cancel ends it
    m_tts.FileEncoding.reset();
    removeWork();
    m_sync.reset();
    m_running = false;
}

void FileRunJob::Cancel()
{
    *m_cancelled = true;
}

void FileRunJob::Wait()
{
    if (m_finishing.valid())
        m_finishing.wait();
}

void FileRunJob::removeWork()
{
    if (!m_work.isEmpty())
        QFile::remove(m_work);
    m_work.clear();
}
