// The main window's side of the global hotkeys: registering them from the settings, what a
// press does (take the selection of the program in front as an article, speak it, proofread
// it; pause or stop the reading) and the "HotKey Setup" dialog.

#include "app/ReaderUnit.h"

#include "articles/MemoListBoxUnit.h"
#include "gui/ClipboardWatcher.h"
#include "gui/HotKeyDialog.h"
#include "gui/StatusLine.h"
#include "integration/HotKeyText.h"
#include "platform/desktop/X11HotKeys.h"
#include "platform/os/Exception.h"
#include "settings/PreferenceUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

using namespace hotkeys;
using namespace QuillonTools;

namespace {

struct RowSetting {
    const char *item;                 // the name the log gives the row's hotkey
    QString (TPreferences::*get)() const;
    void (TPreferences::*set)(const QString &);
};
const RowSetting kRowSettings[RowCount] = {
    {"ImportHKItem", &TPreferences::HotKeyImportString, &TPreferences::SetHotKeyImportString},
    {"ReadWindowHKItem", &TPreferences::HotKeyReadWindowString, &TPreferences::SetHotKeyReadWindowString},
    {"PauseResumeHKItem", &TPreferences::HotKeyPauseResumeString, &TPreferences::SetHotKeyPauseResumeString},
    {"StopSpeakHKItem", &TPreferences::HotKeyStopSpeakString, &TPreferences::SetHotKeyStopSpeakString},
    {"ProofreadHKItem", &TPreferences::HotKeyProofreadString, &TPreferences::SetHotKeyProofreadString}};

// "Ctrl+Alt+I" for messages.
QString describe(const HotKey &h)
{
    QString text;
    if (h.modifiers & Control)
        text += QStringLiteral("Ctrl+");
    if (h.modifiers & Alt)
        text += QStringLiteral("Alt+");
    if (h.modifiers & Shift)
        text += QStringLiteral("Shift+");
    return text + KeyName(h.key);
}

const char *const kRowNames[RowCount] = {
    QT_TRANSLATE_NOOP("TForm1", "Import New"), QT_TRANSLATE_NOOP("TForm1", "Speak Text"),
    QT_TRANSLATE_NOOP("TForm1", "Pause / Resume"), QT_TRANSLATE_NOOP("TForm1", "Stop Speaking"),
    QT_TRANSLATE_NOOP("TForm1", "Proofread")};

} // namespace

void TForm1::setupHotKeys()
{
    m_hotkeys = new X11HotKeys(this);
    connect(m_hotkeys, &X11HotKeys::pressed, this, [this](int id) {
        if (!Initialized || State == stShutdown)
            return;
        switch (id - 1) {
        case ImportNew: HotKeyImportHandler(); break;
        case SpeakText: HotKeyReadWindowHandler(); break;
        case PauseResume: HotKeyPauseResumeHandler(); break;
        case StopSpeaking: HotKeyStopSpeakHandler(); break;
        case Proofread: HotKeyProofreadHandler(); break;
        default: break;
        }
    });
    connect(m_hotkeys, &X11HotKeys::copySent, this, [this](const QString &error) {
        if (!error.isEmpty()) {
            UtilsClass::LogMessageW(QStringLiteral("Hotkey: the copy keystroke was not sent: ") + error);
            m_clipboard->SetPending(ClipboardWatcher::Pending::None);
            QApplication::beep();
            return;
        }
        m_hotKeyTimerTag = 0;
        tmrHotKey->start();
    });
    tmrHotKey = new QTimer(this);
    tmrHotKey->setInterval(1000);
    tmrHotKey->setSingleShot(true);
    connect(tmrHotKey, &QTimer::timeout, this, &TForm1::tmrHotKeyTimer);
    QAction *setup = actions.hotKeySetup;
    setup->setEnabled(true);
    connect(setup, &QAction::triggered, this, &TForm1::btnHotKeyClick);
}

QString TForm1::applyHotKey(int row, const HotKey &h)
{
    m_hotkeyRows[row] = h;
    m_hotkeyErrors[row].clear();
    m_hotkeys->Release(row + 1);
    if (!h.key)
        return QString();
    m_hotkeyErrors[row] = m_hotkeys->Grab(row + 1, X11Keysym(h.key), h.modifiers);
    if (!m_hotkeyErrors[row].isEmpty())
        UtilsClass::LogMessageW(QStringLiteral("Hotkey %1 (%2) is not registered: %3")
                                    .arg(describe(h), QLatin1String(kRowNames[row]), m_hotkeyErrors[row]));
    return m_hotkeyErrors[row];
}

void TForm1::RegisterHotKeys()
{
    for (int row = 0; row < RowCount; ++row) {
        m_hotkeyRows[row] = HotKey{};
        const QString text = (m_prefs.get()->*kRowSettings[row].get)();
        if (text.contains(QStringLiteral("None")))
            continue;
        UtilsClass::LogMessageW(QLatin1String(kRowSettings[row].item) + QStringLiteral(": ") + text);
        // A stored text that does not name a key is left out; the others still work.
        try {
            applyHotKey(row, FromText(text));
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QLatin1String(kRowSettings[row].item) + QStringLiteral(" skipped: ") + ExceptionText(e));
        }
    }
}

bool TForm1::hotKeyBusy() const
{
    return m_clipboard->PendingKind() != ClipboardWatcher::Pending::None;
}

void TForm1::HotKeyImportHandler()
{
    // In multi-article mode a new article can be made while another is read.
    selectionHotKey("Entered HotKeyImportHandler", int(ClipboardWatcher::Pending::Import), !m_list->MultiArticle);
}

void TForm1::HotKeyReadWindowHandler()
{
    selectionHotKey("Entered HotKeyReadWindowHandler", int(ClipboardWatcher::Pending::Speak), true);
}

void TForm1::HotKeyProofreadHandler()
{
    selectionHotKey("Entered HotKeyProofreadHandler", int(ClipboardWatcher::Pending::Proofread), true);
}

void TForm1::selectionHotKey(const char *logLine, int kind, bool onlyWhenIdle)
{
    UtilsClass::LogMessage(logLine);
    // One request at a time; a press meanwhile, or while reading when that rules it out, beeps.
    if (hotKeyBusy() || (onlyWhenIdle && State != stIdle)) {
        QApplication::beep();
        return;
    }
    takeSelection(kind);
}

void TForm1::HotKeyPauseResumeHandler()
{
    UtilsClass::LogMessage("Entered HotKeyPauseResumeHandler");
    PauseBtnClick();
}

void TForm1::HotKeyStopSpeakHandler()
{
    UtilsClass::LogMessage("Entered HotKeyStopSpeakHandler");
    StopBtnClick();
}

void TForm1::takeSelection(int kind)
{
    const auto pending = ClipboardWatcher::Pending(kind);
    // The text selected in the program in front is the PRIMARY selection. Programs that do not
    // offer it are asked to copy (Ctrl+C) when the switch says so, once the hotkey's keys are
    // let go, and the copy is taken from the clipboard.
    if (m_prefs->Switches.HotKeySendsCopyKeys && m_hotkeys->Available()) {
        m_clipboard->SetPending(pending);
        m_hotkeys->SendCopyWhenReleased();
        return;
    }
    m_clipboard->ReadSelection(pending);
}

void TForm1::tmrHotKeyTimer()
{
    if (m_hotKeyTimerTag == 0) {
        // The watcher hears of every change of the clipboard, so nothing was missed: a program
        // slow to copy is given one more second.
        if (hotKeyBusy()) {
            m_hotKeyTimerTag = 1;
            tmrHotKey->start();
        }
        return;
    }
    UtilsClass::LogMessage("tmrHotKey - second ctrl-c failed, disabling timer");
    m_clipboard->SetPending(ClipboardWatcher::Pending::None);
    StatusPanel0->Announce(tr("Nothing was copied from the program in front"));
}

void TForm1::btnHotKeyClick()
{
    const QString unavailable = m_hotkeys->Available() ? QString() : tr("Global hotkeys need an X11 session");
    THotKeyDef1 dialog(m_hotkeyRows, unavailable, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList refused;
    for (int row = 0; row < RowCount; ++row) {
        const HotKey h = dialog.Row(row);
        (m_prefs.get()->*kRowSettings[row].set)(HotKeyToText(h));
        if (!m_hotkeys->Available()) {
            m_hotkeyRows[row] = h;
            continue;
        }
        const QString error = applyHotKey(row, h);
        if (!error.isEmpty())
            refused << QStringLiteral("%1 (%2): %3").arg(tr(kRowNames[row]), describe(h), error);
    }
    m_prefs->Save();
    if (!refused.isEmpty())
        ShowUserMessage(
            tr("These hotkeys could not be set:\n\n%1\n\nThey are kept, and tried again when Lectavox starts.")
                .arg(refused.join(u'\n')),

            mtWarning);
}
