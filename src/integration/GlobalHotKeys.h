#pragma once
// The program's global hotkeys: the rows of the settings grabbed on the X server, why a row is
// not, and the request for the selection of the program in front that a hotkey makes.

#include "gui/ClipboardWatcher.h"
#include "integration/HotKeyText.h"

#include <QObject>
#include <QStringList>

class QTimer;
class TPreferences;
class X11HotKeys;

class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    GlobalHotKeys(TPreferences &prefs, ClipboardWatcher &clipboard, QObject *parent = nullptr);
    // False without an X server (a Wayland session): rows are kept but grab nothing.
    bool Available() const;
    // Grabs the rows of the settings ("HotKey…String"); a text that names no key is logged and
    // skipped, a combination another program holds is logged.
    void RegisterFromSettings();
    // Stores the rows chosen in the setup and grabs them; for each one another program holds,
    // "Name (keys): why".
    QStringList Store(const hotkeys::HotKey (&rows)[hotkeys::RowCount]);
    // A row's hotkey as it is now (hotkeys::Row), and why it is not grabbed (empty when it is, or
    // when the row has none).
    hotkeys::HotKey Of(int row) const { return m_rows[row]; }
    QString Error(int row) const { return m_errors[row]; }
    const hotkeys::HotKey (&Rows() const)[hotkeys::RowCount] { return m_rows; }

    // A request for the selection of the program in front waits for its text.
    bool Busy() const;
    // Asks for the selection of the program in front for `kind`: read at once, or, with the
    // switch "HotKeySendsCopyKeys", copied by that program on Ctrl+C sent once the hotkey's
    // keys are let go; a copy that does not come within two ticks of a second is given up.
    void TakeSelection(ClipboardWatcher::Pending kind);
    // The text asked for arrived: the wait for it ends.
    void SelectionArrived();

Q_SIGNALS:
    // The hotkey of a row (hotkeys::Row) was pressed.
    void pressed(int row);
    // The program in front copied nothing when asked.
    void nothingCopied();

private:
    QString grab(int row, const hotkeys::HotKey &h);
    void tick();
    TPreferences &m_prefs;
    ClipboardWatcher &m_clipboard;
    X11HotKeys *m_keys;
    QTimer *m_copyWait;
    int m_ticks = 0;
    hotkeys::HotKey m_rows[hotkeys::RowCount];
    QString m_errors[hotkeys::RowCount];
};
