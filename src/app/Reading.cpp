#include "app/Reading.h"

#include "app/Automation.h"
#include "app/ReaderUnit.h"
#include "app/SpeakToFile.h"
#include "gui/PauseSupportDialog.h"
#include "gui/VoiceBars.h"
#include "audio/AudioFormats.h"
#include "platform/audio/Chapters.h"
#include "text/SyncText.h"
#include "documents/DocParser.h"
#include "gui/ArticleOpening.h"
#include "gui/FolderDialog.h"
#include "gui/ProofreaderWindow.h"
#include "gui/SavedFileNotice.h"
#include "gui/Announcements.h"
#include "gui/Tray.h"
#include "gui/StatusLine.h"
#include "app/RenderedAudio.h"
#include "audio/QuillonWaveUnit.h"
#include "speech/SpeechAPIUnit.h"

#include "articles/MemoListBoxUnit.h"
#include "settings/PreferenceUnit.h"
#include "speech/LectavoxTTSUnit.h"
#include "speech/TTSEngineUnit.h"
#include "speech/TTSVoiceUnit.h"
#include "util/LXConstants.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTextBlock>

#include <cmath>

using namespace QuillonTools;

namespace {
bool blankLine(const TMyPlusMemoU *m, int line)
{
    return m->Line(line).trimmed().isEmpty();
}
} // namespace

namespace {
// The page number a page-break line carries: what stands between the two page-break strings.
QString pageText(const QString &line, const QString &before, const QString &after)
{
    const qsizetype end = line.indexOf(after);
    const qsizetype from = qMin<qsizetype>(before.size(), line.size());
    return QStringLiteral("Page ") + line.mid(from, qMax<qsizetype>(0, (end < 0 ? line.size() : end) - from)).trimmed();
}
} // namespace

Reading::Reading(TForm1 &window)
    : QObject(&window), m_window(window), m_prefs(window.Preferences()), m_list(window.MemoList())
{
}

TLectavoxTTS *Reading::tts() const
{
    return m_window.SpeechController();
}

void Reading::unlockAll()
{
    m_list->UnlockAllEntries();
    for (TMemoEntry *e : m_list->Entries())
        if (e->ExternalFileName.isEmpty() && e->ReadOnly)
            e->SetReadOnly(false);
}

void Reading::ReadButtonClick()
{
    CheckPauseSupport(m_list->CurrentEntry);
    PlayToSpeakers(m_list->CurrentEntry);
}

void Reading::PlayAllBtnClick()
{
    if (tts()->IsActive()) {
        UtilsClass::LogMessage("Exitting PlayAllBtnClick - TTS already active");
        return;
    }
    OutputMode = 2;
    CheckPauseSupport(nullptr);
    PlayAll(false);
}

void Reading::mnuReverseOrderClick()
{
    if (tts()->IsActive()) {
        UtilsClass::LogMessage("Exitting mnuReverseOrderClick - TTS already active");
        return;
    }
    OutputMode = 2;
    PlayAll(true);
}

void Reading::mnuLoopAllClick()
{
    LoopMode = 2;
    PlayAllBtnClick();
}

void Reading::mnuLoopCurrentClick()
{
    LoopMode = 1;
    ReadButtonClick();
}

void Reading::readFromCaret(bool selectionOnly)
{
    TMemoEntry *e = m_list->CurrentEntry;
    if (!e) {
        m_window.ShowUserMessage(tr("There is no article selected.  Select an article first."), mtError);
        return;
    }
    OutputMode = 2;
    CheckPauseSupport(e);
    PlaySelected(e, 2, selectionOnly ? e->Editor()->SelLength() : -1, e->Editor()->SelStart());
}

void Reading::ReadfromCursor1Click() { readFromCaret(false); }

void Reading::mnuReadFromCursorClick()
{
    ReadfromCursor1Click();
    if (m_list->MultiArticle && m_list->CurrentEntry) {
        setDoneHandler(&Reading::PlayNext);
        SkipAllowed = true;
        SkipDirection = 0;
    }
}

void Reading::mnuReadSelectedTextClick() { readFromCaret(true); }

void Reading::PlayAll(bool reverse)
{
    UtilsClass::LogMessage("Entered PlayAll");
    if (m_window.VoiceComboBox->currentIndex() < 0) {
        m_window.ShowUserMessage(tr("Select a voice from voice combo box"), mtError);
        return;
    }
    if (m_list->Count() == 0)
        return;
    m_list->ReverseOrder = reverse;
    const int position = reverse ? m_list->LastPosition() : m_list->FirstPosition();
    StartPosition = position;
    SkipAllowed = true;
    SkipDirection = 0;
    m_list->MarkEntry(position);
    if (OutputMode == 1) {
        // Every article needs a title and a free target before anything is rendered.
        bool prompt = m_prefs->PromptOnOverwriteAudioFile();
        for (TMemoEntry *e : m_list->Entries()) {
            QString problem;
            if (e->Title.trimmed().isEmpty()) {
                problem = tr("A title is required for each article when creating multiple audio files");
            } else {
                try {
                    m_window.ToFile()->MakeTarget(m_prefs->ResultFolder(), e->Title, m_prefs->OUT_FileFormat());
                } catch (const std::exception &ex) {
                    problem = QString::fromUtf8(ex.what());
                }
            }
            if (problem.isEmpty() && prompt && QFile::exists(m_window.ToFile()->Target())) {
                const int answer = m_window.ToFile()->OverwritePrompt(true);
                if (answer == mrYesToAll)
                    prompt = false;
                else if (answer != mrYes)
                    return; // cancelled: nothing is spoken
            }
            if (!problem.isEmpty()) {
                m_window.AppRestore();
                m_list->MarkEntry(m_list->FindEntry(e));
                m_window.DisplayArticleHandler(e);
                m_window.ShowUserMessage(problem, mtError);
                return;
            }
        }
    }
    setDoneHandler(m_prefs->Switches.PauseBetweenArticles && OutputMode == 2 ? &Reading::EndOfArticlePause
                                                                             : &Reading::PlayNext);
    TMemoEntry *article = m_list->Entry(position - 1);
    if (PrePlay(article, OutputMode, true))
        PlayMemoEntry(tr("Article 1 of %1").arg(m_list->Count()), article, -1, -1, OutputMode);
}

void Reading::PlaySelected(TMemoEntry *article, int mode, int length, int start, const QString &status)
{
    UtilsClass::LogMessage("Entered PlaySelected");
    unlockAll();
    if (m_window.VoiceComboBox->currentIndex() < 0) {
        m_window.ShowUserMessage(tr("Select a voice from voice combo box"), mtError);
        return;
    }
    if (!article)
        article = m_list->CurrentEntry;
    tts()->CurrentArticle = article;
    if (!article)
        return;
    if (m_window.State != stSimPause)
        setDoneHandler(&Reading::PlaySelectedFinished);
    if (PrePlay(article, mode, true))
        PlayMemoEntry(status.isEmpty() ? tr("Reading Selected Article") : status, article, length, start, mode);
}

void Reading::PlayToSpeakers(TMemoEntry *article)
{
    UtilsClass::LogMessage("Entered PlayToSpeakers");
    if (m_window.State != stIdle)
        StopBtnClick();
    OutputMode = 2;
    PlaySelected(article, 2, -1, -1);
}

namespace {

// The article's text as the controller streams it (UTF-16).
std::unique_ptr<QBuffer> textStream(const QString &text)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

} // namespace

bool Reading::PlayMemoEntry(const QString &statusText, TMemoEntry *article, int length, int start, int mode)
{
    UtilsClass::LogMessage("Entered PlayMemoEntry");
    tts()->SaveVoiceSettings(true);
    if (m_window.isVisible())
        article->Editor()->setFocus();
    if (article->TextLength() == 0) {
        m_window.ShowUserMessage(tr("Article is empty"), mtError);
        PlayFailed(article);
        return false;
    }
    // One snapshot of the text for the whole run.
    const QString text = article->Text();
    start = qMax(start, 0);
    while (start < text.size() && text[start].unicode() <= 32)
        ++start;
    ReadingOffset = start > 0 ? start : 0;
    ExternalTextFile.clear();
    tts()->CurrentArticle = article;
    m_window.DeleteButton()->setEnabled(article != m_list->CurrentEntry);
    switch (readFromFile(statusText, article, length, start, mode)) {
    case FileReading::Failed:
        return false;
    case FileReading::Later:
        return true;
    case FileReading::Ready:
        break;
    }
    followWords(article, mode);
    m_window.ShowStatus(statusText + (article->Title.trimmed().isEmpty()
                                          ? QString()
                                          : QStringLiteral(" : '") + article->Title + u'\''));
    m_window.StatusPanel1->setText(QStringLiteral(" "));
    const int end = !ExternalTextFile.isEmpty() ? int(qMin<qint64>(QFileInfo(ExternalTextFile).size(), INT_MAX))
                    : length < 1                ? int(text.size())
                                                : qMin(int(text.size()), start + length);
    const QString piece = ExternalTextFile.isEmpty() ? text.mid(start, end - start) : QString();
    const int bufferLimit = TLectavoxTTS::PieceLimit(piece, tts()->Voices->FindVoiceExact(article->VoiceName),
                                                     m_prefs->Switches.MaxBufferSize);
    const bool streamed = length < 0 && bufferLimit < end - start;
    bool ok = false;
    try {
        const int gaugeMax = NavigationMode ? int(text.size()) : end;
        m_window.ProgressGauge->setRange(0, gaugeMax);
        m_window.ProgressGauge->setValue(0);
        m_window.ProgressGauge->show();
        m_window.FloatingToolbar->Gauge->setRange(0, gaugeMax);
        PieceOffset = start;
        LastPosition = start;
        if (mode == 2)
            ok = startAloud(article, text, piece, start, streamed);
        else if (!startToFile(statusText, article, text, piece, start, streamed, ok))
            return false;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayMemoEntry Exception: ") + QString::fromUtf8(e.what()));
        m_window.ShowUserMessage(QString::fromUtf8(e.what()), mtError);
        ok = false;
    }
    if (!ok) {
        PlayFailed(article);
        return false;
    }
    if (m_window.State != stVoiceInit)
        m_window.ShowStatus();
    return true;
}

Reading::FileReading Reading::readFromFile(const QString &statusText, TMemoEntry *article, int length, int start,
                                           int mode)
{
    if (article->ExternalFileName.isEmpty())
        return FileReading::Ready;
    if (!QFileInfo(article->ExternalFileName).isFile()) {
        PlayFailed(article);
        m_window.ShowUserMessage(tr("File %1 not found").arg(article->ExternalFileName), mtError);
        return FileReading::Failed;
    }
    // Documents other than text files are read through their text conversion, made again
    // (off this thread) when this session has none; the reading starts when it is ready.
    ExternalTextFile = article->ExternalFileName;
    if (TDocParser::IsDocument(ExternalTextFile)) {
        ExternalTextFile = articlefiles::KeptConversion(article->ExternalFileName);
        if (ExternalTextFile.isEmpty()) {
            QPointer<TMemoEntry> target(article);
            prepareExternalText(article->ExternalFileName, [this, statusText, target, length, start, mode] {
                if (target && m_window.State == stIdle)
                    PlayMemoEntry(statusText, target, length, start, mode);
            });
            return FileReading::Later;
        }
    }
    return FileReading::Ready;
}

void Reading::followWords(TMemoEntry *article, int mode)
{
    const bool letterOrWord = NavigationMode && NavigationUnit < 2;
    if (letterOrWord)
        tts()->SetWordPositionExHandler(nullptr);
    else
        tts()->SetWordPositionExHandler([this](TSpeechAPI *api, int position, int total, int len) {
            if (total >= 0 && api && OutputMode != 2)
                m_window.ToFile()->Run().AddWord(position + (ExternalTextFile.isEmpty() ? PieceOffset : 0), len,
                                                 api->WordSeconds);
            OnWordPositionEx(position, total, len);
        });
    tts()->PlayMode = quint8(mode);
    // Chinese, Japanese and Korean words are not separated by spaces: their
    // length comes from the engine. Decided once per run, not per word.
    const TVoiceEntry *voice = tts()->Voices->FindVoiceExact(article->VoiceName);
    const int primary = voice && voice->Engine ? (voice->Engine->Language & 0x3FF) : 0;
    HeardWord.SetWordsByLength(primary == 4 || primary == 17 || primary == 18);
}

bool Reading::startAloud(TMemoEntry *article, const QString &text, const QString &piece, int start, bool streamed)
{
    if (!NavigationMode) {
        // The voice waits until a screen reader has said it (none listening: no wait).
        const int lead = m_window.m_news->ReadingStarted(
            article, article->Title.trimmed().isEmpty() ? tr("Reading") : tr("Reading %1").arg(article->Title.trimmed()));
        tts()->LeadingSilenceMs = QAccessible::isActive() ? lead : 0;
    }
    article->Locked = true;
    // Keys pressed while it is read (looking for Stop) must not replace the spoken word.
    article->SetReadOnly(true);
    if (m_window.State != stPlay)
        m_window.SetState(stVoiceInit);
    if (!ExternalTextFile.isEmpty()) {
        HeardWord.StartFile();
        tts()->StreamBufferHandler = [this](int from, const QString &piece) { HeardWord.KeepFilePiece(from, piece); };
        return tts()->PlayStream(ExternalTextFile, article->VoiceName, start * 2);
    }
    if (SpeakTitleNext && start == 0 && !article->Title.trimmed().isEmpty()) {
        article->Editor()->SetSelStart(0);
        setDoneHandler(&Reading::TitleSpoken);
        m_window.SetState(stTitle);
        const bool ok = tts()->Play(article->Title, article->VoiceName);
        m_window.SetState(stTitle);
        return ok;
    }
    if (streamed)
        return tts()->PlayStream(textStream(text), article->VoiceName, start * 2);
    return tts()->Play(piece, article->VoiceName);
}

bool Reading::startToFile(const QString &statusText, TMemoEntry *article, const QString &text, const QString &piece,
                          int start, bool streamed, bool &ok)
{
    const QString folder = m_prefs->ResultFolder();
    if (!QFileInfo(folder).isDir()) {
        m_window.ShowUserMessage(tr("Output directory %1 is not valid").arg(folder), mtError);
        PlayFailed(article);
        return false;
    }
    m_window.ShowStatus(tr("%1 to file %2").arg(statusText, QFileInfo(m_window.ToFile()->Target()).fileName()));
    m_window.ToFile()->Run().BeginText(article->Title, ExternalTextFile.isEmpty() ? &text : nullptr);
    article->Locked = true;
    article->SetReadOnly(true);
    if (m_window.State != stPlay)
        m_window.SetState(stVoiceInit);
    if (!ExternalTextFile.isEmpty()) {
        tts()->PlayStreamToFile(article->VoiceName, ExternalTextFile, 0, true);
        ok = true;
    } else if (streamed) {
        ok = tts()->PlayStreamToFile(article->VoiceName, textStream(text), start * 2, true);
    } else {
        ok = tts()->PlayToFile(article->VoiceName, start < 1 ? text : piece);
    }
    return true;
}

void Reading::PlayFailed(TMemoEntry *article)
{
    tts()->LeadingSilenceMs = 0; // nothing was read: the next reading owes no screen reader a wait
    tts()->SetActive(false);
    tts()->FileEncoding.reset();
    // A file run that never started leaves no work file behind.
    m_window.ToFile()->Run().Discard();
    m_window.SetState(stIdle);
    if (article) {
        article->Locked = false;
        if (article->ExternalFileName.isEmpty())
            article->SetReadOnly(false);
    }
    m_window.ProgressGauge->hide();
    m_window.ResetStatus();
}

void Reading::OnAudioStart()
{
    // A title or a page number is heard in its own state until it ends.
    if (m_window.State == stTitle || m_window.State == stPageBreak)
        return;
    m_window.SetState(stPlay);
    m_window.ShowStatus();
}

void Reading::OnWordPositionEx(int position, int total, int length)
{
    // A word heard before the audio-start report means the audio has started.
    if (m_window.State == stVoiceInit && total >= 0)
        OnAudioStart();
    if (m_window.State != stPlay && m_window.State != stSimPause)
        return;
    if (total < 0) {
        m_window.ProgressGauge->hide();
        // An encoded run tells the size of the file it is writing, not of a wave file.
        if (m_window.ToFile()->Run().Running() && m_window.ToFile()->Run().Encoded())
            m_window.StatusPanel1->setText(
                tr("%1 Output: ").arg(audioformats::Label(m_window.ToFile()->Run().Plan().format)) +
                UtilsClass::FormatFileSize(QFileInfo(m_window.ToFile()->Run().WorkFile()).size()));
        else
            m_window.StatusPanel1->setText(tr("Wav Output: ") + UtilsClass::FormatFileSize(position));
        return;
    }
    if (m_window.AutomationServer() && m_window.AutomationServer()->ClientFollowsWords()) {
        // A client follows the reading instead of the window (a file run's words come faster
        // than speech: the client hears the latest of each moment).
        m_window.AutomationServer()->WordSpoken(position + PieceOffset, length, OutputMode != 2);
        LastPosition = position + PieceOffset; // where a restart goes on
        return;
    }
    if (total > 0) {
        m_window.ProgressGauge->setMaximum(total + ReadingOffset);
        m_window.FloatingToolbar->Gauge->setMaximum(total + ReadingOffset);
    }
    m_window.ProgressGauge->setValue(position + ReadingOffset);
    m_window.FloatingToolbar->Gauge->setValue(position + ReadingOffset);
    TMemoEntry *a = m_window.SpokenArticle();
    if (OutputMode != 2 || !ExternalTextFile.isEmpty() || !a)
        LastPosition = position + ReadingOffset;
    // An article read before this one (several are read in a row) shows its text again; one
    // spoken from its file shows the part of the file that holds the word.
    HeardWord.FollowFile(a, !ExternalTextFile.isEmpty() && OutputMode == 2, position, length);
    if (!a || !ExternalTextFile.isEmpty())
        return; // nothing of the editor is being read
    SpokenWord::Style style;
    style.reader = QAccessible::isActive();
    style.caretFollows = m_prefs->CaretFollowsSpokenWord();
    style.visible = m_prefs->TTS_HighlightPosition();
    const SpokenWord::Word word = HeardWord.Show(*a, position + PieceOffset, length, style);
    const int caret = word.start, end = word.end;
    LastPosition = end;
    if (OutputMode == 2 && m_window.m_news->HasWaiting()) {
        // News for screen readers waits for the pause after a sentence's last word (looked for
        // only while some waits: this runs for every word).
        const QTextDocument *doc = a->Editor()->document();
        const int size = a->Editor()->TextSize();
        QString heard, after;
        for (int i = caret; i < end; ++i)
            heard += doc->characterAt(i);
        for (int i = end; i < qMin(size, end + 2); ++i)
            after += doc->characterAt(i);
        m_window.m_news->WordHeard(Announcements::EndsSentence(heard, after));
    }
}

void Reading::PlayNext()
{
    if (NavigationMode) {
        m_window.SetState(stSimPause);
        tts()->SetActive(false);
        return;
    }
    if (m_window.State == stShutdown)
        return;
    if (tts()->PlayMode != 1) {
        playFollowingArticle();
        return;
    }
    // Each article is a file of its own: it is finished before the next one starts.
    PostPlay(false, [this](int code) {
        if (m_window.State == stShutdown)
            return;
        if (code != 0) {
            m_window.StatusPanel1->setText(QStringLiteral(" "));
            unlockAll();
            m_window.SetState(stIdle);
            return;
        }
        playFollowingArticle();
    });
}

void Reading::playFollowingArticle()
{
    TMemoEntry *spoken = m_window.SpokenArticle();
    if (spoken) {
        spoken->Locked = false;
        if (spoken->ExternalFileName.isEmpty())
            spoken->SetReadOnly(false);
    }
    TMemoEntry *next = spoken ? NextMemoEntry(spoken) : nullptr;
    if (m_list->ReverseOrder)
        StartPosition = qMax(StartPosition, m_list->Count());
    SkipDirection = 0;
    if (spoken && LoopMode == 0 && m_prefs->AutoDelete()) {
        UtilsClass::LogMessage("PlayNext: Auto deleting article");
        try {
            const int position = m_list->FindEntry(spoken) - 1;
            m_list->DeleteEntry(spoken, false);
            m_window.ArticleDropDownList->removeItem(position);
            m_prefs->SetCurrentArticleIndex(m_list->Position());
            m_list->SaveInBackground();
            tts()->CurrentArticle = nullptr;
            spoken = nullptr;
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("PlayNext DeleteHiddenEntries: ") + QString::fromUtf8(e.what()));
        }
    }
    auto startArticle = [this](TMemoEntry *article) {
        const int position = m_list->FindEntry(article);
        m_list->MarkEntry(position);
        tts()->CurrentArticle = article;
        m_window.DisplayArticleHandler(article);
        if (tts()->PlayMode == 1 && !PrePlay(article, 1, true))
            return;
        PlayMemoEntry(tr("Article %1 of %2").arg(position).arg(m_list->Count()), article, -1, -1, OutputMode);
        SpeakTitleNext = false;
    };
    if (next) {
        startArticle(next);
        return;
    }
    UtilsClass::LogMessage("NextMemoEntry is nil");
    auto end = [this, startArticle](int) {
        if (m_window.State == stShutdown)
            return;
        if (LoopMode != 2 || m_list->Count() == 0) {
            if (m_list->Count() == 0)
                m_window.AddNewArticle();
            m_window.SetState(stIdle);
            m_window.ResetStatus();
            m_window.DisplayArticleHandler(m_list->CurrentEntry);
            return;
        }
        startArticle(m_list->Entry(0));
    };
    if (tts()->PlayMode != 1)
        PostPlay(false, end);
    else
        end(0);
}

TMemoEntry *Reading::NextMemoEntry(TMemoEntry *article)
{
    if (m_list->ReverseOrder && StartPosition < m_list->Count())
        return m_list->Entry(m_list->Count() - 1); // appended during the run: spoken first
    return m_list->NextEntry(article, SkipDirection);
}

void Reading::EndOfArticlePause()
{
    if (NavigationMode) {
        m_window.SetState(stSimPause);
        tts()->SetActive(false);
        return;
    }
    if (TMemoEntry *a = m_window.SpokenArticle())
        a->Editor()->SetSelStart(a->Editor()->TextSize());
    const QString sound = m_prefs->Switches.Sounds.value(QStringLiteral("SoundEndOfArticle"));
    if (!sound.isEmpty())
        m_window.ShowUserMessage(QString(), mtInformation, sound);
    m_window.SetState(stSimPause);
}

void Reading::PlaySelectedFinished()
{
    if (NavigationMode) {
        m_window.SetState(stSimPause);
        tts()->SetActive(false);
        return;
    }
    if (LoopMode == 1) {
        if (TMemoEntry *a = m_window.SpokenArticle()) {
            PlayMemoEntry(tr("Reading Selected Article"), a, -1, -1, 2);
            return;
        }
    }
    unlockAll();
    m_window.ResetStatus();
    PostPlay(false, [this](int code) {
        m_window.SetState(stIdle);
        m_window.ResetStatus();
        if (std::exchange(Proofreading, false) && m_window.Proofreader())
            m_window.Proofreader()->SpeakingFinished();
        if (m_window.DirScanRunning)
            m_window.DirScanNextEntry(code == 0);
    });
}

void Reading::PostPlay(bool cancelled, std::function<void(int code)> then)
{
    UtilsClass::LogMessage("Entered PostPlay");
    const bool fileRun = OutputMode != 2 && m_window.ToFile()->Run().Running() && !m_window.ToFile()->Run().Finishing();
    if (fileRun && !cancelled) {
        // The job ends the controller's run, reports its error and finishes the file.
        m_window.ToFile()->Finish(std::move(then));
        UtilsClass::LogMessage("Exit PostPlay: the file is finished by its job");
        return;
    }
    tts()->SetActive(false);
    const int code = tts()->ErrorCode();
    if (fileRun)
        m_window.ToFile()->Run().Discard();
    if (code != 0)
        tts()->ShowSpeechErrorCode(code, QStringLiteral("PostPlay"), nullptr);
    tts()->StreamText.clear();
    if (m_window.State != stShutdown)
        m_window.StatusPanel1->setText(QStringLiteral(" "));
    UtilsClass::LogMessage("Exit PostPlay");
    if (then)
        then(code);
}

void Reading::PauseBtnClick()
{
    UtilsClass::LogMessage("Entered PauseBtnClick");
    if (!tts()->IsActive() && m_window.State != stSimPause)
        return;
    UtilsClass::LogMessage("Processing Pause");
    const bool resume = m_window.actions.pause->property("resume").toBool();

    if (resume) {
        m_window.setPauseCaption(false);
        m_window.StatusPanel1->clear();
        m_window.m_news->Lead(tr("Resumed"));
        if (PausedArticle)
            m_list->MarkEntry(m_list->FindEntry(PausedArticle));
        if (SkipAllowed && m_prefs->Switches.PauseBetweenArticles && OutputMode == 2)
            setDoneHandler(&Reading::EndOfArticlePause);
        if (m_window.State == stPause && RestartOnResume) {
            RestartOnResume = false;
            RestartAtPosition(PausedArticle, QString());
        } else if (m_window.State == stPause) {
            UtilsClass::LogMessage("Resume");
            tts()->Resume();
            m_window.SetState(stPlay);
        } else if (m_window.State == stSimPause && PausedArticle) {
            leaveNavigation();
            PausedArticle->Editor()->SetSelStart(PausedPosition);
            if (PausedPosition >= PausedArticle->TextLength())
                PlayNext();
            else
                ReadfromCursor1Click();
        }
        return;
    }
    PausedArticle = m_window.SpokenArticle();
    // Engines that cannot pause are stopped and read on later from the caret.
    bool simulated = NavigationMode;
    if (!simulated && PausedArticle && OutputMode == 2 && PausedArticle->ExternalFileName.isEmpty()) {
        const TVoiceEntry *v = tts()->Voices->FindVoiceExact(PausedArticle->VoiceName);
        const TEngineEntry *engine = v ? v->Engine : nullptr;
        simulated =
            engine &&
            (engine->Vendor == QLatin1String("Lernout & Hauspie") || engine->Vendor == QLatin1String("Cepstral") ||
             (engine->Vendor == QLatin1String("AT&T Labs") && engine->Interface == QLatin1String("Sapi4")));
    }
    if (simulated && PausedArticle) {
        TMemoEntry *paused = PausedArticle;
        leaveNavigation();
        stopKeepingRun();
        PausedArticle = paused;
        tts()->CurrentArticle = paused;
        m_window.SetState(stSimPause); // remembers the caret as the place to go on from
        m_window.m_news->Tell(tr("Paused"));
        return;
    }
    UtilsClass::LogMessage("Pause");
    try {
        tts()->Pause();
        m_window.SetState(stPause);
        m_window.setPauseCaption(true);
        m_window.StatusPanel1->setText(tr("Pause"));
        m_window.m_news->Tell(tr("Paused"));
    } catch (const ETTSEngineBusy &e) {
        showEngineBusy(e);
    } catch (const ETTSEngineIdle &e) {
        UtilsClass::LogMessageW(QStringLiteral("Pause: ") + QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        m_window.ShowUserMessage(tr("Pause failed: ") + QString::fromUtf8(e.what()), mtError);
    }
}

void Reading::showEngineBusy(const std::exception &e)
{
    UtilsClass::LogMessageW(QString::fromUtf8(e.what()));
    m_window.ShowUserMessage(
        tr("Lectavox has detected that the Speech Engine is busy and cannot process this request.\n\r"
           "Please try again shortly."),
        mtWarning);
}

void Reading::StopBtnClick()
{
    leaveNavigation();
    const bool running = m_window.State != stIdle && m_window.State != stShutdown;
    StopPlay(false);
    if (running && m_window.State == stIdle && m_window.m_news)
        m_window.m_news->ReadingEnded(tr("Stopped"));
    // A file of the directory scan that the user stopped stays in the folder.
    if (m_window.DirScanRunning)
        m_window.DirScanStop();
}

void Reading::StopPlay(bool forPause)
{
    LoopMode = 0;
    if (!tts()->IsActive() && m_window.State != stSimPause && m_window.State != stVoiceInit)
        return;
    const TAppState old = m_window.State;
    m_window.SetState(stStopping);
    m_window.setPauseCaption(false);
    if (old == stSimPause) {
        try {
            tts()->Stop();
        } catch (...) {
        }
        m_window.SetState(stIdle);
        unlockAll();
        return;
    }
    if (Abort() && !forPause) {
        m_window.SetState(stIdle);
        unlockAll();
        m_window.ResetStatus();
    }
}

bool Reading::Abort()
{
    UtilsClass::LogMessage("Abort");
    try {
        tts()->OnTextDataDone = nullptr;
        tts()->Stop();
        PostPlay(true);
        return true;
    } catch (const ETTSEngineBusy &e) {
        showEngineBusy(e);
        return false;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Audio Reset Failed: ") + QString::fromUtf8(e.what()));
        if (m_prefs->Switches.AllowInterrupt) {
            UtilsClass::LogMessage("Allow Interrupt is enabled, exception ignored");
            return true;
        }
        m_window.ShowUserMessage(tr("Audio Reset Failed: ") + QString::fromUtf8(e.what()), mtError);
        return false;
    }
}

void Reading::playSound(const char *name)
{
    // "Playing" a sound switch: the user message without text, which beeps when it is not set.
    m_window.ShowUserMessage(QString(), mtInformation, m_prefs->Switches.Sounds.value(QLatin1String(name)));
}

void Reading::setDoneHandler(void (Reading::*handler)())
{
    if (handler)
        tts()->OnTextDataDone = [this, handler](TSpeechAPI *) { (this->*handler)(); };
    else
        tts()->OnTextDataDone = nullptr;
}

void Reading::leaveNavigation()
{
    NavigationMode = false;
    tts()->SetKeepEngineActive(false);
    NavigationUnit = 3;
}

void Reading::speakTitle(TMemoEntry *article)
{
    tts()->CurrentArticle = article;
    setDoneHandler(&Reading::TitleSpoken);
    m_window.SetState(stTitle);
    if (!tts()->Play(article->Title, article->VoiceName)) {
        PlayFailed(article);
        return;
    }
    m_window.SetState(stTitle);
}

void Reading::TitleSpoken()
{
    if (TMemoEntry *a = m_window.SpokenArticle())
        a->Editor()->SetSelStart(0);
    if (SkipAllowed)
        setDoneHandler(m_prefs->Switches.PauseBetweenArticles && OutputMode == 2 ? &Reading::EndOfArticlePause
                                                                                 : &Reading::PlayNext);
    else
        setDoneHandler(&Reading::PlaySelectedFinished);
    SpeakTitleNext = false;
    m_window.SetState(stSimPause); // Resume reads the article
}

void Reading::SkipBtnClick()
{
    SkipForward();
}

void Reading::SkipBackMItmClick()
{
    SkipBack();
}

void Reading::SkipForward()
{
    UtilsClass::LogMessage("Skip");
    skipArticle(1);
}

void Reading::SkipBack()
{
    skipArticle(2);
}

void Reading::skipArticle(uint8_t direction)
{
    const bool forward = direction == 1;
    try {
        TMemoEntry *shown = m_list->CurrentEntry;
        const int position = shown ? m_list->FindEntry(shown) : 0;
        const bool atEdge = forward ? position >= m_list->Count() : position <= 1;
        if (atEdge && !(forward && LoopMode == 2)) {
            if (m_window.State != stPlay || !forward)
                playSound("SoundSkipAheadFailed");
            return;
        }
        if (m_window.State == stIdle) {
            forward ? m_list->ScrollDown() : m_list->ScrollUp();
            TMemoEntry *next = m_list->CurrentEntry;
            m_window.DisplayArticleHandler(next);
            if (next && m_prefs->Switches.SpeakArticleTitlesOnSkip && !next->Title.trimmed().isEmpty())
                speakTitle(next);
            return;
        }
        PausedArticle = nullptr;
        PausedPosition = 0;
        SkipDirection = direction;
        TMemoEntry *spoken = m_window.SpokenArticle();
        TMemoEntry *next = spoken ? NextMemoEntry(spoken) : nullptr;
        if (next) {
            SpeakTitleNext = m_prefs->Switches.SpeakArticleTitlesOnSkip;
            setDoneHandler(&Reading::PlayNext);
            if (m_window.State == stPause || m_window.State == stSimPause) {
                stopKeepingRun();
                SkipDirection = direction;
                PlayNext();
                m_window.enable(TForm1::CommandGroup::Skip, true);
            } else {
                tts()->Skip(); // the chain goes on when the engine has stopped
            }
            m_window.setPauseCaption(false);
        } else if (!forward) {
            playSound("SoundSkipAheadFailed");
        } else {
            // The last article: the run ends, or starts over when looping.
            stopKeepingRun();
            if (LoopMode == 2)
                SkipAllowed = true;
            SkipDirection = direction;
            PlayNext();
        }
    } catch (const std::exception &e) {
        m_window.ShowUserMessage(tr("Skip Failed: ") + QString::fromUtf8(e.what()), mtError);
    }
}

void Reading::PlayFileBtnClick()
{
    UtilsClass::LogMessage("Entered PlayFileBtnClick");
    if (!m_window.ToFile()->ConfirmOutputDirectory())
        return;
    const QString folder = m_prefs->ResultFolder();
    if (!QFileInfo(folder).isDir()) {
        m_window.AppRestore();
        m_window.ShowUserMessage(tr("Output Directory %1 does not exist.").arg(folder), mtError);
        return;
    }
    if (tts()->IsActive())
        return;
    OutputMode = uint8_t(m_prefs->FileDestination());
    CheckPauseSupport(nullptr);
    PlayAll(false);
}

void Reading::ReadToFileButtonClick()
{
    if (m_window.ToFile()->ConfirmOutputDirectory()) {
        CheckPauseSupport(m_list->CurrentEntry);
        PlayToFile(m_list->CurrentEntry);
    }
}

void Reading::PlayToFile(TMemoEntry *article)
{
    if (m_window.State != stIdle)
        StopBtnClick();
    const QString folder = m_prefs->ResultFolder();
    if (!QFileInfo(folder).isDir()) {
        m_window.ShowUserMessage(tr("Output Directory %1 does not exist.").arg(folder), mtError);
        return;
    }
    OutputMode = 0;
    PlaySelected(article, 0, -1, -1);
}

void Reading::CheckPauseSupport(TMemoEntry *article)
{
    if (!m_prefs->ShowATTPauseBugWarning())
        return;
    const bool automaticPauses = UtilsClass::MyStrToFloat(m_prefs->PauseBetweenSentences()) > 0 ||
                                 UtilsClass::MyStrToFloat(m_prefs->PauseBetweenParagraphs()) > 0;
    auto qualifies = [&](TMemoEntry *a) -> TVoiceEntry * {
        TVoiceEntry *v = a ? tts()->Voices->FindVoiceExact(a->VoiceName) : nullptr;
        if (!v || !v->Engine || v->Engine->SupportsPauses)
            return nullptr;
        return automaticPauses || a->ContainsText(QStringLiteral("{{Pause="), false) ? v : nullptr;
    };
    TVoiceEntry *voice = nullptr;
    if (article) {
        voice = qualifies(article);
    } else {
        for (TMemoEntry *a : m_list->Entries())
            if ((voice = qualifies(a))) {
                article = a;
                break;
            }
    }
    if (!voice)
        return;
    UtilsClass::LogMessage("Showing pause not supported dialog");
    UtilsClass::LogMessageW(QStringLiteral("Title: ") + article->Title);
    UtilsClass::LogMessageW(QStringLiteral("Voice: ") + voice->Name);
    UtilsClass::LogMessageW(QStringLiteral("Engine Version: ") + voice->Engine->Version);
    UtilsClass::LogMessageW(QStringLiteral("Sapi Version: ") + voice->Engine->Interface);

    const PauseSupportDialog::Answer answer =
        PauseSupportDialog(article->Title, voice->Name, voice->Engine->Interface, &m_window).Ask();
    if (answer.boxClicked) {
        m_prefs->SetShowATTPauseBugWarning(!answer.disable);
        m_prefs->Save();
    }
}

void Reading::prepareFileRun(const QString &voiceName, qint64 characters, const FileRunFormat &what)
{
    if (m_window.State != stPlay)
        m_window.SetState(stVoiceInit);
    m_window.ToFile()->Prepare(voiceName, characters, what);
}

bool Reading::PrePlay(TMemoEntry *article, int mode, bool interactive)
{
    tts()->CurrentArticle = article;
    if (mode == 2)
        return true;
    try {
        if (article->Title.trimmed().isEmpty()) {
            if (!interactive)
                throw Exception(QStringLiteral("Article title is required"));
            m_window.AppRestore();
            m_window.ShowUserMessage(
                tr("A title is required to output speech to a file\r\rIn Single Article mode, you can "
                   "use the Generate\rDefault Article Titles option to generate titles\rautomatically"),
                mtError);
            return false;
        }
        m_window.ToFile()->MakeTarget(m_prefs->ResultFolder(), article->Title, m_prefs->OUT_FileFormat());
        if (interactive && m_prefs->PromptOnOverwriteAudioFile() && QFile::exists(m_window.ToFile()->Target()) &&
            mode != 1) {
            const int answer = m_window.ToFile()->OverwritePrompt(false);
            if (answer != mrYes) {
                tts()->CurrentArticle = nullptr;
                return false;
            }
        }
        const qint64 characters =
            article->ExternalFileName.isEmpty() ? article->Text().size() : QFileInfo(article->ExternalFileName).size();
        prepareFileRun(article->VoiceName, characters, m_window.ToFile()->ChosenFormat());
        return true;
    } catch (const std::exception &e) {
        const QString workFile = m_window.ToFile()->Run().WorkFile();
        PlayFailed(article); // also removes the work file
        if (!interactive)
            throw;
        if (const auto *ole = dynamic_cast<const EOleSysError *>(&e)) {
            if (uint32_t(ole->ErrorCode()) == 0x80030002u) // the file cannot be found or opened
                m_window.ShowUserMessage(
                    QString::fromUtf8(e.what()) + QStringLiteral("\n\r\n\r") +
                        tr("Check if the file '%1' is already open by another application.").arg(workFile),
                    mtError);
            else
                tts()->ShowSpeechError(e, QStringLiteral("TForm1.PrePlay"));
        } else if (!dynamic_cast<const ETTSCancelException *>(&e)) {
            m_window.ShowUserMessage(QString::fromUtf8(e.what()), mtError);
        }
        return false;
    }
}

void Reading::ChangeVoiceSetting(bool speed, bool increase)
{
    TMemoEntry *a = m_window.SpokenArticle() ? m_window.SpokenArticle() : m_list->CurrentEntry;
    TVoiceEntry *v = a ? tts()->Voices->FindVoiceExact(a->VoiceName) : nullptr;
    if (!v || !v->SpeechAPI)
        return;
    // Held-down shortcut keys must not pile up changes: the window takes no input meanwhile
    // (and gets its focus back afterwards).
    const QPointer<QWidget> focus = QApplication::focusWidget();
    m_window.setEnabled(false);
    const QString sound = m_prefs->Switches.Sounds.value(increase ? QStringLiteral("SoundIncreaseSpeed")
                                                                  : QStringLiteral("SoundDecreaseSpeed"));
    try {
        if (speed)
            increase ? v->SpeechAPI->IncreaseSpeed(v) : v->SpeechAPI->DecreaseSpeed(v);
        else
            increase ? v->SpeechAPI->IncreasePitch(v) : v->SpeechAPI->DecreasePitch(v);
        tts()->SaveVoiceSettings(true);
        m_window.DisplayArticleHandler(m_list->CurrentEntry); // the labels show the new value
        if (m_window.State == stIdle || OutputMode == 2) {
            if (m_window.State == stPlay) {
                RestartAtPosition(m_window.SpokenArticle(), sound);
            } else if (m_window.State == stPause) {
                // Heard from where the reading stopped when it goes on.
                stopKeepingRun();
                m_window.SetState(stSimPause);
            } else if (m_window.State == stSimPause || m_window.State == stIdle) {
                m_window.ShowUserMessage(QString(), mtInformation, sound);
            }
        }
        // Heard by screen readers through the status line: "Speed 4 of 10".
        if (const QSlider *bar = speed ? m_window.VoiceControls()->Speed() : m_window.VoiceControls()->Pitch();
            bar->isVisible())
            m_window.StatusPanel0->Announce(bar->accessibleDescription());
    } catch (const ESpeechAPIException &e) {
        // At the end of the voice's range.
        if (m_prefs->Switches.VOVNavigationsEnabled)
            m_window.ShowUserMessage(QString::fromUtf8(e.what()), mtError,
                                     m_prefs->Switches.Sounds.value(QStringLiteral("SoundInvalidVoiceIncrement")));
    } catch (const std::exception &e) {
        m_window.ShowUserMessage(QString::fromUtf8(e.what()), mtError);
    }
    m_window.setEnabled(true);
    if (focus)
        focus->setFocus();
}

void Reading::stopKeepingRun()
{
    // Stops the speech; the run (skip buttons, loop mode, what follows the article) goes on afterwards.
    const bool skip = SkipAllowed;
    const uint8_t loop = LoopMode;
    const auto done = tts()->OnTextDataDone;
    StopPlay(true);
    SkipAllowed = skip;
    LoopMode = loop;
    tts()->OnTextDataDone = done;
}

void Reading::RestartAtPosition(TMemoEntry *article, const QString &sound)
{
    if (!article)
        return;
    if (m_window.State != stSimPause) {
        const bool wasPaused = m_window.State == stPause;
        stopKeepingRun();
        if (wasPaused)
            m_window.SetState(stSimPause);
    }
    if (!sound.isEmpty())
        m_window.ShowUserMessage(QString(), mtInformation, sound);
    if (m_window.State != stSimPause && PrePlay(article, tts()->PlayMode, true))
        PlayMemoEntry(tr("Reading Selected Article"), article, -1, LastPosition, tts()->PlayMode);
}

TMemoEntry *Reading::articleToSkipIn()
{
    TMemoEntry *a = m_window.SpokenArticle();
    if (m_window.State == stPageBreak || !a)
        return nullptr;
    leaveNavigation();
    HeardWord.PlaceCaret();
    return a;
}

void Reading::SkipSpeakingForward(int tag) { skipInside(true, tag); }

void Reading::SkipSpeakingBack(int tag) { skipInside(false, tag); }

namespace {

// The first line of the paragraph after the one holding `line`; `lines` when none follows.
int nextParagraphLine(const TMyPlusMemoU *m, int line, int lines)
{
    for (int i = line + 1; i < lines; ++i)
        if (blankLine(m, i - 1) && !blankLine(m, i))
            return i;
    return lines;
}

// The first line of the paragraph before the one holding `line` (below 0 when none comes before).
int previousParagraphLine(const TMyPlusMemoU *m, int line)
{
    int i = line;
    while (i > 0 && !blankLine(m, i - 1))
        --i;
    int j = i - 1;
    while (j >= 0 && blankLine(m, j))
        --j;
    while (j > 0 && !blankLine(m, j - 1))
        --j;
    return j;
}

} // namespace

void Reading::skipInside(bool forward, int tag)
{
    TMemoEntry *a = articleToSkipIn();
    if (!a)
        return;
    TMyPlusMemoU *m = a->Editor();
    const int caretLine = m->CaretLine();
    const int lines = m->LineCount();
    const int step = forward ? 1 : -1;
    QString page;
    bool pastLine = false;
    int target;
    if (tag == 0 && !m_prefs->Switches.ArticlePageBreakString2.isEmpty())
        target = pageBreakLine(a, !forward, page, pastLine);
    else if (tag > 0)
        target = caretLine + step * tag;
    else if (tag == 0)
        target = caretLine + step * qMax(1, m->VisibleLineCount());
    else
        target = forward ? nextParagraphLine(m, caretLine, lines) : previousParagraphLine(m, caretLine);
    if (forward) {
        while (target >= 0 && target < lines && blankLine(m, target))
            ++target;
        if (target < 0 || target >= lines) {
            playSound("SoundSkipAheadFailed");
            return;
        }
    } else {
        if (target < 0) {
            m_window.ShowUserMessage(tr("Top of article reached"), mtInformation,
                                     m_prefs->Switches.Sounds.value(QStringLiteral("SoundSkipAheadFailed")));
            return;
        }
        while (target < lines - 1 && blankLine(m, target))
            ++target;
    }
    restartAtLine(a, target, pastLine, page, !forward);
}

int Reading::pageBreakLine(TMemoEntry *a, bool backward, QString &page, bool &pastLine)
{
    TMyPlusMemoU *m = a->Editor();
    const TResellerSwitches &sw = m_prefs->Switches;
    const int caret = m->SelStart();
    try {
        a->ScrollToText(backward, sw.ArticlePageBreakString2);
    } catch (const ETopOfArticleReached &) {
        // Before the first page break lies the first page, read from the top.
        if (sw.SpeakPageBreaks)
            page = QStringLiteral("Page 1");
        pastLine = false;
        return 0;
    } catch (const EScrollTextNotFound &) {
        m->SetSelStart(caret);
        return -1;
    }
    const int line = m->CaretLine();
    if (sw.SpeakPageBreaks)
        page = pageText(m->Line(line), sw.ArticlePageBreakString1, sw.ArticlePageBreakString2);
    pastLine = true; // the break line itself is not read
    return line;
}

void Reading::restartAtLine(TMemoEntry *a, int line, bool pastLine, const QString &page, bool backward)
{
    TMyPlusMemoU *m = a->Editor();
    try {
        stopKeepingRun();
        m->SetCaretLine(line);
        if (backward && line == 0)
            m->ScrollInView();
        else
            a->CentreCaretLine();
        if (pastLine)
            m->SetSelStart(m->SelStart() + int(m->Line(line).size()));
        if (!page.isEmpty()) {
            // The page number is heard; then the run waits, with what ends its reading unchanged,
            // and Resume reads on from the page's text.
            m_window.SetState(stPageBreak);
            tts()->OnTextDataDone = [this, runDone = tts()->OnTextDataDone](TSpeechAPI *) {
                Reading *self = this;
                self->tts()->OnTextDataDone = runDone; // this handler is gone from here on
                self->m_window.SetState(stSimPause);
            };
            if (!tts()->Play(page, a->VoiceName)) {
                PlayFailed(a);
                return;
            }
            m_window.SetState(stPageBreak);
            return;
        }
        if (PrePlay(a, tts()->PlayMode, true))
            PlayMemoEntry(tr("Reading Selected Article"), a, -1, m->SelStart(), tts()->PlayMode);
    } catch (const std::exception &e) {
        m_window.ShowUserMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void Reading::NavigateArticle(bool forward, int unit)
{
    UtilsClass::LogMessage("Entered Navigate Article");
    if (NavigationBusy) {
        QApplication::beep();
        return;
    }
    NavigationMode = true;
    tts()->SetKeepEngineActive(unit != TMemoEntry::LineUnit);
    TMemoEntry *a = nullptr;
    if (m_window.State != stIdle) {
        a = m_window.SpokenArticle();
        const bool skip = SkipAllowed;
        NavigationBusy = true; // the stop processes events: a second request meanwhile only beeps
        StopPlay(false);
        NavigationBusy = false;
        SkipAllowed = skip;
        if (tts()->IsActive()) {
            leaveNavigation(); // the engine refused to stop and has said so
            return;
        }
    }
    if (!a) {
        a = m_list->CurrentEntry;
        tts()->PlayMode = 2;
        OutputMode = 2;
    }
    // After a stop the single-article end applies; a run's chain is not followed while navigating.
    setDoneHandler(&Reading::PlaySelectedFinished);
    m_window.setPauseCaption(false);
    if (!a)
        return;
    tts()->CurrentArticle = a;
    TMyPlusMemoU *m = a->Editor();
    const QString text = a->Text();
    int caret = m->SelStart();
    // A tag that starts at the caret is passed over as a whole.
    if (text.mid(caret, 2) == QLatin1String("{{")) {
        const qsizetype close = text.indexOf(QLatin1String("}}"), caret);
        if (close >= 0)
            caret = int(close) + 2;
    }
    QPair<int, int> found{-1, -1};
    if (unit == TMemoEntry::LineUnit) {
        const QTextDocument *doc = m->document();
        const int line = doc->findBlock(qMin(caret, int(text.size()))).blockNumber();
        for (int i = forward ? line + 1 : line - 1; i >= 0 && i < doc->blockCount(); i += forward ? 1 : -1) {
            const QTextBlock b = doc->findBlockByNumber(i);
            if (!b.text().trimmed().isEmpty()) {
                found = {b.position(), int(b.text().size())};
                break;
            }
        }
    } else {
        found = TMemoEntry::LocateUnit(text, caret, forward ? TMemoEntry::Next : TMemoEntry::Previous,
                                       unit == 0 ? TMemoEntry::Letter : TMemoEntry::Word);
    }
    if (found.first < 0) {
        playSound("SoundSkipAheadFailed");
        m_window.SetState(stSimPause);
        return;
    }
    auto insideTag = [&](int position) {
        const qsizetype open = text.lastIndexOf(QLatin1String("{{"), position);
        if (open < 0)
            return false;
        const qsizetype close = text.indexOf(QLatin1String("}}"), open);
        return close < 0 || close + 1 >= position;
    };
    static const QString delimiters = QStringLiteral("\r\n !\"'(),-.;?");
    if ((found.second == 1 && delimiters.contains(text[found.first])) || insideTag(found.first)) {
        // Punctuation and markup are shown, not spoken.
        m->Select(found.first, found.second);
        playSound("SoundPunctuation");
        m_window.SetState(stSimPause);
        return;
    }
    NavigationUnit = uint8_t(unit);
    if (unit != TMemoEntry::LineUnit) {
        int end = found.first;
        while (end < text.size() && !text[end].isSpace() && text[end] != QChar())
            ++end;
        m->Select(found.first, unit == 0 ? 1 : end - found.first);
    }
    if (PlayMemoEntry(tr("Reading Selected Article"), a, found.second, found.first, tts()->PlayMode) &&
        unit == TMemoEntry::LineUnit) {
        m_window.enable(TForm1::CommandGroup::Stop, true);
        m_window.enable(TForm1::CommandGroup::Pause, true);
    }
}

bool Reading::PlayText(const QString &text, const QString &voiceName, bool withWordEvents, int mode)
{
    ReadingOffset = 0;
    PieceOffset = 0;
    if (withWordEvents)
        tts()->SetWordPositionExHandler(
            [this](TSpeechAPI *, int position, int total, int len) { OnWordPositionEx(position, total, len); });
    else
        tts()->SetWordPositionExHandler(nullptr);
    tts()->CurrentArticle = nullptr;
    setDoneHandler(&Reading::PlayTextFinished);
    const QString voice = voiceName.isEmpty() ? m_window.ChooseNewArticleVoice() : voiceName;
    if (m_window.State != stPlay)
        m_window.SetState(stPlay);
    m_window.enable(TForm1::CommandGroup::Skip, false);
    tts()->PlayMode = quint8(mode);
    OutputMode = uint8_t(mode);
    bool ok = false;
    try {
        ok = mode == 2 ? tts()->Play(text, voice) : tts()->PlayToFile(voice, text);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayText Exception: ") + QString::fromUtf8(e.what()));
    }
    if (!ok) {
        m_window.SetState(stIdle);
        m_window.ResetStatus();
    }
    return ok;
}

void Reading::PlayTextFinished()
{
    UtilsClass::LogMessage("Entered PlayTextFinished");
    PostPlay(false, [this](int) {
        tts()->SetWordPositionExHandler(
            [this](TSpeechAPI *, int position, int total, int len) { OnWordPositionEx(position, total, len); });
        m_window.SetState(stIdle);
        m_window.ResetStatus();
    });
}

void Reading::prepareExternalText(const QString &document, std::function<void()> then)
{
    if (m_window.Opening()->Busy()) {
        QApplication::beep();
        return;
    }
    articlefiles::OpenFilesJob::Params params;
    params.paths = {document};
    params.maxArticleSize = 1; // always kept as a file: it is spoken from there
    articlefiles::OpenFilesJob *job = m_window.Opening()->Begin(params, true);
    auto failed = std::make_shared<QString>();
    connect(job, &articlefiles::OpenFilesJob::opened, this,
            [failed](const articlefiles::OpenedFile &f) { *failed = f.error; });
    connect(job, &articlefiles::OpenFilesJob::finished, this, [this, failed, document, then](bool cancelled) {
        if (!failed->isEmpty())
            m_window.ShowUserMessage(tr("File Open Exception: ") + *failed, mtError);
        else if (!cancelled && !articlefiles::KeptConversion(document).isEmpty())
            then();
    });
    job->Start();
}
