#include "TestSupport.h"

#include "integration/KeyMapping.h"
#include "util/GrabBaseClassUnit.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace keymapping;

// Every key the table names goes to Qt's key and back; shifted symbols come back to their key.
TEST(KeyMapping, CodesAndQtKeysMatch)
{
    int named = 0;
    for (int code = 1; code < 256; ++code) {
        if (KeyName(code).isEmpty()) {
            EXPECT_EQ(QtKeyOf(code), 0) << code;
            continue;
        }
        ++named;
        const int key = QtKeyOf(code);
        ASSERT_NE(key, 0) << code;
        EXPECT_EQ(CodeOfQtKey(key & ~int(Qt::KeypadModifier), key & Qt::KeypadModifier), code) << code;
    }
    EXPECT_GE(named, 26 + 10 + 10 + 24 + 20);
    const struct {
        int qtKey;
        bool keypad;
        int code;
    } cases[] = {{Qt::Key_N, false, 78},         {Qt::Key_Exclam, false, '1'},  {Qt::Key_Colon, false, 0xBA},
                 {Qt::Key_Enter, true, 0x0D},     {Qt::Key_Asterisk, true, 0x6A}, {Qt::Key_Asterisk, false, '8'},
                 {Qt::Key_F24, false, 0x87},      {Qt::Key_VolumeUp, false, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(CodeOfQtKey(c.qtKey, c.keypad), c.code) << c.qtKey;
    EXPECT_EQ(MappingText({'N', true, false, false}), QStringLiteral("Ctrl+N"));
    EXPECT_EQ(MappingText({0x70, true, true, true}), QStringLiteral("Shift+Ctrl+Alt+F1"));
    EXPECT_EQ(MappingText({0x2E, false, false, false}), QStringLiteral("Del"));
    EXPECT_EQ(MappingText({}), QString());
}

// The file's layout: New Article as Ctrl+N is a sub-group with "Ctrl" true and "KCode" 78;
// saving replaces the rows shown, keeps entries of items not shown and the file's other groups.
TEST(KeyMapping, WritesAndReadsTheMappingGroup)
{
    GrabBaseClass store;
    store.LoadFromText(QStringLiteral("<key =Other><Keep>me</Keep></key >\n"
                                      "<key =ShortCut><Revision>1.0</Revision>"
                                      "<key =Hidden Item><Alt>true</Alt><KCode>72</KCode></key >"
                                      "<key =New Article><KCode>77</KCode></key ></key >"));
    Write(store, {{QStringLiteral("New Article"), {'N', true, false, false}},
                  {QStringLiteral("Article Font / Text Size"), {0x70, false, false, true}},
                  {QStringLiteral("Open"), {}}});
    const QString text = store.Lines().join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("<key =New Article>\n      <Ctrl>true</Ctrl>\n      <KCode>78</KCode>\n    </key >")))
        << text.toStdString();
    EXPECT_EQ(store.GetValue(QStringLiteral("/Other"), QStringLiteral("Keep")), QStringLiteral("me"));
    EXPECT_EQ(store.GetValue(QStringLiteral("/ShortCut"), QStringLiteral("Revision")), QStringLiteral("1.0"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KeyMapping.chl"));
    store.SaveToFile(file);
    GrabBaseClass again;
    again.LoadFromFile(file);
    QHash<QString, Shortcut> map;
    ASSERT_TRUE(Read(again, &map));
    EXPECT_EQ(map.size(), 3) << "Open has no shortcut and is not written";
    EXPECT_EQ(map.value(QStringLiteral("New Article")), (Shortcut{'N', true, false, false}));
    EXPECT_EQ(map.value(QStringLiteral("Article Font / Text Size")), (Shortcut{0x70, false, false, true}));
    EXPECT_EQ(map.value(QStringLiteral("Hidden Item")), (Shortcut{'H', false, true, false}));
}

// A file without the group is no mapping; entries whose key code is not a known key are named.
TEST(KeyMapping, DamagedFiles)
{
    QHash<QString, Shortcut> map;
    GrabBaseClass none;
    none.LoadFromText(QStringLiteral("\x01\x02 not a key tree <key =Other></key >"));
    EXPECT_FALSE(Read(none, &map));
    GrabBaseClass bad;
    bad.LoadFromText(QStringLiteral("<key =ShortCut><key =A><KCode>abc</KCode></key ><key =B><KCode>9999</KCode></key >"
                                    "<key =C><Ctrl>TRUE</Ctrl><KCode> 67 </KCode></key ></key >"));
    QStringList names;
    ASSERT_TRUE(Read(bad, &map, &names));
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(map.value(QStringLiteral("C")), (Shortcut{'C', false, false, false})) << "only \"true\" sets a modifier";
}

TEST(KeyMapping, FileLocation)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data/"));
    const QString shared = dir.filePath(QStringLiteral("Shared Maps"));
    ASSERT_TRUE(QDir().mkpath(shared));
    EXPECT_EQ(MappingFile(data, QStringLiteral("  "), QString()), data + QStringLiteral("KeyMapping.chl"));
    EXPECT_EQ(MappingFile(data, shared, QString()), shared + QStringLiteral("/KeyMapping.chl"));
    EXPECT_EQ(MappingFile(data, dir.filePath(QStringLiteral("Public Shared Maps/")), QString()), shared + QStringLiteral("/KeyMapping.chl"));
    EXPECT_EQ(MappingFile(data, dir.filePath(QStringLiteral("missing")), QString()), data + QStringLiteral("KeyMapping.chl"));
    EXPECT_EQ(MappingFile(data, shared, QStringLiteral("/elsewhere/Mine.chl")), QStringLiteral("/elsewhere/Mine.chl"));
}
