// The main window's side of the reading: the program's state and the commands each state
// allows, what screen readers are told of it, the status line, and the file run's progress
// (the reading itself is Reading's).

#include "app/ReaderUnit.h"

#include "app/Reading.h"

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
#include <QComboBox>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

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
    facts.speakers = m_reading->OutputMode == 2;
    facts.spokenShown = spoken && spoken == m_list->CurrentEntry;
    facts.editorText = spoken && spoken->ExternalFileName.isEmpty();
    facts.navigationMode = m_reading->NavigationMode;
    facts.navigationUnit = m_reading->NavigationUnit;
    facts.skipAllowed = m_reading->SkipAllowed || m_prefs->Switches.ArticleSkipAlwaysEnabled;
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
        m_reading->HeardWord.Clear();
        m_tts->StreamBufferHandler = nullptr; // only a run of an external-file article keeps pieces
        if (TMemoEntry *e = m_list->CurrentEntry; e && e->ExternalFileName.isEmpty())
            e->SetReadOnly(false);
        m_deleteButton->setEnabled(true);
        if (!m_reading->NavigationMode)
            m_reading->SkipAllowed = false;
        setPauseCaption(false);
        ResetStatus();
        break;
    case stSimPause:
        m_reading->PausedArticle = spoken;
        m_reading->HeardWord.PlaceCaret();
        m_reading->PausedPosition = spoken ? spoken->Editor()->SelStart() : 0;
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
    if (s == stIdle && m_reading->OutputMode == 2 && (before == stPlay || before == stTitle || before == stPageBreak))
        m_news->ReadingEnded(tr("Finished reading"));
    else
        m_news->SetVoiceSpeaking(m_reading->OutputMode == 2 && voice);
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
            if (m_reading->Proofreading && SpokenArticle()) {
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
