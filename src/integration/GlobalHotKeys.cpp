#include "integration/GlobalHotKeys.h"

#include "platform/desktop/X11HotKeys.h"
#include "platform/os/Exception.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QApplication>
#include <QTimer>

using namespace hotkeys;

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

const char *const kRowNames[RowCount] = {
    QT_TRANSLATE_NOOP("TForm1", "Import New"), QT_TRANSLATE_NOOP("TForm1", "Speak Text"),
    QT_TRANSLATE_NOOP("TForm1", "Pause / Resume"), QT_TRANSLATE_NOOP("TForm1", "Stop Speaking"),
    QT_TRANSLATE_NOOP("TForm1", "Proofread")};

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

} // namespace

GlobalHotKeys::GlobalHotKeys(TPreferences &prefs, ClipboardWatcher &clipboard, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_clipboard(clipboard), m_keys(new X11HotKeys(this)), m_copyWait(new QTimer(this))
{
    connect(m_keys, &X11HotKeys::pressed, this, [this](int id) {
        if (id >= 1 && id <= RowCount)
            Q_EMIT pressed(id - 1);
    });
    connect(m_keys, &X11HotKeys::copySent, this, [this](const QString &error) {
        if (!error.isEmpty()) {
            UtilsClass::LogMessageW(QStringLiteral("Hotkey: the copy keystroke was not sent: ") + error);
            m_clipboard.SetPending(ClipboardWatcher::Pending::None);
            QApplication::beep();
            return;
        }
        m_ticks = 0;
        m_copyWait->start();
    });
    m_copyWait->setInterval(1000);
    m_copyWait->setSingleShot(true);
    connect(m_copyWait, &QTimer::timeout, this, &GlobalHotKeys::tick);
}

bool GlobalHotKeys::Available() const
{
    return m_keys->Available();
}

QString GlobalHotKeys::grab(int row, const HotKey &h)
{
    m_rows[row] = h;
    m_errors[row].clear();
    m_keys->Release(row + 1);
    if (!h.key)
        return QString();
    m_errors[row] = m_keys->Grab(row + 1, X11Keysym(h.key), h.modifiers);
    if (!m_errors[row].isEmpty())
        UtilsClass::LogMessageW(QStringLiteral("Hotkey %1 (%2) is not registered: %3")
                                    .arg(describe(h), QLatin1String(kRowNames[row]), m_errors[row]));
    return m_errors[row];
}

void GlobalHotKeys::RegisterFromSettings()
{
    for (int row = 0; row < RowCount; ++row) {
        m_rows[row] = HotKey{};
        const QString text = (m_prefs.*kRowSettings[row].get)();
        if (text.contains(QStringLiteral("None")))
            continue;
        UtilsClass::LogMessageW(QLatin1String(kRowSettings[row].item) + QStringLiteral(": ") + text);
        // A stored text that does not name a key is left out; the others still work.
        try {
            grab(row, FromText(text));
        } catch (const std::exception &e) {
            UtilsClass::LogMessageW(QLatin1String(kRowSettings[row].item) + QStringLiteral(" skipped: ") + ExceptionText(e));
        }
    }
}

QStringList GlobalHotKeys::Store(const HotKey (&rows)[RowCount])
{
    QStringList refused;
    for (int row = 0; row < RowCount; ++row) {
        const HotKey h = rows[row];
        (m_prefs.*kRowSettings[row].set)(HotKeyToText(h));
        if (!m_keys->Available()) {
            m_rows[row] = h;
            continue;
        }
        const QString error = grab(row, h);
        if (!error.isEmpty())
            refused << QStringLiteral("%1 (%2): %3").arg(QCoreApplication::translate("TForm1", kRowNames[row]), describe(h), error);
    }
    return refused;
}

bool GlobalHotKeys::Busy() const
{
    return m_clipboard.PendingKind() != ClipboardWatcher::Pending::None;
}

void GlobalHotKeys::TakeSelection(ClipboardWatcher::Pending kind)
{
    // The text selected in the program in front is the PRIMARY selection. Programs that do not
    // offer it are asked to copy (Ctrl+C) when the switch says so, once the hotkey's keys are
    // let go, and the copy is taken from the clipboard.
    if (m_prefs.Switches.HotKeySendsCopyKeys && m_keys->Available()) {
        m_clipboard.SetPending(kind);
        m_keys->SendCopyWhenReleased();
        return;
    }
    m_clipboard.ReadSelection(kind);
}

void GlobalHotKeys::SelectionArrived()
{
    m_copyWait->stop();
}

void GlobalHotKeys::tick()
{
    if (m_ticks == 0) {
        // The watcher hears of every change of the clipboard, so nothing was missed: a program
        // slow to copy is given one more second.
        if (Busy()) {
            m_ticks = 1;
            m_copyWait->start();
        }
        return;
    }
    UtilsClass::LogMessage("tmrHotKey - second ctrl-c failed, disabling timer");
    m_clipboard.SetPending(ClipboardWatcher::Pending::None);
    Q_EMIT nothingCopied();
}
