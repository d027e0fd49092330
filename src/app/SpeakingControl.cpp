// The main window's speaking commands: the state machine and its button
// groups, speaking articles to the speakers one after the other, pause,
// resume, stop and skipping between articles, and the controller's reports.

#include "app/ReaderUnit.h"
#include "app/RenderedAudio.h"
#include "audio/ITunesUnit.h"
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

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <cmath>

using namespace QuillonTools;

namespace {
const QStringList kSpeakGroup = {QStringLiteral("SpeakToolButton"), QStringLiteral("CursorToolButton"),
                                 QStringLiteral("SpeakCurrent1"),   QStringLiteral("SpeakCurrent2"),
                                 QStringLiteral("ReadfromCursor2"), QStringLiteral("ReadfromCursor1"),
                                 QStringLiteral("ReadHighlighted2"), QStringLiteral("ReadHighlighted1"),
                                 QStringLiteral("SpeakAll1"),       QStringLiteral("SpeakAllPoNtry"),
                                 QStringLiteral("mnuReverseOrder"), QStringLiteral("ReadButton"),
                                 QStringLiteral("LoopCurrent1")};
const QStringList kToFileGroup = {QStringLiteral("ToFileToolButton"), QStringLiteral("SpeakCurrentToFile1"),
                                  QStringLiteral("SpeakAllToFile1"), QStringLiteral("SpeakAllToFilePoNtry"),
                                  QStringLiteral("ReadToFileButton")};
const QStringList kPauseGroup = {QStringLiteral("PauseToolButton"), QStringLiteral("Pause1"), QStringLiteral("PausePoNtry")};
const QStringList kSkipGroup = {QStringLiteral("SkipToolButton"), QStringLiteral("SkipNext1"), QStringLiteral("SkipPrevious1"),
                                QStringLiteral("SkipPoNtry")};
const QStringList kStopGroup = {QStringLiteral("StopToolButton"), QStringLiteral("Stop1"), QStringLiteral("StopPoNtry")};
const QStringList kSkipInsideGroup = {QStringLiteral("SkipLineMItm"), QStringLiteral("SkipPrevLineMItm")};
const QStringList kVoiceGroup = {QStringLiteral("VoiceComboBox"), QStringLiteral("PitchTrackBar"), QStringLiteral("SpeedTrackBar")};
} // namespace

void TForm1::enable(const QStringList &names, bool on)
{
    for (const QString &n : names) {
        if (QAction *a = action(n))
            a->setEnabled(on);
        else if (QWidget *w = findChild<QWidget *>(n))
            w->setEnabled(on);
    }
}

void TForm1::enableStop(bool on)
{
    // The skip-inside submenus follow Stop while speaking a text of the editor.
    enable(kStopGroup, on);
    const TMemoEntry *spoken = SpokenArticle();
    enable(kSkipInsideGroup, on && OutputMode == 2 && spoken && spoken->ExternalFileName.isEmpty());
}

void TForm1::setPauseCaption(const QString &caption)
{
    action(QStringLiteral("Pause1"))->setText(u'&' + caption);
    action(QStringLiteral("PausePoNtry"))->setText(caption);
    findChild<QToolButton *>(QStringLiteral("PauseToolButton"))->setText(caption);
}

TMemoEntry *TForm1::SpokenArticle() const
{
    return m_tts ? static_cast<TMemoEntry *>(m_tts->CurrentArticle) : nullptr;
}

void TForm1::unlockAll()
{
    m_list->UnlockAllEntries();
    for (TMemoEntry *e : m_list->Entries())
        if (e->ExternalFileName.isEmpty() && e->ReadOnly)
            e->SetReadOnly(false);
}

void TForm1::SetState(TAppState s)
{
    UtilsClass::LogMessageW(QStringLiteral("SetState: ") + QLatin1String(AppStateName(s)));
    if (s == stMP3Prep || s == stWMAPrep || s == stShutdown) {
        State = s;
        return;
    }
    const TAppState previous = State;
    Q_UNUSED(previous)
    State = s;
    TMemoEntry *spoken = SpokenArticle();
    const bool speakers = OutputMode == 2;
    const bool spokenShown = spoken && spoken == m_list->CurrentEntry;
    const bool multi = m_list->MultiArticle;
    auto skip = [&](bool on) { enable(kSkipGroup, on && (SkipAllowed || m_prefs->Switches.ArticleSkipAlwaysEnabled)); };
    action(QStringLiteral("mnuDeleteAllArticles"))->setEnabled(s == stIdle);
    switch (s) {
    case stIdle:
        enable(kSpeakGroup, true);
        enable(kToFileGroup, true);
        action(QStringLiteral("LoopAll1"))->setEnabled(multi);
        enable(kPauseGroup, false);
        skip(false);
        enableStop(false);
        enable(kVoiceGroup, true);
        if (TMemoEntry *e = m_list->CurrentEntry; e && e->ExternalFileName.isEmpty())
            e->SetReadOnly(false);
        findChild<QPushButton *>(QStringLiteral("DeleteButton"))->setEnabled(true);
        if (!NavigationMode)
            SkipAllowed = false;
        setPauseCaption(QStringLiteral("Pause"));
        ResetStatus();
        break;
    case stPause:
        enable(kSpeakGroup, false);
        enable(kToFileGroup, false);
        action(QStringLiteral("LoopAll1"))->setEnabled(false);
        enable(kPauseGroup, true);
        skip(true);
        enableStop(true);
        enable(kVoiceGroup, speakers && spokenShown);
        break;
    case stSimPause:
        enable(kSpeakGroup, false);
        enable(kToFileGroup, false);
        action(QStringLiteral("LoopAll1"))->setEnabled(false);
        enable(kPauseGroup, true);
        skip(true);
        enableStop(true);
        enable(kVoiceGroup, true);
        PausedArticle = spoken;
        PausedPosition = spoken ? spoken->Editor()->SelStart() : 0;
        setPauseCaption(QStringLiteral("Resume"));
        StatusPanel1->setText(QStringLiteral("Pause"));
        break;
    case stVoiceInit:
    case stStopping:
    case stTitle:
    case stPageBreak:
    case stMP3:
    case stWMA:
        enable(kSpeakGroup, false);
        enable(kToFileGroup, false);
        action(QStringLiteral("LoopAll1"))->setEnabled(false);
        enable(kPauseGroup, false);
        skip(false);
        enableStop(s == stTitle || s == stPageBreak);
        if (s != stStopping)
            enable(kVoiceGroup, false);
        if (s == stVoiceInit)
            ShowStatus(QStringLiteral("Voice initializing ..."));
        else if (s == stStopping)
            ShowStatus(QStringLiteral("Stopping ..."));
        else if (s == stTitle)
            ShowStatus(QStringLiteral("Reading Article Title ..."));
        else if (s == stPageBreak)
            ShowStatus(QStringLiteral("Reading Page Break ..."));
        if (s != stMP3 && s != stWMA)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        break;
    case stPlay:
        enable(kSpeakGroup, false);
        enable(kToFileGroup, false);
        action(QStringLiteral("LoopAll1"))->setEnabled(false);
        enable(kPauseGroup, !NavigationMode);
        skip(multi && !NavigationMode);
        enableStop(true);
        enable(kVoiceGroup, speakers && spokenShown);
        if (!isVisible() && FloatingToolbar && !FloatingToolbar->isVisible() && m_prefs->ToolbarOnMinOption() == 2)
            FloatingToolbar->showNormal();
        break;
    default:
        break;
    }
}

QString TForm1::ArticleCountText() const
{
    int n = m_list->Count();
    if (n == 1 && m_list->Entry(0)->TextLength() == 0)
        n = 0;
    return n == 0 ? QStringLiteral("No articles") : n == 1 ? QStringLiteral("1 article") : QStringLiteral("%1 articles").arg(n);
}

void TForm1::ShowArticleCount() { ShowStatus(ArticleCountText()); }

void TForm1::ShowStatus(const QString &text)
{
    QString detail = text, brief = text;
    if (text.isEmpty()) {
        if (State == stPlay) {
            if (TMemoEntry *a = SpokenArticle()) {
                const int n = m_list->FindEntry(a);
                brief = n > 0 ? QStringLiteral("Article %1 of %2").arg(n).arg(m_list->Count()) : ArticleCountText();
                detail = brief + (a->Title.trimmed().isEmpty() ? QString() : QStringLiteral(" : ") + a->Title);
            } else {
                brief = detail = QStringLiteral("Reading Text");
            }
        } else {
            brief = detail = ArticleCountText();
        }
    }
    StatusPanel0->setText(detail);
    if (TrayIcon && !m_prefs->Switches.SuppressTrayIcon)
        TrayIcon->setToolTip(detail);
    if (FloatingToolbar)
        FloatingToolbar->setWindowTitle(brief);
}

void TForm1::ResetStatus()
{
    StatusPanel0->clear();
    if (TrayIcon)
        TrayIcon->setToolTip(QStringLiteral("Lectavox"));
    ShowStatus(ArticleCountText());
    ProgressGauge->hide();
    ProgressGauge->setValue(0);
    if (FloatingToolbar)
        FloatingToolbar->Gauge->setValue(0);
}

// ---- commands ----------------------------------------------------------------------------

void TForm1::ReadButtonClick() { PlayToSpeakers(m_list->CurrentEntry); }

void TForm1::PlayAllBtnClick()
{
    if (m_tts->IsActive()) {
        UtilsClass::LogMessage("Exitting PlayAllBtnClick - TTS already active");
        return;
    }
    OutputMode = 2;
    PlayAll(false);
}

void TForm1::mnuReverseOrderClick()
{
    if (m_tts->IsActive()) {
        UtilsClass::LogMessage("Exitting mnuReverseOrderClick - TTS already active");
        return;
    }
    OutputMode = 2;
    PlayAll(true);
}

void TForm1::mnuLoopAllClick()
{
    LoopMode = 2;
    PlayAllBtnClick();
}

void TForm1::mnuLoopCurrentClick()
{
    LoopMode = 1;
    ReadButtonClick();
}

void TForm1::ReadfromCursor1Click()
{
    TMemoEntry *e = m_list->CurrentEntry;
    if (!e) {
        ShowUserMessage(QStringLiteral("There is no article selected.  Select an article first."), mtError);
        return;
    }
    OutputMode = 2;
    PlaySelected(e, 2, -1, e->Editor()->SelStart());
}

void TForm1::mnuReadFromCursorClick()
{
    ReadfromCursor1Click();
    if (m_list->MultiArticle && m_list->CurrentEntry) {
        m_tts->OnTextDataDone = [this](TSpeechAPI *) { PlayNext(); };
        SkipAllowed = true;
        SkipDirection = 0;
    }
}

void TForm1::mnuReadSelectedTextClick()
{
    TMemoEntry *e = m_list->CurrentEntry;
    if (!e) {
        ShowUserMessage(QStringLiteral("There is no article selected.  Select an article first."), mtError);
        return;
    }
    OutputMode = 2;
    PlaySelected(e, 2, e->Editor()->SelLength(), e->Editor()->SelStart());
}

void TForm1::PlayAll(bool reverse)
{
    UtilsClass::LogMessage("Entered PlayAll");
    if (VoiceComboBox->currentIndex() < 0) {
        ShowUserMessage(QStringLiteral("Select a voice from voice combo box"), mtError);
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
        for (TMemoEntry *e : m_list->Entries()) {
            QString problem;
            if (e->Title.trimmed().isEmpty()) {
                problem = QStringLiteral("A title is required for each article when creating multiple audio files");
            } else {
                MakeTargetNames(m_prefs->OUT_Directory().trimmed(), e->Title);
                if (QFile::exists(TargetFile) && m_prefs->PromptOnOverwriteAudioFile()) {
                    const int answer = ShowUserMessage(QStringLiteral("The target audio file\n") + TargetFile +
                                                           QStringLiteral("\nalready exists.  Do you want to overwrite the file ?"),
                                                       mtConfirmation, QString(), 0, btn(mbYes) | btn(mbCancel));
                    if (answer != mrYes)
                        return;
                }
            }
            if (!problem.isEmpty()) {
                m_list->MarkEntry(m_list->FindEntry(e));
                ShowUserMessage(problem, mtError);
                return;
            }
        }
    }
    if (m_prefs->Switches.PauseBetweenArticles && OutputMode == 2)
        m_tts->OnTextDataDone = [this](TSpeechAPI *) { EndOfArticlePause(); };
    else
        m_tts->OnTextDataDone = [this](TSpeechAPI *) { PlayNext(); };
    TMemoEntry *article = m_list->Entry(position - 1);
    if (PrePlay(article, OutputMode, true))
        PlayMemoEntry(QStringLiteral("Article 1 of %1").arg(m_list->Count()), article, -1, -1, OutputMode);
}

void TForm1::PlaySelected(TMemoEntry *article, int mode, int length, int start)
{
    UtilsClass::LogMessage("Entered PlaySelected");
    unlockAll();
    if (VoiceComboBox->currentIndex() < 0) {
        ShowUserMessage(QStringLiteral("Select a voice from voice combo box"), mtError);
        return;
    }
    if (!article)
        article = m_list->CurrentEntry;
    m_tts->CurrentArticle = article;
    if (!article)
        return;
    if (State != stSimPause)
        m_tts->OnTextDataDone = [this](TSpeechAPI *) { PlaySelectedFinished(); };
    if (PrePlay(article, mode, true))
        PlayMemoEntry(QStringLiteral("Reading Selected Article"), article, length, start, mode);
}

void TForm1::PlayToSpeakers(TMemoEntry *article)
{
    UtilsClass::LogMessage("Entered PlayToSpeakers");
    if (State != stIdle)
        StopBtnClick();
    OutputMode = 2;
    PlaySelected(article, 2, -1, -1);
}

bool TForm1::PlayMemoEntry(const QString &statusText, TMemoEntry *article, int length, int start, int mode)
{
    UtilsClass::LogMessage("Entered PlayMemoEntry");
    m_tts->SaveVoiceSettings(true);
    if (isVisible())
        article->Editor()->setFocus();
    if (article->TextLength() == 0) {
        ShowUserMessage(QStringLiteral("Article is empty"), mtError);
        PlayFailed(article);
        return false;
    }
    // One snapshot of the text for the whole run.
    const QString text = article->Text();
    start = qMax(start, 0);
    while (start < text.size() && text[start].unicode() <= 32)
        ++start;
    ReadingOffset = start > 0 ? start : 0;
    m_tts->CurrentArticle = article;
    findChild<QPushButton *>(QStringLiteral("DeleteButton"))->setEnabled(article != m_list->CurrentEntry);
    m_tts->SetWordPositionExHandler(
        [this](TSpeechAPI *, int position, int total, int len) { OnWordPositionEx(position, total, len); });
    m_tts->PlayMode = quint8(mode);
    // Chinese, Japanese and Korean words are not separated by spaces: their
    // length comes from the engine. Decided once per run, not per word.
    {
        const TVoiceEntry *v = m_tts->Voices->FindVoiceExact(article->VoiceName);
        const int primary = v && v->Engine ? (v->Engine->Language & 0x3FF) : 0;
        m_wordsByLength = primary == 4 || primary == 17 || primary == 18;
    }
    ShowStatus(statusText + (article->Title.trimmed().isEmpty() ? QString() : QStringLiteral(" : '") + article->Title + u'\''));
    StatusPanel1->setText(QStringLiteral(" "));
    const int end = length < 1 ? int(text.size()) : qMin(int(text.size()), start + length);
    const QString piece = text.mid(start, end - start);
    bool ok = false;
    try {
        // Speakers: the article is locked while it is read.
        article->Locked = true;
        ProgressGauge->setRange(0, end);
        ProgressGauge->setValue(0);
        ProgressGauge->show();
        FloatingToolbar->Gauge->setRange(0, end);
        if (State != stPlay)
            SetState(stVoiceInit);
        PieceOffset = start;
        LastPosition = start;
        if (mode == 2) {
            ok = m_tts->Play(piece, article->VoiceName);
        } else {
            ShowStatus(statusText + QStringLiteral(" to file ") + QFileInfo(TargetFile).fileName());
            article->SetReadOnly(true);
            ok = m_tts->PlayToFile(article->VoiceName, start < 1 ? text : piece);
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayMemoEntry Exception: ") + QString::fromUtf8(e.what()));
        ok = false;
    }
    if (!ok) {
        PlayFailed(article);
        return false;
    }
    if (State != stVoiceInit)
        ShowStatus();
    return true;
}

void TForm1::PlayFailed(TMemoEntry *article)
{
    m_tts->SetActive(false);
    SetState(stIdle);
    if (article)
        article->Locked = false;
    ProgressGauge->hide();
    ResetStatus();
}

void TForm1::OnAudioStart()
{
    SetState(stPlay);
    ShowStatus();
}

void TForm1::OnWordPositionEx(int position, int total, int length)
{
    // A word heard before the audio-start report means the audio has started.
    if (State == stVoiceInit && total >= 0)
        OnAudioStart();
    if (State != stPlay && State != stSimPause)
        return;
    if (total < 0) {
        ProgressGauge->hide();
        StatusPanel1->setText(QStringLiteral("Wav Output: ") + QString::number(position / 1024) + u'K');
        return;
    }
    if (total > 0) {
        ProgressGauge->setMaximum(total + ReadingOffset);
        FloatingToolbar->Gauge->setMaximum(total + ReadingOffset);
    }
    ProgressGauge->setValue(position + ReadingOffset);
    FloatingToolbar->Gauge->setValue(position + ReadingOffset);
    TMemoEntry *a = SpokenArticle();
    if (!a)
        return;
    TMyPlusMemoU *m = a->Editor();
    const int size = m->TextSize();
    int caret = qBound(0, position + PieceOffset, size);
    const QTextDocument *doc = m->document();
    while (caret < size && (doc->characterAt(caret) == u'\r' || doc->characterAt(caret) == QChar::ParagraphSeparator))
        ++caret;
    int end = caret;
    if (m_wordsByLength && length > 0) {
        end = qMin(size, caret + length);
    } else {
        auto blank = [](QChar c) {
            return c == u'\n' || c == u'\r' || c == u' ' || c == u'\t' || c == QChar::ParagraphSeparator;
        };
        while (end < size && blank(doc->characterAt(end)))
            ++end;
        while (end < size && !blank(doc->characterAt(end)) && doc->characterAt(end) != QChar())
            ++end;
    }
    if (a->isVisible() && m_prefs->TTS_HighlightPosition()) {
        m->Select(caret, end - caret);
        m->ScrollInView();
        a->CentreCaretLine();
    } else {
        m->SetSelStart(caret);
    }
    LastPosition = end;
}

void TForm1::PlayNext()
{
    if (NavigationMode) {
        SetState(stSimPause);
        m_tts->SetActive(false);
        return;
    }
    if (State == stShutdown)
        return;
    if (m_tts->PlayMode == 1 && PostPlay(false) != 0) {
        StatusPanel1->setText(QStringLiteral(" "));
        unlockAll();
        SetState(stIdle);
        return;
    }
    if (State == stShutdown)
        return;
    TMemoEntry *spoken = SpokenArticle();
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
            ArticleDropDownList->removeItem(position);
            m_prefs->SetCurrentArticleIndex(m_list->Position());
            m_list->ExportList(ExportFileName);
            m_tts->CurrentArticle = nullptr;
            spoken = nullptr;
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("PlayNext DeleteHiddenEntries: ") + QString::fromUtf8(e.what()));
        }
    }
    if (!next) {
        UtilsClass::LogMessage("NextMemoEntry is nil");
        if (m_tts->PlayMode != 1)
            PostPlay(false);
        if (State == stShutdown)
            return;
        if (LoopMode != 2 || m_list->Count() == 0) {
            if (m_list->Count() == 0)
                AddNewArticle();
            SetState(stIdle);
            ResetStatus();
            DisplayArticleHandler(m_list->CurrentEntry);
            return;
        }
        next = m_list->Entry(0);
    }
    const int position = m_list->FindEntry(next);
    m_list->MarkEntry(position);
    m_tts->CurrentArticle = next;
    DisplayArticleHandler(next);
    if (m_tts->PlayMode == 1 && !PrePlay(next, 1, true))
        return;
    PlayMemoEntry(QStringLiteral("Article %1 of %2").arg(position).arg(m_list->Count()), next, -1, -1, OutputMode);
}

TMemoEntry *TForm1::NextMemoEntry(TMemoEntry *article)
{
    if (m_list->ReverseOrder && StartPosition < m_list->Count())
        return m_list->Entry(m_list->Count() - 1); // appended during the run: spoken first
    return m_list->NextEntry(article, SkipDirection);
}

void TForm1::EndOfArticlePause()
{
    if (NavigationMode) {
        SetState(stSimPause);
        m_tts->SetActive(false);
        return;
    }
    if (TMemoEntry *a = SpokenArticle())
        a->Editor()->SetSelStart(a->Editor()->TextSize());
    const QString sound = m_prefs->Switches.Sounds.value(QStringLiteral("SoundEndOfArticle"));
    if (!sound.isEmpty())
        ShowUserMessage(QString(), mtInformation, sound);
    SetState(stSimPause);
}

void TForm1::PlaySelectedFinished()
{
    if (NavigationMode) {
        SetState(stSimPause);
        m_tts->SetActive(false);
        return;
    }
    if (LoopMode == 1) {
        if (TMemoEntry *a = SpokenArticle()) {
            PlayMemoEntry(QStringLiteral("Reading Selected Article"), a, -1, -1, 2);
            return;
        }
    }
    unlockAll();
    ResetStatus();
    PostPlay(false);
    SetState(stIdle);
    ResetStatus();
}

int TForm1::PostPlay(bool cancelled)
{
    UtilsClass::LogMessage("Entered PostPlay");
    m_tts->SetActive(false);
    int code = m_tts->ErrorCode();
    if (code != 0)
        m_tts->ShowSpeechErrorCode(code, QStringLiteral("PostPlay"), nullptr);
    if (OutputMode != 2 && !TempWaveFile.isEmpty()) {
        QStringList temps{TempWaveFile};
        if (!cancelled && code == 0) {
            const int format = m_prefs->OUT_FileFormat();
            try {
                if (format != 0) {
                    SetState(format == 2 ? stWMA : stMP3);
                    ShowStatus(QStringLiteral("Converting to %1 format: %2")
                                   .arg(format == 2 ? QStringLiteral("WMA") : QStringLiteral("MP3"), QFileInfo(TargetFile).fileName()));
                }
                const TMemoEntry *a = SpokenArticle();
                RenderedAudio::Finish(*m_tts, TempWaveFile, TargetFile, a ? a->VoiceName : QString(), format,
                                      m_prefs->AudioQuality(), temps);
                UtilsClass::LogMessageW(QStringLiteral("Target Filename: ") + TargetFile);
                // The playlist hand-off never fails the run.
                if (format == 1 && m_prefs->ImportITunes())
                    TITunes::AddFileToPlaylist(TargetFile,
                                               m_prefs->ITunesPlaylist().trimmed().isEmpty() ? QStringLiteral("Lectavox")
                                                                                              : m_prefs->ITunesPlaylist(),
                                               QStringLiteral("Lectavox"));
            } catch (const EDiskFull &) {
                code = 2;
                m_tts->ShowSpeechErrorCode(code, QStringLiteral("PostPlay"), nullptr);
            } catch (const EFileSizeException &) {
                code = 1;
                m_tts->ShowSpeechErrorCode(code, QStringLiteral("PostPlay"), nullptr);
            } catch (const std::exception &e) {
                code = 3;
                ShowUserMessage(QStringLiteral("PostPlay Exception: ") + QString::fromUtf8(e.what()), mtError);
            }
        }
        for (const QString &f : std::as_const(temps))
            QFile::remove(f);
        TempWaveFile.clear();
        ProgressGauge->hide();
    }
    if (State != stShutdown)
        StatusPanel1->setText(QStringLiteral(" "));
    UtilsClass::LogMessage("Exit PostPlay");
    return code;
}

void TForm1::PauseBtnClick()
{
    UtilsClass::LogMessage("Entered PauseBtnClick");
    if (!m_tts->IsActive() && State != stSimPause)
        return;
    UtilsClass::LogMessage("Processing Pause");
    const bool resume = action(QStringLiteral("Pause1"))->text() == QLatin1String("&Resume");
    if (resume) {
        setPauseCaption(QStringLiteral("Pause"));
        StatusPanel1->clear();
        if (PausedArticle)
            m_list->MarkEntry(m_list->FindEntry(PausedArticle));
        if (SkipAllowed && m_prefs->Switches.PauseBetweenArticles && OutputMode == 2)
            m_tts->OnTextDataDone = [this](TSpeechAPI *) { EndOfArticlePause(); };
        if (State == stPause && RestartOnResume) {
            RestartOnResume = false;
            RestartAtPosition(PausedArticle, QString());
        } else if (State == stPause) {
            UtilsClass::LogMessage("Resume");
            m_tts->Resume();
            SetState(stPlay);
        } else if (State == stSimPause && PausedArticle) {
            NavigationMode = false;
            PausedArticle->Editor()->SetSelStart(PausedPosition);
            if (PausedPosition >= PausedArticle->TextLength())
                PlayNext();
            else
                ReadfromCursor1Click();
        }
        return;
    }
    PausedArticle = SpokenArticle();
    UtilsClass::LogMessage("Pause");
    try {
        m_tts->Pause();
        SetState(stPause);
        setPauseCaption(QStringLiteral("Resume"));
        StatusPanel1->setText(QStringLiteral("Pause"));
    } catch (const std::exception &e) {
        ShowUserMessage(QStringLiteral("Pause failed: ") + QString::fromUtf8(e.what()), mtError);
    }
}

void TForm1::StopBtnClick()
{
    NavigationMode = false;
    m_tts->SetKeepEngineActive(false);
    StopPlay(false);
}

void TForm1::StopPlay(bool forPause)
{
    LoopMode = 0;
    if (!m_tts->IsActive() && State != stSimPause && State != stVoiceInit)
        return;
    const TAppState old = State;
    SetState(stStopping);
    setPauseCaption(QStringLiteral("Pause"));
    if (old == stSimPause) {
        try {
            m_tts->Stop();
        } catch (...) {
        }
        SetState(stIdle);
        unlockAll();
        return;
    }
    if (Abort() && !forPause) {
        SetState(stIdle);
        unlockAll();
        ResetStatus();
    }
}

bool TForm1::Abort()
{
    UtilsClass::LogMessage("Abort");
    try {
        m_tts->OnTextDataDone = nullptr;
        m_tts->Stop();
        PostPlay(true);
        return true;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Audio Reset Failed: ") + QString::fromUtf8(e.what()));
        if (m_prefs->Switches.AllowInterrupt) {
            UtilsClass::LogMessage("Allow Interrupt is enabled, exception ignored");
            return true;
        }
        ShowUserMessage(QStringLiteral("Audio Reset Failed: ") + QString::fromUtf8(e.what()), mtError);
        return false;
    }
}

void TForm1::SkipBtnClick()
{
    UtilsClass::LogMessage("Skip");
    skipArticle(1);
}

void TForm1::SkipBackMItmClick() { skipArticle(2); }

void TForm1::skipArticle(uint8_t direction)
{
    if (State == stIdle) {
        direction == 1 ? m_list->ScrollDown() : m_list->ScrollUp();
        DisplayArticleHandler(m_list->CurrentEntry);
        return;
    }
    TMemoEntry *spoken = SpokenArticle();
    SkipDirection = direction;
    if (!spoken || !m_list->NextEntry(spoken, direction)) {
        QApplication::beep();
        return;
    }
    m_tts->OnTextDataDone = [this](TSpeechAPI *) { PlayNext(); };
    if (State == stPause || State == stSimPause) {
        StopPlay(true);
        SkipDirection = direction;
        PlayNext();
    } else {
        m_tts->Skip(); // the chain goes on when the engine has stopped
    }
    setPauseCaption(QStringLiteral("Pause"));
}

// ---- speaking to files -------------------------------------------------------------------

void TForm1::PlayFileBtnClick()
{
    UtilsClass::LogMessage("Entered PlayFileBtnClick");
    if (!ConfirmOutputDirectory())
        return;
    const QString folder = m_prefs->OUT_Directory().trimmed();
    if (!QFileInfo(folder).isDir()) {
        AppRestore();
        ShowUserMessage(QStringLiteral("Output Directory ") + folder + QStringLiteral(" does not exist."), mtError);
        return;
    }
    if (m_tts->IsActive())
        return;
    OutputMode = uint8_t(m_prefs->FileDestination());
    PlayAll(false);
}

void TForm1::ReadToFileButtonClick()
{
    if (ConfirmOutputDirectory())
        PlayToFile(m_list->CurrentEntry);
}

void TForm1::PlayToFile(TMemoEntry *article)
{
    if (State != stIdle)
        StopBtnClick();
    const QString folder = m_prefs->OUT_Directory().trimmed();
    if (!QFileInfo(folder).isDir()) {
        ShowUserMessage(QStringLiteral("Output Directory ") + folder + QStringLiteral(" does not exist."), mtError);
        return;
    }
    OutputMode = 0;
    PlaySelected(article, 0, -1, -1);
}

bool TForm1::ConfirmOutputDirectory()
{
    if (!m_prefs->ShowOutputDirectoryConfirmation())
        return true;
    bool dontShow = false;
    MessageRequest r;
    r.caption = QStringLiteral("Confirm Output Directory");
    r.text = QStringLiteral("Your audio file(s) will be written to the directory  below.  Press OK to confirm,  or choose a "
                            "different directory. \n\nDirectory: ") +
             m_prefs->OUT_Directory() +
             QStringLiteral("\n\nThe directory can also be set on the File Options panel.  See Voices and File Options under "
                            "the Options menu.");
    r.type = mtConfirmation;
    r.buttons = mbOKCancel;
    r.checkBox = QStringLiteral("Do not display this dialog in the future");
    r.checkBoxValue = &dontShow;
    const bool ok = MessageDialog(r) == mrOk;
    if (dontShow) {
        m_prefs->SetShowOutputDirectoryConfirmation(false);
        m_prefs->Save();
    }
    return ok;
}

void TForm1::MakeTargetNames(const QString &folder, const QString &title)
{
    if (!QFileInfo(folder).isDir())
        throw Exception(QStringLiteral("Output Directory (") + folder + QStringLiteral("} does not exist"));
    static const char *const ext[] = {".wav", ".mp3", ".wma"};
    const int format = qBound(0, m_prefs->OUT_FileFormat(), 2);
    TargetFile = QDir(folder).filePath(RenderedAudio::SafeFileName(title, QLatin1String(ext[format])));
    UtilsClass::LogMessageW(QStringLiteral("Target Filename: ") + TargetFile);
}

bool TForm1::PrePlay(TMemoEntry *article, int mode, bool interactive)
{
    m_tts->CurrentArticle = article;
    if (mode == 2)
        return true;
    try {
        if (article->Title.trimmed().isEmpty()) {
            if (!interactive)
                throw Exception(QStringLiteral("Article title is required"));
            AppRestore();
            ShowUserMessage(QStringLiteral("A title is required to output speech to a file\r\rIn Single Article mode, you can "
                                           "use the Generate\rDefault Article Titles option to generate titles\rautomatically"),
                            mtError);
            return false;
        }
        MakeTargetNames(m_prefs->OUT_Directory().trimmed(), article->Title);
        if (interactive && m_prefs->PromptOnOverwriteAudioFile() && QFile::exists(TargetFile) && mode != 1) {
            bool dontAsk = false;
            MessageRequest r;
            r.caption = QStringLiteral("File Exists");
            r.text = QStringLiteral("The target audio file\n") + TargetFile +
                     QStringLiteral("\nalready exists.  Do you want to overwrite the file ?");
            r.type = mtConfirmation;
            r.buttons = btn(mbYes) | btn(mbCancel);
            r.checkBox = QStringLiteral("Do not display this message again");
            r.checkBoxValue = &dontAsk;
            const int answer = MessageDialog(r);
            if (dontAsk) {
                m_prefs->SetPromptOnOverwriteAudioFile(false);
                m_prefs->Save();
            }
            if (answer != mrYes) {
                m_tts->CurrentArticle = nullptr;
                return false;
            }
        }
        // The old target stays until the new file is complete; it is replaced by a rename.
        // Rendered beside the target (MP3 and WMA: in the "TempDirectory" switch's folder when set),
        // so that the free-space guard watches the disk the file goes to.
        QString workFolder = QFileInfo(TargetFile).absolutePath();
        const QString tempSwitch = m_prefs->Switches.TempDirectory.trimmed();
        if (m_prefs->OUT_FileFormat() != 0 && !tempSwitch.isEmpty()) {
            if (!QDir().mkpath(tempSwitch))
                throw Exception(QStringLiteral("Error creating temporary directory ") + tempSwitch);
            workFolder = tempSwitch;
        }
        TempWaveFile = RenderedAudio::WorkFile(QStringLiteral(".lectavox-render"), QStringLiteral(".wav"), workFolder);
        if (State != stPlay)
            SetState(stVoiceInit);
        m_tts->PlayToFileInit(article->VoiceName, TempWaveFile);
        return true;
    } catch (const std::exception &e) {
        if (!TempWaveFile.isEmpty())
            QFile::remove(TempWaveFile);
        TempWaveFile.clear();
        PlayFailed(article);
        if (!interactive)
            throw;
        ShowUserMessage(QString::fromUtf8(e.what()), mtError);
        return false;
    }
}

// ---- live voice controls -----------------------------------------------------------------

void TForm1::UpdateVoiceControls(TVoiceEntry *voice)
{
    UtilsClass::LogMessage("Entered UpdateVoiceControls");
    if (!voice)
        return;
    const bool unknown = voice->Speed == -1 || voice->Speed == -999 || voice->Pitch == -1 || voice->Pitch == -999;
    if (unknown) {
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    try {
        if (unknown && voice->SpeechAPI)
            voice->SpeechAPI->SetVoiceDefaultValues(voice);
        const struct {
            const char *base;
            bool supported;
            int min, max, value;
        } bars[] = {{"Speed", voice->SpeedSupported, voice->SpeedMin, voice->SpeedMax, voice->Speed},
                    {"Pitch", voice->PitchSupported, voice->PitchMin, voice->PitchMax, voice->Pitch}};
        for (const auto &b : bars) {
            auto *bar = findChild<QSlider *>(QLatin1String(b.base) + QStringLiteral("TrackBar"));
            auto *value = findChild<QLabel *>(QLatin1String(b.base) + QStringLiteral("ValueLabel"));
            auto *unsupported = findChild<QLabel *>(QLatin1String(b.base) + QStringLiteral("NotSupportedLabel"));
            const QSignalBlocker block(bar);
            const bool on = b.supported && b.min <= b.max;
            bar->setVisible(on);
            value->setVisible(on);
            unsupported->setVisible(!on);
            if (on) {
                bar->setRange(b.min, b.max); // QSlider never lets the minimum pass the maximum
                bar->setValue(b.value);
                value->setText(QString::number(b.value));
            }
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("UpdateVoiceControls Exception: ") + QString::fromUtf8(e.what()));
    }
    if (unknown) {
        QApplication::restoreOverrideCursor();
        setEnabled(true);
    }
    UtilsClass::LogMessage("Exit UpdateVoiceControls");
}

void TForm1::AdjustWavVolumeTrackbar()
{
    try {
        auto *bar = findChild<QSlider *>(QStringLiteral("WaveVolumeTrackBar"));
        const QSignalBlocker block(bar);
        bar->setValue(int(std::lround(QuillonWave::GetWaveOutVolume() / 100.0 * 255)));
        findChild<QLabel *>(QStringLiteral("WaveVolumeValueLabel"))->setText(QString::number(bar->value()));
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("AdjustWavVolumeTrackbar Exception: ") + QString::fromUtf8(e.what()));
    }
}

void TForm1::SetWavVolume()
{
    try {
        QuillonWave::SetWaveOutVolume(findChild<QSlider *>(QStringLiteral("WaveVolumeTrackBar"))->value() / 255.0 * 100.0);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("SetWavVolume Exception: ") + QString::fromUtf8(e.what()));
    }
}

void TForm1::ChangeVoiceSetting(bool speed, bool increase)
{
    TMemoEntry *a = SpokenArticle() ? SpokenArticle() : m_list->CurrentEntry;
    TVoiceEntry *v = a ? m_tts->Voices->FindVoiceExact(a->VoiceName) : nullptr;
    if (!v || !v->SpeechAPI)
        return;
    try {
        if (speed)
            increase ? v->SpeechAPI->IncreaseSpeed(v) : v->SpeechAPI->DecreaseSpeed(v);
        else
            increase ? v->SpeechAPI->IncreasePitch(v) : v->SpeechAPI->DecreasePitch(v);
        m_tts->SaveVoiceSettings(true);
        if (v == CurrentVoice)
            UpdateVoiceControls(v);
        if (State == stPlay && OutputMode == 2)
            RestartAtPosition(SpokenArticle(), m_prefs->Switches.Sounds.value(increase ? QStringLiteral("SoundIncreaseSpeed")
                                                                                        : QStringLiteral("SoundDecreaseSpeed")));
        else if (State == stPause)
            RestartOnResume = true;
    } catch (const std::exception &e) {
        if (m_prefs->Switches.VOVNavigationsEnabled)
            ShowUserMessage(QString::fromUtf8(e.what()), mtError,
                            m_prefs->Switches.Sounds.value(QStringLiteral("SoundInvalidVoiceIncrement")));
    }
}

void TForm1::ResetPitchandSpeed1Click()
{
    TVoiceEntry *v = m_tts->Voices->FindVoiceExact(VoiceComboBox->currentText());
    if (!v)
        return;
    findChild<QSlider *>(QStringLiteral("PitchTrackBar"))->setValue(v->PitchDefault);
    findChild<QSlider *>(QStringLiteral("SpeedTrackBar"))->setValue(v->SpeedDefault);
}

void TForm1::stopKeepingRun()
{
    // Stops the speech; the run (skip buttons, what follows the article) goes on afterwards.
    const bool skip = SkipAllowed;
    const auto done = m_tts->OnTextDataDone;
    StopPlay(true);
    SkipAllowed = skip;
    m_tts->OnTextDataDone = done;
}

void TForm1::RestartAtPosition(TMemoEntry *article, const QString &sound)
{
    if (!article)
        return;
    if (State != stSimPause) {
        const bool wasPaused = State == stPause;
        stopKeepingRun();
        if (wasPaused)
            SetState(stSimPause);
    }
    if (!sound.isEmpty())
        ShowUserMessage(QString(), mtInformation, sound);
    if (State != stSimPause && PrePlay(article, m_tts->PlayMode, true))
        PlayMemoEntry(QStringLiteral("Reading Selected Article"), article, -1, LastPosition, m_tts->PlayMode);
}

// ---- skipping inside the spoken article --------------------------------------------------

namespace {
bool blankLine(const TMyPlusMemoU *m, int line) { return m->Line(line).trimmed().isEmpty(); }
} // namespace

void TForm1::SkipSpeakingForward(int tag)
{
    TMemoEntry *a = SpokenArticle();
    if (State == stPageBreak || !a)
        return;
    TMyPlusMemoU *m = a->Editor();
    const int caretLine = m->textCursor().blockNumber();
    const int lines = m->LineCount();
    int target;
    if (tag > 0) {
        target = caretLine + tag;
    } else if (tag == 0) {
        target = caretLine + qMax(1, m->VisibleLineCount());
    } else {
        target = lines; // none unless a paragraph follows
        for (int i = caretLine + 1; i < lines; ++i)
            if (blankLine(m, i - 1) && !blankLine(m, i)) {
                target = i;
                break;
            }
    }
    while (target < lines && blankLine(m, target))
        ++target;
    if (target >= lines) {
        ShowUserMessage(QString(), mtInformation, m_prefs->Switches.Sounds.value(QStringLiteral("SoundSkipAheadFailed")));
        return;
    }
    stopKeepingRun();
    m->SetCaretLine(target);
    a->CentreCaretLine();
    if (PrePlay(a, m_tts->PlayMode, true))
        PlayMemoEntry(QStringLiteral("Reading Selected Article"), a, -1, m->SelStart(), m_tts->PlayMode);
}

void TForm1::SkipSpeakingBack(int tag)
{
    TMemoEntry *a = SpokenArticle();
    if (State == stPageBreak || !a)
        return;
    TMyPlusMemoU *m = a->Editor();
    const int caretLine = m->textCursor().blockNumber();
    int target;
    if (tag > 0) {
        target = caretLine - tag;
    } else if (tag == 0) {
        target = caretLine - qMax(1, m->VisibleLineCount());
    } else {
        // The first line of the paragraph before the one being read.
        int i = caretLine;
        while (i > 0 && !blankLine(m, i - 1))
            --i;
        int j = i - 1;
        while (j >= 0 && blankLine(m, j))
            --j;
        while (j > 0 && !blankLine(m, j - 1))
            --j;
        target = j;
    }
    if (target < 0) {
        ShowUserMessage(QStringLiteral("Top of article reached"), mtInformation,
                        m_prefs->Switches.Sounds.value(QStringLiteral("SoundSkipAheadFailed")));
        return;
    }
    stopKeepingRun();
    m->SetCaretLine(target);
    if (target == 0)
        m->ScrollInView();
    else
        a->CentreCaretLine();
    if (PrePlay(a, m_tts->PlayMode, true))
        PlayMemoEntry(QStringLiteral("Reading Selected Article"), a, -1, m->SelStart(), m_tts->PlayMode);
}
