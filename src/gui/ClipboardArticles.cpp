#include "gui/ClipboardArticles.h"

#include "articles/MemoEntryUnit.h"
#include "articles/MemoListBoxUnit.h"
#include "gui/ClipboardPrompt.h"
#include "gui/ClipboardWatcher.h"
#include "settings/PreferenceUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QApplication>

using namespace QuillonTools;

ClipboardArticles::ClipboardArticles(TPreferences &prefs, TMemoListBox_2 &list, ClipboardHost &host, QWidget *window)
    : QObject(window), m_prefs(prefs), m_list(list), m_host(host), m_watcher(new ClipboardWatcher(this)),
      m_prompt(new TCB_PromptForm(prefs, window))
{
    ApplySettings();
    connect(m_watcher, &ClipboardWatcher::textCopied, this, &ClipboardArticles::TextCopied);
    connect(m_prompt, &TCB_PromptForm::chosen, this, [this](TCB_PromptForm::Action a) {
        const QString text = std::exchange(m_promptText, QString());
        Take(int(a), false, text);
    });
    connect(m_prompt, &TCB_PromptForm::watchingChanged, this, [this](bool on) {
        if (on != m_prefs.CB_Monitor())
            ToggleWatching();
    });
}

void ClipboardArticles::ApplySettings()
{
    m_watcher->SetIgnoreDuplicates(m_prefs.IgnoreClipboardDuplicates() && m_prefs.Switches.IgnoreClipboardDuplicates);
    m_watcher->SetWatching(m_prefs.CB_Monitor());
    Q_EMIT watchingChanged(m_prefs.CB_Monitor());
}

void ClipboardArticles::ToggleWatching()
{
    if (!m_host.Ready())
        return;
    const bool on = !m_prefs.CB_Monitor();
    m_prefs.SetCB_Monitor(on);
    m_prefs.Save();
    m_watcher->SetWatching(on);
    Q_EMIT watchingChanged(on);
    UtilsClass::LogMessage(on ? "Watching the clipboard" : "No longer watching the clipboard");
}

// In single-article mode the one article cannot change while it is read: a copy stops the
// reading when the switch "AllowInterrupt" allows it (true: the copy may be taken), else it is
// refused (a message, or a beep) or, while the voice starts or stops, dropped.
bool ClipboardArticles::mayTakeDuringReading()
{
    const ClipboardHost::Reading reading = m_host.ReadingState();
    const bool allow = m_prefs.Switches.AllowInterrupt;
    if (allow && reading == ClipboardHost::Reading::Starting)
        return false;
    if (allow && reading == ClipboardHost::Reading::Reading) {
        m_host.StopReading();
        return true;
    }
    if (!m_prefs.SI_ShowBusyDialog()) {
        QApplication::beep();
        return false;
    }
    bool dontShow = false;
    MessageRequest r;
    r.caption = tr("Lectavox Busy ...");
    r.text = tr("In Single-Article mode, Lectavox cannot copy from \nthe clipboard while text is being read.");
    r.type = mtInformation;
    r.buttons = btn(mbOK);
    r.checkBox = tr("Do not show this dialog again");
    r.checkBoxValue = &dontShow;
    MessageDialog(r);
    if (dontShow) {
        m_prefs.SetSI_ShowBusyDialog(false);
        m_prefs.Save();
    }
    return false;
}

void ClipboardArticles::TextCopied(const QString &text)
{
    if (!m_host.Ready())
        return;
    if (m_prompt->isVisible()) {
        QApplication::beep();
        return;
    }
    const bool single = !m_list.MultiArticle && m_list.Count() > 0;
    if (single && m_host.ReadingState() != ClipboardHost::Reading::Idle && !mayTakeDuringReading())
        return;
    // Texts of the threshold's length or shorter (UTF-16 units) are routine copies.
    if (text.size() <= m_prefs.CB_ThreshHold())
        return;
    m_watcher->NoteTaken();
    UtilsClass::LogMessage("Cleared and pasted from clipboard");
    if (m_prefs.CB_Prompt()) {
        m_promptText = text;
        const TMemoEntry *current = m_list.CurrentEntry;
        const bool canAppend = current && (m_list.MultiArticle || !current->Text().trimmed().isEmpty());
        m_prompt->Prompt(canAppend, m_list.MultiArticle);
        return;
    }
    int a = m_prefs.CB_DfltPromptAction();
    if (a == 3)
        a = m_prefs.CB_LastPromptAction();
    Take(a == 2 ? 0 : a, false, text);
}

void ClipboardArticles::Take(int action, bool notify, const QString &text)
{
    UtilsClass::LogMessageW(QStringLiteral("In CopyClipboardMemo, Action= ") + QString::number(action));
    TMemoEntry *current = m_list.CurrentEntry;
    if (action == 1 && current) {
        // Appended as a paragraph of its own.
        const QString old = current->Text();
        if (!old.isEmpty() && !QStringView(u"\r\n").contains(old.back()) && old.back() != QChar(0))
            current->AppendText(QStringLiteral("\n"));
        current->AppendText(text);
    } else if (action == 0 || action == 1) {
        m_host.AddArticle(text);
    } else {
        return;
    }
    m_host.Imported(notify);
    if (m_prefs.CB_ClearOnCopy())
        m_watcher->Clear();
}
