// The main window's side of the global hotkeys: what a press does (take the selection of the
// program in front as an article, speak it, proofread it; pause or stop the reading) and the
// "HotKey Setup" dialog.

#include "app/ReaderUnit.h"
#include "app/Reading.h"

#include "articles/MemoListBoxUnit.h"
#include "gui/ClipboardWatcher.h"
#include "gui/HotKeyDialog.h"
#include "gui/StatusLine.h"
#include "integration/GlobalHotKeys.h"
#include "settings/PreferenceUnit.h"
#include "util/QuillonTools.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QApplication>

using namespace hotkeys;
using namespace QuillonTools;

void TForm1::setupHotKeys()
{
    m_hotkeys = new GlobalHotKeys(*m_prefs, *Clipboard(), this);
    connect(m_hotkeys, &GlobalHotKeys::pressed, this, [this](int row) {
        if (!Initialized || State == stShutdown)
            return;
        switch (row) {
        case ImportNew: HotKeyImportHandler(); break;
        case SpeakText: HotKeyReadWindowHandler(); break;
        case PauseResume: HotKeyPauseResumeHandler(); break;
        case StopSpeaking: HotKeyStopSpeakHandler(); break;
        case Proofread: HotKeyProofreadHandler(); break;
        default: break;
        }
    });
    connect(m_hotkeys, &GlobalHotKeys::nothingCopied, this,
            [this] { StatusPanel0->Announce(tr("Nothing was copied from the program in front")); });
    actions.hotKeySetup->setEnabled(true);
    connect(actions.hotKeySetup, &QAction::triggered, this, &TForm1::btnHotKeyClick);
    m_hotkeys->RegisterFromSettings();
}

void TForm1::HotKeyImportHandler()
{
    // In multi-article mode a new article can be made while another is read.
    selectionHotKey("Entered HotKeyImportHandler", ClipboardWatcher::Pending::Import, !m_list->MultiArticle);
}

void TForm1::HotKeyReadWindowHandler()
{
    selectionHotKey("Entered HotKeyReadWindowHandler", ClipboardWatcher::Pending::Speak, true);
}

void TForm1::HotKeyProofreadHandler()
{
    selectionHotKey("Entered HotKeyProofreadHandler", ClipboardWatcher::Pending::Proofread, true);
}

void TForm1::selectionHotKey(const char *logLine, ClipboardWatcher::Pending kind, bool onlyWhenIdle)
{
    UtilsClass::LogMessage(logLine);
    // One request at a time; a press meanwhile, or while reading when that rules it out, beeps.
    if (m_hotkeys->Busy() || (onlyWhenIdle && State != stIdle)) {
        QApplication::beep();
        return;
    }
    m_hotkeys->TakeSelection(kind);
}

void TForm1::HotKeyPauseResumeHandler()
{
    UtilsClass::LogMessage("Entered HotKeyPauseResumeHandler");
    m_reading->PauseBtnClick();
}

void TForm1::HotKeyStopSpeakHandler()
{
    UtilsClass::LogMessage("Entered HotKeyStopSpeakHandler");
    m_reading->StopBtnClick();
}

void TForm1::btnHotKeyClick()
{
    const QString unavailable = m_hotkeys->Available() ? QString() : tr("Global hotkeys need an X11 session");
    THotKeyDef1 dialog(m_hotkeys->Rows(), unavailable, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    HotKey rows[RowCount];
    for (int row = 0; row < RowCount; ++row)
        rows[row] = dialog.Row(row);
    const QStringList refused = m_hotkeys->Store(rows);
    m_prefs->Save();
    if (!refused.isEmpty())
        ShowUserMessage(
            tr("These hotkeys could not be set:\n\n%1\n\nThey are kept, and tried again when Lectavox starts.")
                .arg(refused.join(u'\n')),
            mtWarning);
}
