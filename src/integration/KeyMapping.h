#pragma once
// The menu shortcuts the user assigns, as the mapping file "KeyMapping.chl" keeps them: the
// group "ShortCut" of a key-tree file, one sub-group per menu item (named after it) holding
// "Ctrl", "Alt", "Shift" ("true" when part of the shortcut) and "KCode", the key's Windows
// virtual-key code in decimal. Also the table between those codes and Qt's keys, and the
// text of a shortcut as the menus show it ("Ctrl+N"). No widgets.

#include <QHash>
#include <QList>
#include <QString>

class GrabBaseClass;

namespace keymapping {

// A shortcut by virtual-key code; code 0 is none.
struct Shortcut {
    int code = 0;
    bool ctrl = false, alt = false, shift = false;
    bool operator==(const Shortcut &o) const { return code == o.code && ctrl == o.ctrl && alt == o.alt && shift == o.shift; }
};

// Qt's key (Qt::Key, with Qt::KeypadModifier for the number pad) of a virtual-key code, and
// back; 0 for codes and keys the table does not know. Shifted symbols of the digit and
// punctuation keys ("!", ":") give their key's code.
int QtKeyOf(int code);
int CodeOfQtKey(int qtKey, bool keypad);
// The key's name as the menus show it: "N", "F5", "Del", "PgUp", "Num 1" …; empty when unknown.
QString KeyName(int code);
// "Shift+", "Ctrl+", "Alt+" as they apply, then the key's name; empty for none.
QString MappingText(const Shortcut &s);

// The mapping file's place: "KeyMapping.chl" in `dataFolder`, or in the folder of the switch
// "ShortcutMappingDirectory" when it names one that exists (also once "Public " is taken out
// of it), or `chosen` (the switch "KBMappingFile") when that is not blank.
QString MappingFile(const QString &dataFolder, const QString &switchFolder, const QString &chosen);

// The shortcuts of a loaded mapping file by item name, or false when the file has no
// "ShortCut" group (no mapping: the menus keep theirs). Entries whose "KCode" is not a key
// the table knows are left out and named in `bad`.
bool Read(GrabBaseClass &store, QHash<QString, Shortcut> *out, QStringList *bad = nullptr);

// A row of the shortcut dialog: a menu item's name and its shortcut.
struct Row {
    QString name;
    Shortcut shortcut;
};
// Replaces the "ShortCut" group of `store` with "Revision" "1.0" and the rows that have a
// shortcut. Entries of items not among `rows` (items the dialog did not show) are kept.
void Write(GrabBaseClass &store, const QList<Row> &rows);

} // namespace keymapping
