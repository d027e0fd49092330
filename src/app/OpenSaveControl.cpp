// The main window's side of files: the open dialog, dropped files and text, reading what was
// opened, and the directory scan (the opening itself is ArticleOpening's, saving ArticleSaving's).

#include "app/ReaderUnit.h"
#include "app/Reading.h"

#include "app/ArticleFiles.h"
#include "app/DirectoryScan.h"
#include "app/RenderedAudio.h"
#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "documents/FileOpenFilterHelper.h"
#include "gui/Announcements.h"
#include "gui/ArticleOpening.h"
#include "gui/ArticleSaving.h"
#include "gui/ClipboardArticles.h"
#include "gui/ClipboardWatcher.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/FileUtils.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>

using namespace QuillonTools;


void TForm1::ReadFileBtnClick()
{
    UtilsClass::LogMessage("Entered ReadFileBtnClick");
    if (m_opening->Busy()) {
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

namespace {

class WindowOpeningHost : public OpeningHost {
public:
    explicit WindowOpeningHost(TForm1 &window) : w(window) {}
    TMemoEntry *AddArticle(const QString &text, const QString &title, int titleLength, const QString &voice) override
    {
        return w.AddMemo(text, title, false, titleLength, voice);
    }
    QString VoiceFor(const QString &named) const override
    {
        return named.isEmpty() || !w.SpeechController()->Voices->FindVoiceExact(named) ? w.ChooseNewArticleVoice() : named;
    }
    void ShowError(const QString &message) override { w.ShowUserMessage(message, mtError); }
    void ListChanged() override { w.MemoList()->ScheduleExport(); }

private:
    TForm1 &w;
};

} // namespace

void TForm1::setupOpening()
{
    m_openingHost = std::make_unique<WindowOpeningHost>(*this);
    m_opening = new ArticleOpening(*m_prefs, *m_openingHost, this);
    connect(m_opening, &ArticleOpening::openingEnded, this, [this](TMemoEntry *last, bool cancelled, bool speak) {
        if (cancelled)
            ShowStatus(tr("Opening stopped"));
        if (last) {
            m_news->Tell(tr("Opened %1").arg(last->Title));
            speakOpened(last, speak);
        }
    });
    m_saving = new ArticleSaving(*m_prefs, this);
    connect(m_saving, &ArticleSaving::saved, this, [this](const QString &status) { ShowStatus(status); });
    connect(m_saving, &ArticleSaving::problem, this, [this](const QString &message) { ShowUserMessage(message, mtError); });
}

bool TForm1::OpeningFiles() const { return m_opening->Busy(); }

void TForm1::OpenFiles(const QStringList &files, bool unicodePdf)
{
    m_opening->Open(files, unicodePdf);
}

void TForm1::OpenArgumentFiles(const QStringList &files, bool speak)
{
    m_opening->OpenArgumentFiles(files, speak);
}

void TForm1::speakOpened(TMemoEntry *e, bool asked)
{
    if (!(m_prefs->AutoSpeak() || asked) || State != stIdle)
        return;
    if (e->Text().trimmed().isEmpty()) {
        ShowUserMessage(tr("Article is empty"), mtError);
        return;
    }
    const int mode = m_prefs->Switches.AutoSpeakToFile ? 0 : 2;
    m_reading->setDoneHandler(&Reading::PlaySelectedFinished);
    m_reading->OutputMode = uint8_t(mode);
    if (m_reading->PrePlay(e, mode, false))
        m_reading->PlayMemoEntry(tr("Reading input text file "), e, -1, -1, mode);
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
    if (m_opening->Busy() || State != stIdle) {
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
    articlefiles::OpenFilesJob *job = m_opening->Begin(params, false);
    auto error = std::make_shared<QString>();
    auto taken = std::make_shared<QPointer<TMemoEntry>>();
    connect(job, &articlefiles::OpenFilesJob::opened, this, [this, error, taken](const articlefiles::OpenedFile &f) {
        *error = f.error;
        if (f.error.isEmpty())
            *taken = m_opening->TakeArticle(f);
    });
    connect(job, &articlefiles::OpenFilesJob::finished, this, [this, error, taken, path](bool) {
        TMemoEntry *e = taken->data();
        if (error->isEmpty() && e && State != stIdle) {
            // Something else is being read now: the file is taken again at the next tick.
            DirScanStop();
        } else if (!error->isEmpty() || !e || !speakScanned(e)) {
            UtilsClass::LogMessageW(QStringLiteral("DoDirectoryScan Exception: ") + (error->isEmpty() ? path : *error));
            DirScanNextEntry(false);
        }
    });
    job->Start();
}

bool TForm1::speakScanned(TMemoEntry *e)
{
    if (e->Text().trimmed().isEmpty())
        return false;
    const QString write = m_prefs->Switches.DirScanWriteFile.trimmed().toLower();
    const bool toFile = !write.isEmpty() && write != QLatin1String("false") && write != QLatin1String("0");
    const int mode = toFile || m_prefs->Switches.AutoSpeakToFile ? 0 : 2;
    m_reading->setDoneHandler(&Reading::PlaySelectedFinished);
    m_reading->OutputMode = uint8_t(mode);
    if (!m_reading->PrePlay(e, mode, false))
        return false;
    return m_reading->PlayMemoEntry(tr("Reading input text file "), e, -1, -1, mode);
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
        m_reading->stopKeepingRun();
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
        m_reading->PausedArticle = e;
        m_reading->PausedPosition = e->Editor()->SelStart();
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
        m_opening->Open({path}, false, true);
        return;
    }
    ShowUserMessage(tr("No file to read was found in %1").arg(folder), mtInformation);
}
