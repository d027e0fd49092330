// The stored form of the global hotkeys and the checks of the HotKey Setup dialog.

#include "integration/HotKeyText.h"
#include "platform/os/Exception.h"

#include <gtest/gtest.h>

using namespace hotkeys;

TEST(HotKeyText, TheKeyTableAndTheDialogsList)
{
    ASSERT_EQ(KeyCount(), 103);
    const struct {
        int index;
        const char *name;
        int code;
    } keys[] = {{0, "None", 0},       {1, "Cancel", 0x03},  {19, "Execute", 0x2B}, {23, "Help", 0x2F},     {24, "0", 0x30},
                {34, "A", 0x41},      {59, "Z", 0x5A},      {60, "Numpad0", 0x60}, {75, "Divide", 0x6F},   {76, "F1", 0x70},
                {90, "F15", 0x7E},    {99, "F24", 0x87},    {100, "Numlock", 0x90}, {101, "Scroll", 0x91}, {102, "Apps", 0x5D}};
    for (const auto &k : keys) {
        EXPECT_EQ(KeyName(k.index), QLatin1String(k.name)) << k.index;
        EXPECT_EQ(VirtualKeyCode(k.index), k.code) << k.name;
    }
    // The same keys as X keysyms (X11/keysymdef.h).
    const struct {
        int index;
        unsigned keysym;
    } syms[] = {{0, 0},        {2, 0xff08},  {9, 0x20},    {22, 0xffff}, {24, '0'},    {34, 'A'},   {60, 0xffb0},
                {75, 0xffaf},  {76, 0xffbe}, {99, 0xffd5}, {100, 0xff7f}, {101, 0xff14}, {102, 0xff67}};
    for (const auto &k : syms)
        EXPECT_EQ(X11Keysym(k.index), k.keysym) << KeyName(k.index).toStdString();

    const QStringList list = KeyListNames();
    ASSERT_EQ(list.size(), 49);
    EXPECT_EQ(list.first(), QStringLiteral("None"));
    EXPECT_EQ(list[1], QStringLiteral("0"));
    EXPECT_EQ(list[36], QStringLiteral("Z"));
    EXPECT_EQ(list[37], QStringLiteral("F1"));
    EXPECT_EQ(list[48], QStringLiteral("F12"));
    for (int p = 0; p < 49; ++p)
        EXPECT_EQ(KeyToListPosition(ListPositionToKey(p)), p);
    EXPECT_EQ(KeyToListPosition(60), 0) << "a key the list does not offer";
}

TEST(HotKeyText, SettingTexts)
{
    const struct {
        const char *text;
        int key, modifiers;
        const char *written; // nullptr: as read
    } cases[] = {
        {"1,1,0,I", 42, Control | Alt, nullptr},
        {"1,0,1,F5", 80, Control | Shift, nullptr},
        {"0,0,1,F15", 90, Shift, nullptr},
        {"0,0,0,None", 0, 0, nullptr},
        {"1,0,0,None", 0, 0, "0,0,0,None"},
    };
    for (const auto &c : cases) {
        const HotKey h = FromText(QLatin1String(c.text));
        EXPECT_EQ(h.key, c.key) << c.text;
        EXPECT_EQ(h.modifiers, c.modifiers) << c.text;
        EXPECT_EQ(HotKeyToText(h), QLatin1String(c.written ? c.written : c.text));
    }
    for (const char *bad : {"0,0,0,F20", "0,1,0,f5", "1,0,0,Apps", "garbage"}) {
        try {
            FromText(QLatin1String(bad));
            ADD_FAILURE() << bad << " was accepted";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Hot Key: Registry value could not be converted to Virt Key")) << bad;
        }
    }
}

TEST(HotKeyText, TheDialogsChecks)
{
    const HotKey none{}, ctrlF5{80, Control}, a{34, 0}, ctrlC{36, Control}, ctrlShiftC{36, Control | Shift}, altB{35, Alt};
    const QString alpha = QStringLiteral("You must select at least one of the Ctrl, Alt or Shift\rkeys when using an alpha-numeric hot key");
    const struct {
        HotKey rows[RowCount]; // Import New, Speak Text, Pause/Resume, Stop Speaking, Proofread
        QString message;
    } cases[] = {
        {{none, none, none, none, none}, QString()},
        {{ctrlShiftC, altB, none, none, ctrlF5}, QString()},
        {{a, none, none, none, none}, alpha},
        {{none, ctrlC, none, none, none}, QStringLiteral("Ctrl-C cannot be defined as a Lectavox hot key")},
        {{ctrlF5, ctrlF5, none, none, none}, QStringLiteral("Hotkeys for Import New and Speak Text actions must be different")},
        {{none, none, altB, altB, none}, QStringLiteral("Hotkeys for Pause/Resume and Stop Speaking actions must be different")},
        {{ctrlF5, none, none, none, ctrlF5}, QStringLiteral("Hotkeys for Proofread and Import actions must be different")},
        // The proofread row is checked first.
        {{a, none, none, none, HotKey{38, Control}}, alpha}, // Ctrl+E passes; then Import New's row fails
        {{a, none, none, none, HotKey{57, Control}}, QStringLiteral("Ctrl-X cannot be defined as a Lectavox hot key")},
        {{ctrlF5, ctrlF5, none, none, ctrlF5}, QStringLiteral("Hotkeys for Proofread and Import actions must be different")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckRows(c.rows), c.message);
}
