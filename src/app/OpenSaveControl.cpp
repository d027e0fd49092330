// The main window's side of files: opening documents as articles (the open dialog, dropped
// files), dropped text, and saving one or all articles as text files.

#include "app/ReaderUnit.h"

#include "app/ArticleFiles.h"
#include "app/DirectoryScan.h"
#include "app/RenderedAudio.h"
#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "documents/FileOpenFilterHelper.h"
#include "gui/Announcements.h"
#include "gui/ClipboardArticles.h"
#include "gui/ClipboardWatcher.h"
#include "gui/WorkingForm.h"
#include "platform/os/OsServices.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/FileUtils.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QMimeData>
#include <QSet>

using namespace QuillonTools;

namespace {

// The text an article spoken from its file shows instead of the file's text.
QString externalArticleText(const QString &path)
{
    return QStringLiteral("~~FILE~~") + path + QStringLiteral("\r\r") +
           TForm1::tr(
               "Large documents are not loaded into Lectavox.  When speaking, text is read directly from the "
               "document. Lectavox places this limit because some windows systems can have resource problems with "
               "large "
               "documents. The program will still speak the document correctly, however you cannot see the text as it "
               "is "
               "spoken and some functions such as bookmarks will not work. You may want to split the file into smaller "
               "parts using the File->File Splitter Utility on the main menu.  ") +
           LXConstants::SupportContactText();
}

} // namespace

void TForm1::ReadFileBtnClick()
{
    UtilsClass::LogMessage("Entered ReadFileBtnClick");
    if (m_openJob) {
        QApplication::beep();
        return;
    }
    TFileOpenFilterHelper filter = DocumentOpenFilter(m_prefs->FileOpenType());
    QFileDialog dialog(this, tr("Open"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(m_list->MultiArticle ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setDirectory(m_prefs->OpenDlgInitialDir());
    dialog.setNameFilters(filter.NameFilters());
    if (filter.LastChosenIndex() > 0)
        dialog.selectNameFilter(filter.NameFilters().value(filter.LastChosenIndex() - 1));
    UtilsClass::LogMessage("Executing OpenDialog");
    // The dialog's own clipboard use is not a copy to take.
    const bool watching = m_prefs->CB_Monitor();
    Clipboard()->SetWatching(false);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    Clipboard()->SetWatching(watching);
    if (!chosen)
        return;
    UtilsClass::LogMessage("Inside OpenDialog Execute");
    const QString type = filter.FilterName(filter.IndexOfNameFilter(dialog.selectedNameFilter()));
    m_prefs->SetFileOpenType(type);
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    files.sort();
    m_prefs->SetOpenDlgInitialDir(QFileInfo(files.first()).absolutePath());
    m_prefs->Save();
    OpenFiles(files, type == QLatin1String(kUnicodePdfFilter));
}

void TForm1::OpenFiles(const QStringList &files, bool unicodePdf)
{
    if (m_openJob || files.isEmpty()) {
        QApplication::beep();
        return;
    }
    UtilsClass::LogMessageW(QStringLiteral("Open File Count: ") + QString::number(files.size()));
    articlefiles::OpenFilesJob::Params params;
    // From the last to the first, so that the first file ends up on top of the list.
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        params.paths << *it;
    params.unicodePdf = unicodePdf ? 1 : 0;
    params.maxArticleSize = m_prefs->Switches.MaxArticleSize;
    m_lastOpened = nullptr;
    startOpenJob(params, true);
    connect(m_openJob, &articlefiles::OpenFilesJob::opened, this, &TForm1::articleFromFile);
    connect(m_openJob, &articlefiles::OpenFilesJob::finished, this, [this](bool cancelled) {
        m_list->ScheduleExport();
        if (cancelled)
            ShowStatus(tr("Opening stopped"));
        if (TMemoEntry *e = std::exchange(m_lastOpened, nullptr); e && !cancelled) {
            m_news->Tell(tr("Opened %1").arg(e->Title));
            speakOpened(e);
        }
        m_speakAfterOpen = false;
        if (!m_queuedOpens.isEmpty())
            QTimer::singleShot(0, this, [this] {
                if (!m_queuedOpens.isEmpty() && !m_openJob) {
                    const auto [files, speak] = m_queuedOpens.takeFirst();
                    OpenArgumentFiles(files, speak);
                }
            });
    });
    m_openJob->Start();
}

void TForm1::OpenArgumentFiles(const QStringList &files, bool speak)
{
    if (files.isEmpty())
        return;
    UtilsClass::LogMessageW(QStringLiteral("Opening the files of the command line: ") + files.join(QStringLiteral(", ")));
    if (m_openJob) {
        m_queuedOpens.append({files, speak});
        return;
    }
    m_speakAfterOpen = speak;
    OpenFiles(files, false);
}

void TForm1::startOpenJob(articlefiles::OpenFilesJob::Params params, bool withWorkingWindow)
{
    params.folder = os::tempFolder();
    m_openJob = new articlefiles::OpenFilesJob(params, this);
    connect(m_openJob, &articlefiles::OpenFilesJob::fileStarted, this, [this, withWorkingWindow](int, const QString &path) {
        UtilsClass::LogMessageW(QStringLiteral("Creating article for: ") + path);
        if (withWorkingWindow)
            m_working->SetText(tr("Reading %1").arg(QFileInfo(path).fileName()));
    });
    // Connected first, so that the callers' own handlers find the window free again.
    connect(m_openJob, &articlefiles::OpenFilesJob::finished, this, [this] {
        if (m_working)
            m_working->End();
        m_openJob->deleteLater();
        m_openJob = nullptr;
    });
    if (withWorkingWindow) {
        ensureWorkingForm();
        m_working->Begin(tr("Reading %1").arg(QFileInfo(params.paths.value(0)).fileName()));
    }
}

void TForm1::ensureWorkingForm()
{
    if (m_working)
        return;
    m_working = new TWorkingForm(this);
    connect(m_working, &TWorkingForm::cancelRequested, this, [this] {
        if (m_openJob)
            m_openJob->Cancel();
    });
}

void TForm1::articleFromFile(const articlefiles::OpenedFile &file)
{
    if (!file.error.isEmpty()) {
        UtilsClass::LogMessageW(QStringLiteral("CreateEntryFromFile Exception: ") + file.error);
        if (m_working)
            m_working->End();
        ShowUserMessage(
            file.copyProtected
                ? tr("Permissions Exception. Lectavox cannot open the document because it is copy protected.")
                : tr("File Open Exception: ") + file.error,
            mtError);
        return;
    }
    // The voice a file names, when it is installed; else the voice for new articles.
    QString voice = file.voiceTag;
    if (voice.isEmpty() || !m_tts->Voices->FindVoiceExact(voice))
        voice = ChooseNewArticleVoice();
    if (TMemoEntry *e = addOpenedArticle(file, file.title, -1, voice)) {
        m_lastOpened = e;
        UtilsClass::LogMessage("Article Created");
    }
}

TMemoEntry *TForm1::addOpenedArticle(const articlefiles::OpenedFile &file, const QString &title, int titleLength,
                                     const QString &voice)
{
    const bool external = !file.external.isEmpty();
    if (external && m_prefs->ShowExternalFileDialog())
        showExternalFileNotice(file.path);
    TMemoEntry *e = AddMemo(external ? externalArticleText(file.path) : file.text, title, false, titleLength, voice);
    if (!e)
        return nullptr;
    if (external) {
        e->ExternalFileName = file.path;
        e->SetReadOnly(true);
    }
    e->CaretToStart();
    return e;
}

void TForm1::showExternalFileNotice(const QString &path)
{
    const QString text =
        tr("The file \"%1\" exceeds the maximum size of a Lectavox article for display of text within the program. "
           "Instead of importing text from this document, an article will be created containing a reference to "
           "the document. This limitation on directly importing very large files helps prevent windows memory "
           "issues.\n\nThe article may be spoken (aloud and to audio file) provided the external file remains on "
           "your system. \n\nThe File Splitter Utility (under the File menu) may be used to split large documents "
           "into smaller text files.  In Lectavox Multi-Article mode, you can then load the large document as "
           "several articles.\n\n")
            .arg(QFileInfo(path).fileName()) +
        LXConstants::SupportContactText();
    bool dontShow = false;
    MessageRequest r;
    r.caption = tr("External File Information");
    r.text = text;
    r.type = mtInformation;
    r.buttons = btn(mbOK);
    r.checkBox = tr("Do not display this message in the future");
    r.checkBoxValue = &dontShow;
    const bool working = m_working && m_working->isVisible();
    if (working)
        m_working->hide();
    MessageDialog(r);
    if (working)
        m_working->show();
    m_prefs->SetShowExternalFileDialog(!dontShow);
    m_prefs->Save();
}

void TForm1::speakOpened(TMemoEntry *e)
{
    if (!(m_prefs->AutoSpeak() || std::exchange(m_speakAfterOpen, false)) || State != stIdle)
        return;
    if (e->Text().trimmed().isEmpty()) {
        ShowUserMessage(tr("Article is empty"), mtError);
        return;
    }
    const int mode = m_prefs->Switches.AutoSpeakToFile ? 0 : 2;
    setDoneHandler(&TForm1::PlaySelectedFinished);
    OutputMode = uint8_t(mode);
    if (PrePlay(e, mode, false))
        PlayMemoEntry(tr("Reading input text file "), e, -1, -1, mode);
}

// ---- saving ----------------------------------------------------------------------------------

void TForm1::SaveArticleAs1Click()
{
    UtilsClass::LogMessage("Entered SaveArticleAs1Click");
    TMemoEntry *e = m_list->CurrentEntry;
    if (!e) {
        ShowUserMessage(tr("Select an article first"), mtError);
        return;
    }
    if (!e->ExternalFileName.isEmpty()) {
        ShowUserMessage(tr("Save As is not supported for external files"), mtError);
        return;
    }
    if (e->Text().trimmed().isEmpty()) {
        ShowUserMessage(tr("Article is empty"), mtError);
        return;
    }
    QFileDialog dialog(this, tr("Save Article As"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({tr("Text files (*.txt *.TXT)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(m_prefs->SaveDlgInitialDir());
    dialog.selectFile(RenderedAudio::SafeFileName(e->Title, QStringLiteral(".txt")));
    UtilsClass::LogMessage("Executing SaveDialog");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    UtilsClass::LogMessage("Setting SaveDlgInitialDir Preference");
    m_prefs->SetSaveDlgInitialDir(QFileInfo(path).absolutePath());
    m_prefs->Save();
    const QString error = articlefiles::SaveArticleText(path, e->Text(), m_prefs->Switches.ArticleSaveAsAnsi);
    if (!error.isEmpty()) {
        UtilsClass::LogMessageW(QStringLiteral("SaveArticleAsFile Exception: ") + error);
        ShowUserMessage(tr("The article could not be saved as %1: %2").arg(path, error), mtError);
        return;
    }
    ShowStatus(tr("Saved as %1").arg(path));
}

void TForm1::SaveAllArticlesClick()
{
    FolderQuestion q;
    q.objectName = QStringLiteral("SelectDirectoryForm");
    q.title = tr("Select Directory");
    q.lines = {tr("Enter a directory for saving text files.  One text file will be created for each Lectavox "
                  "article.")};
    q.folder = m_prefs->SaveDlgInitialDir();
    const FolderAnswer a = askForFolder(q);
    if (!a.ok)
        return;
    const QString folder = a.folder;
    if (folder != m_prefs->SaveDlgInitialDir()) {
        m_prefs->SetSaveDlgInitialDir(folder);
        m_prefs->Save();
    }
    QStringList failed;
    QSet<QString> written;
    int saved = 0;
    for (TMemoEntry *e : m_list->Entries()) {
        if (!e->ExternalFileName.isEmpty())
            continue;
        QString path = QDir(folder).filePath(RenderedAudio::SafeFileName(e->Title, QStringLiteral(".txt")));
        // Two titles that make the same file name do not overwrite each other.
        if (written.contains(path))
            path = TFileUtils::UniqueNumberedName(path);
        const QString error = articlefiles::SaveArticleText(path, e->Text(), m_prefs->Switches.ArticleSaveAsAnsi);
        if (error.isEmpty()) {
            written.insert(path);
            ++saved;
        } else {
            UtilsClass::LogMessageW(QStringLiteral("SaveAllArticles Exception: ") + error);
            failed << QFileInfo(path).fileName() + QStringLiteral(": ") + error;
        }
    }
    if (!failed.isEmpty())
        ShowUserMessage(tr("These articles could not be saved:\n") + failed.join(u'\n'), mtError);

    ShowStatus(tr("%1 articles saved in %2").arg(saved).arg(folder));
}

// ---- drops -------------------------------------------------------------------------------------

bool TForm1::acceptsDrop(const QMimeData *data) const
{
    if (!data || (!data->hasUrls() && !data->hasText()))
        return false;
    // A single article that is being read is not replaced.
    return m_list->MultiArticle || State == stIdle;
}

void TForm1::dragEnterEvent(QDragEnterEvent *event) { dragMoveEvent(event); }

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!acceptsDrop(data)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    DropData(data);
}

void TForm1::DropData(const QMimeData *data)
{
    QStringList files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (!files.isEmpty()) {
        openDropped(files);
        return;
    }
    if (data->hasText() && !data->text().trimmed().isEmpty()) {
        int action = m_prefs->CB_DfltPromptAction();
        if (action == 3)
            action = m_prefs->CB_LastPromptAction();
        m_clipboardArticles->Take(action == 2 ? 0 : action, false, data->text());
    }
}

void TForm1::openDropped(QStringList files)
{
    // One file takes the place of the single article, and not while it is read.
    if (!m_list->MultiArticle && State != stIdle) {
        QApplication::beep();
        return;
    }
    files.sort();
    if (!m_list->MultiArticle)
        files = files.mid(0, 1);
    OpenFiles(files, false);
}

// ---- directory scan ----------------------------------------------------------------------------

void TForm1::DoDirectoryScan()
{
    const TResellerSwitches &sw = m_prefs->Switches;
    if (!sw.DirScanEnabled || DirScanRunning)
        return;
    // While the window opens files or reads, the scan waits for its next tick.
    if (m_openJob || State != stIdle) {
        DirScanStop();
        return;
    }
    DirScanRunning = true;
    if (!m_scan)
        m_scan = std::make_unique<DirectoryScan>(sw.DirScanDirectory.trimmed().isEmpty() ? m_prefs->OUT_Directory() : sw.DirScanDirectory,
                                                 sw.DirScanMask, sw.DirScanSortOption == QLatin1String("alpha"));
    m_scanFiles = m_scan->Ready();
    if (m_scanFiles.isEmpty()) {
        DirScanStop();
        return;
    }
    // The scan reads one article at a time, aloud or to a file, as in single-article mode.
    if (m_list->MultiArticle)
        ToolButton1Click();
    loadScanFile();
}

void TForm1::loadScanFile()
{
    const QString path = m_scanFiles.first();
    UtilsClass::LogMessageW(QStringLiteral("Loading file ") + QFileInfo(path).fileName());
    m_scan->NoteTaken(path);
    articlefiles::OpenFilesJob::Params params;
    params.paths = {path};
    params.maxArticleSize = m_prefs->Switches.MaxArticleSize;
    startOpenJob(params, false);
    auto error = std::make_shared<QString>();
    connect(m_openJob, &articlefiles::OpenFilesJob::opened, this, [this, error](const articlefiles::OpenedFile &f) {
        *error = f.error;
        if (f.error.isEmpty())
            articleFromFile(f);
    });
    connect(m_openJob, &articlefiles::OpenFilesJob::finished, this, [this, error, path](bool) {
        TMemoEntry *e = std::exchange(m_lastOpened, nullptr);
        if (error->isEmpty() && e && State != stIdle) {
            // Something else is being read now: the file is taken again at the next tick.
            DirScanStop();
        } else if (!error->isEmpty() || !e || !speakScanned(e)) {
            UtilsClass::LogMessageW(QStringLiteral("DoDirectoryScan Exception: ") + (error->isEmpty() ? path : *error));
            DirScanNextEntry(false);
        }
    });
    m_openJob->Start();
}

bool TForm1::speakScanned(TMemoEntry *e)
{
    if (e->Text().trimmed().isEmpty())
        return false;
    const QString write = m_prefs->Switches.DirScanWriteFile.trimmed().toLower();
    const bool toFile = !write.isEmpty() && write != QLatin1String("false") && write != QLatin1String("0");
    const int mode = toFile || m_prefs->Switches.AutoSpeakToFile ? 0 : 2;
    setDoneHandler(&TForm1::PlaySelectedFinished);
    OutputMode = uint8_t(mode);
    if (!PrePlay(e, mode, false))
        return false;
    return PlayMemoEntry(tr("Reading input text file "), e, -1, -1, mode);
}

void TForm1::DirScanNextEntry(bool processed)
{
    if (!DirScanRunning || m_scanFiles.isEmpty())
        return;
    const QString done = m_scanFiles.takeFirst();
    if (processed) {
        const QString error = m_scan->RemoveTaken(done);
        if (!error.isEmpty())
            UtilsClass::LogMessageW(QStringLiteral("Delete File Failed: ") + done + QStringLiteral(": ") + error);
    } else {
        // Kept where it is, and not taken again in this session.
        m_scan->MarkFailed(done);
    }
    if (m_scanFiles.isEmpty()) {
        DirScanStop();
        return;
    }
    loadScanFile();
}

void TForm1::DirScanStop()
{
    m_scanFiles.clear();
    DirScanRunning = false;
    if (m_prefs->Switches.DirScanEnabled && m_timer1) {
        m_timer1Tag = 0;
        m_timer1->start(int(std::lround(m_prefs->Switches.DirScanInterval * 1000)));
    }
}

// ---- reading again a file that grows, and the removable-disk command ------------------------

void TForm1::mnuAppendCurrentArticleClick()
{
    UtilsClass::LogMessage("Entered AppendCurrentAricle1Click");
    const QString path = m_prefs->Switches.AppendFromFile.trimmed();
    TMemoEntry *e = m_list->CurrentEntry;
    if (!QFileInfo(path).isFile()) {
        ShowUserMessage(tr("The file %1 does not exist").arg(path), mtError);
        return;
    }
    // Its text is replaced below: not while it is being read.
    if (!e || (State != stIdle && State != stPause && State != stSimPause)) {
        QApplication::beep();
        return;
    }
    if (State == stPause) {
        stopKeepingRun();
        SetState(stSimPause);
    }
    const int from = e->TextLength();
    try {
        e->LoadFromFile(path);
    } catch (const std::exception &ex) {
        ShowUserMessage(ExceptionText(ex), mtError);
        return;
    }
    // The reading goes on from the next page of what was added.
    const qsizetype page = e->Text().indexOf(QLatin1String("Page"), from);
    e->Editor()->SetSelStart(page >= 0 ? int(page) : from);
    if (page >= 0)
        e->CentreCaretLine();
    if (State == stSimPause) {
        PausedArticle = e;
        PausedPosition = e->Editor()->SelStart();
        m_tts->CurrentArticle = e;
    }
}

void TForm1::mnuOpenFloppyFileClick()
{
    UtilsClass::LogMessage("Entered mnuOpenFloppyFileClick");
    const QString folder = m_prefs->Switches.ReadFromFloppyPath.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowUserMessage(tr("The folder %1 to read from does not exist").arg(folder), mtError);
        return;
    }
    // The first file of the first mask that finds any.
    for (const QString &mask : m_prefs->Switches.ReadFromFloppyMask.split(u';', Qt::SkipEmptyParts)) {
        const QStringList found = QDir(folder).entryList({mask.trimmed()}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        if (found.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(found.first());
        UtilsClass::LogMessageW(QStringLiteral("Loading file ") + path);
        m_speakAfterOpen = true;
        OpenFiles({path}, false);
        return;
    }
    ShowUserMessage(tr("No file to read was found in %1").arg(folder), mtInformation);
}
