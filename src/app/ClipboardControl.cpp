// The main window's side of the clipboard watcher: what a copied text becomes (a new article,
// an appended one, a prompt, nothing) by the settings, the article mode and the state.

#include "app/ReaderUnit.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ClipboardPrompt.h"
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

void TForm1::setupClipboardWatcher()
{
    m_clipboard = new ClipboardWatcher(this);
    m_clipboard->SetIgnoreDuplicates(m_prefs->IgnoreClipboardDuplicates() && m_prefs->Switches.IgnoreClipboardDuplicates);
    m_clipboard->SetWatching(m_prefs->CB_Monitor());
    connect(m_clipboard, &ClipboardWatcher::textCopied, this, &TForm1::ClipboardTextCopied);
    connect(m_clipboard, &ClipboardWatcher::pendingText, this,
            [this](ClipboardWatcher::Pending kind, const QString &text, bool onClipboard) {
                clipboardPendingText(int(kind), text, onClipboard);
            });
    actions.watchClipboard->setChecked(m_prefs->CB_Monitor());
    actions.watchClipboard->setEnabled(true);
    connect(actions.watchClipboard, &QAction::triggered, this, &TForm1::MonitorCBClick);
    m_clipPrompt = new TCB_PromptForm(*m_prefs, this);
    connect(m_clipPrompt, &TCB_PromptForm::chosen, this, [this](TCB_PromptForm::Action a) {
        const QString text = std::exchange(m_promptText, QString());
        CopyClipboardMemo(int(a), 0, text);
    });
    connect(m_clipPrompt, &TCB_PromptForm::watchingChanged, this, [this](bool on) {
        if (on != m_prefs->CB_Monitor())
            MonitorCBClick();
    });
}

void TForm1::MonitorCBClick()
{
    if (!Initialized)
        return;
    const bool on = !m_prefs->CB_Monitor();
    m_prefs->SetCB_Monitor(on);
    m_prefs->Save();
    actions.watchClipboard->setChecked(on);
    m_clipboard->SetWatching(on);
    UtilsClass::LogMessage(on ? "Watching the clipboard" : "No longer watching the clipboard");
}

void TForm1::clipboardPendingText(int kind, const QString &text, bool onClipboard)
{
    // What a hotkey asked for: the selection of the program in front, or its copy on the
    // clipboard, which was made for us and is emptied (the text is in hand).
    m_hotkeys->SelectionArrived();
    if (onClipboard)
        m_clipboard->Clear();
    const bool nothing = text.trimmed().isEmpty();
    switch (ClipboardWatcher::Pending(kind)) {
    case ClipboardWatcher::Pending::Import:
        UtilsClass::LogMessage("Processing Import Article Hotkey");
        if (!nothing)
            CopyClipboardMemo(0, 1, text);
        break;
    case ClipboardWatcher::Pending::Speak:
        UtilsClass::LogMessage("Processing Speak Hotkey");
        if (!nothing && State == stIdle)
            PlayText(text, ChooseNewArticleVoice(), true, 2);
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

void TForm1::ClipboardTextCopied(const QString &text)
{
    if (!Initialized || State == stShutdown)
        return;
    if (m_clipPrompt->isVisible()) {
        QApplication::beep();
        return;
    }
    const bool single = !m_list->MultiArticle && m_list->Count() > 0;
    if (single && State != stIdle) {
        const bool allow = m_prefs->Switches.AllowInterrupt;
        if (allow && (State == stVoiceInit || State == stStopping))
            return;
        if (allow && (State == stPause || State == stSimPause || State == stPlay)) {
            StopBtnClick();
        } else {
            if (m_prefs->SI_ShowBusyDialog()) {
                bool dontShow = false;
                MessageRequest r;
                r.caption = tr("Lectavox Busy ...");
                r.text =
                    tr("In Single-Article mode, Lectavox cannot copy from \nthe clipboard while text is being read.");
                r.type = mtInformation;
                r.buttons = btn(mbOK);
                r.checkBox = tr("Do not show this dialog again");
                r.checkBoxValue = &dontShow;
                MessageDialog(r);
                if (dontShow) {
                    m_prefs->SetSI_ShowBusyDialog(false);
                    m_prefs->Save();
                }
            } else {
                QApplication::beep();
            }
            return;
        }
    }
    // Texts of the threshold's length or shorter (UTF-16 units) are routine copies.
    if (text.size() <= m_prefs->CB_ThreshHold())
        return;
    m_clipboard->NoteTaken();
    UtilsClass::LogMessage("Cleared and pasted from clipboard");
    if (m_prefs->CB_Prompt()) {
        m_promptText = text;
        const TMemoEntry *current = m_list->CurrentEntry;
        const bool canAppend = current && (m_list->MultiArticle || !current->Text().trimmed().isEmpty());
        m_clipPrompt->Prompt(canAppend, m_list->MultiArticle);
        return;
    }
    int a = m_prefs->CB_DfltPromptAction();
    if (a == 3)
        a = m_prefs->CB_LastPromptAction();
    CopyClipboardMemo(a == 2 ? 0 : a, 0, text);
}

void TForm1::CopyClipboardMemo(int action, int notify, const QString &text)
{
    UtilsClass::LogMessageW(QStringLiteral("In CopyClipboardMemo, Action= ") + QString::number(action));
    TMemoEntry *current = m_list->CurrentEntry;
    if (action == 1 && current) {
        // Appended as a paragraph of its own.
        const QString old = current->Text();
        if (!old.isEmpty() && !QStringView(u"\r\n").contains(old.back()) && old.back() != QChar(0))
            current->AppendText(QStringLiteral("\n"));
        current->AppendText(text);
    } else if (action == 0 || action == 1) {
        AddMemo(text, QString(), false, m_prefs->Switches.DefaultFileNameLength, ChooseNewArticleVoice());
    } else {
        return;
    }
    if (notify == 1 && SystemTray && SystemTray->IsShown())
        SystemTray->Icon()->showMessage(tr("Lectavox Import"), tr("Lectavox has imported your article."),
                              QSystemTrayIcon::Information, m_prefs->Switches.BalloonHintTimeout);
    if (m_prefs->SI_AutoSpeak())
        speakImported();
    if (m_prefs->CB_ClearOnCopy())
        m_clipboard->Clear();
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
        OutputMode = uint8_t(mode);
        CheckPauseSupport(nullptr);
        PlayAll(false);
        return;
    }
    TMemoEntry *article = m_list->CurrentEntry;
    if (!article || article->Text().trimmed().isEmpty())
        return;
    CheckPauseSupport(article);
    if (State != stIdle)
        StopBtnClick();
    OutputMode = uint8_t(mode);
    PlaySelected(article, mode, -1, -1, tr("Reading from clipboard"));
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
                    StopBtnClick();
                m_tts->CurrentArticle = nullptr; // the entry goes with its window
            }
            Proofreading = false;
            delete m_proofreader;
            m_proofreader = nullptr;
        }
        ProofreaderHost host;
        host.Speak = [this](TMemoEntry *e) {
            if (State != stIdle)
                StopBtnClick();
            OutputMode = 2;
            unlockAll();
            m_tts->CurrentArticle = e;
            setDoneHandler(&TForm1::PlaySelectedFinished);
            Proofreading = true;
            PlayMemoEntry(QStringLiteral("????"), e, 0, 0, 2);
        };
        host.Restart = [this](TMemoEntry *e) { RestartAtPosition(e, QString()); };
        host.Stop = [this] {
            Proofreading = false;
            StopBtnClick();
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
