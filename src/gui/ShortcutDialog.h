#pragma once
// "Shortcut Setup": the main menu's commands with their shortcuts, which the user assigns,
// changes or clears; kept in the mapping file and applied to the menu at start and after each
// change. Also the rule that the menu's shortcuts win over the article editors' own keys.

#include "integration/KeyMapping.h"

#include <QDialog>
#include <QKeySequence>
#include <QSet>

#include <functional>

class GrabBaseClass;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace menushortcuts {
// A menu item's name as the user reads it: its hint (status tip) when not blank, else its
// caption without the "&" marks.
QString ItemName(const QAction *a);
// The item's name in mapping files: the untranslated name given by SetMappingName, so that a
// mapping keeps working in every language; ItemName for items without one.
QString MappingName(const QAction *a);
void SetMappingName(QAction *a, const QString &name);

QKeySequence ToSequence(const keymapping::Shortcut &s);
// Applies the mapping file to the leaf items of `menu`: the items it names get its shortcut,
// the others lose theirs. A missing file, or one without the mapping group, leaves the menu
// as it is; false then, with the reason logged.
bool ApplyToMenu(QMenuBar *menu, const QString &mappingFile);
// The same with the file's tree already loaded (`mappingFile` only names it in the log).
bool ApplyToMenu(QMenuBar *menu, GrabBaseClass &store, const QString &mappingFile);
// From now on, a key that is the shortcut of an enabled, visible item of `menu` runs that item
// when pressed in a widget `inEditor` accepts, instead of the widget's own use of the key.
void PreferMenuShortcuts(QMenuBar *menu, std::function<bool(const QObject *)> inEditor);
} // namespace menushortcuts

// The edit window of one row: shows the current shortcut and takes the next key combination.
class TKeyMappingEditForm : public QDialog {
    Q_OBJECT
public:
    // `conflict` names the command a shortcut text already belongs to (empty when none).
    TKeyMappingEditForm(const QString &name, const QString &mappingText, int keyCode,
                        std::function<QString(const QString &)> conflict, QWidget *parent = nullptr);
    keymapping::Shortcut Result() const { return m_shortcut; }
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QLineEdit *m_field = nullptr;
    keymapping::Shortcut m_shortcut;
    std::function<QString(const QString &)> m_conflict;
};

class TShortCutKeyMapping : public QDialog {
    Q_OBJECT
public:
    TShortCutKeyMapping(QMenuBar *menu, const QString &mappingFile, QWidget *parent = nullptr);
    // Items (and what is below them) kept out of the dialog.
    void ExcludeItem(QAction *item) { m_excluded.insert(item); }
    // Fills the list from the menu and shows the dialog (modal); OK saves the mapping and
    // applies it to the menu.
    int EditMenuShortcuts();
    // Writes the rows to the mapping file and applies them to the menu; false (and a message)
    // when the file cannot be written.
    bool SaveMapping();
    QTreeWidget *List() const { return m_list; }
    void EditRow();
    void ClearRow();

private:
    void addItems(QMenu *menu);
    void rowChanged();
    QString conflictOf(const QString &text, const QTreeWidgetItem *row) const;

    QMenuBar *m_menu;
    QString m_file;
    QSet<const QAction *> m_excluded;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_edit = nullptr;
    QAction *m_popupEdit = nullptr, *m_popupClear = nullptr;
};
