// Global hotkeys on the real X server: another client (xdotool, through XTest) presses the
// keys, for the key grabs and for the program's rows of hotkeys. They run on a display of their own, as key grabs are server-wide.

#include "TestSupport.h"

#include "gui/ClipboardWatcher.h"
#include "integration/GlobalHotKeys.h"
#include "platform/desktop/X11HotKeys.h"
#include "settings/PreferenceUnit.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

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

// A new keyboard mapping that moves the key of a hotkey: the combination is grabbed again at
// its new key and still arrives.
TEST(X11HotKeys, AKeyMovedByANewKeyboardMappingIsGrabbedAgain)
{
    X11HotKeys keys;
    QSignalSpy spy(&keys, &X11HotKeys::pressed);
    ASSERT_EQ(keys.Grab(3, kLetterI, 2 | 4), QString());

    // Another client moves the letter i to a key that had nothing on it.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    ASSERT_NE(map, nullptr);
    const int per = map->keysyms_per_keycode;
    const std::vector<xcb_keysym_t> before(xcb_get_keyboard_mapping_keysyms(map), xcb_get_keyboard_mapping_keysyms(map) + count * per);
    std::free(map);
    int from = -1, to = -1;
    for (int k = 0; k < count; ++k) {
        if (before[k * per] == 'i')
            from = k;
        else if (to < 0 && std::all_of(before.begin() + k * per, before.begin() + (k + 1) * per, [](xcb_keysym_t s) { return s == 0; }))
            to = k;
    }
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    auto setKey = [&](int k, const xcb_keysym_t *syms) {
        xcb_change_keyboard_mapping(c, 1, xcb_keycode_t(setup->min_keycode + k), uint8_t(per), syms);
        xcb_flush(c);
    };
    const std::vector<xcb_keysym_t> none(per, 0);
    setKey(to, &before[from * per]);
    setKey(from, none.data());
    QTest::qWait(300); // the mapping's news reaches the grabbing connection
    press("ctrl+alt+i");
    const bool arrived = QTest::qWaitFor([&] { return spy.size() == 1; }, 5000);
    setKey(from, &before[from * per]);
    setKey(to, none.data());
    xcb_disconnect(c);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 3);
}

// The program's hotkeys from its settings, without the window: each stored row is grabbed and
// its press names the row; a text that names no key leaves its row empty and the others work;
// the setup's rows are stored as settings texts, a combination another program holds is named
// with the row and kept; a copy asked of a program that never copies is given up after two
// ticks, and the request is free again.
TEST(GlobalHotKeys, RowsFromTheSettingsArriveAndTheCopyWaitEnds)
{
    TPreferences prefs;
    prefs.SetHotKeyImportString(QStringLiteral("1,1,0,I"));
    prefs.SetHotKeyReadWindowString(QStringLiteral("garbage"));
    prefs.SetHotKeyPauseResumeString(QStringLiteral("0,0,0,None"));
    prefs.SetHotKeyStopSpeakString(QStringLiteral("1,0,1,F11"));
    prefs.SetHotKeyProofreadString(QStringLiteral("0,0,0,None"));
    ClipboardWatcher clipboard;
    GlobalHotKeys keys(prefs, clipboard);
    ASSERT_TRUE(keys.Available());
    keys.RegisterFromSettings();
    EXPECT_EQ(keys.Of(hotkeys::SpeakText), hotkeys::HotKey{});
    EXPECT_EQ(keys.Of(hotkeys::PauseResume), hotkeys::HotKey{});
    QSignalSpy pressed(&keys, &GlobalHotKeys::pressed);
    for (const auto &[combination, row] : {std::pair{"ctrl+alt+i", hotkeys::ImportNew}, std::pair{"ctrl+shift+F11", hotkeys::StopSpeaking}}) {
        press(combination);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 1; }, 5000)) << combination;
        EXPECT_EQ(pressed.takeFirst().at(0).toInt(), int(row)) << combination;
    }

    X11HotKeys other; // another program holds Ctrl+Alt+T
    ASSERT_EQ(other.Grab(1, 'T', hotkeys::Control | hotkeys::Alt), QString());
    const hotkeys::HotKey ctrlAltT = hotkeys::FromText(QStringLiteral("1,1,0,T"));
    const hotkeys::HotKey chosen[hotkeys::RowCount] = {hotkeys::FromText(QStringLiteral("1,1,0,P")), {}, {}, ctrlAltT, {}};
    const QStringList refused = keys.Store(chosen);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0], QStringLiteral("Stop Speaking (Ctrl+Alt+T): The key combination is already used by another program"));
    EXPECT_EQ(prefs.HotKeyImportString(), QStringLiteral("1,1,0,P"));
    EXPECT_EQ(prefs.HotKeyStopSpeakString(), QStringLiteral("1,1,0,T"));
    EXPECT_EQ(keys.Of(hotkeys::StopSpeaking), ctrlAltT);
    EXPECT_FALSE(keys.Error(hotkeys::StopSpeaking).isEmpty());
    press("ctrl+alt+p");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.size() == 1; }, 5000));
    EXPECT_EQ(pressed.takeFirst().at(0).toInt(), int(hotkeys::ImportNew));

    prefs.Switches.HotKeySendsCopyKeys = true;
    QSignalSpy nothing(&keys, &GlobalHotKeys::nothingCopied);
    keys.TakeSelection(ClipboardWatcher::Pending::Import);
    EXPECT_TRUE(keys.Busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nothing.size() == 1; }, 6000));
    EXPECT_FALSE(keys.Busy());
}
