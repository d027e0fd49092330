// The tray icon and its menu on their own, over a set of the window's commands.

#include "gui/Actions.h"
#include "gui/Tray.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

// Only a click or a double click on the icon asks for the window (the context click opens the
// menu, a middle click does nothing); the tray's About runs the window's About; the tip says
// what is read, else the program's name.
TEST(TrayTest, TheIconAndItsMenuRunTheWindowsCommands)
{
    QWidget window;
    Actions actions(&window);
    Tray tray(actions, QIcon(), &window);
    QSignalSpy wanted(&tray, &Tray::iconActivated);
    const std::pair<QSystemTrayIcon::ActivationReason, bool> reasons[] = {
        {QSystemTrayIcon::Trigger, true},
        {QSystemTrayIcon::DoubleClick, true},
        {QSystemTrayIcon::Context, false},
        {QSystemTrayIcon::MiddleClick, false}};
    for (const auto &[reason, asks] : reasons) {
        wanted.clear();
        Q_EMIT tray.Icon()->activated(reason);
        EXPECT_EQ(wanted.count(), asks ? 1 : 0) << int(reason);
    }

    QSignalSpy about(actions.about, &QAction::triggered);
    actions.trayAbout->trigger();
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(tray.Menu()->defaultAction(), actions.trayRestore);
    for (QAction *shared : {actions.speakAll, actions.pause, actions.stop, actions.exit, actions.watchClipboard})
        EXPECT_TRUE(tray.Menu()->actions().contains(shared)) << shared->objectName().toStdString();

    tray.SetTip(QStringLiteral("Reading: Chapter One"));
    EXPECT_EQ(tray.Icon()->toolTip(), QStringLiteral("Reading: Chapter One"));
    tray.SetTip(QString());
    EXPECT_EQ(tray.Icon()->toolTip(), QStringLiteral("Lectavox"));
}
