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
    QAction *setup = action(QStringLiteral("ShortcutSetup1"));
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
        mapping.ExcludeItem(action(QStringLiteral("mnuAppendCurrentArticle")));
    if (!sw.EnableReadFromFloppy)
        mapping.ExcludeItem(action(QStringLiteral("mnuOpenFloppyFile")));
    const QStringList navigation = sw.VOVNavigationsEnabled
        ? QStringList{QStringLiteral("SkipLineMItm"), QStringLiteral("SkipPrevLineMItm")}
        : QStringList{QStringLiteral("NextLetter1"), QStringLiteral("PrevLetter1"), QStringLiteral("NextWord1"),
                      QStringLiteral("PrevWord1"), QStringLiteral("NextLine1"), QStringLiteral("PrevLine1"),
                      QStringLiteral("VOVSkipLineMItm"), QStringLiteral("VOVSkipPrevLineMItm")};
    for (const QString &name : navigation)
        mapping.ExcludeItem(action(name));
    mapping.EditMenuShortcuts();
}
