#include "TestSupport.h"

#include "util/GrabBaseClassUnit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

GrabBaseClass parsed(const QString &text)
{
    GrabBaseClass g;
    g.LoadFromText(text);
    return g;
}

} // namespace

TEST(KeyTree, WritesTheDocumentedLayout)
{
    GrabBaseClass g;
    g.AddGroup(QStringLiteral("/"), QStringLiteral("ShortCut"));
    g.SetValue(QStringLiteral("/ShortCut"), QStringLiteral("Revision"), QStringLiteral("1.0"));
    GBItemClass *sub = g.AddGroup(QStringLiteral("/ShortCut"), QStringLiteral("New Article"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Path(), QStringLiteral("/ShortCut/New Article"));
    EXPECT_EQ(sub->Level(), 2);
    g.SetValue(sub->Path(), QStringLiteral("Ctrl"), QStringLiteral("true"));
    g.SetValue(sub->Path(), QStringLiteral("KCode"), QStringLiteral("78"));
    g.SetValue(QStringLiteral("/"), QStringLiteral("Top"), QStringLiteral("t"));

    const QStringList expected{
        QStringLiteral("<Top>t</Top>"),
        QStringLiteral("  <key =ShortCut>"),
        QStringLiteral("    <Revision>1.0</Revision>"),
        QStringLiteral("    <key =New Article>"),
        QStringLiteral("      <Ctrl>true</Ctrl>"),
        QStringLiteral("      <KCode>78</KCode>"),
        QStringLiteral("    </key >"),
        QStringLiteral("  </key >"),
    };
    EXPECT_EQ(g.Lines(), expected);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KeyMapping.chl"));
    g.SaveToFile(file);
    EXPECT_EQ(testsupport::readFile(file), expected.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");

    GrabBaseClass back;
    EXPECT_EQ(back.LoadFromFile(file), QString());
    EXPECT_EQ(back.Lines(), expected);
    EXPECT_EQ(back.GetValue(QStringLiteral("/ShortCut/New Article"), QStringLiteral("kcode")), QStringLiteral("78"));
}

TEST(KeyTree, MissingFileGivesErrorTextAndEmptyTree)
{
    GrabBaseClass g = parsed(QStringLiteral("<a>1</a>"));
    const QString name = QStringLiteral("/no/such/Reseller.chl");
    EXPECT_EQ(g.LoadFromFile(name), QStringLiteral("File:/no/such/Reseller.chl Not Found."));
    EXPECT_EQ(g.Top()->Values().Count(), 0);
    EXPECT_EQ(g.Top()->GroupCount(), 0);
}

TEST(KeyTree, LaterValueOfTheSameNameIgnoringCaseWins)
{
    GrabBaseClass g = parsed(QStringLiteral("<key =A><x>1</x><X>2</X></key >"));
    GBItemClass *a = g.FindGroup(QStringLiteral("/A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Values().Count(), 1);
    EXPECT_EQ(a->Values().Names().first(), QStringLiteral("x"));
    EXPECT_EQ(a->Values().Get(QStringLiteral("x")), QStringLiteral("2"));
}

TEST(KeyTree, NestedGroupsOfTheSameNameAreMatchedByCounting)
{
    GrabBaseClass g = parsed(QStringLiteral("<key =A><key =A><v>1</v></key ></key ><w>2</w>"));
    ASSERT_EQ(g.Top()->GroupCount(), 1);
    EXPECT_EQ(g.FindGroup(QStringLiteral("/A"))->GroupCount(), 1);
    EXPECT_EQ(g.GetValue(QStringLiteral("/A/A"), QStringLiteral("v")), QStringLiteral("1"));
    EXPECT_EQ(g.GetValue(QStringLiteral("/A"), QStringLiteral("v")), QString());
    EXPECT_EQ(g.GetValue(QStringLiteral("/"), QStringLiteral("w")), QStringLiteral("2"));
}

TEST(KeyTree, ListsReadTheirCountThenTheItems)
{
    GrabBaseClass g = parsed(QStringLiteral("<key =G>\n <L>3</L>\n <L0>L0</L0><L1>L1</L1><L2>L2</L2>\n</key >"));
    QStringList items{QStringLiteral("stale")};
    g.GetList(QStringLiteral("/G"), QStringLiteral("L"), items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("L0"), QStringLiteral("L1"), QStringLiteral("L2")}));
    g.GetList(QStringLiteral("/G"), QStringLiteral("M"), items);
    EXPECT_TRUE(items.isEmpty());
    items << QStringLiteral("stale");
    g.GetList(QStringLiteral("/Nope"), QStringLiteral("L"), items);
    EXPECT_TRUE(items.isEmpty());
}

TEST(KeyTree, GroupEditing)
{
    GrabBaseClass g;
    GBItemClass *a = g.AddGroup(QStringLiteral("/"), QStringLiteral("/A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Path(), QStringLiteral("/A"));
    EXPECT_EQ(g.AddGroup(QStringLiteral("/"), QStringLiteral("A")), a); // no duplicate
    g.AddGroup(QStringLiteral("/A"), QStringLiteral("B"));
    g.AddGroup(QStringLiteral("/A"), QStringLiteral("C"));
    EXPECT_EQ(g.AddGroup(QStringLiteral("/Missing"), QStringLiteral("D")), nullptr);
    QStringList names;
    g.GetGroupNames(QStringLiteral("/A"), names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("B"), QStringLiteral("C")}));

    g.SetValue(QStringLiteral("/A/B"), QStringLiteral("v"), QStringLiteral("1"));
    g.SetValue(QStringLiteral("/A/B"), QStringLiteral("v"), QString()); // empty never overwrites
    EXPECT_EQ(g.GetValue(QStringLiteral("/A/B"), QStringLiteral("v")), QStringLiteral("1"));
    g.SetValue(QStringLiteral("/Missing"), QStringLiteral("v"), QStringLiteral("1"));
    EXPECT_EQ(g.FindGroup(QStringLiteral("/Missing")), nullptr);

    g.DeleteGroup(QStringLiteral("/A/B"));
    EXPECT_EQ(g.FindGroup(QStringLiteral("/A/B")), nullptr);
    EXPECT_EQ(g.GetValue(QStringLiteral("/A/B"), QStringLiteral("v")), QString());
    g.GetGroupNames(QStringLiteral("/A"), names);
    EXPECT_EQ(names, QStringList{QStringLiteral("C")});
    EXPECT_EQ(g.FindGroup(QStringLiteral("/"))->Path(), QStringLiteral("/"));
}

TEST(KeyTree, ScriptValuesSurviveTheirLineSplitting)
{
    GrabBaseClass g;
    g.AddGroup(QStringLiteral("/"), QStringLiteral("K"));
    const QString script = QStringLiteral("script|{CTRL}c|{WAIT 100}|end");
    g.SetValue(QStringLiteral("/K"), QStringLiteral("Keys"), script);
    const QStringList lines = g.Lines();
    EXPECT_GT(lines.size(), 4);
    GrabBaseClass back = parsed(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(back.GetValue(QStringLiteral("/K"), QStringLiteral("Keys")), script);
}

TEST(KeyTree, MalformedInputIsDroppedNeverLoops)
{
    struct Case {
        const char *text;
        const char *path;  // a group that must exist, or null
        const char *value; // name=value that must be read at the top, or null
    } cases[] = {
        {"<key =A><v>1</v>", "/A", nullptr},                 // unclosed group runs to the end
        {"</key ><a>1</a>", nullptr, "a=1"},                   // stray closing tag
        {"<a>1</a><b>no close<c>3</c>", nullptr, "c=3"},       // value without closing tag
        {"<a", nullptr, nullptr},                              // tag without '>'
        {"<key =A></key", "/A", nullptr},                      // closing tag without '>'
        {"<><a>1</a>", nullptr, "a=1"},                        // empty tag
        {"<keyboard>k</keyboard>", nullptr, "keyboard=k"},     // not a group
        {"<key =A><keyX>1</keyX></key ><z>9</z>", "/A", "z=9"}, // "</keyX" does not close a group
        {">>>><<<<", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        GrabBaseClass g = parsed(QString::fromLatin1(c.text));
        if (c.path) {
            EXPECT_NE(g.FindGroup(QString::fromLatin1(c.path)), nullptr) << c.text;
        }
        if (c.value) {
            const QStringList nv = QString::fromLatin1(c.value).split(QLatin1Char('='));
            EXPECT_EQ(g.GetValue(QStringLiteral("/"), nv[0]), nv[1]) << c.text;
        }
    }
    EXPECT_EQ(parsed(QStringLiteral("<key =A><keyX>1</keyX></key >")).GetValue(QStringLiteral("/A"), QStringLiteral("keyX")),
              QStringLiteral("1"));
}

TEST(KeyTree, DeepNestingDoesNotExhaustTheStack)
{
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("<key =N>");
    text += QStringLiteral("<v>1</v>");
    GrabBaseClass g = parsed(text);
    EXPECT_NE(g.FindGroup(QStringLiteral("/N/N/N")), nullptr);
}
