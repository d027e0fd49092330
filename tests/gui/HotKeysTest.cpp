// Global hotkeys on the real X server: another client (xdotool, through XTest) presses the
// keys. They run on a display of their own, as key grabs are server-wide.

#include "TestSupport.h"

#include "platform/desktop/X11HotKeys.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr unsigned kF11 = 0xffc8, kLetterI = 'I';

// Presses keys the way a user at the keyboard does, for whichever program is in front.
void press(const char *keys)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)});
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace

// A grabbed combination reaches us, also with CapsLock on; another program cannot take it
// meanwhile and can once it is released; another combination of the same key does nothing.
TEST(X11HotKeys, GrabbedCombinationsArriveAndAreOurs)
{
    X11HotKeys keys;
    ASSERT_TRUE(keys.Available());
    QSignalSpy spy(&keys, &X11HotKeys::pressed);
    ASSERT_EQ(keys.Grab(7, kLetterI, 2 | 4), QString()); // Ctrl+Alt+I
    ASSERT_EQ(keys.Grab(8, kF11, 2 | 1), QString());     // Ctrl+Shift+F11
    press("ctrl+alt+i");
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 1; }, 5000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 7);
    press("ctrl+shift+F11");
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() == 1; }, 5000));
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 8);

    press("Caps_Lock");
    press("ctrl+alt+i");
    const bool withCapsLock = QTest::qWaitFor([&] { return spy.size() == 1; }, 5000);
    press("Caps_Lock");
    ASSERT_TRUE(withCapsLock);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 7);

    press("ctrl+i"); // not ours: no Alt
    QTest::qWait(300);
    EXPECT_TRUE(spy.isEmpty());

    // Another program (here a second connection) is refused the combination while we hold it.
    X11HotKeys other;
    EXPECT_EQ(other.Grab(1, kLetterI, 2 | 4), QStringLiteral("The key combination is already used by another program"));
    keys.Release(7);
    EXPECT_EQ(other.Grab(1, kLetterI, 2 | 4), QString());
    other.ReleaseAll();
    press("ctrl+alt+i");
    QTest::qWait(300);
    EXPECT_TRUE(spy.isEmpty()) << "a released combination is no longer ours";
}
