// The main window's side of the menu shortcuts the user assigns: the mapping file applied at
// start, "Shortcut Setup", and the menu's shortcuts winning over the article editors' keys.

#include "app/ReaderUnit.h"

#include "articles/MemoEntryUnit.h"
#include "gui/ShortcutDialog.h"
#include "integration/KeyMapping.h"
#include "settings/PreferenceUnit.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QMenuBar>

QString TForm1::shortcutMappingFile() const
{
    const TResellerSwitches &sw = m_prefs->Switches;
    return keymapping::MappingFile(UtilsClass::GetDataFolder(), sw.ShortcutMappingDirectory, sw.KBMappingFile);
}

void TForm1::setupShortcuts()
{
    QAction *setup = actions.shortcutSetup;
    setup->setEnabled(true);
    connect(setup, &QAction::triggered, this, &TForm1::btnShortCutsClick);
    menushortcuts::PreferMenuShortcuts(menuBar(), [this](const QObject *o) {
        const auto *editor = qobject_cast<const TMyPlusMemoU *>(o);
        return editor && editor->window() == this;
    });
}

void TForm1::ApplyShortcutMapping()
{
    const QString file = shortcutMappingFile();
    UtilsClass::LogMessageW(QStringLiteral("Key Mapping File: ") + file);
    menushortcuts::ApplyToMenu(menuBar(), file);
}

void TForm1::btnShortCutsClick()
{
    TShortCutKeyMapping mapping(menuBar(), shortcutMappingFile(), this);
    // Items this installation does not show.
    const TResellerSwitches &sw = m_prefs->Switches;
    if (sw.AppendFromFile.isEmpty())
        mapping.ExcludeItem(actions.appendCurrentArticle);
    if (!sw.EnableReadFromFloppy)
        mapping.ExcludeItem(actions.openFloppyFile);
    const Actions &a = actions;
    const QList<QAction *> navigation =
        sw.VOVNavigationsEnabled ? QList<QAction *>{a.skipForwardBy, a.skipBackBy}
                                 : QList<QAction *>{a.nextLetter, a.previousLetter, a.nextWord, a.previousWord,
                                                    a.nextLine, a.previousLine, a.skipForward, a.skipBack};
    for (QAction *command : navigation)
        mapping.ExcludeItem(command);
    mapping.EditMenuShortcuts();
}
