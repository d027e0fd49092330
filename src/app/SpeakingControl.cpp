// The main window's speaking commands: the state machine and its button
// groups, speaking articles to the speakers one after the other, pause,
// resume, stop and skipping between articles, and the controller's reports.

#include "app/ReaderUnit.h"

#include "app/Automation.h"
#include "app/SpeakToFile.h"
#include "gui/PauseSupportDialog.h"
#include "gui/SpokenWord.h"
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

#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace QuillonTools;

QList<QAction *> TForm1::commandGroup(CommandGroup g) const
{
    const Actions &a = actions;
    switch (g) {
    case CommandGroup::Speak:
        return {a.speakCurrent, a.contextSpeakCurrent, a.speakFromCursor, a.contextSpeakFromCursor, a.speakSelected,
                a.contextSpeakSelected, a.speakAll, a.reverseOrder, a.loopCurrent};
    case CommandGroup::ToFile:
        return {a.speakCurrentToFile, a.speakAllToFile};
    case CommandGroup::Pause:
        return {a.pause};
    case CommandGroup::Skip:
        return {a.skipNext, a.skipPrevious};
    case CommandGroup::Stop:
        return {a.stop};
    case CommandGroup::SkipInside:
        return {a.skipForwardBy, a.skipBackBy, a.skipForward, a.skipBack};
    case CommandGroup::Navigation:
        return {a.nextLetter, a.previousLetter, a.nextWord, a.previousWord, a.nextLine, a.previousLine};
    }
    return {};
}

void TForm1::enable(CommandGroup g, bool on)
{
    for (QAction *command : commandGroup(g))
        command->setEnabled(on);
}

void TForm1::applyEnabling(const SpeakingEnabling &e)
{
    enable(CommandGroup::Speak, e.speak);
    enable(CommandGroup::ToFile, e.toFile);
    actions.loopAll->setEnabled(e.loopAll);
    enable(CommandGroup::Pause, e.pause);
    enable(CommandGroup::Skip, e.skip);
    enable(CommandGroup::Stop, e.stop);
    enable(CommandGroup::SkipInside, e.skipInside);
    enable(CommandGroup::Navigation, e.navigation);
    actions.deleteAllArticles->setEnabled(e.idleOnly);
    actions.batchConverter->setEnabled(e.idleOnly);
    if (e.voice)
        for (QWidget *w : {static_cast<QWidget *>(VoiceComboBox), static_cast<QWidget *>(m_voiceBars->Pitch()),
                           static_cast<QWidget *>(m_voiceBars->Speed())})
            w->setEnabled(*e.voice);
}

void TForm1::setPauseCaption(bool resume)
{
    const QString caption = resume ? tr("Resume") : tr("Pause");
    actions.pause->setText(u'&' + caption);
    actions.pause->setProperty("resume", resume);
    m_pauseButton->setText(caption);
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
    try {
        setState(s);
    } catch (const std::exception &e) {
        ShowUserMessage(tr("SetState Exception: ") + QString::fromUtf8(e.what()), mtError);
    }
}

void TForm1::setState(TAppState s)
{
    UtilsClass::LogMessageW(QStringLiteral("SetState: ") + QLatin1String(AppStateName(s)));
    const TAppState before = State;
    TMemoEntry *spoken = SpokenArticle();
    SpeakingFacts facts;
    facts.multiArticle = m_list->MultiArticle;
    facts.speakers = OutputMode == 2;
    facts.spokenShown = spoken && spoken == m_list->CurrentEntry;
    facts.editorText = spoken && spoken->ExternalFileName.isEmpty();
    facts.navigationMode = NavigationMode;
    facts.navigationUnit = NavigationUnit;
    facts.skipAllowed = SkipAllowed || m_prefs->Switches.ArticleSkipAlwaysEnabled;
    const std::optional<SpeakingEnabling> enabling = EnablingFor(s, facts);
    State = s;
    if (enabling) {
        applyEnabling(*enabling);
        enterState(s, spoken);
    }
    Q_EMIT stateChanged(s, before);
}

void TForm1::enterState(TAppState s, TMemoEntry *spoken)
{
    switch (s) {
    case stIdle:
        m_spokenWord.Clear();
        m_tts->StreamBufferHandler = nullptr; // only a run of an external-file article keeps pieces
        if (TMemoEntry *e = m_list->CurrentEntry; e && e->ExternalFileName.isEmpty())
            e->SetReadOnly(false);
        m_deleteButton->setEnabled(true);
        if (!NavigationMode)
            SkipAllowed = false;
        setPauseCaption(false);
        ResetStatus();
        break;
    case stSimPause:
        PausedArticle = spoken;
        m_spokenWord.PlaceCaret();
        PausedPosition = spoken ? spoken->Editor()->SelStart() : 0;
        // Reading goes on from the caret, so the text may be edited meanwhile.
        if (spoken && spoken->ExternalFileName.isEmpty())
            spoken->SetReadOnly(false);
        setPauseCaption(true);
        StatusPanel1->setText(tr("Pause"));
        break;
    case stVoiceInit:
        ShowStatus(tr("Voice initializing ..."));
        break;
    case stStopping:
        ShowStatus(tr("Stopping ..."));
        break;
    case stTitle:
        ShowStatus(tr("Reading Article Title ..."));
        break;
    case stPageBreak:
        ShowStatus(tr("Reading Page Break ..."));
        break;
    case stPlay:
        if (!isVisible() && FloatingToolbar && !FloatingToolbar->isVisible() && m_prefs->ToolbarOnMinOption() == 2)
            FloatingToolbar->showNormal();
        break;
    default:
        break;
    }
}

void TForm1::tellScreenReaders(TAppState s, TAppState before)
{
    if (!m_news || s == stMP3Prep || s == stWMAPrep || s == stShutdown)
        return;
    // A reading that reaches idle straight from speaking came to its end (a stop passes
    // through stStopping, and says so itself).
    const bool voice = s == stPlay || s == stTitle || s == stPageBreak || s == stVoiceInit;
    if (s == stIdle && OutputMode == 2 && (before == stPlay || before == stTitle || before == stPageBreak))
        m_news->ReadingEnded(tr("Finished reading"));
    else
        m_news->SetVoiceSpeaking(OutputMode == 2 && voice);
}

QString TForm1::ArticleCountText() const
{
    int n = m_list->Count();
    if (n == 1 && m_list->Entry(0)->TextLength() == 0)
        n = 0;
    return n == 0 ? tr("No articles") : n == 1 ? tr("1 article") : tr("%1 articles").arg(n);
}

void TForm1::ShowArticleCount() { ShowStatus(ArticleCountText()); }

void TForm1::ShowStatus(const QString &text)
{
    QString detail = text, brief = text;
    if (text.isEmpty()) {
        if (State == stPlay && m_toFile->Run().Running() && m_toFile->Run().Encoded() && !m_toFile->Run().Finishing()) {
            // The file run is the conversion: the audio is encoded as it is rendered.
            const QString kind = audioformats::Label(m_toFile->Run().Plan().format);
            brief = tr("Converting to %1").arg(kind);
            detail = tr("Converting to %1 format: %2").arg(kind, QFileInfo(m_toFile->Target()).fileName());
        } else if (State == stPlay) {
            if (Proofreading && SpokenArticle()) {
                brief = detail = tr("Proofreading");
            } else if (TMemoEntry *a = SpokenArticle()) {
                const int n = m_list->FindEntry(a);
                brief = n > 0 ? tr("Article %1 of %2").arg(n).arg(m_list->Count()) : ArticleCountText();
                detail = brief + (a->Title.trimmed().isEmpty() ? QString() : QStringLiteral(" : ") + a->Title);
            } else {
                brief = detail = tr("Reading Text");
            }
        } else if (State == stMP3 || State == stWMA) {
            const QString kind = audioformats::Label(m_toFile->Run().Plan().format);
            brief = tr("Converting to %1").arg(kind);
            detail = tr("Converting to %1 format: %2").arg(kind, QFileInfo(m_toFile->Target()).fileName());
            ProgressGauge->show();
        } else if (State == stMP3Prep || State == stWMAPrep) {
            brief = State == stMP3Prep ? tr("Preparing for MP3 Conversion") : tr("Preparing for WMA Conversion");
            detail = brief + QStringLiteral(" ...");
            ProgressGauge->hide();
        } else {
            brief = detail = ArticleCountText();
        }
    }
    StatusPanel0->setText(detail);
    if (SystemTray && !m_prefs->Switches.SuppressTrayIcon)
        SystemTray->SetTip(detail);
    if (FloatingToolbar)
        FloatingToolbar->setWindowTitle(brief);
}

void TForm1::ResetStatus()
{
    StatusPanel0->clear();
    if (SystemTray)
        SystemTray->SetTip(QString());
    ShowStatus(ArticleCountText());
    ProgressGauge->hide();
    ProgressGauge->setValue(0);
    if (FloatingToolbar)
        FloatingToolbar->Gauge->setValue(0);
}

// ---- commands ----------------------------------------------------------------------------

void TForm1::ReadButtonClick()
{
    CheckPauseSupport(m_list->CurrentEntry);
    PlayToSpeakers(m_list->CurrentEntry);
}

void TForm1::PlayAllBtnClick()
{
    if (m_tts->IsActive()) {
        UtilsClass::LogMessage("Exitting PlayAllBtnClick - TTS already active");
        return;
    }
    OutputMode = 2;
    CheckPauseSupport(nullptr);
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
        ShowUserMessage(tr("There is no article selected.  Select an article first."), mtError);
        return;
    }
    OutputMode = 2;
    CheckPauseSupport(e);
    PlaySelected(e, 2, -1, e->Editor()->SelStart());
}

void TForm1::mnuReadFromCursorClick()
{
    ReadfromCursor1Click();
    if (m_list->MultiArticle && m_list->CurrentEntry) {
        setDoneHandler(&TForm1::PlayNext);
        SkipAllowed = true;
        SkipDirection = 0;
    }
}

void TForm1::mnuReadSelectedTextClick()
{
    TMemoEntry *e = m_list->CurrentEntry;
    if (!e) {
        ShowUserMessage(tr("There is no article selected.  Select an article first."), mtError);
        return;
    }
    OutputMode = 2;
    CheckPauseSupport(e);
    PlaySelected(e, 2, e->Editor()->SelLength(), e->Editor()->SelStart());
}

void TForm1::PlayAll(bool reverse)
{
    UtilsClass::LogMessage("Entered PlayAll");
    if (VoiceComboBox->currentIndex() < 0) {
        ShowUserMessage(tr("Select a voice from voice combo box"), mtError);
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
                    m_toFile->MakeTarget(m_prefs->ResultFolder(), e->Title, m_prefs->OUT_FileFormat());
                } catch (const std::exception &ex) {
                    problem = QString::fromUtf8(ex.what());
                }
            }
            if (problem.isEmpty() && prompt && QFile::exists(m_toFile->Target())) {
                const int answer = m_toFile->OverwritePrompt(true);
                if (answer == mrYesToAll)
                    prompt = false;
                else if (answer != mrYes)
                    return; // cancelled: nothing is spoken
            }
            if (!problem.isEmpty()) {
                AppRestore();
                m_list->MarkEntry(m_list->FindEntry(e));
                DisplayArticleHandler(e);
                ShowUserMessage(problem, mtError);
                return;
            }
        }
    }
    setDoneHandler(m_prefs->Switches.PauseBetweenArticles && OutputMode == 2 ? &TForm1::EndOfArticlePause : &TForm1::PlayNext);
    TMemoEntry *article = m_list->Entry(position - 1);
    if (PrePlay(article, OutputMode, true))
        PlayMemoEntry(tr("Article 1 of %1").arg(m_list->Count()), article, -1, -1, OutputMode);
}

void TForm1::PlaySelected(TMemoEntry *article, int mode, int length, int start, const QString &status)
{
    UtilsClass::LogMessage("Entered PlaySelected");
    unlockAll();
    if (VoiceComboBox->currentIndex() < 0) {
        ShowUserMessage(tr("Select a voice from voice combo box"), mtError);
        return;
    }
    if (!article)
        article = m_list->CurrentEntry;
    m_tts->CurrentArticle = article;
    if (!article)
        return;
    if (State != stSimPause)
        setDoneHandler(&TForm1::PlaySelectedFinished);
    if (PrePlay(article, mode, true))
        PlayMemoEntry(status.isEmpty() ? tr("Reading Selected Article") : status, article, length, start, mode);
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
        ShowUserMessage(tr("Article is empty"), mtError);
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
    m_tts->CurrentArticle = article;
    m_deleteButton->setEnabled(article != m_list->CurrentEntry);
    if (!article->ExternalFileName.isEmpty()) {
        if (!QFileInfo(article->ExternalFileName).isFile()) {
            PlayFailed(article);
            ShowUserMessage(tr("File %1 not found").arg(article->ExternalFileName), mtError);
            return false;
        }
        // Documents other than text files are read through their text conversion, made again
        // (off this thread) when this session has none; the reading starts when it is ready.
        ExternalTextFile = article->ExternalFileName;
        if (TDocParser::IsDocument(ExternalTextFile)) {
            ExternalTextFile = articlefiles::KeptConversion(article->ExternalFileName);
            if (ExternalTextFile.isEmpty()) {
                QPointer<TMemoEntry> target(article);
                prepareExternalText(article->ExternalFileName, [this, statusText, target, length, start, mode] {
                    if (target && State == stIdle)
                        PlayMemoEntry(statusText, target, length, start, mode);
                });
                return true;
            }
        }
    }
    const bool letterOrWord = NavigationMode && NavigationUnit < 2;
    if (letterOrWord)
        m_tts->SetWordPositionExHandler(nullptr);
    else
        m_tts->SetWordPositionExHandler([this](TSpeechAPI *api, int position, int total, int len) {
            if (total >= 0 && api && OutputMode != 2)
                m_toFile->Run().AddWord(position + (ExternalTextFile.isEmpty() ? PieceOffset : 0), len, api->WordSeconds);
            OnWordPositionEx(position, total, len);
        });
    m_tts->PlayMode = quint8(mode);
    // Chinese, Japanese and Korean words are not separated by spaces: their
    // length comes from the engine. Decided once per run, not per word.
    const TVoiceEntry *voice = m_tts->Voices->FindVoiceExact(article->VoiceName);
    {
        const int primary = voice && voice->Engine ? (voice->Engine->Language & 0x3FF) : 0;
        m_spokenWord.SetWordsByLength(primary == 4 || primary == 17 || primary == 18);
    }
    ShowStatus(statusText + (article->Title.trimmed().isEmpty() ? QString() : QStringLiteral(" : '") + article->Title + u'\''));
    StatusPanel1->setText(QStringLiteral(" "));
    const int end = !ExternalTextFile.isEmpty() ? int(qMin<qint64>(QFileInfo(ExternalTextFile).size(), INT_MAX))
                    : length < 1             ? int(text.size())
                                             : qMin(int(text.size()), start + length);
    const QString piece = ExternalTextFile.isEmpty() ? text.mid(start, end - start) : QString();

    // Texts the engine must see whole: several NeoSpeech voice switches, Arabic, sound clips.
    int bufferLimit = m_prefs->Switches.MaxBufferSize;
    {
        static const QRegularExpression neoSwitch(QStringLiteral("<voice.{0,35}VW "),
                                                  QRegularExpression::DotMatchesEverythingOption);
        auto it = neoSwitch.globalMatch(piece);
        if (it.hasNext() && (it.next(), it.hasNext())) {
            UtilsClass::LogMessage("Multiple NeoSpeech voice switch calls detected.  Forcing large maxbuffersize.");
            bufferLimit = 1000000;
        } else if (voice && voice->Engine && voice->Engine->LanguageName.startsWith(QLatin1String("Arabic"))) {
            UtilsClass::LogMessage("Arabic voice - sending all text to engine in one call");
            bufferLimit = 1000000;
        } else if (piece.contains(QLatin1String("{{audio="), Qt::CaseInsensitive)) {
            bufferLimit = 1000000;
        }
    }
    const bool streamed = length < 0 && bufferLimit < end - start;
    auto articleStream = [&] {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    };
    bool ok = false;
    try {
        const int gaugeMax = NavigationMode ? int(text.size()) : end;
        ProgressGauge->setRange(0, gaugeMax);
        ProgressGauge->setValue(0);
        ProgressGauge->show();
        FloatingToolbar->Gauge->setRange(0, gaugeMax);
        PieceOffset = start;
        LastPosition = start;
        if (mode == 2) {
            if (!NavigationMode) {
                // The voice waits until a screen reader has said it (none listening: no wait).
                const int lead = m_news->ReadingStarted(article, article->Title.trimmed().isEmpty()
                                                                     ? tr("Reading")
                                                                     : tr("Reading %1").arg(article->Title.trimmed()));
                m_tts->LeadingSilenceMs = QAccessible::isActive() ? lead : 0;
            }
            article->Locked = true;
            // Keys pressed while it is read (looking for Stop) must not replace the spoken word.
            article->SetReadOnly(true);
            if (State != stPlay)
                SetState(stVoiceInit);
            if (!ExternalTextFile.isEmpty()) {
                m_spokenWord.StartFile();
                m_tts->StreamBufferHandler = [this](int from, const QString &piece) {
                    m_spokenWord.KeepFilePiece(from, piece);
                };
                ok = m_tts->PlayStream(ExternalTextFile, article->VoiceName, start * 2);
            } else if (SpeakTitleNext && start == 0 && !article->Title.trimmed().isEmpty()) {
                article->Editor()->SetSelStart(0);
                setDoneHandler(&TForm1::TitleSpoken);
                SetState(stTitle);
                ok = m_tts->Play(article->Title, article->VoiceName);
                SetState(stTitle);
            } else if (streamed) {
                ok = m_tts->PlayStream(articleStream(), article->VoiceName, start * 2);
            } else {
                ok = m_tts->Play(piece, article->VoiceName);
            }
        } else {
            const QString folder = m_prefs->ResultFolder();
            if (!QFileInfo(folder).isDir()) {
                ShowUserMessage(tr("Output directory %1 is not valid").arg(folder), mtError);
                PlayFailed(article);
                return false;
            }
            ShowStatus(tr("%1 to file %2").arg(statusText, QFileInfo(m_toFile->Target()).fileName()));
            m_toFile->Run().BeginText(article->Title, ExternalTextFile.isEmpty() ? &text : nullptr);
            article->Locked = true;
            article->SetReadOnly(true);
            if (State != stPlay)
                SetState(stVoiceInit);
            if (!ExternalTextFile.isEmpty()) {
                m_tts->PlayStreamToFile(article->VoiceName, ExternalTextFile, 0, true);
                ok = true;
            } else if (streamed) {
                ok = m_tts->PlayStreamToFile(article->VoiceName, articleStream(), start * 2, true);
            } else {
                ok = m_tts->PlayToFile(article->VoiceName, start < 1 ? text : piece);
            }
        }
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayMemoEntry Exception: ") + QString::fromUtf8(e.what()));
        ShowUserMessage(QString::fromUtf8(e.what()), mtError);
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
    m_tts->LeadingSilenceMs = 0; // nothing was read: the next reading owes no screen reader a wait
    m_tts->SetActive(false);
    m_tts->FileEncoding.reset();
    // A file run that never started leaves no work file behind.
    m_toFile->Run().Discard();
    SetState(stIdle);
    if (article) {
        article->Locked = false;
        if (article->ExternalFileName.isEmpty())
            article->SetReadOnly(false);
    }
    ProgressGauge->hide();
    ResetStatus();
}

void TForm1::OnAudioStart()
{
    // A title or a page number is heard in its own state until it ends.
    if (State == stTitle || State == stPageBreak)
        return;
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
        // An encoded run tells the size of the file it is writing, not of a wave file.
        if (m_toFile->Run().Running() && m_toFile->Run().Encoded())
            StatusPanel1->setText(tr("%1 Output: ").arg(audioformats::Label(m_toFile->Run().Plan().format)) +
                                  UtilsClass::FormatFileSize(QFileInfo(m_toFile->Run().WorkFile()).size()));
        else
            StatusPanel1->setText(tr("Wav Output: ") + UtilsClass::FormatFileSize(position));
        return;
    }
    if (m_automation && m_automation->ClientFollowsWords()) {
        // A client follows the reading instead of the window (a file run's words come faster
        // than speech: the client hears the latest of each moment).
        m_automation->WordSpoken(position + PieceOffset, length, OutputMode != 2);
        LastPosition = position + PieceOffset; // where a restart goes on
        return;
    }
    if (total > 0) {
        ProgressGauge->setMaximum(total + ReadingOffset);
        FloatingToolbar->Gauge->setMaximum(total + ReadingOffset);
    }
    ProgressGauge->setValue(position + ReadingOffset);
    FloatingToolbar->Gauge->setValue(position + ReadingOffset);
    TMemoEntry *a = SpokenArticle();
    if (OutputMode != 2 || !ExternalTextFile.isEmpty() || !a)
        LastPosition = position + ReadingOffset;
    // An article read before this one (several are read in a row) shows its text again; one
    // spoken from its file shows the part of the file that holds the word.
    m_spokenWord.FollowFile(a, !ExternalTextFile.isEmpty() && OutputMode == 2, position, length);
    if (!a || !ExternalTextFile.isEmpty())
        return; // nothing of the editor is being read
    SpokenWord::Style style;
    style.reader = QAccessible::isActive();
    style.caretFollows = m_prefs->CaretFollowsSpokenWord();
    style.visible = m_prefs->TTS_HighlightPosition();
    const SpokenWord::Word word = m_spokenWord.Show(*a, position + PieceOffset, length, style);
    const int caret = word.start, end = word.end;
    LastPosition = end;
    if (OutputMode == 2 && m_news->HasWaiting()) {
        // News for screen readers waits for the pause after a sentence's last word (looked for
        // only while some waits: this runs for every word).
        const QTextDocument *doc = a->Editor()->document();
        const int size = a->Editor()->TextSize();
        QString heard, after;
        for (int i = caret; i < end; ++i)
            heard += doc->characterAt(i);
        for (int i = end; i < qMin(size, end + 2); ++i)
            after += doc->characterAt(i);
        m_news->WordHeard(Announcements::EndsSentence(heard, after));
    }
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
    if (m_tts->PlayMode != 1) {
        playFollowingArticle();
        return;
    }
    // Each article is a file of its own: it is finished before the next one starts.
    PostPlay(false, [this](int code) {
        if (State == stShutdown)
            return;
        if (code != 0) {
            StatusPanel1->setText(QStringLiteral(" "));
            unlockAll();
            SetState(stIdle);
            return;
        }
        playFollowingArticle();
    });
}

void TForm1::playFollowingArticle()
{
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
            m_list->SaveInBackground();
            m_tts->CurrentArticle = nullptr;
            spoken = nullptr;
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QStringLiteral("PlayNext DeleteHiddenEntries: ") + QString::fromUtf8(e.what()));
        }
    }
    auto startArticle = [this](TMemoEntry *article) {
        const int position = m_list->FindEntry(article);
        m_list->MarkEntry(position);
        m_tts->CurrentArticle = article;
        DisplayArticleHandler(article);
        if (m_tts->PlayMode == 1 && !PrePlay(article, 1, true))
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
        startArticle(m_list->Entry(0));
    };
    if (m_tts->PlayMode != 1)
        PostPlay(false, end);
    else
        end(0);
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
            PlayMemoEntry(tr("Reading Selected Article"), a, -1, -1, 2);
            return;
        }
    }
    unlockAll();
    ResetStatus();
    PostPlay(false, [this](int code) {
        SetState(stIdle);
        ResetStatus();
        if (std::exchange(Proofreading, false) && m_proofreader)
            m_proofreader->SpeakingFinished();
        if (DirScanRunning)
            DirScanNextEntry(code == 0);
    });
}

void TForm1::PostPlay(bool cancelled, std::function<void(int code)> then)
{
    UtilsClass::LogMessage("Entered PostPlay");
    const bool fileRun = OutputMode != 2 && m_toFile->Run().Running() && !m_toFile->Run().Finishing();
    if (fileRun && !cancelled) {
        // The job ends the controller's run, reports its error and finishes the file.
        m_toFile->Finish(std::move(then));
        UtilsClass::LogMessage("Exit PostPlay: the file is finished by its job");
        return;
    }
    m_tts->SetActive(false);
    const int code = m_tts->ErrorCode();
    if (fileRun)
        m_toFile->Run().Discard();
    if (code != 0)
        m_tts->ShowSpeechErrorCode(code, QStringLiteral("PostPlay"), nullptr);
    m_tts->StreamText.clear();
    if (State != stShutdown)
        StatusPanel1->setText(QStringLiteral(" "));
    UtilsClass::LogMessage("Exit PostPlay");
    if (then)
        then(code);
}

void TForm1::setupSpeakToFile()
{
    m_toFile = new SpeakToFile(*m_tts, *m_prefs, this);
    connect(m_toFile, &SpeakToFile::progress, this, &TForm1::fileRunProgress);
    connect(m_toFile, &SpeakToFile::written, this, [this](const QString &target, const QString &warning) {
        if (!warning.isEmpty())
            ShowUserMessage(warning, mtError);
        SavedNotice->Show(target);
        notifyIfInactive(tr("File written"), SavedNotice->Text());
    });
    connect(m_toFile, &SpeakToFile::problem, this, [this](const QString &message) { ShowUserMessage(message, mtError); });
    connect(m_toFile, &SpeakToFile::ended, this, [this] {
        ProgressGauge->hide();
        if (State != stShutdown)
            StatusPanel1->setText(QStringLiteral(" "));
    });
    connect(m_toFile, &SpeakToFile::exitMayGoOn, this, &TForm1::ExitLectavoxClick, Qt::QueuedConnection);
}

void TForm1::fileRunProgress(FileRunJob::Stage stage, int percent)
{
    // Each step shows itself in the status line and its progress on both gauges.
    const bool wma = m_toFile->Run().Plan().format == audioformats::Wma;
    const bool preparing = stage == FileRunJob::Preparing;
    const TAppState step = wma ? (preparing ? stWMAPrep : stWMA) : (preparing ? stMP3Prep : stMP3);
    if (State != step) {
        SetState(step);
        ShowStatus();
        ProgressGauge->setRange(0, 100);
        FloatingToolbar->Gauge->setRange(0, 100);
    }
    ProgressGauge->setValue(percent);
    FloatingToolbar->Gauge->setValue(percent);
}

void TForm1::PauseBtnClick()
{
    UtilsClass::LogMessage("Entered PauseBtnClick");
    if (!m_tts->IsActive() && State != stSimPause)
        return;
    UtilsClass::LogMessage("Processing Pause");
    const bool resume = actions.pause->property("resume").toBool();

    if (resume) {
        setPauseCaption(false);
        StatusPanel1->clear();
        m_news->Lead(tr("Resumed"));
        if (PausedArticle)
            m_list->MarkEntry(m_list->FindEntry(PausedArticle));
        if (SkipAllowed && m_prefs->Switches.PauseBetweenArticles && OutputMode == 2)
            setDoneHandler(&TForm1::EndOfArticlePause);
        if (State == stPause && RestartOnResume) {
            RestartOnResume = false;
            RestartAtPosition(PausedArticle, QString());
        } else if (State == stPause) {
            UtilsClass::LogMessage("Resume");
            m_tts->Resume();
            SetState(stPlay);
        } else if (State == stSimPause && PausedArticle) {
            leaveNavigation();
            PausedArticle->Editor()->SetSelStart(PausedPosition);
            if (PausedPosition >= PausedArticle->TextLength())
                PlayNext();
            else
                ReadfromCursor1Click();
        }
        return;
    }
    PausedArticle = SpokenArticle();
    // Engines that cannot pause are stopped and read on later from the caret.
    bool simulated = NavigationMode;
    if (!simulated && PausedArticle && OutputMode == 2 && PausedArticle->ExternalFileName.isEmpty()) {
        const TVoiceEntry *v = m_tts->Voices->FindVoiceExact(PausedArticle->VoiceName);
        const TEngineEntry *engine = v ? v->Engine : nullptr;
        simulated = engine && (engine->Vendor == QLatin1String("Lernout & Hauspie") || engine->Vendor == QLatin1String("Cepstral") ||
                               (engine->Vendor == QLatin1String("AT&T Labs") && engine->Interface == QLatin1String("Sapi4")));
    }
    if (simulated && PausedArticle) {
        TMemoEntry *paused = PausedArticle;
        leaveNavigation();
        stopKeepingRun();
        PausedArticle = paused;
        m_tts->CurrentArticle = paused;
        SetState(stSimPause); // remembers the caret as the place to go on from
        m_news->Tell(tr("Paused"));
        return;
    }
    UtilsClass::LogMessage("Pause");
    try {
        m_tts->Pause();
        SetState(stPause);
        setPauseCaption(true);
        StatusPanel1->setText(tr("Pause"));
        m_news->Tell(tr("Paused"));
    } catch (const ETTSEngineBusy &e) {
        showEngineBusy(e);
    } catch (const ETTSEngineIdle &e) {
        UtilsClass::LogMessageW(QStringLiteral("Pause: ") + QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        ShowUserMessage(tr("Pause failed: ") + QString::fromUtf8(e.what()), mtError);
    }
}

void TForm1::showEngineBusy(const std::exception &e)
{
    UtilsClass::LogMessageW(QString::fromUtf8(e.what()));
    ShowUserMessage(tr("Lectavox has detected that the Speech Engine is busy and cannot process this request.\n\r"
                       "Please try again shortly."),
                    mtWarning);
}

void TForm1::StopBtnClick()
{
    leaveNavigation();
    const bool running = State != stIdle && State != stShutdown;
    StopPlay(false);
    if (running && State == stIdle && m_news)
        m_news->ReadingEnded(tr("Stopped"));
    // A file of the directory scan that the user stopped stays in the folder.
    if (DirScanRunning)
        DirScanStop();
}

void TForm1::StopPlay(bool forPause)
{
    LoopMode = 0;
    if (!m_tts->IsActive() && State != stSimPause && State != stVoiceInit)
        return;
    const TAppState old = State;
    SetState(stStopping);
    setPauseCaption(false);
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
    } catch (const ETTSEngineBusy &e) {
        showEngineBusy(e);
        return false;
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("Audio Reset Failed: ") + QString::fromUtf8(e.what()));
        if (m_prefs->Switches.AllowInterrupt) {
            UtilsClass::LogMessage("Allow Interrupt is enabled, exception ignored");
            return true;
        }
        ShowUserMessage(tr("Audio Reset Failed: ") + QString::fromUtf8(e.what()), mtError);
        return false;
    }
}

void TForm1::playSound(const char *name)
{
    // "Playing" a sound switch: the user message without text, which beeps when it is not set.
    ShowUserMessage(QString(), mtInformation, m_prefs->Switches.Sounds.value(QLatin1String(name)));
}

void TForm1::setDoneHandler(void (TForm1::*handler)())
{
    if (handler)
        m_tts->OnTextDataDone = [this, handler](TSpeechAPI *) { (this->*handler)(); };
    else
        m_tts->OnTextDataDone = nullptr;
}

void TForm1::leaveNavigation()
{
    NavigationMode = false;
    m_tts->SetKeepEngineActive(false);
    NavigationUnit = 3;
}

void TForm1::speakTitle(TMemoEntry *article)
{
    m_tts->CurrentArticle = article;
    setDoneHandler(&TForm1::TitleSpoken);
    SetState(stTitle);
    if (!m_tts->Play(article->Title, article->VoiceName)) {
        PlayFailed(article);
        return;
    }
    SetState(stTitle);
}

void TForm1::TitleSpoken()
{
    if (TMemoEntry *a = SpokenArticle())
        a->Editor()->SetSelStart(0);
    if (SkipAllowed)
        setDoneHandler(m_prefs->Switches.PauseBetweenArticles && OutputMode == 2 ? &TForm1::EndOfArticlePause
                                                                                  : &TForm1::PlayNext);
    else
        setDoneHandler(&TForm1::PlaySelectedFinished);
    SpeakTitleNext = false;
    SetState(stSimPause); // Resume reads the article
}

void TForm1::SkipBtnClick() { SkipForward(); }

void TForm1::SkipBackMItmClick() { SkipBack(); }

void TForm1::SkipForward()
{
    UtilsClass::LogMessage("Skip");
    skipArticle(1);
}

void TForm1::SkipBack() { skipArticle(2); }

void TForm1::skipArticle(uint8_t direction)
{
    const bool forward = direction == 1;
    try {
        TMemoEntry *shown = m_list->CurrentEntry;
        const int position = shown ? m_list->FindEntry(shown) : 0;
        const bool atEdge = forward ? position >= m_list->Count() : position <= 1;
        if (atEdge && !(forward && LoopMode == 2)) {
            if (State != stPlay || !forward)
                playSound("SoundSkipAheadFailed");
            return;
        }
        if (State == stIdle) {
            forward ? m_list->ScrollDown() : m_list->ScrollUp();
            TMemoEntry *next = m_list->CurrentEntry;
            DisplayArticleHandler(next);
            if (next && m_prefs->Switches.SpeakArticleTitlesOnSkip && !next->Title.trimmed().isEmpty())
                speakTitle(next);
            return;
        }
        PausedArticle = nullptr;
        PausedPosition = 0;
        SkipDirection = direction;
        TMemoEntry *spoken = SpokenArticle();
        TMemoEntry *next = spoken ? NextMemoEntry(spoken) : nullptr;
        if (next) {
            SpeakTitleNext = m_prefs->Switches.SpeakArticleTitlesOnSkip;
            setDoneHandler(&TForm1::PlayNext);
            if (State == stPause || State == stSimPause) {
                stopKeepingRun();
                SkipDirection = direction;
                PlayNext();
                enable(CommandGroup::Skip, true);
            } else {
                m_tts->Skip(); // the chain goes on when the engine has stopped
            }
            setPauseCaption(false);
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
        ShowUserMessage(tr("Skip Failed: ") + QString::fromUtf8(e.what()), mtError);
    }
}

// ---- speaking to files -------------------------------------------------------------------

void TForm1::PlayFileBtnClick()
{
    UtilsClass::LogMessage("Entered PlayFileBtnClick");
    if (!m_toFile->ConfirmOutputDirectory())
        return;
    const QString folder = m_prefs->ResultFolder();
    if (!QFileInfo(folder).isDir()) {
        AppRestore();
        ShowUserMessage(tr("Output Directory %1 does not exist.").arg(folder), mtError);
        return;
    }
    if (m_tts->IsActive())
        return;
    OutputMode = uint8_t(m_prefs->FileDestination());
    CheckPauseSupport(nullptr);
    PlayAll(false);
}

void TForm1::ReadToFileButtonClick()
{
    if (m_toFile->ConfirmOutputDirectory()) {
        CheckPauseSupport(m_list->CurrentEntry);
        PlayToFile(m_list->CurrentEntry);
    }
}

void TForm1::PlayToFile(TMemoEntry *article)
{
    if (State != stIdle)
        StopBtnClick();
    const QString folder = m_prefs->ResultFolder();
    if (!QFileInfo(folder).isDir()) {
        ShowUserMessage(tr("Output Directory %1 does not exist.").arg(folder), mtError);
        return;
    }
    OutputMode = 0;
    PlaySelected(article, 0, -1, -1);
}

void TForm1::CheckPauseSupport(TMemoEntry *article)
{
    if (!m_prefs->ShowATTPauseBugWarning())
        return;
    const bool automaticPauses = UtilsClass::MyStrToFloat(m_prefs->PauseBetweenSentences()) > 0 ||
                                 UtilsClass::MyStrToFloat(m_prefs->PauseBetweenParagraphs()) > 0;
    auto qualifies = [&](TMemoEntry *a) -> TVoiceEntry * {
        TVoiceEntry *v = a ? m_tts->Voices->FindVoiceExact(a->VoiceName) : nullptr;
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
        PauseSupportDialog(article->Title, voice->Name, voice->Engine->Interface, this).Ask();
    if (answer.boxClicked) {
        m_prefs->SetShowATTPauseBugWarning(!answer.disable);
        m_prefs->Save();
    }
}

void TForm1::prepareFileRun(const QString &voiceName, qint64 characters, const FileRunFormat &what)
{
    if (State != stPlay)
        SetState(stVoiceInit);
    m_toFile->Prepare(voiceName, characters, what);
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
            ShowUserMessage(tr("A title is required to output speech to a file\r\rIn Single Article mode, you can "
                               "use the Generate\rDefault Article Titles option to generate titles\rautomatically"),
                            mtError);
            return false;
        }
        m_toFile->MakeTarget(m_prefs->ResultFolder(), article->Title, m_prefs->OUT_FileFormat());
        if (interactive && m_prefs->PromptOnOverwriteAudioFile() && QFile::exists(m_toFile->Target()) && mode != 1) {
            const int answer = m_toFile->OverwritePrompt(false);
            if (answer != mrYes) {
                m_tts->CurrentArticle = nullptr;
                return false;
            }
        }
        const qint64 characters = article->ExternalFileName.isEmpty() ? article->Text().size()
                                                                      : QFileInfo(article->ExternalFileName).size();
        prepareFileRun(article->VoiceName, characters, m_toFile->ChosenFormat());
        return true;
    } catch (const std::exception &e) {
        const QString workFile = m_toFile->Run().WorkFile();
        PlayFailed(article); // also removes the work file
        if (!interactive)
            throw;
        if (const auto *ole = dynamic_cast<const EOleSysError *>(&e)) {
            if (uint32_t(ole->ErrorCode()) == 0x80030002u) // the file cannot be found or opened
                ShowUserMessage(QString::fromUtf8(e.what()) + QStringLiteral("\n\r\n\r") +
                                    tr("Check if the file '%1' is already open by another application.").arg(workFile),
                                mtError);
            else
                m_tts->ShowSpeechError(e, QStringLiteral("TForm1.PrePlay"));
        } else if (!dynamic_cast<const ETTSCancelException *>(&e)) {
            ShowUserMessage(QString::fromUtf8(e.what()), mtError);
        }
        return false;
    }
}

// ---- live voice controls -----------------------------------------------------------------

void TForm1::ChangeVoiceSetting(bool speed, bool increase)
{
    TMemoEntry *a = SpokenArticle() ? SpokenArticle() : m_list->CurrentEntry;
    TVoiceEntry *v = a ? m_tts->Voices->FindVoiceExact(a->VoiceName) : nullptr;
    if (!v || !v->SpeechAPI)
        return;
    // Held-down shortcut keys must not pile up changes: the window takes no input meanwhile
    // (and gets its focus back afterwards).
    const QPointer<QWidget> focus = QApplication::focusWidget();
    setEnabled(false);
    const QString sound =
        m_prefs->Switches.Sounds.value(increase ? QStringLiteral("SoundIncreaseSpeed") : QStringLiteral("SoundDecreaseSpeed"));
    try {
        if (speed)
            increase ? v->SpeechAPI->IncreaseSpeed(v) : v->SpeechAPI->DecreaseSpeed(v);
        else
            increase ? v->SpeechAPI->IncreasePitch(v) : v->SpeechAPI->DecreasePitch(v);
        m_tts->SaveVoiceSettings(true);
        DisplayArticleHandler(m_list->CurrentEntry); // the labels show the new value
        if (State == stIdle || OutputMode == 2) {
            if (State == stPlay) {
                RestartAtPosition(SpokenArticle(), sound);
            } else if (State == stPause) {
                // Heard from where the reading stopped when it goes on.
                stopKeepingRun();
                SetState(stSimPause);
            } else if (State == stSimPause || State == stIdle) {
                ShowUserMessage(QString(), mtInformation, sound);
            }
        }
        // Heard by screen readers through the status line: "Speed 4 of 10".
        if (const QSlider *bar = speed ? m_voiceBars->Speed() : m_voiceBars->Pitch(); bar->isVisible())
            StatusPanel0->Announce(bar->accessibleDescription());
    } catch (const ESpeechAPIException &e) {
        // At the end of the voice's range.
        if (m_prefs->Switches.VOVNavigationsEnabled)
            ShowUserMessage(QString::fromUtf8(e.what()), mtError,
                            m_prefs->Switches.Sounds.value(QStringLiteral("SoundInvalidVoiceIncrement")));
    } catch (const std::exception &e) {
        ShowUserMessage(QString::fromUtf8(e.what()), mtError);
    }
    setEnabled(true);
    if (focus)
        focus->setFocus();
}

void TForm1::stopKeepingRun()
{
    // Stops the speech; the run (skip buttons, loop mode, what follows the article) goes on afterwards.
    const bool skip = SkipAllowed;
    const uint8_t loop = LoopMode;
    const auto done = m_tts->OnTextDataDone;
    StopPlay(true);
    SkipAllowed = skip;
    LoopMode = loop;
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
        PlayMemoEntry(tr("Reading Selected Article"), article, -1, LastPosition, m_tts->PlayMode);
}

// ---- skipping inside the spoken article --------------------------------------------------

namespace {
bool blankLine(const TMyPlusMemoU *m, int line) { return m->Line(line).trimmed().isEmpty(); }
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

void TForm1::SkipSpeakingForward(int tag)
{
    TMemoEntry *a = SpokenArticle();
    if (State == stPageBreak || !a)
        return;
    leaveNavigation();
    m_spokenWord.PlaceCaret();
    TMyPlusMemoU *m = a->Editor();
    const int caretLine = m->CaretLine();
    const int lines = m->LineCount();
    QString page;
    bool pastLine = false;
    int target;
    if (tag == 0 && !m_prefs->Switches.ArticlePageBreakString2.isEmpty()) {
        target = pageBreakLine(a, false, page, pastLine);
        if (target < 0) {
            playSound("SoundSkipAheadFailed");
            return;
        }
    } else if (tag > 0) {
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
        playSound("SoundSkipAheadFailed");
        return;
    }
    restartAtLine(a, target, pastLine, page, false);
}

void TForm1::SkipSpeakingBack(int tag)
{
    TMemoEntry *a = SpokenArticle();
    if (State == stPageBreak || !a)
        return;
    leaveNavigation();
    m_spokenWord.PlaceCaret();
    TMyPlusMemoU *m = a->Editor();
    const int caretLine = m->CaretLine();
    QString page;
    bool pastLine = false;
    int target;
    if (tag == 0 && !m_prefs->Switches.ArticlePageBreakString2.isEmpty()) {
        target = pageBreakLine(a, true, page, pastLine);
    } else if (tag > 0) {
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
        ShowUserMessage(tr("Top of article reached"), mtInformation,
                        m_prefs->Switches.Sounds.value(QStringLiteral("SoundSkipAheadFailed")));
        return;
    }
    const int lines = m->LineCount();
    while (target < lines - 1 && blankLine(m, target))
        ++target;
    restartAtLine(a, target, pastLine, page, true);
}

int TForm1::pageBreakLine(TMemoEntry *a, bool backward, QString &page, bool &pastLine)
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

void TForm1::restartAtLine(TMemoEntry *a, int line, bool pastLine, const QString &page, bool backward)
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
            SetState(stPageBreak);
            m_tts->OnTextDataDone = [this, runDone = m_tts->OnTextDataDone](TSpeechAPI *) {
                TForm1 *self = this;
                self->m_tts->OnTextDataDone = runDone; // this handler is gone from here on
                self->SetState(stSimPause);
            };
            if (!m_tts->Play(page, a->VoiceName)) {
                PlayFailed(a);
                return;
            }
            SetState(stPageBreak);
            return;
        }
        if (PrePlay(a, m_tts->PlayMode, true))
            PlayMemoEntry(tr("Reading Selected Article"), a, -1, m->SelStart(), m_tts->PlayMode);
    } catch (const std::exception &e) {
        ShowUserMessage(QString::fromUtf8(e.what()), mtError);
    }
}

// ---- letter, word and line navigation ----------------------------------------------------

void TForm1::NavigateArticle(bool forward, int unit)
{
    UtilsClass::LogMessage("Entered Navigate Article");
    if (NavigationBusy) {
        QApplication::beep();
        return;
    }
    NavigationMode = true;
    m_tts->SetKeepEngineActive(unit != TMemoEntry::LineUnit);
    TMemoEntry *a = nullptr;
    if (State != stIdle) {
        a = SpokenArticle();
        const bool skip = SkipAllowed;
        NavigationBusy = true; // the stop processes events: a second request meanwhile only beeps
        StopPlay(false);
        NavigationBusy = false;
        SkipAllowed = skip;
        if (m_tts->IsActive()) {
            leaveNavigation(); // the engine refused to stop and has said so
            return;
        }
    }
    if (!a) {
        a = m_list->CurrentEntry;
        m_tts->PlayMode = 2;
        OutputMode = 2;
    }
    // After a stop the single-article end applies; a run's chain is not followed while navigating.
    setDoneHandler(&TForm1::PlaySelectedFinished);
    setPauseCaption(false);
    if (!a)
        return;
    m_tts->CurrentArticle = a;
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
        SetState(stSimPause);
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
        SetState(stSimPause);
        return;
    }
    NavigationUnit = uint8_t(unit);
    if (unit != TMemoEntry::LineUnit) {
        int end = found.first;
        while (end < text.size() && !text[end].isSpace() && text[end] != QChar())
            ++end;
        m->Select(found.first, unit == 0 ? 1 : end - found.first);
    }
    if (PlayMemoEntry(tr("Reading Selected Article"), a, found.second, found.first, m_tts->PlayMode) &&
        unit == TMemoEntry::LineUnit) {
        enable(CommandGroup::Stop, true);
        enable(CommandGroup::Pause, true);
    }
}

// ---- texts that are not articles ---------------------------------------------------------

bool TForm1::PlayText(const QString &text, const QString &voiceName, bool withWordEvents, int mode)
{
    ReadingOffset = 0;
    PieceOffset = 0;
    if (withWordEvents)
        m_tts->SetWordPositionExHandler(
            [this](TSpeechAPI *, int position, int total, int len) { OnWordPositionEx(position, total, len); });
    else
        m_tts->SetWordPositionExHandler(nullptr);
    m_tts->CurrentArticle = nullptr;
    setDoneHandler(&TForm1::PlayTextFinished);
    const QString voice = voiceName.isEmpty() ? ChooseNewArticleVoice() : voiceName;
    if (State != stPlay)
        SetState(stPlay);
    enable(CommandGroup::Skip, false);
    m_tts->PlayMode = quint8(mode);
    OutputMode = uint8_t(mode);
    bool ok = false;
    try {
        ok = mode == 2 ? m_tts->Play(text, voice) : m_tts->PlayToFile(voice, text);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("PlayText Exception: ") + QString::fromUtf8(e.what()));
    }
    if (!ok) {
        SetState(stIdle);
        ResetStatus();
    }
    return ok;
}

void TForm1::PlayTextFinished()
{
    UtilsClass::LogMessage("Entered PlayTextFinished");
    PostPlay(false, [this](int) {
        m_tts->SetWordPositionExHandler(
            [this](TSpeechAPI *, int position, int total, int len) { OnWordPositionEx(position, total, len); });
        SetState(stIdle);
        ResetStatus();
    });
}

void TForm1::prepareExternalText(const QString &document, std::function<void()> then)
{
    if (m_opening->Busy()) {
        QApplication::beep();
        return;
    }
    articlefiles::OpenFilesJob::Params params;
    params.paths = {document};
    params.maxArticleSize = 1; // always kept as a file: it is spoken from there
    articlefiles::OpenFilesJob *job = m_opening->Begin(params, true);
    auto failed = std::make_shared<QString>();
    connect(job, &articlefiles::OpenFilesJob::opened, this, [failed](const articlefiles::OpenedFile &f) { *failed = f.error; });
    connect(job, &articlefiles::OpenFilesJob::finished, this, [this, failed, document, then](bool cancelled) {
        if (!failed->isEmpty())
            ShowUserMessage(tr("File Open Exception: ") + *failed, mtError);
        else if (!cancelled && !articlefiles::KeptConversion(document).isEmpty())
            then();
    });
    job->Start();
}
