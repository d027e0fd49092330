#pragma once
// The global hotkeys as the settings store them and the HotKey Setup dialog edits them: the
// key-name table, the setting text "Ctrl,Alt,Shift,Key" ("1,0,1,F5" is Ctrl+Shift+F5), the
// dialog's key lists and its checks. No widgets and no X server.

#include <QString>
#include <QStringList>

namespace hotkeys {

enum Modifier { Shift = 1, Control = 2, Alt = 4 };

// A hotkey: an index into the key table (0 "None": no hotkey) and Modifier bits.
struct HotKey {
    int key = 0;
    int modifiers = 0;
    bool operator==(const HotKey &o) const { return key == o.key && modifiers == o.modifiers; }
};

// The key table: 103 names, "None", "Cancel", "Back" … "Apps".
int KeyCount();
QString KeyName(int index);
// The Windows virtual-key code of the table entry (kept for the settings' meaning).
int VirtualKeyCode(int index);
// The X keysym of the same key (letters as their capitals); 0 for "None".
unsigned X11Keysym(int index);

// The setting text of a hotkey; "0,0,0,None" for none.
QString HotKeyToText(const HotKey &h);
// The key of a setting text (its fourth field): "None" gives 0; otherwise the first entry up
// to "F15" whose name is equal (case-sensitive). Raises for any other text.
int TextToVirtKey(const QString &text);
// The whole hotkey of a setting text; a text holding "None" anywhere is no hotkey (key 0).
// Raises as TextToVirtKey.
HotKey FromText(const QString &text);

// The dialog's key list: "None", "0"…"9", "A"…"Z", "F1"…"F12" (49 entries).
QStringList KeyListNames();
int ListPositionToKey(int position);
int KeyToListPosition(int key); // 0 for a key the list does not offer

// The dialog's rows, in the order the settings and the checks know them.
enum Row { ImportNew, SpeakText, PauseResume, StopSpeaking, Proofread, RowCount };
// The dialog's checks in their order: the message of the first failure, empty when all pass.
QString CheckRows(const HotKey (&rows)[RowCount]);

} // namespace hotkeys
