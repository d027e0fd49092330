// The main window's side of the clipboard: its articles (ClipboardArticles) told of the reading,
// what a hotkey's selection becomes, reading what was imported, and the proofreader.

#include "app/ReaderUnit.h"
#include "app/Reading.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ClipboardArticles.h"
#include "gui/ClipboardWatcher.h"
#include "integration/GlobalHotKeys.h"
#include "gui/ProofreaderWindow.h"
#include "gui/StatusLine.h"
#include "gui/Tray.h"
#include "speech/LectavoxTTSUnit.h"
#include "settings/PreferenceUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

using namespace QuillonTools;

namespace {

class WindowClipboardHost : public ClipboardHost {
public:
    explicit WindowClipboardHost(TForm1 &window) : w(window) {}
    bool Ready() const override { return w.Initialized && w.State != stShutdown; }
    Reading ReadingState() const override
    {
        switch (w.State) {
        case stIdle:
            return Reading::Idle;
        case stVoiceInit:
        case stStopping:
            return Reading::Starting;
        case stPlay:
        case stPause:
        case stSimPause:
            return Reading::Reading;
        default:
            return Reading::Busy;
        }
    }
    void StopReading() override { w.Speaking()->StopBtnClick(); }
    void AddArticle(const QString &text) override
    {
        w.AddMemo(text, QString(), false, w.Preferences()->Switches.DefaultFileNameLength, w.ChooseNewArticleVoice());
    }
    void Imported(bool notify) override
    {
        if (notify && w.SystemTray && w.SystemTray->IsShown())
            w.SystemTray->Icon()->showMessage(TForm1::tr("Lectavox Import"), TForm1::tr("Lectavox has imported your article."),
                                              QSystemTrayIcon::Information, w.Preferences()->Switches.BalloonHintTimeout);
        if (w.Preferences()->SI_AutoSpeak())
            w.speakImported();
    }

private:
    TForm1 &w;
};

} // namespace

ClipboardWatcher *TForm1::Clipboard() const { return m_clipboardArticles->Watcher(); }

void TForm1::setupClipboardWatcher()
{
    m_clipboardHost = std::make_unique<WindowClipboardHost>(*this);
    m_clipboardArticles = new ClipboardArticles(*m_prefs, *m_list, *m_clipboardHost, this);
    connect(Clipboard(), &ClipboardWatcher::pendingText, this,
            [this](ClipboardWatcher::Pending kind, const QString &text, bool onClipboard) {
                clipboardPendingText(int(kind), text, onClipboard);
            });
    actions.watchClipboard->setChecked(m_prefs->CB_Monitor());
    actions.watchClipboard->setEnabled(true);
    connect(actions.watchClipboard, &QAction::triggered, m_clipboardArticles, &ClipboardArticles::ToggleWatching);
    connect(m_clipboardArticles, &ClipboardArticles::watchingChanged, actions.watchClipboard, &QAction::setChecked);
}

void TForm1::clipboardPendingText(int kind, const QString &text, bool onClipboard)
{
    // What a hotkey asked for: the selection of the program in front, or its copy on the
    // clipboard, which was made for us and is emptied (the text is in hand).
    m_hotkeys->SelectionArrived();
    if (onClipboard)
        Clipboard()->Clear();
    const bool nothing = text.trimmed().isEmpty();
    switch (ClipboardWatcher::Pending(kind)) {
    case ClipboardWatcher::Pending::Import:
        UtilsClass::LogMessage("Processing Import Article Hotkey");
        if (!nothing)
            m_clipboardArticles->Take(0, true, text);
        break;
    case ClipboardWatcher::Pending::Speak:
        UtilsClass::LogMessage("Processing Speak Hotkey");
        if (!nothing && State == stIdle)
            m_reading->PlayText(text, ChooseNewArticleVoice(), true, 2);
        break;
    case ClipboardWatcher::Pending::Proofread:
        UtilsClass::LogMessage("Processing Proofread Hotkey");
        if (!nothing)
            LaunchProofreaderWindow(0, text);
        break;
    case ClipboardWatcher::Pending::None:
        break;
    }
    if (nothing) {
        QApplication::beep();
        StatusPanel0->Announce(tr("No text is selected in the program in front"));
    }
}

// Reads what was just imported, to the speakers or, with the switch, to files as "Speak All
// Articles to File" would. Several articles are read from the first, and only when nothing
// is; the one article of single-article mode is read again from its start (a reading that
// goes on is stopped first).
void TForm1::speakImported()
{
    const int mode = m_prefs->Switches.AutoSpeakToFile ? m_prefs->FileDestination() : 2;
    if (mode != 2 && !QFileInfo(m_prefs->ResultFolder()).isDir()) {
        ShowUserMessage(tr("Output Directory %1 does not exist.").arg(m_prefs->ResultFolder()), mtError);

        return;
    }
    if (m_list->MultiArticle) {
        if (State != stIdle || m_tts->IsActive())
            return;
        m_reading->OutputMode = uint8_t(mode);
        m_reading->CheckPauseSupport(nullptr);
        m_reading->PlayAll(false);
        return;
    }
    TMemoEntry *article = m_list->CurrentEntry;
    if (!article || article->Text().trimmed().isEmpty())
        return;
    m_reading->CheckPauseSupport(article);
    if (State != stIdle)
        m_reading->StopBtnClick();
    m_reading->OutputMode = uint8_t(mode);
    m_reading->PlaySelected(article, mode, -1, -1, tr("Reading from clipboard"));
}

// ---- proofreader -----------------------------------------------------------------------------

void TForm1::LaunchProofreaderWindow(quint64 sourceWindow, const QString &text)
{
    Q_UNUSED(sourceWindow);
    try {
        // A second request replaces the window, keeping the restore of the main window that the
        // first one still owes.
        std::function<void()> owedRestore;
        if (m_proofreader) {
            owedRestore = std::exchange(m_proofreader->OnCloseNotify, nullptr);
            if (SpokenArticle() == m_proofreader->TextEntry()) {
                if (State != stIdle)
                    m_reading->StopBtnClick();
                m_tts->CurrentArticle = nullptr; // the entry goes with its window
            }
            m_reading->Proofreading = false;
            delete m_proofreader;
            m_proofreader = nullptr;
        }
        ProofreaderHost host;
        host.Speak = [this](TMemoEntry *e) {
            if (State != stIdle)
                m_reading->StopBtnClick();
            m_reading->OutputMode = 2;
            m_reading->unlockAll();
            m_tts->CurrentArticle = e;
            m_reading->setDoneHandler(&Reading::PlaySelectedFinished);
            m_reading->Proofreading = true;
            m_reading->PlayMemoEntry(QStringLiteral("????"), e, 0, 0, 2);
        };
        host.Restart = [this](TMemoEntry *e) { m_reading->RestartAtPosition(e, QString()); };
        host.Stop = [this] {
            m_reading->Proofreading = false;
            m_reading->StopBtnClick();
        };
        host.IsSpeaking = [this](TMemoEntry *e) { return State != stIdle && SpokenArticle() == e; };
        m_proofreader = new TProofReaderForm(*m_prefs, *m_tts, host, this);
        if (owedRestore) {
            m_proofreader->OnCloseNotify = owedRestore;
        } else if (isVisible()) {
            AppMinimize(true);
            m_proofreader->OnCloseNotify = [this] { AppRestore(); };
        } else if (FloatingToolbar && FloatingToolbar->isVisible()) {
            FloatingToolbar->hide();
            m_proofreader->OnCloseNotify = [this] { FloatingToolbar->show(); };
        }
        m_proofreader->Start(text);
    } catch (const std::exception &e) {
        UtilsClass::LogMessageW(QStringLiteral("LaunchProofreaderWindow Exception: ") + QString::fromUtf8(e.what()));
    }
}
