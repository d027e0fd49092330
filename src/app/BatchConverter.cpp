#include "app/BatchConverter.h"

#include "audio/AudioFormats.h"
#include "app/ArticleFiles.h"

#include "app/RenderedAudio.h"
#include "audio/LameUnit.h"
#include "documents/DocParser.h"
#include "platform/audio/AudioDuration.h"
#include "platform/os/OsServices.h"
#include "platform/os/WorkFiles.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/SpeechAPIUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/FileUtils.h"
#include "util/LXConstants.h"
#include "util/UtilsClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace {

LECTAVOX_DECLARE_EXCEPTION(EReadOnlyTarget, Exception)

BatchFailure::Kind kindOf(const std::exception &e)
{
    if (dynamic_cast<const EDiskFull *>(&e))
        return BatchFailure::Kind::DiskFull;
    if (dynamic_cast<const EFileSizeException *>(&e))
        return BatchFailure::Kind::FileSize;
    if (dynamic_cast<const EEmptyFileException *>(&e))
        return BatchFailure::Kind::EmptyInput;
    if (dynamic_cast<const EReadOnlyTarget *>(&e))
        return BatchFailure::Kind::ReadOnlyTarget;
    return BatchFailure::Kind::General;
}


} // namespace

// What the reading of one document gives back to the converter's thread.
struct BatchConverter::DocumentResult {
    QString textFile;
    BatchFailure::Kind kind = BatchFailure::Kind::General;
    QString error; // empty when the text was read
};

BatchConverter::BatchConverter(TLectavoxTTS &tts, BatchProgress &front, QObject *parent)
    : QObject(parent), m_tts(tts), m_front(front), m_cancelled(std::make_shared<std::atomic<bool>>(false)), m_run(tts)
{
    connect(&m_run, &FileRunJob::progress, this, [this](FileRunJob::Stage stage, int percent) {
        if (percent == 0)
            m_front.SetStatus3((stage == FileRunJob::Preparing ? tr("Preparing for %1") : tr("Converting to %1"))
                                   .arg(audioformats::Label(m_options.Format)));
        m_front.SetProgress(percent);
    });
    connect(&m_run, &FileRunJob::finished, this, &BatchConverter::fileWritten);
    connect(&m_run, &FileRunJob::failed, this, &BatchConverter::runFailed);
}

BatchConverter::~BatchConverter()
{
    if (m_running) {
        *m_cancelled = true;
        if (m_phase == Phase::Rendering) {
            m_tts.OnTextDataDone = nullptr;
            m_tts.Stop();
            m_tts.SetActive(false);
        }
        m_run.Cancel(); // a finishing file: the job waits for its end
        restoreHandlers();
        removeCurrentWorkFiles();
    }
    os::removeWorkFolder(m_runFolder);
}

QString BatchConverter::CheckRun(int fileCount, const BatchOptions &o, Field *field)
{
    Field at = Field::None;
    QString reason;
    if (fileCount == 0) {
        at = Field::FileList;
        reason = tr("File list is empty.  Add at least one file to the list first");
    } else if (!o.BesideInput && o.OutputDir.trimmed().isEmpty()) { // beside: each folder when its turn comes
        at = Field::OutputDir;
        reason = tr("Output Directory must be specified");
    } else if (!o.BesideInput && !QFileInfo(o.OutputDir).isDir()) {
        at = Field::OutputDir;
        reason = tr("Output Directory \"%1\" does not exist").arg(o.OutputDir);
    } else if (!o.BesideInput && !QFileInfo(o.OutputDir).isWritable()) {
        at = Field::OutputDir;
        reason = tr("Output Directory \"%1\" cannot be written").arg(o.OutputDir);
    } else if (o.ImportITunes && o.Playlist.trimmed().isEmpty()) {
        at = Field::Playlist;
        reason = tr("ITunes playlist name cannot be blank.  Enter a playlist name for Lectavox to update with "
                    "audio files.\r\nLectavox will create the playlist automatically if it does not exist.");
    } else if (o.Format == 1 && !LameUnit::IsLameLoaded()) {
        reason = tr("Lame Encoder DLL is not installed on your system") + QStringLiteral("\r\n\r\n") +
                 LXConstants::SupportContactText();
    }
    if (field)
        *field = at;
    return reason;
}

QString BatchConverter::FailureText(const BatchFailure &f, bool offerNext)
{
    QString text = f.message;
    if (f.kind == BatchFailure::Kind::FileSize)
        text = LXConstants::FileSizeExceededText();
    else if (f.kind == BatchFailure::Kind::DiskFull)
        text = LXConstants::DiskFullText();
    const QString support = LXConstants::SupportContactText();
    if (!text.contains(support))
        text += QStringLiteral("\r\n\r\n") + support;
    if (offerNext)
        text += QStringLiteral("\r\n\r\n") + tr("Press Ok to continue with next file, or Cancel to abort");
    return text;
}

QString BatchConverter::OutputName(const QString &source, const QString &folder, int format, const QSet<QString> &made)
{
    const QString name = QFileInfo(source).completeBaseName() + audioformats::Extension(format);
    const QString out = QDir(folder).absoluteFilePath(RenderedAudio::SafeFileName(name.chopped(4), name.right(4)));
    // Two inputs of the same name do not overwrite each other's result.
    return made.contains(out) ? TFileUtils::UniqueNumberedName(out) : out;
}

void BatchConverter::Start(const QStringList &files, const BatchOptions &options)
{
    if (m_running)
        throw Exception(tr("A batch conversion is already running"));
    if (const QString reason = CheckRun(int(files.size()), options); !reason.isEmpty())
        throw Exception(reason);
    QString error;
    const QString temp = os::tempFolder();
    m_runFolder = temp.isEmpty() ? QString() : os::createWorkFolder(temp, QStringLiteral("batch"), &error);
    if (m_runFolder.isEmpty())
        throw Exception(temp.isEmpty() ? os::tempFolderProblem() : error);
    m_options = options;
    m_chooser = options.VoiceTurns;
    if (!m_chooser) {
        m_chooser = std::make_shared<TVoiceChooser>();
        m_chooser->SetFavorites(options.Favorites);
    }
    m_files = files;
    m_made.clear();
    m_outputs = QStringList(files.size(), QString());
    m_converted = m_failed = 0;
    m_writtenMs = 0;
    *m_cancelled = false;
    m_savedDone = m_tts.OnTextDataDone;
    m_savedWord = m_tts.WordPositionHandler;
    m_savedWordEx = m_tts.WordPositionExHandler;
    m_running = true;
    m_current = 0;
    QTimer::singleShot(0, this, [this] { doTTS(0); });
}

void BatchConverter::doTTS(int index)
{
    if (processCancel())
        return;
    m_current = index;
    m_textFile.clear();
    m_target.clear();
    const QString source = m_files[index];
    m_front.FileStarted(index, source);
    m_front.SetMainStatus(tr("File: %1").arg(QFileInfo(source).fileName()));
    m_front.SetStatus1(tr("File %1 of %2").arg(index + 1).arg(m_files.size()));
    m_front.SetStatus2(tr("Voice: %1").arg(QString()));
    m_front.SetStatus3(tr("Reading document"));
    m_front.ResetProgress();
    UtilsClass::LogMessageW(QStringLiteral("Batch file %1 of %2: %3").arg(index + 1).arg(m_files.size()).arg(source));
    // Documents are read off this thread: an extractor may take minutes, and a cancel must be
    // heard meanwhile (it ends the extractor).
    m_phase = Phase::Reading;
    auto result = std::make_shared<DocumentResult>();
    QPointer<BatchConverter> self(this);
    const QString folder = m_runFolder;
    const int unicodePdf = m_options.UnicodePdf;
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    QThreadPool::globalInstance()->start([self, result, source, folder, unicodePdf, cancelled] {
        try {
            bool converted = false;
            result->textFile = articlefiles::DocumentToTextFile(source, folder, unicodePdf,
                                                                [cancelled] { return cancelled->load(); }, &converted);
        } catch (const std::exception &e) {
            result->kind = kindOf(e);
            result->error = ExceptionText(e);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, result, source] {
                if (self)
                    self->documentRead(result);
                else if (!result->textFile.isEmpty() && result->textFile != source && result->error.isEmpty())
                    QFile::remove(result->textFile); // a conversion nobody waits for; never the input itself
            },
            Qt::QueuedConnection);
    });
}

void BatchConverter::documentRead(const std::shared_ptr<DocumentResult> &result)
{
    m_phase = Phase::Idle;
    m_textFile = result->textFile;
    if (processCancel())
        return;
    if (!result->error.isEmpty()) {
        fail({result->kind, m_current, m_files[m_current], result->error});
        return;
    }
    startRendering();
}

void BatchConverter::startRendering()
{
    const QString source = m_files[m_current];
    try {
        const QString folder = m_options.BesideInput ? QFileInfo(source).absolutePath() : m_options.OutputDir;
        if (m_options.BesideInput && !QFileInfo(folder).isWritable())
            throw Exception(tr("The folder %1 cannot be written").arg(folder));
        m_target = OutputName(source, folder, m_options.Format, m_made);
        const QFileInfo target(m_target);
        if (m_options.KeepReadOnlyTargets && target.exists() &&
            (!target.isWritable() || !(target.permissions() & QFileDevice::WriteOwner)))
            throw EReadOnlyTarget(tr("%1 exists and is read-only").arg(m_target));
        m_voice = m_tts.Voices->CanonicalName(m_chooser->Next(m_options.VoiceSelection, m_options.Voice));
        if (m_voice.isEmpty() || !m_tts.Voices->FindVoice(QStringLiteral("*"), m_voice, false))
            throw Exception(tr("There is no voice \"%1\" to speak this file with").arg(m_voice));
        UtilsClass::LogMessageW(QStringLiteral("Batch file voice: ") + m_voice);
        m_front.SetStatus2(tr("Voice: %1").arg(m_voice));
        m_front.ResetProgress();
        m_front.SetProgressText(tr("Wav Output: ") + UtilsClass::FormatFileSize(0));
        m_characters = std::max<qint64>(1, QFileInfo(m_textFile).size());
        m_shownPercent = -1;
        // A wave is rendered beside the result too, so that the disk guard watches the disk it goes to.
        FileRunPlan plan;
        plan.voice = m_voice;
        plan.format = m_options.Format;
        plan.quality = m_options.Quality;
        plan.sync = m_options.Sync;
        plan.target = m_target;
        plan.waveFolder = target.absolutePath();
        plan.characters = m_characters;
        if (m_options.ImportITunes)
            plan.playlist = m_options.Playlist.trimmed().isEmpty() ? QStringLiteral("Lectavox") : m_options.Playlist;
        m_tts.CurrentArticle = nullptr;
        m_phase = Phase::Rendering;
        m_run.Prepare(plan);
        m_run.BeginText(QFileInfo(source).completeBaseName(), nullptr);
        m_tts.SetWordPositionExHandler([this](TSpeechAPI *api, int position, int total, int length) {
            if (total >= 0)
                m_run.AddWord(position, length, api ? api->WordSeconds : -1);
            onWord(position, total);
        });
        QPointer<BatchConverter> self(this);
        m_tts.OnTextDataDone = [self](TSpeechAPI *) {
            // Out of the controller's callback first: the next file starts a new run.
            if (self)
                QTimer::singleShot(0, self, [self] { self->ttsDone(); });
        };
        m_front.SetStatus3(m_run.Encoded() ? tr("Converting to %1").arg(audioformats::Label(m_options.Format))
                                           : tr("Writing wav file"));
        m_tts.PlayStreamToFile(m_voice, m_textFile, 0, false);
    } catch (const std::exception &e) {
        m_phase = Phase::Idle;
        m_tts.OnTextDataDone = nullptr;
        m_tts.SetWordPositionExHandler(nullptr);
        m_tts.SetActive(false);
        m_run.Discard();
        fail({kindOf(e), m_current, source, ExceptionText(e)});
    }
}

void BatchConverter::onWord(int position, int total)
{
    if (total < 0) {
        // An encoded run tells the size of the file it writes, not of a wave file.
        if (m_run.Encoded())
            m_front.SetProgressText(tr("%1 Output: ").arg(audioformats::Label(m_options.Format)) +
                                    UtilsClass::FormatFileSize(QFileInfo(m_run.WorkFile()).size()));
        else
            m_front.SetProgressText(tr("Wav Output: ") + UtilsClass::FormatFileSize(position));
        return;
    }
    const int percent = int(std::min<qint64>(99, qint64(position) * 100 / m_characters));
    if (percent != m_shownPercent) {
        m_shownPercent = percent;
        m_front.SetProgress(percent);
    }
}

void BatchConverter::ttsDone()
{
    if (m_phase != Phase::Rendering)
        return;
    m_tts.OnTextDataDone = nullptr;
    m_tts.SetWordPositionExHandler(nullptr);
    if (processCancel())
        return;
    m_phase = Phase::Finishing;
    m_run.Finish();
}

void BatchConverter::fileWritten(const QString &target, const QString &warning)
{
    m_phase = Phase::Idle;
    if (processCancel())
        return;
    removeCurrentWorkFiles(); // the document's text
    // The audio file is done and stays; a synchronized text that cannot be written fails the file.
    if (!warning.isEmpty()) {
        fail({BatchFailure::Kind::General, m_current, m_files[m_current], warning});
        return;
    }
    m_made.insert(target);
    m_outputs[m_current] = target;
    ++m_converted;
    m_writtenMs += std::max<qint64>(0, audio::DurationMs(target));
    UtilsClass::LogMessageW(QStringLiteral("Batch file written: ") + target);
    m_front.FileConverted(m_current, target);
    nextFile();
}

void BatchConverter::runFailed(const FileRunFailure &failure)
{
    m_phase = Phase::Idle;
    if (processCancel())
        return;
    static const BatchFailure::Kind kinds[] = {BatchFailure::Kind::General, BatchFailure::Kind::FileSize,
                                               BatchFailure::Kind::DiskFull, BatchFailure::Kind::General};
    fail({kinds[int(failure.kind)], m_current, m_files[m_current], failure.message});
}

void BatchConverter::nextFile()
{
    if (m_current + 1 >= m_files.size()) {
        endRun(BatchProgress::End::Finished);
        return;
    }
    const int next = m_current + 1;
    QTimer::singleShot(0, this, [this, next] { doTTS(next); });
}

void BatchConverter::fail(BatchFailure failure)
{
    removeCurrentWorkFiles();
    ++m_failed;
    if (failure.kind == BatchFailure::Kind::DiskFull || m_current + 1 >= m_files.size())
        failure.furtherFile = false;
    UtilsClass::LogMessageW(QStringLiteral("Batch file failed: %1: %2").arg(failure.source, failure.message));
    const bool goOn = m_front.AskContinue(failure) && failure.furtherFile;
    // The answer may have taken a while: a cancel meanwhile wins.
    if (processCancel())
        return;
    if (goOn)
        nextFile();
    else
        endRun(m_current + 1 >= m_files.size() ? BatchProgress::End::Finished : BatchProgress::End::Stopped);
}

void BatchConverter::Cancel()
{
    if (!m_running || *m_cancelled)
        return;
    UtilsClass::LogMessage("Received cancel request");
    *m_cancelled = true;
    m_tts.SetWordPositionExHandler(nullptr);
    if (m_phase == Phase::Rendering) {
        m_phase = Phase::Idle;
        m_tts.OnTextDataDone = nullptr;
        m_tts.Stop();
        m_tts.SetActive(false);
        processCancel();
    } else if (m_phase == Phase::Finishing) {
        m_run.Cancel(); // its end (failed) ends the run
    }
    // While a document is read, the reader hears the flag (its extractor is ended) and the
    // result comes back to documentRead, which ends the run; between steps the next step does.
    else if (m_phase == Phase::Idle) {
        QTimer::singleShot(0, this, [this] { processCancel(); });
    }
}

bool BatchConverter::processCancel()
{
    if (!m_running)
        return true;
    if (!*m_cancelled)
        return false;
    removeCurrentWorkFiles();
    endRun(BatchProgress::End::Cancelled);
    return true;
}

void BatchConverter::removeCurrentWorkFiles()
{
    // Only what this file's run made: the document's text (never the source) and the work
    // file of the audio (never a finished result).
    if (!m_textFile.isEmpty() && m_current < m_files.size() && m_textFile != m_files[m_current])
        QFile::remove(m_textFile);
    m_textFile.clear();
    m_run.Discard(); // a finishing file is ended by Cancel, and its job removes its work files
}

void BatchConverter::restoreHandlers()
{
    m_tts.OnTextDataDone = m_savedDone;
    m_tts.WordPositionHandler = m_savedWord;
    m_tts.WordPositionExHandler = m_savedWordEx;
}

void BatchConverter::endRun(BatchProgress::End how)
{
    if (!m_running)
        return;
    m_running = false;
    m_phase = Phase::Idle;
    restoreHandlers();
    os::removeWorkFolder(m_runFolder);
    m_runFolder.clear();
    UtilsClass::LogMessageW(QStringLiteral("Batch run ended: %1 converted, %2 failed%3")
                                .arg(m_converted)
                                .arg(m_failed)
                                .arg(how == BatchProgress::End::Cancelled ? QStringLiteral(", cancelled") : QString()));
    m_front.RunEnded(how);
}
