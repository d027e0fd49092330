#include "gui/ArticleOpening.h"

#include "articles/MemoEntryUnit.h"
#include "gui/WorkingForm.h"
#include "platform/os/OsServices.h"
#include "settings/PreferenceUnit.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

using namespace QuillonTools;

namespace {

// The text an article spoken from its file shows instead of the file's text.
QString externalArticleText(const QString &path)
{
    return QStringLiteral("~~FILE~~") + path + QStringLiteral("\r\r") +
           ArticleOpening::tr(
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

ArticleOpening::ArticleOpening(TPreferences &prefs, OpeningHost &host, QWidget *window)
    : QObject(window), m_prefs(prefs), m_host(host), m_window(window)
{
}

void ArticleOpening::Open(const QStringList &files, bool unicodePdf, bool speak)
{
    if (m_job || files.isEmpty()) {
        QApplication::beep();
        return;
    }
    m_speakAfterOpen = speak;
    UtilsClass::LogMessageW(QStringLiteral("Open File Count: ") + QString::number(files.size()));
    articlefiles::OpenFilesJob::Params params;
    // From the last to the first, so that the first file ends up on top of the list.
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        params.paths << *it;
    params.unicodePdf = unicodePdf ? 1 : 0;
    params.maxArticleSize = m_prefs.Switches.MaxArticleSize;
    auto last = std::make_shared<QPointer<TMemoEntry>>();
    articlefiles::OpenFilesJob *job = Begin(params, true);
    connect(job, &articlefiles::OpenFilesJob::opened, this, [this, last](const articlefiles::OpenedFile &f) {
        if (TMemoEntry *e = TakeArticle(f))
            *last = e;
    });
    connect(job, &articlefiles::OpenFilesJob::finished, this, [this, last](bool cancelled) {
        m_host.ListChanged();
        const bool speak = std::exchange(m_speakAfterOpen, false);
        Q_EMIT openingEnded(cancelled ? nullptr : last->data(), cancelled, speak);
        if (!m_queued.isEmpty())
            QTimer::singleShot(0, this, [this] {
                if (!m_queued.isEmpty() && !m_job) {
                    const auto [files, speakThem] = m_queued.takeFirst();
                    OpenArgumentFiles(files, speakThem);
                }
            });
    });
    job->Start();
}

void ArticleOpening::OpenArgumentFiles(const QStringList &files, bool speak)
{
    if (files.isEmpty())
        return;
    UtilsClass::LogMessageW(QStringLiteral("Opening the files of the command line: ") + files.join(QStringLiteral(", ")));
    if (m_job) {
        m_queued.append({files, speak});
        return;
    }
    Open(files, false, speak);
}

articlefiles::OpenFilesJob *ArticleOpening::Begin(articlefiles::OpenFilesJob::Params params, bool withWorkingWindow)
{
    params.folder = os::tempFolder();
    m_job = new articlefiles::OpenFilesJob(params, this);
    if (withWorkingWindow && !m_working) {
        m_working = new TWorkingForm(m_window);
        connect(m_working, &TWorkingForm::cancelRequested, this, [this] {
            if (m_job)
                m_job->Cancel();
        });
    }
    connect(m_job, &articlefiles::OpenFilesJob::fileStarted, this, [this, withWorkingWindow](int, const QString &path) {
        UtilsClass::LogMessageW(QStringLiteral("Creating article for: ") + path);
        if (withWorkingWindow)
            m_working->SetText(tr("Reading %1").arg(QFileInfo(path).fileName()));
    });
    // Connected first, so that the callers' own handlers find the opening free again.
    connect(m_job, &articlefiles::OpenFilesJob::finished, this, [this] {
        if (m_working)
            m_working->End();
        m_job->deleteLater();
        m_job = nullptr;
    });
    if (withWorkingWindow)
        m_working->Begin(tr("Reading %1").arg(QFileInfo(params.paths.value(0)).fileName()));
    return m_job;
}

TMemoEntry *ArticleOpening::TakeArticle(const articlefiles::OpenedFile &file)
{
    if (!file.error.isEmpty()) {
        UtilsClass::LogMessageW(QStringLiteral("CreateEntryFromFile Exception: ") + file.error);
        if (m_working)
            m_working->End();
        m_host.ShowError(file.copyProtected ? tr("Permissions Exception. Lectavox cannot open the document "
                                                            "because it is copy protected.")
                                            : tr("File Open Exception: ") + file.error);
        return nullptr;
    }
    TMemoEntry *e = AddOpened(file, file.title, -1, m_host.VoiceFor(file.voiceTag));
    if (e)
        UtilsClass::LogMessage("Article Created");
    return e;
}

TMemoEntry *ArticleOpening::AddOpened(const articlefiles::OpenedFile &file, const QString &title, int titleLength,
                                      const QString &voice)
{
    const bool external = !file.external.isEmpty();
    if (external && m_prefs.ShowExternalFileDialog())
        showExternalFileNotice(file.path);
    TMemoEntry *e = m_host.AddArticle(external ? externalArticleText(file.path) : file.text, title, titleLength, voice);
    if (!e)
        return nullptr;
    if (external) {
        e->ExternalFileName = file.path;
        e->SetReadOnly(true);
    }
    e->CaretToStart();
    return e;
}

void ArticleOpening::showExternalFileNotice(const QString &path)
{
    const QString text =
        tr(
            "The file \"%1\" exceeds the maximum size of a Lectavox article for display of text within the program. "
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
    m_prefs.SetShowExternalFileDialog(!dontShow);
    m_prefs.Save();
}
