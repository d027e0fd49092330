#pragma once
// Alt keys for menus: every item of a menu gets a letter of its own, so that a
// keyboard user reaches any command with the menu's key and one letter.

#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace gui {

// The letter underlined in `text` ("Save &As" -> 'a'), or a null character.
QChar MnemonicOf(const QString &text);

// Gives each shown item of the menu bar, and of every menu below it, a letter that
// is unique in its menu (call again when items are shown or hidden). Letters already chosen are kept unless an earlier item
// of the same menu has them. An action may reserve other letters it will show
// later (a caption that changes) in the property "otherMnemonics".
void AssignMnemonics(QMenuBar *bar);
void AssignMnemonics(QMenu *menu);

} // namespace gui
