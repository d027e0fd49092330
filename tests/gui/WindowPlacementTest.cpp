#include "TestSupport.h"

#include "settings/QuillonRegistryUnit.h"
#include "settings/ui/WindowPlacement.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowPlacementGui, AWindowStoredOffScreenComesBackOnScreen)
{
    QFile::remove(reg::CurrentUser().FilePath());
    reg::CurrentUser().Reload();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QuillonRegistry::SaveWindowPlacement(QStringLiteral("TestForm"),
                                         {50, screen.width() + 1000, 400, 300, false});
    QWidget w;
    w.setObjectName(QStringLiteral("TestForm"));
    WindowPlacement::RestoreWindowPlacement(&w);
    EXPECT_EQ(w.size(), QSize(400, 300));
    EXPECT_EQ(w.pos(), QPoint(screen.width() - 400, 50));

    w.move(10, 20);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    WindowPlacement::SaveWindowPlacement(&w);
    const TWindowPlacement stored = QuillonRegistry::ReadWindowPlacement(QStringLiteral("TestForm"));
    EXPECT_FALSE(stored.Maximized);
    EXPECT_EQ(stored.Width, 400);
    QWidget other;
    other.setObjectName(QStringLiteral("TestForm"));
    other.resize(200, 100);
    WindowPlacement::RestoreWindowPosition(&other);
    EXPECT_EQ(other.size(), QSize(200, 100));
    EXPECT_EQ(other.pos(), QPoint(stored.Left, stored.Top));
}

TEST(WindowPlacementGui, AHugeStoredSizeIsCutToTheScreen)
{
    QFile::remove(reg::CurrentUser().FilePath());
    reg::CurrentUser().Reload();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QuillonRegistry::SaveWindowPlacement(QStringLiteral("HugeForm"), {0, 0, 100000, 100000, false});
    QWidget w;
    w.setObjectName(QStringLiteral("HugeForm"));
    EXPECT_TRUE(WindowPlacement::RestoreWindowPlacement(&w));
    EXPECT_LE(w.width(), screen.width());
    EXPECT_LE(w.height(), screen.height());
    EXPECT_GE(w.x(), 0);
    EXPECT_GE(w.y(), 0);
}
