// The automation members that work with files: a text or a file spoken to an audio file, a
// file spoken aloud, a file added as an article. The client names the files; they must be
// absolute paths of plain files (see clientpaths).

#include "app/Automation.h"

#include "app/ReaderUnit.h"
#include "app/Reading.h"
#include "app/SpeakToFile.h"

#include "app/ArticleFiles.h"
#include "app/RenderedAudio.h"
#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "documents/DocParser.h"
#include "gui/ArticleOpening.h"
#include "integration/ClientPaths.h"
#include "integration/DBusObject.h"
#include "platform/os/OsServices.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "speech/WavePostProcessing.h"
#include "util/UtilsClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw DBusObject::Failure(message.toStdString());
}

QString messageOf(const std::exception &e) { return QString::fromUtf8(e.what()); }

// 0 WAV, 1 MP3, 2 WMA for the extension of `name`; -1 without one; fails on any other.
int formatOfExtension(const QFileInfo &name)
{
    if (name.suffix().isEmpty())
        return -1;
    // The automation interface keeps to the formats it has always named.
    if (const int format = QualityLists::FormatOfName(name.suffix()); format >= 0 && format <= 2)
        return format;
    fail(QStringLiteral("Invalid target file extension.  Valid extensions are .wav, .wma, and .mp3"));
}

} // namespace

FileRunFormat Automation::serverTarget(const QString &fileName)
{
    const QString name = fileName.trimmed();
    // A bare name goes to the output folder; a path must be whole.
    if (name.contains(u'/') && !QDir::isAbsolutePath(name))
        fail(QStringLiteral("Target file must be an absolute path"));
    const QFileInfo info(name);
    const QString folder = name.contains(u'/') ? info.absolutePath() : m_prefs->ResultFolder();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    if (base.trimmed().isEmpty())
        fail(QStringLiteral("Filename is required"));
    const int named = formatOfExtension(info);
    FileRunFormat what = m_window.ToFile()->ChosenFormat();
    const bool switching = named >= 0 && named != what.format;
    if (switching) {
        // With the usual quality of the new format: the second entry of MP3 and WMA, the first
        // of WAV (a quality of another format would not fit it).
        QStringList list;
        QualityLists::GetQualityList(list, m_prefs->SapiVersion(), named);
        what = {named, list.value(named == 0 ? 0 : 1)};
    }
    QString problem;
    try {
        m_window.ToFile()->MakeTarget(folder, base, what.format);
        problem = clientpaths::TargetProblem(m_window.ToFile()->Target(), QStringLiteral("Target file"));
    } catch (const std::exception &e) {
        problem = messageOf(e);
    }
    // A refused target changes no setting.
    if (!problem.isEmpty())
        fail(problem);
    if (switching) {
        // The format a client names becomes the chosen one, as if chosen in the options.
        m_prefs->SetOUT_FileFormat(what.format);
        m_prefs->SetAudioQuality(what.quality);
        m_prefs->Save();
    }
    return what;
}

void Automation::ServerPlayTextToFile(const QString &text, const QString &voice, const QString &fileName)
{
    serverGuard(true);
    if (fileName.trimmed().isEmpty())
        fail(QStringLiteral("Filename is required"));
    const QString name = serverVoice(voice);
    const FileRunFormat what = serverTarget(fileName);
    m_tts->CurrentArticle = nullptr;
    m_window.Speaking()->OutputMode = 0;
    try {
        m_window.Speaking()->prepareFileRun(name, text.size(), what);
    } catch (const std::exception &e) {
        serverRunFailed(QStringLiteral("ServerPlayTextToFile Exception: "), messageOf(e));
    }
    if (!m_window.Speaking()->PlayText(text, name, true, 0))
        serverRunFailed(QStringLiteral("ServerPlayTextToFile Exception: "), QStringLiteral("The text could not be rendered"));
}

QString Automation::serverTextFile(const QString &source)
{
    // Documents are read through their text, written to a temporary file; a text file (by its
    // name and its content) is read as it is.
    if (QFileInfo(source).suffix().toLower() == QLatin1String("txt") && !TDocParser::CreateDocParser(source))
        return source;
    bool converted = false;
    try {
        const QString text = articlefiles::DocumentToTextFile(source, os::tempFolder(), 0, {},
                                                              &converted);
        if (converted)
            m_serverTempText = text;
        return text;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("ConvertDocumentException: ") + messageOf(e));
        fail(messageOf(e));
    }
}

void Automation::serverRunFailed(const QString &logPrefix, const QString &message)
{
    UtilsClass::LogMessageW(logPrefix + message);
    if (!m_serverTempText.isEmpty())
        QFile::remove(std::exchange(m_serverTempText, QString()));
    m_tts->SetActive(false);
    m_window.ToFile()->Run().Discard();
    if (m_window.State != stIdle)
        m_window.SetState(stIdle);
    fail(message);
}

void Automation::ServerPlayFileToFile(const QString &source, const QString &voice, const QString &target)
{
    serverGuard(true);
    if (source.trimmed().isEmpty())
        fail(QStringLiteral("Source file is required"));
    if (target.trimmed().isEmpty())
        fail(QStringLiteral("Target file is required"));
    if (const QString problem = clientpaths::SourceProblem(source, QStringLiteral("Source file")); !problem.isEmpty())
        fail(problem);
    const QString name = serverVoice(voice);
    const FileRunFormat what = serverTarget(target);
    const QString textFile = serverTextFile(source);
    try {
        m_tts->CurrentArticle = nullptr;
        m_window.SetState(stVoiceInit);
        m_window.Speaking()->OutputMode = 0;
        m_tts->PlayMode = 0;
        m_tts->SetWordPositionExHandler(
            [this](TSpeechAPI *, int position, int total, int len) { m_window.Speaking()->OnWordPositionEx(position, total, len); });
        m_tts->OnTextDataDone = [this](TSpeechAPI *) { ServerPlayFinished(); };
        m_window.Speaking()->prepareFileRun(name, QFileInfo(textFile).size(), what);
        const TVoiceEntry *v = m_tts->Voices->FindVoiceExact(name);
        m_window.ProgressGauge->setVisible(v && v->Engine && v->Engine->Interface == QLatin1String("Sapi4"));
        m_tts->PlayStreamToFile(name, textFile, 0, false);
        m_window.SetState(stPlay);
    } catch (const std::exception &e) {
        serverRunFailed(QStringLiteral("ServerPlayFileToFile Exception: "), messageOf(e));
    }
}

void Automation::ServerPlayFile(const QString &source, const QString &voice)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered ServerPlayFile: [") + source + QStringLiteral("] [") + voice + u']');
    serverGuard(true);
    if (const QString problem = clientpaths::SourceProblem(source, QStringLiteral("Source file")); !problem.isEmpty())
        fail(problem);
    const QString name = serverVoice(voice);
    const QString textFile = serverTextFile(source);
    try {
        m_window.SetState(stVoiceInit);
        m_window.ProgressGauge->setRange(0, int(qMin<qint64>(QFileInfo(textFile).size(), INT_MAX)));
        m_window.ProgressGauge->setValue(0);
        m_window.ProgressGauge->show();
        m_tts->CurrentArticle = nullptr;
        m_window.Speaking()->OutputMode = 2;
        m_tts->PlayMode = 2;
        m_tts->SetWordPositionExHandler(
            [this](TSpeechAPI *, int position, int total, int len) { m_window.Speaking()->OnWordPositionEx(position, total, len); });
        m_tts->OnTextDataDone = [this](TSpeechAPI *) { ServerPlayFinished(); };
        m_window.Speaking()->ReadingOffset = m_window.Speaking()->PieceOffset = m_window.Speaking()->LastPosition = 0;
        if (!m_tts->PlayStream(textFile, name, 0))
            fail(QStringLiteral("The file could not be spoken"));
        m_window.SetState(stPlay);
    } catch (const std::exception &e) {
        serverRunFailed(QStringLiteral("ServerPlayToFile Exception: "), messageOf(e));
    }
}

void Automation::ServerPlayFinished()
{
    // Converts and tags the audio file of a file run; ends the controller's run either way.
    m_window.Speaking()->PostPlay(false, [this](int) {
        if (!m_serverTempText.isEmpty())
            QFile::remove(std::exchange(m_serverTempText, QString()));
        m_window.SetState(stIdle);
        m_window.ResetStatus();
    });
}

void Automation::ServerOpenFiles(const QStringList &files, bool speak)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered ServerOpenFiles: ") + QString::number(files.size()));
    // Taken from the moment the window exists (a second start can come while this one still
    // starts): the files wait for any opening that runs.
    if (m_window.State == stShutdown)
        fail(QStringLiteral("Lectavox is closing"));
    for (const QString &f : files)
        if (const QString problem = clientpaths::SourceProblem(f, QStringLiteral("Source file")); !problem.isEmpty())
            fail(problem);
    // The window comes forward through the second start's request to the single instance.
    m_window.OpenArgumentFiles(files, speak);
}

void Automation::ServerAddArticleFromFile(const QString &fileName, int titleOption, const QString &title, const QString &voice)
{
    UtilsClass::LogMessageW(QStringLiteral("Entered ServerAddArticleFromFile: [") + fileName + QStringLiteral("] [") +
                            QString::number(titleOption) + QStringLiteral("] [") + title + u']');
    serverGuard(true);
    if (const QString problem = clientpaths::SourceProblem(fileName, QStringLiteral("Source file")); !problem.isEmpty())
        fail(problem);
    const QString name = serverVoice(voice);
    articlefiles::OpenedFile file =
        articlefiles::Open(fileName, 0, m_prefs->Switches.MaxArticleSize, os::tempFolder());
    if (!file.error.isEmpty()) {
        UtilsClass::LogMessageW(QStringLiteral("ServerAddArticleFromFile Exception: ") + file.error);
        fail(file.error);
    }
    // Option 1: made from the start of the text, as a new article's title is, and no longer
    // than that start; 2: the client's; else the file's name.
    QString articleTitle = titleOption == 2 ? title : QFileInfo(fileName).fileName();
    if (titleOption == 1) {
        const int length = m_prefs->Switches.DefaultFileNameLength;
        QString head = file.text.left(length);
        if (!file.external.isEmpty()) {
            QFile f(file.external);
            if (f.open(QIODevice::ReadOnly))
                head = QString::fromUtf8(f.read(length));
        }
        articleTitle = TMemoEntry::MakeTitle(head, length).left(head.size());
    }
    UtilsClass::LogMessageW(QStringLiteral("Voice is: ") + name);
    TMemoEntry *e = m_window.Opening()->AddOpened(file, articleTitle, -1, name);
    if (!e)
        fail(QStringLiteral("The article could not be added"));
    UtilsClass::LogMessageW(QStringLiteral("Title is: ") + e->Title);
    m_window.MemoList()->ScheduleExport();
}
