// The window's commands as made from their table, without the window.

#include "gui/Actions.h"

#include <QAction>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <type_traits>

// Every member is made by a row of the table (a member without a row would be left unset), once,
// with an object name of its own (tests, settings and mapping files find commands by it) and a
// caption; a settings' name finds its command, an unknown one nothing.
TEST(ActionsTest, EveryCommandIsMadeOnceWithANameOfItsOwn)
{
    static_assert(std::is_standard_layout_v<Actions>);
    QWidget window;
    const Actions actions(&window);
    const QList<QAction *> all = actions.All();
    EXPECT_EQ(all.size() * sizeof(QAction *), sizeof(Actions)) << "a member without its row, or a row twice";
    QSet<QAction *> made;
    QSet<QString> names;
    for (QAction *a : all) {
        ASSERT_NE(a, nullptr);
        made.insert(a);
        names.insert(a->objectName());
        EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString();
        EXPECT_EQ(a->parent(), &window);
    }
    EXPECT_EQ(made.size(), all.size());
    EXPECT_EQ(names.size(), all.size());
    EXPECT_EQ(actions.ByName(QStringLiteral("SpeakAll1")), actions.speakAll);
    EXPECT_EQ(actions.ByName(QStringLiteral("NoSuchItem")), nullptr);
}
