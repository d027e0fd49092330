// Shortcut Setup on the real window: assigning, refusing duplicates, the mapping file applied at
// start (and a damaged one ignored), and menu shortcuts winning over the editor's keys.

#include "SpeakingFixture.h"
#include "app/Reading.h"

#include "articles/MemoEntryUnit.h"
#include "gui/ShortcutDialog.h"
#include "util/UtilsClass.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class ShortcutsTest : public SpeakingFixture {
protected:
    QString mappingFile() const { return UtilsClass::GetDataFolder() + QStringLiteral("KeyMapping.chl"); }
    static QKeySequence keys(const QAction *command) { return command->shortcut(); }
    // In the open list: selects the row of `name` and opens its edit window, where `act` runs.
    void editRow(QDialog *list, const char *name, std::function<void(QDialog *)> act)
    {
        auto *tree = list->findChild<QTreeWidget *>(QStringLiteral("ShortcutList"));
        const auto rows = tree->findItems(QLatin1String(name), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name;
        tree->setCurrentItem(rows[0]);
        whenShown("KeyMappingEditForm", std::move(act));
        list->findChild<QPushButton *>(QStringLiteral("EditButton"))->click();
    }
    static void ok(QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("OkButton"))->click(); }
};

} // namespace

// A key pressed in the edit window becomes the row's shortcut; OK writes the file and the menu
// has it, also after a restart. A shortcut another command has, or a menu's Alt+letter, is
// refused with its message and the edit window stays; Ok without a key press changes nothing.
TEST_F(ShortcutsTest, AssignedShortcutsPersistAndDuplicatesAreRefused)
{
    ASSERT_EQ(keys(form->actions.newArticle), QKeySequence(Qt::CTRL | Qt::Key_N));
    bool refusedStayedOpen = false;
    whenShown("ShortCutKeyMapping", [&](QDialog *list) {
        editRow(list, "Set Article Title from Selected Text", [&](QDialog *edit) {
            auto *field = edit->findChild<QLineEdit *>(QStringLiteral("MappingEdit"));
            QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
            EXPECT_EQ(field->text(), QStringLiteral("Ctrl+N"));
            ok(edit);
            QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
            ok(edit);
            refusedStayedOpen = edit->isVisible();
            QTest::keyClick(field, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
            ok(edit);
        });
        editRow(list, "New Article", [&](QDialog *edit) { ok(edit); });
        ok(list);
    });
    form->btnShortCutsClick();
    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("ShortCut Ctrl+N is already assigned to Menu Selection New Article"),
                                  QStringLiteral("ShortCut Alt+F is already assigned to Menu Selection File")}));
    EXPECT_EQ(keys(form->actions.setTitleFromSelection), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    EXPECT_EQ(keys(form->actions.newArticle), QKeySequence(Qt::CTRL | Qt::Key_N));
    const QByteArray file = testsupport::readFile(mappingFile());
    EXPECT_TRUE(file.contains("<key =Set Article Title from Selected Text>")) << file.toStdString();
    restart();
    EXPECT_EQ(keys(form->actions.setTitleFromSelection), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    EXPECT_EQ(keys(form->actions.open), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(keys(form->actions.redo), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
}

// A mapping file decides every item's shortcut: the items it names get theirs, the others lose
// theirs; an entry whose key is not a number leaves its item alone; a file without the mapping
// group, or damaged beyond reading, leaves the defaults.
TEST_F(ShortcutsTest, TheMappingFileAtStart)
{
    testsupport::writeFile(mappingFile(), "<key =ShortCut>\n  <Revision>1.0</Revision>\n"
                                          "  <key =New Article>\n    <Ctrl>true</Ctrl>\n    <Alt>true</Alt>\n    <KCode>78</KCode>\n  </key >\n"
                                          "  <key =Stop>\n    <KCode>none</KCode>\n  </key >\n</key >\n");
    restart();
    EXPECT_EQ(keys(form->actions.newArticle), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    EXPECT_EQ(keys(form->actions.open), QKeySequence());
    EXPECT_EQ(keys(form->actions.undo), QKeySequence());
    EXPECT_EQ(keys(form->actions.stop), QKeySequence(Qt::CTRL | Qt::Key_F10)) << "a damaged entry";
    for (const QByteArray &damaged : {QByteArray("\x00\xff\x13 <key =ShortCut", 17), QByteArray("<key =Other>\n</key >\n")}) {
        testsupport::writeFile(mappingFile(), damaged);
        restart();
        EXPECT_EQ(keys(form->actions.open), QKeySequence(Qt::CTRL | Qt::Key_O));
        EXPECT_EQ(keys(form->actions.newArticle), QKeySequence(Qt::CTRL | Qt::Key_N));
    }
}

// A key the editor uses itself (Ctrl+Right moves by a word) runs the menu's command once the
// mapping gives it to one.
TEST_F(ShortcutsTest, MenuShortcutsWinOverTheEditorsKeys)
{
    testsupport::writeFile(mappingFile(), "<key =ShortCut>\n  <Revision>1.0</Revision>\n"
                                          "  <key =Speak Current Article Aloud>\n    <Ctrl>true</Ctrl>\n    <KCode>39</KCode>\n  </key >\n</key >\n");
    restart();
    TMemoEntry *e = article(QStringLiteral("Read me when Control and Right are pressed."));
    ASSERT_TRUE(testsupport::activate(form.get()));
    e->Editor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->Editor()->hasFocus(); }, 5000));
    QTest::keyClick(e->Editor(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(waitFor(stPlay));
    form->Speaking()->StopBtnClick();
    EXPECT_TRUE(waitFor(stIdle));
}
