#include "integration/HotKeyText.h"

#include "platform/os/Exception.h"

#include <QCoreApplication>

#include <array>

namespace hotkeys {

namespace {

struct Key {
    const char *name;
    int code;
};

// The key table; its order and names are those of the stored settings.
const std::array<Key, 103> &table()
{
    static const std::array<Key, 103> keys = [] {
        std::array<Key, 103> k{};
        const Key head[] = {{"None", 0},       {"Cancel", 0x03}, {"Back", 0x08},    {"Tab", 0x09},    {"Clear", 0x0C},
                            {"Return", 0x0D},  {"Pause", 0x13},  {"Capital", 0x14}, {"Escape", 0x1B}, {"Space", 0x20},
                            {"Prior", 0x21},   {"Next", 0x22},   {"End", 0x23},     {"Home", 0x24},   {"Left", 0x25},
                            {"Up", 0x26},      {"Right", 0x27},  {"Down", 0x28},    {"Select", 0x29}, {"Execute", 0x2B},
                            {"Snapshot", 0x2C}, {"Insert", 0x2D}, {"Delete", 0x2E}, {"Help", 0x2F}};
        int i = 0;
        for (const Key &h : head)
            k[i++] = h;
        static const char *const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int d = 0; d < 10; ++d)
            k[i++] = {digits[d], 0x30 + d};
        static const char *const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                              "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (int l = 0; l < 26; ++l)
            k[i++] = {letters[l], 0x41 + l};
        static const char *const pad[] = {"Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4",
                                          "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9"};
        for (int n = 0; n < 10; ++n)
            k[i++] = {pad[n], 0x60 + n};
        static const char *const ops[] = {"Multiply", "Add", "Separator", "Subtract", "Decimal", "Divide"};
        for (int o = 0; o < 6; ++o)
            k[i++] = {ops[o], 0x6A + o};
        static const char *const f[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
                                        "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
        for (int n = 0; n < 24; ++n)
            k[i++] = {f[n], 0x70 + n};
        k[i++] = {"Numlock", 0x90};
        k[i++] = {"Scroll", 0x91};
        k[i++] = {"Apps", 0x5D};
        return k;
    }();
    return keys;
}

// Entries a stored text may name: up to "F15".
constexpr int kLastStorable = 90;

bool alphanumeric(int key) { return key >= 24 && key <= 59; }

} // namespace

int KeyCount() { return int(table().size()); }

QString KeyName(int index)
{
    return index >= 0 && index < KeyCount() ? QLatin1String(table()[size_t(index)].name) : QString();
}

int VirtualKeyCode(int index) { return index >= 0 && index < KeyCount() ? table()[size_t(index)].code : 0; }

unsigned X11Keysym(int index)
{
    // The keysyms of X11/keysymdef.h, in the order of the table.
    static const unsigned head[24] = {0,      0xff69, 0xff08, 0xff09, 0xff0b, 0xff0d, 0xff13, 0xffe5,
                                      0xff1b, 0x0020, 0xff55, 0xff56, 0xff57, 0xff50, 0xff51, 0xff52,
                                      0xff53, 0xff54, 0xff60, 0xff62, 0xff61, 0xff63, 0xffff, 0xff6a};
    if (index < 0 || index >= KeyCount())
        return 0;
    if (index < 24)
        return head[index];
    if (index < 60) // digits and capital letters: their codes are their keysyms
        return unsigned(VirtualKeyCode(index));
    if (index < 70)
        return 0xffb0 + unsigned(index - 60); // keypad digits
    static const unsigned ops[6] = {0xffaa, 0xffab, 0xffac, 0xffad, 0xffae, 0xffaf};
    if (index < 76)
        return ops[index - 70];
    if (index < 100)
        return 0xffbe + unsigned(index - 76); // F1 … F24
    static const unsigned tail[3] = {0xff7f, 0xff14, 0xff67}; // Num Lock, Scroll Lock, Menu
    return tail[index - 100];
}

QString HotKeyToText(const HotKey &h)
{
    auto bit = [&](int m) { return (h.modifiers & m) ? QStringLiteral("1") : QStringLiteral("0"); };
    return bit(Control) + u',' + bit(Alt) + u',' + bit(Shift) + u',' + (h.key > 0 ? KeyName(h.key) : QStringLiteral("None"));
}

int TextToVirtKey(const QString &text)
{
    const QString name = text.section(u',', 3, 3);
    if (name == QLatin1String("None"))
        return 0;
    for (int i = 0; i <= kLastStorable; ++i)
        if (name == QLatin1String(table()[size_t(i)].name))
            return i;
    throw Exception(QStringLiteral("Hot Key: Registry value could not be converted to Virt Key"));
}

HotKey FromText(const QString &text)
{
    if (text.contains(QLatin1String("None")))
        return {};
    HotKey h;
    h.key = TextToVirtKey(text);
    const QStringList fields = text.split(u',');
    if (fields.value(0) == QLatin1String("1"))
        h.modifiers |= Control;
    if (fields.value(1) == QLatin1String("1"))
        h.modifiers |= Alt;
    if (fields.value(2) == QLatin1String("1"))
        h.modifiers |= Shift;
    return h;
}

QStringList KeyListNames()
{
    QStringList names;
    for (int p = 0; p < 49; ++p)
        names << KeyName(ListPositionToKey(p));
    return names;
}

int ListPositionToKey(int position)
{
    if (position <= 0 || position > 48)
        return 0;
    return position <= 36 ? position + 23 : position + 39;
}

int KeyToListPosition(int key)
{
    if (key >= 24 && key <= 59)
        return key - 23;
    if (key >= 76 && key <= 87)
        return key - 39;
    return 0;
}

QString CheckRows(const HotKey (&rows)[RowCount])
{
    auto rowRule = [](const HotKey &h) -> QString {
        if (alphanumeric(h.key) && (h.modifiers & (Control | Alt | Shift)) == 0)
            return QCoreApplication::translate(
                "HotKeyText",
                "You must select at least one of the Ctrl, Alt or Shift\rkeys when using an alpha-numeric hot key");
        const QString name = KeyName(h.key);
        if (h.modifiers == Control && (name == QLatin1String("C") || name == QLatin1String("X") || name == QLatin1String("V")))
            return QCoreApplication::translate("HotKeyText", "Ctrl-%1 cannot be defined as a Lectavox hot key")
                .arg(name);
        return QString();
    };
    auto clash = [&](Row a, Row b) { return rows[a].key != 0 && rows[a] == rows[b]; };
    if (const QString m = rowRule(rows[Proofread]); !m.isEmpty())
        return m;
    const struct {
        Row a, b;
        const char *message;
    } proofreadPairs[] =
        {{Proofread, ImportNew,
          QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Proofread and Import actions must be different")},
         {Proofread, SpeakText,
          QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Proofread and Speak Text actions must be different")},
         {Proofread, PauseResume,
          QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Proofread and Pause/Resume actions must be different")},
         {Proofread, StopSpeaking,
          QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Proofread and Stop Speaking actions must be different")}},
      otherPairs[] = {
          {ImportNew, SpeakText,
           QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Import New and Speak Text actions must be different")},
          {ImportNew, PauseResume,
           QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Import New and Pause/Resume actions must be different")},
          {ImportNew, StopSpeaking,
           QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Import New and Stop Speaking actions must be different")},
          {SpeakText, PauseResume,
           QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Speak Text and Pause/Resume actions must be different")},
          {SpeakText, StopSpeaking,
           QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Speak Text and Stop Speaking actions must be different")},
          {PauseResume, StopSpeaking,
           QT_TRANSLATE_NOOP("HotKeyText", "Hotkeys for Pause/Resume and Stop Speaking actions must be different")}};
    for (const auto &p : proofreadPairs)
        if (clash(p.a, p.b))
            return QCoreApplication::translate("HotKeyText", p.message);
    for (Row r : {ImportNew, SpeakText, PauseResume, StopSpeaking})
        if (const QString m = rowRule(rows[r]); !m.isEmpty())
            return m;
    for (const auto &p : otherPairs)
        if (clash(p.a, p.b))
            return QCoreApplication::translate("HotKeyText", p.message);
    return QString();
}

} // namespace hotkeys
