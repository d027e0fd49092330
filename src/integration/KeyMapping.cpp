#include "integration/KeyMapping.h"

#include "util/GrabBaseClassUnit.h"

#include <QDir>

#include <Qt>

namespace keymapping {

namespace {

const QString kGroup = QStringLiteral("ShortCut");

struct KeyEntry {
    int code;
    int qtKey;
    bool keypad;
    const char *name;
};

// Named keys; letters, digits and F1–F24 are worked out in the functions.
const KeyEntry kKeys[] = {
    {0x08, Qt::Key_Backspace, false, "BkSp"}, {0x09, Qt::Key_Tab, false, "Tab"},
    {0x0D, Qt::Key_Return, false, "Enter"},   {0x13, Qt::Key_Pause, false, "Pause"},
    {0x1B, Qt::Key_Escape, false, "Esc"},     {0x20, Qt::Key_Space, false, "Space"},
    {0x21, Qt::Key_PageUp, false, "PgUp"},    {0x22, Qt::Key_PageDown, false, "PgDn"},
    {0x23, Qt::Key_End, false, "End"},        {0x24, Qt::Key_Home, false, "Home"},
    {0x25, Qt::Key_Left, false, "Left"},      {0x26, Qt::Key_Up, false, "Up"},
    {0x27, Qt::Key_Right, false, "Right"},    {0x28, Qt::Key_Down, false, "Down"},
    {0x2D, Qt::Key_Insert, false, "Ins"},     {0x2E, Qt::Key_Delete, false, "Del"},
    {0x2F, Qt::Key_Help, false, "Help"},      {0x5D, Qt::Key_Menu, false, "Apps"},
    {0x6A, Qt::Key_Asterisk, true, "Num *"},  {0x6B, Qt::Key_Plus, true, "Num +"},
    {0x6D, Qt::Key_Minus, true, "Num -"},     {0x6E, Qt::Key_Period, true, "Num ."},
    {0x6F, Qt::Key_Slash, true, "Num /"},     {0xBA, Qt::Key_Semicolon, false, ";"},
    {0xBB, Qt::Key_Equal, false, "="},        {0xBC, Qt::Key_Comma, false, ","},
    {0xBD, Qt::Key_Minus, false, "-"},        {0xBE, Qt::Key_Period, false, "."},
    {0xBF, Qt::Key_Slash, false, "/"},        {0xC0, Qt::Key_QuoteLeft, false, "`"},
    {0xDB, Qt::Key_BracketLeft, false, "["},  {0xDC, Qt::Key_Backslash, false, "\\"},
    {0xDD, Qt::Key_BracketRight, false, "]"}, {0xDE, Qt::Key_Apostrophe, false, "'"},
};

// What Shift makes of the digit and punctuation keys (US layout), back to the key.
const std::pair<int, int> kShifted[] = {
    {Qt::Key_Exclam, Qt::Key_1},       {Qt::Key_At, Qt::Key_2},          {Qt::Key_NumberSign, Qt::Key_3},
    {Qt::Key_Dollar, Qt::Key_4},       {Qt::Key_Percent, Qt::Key_5},     {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},    {Qt::Key_Asterisk, Qt::Key_8},    {Qt::Key_ParenLeft, Qt::Key_9},
    {Qt::Key_ParenRight, Qt::Key_0},   {Qt::Key_Colon, Qt::Key_Semicolon}, {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_Less, Qt::Key_Comma},     {Qt::Key_Underscore, Qt::Key_Minus}, {Qt::Key_Greater, Qt::Key_Period},
    {Qt::Key_Question, Qt::Key_Slash}, {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft}, {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
    {Qt::Key_Bar, Qt::Key_Backslash},  {Qt::Key_BraceRight, Qt::Key_BracketRight}, {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
    {Qt::Key_Backtab, Qt::Key_Tab},
};

} // namespace

int QtKeyOf(int code)
{
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return code; // Qt::Key_0 … Key_9 and Key_A … Key_Z are the same numbers
    if (code >= 0x60 && code <= 0x69)
        return (Qt::Key_0 + code - 0x60) | Qt::KeypadModifier;
    if (code >= 0x70 && code <= 0x87)
        return Qt::Key_F1 + code - 0x70;
    for (const KeyEntry &k : kKeys)
        if (k.code == code)
            return k.qtKey | (k.keypad ? int(Qt::KeypadModifier) : 0);
    return 0;
}

int CodeOfQtKey(int qtKey, bool keypad)
{
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 0x60 + qtKey - Qt::Key_0;
    if (!keypad)
        for (const auto &[shifted, key] : kShifted)
            if (qtKey == shifted) {
                qtKey = key;
                break;
            }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + qtKey - Qt::Key_F1;
    if (qtKey == Qt::Key_Enter)
        qtKey = Qt::Key_Return;
    for (const KeyEntry &k : kKeys)
        if (k.qtKey == qtKey && k.keypad == keypad)
            return k.code;
    // The number pad's other keys (Enter, the arrows with NumLock off) are the main ones.
    if (keypad)
        return CodeOfQtKey(qtKey, false);
    return 0;
}

QString KeyName(int code)
{
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return QString(QChar(code));
    if (code >= 0x60 && code <= 0x69)
        return QStringLiteral("Num ") + QChar('0' + code - 0x60);
    if (code >= 0x70 && code <= 0x87)
        return QStringLiteral("F%1").arg(code - 0x70 + 1);
    for (const KeyEntry &k : kKeys)
        if (k.code == code)
            return QString::fromLatin1(k.name);
    return QString();
}

QString MappingText(const Shortcut &s)
{
    const QString key = KeyName(s.code);
    if (key.isEmpty())
        return QString();
    return QString::fromLatin1(s.shift ? "Shift+" : "") + QString::fromLatin1(s.ctrl ? "Ctrl+" : "") +
           QString::fromLatin1(s.alt ? "Alt+" : "") + key;
}

QString MappingFile(const QString &dataFolder, const QString &switchFolder, const QString &chosen)
{
    QString file = dataFolder + QStringLiteral("KeyMapping.chl");
    QString folder = switchFolder.trimmed();
    if (!folder.isEmpty()) {
        if (!QDir(folder).exists())
            folder.remove(QStringLiteral("Public "), Qt::CaseInsensitive);
        if (QDir(folder).exists())
            file = folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + QStringLiteral("KeyMapping.chl");
    }
    if (!chosen.trimmed().isEmpty())
        file = chosen;
    return file;
}

bool Read(GrabBaseClass &store, QHash<QString, Shortcut> *out, QStringList *bad)
{
    out->clear();
    const GBItemClass *group = store.Top()->SubGroup(kGroup);
    if (!group)
        return false;
    for (int i = 0; i < group->GroupCount(); ++i) {
        const GBItemClass *item = group->Group(i);
        bool number = false;
        Shortcut s;
        s.code = item->Values().Get(QStringLiteral("KCode")).trimmed().toInt(&number);
        if (!number || KeyName(s.code).isEmpty()) {
            if (bad)
                *bad << item->Name();
            continue;
        }
        s.ctrl = item->Values().Get(QStringLiteral("Ctrl")) == QLatin1String("true");
        s.alt = item->Values().Get(QStringLiteral("Alt")) == QLatin1String("true");
        s.shift = item->Values().Get(QStringLiteral("Shift")) == QLatin1String("true");
        out->insert(item->Name(), s);
    }
    return true;
}

void Write(GrabBaseClass &store, const QList<Row> &rows)
{
    // What the file holds for items the dialog did not show goes over unchanged.
    QHash<QString, Shortcut> kept;
    Read(store, &kept);
    for (const Row &r : rows)
        kept.remove(r.name);
    store.DeleteGroup(QStringLiteral("/") + kGroup);
    GBItemClass *group = store.AddGroup(QStringLiteral("/"), kGroup);
    group->Values().Set(QStringLiteral("Revision"), QStringLiteral("1.0"));
    auto add = [group](const QString &name, const Shortcut &s) {
        if (!s.code || group->SubGroup(name))
            return;
        GBItemClass *item = group->AddSubGroup(name, QString());
        if (s.ctrl)
            item->Values().Set(QStringLiteral("Ctrl"), QStringLiteral("true"));
        if (s.alt)
            item->Values().Set(QStringLiteral("Alt"), QStringLiteral("true"));
        if (s.shift)
            item->Values().Set(QStringLiteral("Shift"), QStringLiteral("true"));
        item->Values().Set(QStringLiteral("KCode"), QString::number(s.code));
    };
    for (const Row &r : rows)
        add(r.name, r.shortcut);
    QStringList names = kept.keys();
    names.sort();
    for (const QString &name : std::as_const(names))
        add(name, kept.value(name));
}

} // namespace keymapping
